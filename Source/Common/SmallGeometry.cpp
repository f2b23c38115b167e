#include "Common/SmallGeometry.h"

#include "Common/KTMessage.h"
#include "Common/VectorMath.h"

#include <cmath>

namespace Tessaly {

float SnapAngleTo45(float a, float tolerance)
{
    // Halves round away from zero.
    const float c = a >= 0.0f ? 45.0f * std::trunc(a / 45.0f + 0.5f) : 45.0f * std::trunc(a / 45.0f - 0.5f);
    return std::fabs(a - c) < tolerance ? c : a;
}

void MakeCirclePolygon(const Vector2& centre, float r, std::vector<Vector2>& points, std::vector<int>& kinds)
{
    const int n = r < 5.0f ? 12 : (r < 10.0f ? 16 : 20);
    const float step = 360.0f / float(n) / 180.0f * kPi;
    const float quarters[] = { 0.0f, kPi / 2.0f, kPi, 3.0f * kPi / 2.0f, 2.0f * kPi };
    for (int i = 0; i < n; ++i) {
        const float theta = float(i) * step;
        Vector2 point;
        point.x = centre.x + r * std::cos(theta + kPi / 2.0f);
        point.y = centre.y + r * std::sin(theta + kPi / 2.0f);
        points.push_back(point);
        int kind = 2;
        for (float q : quarters)
            if (std::fabs(theta - q) < 0.00001f)
                kind = 0;
        kinds.push_back(kind);
    }
}

int ResolveMeshSideMode(bool flag, int side)
{
    if (side >= 0 && side <= 2)
        return flag ? side : side + 3;
    KT_ASSERT(false);
    return flag ? 0 : 3;
}

} // namespace Tessaly
