#pragma once
// The control points of a smooth curve through a drawn run of points.

#include "Common/Vector.h"

#include <vector>

namespace Tessaly {

// Control points for a curve through the points (kinds as in OutlineThinning.h: CurvePoint for a
// point the curve passes near, anything else or a missing kind for a line end). The first and the
// last point and every line end are kept as line ends; of the curve points between two line ends
// only those at least minimumDistance from the last kept point and from the next line end are
// kept. Both outputs are cleared first; for two or more points the first and the last control
// points are the two end points.
void BuildCurveFromPoints(const std::vector<Vector2>& points, const std::vector<int>& kinds,
                          std::vector<Vector2>& controlPoints, std::vector<int>& controlKinds, float minimumDistance);

} // namespace Tessaly
