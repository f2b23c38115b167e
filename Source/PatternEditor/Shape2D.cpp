#include "PatternEditor/Shape2D.h"

#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Pattern.h"

#include <algorithm>
#include <cmath>

namespace Tessaly {

namespace {
const char* const kSource = "Shape2D.cpp";

template<typename List> bool anySelected(const List& list)
{
    for (const auto* element : list) {
        if (element && element->IsSelected())
            return true;
    }
    return false;
}

template<typename List> std::vector<bool> selectionBits(const List& list)
{
    std::vector<bool> bits;
    bits.reserve(list.size());
    for (const auto* element : list)
        bits.push_back(element && element->IsSelected());
    return bits;
}

Matrix3 translation(const Vector2& offset)
{
    Matrix3 m;
    m.m[6] = offset.x;
    m.m[7] = offset.y;
    return m;
}

Matrix3 multiply(const Matrix3& a, const Matrix3& b)
{
    Matrix3 out;
    MultiplyMatrix3(a, b, out);
    return out;
}

void raiseOne(Shape2D* shape, int32_t level)
{
    if (shape && shape->updateLevel < level)
        shape->updateLevel = level;
}

// The even-odd count over every span of the outline, with a vertical pass when a vertex lies on the
// horizontal through the point.
template<typename SpanVisitor> bool evenOddInside(const Vector2& q, SpanVisitor&& forEachSpan)
{
    uint8_t crossings = 0;
    bool vertexHit = false;
    forEachSpan([&](const Vector2& a, const Vector2& b) {
        const float dy0 = a.y - q.y;
        const float dy1 = b.y - q.y;
        if (dy0 == 0.0f || dy1 == 0.0f)
            vertexHit = true;
        if (dy0 != dy1 && !(dy0 <= 0.0f && dy1 <= 0.0f) && !(dy0 > 0.0f && dy1 > 0.0f)
            && q.x > a.x - dy0 / (dy1 - dy0) * (b.x - a.x))
            ++crossings;
    });
    if (!vertexHit)
        return (crossings & 1) != 0;
    crossings = 0;
    forEachSpan([&](const Vector2& a, const Vector2& b) {
        const float dx0 = a.x - q.x;
        const float dx1 = b.x - q.x;
        if (dx0 != dx1 && !(dx0 <= 0.0f && dx1 <= 0.0f) && !(dx0 > 0.0f && dx1 > 0.0f)
            && q.y > a.y - dx0 / (dx1 - dx0) * (b.y - a.y))
            ++crossings;
    });
    return (crossings & 1) != 0;
}

Vector2 unitOrX(Vector2 v)
{
    Normalize2(v);
    return v;
}
} // namespace

bool ThreePointCorner::IsCollinear(float tolerance) const
{
    const Vector2 u = unitOrX(previous - corner);
    const Vector2 w = unitOrX(next - corner);
    return std::fabs(Dot(u, w)) >= 1.0f - tolerance;
}

Shape2D::Shape2D()
{
    Init(false, 17);
}

Shape2D::~Shape2D()
{
    ReleaseOwnedParts();
}

void Shape2D::ReleaseOwnedParts()
{
    points.clear();
    lines.clear();
    pointPool.Clear(true);
    linePool.Clear(true);
    topStitchPool.Clear(true);
    topStitches.clear();
    delete fabric;
    fabric = nullptr;
}

void Shape2D::Init(bool keepName, int32_t typeCode)
{
    if (!keepName) {
        const QString format = typeCode == 15 ? QStringLiteral("Pattern2D_%1")
            : typeCode == 17                  ? QStringLiteral("Shape2D_%1")
                                              : QStringLiteral("%1");
        type = typeCode;
        name = format.arg(id);
        innerBKScale = 1.0f;
        foldAngle = 0.0f;
    }
    pickedLine = nullptr;
    pickedPoint = nullptr;
    pickedTopStitch = nullptr;
    pickedTopStitchPart = 0;
    drawEnabled = true;
    isHole = false;
    isDummy = false;
    renderFold = true;
    Unhighlight();
    updateLevel = 0;
    segmentParams.clear();
    splitPoints.clear();
    ApplyKindColour();
    lineWidth = 1.0f;
    lineColour[0] = 50.0f / 255.0f;
    lineColour[1] = 5.0f / 255.0f;
    lineColour[2] = 105.0f / 255.0f;
    lineColour[3] = 1.0f;
    lineStyle = 0;
    hidePoints = false;
    commentClip = false;
    isCommentLeader = false;
    comment = nullptr;
    commentIndex = 0;
    sourceGid = 0;
    splitDialogOption = false;
    deactivated = false;
    sourceId = 0;
    fabric = nullptr;
    isBond = true;
    skivePercent = 100;
    textureEditMarked = false;
    showSplitParts = false;
    ownerPattern = nullptr;
}

void Shape2D::RaiseUpdateLevel(int32_t level)
{
    raiseOne(this, level);
    Shape2D* pattern = GetPattern();
    if (pattern != this)
        raiseOne(pattern, level);
    if (auto* other = dynamic_cast<Shape2D*>(twin)) {
        raiseOne(other, level);
        Shape2D* otherPattern = other->GetPattern();
        if (otherPattern != this)
            raiseOne(otherPattern, level);
    }
}

// The grain-line placement of patterns is not held yet, so a pattern's frame is its rigid world frame.
Matrix3 Shape2D::GetGrainFrameMatrix()
{
    Shape2D* pattern = nullptr;
    if (type == 15)
        pattern = dynamic_cast<Pattern*>(this);
    else if (type == 17)
        pattern = GetPattern();
    if (!pattern)
        return Matrix3::Identity();
    const float radians = pattern->GetWorldRotation() * kPi / 180.0f;
    const Matrix3 world = pattern->GetWorldMatrix();
    Matrix3 rigid;
    rigid.m[0] = std::cos(radians);
    rigid.m[1] = std::sin(radians);
    rigid.m[3] = -std::sin(radians);
    rigid.m[4] = std::cos(radians);
    rigid.m[6] = world.m[6];
    rigid.m[7] = world.m[7];
    return InvertMatrix3(rigid);
}

Matrix3 Shape2D::GetDisplayMatrix()
{
    return localMatrix;
}

Matrix3 Shape2D::GetFabricPlacementMatrix()
{
    Pattern* pattern = nullptr;
    if (type == 15)
        pattern = dynamic_cast<Pattern*>(this);
    else if (type == 17)
        pattern = GetPattern();
    if (!pattern)
        return Matrix3::Identity();
    Matrix3 grain;
    pattern->GetGrainLineMatrix(grain);
    return multiply(InvertMatrix3(grain), pattern->GetInverseRigidWorldMatrix());
}

Fabric* Shape2D::GetOwnFabric() const
{
    return fabric && lines.IsClosed() && !isHole ? fabric : nullptr;
}

void Shape2D::CopyPickFromTwin()
{
    auto* other = dynamic_cast<Shape2D*>(twin);
    if (!other)
        return;
    if (type == 15) {
        ktAssert(other->type == 15, kSource, __LINE__);
        pickedPosition = other->pickedPosition;
    } else {
        const Matrix3 map = multiply(InvertMatrix3(localMatrix), other->localMatrix);
        pickedPosition = TransformPoint2D(map, other->pickedPosition);
    }
    if (other->pickedPoint) {
        other->points.RenumberPoints();
        const int32_t i = other->pickedPoint->outlineIndex;
        pickedPoint = i >= 0 && size_t(i) < other->points.size() && size_t(i) < points.size()
                && other->points[size_t(i)] == other->pickedPoint
            ? points[size_t(i)]
            : nullptr;
    }
    if (other->pickedLine) {
        const int32_t i = other->lines.IndexOf(other->pickedLine);
        pickedLine = i >= 0 && size_t(i) < lines.size() ? lines[size_t(i)] : nullptr;
    }
}

void Shape2D::TranslateInWorld(const Vector2& offset)
{
    const auto* parent2D = dynamic_cast<const Transformer2D*>(parent);
    const Matrix3 parentInverse = parent2D ? parent2D->GetInverseWorldMatrix() : Matrix3::Identity();
    localMatrix = multiply(parentInverse, multiply(translation(offset), GetWorldMatrix()));
}

void Shape2D::RotateAboutPoint(float degrees, const Vector2& pivot)
{
    const auto* parent2D = dynamic_cast<const Transformer2D*>(parent);
    const Matrix3 parentInverse = parent2D ? parent2D->GetInverseWorldMatrix() : Matrix3::Identity();
    const float radians = degrees * kPi / 180.0f;
    Matrix3 rotation;
    rotation.m[0] = std::cos(radians);
    rotation.m[1] = std::sin(radians);
    rotation.m[3] = -std::sin(radians);
    rotation.m[4] = std::cos(radians);
    const Matrix3 aboutPivot = multiply(translation(pivot), multiply(rotation, translation(-pivot)));
    localMatrix = multiply(parentInverse, multiply(aboutPivot, GetWorldMatrix()));
}

void Shape2D::AddOutlinePoint(Point* point)
{
    points.push_back(point);
    pointPool.push_back(point);
}

void Shape2D::AddOutlineLine(Line* line)
{
    lines.push_back(line);
    linePool.push_back(line);
}

bool Shape2D::AnyPartSelected() const
{
    if (anySelected(points) || anySelected(lines))
        return true;
    for (const Line* line : lines) {
        if (line && line->curveType != Line::Straight && anySelected(line->curvePoints))
            return true;
    }
    return false;
}

SelectedElement Shape2D::MakeSnapshot()
{
    SelectedElement record(this);
    record.pointBits = selectionBits(points);
    record.lineBits = selectionBits(lines);
    for (const Line* line : lines) {
        if (line && line->curveType != Line::Straight)
            record.curvePointBits.push_back(selectionBits(line->curvePoints));
    }
    return record;
}

// A shape is captured by the parts of it that are selected, not by its own flag.
void Shape2D::AppendSelectedSnapshot(std::vector<SelectedElement>& out)
{
    if (AnyPartSelected())
        out.push_back(MakeSnapshot());
}

// Bounding box

void Shape2D::ComputeBoundingBox()
{
    BoundingRectangle& box = boundingRectangle;
    box.maxX = box.maxY = -FLT_MAX;
    box.minX = box.minY = FLT_MAX;
    const Matrix3 world = GetWorldMatrix();
    const auto widen = [&](const Point* point) {
        if (!point)
            return;
        const Vector2 p = TransformPoint2D(world, point->position);
        if (p.x < box.minX)
            box.minX = p.x;
        if (p.x > box.maxX)
            box.maxX = p.x;
        if (p.y < box.minY)
            box.minY = p.y;
        if (p.y > box.maxY)
            box.maxY = p.y;
    };
    for (const Point* point : points)
        widen(point);
    for (const Line* line : lines) {
        if (!line)
            continue;
        if (line->curveType == Line::Quadratic) {
            if (!line->curvePoints.empty())
                widen(line->curvePoints.front());
        } else if (line->curveType >= Line::CubicCurve) {
            for (const Point* sample : line->samples)
                widen(sample);
        }
    }
}

void Shape2D::UpdateBoundingBox(bool withChildren)
{
    Shape2D* node = this;
    bool refreshChildren = withChildren;
    while (node) {
        node->ComputeBoundingBox();
        BoundingRectangle& box = node->boundingRectangle;
        box.outlineMaxX = box.maxX;
        box.outlineMaxY = box.maxY;
        box.outlineMinX = box.minX;
        box.outlineMinY = box.minY;
        for (Transformer* child : node->children) {
            auto* shape = dynamic_cast<Shape2D*>(child);
            if (!shape)
                continue;
            if (refreshChildren)
                shape->UpdateBoundingBox(true);
            const BoundingRectangle& inner = shape->boundingRectangle;
            box.minX = std::min(box.minX, inner.minX);
            box.minY = std::min(box.minY, inner.minY);
            box.maxX = std::max(box.maxX, inner.maxX);
            box.maxY = std::max(box.maxY, inner.maxY);
        }
        auto* up = dynamic_cast<Shape2D*>(node->parent);
        node = up && up->type == 15 ? up : nullptr;
        refreshChildren = false;
    }
}

Vector2 Shape2D::GetBoundingBoxCenter()
{
    UpdateBoundingBox(true);
    const BoundingRectangle& box = boundingRectangle;
    return { (box.minX + box.maxX) * 0.5f, (box.minY + box.maxY) * 0.5f };
}

// Containment, crossing and orientation

bool Shape2D::IsPointInside(const Vector2& local) const
{
    if (lines.empty() || !lines.IsClosed())
        return false;
    uint8_t crossings = 0;
    bool vertexHit = false;
    for (const Line* line : lines) {
        if (line)
            crossings = uint8_t(crossings + line->CountRayCrossingsX(local, vertexHit));
    }
    if (!vertexHit)
        return (crossings & 1) != 0;
    crossings = 0;
    bool ignored = false;
    for (const Line* line : lines) {
        if (line)
            crossings = uint8_t(crossings + line->CountRayCrossingsY(local, ignored));
    }
    return (crossings & 1) != 0;
}

void Shape2D::FindOutlineCorner(ThreePointCorner& out) const
{
    if (!lines.IsClosed()) {
        ktAssert(false, kSource, __LINE__);
        return;
    }
    for (const Point* point : points) {
        const Line* incoming = points.size() == 1 ? lines.front() : lines.FindLineByEndPoint(point);
        const Line* outgoing = points.size() == 1 ? lines.front() : lines.FindLineByStartPoint(point);
        if (!incoming || !outgoing) {
            ktAssert(false, kSource, __LINE__);
            return;
        }
        ThreePointCorner corner;
        corner.corner = point->position;
        corner.previous = incoming->curveType != Line::Straight && incoming->samples.size() >= 3
            ? incoming->samples[incoming->samples.size() - 2]->position
            : incoming->startPoint->position;
        corner.next = outgoing->curveType != Line::Straight && outgoing->samples.size() >= 3
            ? outgoing->samples[1]->position
            : outgoing->endPoint->position;
        if (!corner.IsCollinear(0.001f)) {
            out = corner;
            return;
        }
    }
    std::vector<Vector2> window;
    bool found = false;
    const auto accept = [&](const Vector2& p) {
        if (found || (!window.empty() && Length(p - window.back()) <= 0.001f))
            return;
        window.push_back(p);
        if (window.size() > 3)
            window.erase(window.begin());
        if (window.size() == 3) {
            const ThreePointCorner corner { window[0], window[1], window[2] };
            if (!corner.IsCollinear(1e-5f)) {
                out = corner;
                found = true;
            }
        }
    };
    for (const Line* line : lines) {
        if (!line)
            continue;
        if (line->curveType == Line::Straight) {
            accept(line->startPoint->position);
            accept(line->endPoint->position);
        } else {
            for (const Point* sample : line->samples)
                accept(sample->position);
        }
    }
    ktAssert(found, kSource, __LINE__);
}

bool Shape2D::GetOutlineOrientation() const
{
    if (!lines.IsClosed())
        return false;
    ThreePointCorner c;
    FindOutlineCorner(c);
    const Vector2 m = c.corner + 0.5f * unitOrX(c.previous - c.corner) + 0.5f * unitOrX(c.next - c.corner);
    const bool inside = IsPointInside(m);
    const Matrix3 world = GetWorldMatrix();
    const Vector2 p = TransformPoint2D(world, c.previous);
    const Vector2 q = TransformPoint2D(world, c.corner);
    const Vector2 r = TransformPoint2D(world, c.next);
    const float k = Cross(q - p, r - p);
    return k > 0.0f ? inside : !inside;
}

bool Shape2D::IsPointInsideSegments(const Vector2& local) const
{
    const Matrix3 inverse = GetInverseWorldMatrix();
    return evenOddInside(local, [&](auto&& span) {
        for (const Segment* segment : segments) {
            if (!segment)
                continue;
            for (size_t i = 0; i + 1 < segment->points.size(); ++i) {
                const Vector2 a = TransformPoint2D(inverse, segment->points[i]->GetRootPoint()->position);
                const Vector2 b = TransformPoint2D(inverse, segment->points[i + 1]->GetRootPoint()->position);
                span(a, b);
            }
        }
    });
}

bool Shape2D::IsSegmentOutside(const Segment& segment) const
{
    const size_t count = segment.points.size();
    if (count < 2)
        return true;
    const Matrix3 inverse = GetInverseWorldMatrix();
    const UBP* first = segment.points.front()->GetRootPoint();
    const UBP* last = segment.points.back()->GetRootPoint();
    const Vector2 p0 = TransformPoint2D(inverse, first->position);
    const Vector2 pn = TransformPoint2D(inverse, last->position);
    const bool x = IsPointInsideSegments(p0);
    const bool y = IsPointInsideSegments(pn);
    if (!first->onClothBoundary || !last->onClothBoundary)
        return !((!first->onClothBoundary && x) || (!last->onClothBoundary && y));
    Vector2 test;
    if (count > 2) {
        test = TransformPoint2D(inverse, segment.points[1]->GetRootPoint()->position);
    } else {
        for (const Segment* own : segments) {
            if (!own || own->points.size() < 2)
                continue;
            const UBP* a = own->points[0]->GetRootPoint();
            const UBP* b = own->points[1]->GetRootPoint();
            const bool same = (a == first && b == last) || (a == last && b == first);
            if (same && own->points.size() == 2)
                return true;
        }
        test = (p0 + pn) * 0.5f;
    }
    return !IsPointInsideSegments(test);
}

bool Shape2D::OutlinesIntersect(const Shape2D& other, const Matrix3& otherMatrix) const
{
    const Matrix3 world = GetWorldMatrix();
    for (const Line* line : lines) {
        for (const Line* otherLine : other.lines) {
            if (line && otherLine && line->Intersects(*otherLine, world, otherMatrix))
                return true;
        }
    }
    return false;
}

bool Shape2D::ContainsShape(const Shape2D& other, const Matrix3& otherMatrix) const
{
    if (other.points.empty() || !other.points.front()) {
        ktAssert(false, kSource, __LINE__);
        return false;
    }
    const Vector2 first = TransformPoint2D(GetInverseWorldMatrix(), TransformPoint2D(otherMatrix, other.points.front()->position));
    if (!IsPointInside(first))
        return false;
    return !OutlinesIntersect(other, other.GetWorldMatrix());
}

bool Shape2D::IsShapeOutside(const Shape2D& other, const Matrix3& otherMatrix) const
{
    if (other.points.empty() || !other.points.front()) {
        ktAssert(false, kSource, __LINE__);
        return false;
    }
    const Vector2 first = TransformPoint2D(GetInverseWorldMatrix(), TransformPoint2D(otherMatrix, other.points.front()->position));
    return !IsPointInside(first) && !OutlinesIntersect(other, otherMatrix);
}

bool Shape2D::IsTouchedByPolyline(const std::vector<Vector2>& worldPoints) const
{
    if (lines.empty() || worldPoints.empty())
        return false;
    const Matrix3 inverse = GetInverseWorldMatrix();
    std::vector<Vector2> local;
    local.reserve(worldPoints.size());
    for (const Vector2& p : worldPoints)
        local.push_back(TransformPoint2D(inverse, p));
    for (const Vector2& p : local) {
        if (IsPointInside(p))
            return true;
    }
    for (size_t i = 0; i + 1 < local.size(); ++i) {
        if (IsPointInside((local[i] + local[i + 1]) * 0.5f))
            return true;
    }
    for (const Line* line : lines) {
        if (!line || !line->startPoint || !line->endPoint)
            continue;
        for (const Vector2& p : local) {
            Vector2 nearest;
            float t = 0.0f;
            ClosestPointOnSegment2D(nearest, line->startPoint->position, line->endPoint->position, p, t);
            if (Length(p - nearest) < 0.1f)
                return true;
        }
    }
    return false;
}

// Picking

bool Shape2D::IsInPickBox(const Vector2& viewPoint, float pixelSize) const
{
    const float margin = 52.0f * pixelSize;
    const float top = 60.0f * pixelSize;
    const BoundingRectangle& box = boundingRectangle;
    return box.minX - margin <= viewPoint.x && viewPoint.x <= box.maxX + margin && box.minY - margin <= viewPoint.y
        && viewPoint.y <= box.maxY + margin + top;
}

bool Shape2D::PickOutline(const Vector2& viewPoint, float tolerance, bool skipBoxTest, float pixelSize)
{
    pickedLine = nullptr;
    pickedDistance = FLT_MAX;
    const Vector2 local = TransformPoint2D(GetInverseWorldMatrix(), viewPoint);
    const Matrix3 world = GetWorldMatrix();
    if (!skipBoxTest && !IsInPickBox(viewPoint, pixelSize))
        return false;
    Vector2 nearest;
    float t = 0.0f;
    Line* line = lines.FindNearestLine(local, nearest, t);
    if (!line)
        return false;
    const float distance = Length(TransformPoint2D(world, nearest) - viewPoint);
    if (!(tolerance > distance)) {
        pickedLine = nullptr;
        return false;
    }
    pickedLine = line;
    pickedDistance = distance;
    pickedPosition = nearest;
    pickedParam = t;
    return true;
}

bool Shape2D::PickPoint(const Matrix3& world, const Vector2& viewPoint, const Vector2& local, float tolerance,
                        bool withCurvePoints)
{
    pickedPoint = points.FindNearestPoint(local);
    if (pickedPoint && tolerance > Length(TransformPoint2D(world, pickedPoint->position) - viewPoint)) {
        pickedPosition = pickedPoint->position;
        return true;
    }
    pickedPoint = nullptr;
    if (!withCurvePoints)
        return false;
    pickedLine = lines.FindNearestCurvedLine(local);
    if (!pickedLine)
        return false;
    for (Point* point : pickedLine->curvePoints) {
        if (point && Length(TransformPoint2D(world, point->position) - viewPoint) < tolerance) {
            pickedPoint = point;
            pickedPosition = point->position;
            return true;
        }
    }
    pickedPoint = nullptr;
    pickedLine = nullptr;
    return false;
}

bool Shape2D::PickParts(const Vector2& viewPoint, float tolerance, int32_t flags, float pixelSize)
{
    pickedPoint = nullptr;
    pickedLine = nullptr;
    const Vector2 local = TransformPoint2D(GetInverseWorldMatrix(), viewPoint);
    const Matrix3 world = GetWorldMatrix();
    if (!IsInPickBox(viewPoint, pixelSize))
        return false;
    if ((flags & 3) && PickPoint(world, viewPoint, local, tolerance, (flags & 2) != 0))
        return true;
    if (flags & 4)
        return PickOutline(viewPoint, tolerance, false, pixelSize);
    return false;
}

Shape2D* Shape2D::PickChild(const Vector2& viewPoint, float tolerance, bool clearPickedParts, int32_t flags,
                            float pixelSize)
{
    const Editor2D* editor = TheLibrary().GetPatternEditor();
    const int32_t toolMode = editor ? editor->toolMode : -1;
    pickedPoint = nullptr;
    pickedLine = nullptr;
    boundingRectangle.pickedHandle = -1;
    const Vector2 local = TransformPoint2D(GetInverseWorldMatrix(), viewPoint);
    if (!IsInPickBox(viewPoint, pixelSize))
        return nullptr;
    // Children from last to first; the first hit wins.
    Shape2D* child = nullptr;
    for (auto it = children.rbegin(); it != children.rend() && !child; ++it) {
        if (auto* shape = dynamic_cast<Shape2D*>(*it))
            child = shape->PickChild(viewPoint, tolerance, clearPickedParts, flags, pixelSize);
    }
    if (child) {
        const bool addingOntoChildPoint = toolMode == ToolMode::AddPoint && child->pickedPoint;
        if (!addingOntoChildPoint && (!deactivated || type == 15))
            return child;
    }
    const auto* pattern = dynamic_cast<const Pattern*>(this);
    const bool piping = pattern && pattern->IsPipingPattern();
    if (type != 24) {
        if (piping)
            return nullptr;
        if (PickParts(viewPoint, tolerance, flags, pixelSize)) {
            if (clearPickedParts || deactivated) {
                pickedLine = nullptr;
                pickedPoint = nullptr;
            }
            if (!deactivated)
                return this;
        }
    }
    if (!(flags & 0x10) || piping || !IsPointInside(local))
        return nullptr;
    if (!deactivated)
        return this;
    if (type != 15)
        return nullptr;
    static const int32_t kLockedPatternModes[] = {
        ToolMode::CreateDart, ToolMode::CreateInnerPolygon, ToolMode::CreateInnerRectangle, ToolMode::CreateInnerCircle,
        ToolMode::Paste,      ToolMode::CreateButton,       ToolMode::CreateButtonHole
    };
    return std::find(std::begin(kLockedPatternModes), std::end(kLockedPatternModes), toolMode)
            != std::end(kLockedPatternModes)
        ? this
        : nullptr;
}

Shape2D* Shape2D::PickNearestChild(const Vector2& viewPoint, float tolerance, float& distance, bool skipBoxTest,
                                   float pixelSize)
{
    distance = FLT_MAX;
    Shape2D* nearest = nullptr;
    float nearestDistance = FLT_MAX;
    for (Transformer* node : children) {
        auto* shape = dynamic_cast<Shape2D*>(node);
        if (!shape)
            continue;
        float d = FLT_MAX;
        Shape2D* hit = shape->PickNearestChild(viewPoint, tolerance, d, skipBoxTest, pixelSize);
        if (hit && d < nearestDistance) {
            nearest = hit;
            nearestDistance = d;
        }
    }
    if (deactivated) {
        if (type == 15 && nearest) {
            distance = nearestDistance;
            return nearest;
        }
        return nullptr;
    }
    const bool hit = PickOutline(viewPoint, tolerance, skipBoxTest, pixelSize);
    if (!nearest) {
        if (!hit)
            return nullptr;
        distance = pickedDistance;
        return this;
    }
    if (!hit || (std::fabs(pickedDistance - nearestDistance) > 1e-5f && pickedDistance > nearestDistance)) {
        distance = nearestDistance;
        return nearest;
    }
    distance = pickedDistance;
    return this;
}

bool IsPatternOrShapeElement(const Element* element)
{
    if (!element)
        return false;
    if (const auto* pattern = dynamic_cast<const Pattern*>(element); pattern && pattern->IsPipingPattern())
        return false;
    return element->type == 15 || element->type == 17;
}

// Outline queries

void Shape2D::SelectAllStitches()
{
    for (ThickParametricLine* stitch : topStitches) {
        if (stitch && stitch->kind == ThickParametricLine::KindTopStitch)
            stitch->Select();
    }
    if (type != 15)
        return;
    for (Transformer* child : children) {
        if (auto* shape = dynamic_cast<Shape2D*>(child))
            shape->SelectAllStitches();
    }
}

void Shape2D::SelectAllHems()
{
    for (ThickParametricLine* stitch : topStitches) {
        if (stitch && stitch->kind == ThickParametricLine::KindHem)
            stitch->Select();
    }
    if (type != 15)
        return;
    for (Transformer* child : children) {
        if (auto* shape = dynamic_cast<Shape2D*>(child))
            shape->SelectAllHems();
    }
}

bool Shape2D::IsPickedPointInner() const
{
    if (!pickedPoint || pickedPoint->pointKind >= 1)
        return false;
    if (type != 17 || lines.IsClosed())
        return true;
    if (lines.empty())
        return true;
    return pickedPoint != lines.front()->startPoint && pickedPoint != lines.back()->endPoint;
}

bool Shape2D::HasOutlineMeshPoint(int32_t vertex) const
{
    for (const Line* line : lines) {
        if (!line)
            continue;
        for (uint32_t index : line->meshPointIndices) {
            if (int64_t(index) == int64_t(vertex))
                return true;
        }
    }
    return false;
}

void Shape2D::DeleteLineOwnedObjects()
{
    for (Line* line : lines) {
        if (line)
            line->DeleteOwnedObjects();
    }
}

bool Shape2D::AreSegmentsOrdered() const
{
    const Segment* previous = nullptr;
    for (const Segment* segment : segments) {
        if (!segment)
            continue;
        if (segment->startParam >= segment->endParam)
            return false;
        if (previous && segment->startParam <= previous->startParam)
            return false;
        previous = segment;
    }
    return true;
}

void AttachNotchesToNearestLines(const std::vector<Vector2>& positions, LineList& lines)
{
    if (lines.empty())
        return;
    for (const Vector2& p : positions) {
        Vector2 nearest;
        float t = 0.0f;
        Line* candidate = lines.FindNearestLine(p, nearest, t);
        if (candidate && Length(p - nearest) < 5.0f)
            candidate->notches.push_back(Notch { candidate, t });
    }
}

bool Shape2D::PickTopStitch(const Vector2& viewPoint, float tolerance)
{
    const Vector2 local = TransformPoint2D(GetInverseWorldMatrix(), viewPoint);
    if (pickedTopStitch) {
        ThickParametricLine* stitch = pickedTopStitch;
        int32_t endPart = 0;
        ThickParametricLineList one;
        one.push_back(stitch);
        one.PickEnd(viewPoint, tolerance, endPart);
        one.clear();
        if (tolerance > Length(stitch->GetStartPoint() - local) || endPart == 1)
            pickedTopStitchPart = 1;
        else if (tolerance > Length(stitch->GetEndPoint() - local) || endPart == 2)
            pickedTopStitchPart = 2;
        else
            pickedTopStitchPart = 3;
        return true;
    }
    Vector2 nearest;
    float t = 0.0f;
    Line* line = lines.FindNearestLine(local, nearest, t);
    const float fraction = line ? line->ToRangeParameter(t) : -1.0f;
    const bool onOutline = line && Length(TransformPoint2D(GetWorldMatrix(), nearest) - viewPoint) < tolerance;
    for (ThickParametricLine* stitch : topStitches) {
        if (!stitch || !stitch->IsVisible())
            continue;
        const int32_t part = stitch->PickPart(viewPoint, onOutline ? fraction : -1.0f, tolerance);
        if (part == 0)
            continue;
        pickedTopStitch = stitch;
        pickedTopStitchPart = part;
        if (part == 3) {
            pickedLine = line;
            pickedParam = t;
        }
        return true;
    }
    return false;
}

} // namespace Tessaly
