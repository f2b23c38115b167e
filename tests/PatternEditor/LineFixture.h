#pragma once
// Points that outlive the lines of a test, and line builders.

#include "PatternEditor/Line.h"

#include <cmath>
#include <memory>
#include <vector>

namespace Tessaly::Test {

// Owns the end points a test's lines share.
class PointPool
{
public:
    Point* Make(float x, float y)
    {
        points.push_back(new Point({ x, y }, false, 0));
        return points.back();
    }
    PointList points { true };
};

// A sampled line of the given type through new curve points; the pool keeps its end points.
inline std::unique_ptr<Line> MakeLine(PointPool& pool, const Vector2& start, const Vector2& end,
                                      const std::vector<Vector2>& curve, int32_t type)
{
    auto line = std::make_unique<Line>(pool.Make(start.x, start.y), pool.Make(end.x, end.y), curve, type, ElementTag(),
                                       ElementTag());
    return line;
}

inline float DistanceToCircle(const Vector2& p, const Vector2& centre, float radius)
{
    return std::fabs(Length(p - centre) - radius);
}

} // namespace Tessaly::Test
