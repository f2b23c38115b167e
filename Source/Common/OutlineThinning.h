#pragma once
// Thinning of dense imported outlines: gently bending runs of short segments become curve points,
// and points of a run closer together than a minimum distance are dropped.

#include "Common/Vector.h"

#include <vector>

namespace Tessaly {

// Point kinds of an outline, as the shape model numbers them; other values count as a line end.
enum OutlinePointKind : int { LineEndPoint = 0, CurvePoint = 2 };

// One flag per point (the list is cleared first): true where a point lies closer than
// minimumDistance to the last kept one. The last point always stays; instead, points before it
// are dropped back to a path length of 0.55.
void MarkThinnedPoints(const std::vector<Vector2>& polyline, std::vector<bool>& dropped, float minimumDistance);

// Appends the kept points and the flags of the interior points (1 .. n - 2). Needs three points.
void ThinPolyline(const std::vector<Vector2>& polyline, std::vector<Vector2>& kept, std::vector<bool>& dropped,
                  float minimumDistance);

// True when p, v and q lie on a line through v (either direction) within the tolerance on |cos|.
bool IsNearlyCollinear(const Vector2& p, const Vector2& v, const Vector2& q, float tolerance);

// Turns gently bending runs of the closed ring into curve points and thins them. kinds is replaced
// by the detected kinds (missing entries count as line ends); the outputs are cleared first and get
// the kept points with their kinds and, per input point, whether thinning dropped it.
bool DetectCurvePoints(const std::vector<Vector2>& ring, std::vector<int>& kinds, std::vector<Vector2>& pointsOut,
                       std::vector<int>& kindsOut, std::vector<bool>& droppedOut, bool keepEnd, float minimumDistance);

} // namespace Tessaly
