#include "Common/CurveFromPoints.h"

#include "Common/OutlineThinning.h"

#include <cmath>

namespace Tessaly {

namespace {
float Distance(const Vector2& a, const Vector2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}
} // namespace

void BuildCurveFromPoints(const std::vector<Vector2>& points, const std::vector<int>& kinds,
                          std::vector<Vector2>& controlPoints, std::vector<int>& controlKinds, float minimumDistance)
{
    controlPoints.clear();
    controlKinds.clear();
    const size_t n = points.size();
    const auto isEnd = [&](size_t i) {
        return i == 0 || i + 1 == n || i >= kinds.size() || kinds[i] != CurvePoint;
    };
    // For each point, the index of the line end at or after it.
    std::vector<size_t> nextEnd(n, n == 0 ? 0 : n - 1);
    for (size_t i = n; i-- > 0;)
        nextEnd[i] = isEnd(i) || i + 1 == n ? i : nextEnd[i + 1];

    Vector2 lastKept;
    for (size_t i = 0; i < n; ++i) {
        const Vector2& p = points[i];
        if (isEnd(i)) {
            controlPoints.push_back(p);
            controlKinds.push_back(LineEndPoint);
            lastKept = p;
            continue;
        }
        if (Distance(p, lastKept) >= minimumDistance && Distance(p, points[nextEnd[i]]) >= minimumDistance) {
            controlPoints.push_back(p);
            controlKinds.push_back(CurvePoint);
            lastKept = p;
        }
    }
}

} // namespace Tessaly
