#pragma once
// Plane geometry helpers of the window tools: angles at a point and segment crossings, with the
// tolerances the tools and the quad remesher rely on.

#include "Common/Vector.h"

namespace Tessaly {

// The straight angle as the plane angle helpers answer it: the float just below kPi.
inline constexpr float kStraightAngle = 3.1415925f;

// Unsigned angle at p between the directions p->a and p->b, 0 to pi. Directions shorter than 1e-5
// stay unnormalised; near the ends of the range the answer snaps to kStraightAngle or 0.
float AngleAtPoint2D(const Vector2& p, const Vector2& a, const Vector2& b);
// Crossing of the segments a-b and c-d. Parallel or degenerate pairs (|den| <= 1e-5) answer false
// and leave out alone; otherwise the point on the line a-b is written even when it lies outside
// either segment, and the answer is whether both parameters lie in [0, 1].
bool IntersectSegmentsAt2D(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d, Vector2& out);
// The segments cross at a point at least 1e-5 away from all four ends.
bool SegmentsCrossInside2D(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d);

} // namespace Tessaly
