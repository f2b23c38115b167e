#include "PatternEditor/Line.h"

#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "PatternEditor/Fabric.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace Tessaly {

namespace {

constexpr const char* kSource = "..\\Source\\PatternEditor\\Line";
constexpr int kMaxSegmentSamples = 30;
// An arc through three almost collinear points has a huge radius; its sample count is bounded so that
// such input cannot exhaust memory.
constexpr int kMaxArcSamples = 100000;

Vector2 QuadraticBezier(const Vector2& p0, const Vector2& k, const Vector2& p2, float t)
{
    const float s = 1.0f - t;
    return s * s * p0 + 2.0f * t * s * k + t * t * p2;
}

Vector2 CubicBezierPoint(const Vector2& q0, const Vector2& q1, const Vector2& q2, const Vector2& q3, float t)
{
    const float s = 1.0f - t;
    return s * s * s * q0 + 3.0f * t * s * s * q1 + 3.0f * t * t * s * q2 + t * t * t * q3;
}

Vector2 Rotate2D(const Vector2& v, float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return { v.x * c - v.y * s, v.x * s + v.y * c };
}

// The closest point of a-b to p; a segment of no length gives its start and parameter 0 (not NaN).
Vector2 ClosestOnSegment(const Vector2& a, const Vector2& b, const Vector2& p, float& t)
{
    Vector2 out;
    ClosestPointOnSegment2D(out, a, b, p, t);
    if (!std::isfinite(t)) {
        out = a;
        t = 0.0f;
    }
    return out;
}

float UnsignedAngle(Vector2 a, Vector2 b)
{
    return UnsignedAngleBetween2D(a, b);
}

} // namespace

Matrix3 MakeTransform2D(const Vector2& translation, float degrees, float scale)
{
    const float radians = degrees * kPi / 180.0f;
    const float c = std::cos(radians) * scale;
    const float s = std::sin(radians) * scale;
    Matrix3 m;
    m(0, 0) = c;
    m(0, 1) = -s;
    m(1, 0) = s;
    m(1, 1) = c;
    m(0, 2) = translation.x;
    m(1, 2) = translation.y;
    return m;
}

// Construction and lifetime

Line::Line()
{
    Reset();
}

Line::Line(Point* start, Point* end, const ElementTag& tag)
{
    Init(start, end, tag);
}

Line::Line(Point* start, Point* end, const std::vector<Vector2>& positions, int32_t type, const ElementTag& tag,
           const ElementTag& secondTag)
{
    InitWithCurvePoints(start, end, positions, type, tag, secondTag);
}

Line::Line(const PointList& points, int first, int last, int32_t type, const ElementTag& tag,
           const ElementTag& secondTag)
{
    const int count = int(points.size());
    if (first < 0 || first >= count || last >= count) {
        // An index outside the list makes no line.
        Reset();
        return;
    }
    if (type == Straight) {
        Init(points[first], points[last < 0 ? 0 : last], tag);
        return;
    }
    Point* start = points[first];
    Point* end = nullptr;
    int runEnd = 0;
    if (last <= 0 || last < first) {
        end = points[0];
        runEnd = count;
    } else {
        end = points[last];
        runEnd = last;
    }
    std::vector<Vector2> positions;
    std::vector<std::vector<Vector2>> sizes;
    for (int i = first + 1; i < runEnd; ++i) {
        positions.push_back(points[i]->position);
        sizes.push_back(points[i]->sizePositions);
    }
    InitWithCurvePoints(start, end, positions, type, tag, secondTag, sizes);
}

Line::Line(const Line& other)
    : SymmetricElement(other)
{
    Reset();
    CopyFrom(other);
}

Line& Line::operator=(const Line& other)
{
    CopyFrom(other);
    return *this;
}

Line::~Line()
{
    // A point held by both lists is deleted once, by the owned list.
    std::unordered_set<Point*> deleted;
    if (ownedCurvePoints.owns)
        deleted.insert(ownedCurvePoints.begin(), ownedCurvePoints.end());
    ownedCurvePoints.Clear(false);
    ownedPins.Clear(false);
    seamPointReferences.clear();
    if (curvePoints.owns) {
        for (Point*& p : curvePoints) {
            if (p && !deleted.count(p))
                delete p;
            p = nullptr;
        }
        curvePoints.owns = false;
    }
    curvePoints.Clear(false);
    DeleteOwnedObjects();
    delete tapingFabric;
    tapingFabric = nullptr;
}

void Line::Reset()
{
    startPoint = nullptr;
    endPoint = nullptr;
    curvePoints.clear();
    sampleParameters.clear();
    meshPointIndices.clear();
    pins.clear();
    seamPointReferences.clear();
    curveType = Straight;
    elastic = false;
    elasticRatio = 0.8f;
    elasticStrength = 10000000.0f;
    dummyShapeLine = false;
    alternativeStartParameter = 0.0f;
    alternativeEndParameter = 0.0f;
    seamTaping = false;
    curved = false;
    linkedMeasureIndex = -1;
    linkedMeasureCheck = 0;
    delete tapingFabric;
    tapingFabric = nullptr;
    tapingWidth = 10.0f;
    curvature = 80;
    doubleSided = 0;
    DeleteOwnedObjects();
}

void Line::Init(Point* start, Point* end, const ElementTag& tag)
{
    Reset();
    startPoint = start;
    endPoint = end;
    curveType = Straight;
    SymmetricElement::Deselect();
    label = tag;
}

void Line::InitWithCurvePoints(Point* start, Point* end, const std::vector<Vector2>& positions, int32_t type,
                               const ElementTag& tag, const ElementTag& secondTag,
                               const std::vector<std::vector<Vector2>>& sizePositions)
{
    Reset();
    startPoint = start;
    endPoint = end;
    curveType = type;
    SymmetricElement::Deselect();
    label = tag;
    label.gid = secondTag.gid;
    if (positions.empty()) {
        curveType = Straight;
        return;
    }
    const bool withSizes = sizePositions.size() == positions.size();
    for (size_t i = 0; i < positions.size(); ++i)
        curvePoints.push_back(
            new Point(positions[i], false, type, withSizes ? sizePositions[i] : std::vector<Vector2> {}));
    UpdatePointIndices(false);
    RefreshOwnedCurvePoints();
    UpdateSamples();
}

void Line::CopyFrom(const Line& other)
{
    if (&other == this)
        return;
    Element::operator=(other);
    startPoint = other.startPoint;
    endPoint = other.endPoint;
    sampleParameters = other.sampleParameters;
    startParameter = other.startParameter;
    endParameter = other.endParameter;
    curveType = other.curveType;
    elastic = other.elastic;
    elasticRatio = other.elasticRatio;
    elasticStrength = other.elasticStrength;
    seamTaping = other.seamTaping;
    curved = other.curved;
    curvature = other.curvature;
    doubleSided = other.doubleSided;
    tapingWidth = other.tapingWidth;
    label = other.label;

    curvePoints.owns = false;
    curvePoints.clear();
    for (const Point* p : other.curvePoints)
        curvePoints.push_back(p ? new Point(*p) : nullptr);
    notches.clear();
    for (const Notch& notch : other.notches)
        notches.push_back({ this, notch.parameter });
    pins.clear();
    for (const Pin* pin : other.pins)
        pins.push_back(pin ? new Pin(*pin) : nullptr);
    RefreshOwnedCurvePoints();
    RefreshOwnedPins();

    if (other.tapingFabric) {
        if (!tapingFabric)
            tapingFabric = new Fabric();
        *tapingFabric = *other.tapingFabric;
    } else {
        delete tapingFabric;
        tapingFabric = nullptr;
    }
    DeleteOwnedObjects();
    for (const Point* s : other.samples)
        samples.push_back(s ? new Point(*s) : nullptr);
}

void Line::RefreshOwnedCurvePoints()
{
    static_cast<std::vector<Point*>&>(ownedCurvePoints) = curvePoints;
    ownedCurvePoints.owns = true;
}

void Line::RefreshOwnedPins()
{
    static_cast<std::vector<Pin*>&>(ownedPins) = pins;
    ownedPins.owns = true;
}

Point* Line::GetPointAt(int index) const
{
    const int n = int(curvePoints.size());
    if (index == 0)
        return startPoint;
    if (index >= 1 && index <= n)
        return curvePoints[index - 1];
    if (index == n + 1)
        return endPoint;
    return nullptr;
}

Line* Line::TwinLine() const
{
    return dynamic_cast<Line*>(twin);
}

void Line::SetType(int32_t type, bool alsoTwin)
{
    curveType = type;
    if (alsoTwin)
        if (Line* other = TwinLine())
            other->SetType(type, false);
}

void Line::DeleteOwnedObjects()
{
    for (Point* s : samples)
        delete s;
    samples.clear();
}

// Sampling and parameters

int Line::ComputeSampleCount(const Vector2& e0, const Vector2& e1, const Vector2& e2, const Vector2& e3)
{
    if (!(Length(e3 - e0) >= 1.0f))
        return 2;
    const float k = (std::fabs(SignedCurvature2D(e0, e1, e2)) + std::fabs(SignedCurvature2D(e1, e2, e3))) / 2.0f;
    const float length = Length(e1 - e0) + Length(e2 - e1) + Length(e3 - e2);
    if (k < 0.0001f) {
        const float count = std::min(length / 50.0f, float(kMaxSegmentSamples));
        return count <= 2.0f ? 2 : int(count);
    }
    const float radius = 1.0f / k;
    const float theta = length * k;
    int lo = 1;
    int hi = kMaxSegmentSamples;
    while (std::abs(hi - lo) > 1) {
        const int mid = (lo + hi) / 2;
        const float area = 0.5f * radius * radius * (theta - float(mid) * std::sin(theta / float(mid)));
        if (area > 0.1f)
            lo = mid;
        else
            hi = mid;
    }
    return lo + 1;
}

void Line::UpdateSamples()
{
    const int n = int(curvePoints.size());
    auto position = [this](int i) {
        const Point* p = GetPointAt(i);
        return p ? p->position : Vector2 {};
    };
    switch (curveType) {
    case Quadratic: {
        DeleteOwnedObjects();
        if (n < 1 || !startPoint || !endPoint)
            break;
        const Vector2 p0 = startPoint->position;
        const Vector2 k = curvePoints[0]->position;
        const Vector2 p2 = endPoint->position;
        const int m = ComputeSampleCount(QuadraticBezier(p0, k, p2, 0.0f), QuadraticBezier(p0, k, p2, 1.0f / 3.0f),
                                         QuadraticBezier(p0, k, p2, 2.0f / 3.0f), QuadraticBezier(p0, k, p2, 1.0f));
        for (int i = 0; i < m; ++i)
            samples.push_back(new Point(QuadraticBezier(p0, k, p2, float(i) / float(m - 1)), false, 0));
        break;
    }
    case CubicBezier: {
        sampleParameters.clear();
        DeleteOwnedObjects();
        const int count = n + 2;
        if (count <= 3 && count % 3 != 0)
            break;
        samples.push_back(new Point(position(0), false, 0));
        for (int s = 0; s < count / 3; ++s) {
            const int g = 3 * s + 2;
            const Vector2 q0 = position(g - 2);
            const Vector2 q1 = position((g - 1) % count);
            const Vector2 q2 = position(g % count);
            const Vector2 q3 = position((g + 1) % count);
            const int m = ComputeSampleCount(
                CubicBezierPoint(q0, q1, q2, q3, 0.0f), CubicBezierPoint(q0, q1, q2, q3, 1.0f / 3.0f),
                CubicBezierPoint(q0, q1, q2, q3, 2.0f / 3.0f), CubicBezierPoint(q0, q1, q2, q3, 1.0f));
            for (int i = 1; i < m; ++i)
                samples.push_back(new Point(CubicBezierPoint(q0, q1, q2, q3, float(i) / float(m - 1)), false, 0));
        }
        break;
    }
    case CubicCurve: {
        int count = n + 2;
        if (n >= 1 && endPoint && curvePoints[n - 1]->position == endPoint->position)
            count = n + 1;
        if (count < 3) {
            DeleteOwnedObjects();
            sampleParameters.clear();
            break;
        }
        std::vector<Vector2> points;
        points.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            points.push_back(position(i));
        SampleCubicCurve(points);
        break;
    }
    case Arc: {
        if (n < 1 || !startPoint || !endPoint)
            break;
        const Vector2 p0 = startPoint->position;
        const Vector2 p1 = curvePoints[0]->position;
        const Vector2 p2 = endPoint->position;
        const float det = (p1.y - p2.y) * (p1.x - p0.x) - (p1.x - p2.x) * (p1.y - p0.y);
        if (!(std::fabs(det) >= 1e-5f))
            break;
        const float s1 = (Dot(p1, p1) - Dot(p0, p0)) / 2.0f;
        const float s2 = (Dot(p1, p1) - Dot(p2, p2)) / 2.0f;
        const Vector2 centre { (s1 * (p1.y - p2.y) - s2 * (p1.y - p0.y)) / det,
                               (s2 * (p1.x - p0.x) - s1 * (p1.x - p2.x)) / det };
        const float radius = Length(p1 - centre);
        Vector2 u0 = p0 - centre;
        Vector2 u1 = p1 - centre;
        Vector2 u2 = p2 - centre;
        Normalize2(u0);
        Normalize2(u1);
        Normalize2(u2);
        const float a0 = Angle2D(u0);
        const float a1 = Angle2D(u1);
        const float a2 = Angle2D(u2);
        Vector3 d1 { p1.x - p0.x, p1.y - p0.y, 1.0f };
        Vector3 d2 { p2.x - p1.x, p2.y - p1.y, 1.0f };
        Normalize3(d1);
        Normalize3(d2);
        const float cross = d2.y * d1.x - d1.y * d2.x;
        float sweep = 0.0f;
        if (cross >= 0.0f)
            sweep = (a0 < a1 && a1 < a2) ? std::fabs(a0 - a2) : 360.0f - std::fabs(a0 - a2);
        else
            sweep = (a2 <= a1 && a1 <= a0) ? std::fabs(a0 - a2) : 360.0f - std::fabs(a0 - a2);
        const float wanted = sweep * kPi / 180.0f * radius * 0.5f;
        const int count = std::isfinite(wanted) ? int(std::min(wanted, float(kMaxArcSamples))) : 0;
        DeleteOwnedObjects();
        for (int i = 0; i < count; ++i) {
            const float angle = float(i) * (sweep / float(count)) * kPi / 180.0f;
            Vector2 direction = Rotate2D(u0, cross >= 0.0f ? angle : -angle);
            Normalize2(direction);
            samples.push_back(new Point(centre + radius * direction, false, 0));
        }
        if (count != 0)
            samples.push_back(new Point(p2, false, 0));
        break;
    }
    default:
        break;
    }
    // The owner recomputes the parameters under its own transform; until then they follow the local
    // frame, so that the parameters always match the samples.
    if (sampleParameters.size() != samples.size())
        UpdateSampleParameters(Matrix3::Identity());
}

void Line::UpdateSampleParameters(const Matrix3& transform)
{
    if (samples.empty()) {
        sampleParameters.clear();
        return;
    }
    const size_t count = samples.size();
    const float total = GetLength(transform);
    sampleParameters.assign(count, 0.0f);
    if (total > 0.0f && std::isfinite(total)) {
        float sum = 0.0f;
        for (size_t j = 0; j + 1 < count; ++j) {
            sum += Length(TransformPoint2D(transform, samples[j + 1]->position)
                          - TransformPoint2D(transform, samples[j]->position));
            sampleParameters[j + 1] = sum / total;
        }
    } else {
        // A line of no length: the parameters are spread evenly instead of dividing by zero.
        for (size_t j = 1; j < count; ++j)
            sampleParameters[j] = float(j) / float(count - 1);
    }
    sampleParameters.front() = 0.0f;
    sampleParameters.back() = 1.0f;
}

float Line::GetLength(const Matrix3& transform) const
{
    const bool useEnds = curveType == Straight || (curveType >= CubicCurve && curveType <= Arc && samples.empty());
    if (useEnds) {
        if (!startPoint || !endPoint)
            return 0.0f;
        return Length(TransformPoint2D(transform, endPoint->position)
                      - TransformPoint2D(transform, startPoint->position));
    }
    float length = 0.0f;
    for (size_t j = 0; j + 1 < samples.size(); ++j)
        length += Length(TransformPoint2D(transform, samples[j + 1]->position)
                         - TransformPoint2D(transform, samples[j]->position));
    return length;
}

float Line::ToRangeParameter(float t) const
{
    ktAssert(endParameter >= startParameter, kSource, 1684);
    if (t == 0.0f)
        return startParameter;
    if (t == 1.0f)
        return endParameter;
    return (1.0f - t) * startParameter + t * endParameter;
}

float Line::ToLocalParameter(float u) const
{
    ktAssert(startParameter <= u && u <= endParameter, kSource, 2343);
    const float span = endParameter - startParameter;
    return span != 0.0f ? (u - startParameter) / span : 0.0f;
}

float Line::ToLocalAlternativeParameter(float u) const
{
    ktAssert(alternativeStartParameter <= u && u <= alternativeEndParameter, kSource, 2353);
    const float span = alternativeEndParameter - alternativeStartParameter;
    return span != 0.0f ? (u - alternativeStartParameter) / span : 0.0f;
}

int Line::FindSampleSegment(float t) const
{
    ktAssert(!samples.empty(), kSource, 2391);
    const int count = int(samples.size());
    if (curveType == Straight || count == 0)
        return 0;
    if (t >= 1.0f)
        return count - 1;
    if (t <= 0.0f)
        return 0;
    const int parameters = int(sampleParameters.size());
    for (int i = 0; i + 1 < parameters; ++i)
        if (t < sampleParameters[size_t(i) + 1])
            return i;
    return count - 1;
}

Vector2 Line::GetPointAtParameter(float t) const
{
    if (curveType != Straight && samples.size() >= 2 && sampleParameters.size() == samples.size()) {
        const int i = std::min(FindSampleSegment(t), int(samples.size()) - 2);
        const float p0 = sampleParameters[size_t(i)];
        const float p1 = sampleParameters[size_t(i) + 1];
        const float u = p1 != p0 ? (t - p0) / (p1 - p0) : 0.0f;
        return (1.0f - u) * samples[size_t(i)]->position + u * samples[size_t(i) + 1]->position;
    }
    const Vector2 a = startPoint ? startPoint->position : Vector2 {};
    const Vector2 b = endPoint ? endPoint->position : Vector2 {};
    return (1.0f - t) * a + t * b;
}

void Line::FindNearestPoint(const Vector2& query, Vector2& point, float& t) const
{
    if (curveType == Straight || samples.size() < 2 || sampleParameters.size() != samples.size()) {
        const Vector2 a = startPoint ? startPoint->position : Vector2 {};
        const Vector2 b = endPoint ? endPoint->position : Vector2 {};
        point = ClosestOnSegment(a, b, query, t);
        return;
    }
    float best = kNoResult;
    point = samples.front()->position;
    t = 0.0f;
    for (size_t i = 0; i + 1 < samples.size(); ++i) {
        float d = 0.0f;
        const Vector2 b = ClosestOnSegment(samples[i]->position, samples[i + 1]->position, query, d);
        const float distance = Length(query - b);
        if (distance < best) {
            best = distance;
            point = b;
            t = d * sampleParameters[i + 1] + (1.0f - d) * sampleParameters[i];
        }
    }
}

float Line::GetCurvePointParameter(int curvePointIndex) const
{
    ktAssert(!curvePoints.empty() && !sampleParameters.empty(), kSource, 4434);
    if (curvePointIndex < 0 || curvePointIndex >= int(curvePoints.size()) || !curvePoints[size_t(curvePointIndex)])
        return 0.0f;
    Vector2 point;
    float t = 0.0f;
    FindNearestPoint(curvePoints[size_t(curvePointIndex)]->position, point, t);
    return t;
}

void Line::FindCurvePointSpan(const Vector2& position, int& index) const
{
    Vector2 point;
    float t = 0.0f;
    FindNearestPoint(position, point, t);
    std::vector<float> list { 0.0f };
    for (int i = 0; i < int(curvePoints.size()); ++i)
        list.push_back(GetCurvePointParameter(i));
    list.push_back(1.0f);
    index = 0;
    for (int i = 0; i < int(list.size()); ++i)
        if (t > list[size_t(i)])
            index = i;
}

void Line::FindSharpestSample(float lo, float hi, int& index) const
{
    index = -1;
    const int count = int(samples.size());
    if (count < 3)
        return;
    float smallest = 180.0f;
    for (int i = 1; i + 1 < count; ++i) {
        const Vector2 s = samples[size_t(i)]->position;
        const float angle = UnsignedAngle(s - samples[size_t(i) - 1]->position, s - samples[size_t(i) + 1]->position);
        Vector2 near;
        float t = 0.0f;
        FindNearestPoint(s, near, t);
        if (t > lo && t < hi && angle < smallest) {
            smallest = angle;
            index = i;
        }
    }
}

bool Line::CollectCornerParameters(int k, float from, float to, ParameterSet& out) const
{
    const int n = int(curvePoints.size());
    if (k < 1 || k > n || sampleParameters.size() < 2)
        return false;
    const bool backward = to <= from;
    Vector2 pPrev, pK, pNext;
    float tPrev = 0.0f, tK = 0.0f, tNext = 0.0f;
    FindNearestPoint(GetPointAt(k - 1)->position, pPrev, tPrev);
    FindNearestPoint(GetPointAt(k)->position, pK, tK);
    FindNearestPoint(GetPointAt(k + 1)->position, pNext, tNext);
    const float step = sampleParameters[1] - sampleParameters[0];
    int m = -1;
    FindSharpestSample((tK + tPrev) / 2.0f, (tNext + tK) / 2.0f, m);
    const float corner = UnsignedAngle(pK - pPrev, pK - pNext);
    if (m < 1 || size_t(m) >= sampleParameters.size())
        return false;
    const float tm = sampleParameters[size_t(m)];

    float lower = backward ? (tm + tPrev) / 2.0f : from;
    float upper = backward ? from : (tm + tNext) / 2.0f;
    float d = std::fabs(from - tm);
    const float room = backward ? tNext - from : from - tPrev;
    if (room < d / 4.0f)
        return false;
    if (backward && lower < to) {
        lower = to;
        tPrev = to;
    } else if (!backward && to < upper) {
        upper = to;
        tNext = to;
    }
    auto insert = [&](float value) {
        if (value > lower && value < upper)
            out.insert(value);
    };
    insert(tm);
    if (d <= step) {
        if (d < std::fabs(tK - tm)) {
            out.insert(tK);
            d = std::fabs(tK - tm);
        } else {
            d = step;
        }
    } else {
        float h = corner >= 90.0f ? 0.5f * d : 0.3f * d;
        if (h < step)
            h = 0.5f * d;
        insert(tm - h);
        insert(tm + h);
        if (corner < 90.0f) {
            h *= 2.0f;
            insert(tm - h);
            insert(tm + h);
        }
    }
    const float a = backward ? tm - d : tm + d;
    if (backward ? 2.0f * d < (a - tPrev) : 2.0f * d < (tNext - a))
        insert(a);
    float lo = tm - d;
    float hi = tm + d;
    float g = d;
    const float limit = backward ? lo - lower : upper - hi;
    // A zero step would never reach the limit.
    while (g > 0.0f && g < limit) {
        hi += g;
        lo -= g;
        insert(lo);
        insert(hi);
        g *= 2.0f;
    }
    if (out.empty() && (backward ? d / 2.0f < (lower - tPrev) : d / 2.0f < (tNext - upper)))
        insert((from + to) / 2.0f);
    return true;
}

// Twins and selection

void Line::Select()
{
    if (!twin || !twin->IsSelected())
        selected = true;
    for (Point* p : curvePoints)
        if (p)
            p->Select();
}

void Line::Deselect()
{
    if (selected) {
        selected = false;
        if (twin && twin->IsSelected())
            twin->Deselect();
    }
    curvePoints.DeselectAll();
}

void Line::DeselectWithoutTwin()
{
    selected = false;
    for (Point* p : curvePoints)
        if (p)
            p->DeselectWithoutTwin();
}

void Line::SelectWithoutTwin()
{
    selected = true;
    for (Point* p : curvePoints)
        if (p)
            p->SelectWithoutTwin();
}

void Line::SetSymmetricPair(SymmetricElement* other)
{
    twin = other;
    if (other)
        other->twin = this;
    const Line* otherLine = dynamic_cast<Line*>(other);
    if (!otherLine || otherLine->curvePoints.size() != curvePoints.size())
        return;
    for (size_t i = 0; i < curvePoints.size(); ++i)
        if (curvePoints[i] && otherLine->curvePoints[i])
            curvePoints[i]->SetSymmetricPair(otherLine->curvePoints[i]);
}

SymmetricElement* Line::ReleaseSymmetricPair()
{
    Line* former = TwinLine();
    if (!former)
        return nullptr;
    if (former->twin == this)
        former->twin = nullptr;
    twin = nullptr;
    for (Point* p : curvePoints)
        if (p)
            p->ReleaseSymmetricPair();
    return former;
}

void Line::RebuildChalkPoints(float spacing)
{
    chalkPoints.clear();
    Pattern* pattern = startPoint ? startPoint->GetPattern() : nullptr;
    if (!pattern || !endPoint || !(spacing > 0.0f))
        return;
    const Vector2 a = startPoint->position;
    const Vector2 b = endPoint->position;
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    // A point-like line gets its one chalk point at the start.
    const float step = length > 1e-6f ? std::max(spacing / length, 1.0f / float(kMaxChalkPoints)) : 1.0f;
    for (size_t k = 0; k < kMaxChalkPoints; ++k) {
        const float t = float(k) * step;
        if (!(t < 1.0f))
            break;
        const Vector2 at { a.x + t * (b.x - a.x), a.y + t * (b.y - a.y) };
        chalkPoints.emplace_back(pattern, at, 0, nullptr, false, 2);
    }
}

} // namespace Tessaly
