#pragma once
// Builds test outlines from positions until shapes can construct themselves.

#include "Common/VectorMath.h"
#include "PatternEditor/Shape2D.h"

#include <gtest/gtest.h>

#include <cmath>

#include <vector>

namespace Tessaly::Test {

// Straight lines through the positions in order, closing back to the first when asked; the shape
// owns every point and line, and its samples, parameters and box are up to date.
inline void BuildOutline(Shape2D& shape, const std::vector<Vector2>& positions, bool closed = true)
{
    for (const Vector2& p : positions)
        shape.AddOutlinePoint(new Point(p, false, 0));
    const size_t count = positions.size();
    const size_t lineCount = closed ? count : count - 1;
    for (size_t i = 0; i < lineCount; ++i)
        shape.AddOutlineLine(new Line(shape.points[i], shape.points[(i + 1) % count]));
    for (Line* line : shape.lines)
        line->UpdateSamples();
    shape.lines.UpdateParameters(shape.GetWorldMatrix());
    shape.UpdateBoundingBox(true);
}

inline Matrix3 Rotation(float degrees, const Vector2& offset = {})
{
    const float a = degrees * kPi / 180.0f;
    Matrix3 m;
    m.m[0] = std::cos(a);
    m.m[1] = std::sin(a);
    m.m[3] = -std::sin(a);
    m.m[4] = std::cos(a);
    m.m[6] = offset.x;
    m.m[7] = offset.y;
    return m;
}

inline void expectNear(const Vector2& actual, const Vector2& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// A point of the shape's outline in world coordinates.
inline Vector2 worldOf(const Shape2D& shape, const Point* point)
{
    return TransformPoint2D(shape.GetWorldMatrix(), point->position);
}

} // namespace Tessaly::Test
