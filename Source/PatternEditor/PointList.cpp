#include "PatternEditor/PointList.h"

#include "Common/BinaryFile.h"
#include "Common/GarmentFileVersion.h"
#include "PatternEditor/LineList.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <memory>
#include <set>

namespace Tessaly {

namespace {

// The "PointCount: %d\n" line of old text records.
bool ReadTextCount(FILE* file, int32_t& count)
{
    static const char kLabel[] = "PointCount:";
    char label[sizeof kLabel - 1];
    if (!ReadExactly(file, label, sizeof label) || std::memcmp(label, kLabel, sizeof label) != 0)
        return false;
    int c = fgetc(file);
    while (c == ' ')
        c = fgetc(file);
    char digits[16];
    size_t n = 0;
    while (c != EOF && ((c >= '0' && c <= '9') || (n == 0 && c == '-')) && n < sizeof digits) {
        digits[n++] = char(c);
        c = fgetc(file);
    }
    if (c == '\r')
        c = fgetc(file);
    if (c != '\n')
        return false;
    const auto [end, error] = std::from_chars(digits, digits + n, count);
    return error == std::errc() && end == digits + n && n > 0;
}

// The empty line that closes an old text record.
void SkipLineEnd(FILE* file)
{
    int c = fgetc(file);
    while (c == ' ' || c == '\r')
        c = fgetc(file);
    if (c != '\n' && c != EOF)
        ungetc(c, file);
}

} // namespace

void PointList::RenumberPoints()
{
    for (size_t i = 0; i < size(); ++i)
        if (at(i))
            at(i)->outlineIndex = int32_t(i);
}

void PointList::DeselectAll()
{
    DeselectAllIn(*this);
}

void PointList::CollectSelectedLinePoints(const LineList& lines)
{
    clear();
    owns = false;
    std::set<Point*> points;
    for (const Line* line : lines) {
        if (!line)
            continue;
        const bool whole = line->IsSelected();
        for (Point* end : { line->startPoint, line->endPoint })
            if (end && (whole || end->IsSelected()))
                points.insert(end);
    }
    assign(points.begin(), points.end());
}

void PointList::CollectLinePoints(const LineList& lines, int mode)
{
    clear();
    owns = false;
    for (const Line* line : lines) {
        if (!line)
            continue;
        const PointList& curve = line->curvePoints;
        if (mode == 2) {
            for (Point* p : curve)
                if (p && p->IsSelected()) {
                    push_back(p);
                    return;
                }
            continue;
        }
        const bool lineSelected = line->IsSelected();
        if (line->curveType == Line::Quadratic) {
            if (lineSelected && !curve.empty())
                push_back(curve.front());
            continue;
        }
        bool take = false;
        if (mode == 0 && line->curveType >= Line::CubicCurve && line->curveType <= Line::Arc)
            take = lineSelected || (line->startPoint && line->startPoint->IsSelected())
                || (line->endPoint && line->endPoint->IsSelected());
        else if (mode == 1 && line->curveType == Line::CubicCurve)
            take = lineSelected;
        if (take)
            insert(end(), curve.begin(), curve.end());
    }
}

Point* PointList::FindNearestPoint(const Vector2& at) const
{
    Point* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (Point* p : *this) {
        if (!p)
            continue;
        const float distance = Length(p->position - at);
        if (distance < best) {
            best = distance;
            nearest = p;
        }
    }
    return nearest;
}

bool PointList::HasSizePosition(int sizeIndex) const
{
    if (sizeIndex < 0)
        return false;
    for (const Point* p : *this)
        if (p && p->sizePositions.size() > size_t(sizeIndex))
            return true;
    return false;
}

void PointList::SetSizeIndex(int sizeIndex)
{
    for (Point* p : *this)
        if (p)
            p->SetSizeIndex(sizeIndex);
}

void PointList::CopyFrom(const PointList& source, Shape2D* /*owner*/)
{
    if (&source == this)
        return;
    Clear(false);
    for (const Point* p : source)
        if (p)
            push_back(new Point(*p));
}

void PointList::WriteXml(QXmlStreamWriter& writer) const
{
    for (const Point* p : *this)
        if (p)
            p->WriteXml(writer);
}

bool PointList::WriteBinary(FILE* file) const
{
    const int32_t count = int32_t(size());
    if (!WriteI32(file, count))
        return false;
    for (const Point* p : *this)
        if (!p || !p->WriteBinary(file))
            return false;
    return true;
}

bool PointList::Read(FILE* file, unsigned version, Pattern* pattern)
{
    int32_t count = 0;
    if (version >= kFirstBinaryVersion) {
        // A binary point takes at least 8 bytes.
        if (!ReadI32(file, count) || count < 0 || !CountFits(file, uint64_t(count), 8))
            return false;
    } else if (!ReadTextCount(file, count) || count < 0) {
        return false;
    }
    PointList read(true);
    for (int32_t i = 0; i < count; ++i) {
        auto point = std::make_unique<Point>();
        if (!point->ReadBinary(file, version, pattern))
            return false;
        read.push_back(point.release());
    }
    if (version < kFirstBinaryVersion)
        SkipLineEnd(file);
    Clear(true);
    assign(read.begin(), read.end());
    read.clear(); // handed over
    return true;
}

bool LineList::AreAllSelected() const
{
    if (empty())
        return false;
    for (const Line* line : *this)
        if (!line || !line->IsSelected())
            return false;
    return true;
}

} // namespace Tessaly
