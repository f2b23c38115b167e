#pragma once
// Small geometric helpers of the tools: angle snapping, circle outlines, mesh side modes.

#include "Common/Vector.h"

#include <vector>

namespace Tessaly {

// The nearest multiple of 45 degrees when it lies strictly within the tolerance, else the angle.
float SnapAngleTo45(float angle, float tolerance);

// Appends a circle outline (12, 16 or 20 points by radius, starting at centre + (0, r)) and a
// point kind per point: 0 at the four quarter points, 2 for the curve points between.
void MakeCirclePolygon(const Vector2& centre, float radius, std::vector<Vector2>& points, std::vector<int>& kinds);

// With the flag a side 0-2 is kept; without it sides 0, 1, 2 become modes 3, 4, 5 (3: both faces).
int ResolveMeshSideMode(bool flag, int side);

} // namespace Tessaly
