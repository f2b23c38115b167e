// The small queries of a line, its sample segments, and the crossing and containment tests.

#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "PatternEditor/Line.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tessaly {

namespace {

constexpr const char* kSource = "..\\Source\\PatternEditor\\Line";
constexpr float kStraightTolerance = 0.1f;
constexpr float kNearPointDistance = 0.55f;
constexpr float kTouchDistance = 1e-5f;

float DistanceToSegment(const Vector2& q, const Vector2& a, const Vector2& b)
{
    Vector2 closest;
    float t = 0.0f;
    ClosestPointOnSegment2D(closest, a, b, q, t);
    return Length(q - closest);
}

Vector2 PositionOf(const Point* p)
{
    return p ? p->position : Vector2 {};
}

// The crossing half of the segment pair test: each segment's ends lie strictly on both sides of the other.
bool SegmentsCross(const Vector2& a0, const Vector2& a1, const Vector2& b0, const Vector2& b1)
{
    Vector2 da = a1 - a0;
    Vector2 db = b1 - b0;
    Normalize2(da);
    Normalize2(db);
    return Cross(da, b0 - a0) * Cross(da, b1 - a0) < -kTouchDistance
        && Cross(db, a0 - b0) * Cross(db, a1 - b0) < -kTouchDistance;
}

bool SegmentsMeet(const Vector2& a0, const Vector2& a1, const Vector2& b0, const Vector2& b1)
{
    return SegmentDistance2D(a0, a1, b0, b1) < kTouchDistance || SegmentsCross(a0, a1, b0, b1);
}

} // namespace

// Queries

bool Line::HasSelectedPoint() const
{
    if (curveType == Straight)
        return false;
    return std::any_of(curvePoints.begin(), curvePoints.end(), [](const Point* p) { return p && p->IsSelected(); });
}

bool Line::HasHighlightedPoint() const
{
    if (curveType == Straight)
        return false;
    return std::any_of(curvePoints.begin(), curvePoints.end(), [](const Point* p) { return p && p->IsHighlighted(); });
}

bool Line::IsStraight() const
{
    if (curveType == Straight)
        return true;
    const Vector2 a = PositionOf(startPoint);
    const Vector2 b = PositionOf(endPoint);
    for (const Point* s : samples)
        if (s && DistanceToSegment(s->position, a, b) > kStraightTolerance)
            return false;
    return true;
}

bool Line::IsParameterNearEndPoint(const Matrix3& transform, float t) const
{
    const Vector2 at = TransformPoint2D(transform, GetPointAtParameter(t));
    return Length(at - TransformPoint2D(transform, PositionOf(startPoint))) < kNearPointDistance
        || Length(at - TransformPoint2D(transform, PositionOf(endPoint))) < kNearPointDistance;
}

bool Line::IsParameterNearAnyPoint(const Matrix3& transform, float t) const
{
    const Vector2 at = TransformPoint2D(transform, GetPointAtParameter(t));
    const int last = int(curvePoints.size()) + 1;
    for (int i = 0; i <= last; ++i)
        if (const Point* p = GetPointAt(i))
            if (Length(at - TransformPoint2D(transform, p->position)) < kNearPointDistance)
                return true;
    return false;
}

void Line::GetBounds(Vector2& minimum, Vector2& maximum, const Matrix3& transform) const
{
    constexpr float kLargest = std::numeric_limits<float>::max();
    minimum = { kLargest, kLargest };
    maximum = { -kLargest, -kLargest };
    const int last = int(curvePoints.size()) + 1;
    for (int i = 0; i <= last; ++i) {
        const Point* p = GetPointAt(i);
        if (!p)
            continue;
        const Vector2 q = TransformPoint2D(transform, p->position);
        minimum = { std::min(minimum.x, q.x), std::min(minimum.y, q.y) };
        maximum = { std::max(maximum.x, q.x), std::max(maximum.y, q.y) };
    }
}

void Line::CollectGuidePoints(std::vector<Vector2>& out) const
{
    if (curveType == CubicCurve) {
        for (const Point* p : curvePoints)
            if (p)
                out.push_back(p->position);
        return;
    }
    for (float t : { 0.25f, 0.5f, 0.75f })
        out.push_back(GetPointAtParameter(t));
}

void Line::GetDirectionReferencePoint(float t, Vector2& out) const
{
    if (curveType == Straight) {
        out = t <= 0.0f ? PositionOf(endPoint) : PositionOf(startPoint);
        return;
    }
    ktAssert(!sampleParameters.empty() && sampleParameters.size() == samples.size(), kSource, 4746);
    if (samples.empty() || sampleParameters.size() != samples.size()) {
        out = t <= 0.0f ? PositionOf(endPoint) : PositionOf(startPoint);
        return;
    }
    if (t <= 0.0f) {
        out = samples.front()->position;
        return;
    }
    if (t >= 1.0f) {
        out = samples.back()->position;
        return;
    }
    for (size_t i = 0; i < samples.size(); ++i) {
        if (sampleParameters[i] > t) {
            out = samples[i]->position;
            return;
        }
    }
    out = samples.back()->position;
}

void Line::AppendCurveSamples(std::vector<Vector2>& out) const
{
    if (curveType == CubicCurve) {
        for (const Point* p : curvePoints)
            if (p)
                out.push_back(p->position);
        return;
    }
    for (float t : { 0.25f, 0.5f, 0.75f })
        out.push_back(GetPointAtParameter(t));
}

void Line::CollectNotchPositions(std::vector<Vector2>& out) const
{
    for (const Notch& notch : notches)
        out.push_back(notch.owner ? notch.owner->GetPointAtParameter(notch.parameter) : Vector2 {});
}

bool Line::PointerSetContains(const void* pointer) const
{
    return std::find(pointerSet.begin(), pointerSet.end(), pointer) != pointerSet.end();
}

bool HaveSamePointerSets(const Line& a, const Line& b)
{
    if (a.pointerSet.size() != b.pointerSet.size())
        return false;
    return std::all_of(a.pointerSet.begin(), a.pointerSet.end(),
                       [&b](const void* p) { return b.PointerSetContains(p); });
}

void Line::RemoveSelectedCurvePoints()
{
    ktAssert(!curvePoints.empty(), kSource, 4377);
    auto& points = static_cast<std::vector<Point*>&>(curvePoints);
    points.erase(std::remove_if(points.begin(), points.end(), [](const Point* p) { return p && p->IsSelected(); }),
                 points.end());
    if (points.empty()) {
        curveType = Straight;
        curvePoints.clear();
        Deselect();
    }
}

void Line::RemoveCurvePointsByIndex(const std::vector<int>& indices)
{
    UpdatePointIndices(false);
    auto& points = static_cast<std::vector<Point*>&>(curvePoints);
    // Indices beyond the curve points match nothing.
    points.erase(std::remove_if(points.begin(), points.end(),
                                [&indices](const Point* p) {
                                    return p
                                        && std::find(indices.begin(), indices.end(), p->outlineIndex) != indices.end();
                                }),
                 points.end());
    if (points.empty()) {
        curveType = Straight;
        curvePoints.clear();
        Deselect();
    }
}

void Line::CollectSegmentsBetween(float a, float b, std::vector<Vector2>& out) const
{
    ktAssert(a >= 0.0f && a <= 1.0f, kSource, 4886);
    ktAssert(b >= 0.0f && b <= 1.0f, kSource, 4887);
    if (a == b)
        return;
    const Vector2 pa = GetPointAtParameter(a);
    const Vector2 pb = GetPointAtParameter(b);
    if (curveType == Straight || samples.size() < 2) {
        ktAssert(curveType == Straight || samples.size() != 1, kSource, 4911);
        out.push_back(pa);
        out.push_back(pb);
        return;
    }
    const int last = int(samples.size()) - 2;
    const int ia = std::min(FindSampleSegment(a), last);
    const int ib = std::min(FindSampleSegment(b), last);
    if (ia == ib) {
        out.push_back(pa);
        out.push_back(pb);
        return;
    }
    auto at = [this](int i) {
        return samples[size_t(i)]->position;
    };
    if (b > a) {
        out.push_back(pa);
        out.push_back(at(ia + 1));
        for (int i = ia + 1; i < ib; ++i) {
            out.push_back(at(i));
            out.push_back(at(i + 1));
        }
        out.push_back(at(ib));
        out.push_back(pb);
    } else {
        out.push_back(pa);
        out.push_back(at(ia));
        for (int i = ia - 1; i > ib; --i) {
            out.push_back(at(i + 1));
            out.push_back(at(i));
        }
        out.push_back(at(ib + 1));
        out.push_back(pb);
    }
}

// Intersection and containment

void Line::BuildPolyline(const Matrix3& transform, std::vector<Vector2>& out) const
{
    out.clear();
    if (curveType == Straight || samples.empty()) {
        out.push_back(TransformPoint2D(transform, PositionOf(startPoint)));
        out.push_back(TransformPoint2D(transform, PositionOf(endPoint)));
        return;
    }
    out.reserve(samples.size());
    for (const Point* s : samples)
        out.push_back(TransformPoint2D(transform, PositionOf(s)));
}

bool Line::Intersects(const Line& other, const Matrix3& ownTransform, const Matrix3& otherTransform) const
{
    const bool startStart = startPoint && startPoint == other.startPoint;
    const bool startEnd = startPoint && startPoint == other.endPoint;
    const bool endStart = endPoint && endPoint == other.startPoint;
    const bool endEnd = endPoint && endPoint == other.endPoint;
    if (curveType == Straight && other.curveType == Straight && (startStart || startEnd || endStart || endEnd))
        return false;
    std::vector<Vector2> a, b;
    BuildPolyline(ownTransform, a);
    other.BuildPolyline(otherTransform, b);
    const size_t lastA = a.size() < 2 ? 0 : a.size() - 2;
    const size_t lastB = b.size() < 2 ? 0 : b.size() - 2;
    for (size_t i = 0; i + 1 < a.size(); ++i) {
        for (size_t j = 0; j + 1 < b.size(); ++j) {
            if ((startStart && i == 0 && j == 0) || (startEnd && i == 0 && j == lastB)
                || (endStart && i == lastA && j == 0) || (endEnd && i == lastA && j == lastB))
                continue;
            if (SegmentsMeet(a[i], a[i + 1], b[j], b[j + 1]))
                return true;
        }
    }
    return false;
}

void Line::CollectIntersectionParameters(const Line& other, const Matrix3& ownTransform, const Matrix3& otherTransform,
                                         ParameterSet& out) const
{
    std::vector<Vector2> a, b;
    BuildPolyline(ownTransform, a);
    other.BuildPolyline(otherTransform, b);
    ktAssert(a.size() >= 2 && b.size() >= 2, kSource, 881);
    const bool curvedWithParameters
        = curveType != Straight && samples.size() >= 2 && sampleParameters.size() == samples.size();
    for (size_t i = 0; i + 1 < a.size(); ++i) {
        for (size_t j = 0; j + 1 < b.size(); ++j) {
            float u = 0.0f;
            float v = 0.0f;
            if (!IntersectSegments2D(a[i], a[i + 1], b[j], b[j + 1], u, v))
                continue;
            if (u < -1e-5f || u > 1.00001f || v < -1e-5f || v > 1.00001f)
                continue;
            const float t
                = curvedWithParameters ? sampleParameters[i] + (sampleParameters[i + 1] - sampleParameters[i]) * u : u;
            const bool known = std::any_of(out.begin(), out.end(), [t](float s) { return std::fabs(s - t) <= 1e-5f; });
            if (!known)
                out.insert(t);
        }
    }
}

int Line::CountRayCrossingsX(const Vector2& point, bool& touched) const
{
    std::vector<Vector2> polyline;
    BuildPolyline(Matrix3::Identity(), polyline);
    if (curveType != Straight && samples.size() == 1)
        return 0;
    int count = 0;
    for (size_t i = 0; i + 1 < polyline.size(); ++i)
        count += CrossesRayLeft2D(polyline[i], polyline[i + 1], point, touched) ? 1 : 0;
    return count;
}

int Line::CountRayCrossingsY(const Vector2& point, bool& touched) const
{
    std::vector<Vector2> polyline;
    BuildPolyline(Matrix3::Identity(), polyline);
    if (curveType != Straight && samples.size() == 1)
        return 0;
    int count = 0;
    for (size_t i = 0; i + 1 < polyline.size(); ++i)
        count += CrossesRayDown2D(polyline[i], polyline[i + 1], point, touched) ? 1 : 0;
    return count;
}

} // namespace Tessaly
