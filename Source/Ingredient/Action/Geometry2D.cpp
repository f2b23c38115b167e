#include "Ingredient/Action/Geometry2D.h"

#include <cmath>

namespace Tessaly {

float AngleAtPoint2D(const Vector2& p, const Vector2& a, const Vector2& b)
{
    Vector2 u = a - p;
    Vector2 v = b - p;
    const float lu = Length(u);
    const float lv = Length(v);
    if (lu > 1e-5f)
        u /= lu;
    if (lv > 1e-5f)
        v /= lv;
    const float c = Dot(u, v);
    if (std::fabs(c + 1.0f) < 1e-5f)
        return kStraightAngle;
    if (std::fabs(c - 1.0f) < 1e-5f)
        return 0.0f;
    return std::acos(c);
}

bool IntersectSegmentsAt2D(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d, Vector2& out)
{
    const float den = (b.y - a.y) * (c.x - d.x) - (c.y - d.y) * (b.x - a.x);
    if (std::fabs(den) <= 1e-5f)
        return false;
    const float t = ((c.x - a.x) * (c.y - d.y) - (c.y - a.y) * (c.x - d.x)) / -den;
    out = a + t * (b - a);
    const float s = ((c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x)) / den;
    return t >= 0.0f && t <= 1.0f && s >= 0.0f && s <= 1.0f;
}

bool SegmentsCrossInside2D(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d)
{
    Vector2 x;
    if (!IntersectSegmentsAt2D(a, b, c, d, x))
        return false;
    return Length(x - a) >= 1e-5f && Length(x - b) >= 1e-5f && Length(x - c) >= 1e-5f && Length(x - d) >= 1e-5f;
}

} // namespace Tessaly
