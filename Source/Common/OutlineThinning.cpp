#include "Common/OutlineThinning.h"

#include "Common/CommonHelpers.h"

#include "Common/KTMessage.h"
#include "Common/VectorMath.h"

#include <cmath>

namespace Tessaly {

namespace {

constexpr float kShortSegment = 20.0f;
constexpr float kGentleAngle = 30.0f;
constexpr float kClosingPathLength = 0.55f;
constexpr float kEndGap = 0.1f;

// The system's point kinds: anything but a curve point is a line end.
bool IsCurveKind(int kind)
{
    return kind == CurvePoint;
}

// The turning angle from direction a to direction b, in [0, 360).
float TurningAngle(const Vector2& a, const Vector2& b)
{
    float angle = Angle2D(b) - Angle2D(a);
    if (angle < 0.0f)
        angle += 360.0f;
    return angle;
}

} // namespace

void MarkThinnedPoints(const std::vector<Vector2>& polyline, std::vector<bool>& dropped, float minimumDistance)
{
    dropped.clear();
    const size_t n = polyline.size();
    if (n == 0)
        return;
    dropped.push_back(false);
    size_t lastKept = 0;
    for (size_t b = 1; b < n; ++b) {
        if (Length(polyline[b] - polyline[lastKept]) < minimumDistance) {
            dropped.push_back(true);
        } else {
            dropped.push_back(false);
            lastKept = b;
        }
    }
    if (n >= 2 && dropped[n - 1]) {
        dropped[n - 1] = false;
        float path = 0.0f;
        for (size_t e = n - 1; e-- > 0;) {
            path += Length(polyline[e] - polyline[e + 1]);
            if (path >= kClosingPathLength)
                break;
            dropped[e] = true;
        }
    }
}

void ThinPolyline(const std::vector<Vector2>& polyline, std::vector<Vector2>& kept, std::vector<bool>& dropped,
                  float minimumDistance)
{
    KT_ASSERT(polyline.size() >= 3);
    std::vector<bool> flags;
    MarkThinnedPoints(polyline, flags, minimumDistance);
    for (size_t i = 0; i < polyline.size(); ++i)
        if (!flags[i])
            kept.push_back(polyline[i]);
    for (size_t i = 1; i + 1 < polyline.size(); ++i)
        dropped.push_back(flags[i]);
}

bool IsNearlyCollinear(const Vector2& p, const Vector2& v, const Vector2& q, float tolerance)
{
    Vector2 u = p - v;
    Vector2 w = q - v;
    Normalize2(u);
    Normalize2(w);
    return std::fabs(Dot(u, w)) >= 1.0f - tolerance;
}

bool DetectCurvePoints(const std::vector<Vector2>& ring, std::vector<int>& kinds, std::vector<Vector2>& pointsOut,
                       std::vector<int>& kindsOut, std::vector<bool>& droppedOut, bool keepEnd, float minimumDistance)
{
    pointsOut.clear();
    kindsOut.clear();
    droppedOut.clear();
    const size_t n = ring.size();
    auto givenIsCurve = [&](size_t i) {
        return i < kinds.size() && IsCurveKind(kinds[i]);
    };

    // Pass 1: new kinds from the given ones.
    std::vector<int> detected(n, LineEndPoint);
    float lastTurn = 0.0f;
    for (size_t i = 1; i < n; ++i) {
        const size_t prev = i - 1;
        const size_t next = (i + 1) % n;
        const size_t next2 = (i + 2) % n;
        if (givenIsCurve(i)) {
            detected[i] = CurvePoint;
            continue;
        }
        Vector2 in = ring[i] - ring[prev];
        Vector2 out = ring[next] - ring[i];
        const Vector2 on = ring[next2] - ring[next];
        const float turnHere = TurningAngle(in, out);
        const float turnNext = TurningAngle(out, on);
        const float inLength = Length(in);
        const float outLength = Length(out);
        const bool candidate = !givenIsCurve(prev) && !givenIsCurve(next) && inLength < kShortSegment
            && outLength < kShortSegment && UnsignedAngleBetween2D(in, out) < kGentleAngle;
        if (!candidate)
            continue;
        bool curve = false;
        if (IsCurveKind(detected[prev]))
            curve = AngleDifferenceDegrees(turnHere, lastTurn) < kGentleAngle;
        else
            curve = i + 2 <= n && !givenIsCurve(next2) && AngleDifferenceDegrees(turnNext, turnHere) < kGentleAngle;
        if (curve) {
            detected[i] = CurvePoint;
            lastTurn = turnHere;
        }
    }
    kinds = detected;

    // Pass 2: thin every run of curve points between its two line ends.
    std::vector<Vector2> run;
    auto flushRun = [&](const Vector2& closingPoint) {
        run.push_back(closingPoint);
        std::vector<Vector2> kept;
        ThinPolyline(run, kept, droppedOut, minimumDistance);
        for (size_t k = 1; k + 1 < kept.size(); ++k) {
            pointsOut.push_back(kept[k]);
            kindsOut.push_back(CurvePoint);
        }
    };
    for (size_t g = 0; g < n; ++g) {
        if (IsCurveKind(detected[g])) {
            run.push_back(ring[g]);
        } else {
            if (run.size() >= 2)
                flushRun(ring[g]);
            pointsOut.push_back(ring[g]);
            kindsOut.push_back(LineEndPoint);
            droppedOut.push_back(false);
            run.assign(1, ring[g]);
        }
        if (g == n - 1 && run.size() >= 2)
            flushRun(ring[0]);
    }

    if (pointsOut.size() >= 2) {
        kindsOut.front() = LineEndPoint;
        if (!keepEnd && Length(pointsOut.back() - pointsOut.front()) >= kEndGap)
            kindsOut.back() = LineEndPoint;
    }
    return true;
}

} // namespace Tessaly
