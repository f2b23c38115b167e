#include "Common/CurveFromPoints.h"

#include "Common/OutlineThinning.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Tessaly;

namespace {

std::vector<Vector2> Along(std::initializer_list<float> xs)
{
    std::vector<Vector2> out;
    for (float x : xs)
        out.push_back({ x, 0.0f });
    return out;
}

TEST(CurveFromPointsTest, CurvePointsThinToTheMinimumDistanceBetweenKeptLineEnds)
{
    constexpr int E = LineEndPoint;
    constexpr int C = CurvePoint;
    struct Case
    {
        const char* what;
        std::vector<Vector2> points;
        std::vector<int> kinds;
        float distance;
        std::vector<Vector2> control;
        std::vector<int> controlKinds;
    };
    const Case cases[] = {
        { "two ends", Along({ 0, 3 }), { E, E }, 20.0f, Along({ 0, 3 }), { E, E } },
        // 45 lies far enough from 30 but too near the end.
        { "even run",
          Along({ 0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50 }),
          { E, C, C, C, C, C, C, C, C, C, E },
          12.0f,
          Along({ 0, 15, 30, 50 }),
          { E, C, C, E } },
        { "ends given as curve points stay ends",
          Along({ 0, 20, 40 }),
          { C, C, C },
          5.0f,
          Along({ 0, 20, 40 }),
          { E, C, E } },
        // A line end inside the run is kept and closes the part before it.
        { "inner line end", Along({ 0, 10, 11, 30 }), { E, C, E, E }, 6.0f, Along({ 0, 11, 30 }), { E, E, E } },
        { "missing kinds are line ends", Along({ 0, 1, 2 }), {}, 6.0f, Along({ 0, 1, 2 }), { E, E, E } },
        { "nothing", {}, {}, 6.0f, {}, {} },
    };
    for (const Case& c : cases) {
        std::vector<Vector2> control { { 9, 9 } };
        std::vector<int> kinds { 7 };
        BuildCurveFromPoints(c.points, c.kinds, control, kinds, c.distance);
        EXPECT_EQ(control, c.control) << c.what;
        EXPECT_EQ(kinds, c.controlKinds) << c.what;
    }
}

} // namespace
