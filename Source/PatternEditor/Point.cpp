#include "PatternEditor/Point.h"

#include "Common/BinaryFile.h"
#include "Common/GarmentFileVersion.h"
#include "Common/VectorMath.h"

#include <QByteArray>
#include <QXmlStreamWriter>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace Tessaly {

namespace {

// One whitespace-delimited number of an old text record, read in the C locale.
bool ReadTextFloat(FILE* file, float& value)
{
    int c = fgetc(file);
    while (c == ' ' || c == '\t' || c == '\r' || c == '\n')
        c = fgetc(file);
    QByteArray token;
    while (c != EOF && c != ' ' && c != '\t' && c != '\r' && c != '\n' && token.size() < 64) {
        token.append(char(c));
        c = fgetc(file);
    }
    if (c != EOF)
        ungetc(c, file);
    const auto [end, error] = std::from_chars(token.constData(), token.constData() + token.size(), value);
    return error == std::errc() && end == token.constData() + token.size() && !token.isEmpty();
}

} // namespace

Point::Point(const Vector2& value, bool select, int32_t kind, const std::vector<Vector2>& sizes)
    : position(value)
    , sizePositions(sizes.empty() ? std::vector<Vector2> { value } : sizes)
    , pointKind(kind)
{
    if (select)
        Select();
}

Point::Point(const Point& other)
    : SymmetricElement(other)
    , position(other.position)
    , sizePositions(other.sizePositions)
    , pointKind(other.pointKind)
    , outlineIndex(other.outlineIndex)
    , auxValue(other.auxValue)
    , auxList(other.auxList)
{ }

Point& Point::operator=(const Point& other)
{
    SymmetricElement::operator=(other);
    position = other.position;
    sizePositions = other.sizePositions;
    pointKind = other.pointKind;
    outlineIndex = other.outlineIndex;
    auxValue = other.auxValue;
    auxList = other.auxList;
    return *this;
}

bool Point::WriteBinary(FILE* file) const
{
    const uint32_t count = static_cast<uint32_t>(sizePositions.size());
    if (!WriteF32(file, position.x) || !WriteF32(file, position.y) || !WriteU32(file, count))
        return false;
    for (const Vector2& p : sizePositions) {
        if (!WriteF32(file, p.x) || !WriteF32(file, p.y))
            return false;
    }
    return true;
}

bool Point::ReadBinary(FILE* file, unsigned version, Pattern* /*pattern*/)
{
    Vector2 read;
    if (version < kFirstBinaryVersion) {
        if (!ReadTextFloat(file, read.x) || !ReadTextFloat(file, read.y))
            return false;
        position = read;
        sizePositions.assign(1, read);
        return true;
    }
    if (!ReadF32(file, read.x) || !ReadF32(file, read.y))
        return false;
    std::vector<Vector2> sizes;
    if (version >= kPerSizePositionsVersion) {
        uint32_t count = 0;
        if (!ReadU32(file, count) || !CountFits(file, count, 8))
            return false;
        sizes.resize(count);
        for (Vector2& p : sizes) {
            if (!ReadF32(file, p.x) || !ReadF32(file, p.y))
                return false;
        }
    }
    // Every point keeps at least one per-size position.
    if (sizes.empty())
        sizes.push_back(read);
    position = read;
    sizePositions = std::move(sizes);
    return true;
}

void Point::WriteXml(QXmlStreamWriter& writer) const
{
    writer.writeStartElement(QStringLiteral("Point"));
    writer.writeAttribute(QStringLiteral("X"), QString::number(position.x, 'g', 6));
    writer.writeAttribute(QStringLiteral("Y"), QString::number(position.y, 'g', 6));
    writer.writeEndElement();
}

void Point::Move(const Vector2& delta, bool alsoTwin)
{
    position += delta;
    for (Vector2& p : sizePositions)
        p += delta;
    if (alsoTwin)
        if (auto* other = dynamic_cast<Point*>(twin))
            other->Move(delta, false);
}

void Point::SetPosition(const Vector2& value, bool alsoTwin)
{
    position = value;
    if (alsoTwin)
        if (auto* other = dynamic_cast<Point*>(twin))
            other->position = value;
}

void Point::SetSizeIndex(int sizeIndex)
{
    if (sizePositions.empty())
        return;
    const size_t index = sizeIndex < 0 ? 0 : std::min(size_t(sizeIndex), sizePositions.size() - 1);
    position = sizePositions[index];
}

Vector2 Point::GetPositionForSize(int sizeIndex) const
{
    // A point without per-size positions has only its position to give.
    if (sizePositions.size() <= 1)
        return position;
    const size_t index = sizeIndex < 0 ? 0 : std::min(size_t(sizeIndex), sizePositions.size() - 1);
    return sizePositions[index];
}

void Point::ResetSizePositions(int count, int sizeIndex, const Vector2& value)
{
    sizePositions.assign(size_t(std::max(count, 0)), Vector2 {});
    if (sizeIndex >= 0 && sizeIndex < count)
        sizePositions[size_t(sizeIndex)] = value;
}

void Point::Transform(const Matrix3& matrix)
{
    position = TransformPoint2D(matrix, position);
    for (Vector2& p : sizePositions)
        p = TransformPoint2D(matrix, p);
}

} // namespace Tessaly
