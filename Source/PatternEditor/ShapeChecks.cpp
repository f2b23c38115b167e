// Outline checks and the triangulator input of a shape.

#include "Common/KTMessage.h"
#include "Common/Triangulate.h"
#include "Temp_Quad/TriangulateIO.h"
#include "Common/VectorMath.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/Shape2D.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Tessaly {

namespace {

constexpr float kCloseDistance = 0.1f;

float DistanceToSegment(const Vector2& p, const Vector2& a, const Vector2& b)
{
    Vector2 closest;
    float t = 0.0f;
    ClosestPointOnSegment2D(closest, a, b, p, t);
    return Length(p - closest);
}

bool IsUsableLine(const Line* line)
{
    return line && line->startPoint && line->endPoint;
}

// Treated as straight when the samples cannot stand for the curve.
bool IsSampledCurve(const Line& line)
{
    return line.curveType != Line::Straight && line.samples.size() >= 2;
}

const ElementVector<Shape2D*>* InternalShapesOf(const Shape2D& shape)
{
    if (shape.type != 15)
        return nullptr;
    const auto* pattern = dynamic_cast<const Pattern*>(&shape);
    return pattern ? &pattern->internalShapes : nullptr;
}

} // namespace

bool Shape2D::HasClosePoints() const
{
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!IsUsableLine(lines[i]))
            continue;
        for (size_t j = i + 1; j < lines.size(); ++j) {
            if (IsUsableLine(lines[j])
                && Length(lines[i]->startPoint->position - lines[j]->startPoint->position) < kCloseDistance)
                return true;
        }
    }
    for (const Line* line : lines) {
        if (!IsUsableLine(line) || !line->IsStraight())
            continue;
        for (const Line* other : lines) {
            if (other == line || !IsUsableLine(other) || !other->IsStraight())
                continue;
            const auto touches = [other](const Point* p) {
                return p == other->startPoint || p == other->endPoint;
            };
            // At a shared corner the start point lies on the other line; the far end tells a spike.
            const Point* tested = line->startPoint;
            if (touches(tested)) {
                tested = line->endPoint;
                if (touches(tested))
                    continue;
            }
            if (DistanceToSegment(tested->position, other->startPoint->position, other->endPoint->position)
                < kCloseDistance)
                return true;
        }
    }
    return false;
}

bool Shape2D::HasFoldBack() const
{
    const size_t count = lines.size();
    if (count < 2)
        return false;
    const size_t pairs = lines.IsClosed() ? count : count - 1;
    std::vector<Vector2> polyline;
    for (size_t i = 0; i < pairs; ++i) {
        const Line* first = lines[i];
        const Line* second = lines[(i + 1) % count];
        if (!IsUsableLine(first) || !IsUsableLine(second))
            continue;
        const auto excluded = [](const Line* line) {
            return line->curveType == Line::Quadratic || line->curveType == Line::CubicBezier;
        };
        if (excluded(first) || excluded(second))
            continue;
        polyline.clear();
        polyline.push_back(first->startPoint->position);
        for (const Point* p : first->curvePoints)
            if (p)
                polyline.push_back(p->position);
        polyline.push_back(second->startPoint->position);
        for (const Point* p : second->curvePoints)
            if (p)
                polyline.push_back(p->position);
        polyline.push_back(second->endPoint->position);
        for (size_t k = 0; k + 2 < polyline.size(); ++k) {
            const Vector2& p = polyline[k];
            const Vector2& q = polyline[k + 1];
            const Vector2& r = polyline[k + 2];
            if (DistanceToSegment(r, p, q) < kCloseDistance || DistanceToSegment(p, q, r) < kCloseDistance)
                return true;
        }
    }
    return false;
}

bool Shape2D::HasStraightLinesCloseTo(const Shape2D& other) const
{
    const Matrix3 ownWorld = GetWorldMatrix();
    const Matrix3 otherWorld = other.GetWorldMatrix();
    const auto endsNear = [](const Line& a, const Matrix3& aWorld, const Line& b, const Matrix3& bWorld) {
        const Vector2 b0 = TransformPoint2D(bWorld, b.startPoint->position);
        const Vector2 b1 = TransformPoint2D(bWorld, b.endPoint->position);
        for (const Point* end : { a.startPoint, a.endPoint }) {
            if (DistanceToSegment(TransformPoint2D(aWorld, end->position), b0, b1) < kCloseDistance)
                return true;
        }
        return false;
    };
    for (const Line* a : lines) {
        if (!IsUsableLine(a) || !a->IsStraight())
            continue;
        for (const Line* b : other.lines) {
            if (!IsUsableLine(b) || !b->IsStraight())
                continue;
            if (endsNear(*a, ownWorld, *b, otherWorld) || endsNear(*b, otherWorld, *a, ownWorld))
                return true;
        }
    }
    return false;
}

void Shape2D::CountMeshInput(int& vertexCount, int& segmentCount, bool holesOnly) const
{
    for (const Line* line : lines) {
        if (!IsUsableLine(line))
            continue;
        const int added = IsSampledCurve(*line) ? int(line->samples.size()) - 1 : 1;
        vertexCount += added;
        segmentCount += added;
    }
    if (!lines.empty() && !lines.IsClosed())
        ++vertexCount;
    if (const auto* shapes = InternalShapesOf(*this)) {
        for (const Shape2D* shape : *shapes) {
            if (shape && (!holesOnly || shape->isHole))
                shape->CountMeshInput(vertexCount, segmentCount, holesOnly);
        }
    }
}

void Shape2D::FillMeshInput(int& vertexIndex, int& segmentIndex, double* vertices, int* segmentPairs,
                            std::vector<MeshVertexOrigin>& origins, int& loopIndex, bool holesOnly) const
{
    const int first = vertexIndex;
    const Matrix3 world = GetWorldMatrix();
    const auto addVertex = [&](const Vector2& local, uint64_t line, int32_t sample, bool lineEnd, bool withSegment) {
        const Vector2 p = TransformPoint2D(world, local);
        vertices[2 * vertexIndex] = double(p.x);
        vertices[2 * vertexIndex + 1] = double(p.y);
        if (withSegment) {
            segmentPairs[2 * segmentIndex] = vertexIndex;
            segmentPairs[2 * segmentIndex + 1] = vertexIndex + 1;
            ++segmentIndex;
        }
        origins.push_back({ loopIndex, line, sample, vertexIndex + 1, lineEnd });
        ++vertexIndex;
    };
    const Line* lastLine = nullptr;
    uint64_t lastLineIndex = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line* line = lines[i];
        if (!IsUsableLine(line))
            continue;
        if (IsSampledCurve(*line)) {
            for (size_t k = 0; k + 1 < line->samples.size(); ++k)
                addVertex(line->samples[k] ? line->samples[k]->position : line->startPoint->position, i, int32_t(k),
                          false, true);
        } else {
            addVertex(line->startPoint->position, i, -1, true, true);
        }
        lastLine = line;
        lastLineIndex = i;
    }
    if (lastLine) {
        if (lines.IsClosed()) {
            if (segmentIndex > 0)
                segmentPairs[2 * segmentIndex - 1] = first;
            if (!origins.empty())
                origins.back().nextVertex = first;
        } else {
            addVertex(lastLine->endPoint->position, lastLineIndex, -1, true, false);
        }
    }
    ++loopIndex;
    if (const auto* shapes = InternalShapesOf(*this)) {
        for (const Shape2D* shape : *shapes) {
            if (shape && (!holesOnly || shape->isHole))
                shape->FillMeshInput(vertexIndex, segmentIndex, vertices, segmentPairs, origins, loopIndex, holesOnly);
        }
    }
}

Vector2 Shape2D::GetInteriorPoint() const
{
    int vertexCount = 0;
    int segmentCount = 0;
    CountMeshInput(vertexCount, segmentCount, false);
    triangulateio in;
    triangulateio out;
    in.pointlist = static_cast<double*>(std::calloc(size_t(std::max(vertexCount, 1)) * 2, sizeof(double)));
    in.segmentlist = static_cast<int*>(std::calloc(size_t(std::max(segmentCount, 1)) * 2, sizeof(int)));
    // Without memory for the input the shape's origin stands in.
    const Matrix3 world = GetWorldMatrix();
    Vector2 result { world.m[6], world.m[7] };
    if (!in.pointlist || !in.segmentlist) {
        FreeTriangulateIO(&in);
        return result;
    }
    int vertexIndex = 0;
    int segmentIndex = 0;
    int loopIndex = -1;
    std::vector<MeshVertexOrigin> origins;
    FillMeshInput(vertexIndex, segmentIndex, in.pointlist, in.segmentlist, origins, loopIndex, false);
    KT_ASSERT(vertexIndex == vertexCount && segmentIndex == segmentCount);
    in.numberofpoints = vertexIndex;
    in.numberofsegments = segmentIndex;
    return FindInteriorPoint(in, out);
}

} // namespace Tessaly
