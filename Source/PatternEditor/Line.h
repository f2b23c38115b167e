#pragma once
// The pattern line, as far as the outline lists use it: two end points, a curve type and the
// intermediate curve points.

#include "Ingredient/SymmetricElement.h"
#include "PatternEditor/PointList.h"

#include <cstdint>

namespace Tessaly {

class Line : public SymmetricElement
{
public:
    Line() = default;
    // A straight line between two existing points.
    Line(Point* start, Point* end)
        : startPoint(start)
        , endPoint(end)
    { }

    Point* startPoint = nullptr;
    Point* endPoint = nullptr;
    // 0 straight, 1 quadratic with one control point, 2 curve through its points, 3 and 4 further kinds.
    int32_t curveType = 0;
    PointList curvePoints;
};

} // namespace Tessaly
