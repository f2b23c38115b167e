#pragma once
// The interpolating cubic spline of curve-type-2 lines: a Hermite curve through every point whose
// tangents come from a chord-ratio tridiagonal system.

#include "Common/Vector.h"

#include <vector>

namespace Tessaly {

// One entry per segment k (from points[k] to points[k + 1]): the chord, the start tangent and the end
// tangent. Needs at least two points, and no two consecutive points may coincide.
void ComputeSplineTangents(const std::vector<Vector2>& points, std::vector<Vector2>& chords,
                           std::vector<Vector2>& startTangents, std::vector<Vector2>& endTangents);

// Segment position at s in [0, 1].
Vector2 EvaluateSplineSegment(const Vector2& start, const Vector2& chord, const Vector2& startTangent,
                              const Vector2& endTangent, float s);

} // namespace Tessaly
