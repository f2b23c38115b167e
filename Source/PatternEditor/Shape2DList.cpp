#include "PatternEditor/Shape2DList.h"

#include "Common/BinaryFile.h"
#include "Common/GarmentFileVersion.h"
#include "Common/VectorMath.h"
#include "PatternEditor/Pattern.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <memory>
#include <string_view>

namespace Tessaly {

namespace {
// No binary shape record is shorter: flags, fold values, wing count and matrix alone take more.
constexpr long long kSmallestShapeBytes = 16;

bool isSelectedOrTwinSelected(const SymmetricElement* element)
{
    return element && (element->IsSelected() || (element->twin && element->twin->IsSelected()));
}

// Every outline point and line selected; an empty outline is not.
bool isWholeOutlineSelected(const Shape2D& shape)
{
    if (shape.points.empty() || !shape.lines.AreAllSelected())
        return false;
    return std::all_of(shape.points.begin(), shape.points.end(),
                       [](const Point* point) { return point && point->IsSelected(); });
}

bool isDeleted(const Shape2D* shape)
{
    return shape
        && (isWholeOutlineSelected(*shape) || (HasSelectedOutlinePart(*shape) && WouldOutlineCollapse(*shape)));
}
} // namespace

bool HasSelectedOutlinePart(const Shape2D& shape)
{
    const auto selected = [](const Element* element) {
        return element && element->IsSelected();
    };
    if (std::any_of(shape.points.begin(), shape.points.end(), selected)
        || std::any_of(shape.lines.begin(), shape.lines.end(), selected))
        return true;
    return std::any_of(shape.lines.begin(), shape.lines.end(), [&](const Line* line) {
        return line && std::any_of(line->curvePoints.begin(), line->curvePoints.end(), selected);
    });
}

bool WouldOutlineCollapse(const Shape2D& shape)
{
    bool closed = shape.lines.IsClosed();
    if (closed && shape.isDummy && shape.lines.size() == 2)
        closed = false;
    std::vector<const Point*> doomed;
    for (const Line* line : shape.lines) {
        if (isSelectedOrTwinSelected(line)) {
            doomed.push_back(line->startPoint);
            doomed.push_back(line->endPoint);
        }
    }
    size_t remaining = 0;
    for (const Point* point : shape.points) {
        if (point && !isSelectedOrTwinSelected(point) && std::find(doomed.begin(), doomed.end(), point) == doomed.end())
            ++remaining;
    }
    return closed ? remaining <= 2 : remaining <= 1;
}

void Shape2DList::RemoveSelectedShapes()
{
    for (size_t i = 0; i < size();) {
        Shape2D* shape = (*this)[i];
        if (isDeleted(shape) && !shape->deactivated) {
            shape->DetachFromParent();
            erase(begin() + qsizetype(i));
        } else {
            ++i;
        }
    }
}

void Shape2DList::RemoveShapesWithSelectedTwin()
{
    for (size_t i = 0; i < size();) {
        Shape2D* shape = (*this)[i];
        if (shape && isDeleted(dynamic_cast<Shape2D*>(shape->twin)) && !shape->deactivated) {
            shape->DetachFromParent();
            erase(begin() + qsizetype(i));
        } else {
            ++i;
        }
    }
}

Shape2D* Shape2DList::FindByGid(ElementTag identity) const
{
    for (Shape2D* shape : *this) {
        if (shape && shape->tag.gid == identity.gid && shape->tag.subGid == identity.subGid
            && shape->tag.flagA == identity.flagA)
            return shape;
    }
    return nullptr;
}

Vector2 Shape2DList::GetHandleAnchor(int handle, Vector2& out) const
{
    float minX = FLT_MAX;
    float minY = FLT_MAX;
    float maxX = -FLT_MAX;
    float maxY = -FLT_MAX;
    for (const Shape2D* shape : *this) {
        if (!shape)
            continue;
        const Matrix3 world = shape->GetWorldMatrix();
        for (const Point* point : shape->points) {
            if (!point)
                continue;
            const Vector2 p = TransformPoint2D(world, point->position);
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    }
    switch (handle) {
    case 1:
    case 10:
        out = { (maxX + minX) * 0.5f, (maxY + minY) * 0.5f };
        break;
    case 2:
    case 6:
        out = { maxX, maxY };
        break;
    case 3:
    case 7:
    case 8:
        out = { minX, maxY };
        break;
    case 4:
        out = { maxX, minY };
        break;
    case 5:
    case 9:
        out = { minX, minY };
        break;
    default:
        out = {};
        break;
    }
    return out;
}

bool Shape2DList::Write(FILE* file) const
{
    const uint32_t count = static_cast<uint32_t>(size());
    if (!WriteU32(file, count))
        return false;
    for (Shape2D* shape : *this) {
        if (!shape || !shape->WriteBinary(file))
            return false;
    }
    return true;
}

bool Shape2DList::Read(FILE* file, unsigned version, Pattern* owner, const QString& folder, int32_t bendingWingOffset)
{
    uint32_t count = 0;
    if (version >= kFirstBinaryVersion) {
        if (!ReadU32(file, count) || !CountFits(file, count, kSmallestShapeBytes))
            return false;
    } else {
        int32_t textCount = 0;
        if (!ReadCountLine(file, "ShapeCount:", textCount) || textCount < 0 || !CountFits(file, uint64_t(textCount), 1))
            return false;
        count = uint32_t(textCount);
    }
    std::vector<std::unique_ptr<Shape2D>> read;
    for (uint32_t i = 0; i < count; ++i) {
        int32_t index = 0;
        if (version < kFirstBinaryVersion && !ReadCountLine(file, "Shape[", index))
            return false;
        auto shape = std::make_unique<Shape2D>();
        if (!shape->ReadBinary(file, version, owner, folder, bendingWingOffset))
            return false;
        read.push_back(std::move(shape));
    }
    for (auto& shape : read) {
        Shape2D* kept = shape.release();
        push_back(kept);
        if (owner)
            owner->AddChild(kept);
    }
    return true;
}

bool ReadCountLine(FILE* file, std::string_view label, int32_t& value)
{
    // The record before may have stopped at its line end: the count line is the next non-blank one.
    int c = std::fgetc(file);
    while (c == ' ' || c == '\t' || c == '\r' || c == '\n')
        c = std::fgetc(file);
    if (c != EOF)
        std::ungetc(c, file);
    char buffer[128] = {};
    if (!std::fgets(buffer, sizeof(buffer), file))
        return false;
    std::string_view text(buffer);
    while (!text.empty()
           && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
        text.remove_prefix(1);
    if (!text.starts_with(label))
        return false;
    text.remove_prefix(label.size());
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    int32_t parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc())
        return false;
    text.remove_prefix(size_t(end - text.data()));
    if (!text.empty() && text.front() == ']')
        text.remove_prefix(1);
    while (!text.empty()
           && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
        text.remove_prefix(1);
    if (!text.empty())
        return false;
    value = parsed;
    return true;
}

} // namespace Tessaly
