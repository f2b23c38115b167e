#include "Common/OutlineThinning.h"

#include "Common/VectorMath.h"
#include "Support/MessageSpy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Tessaly;

namespace {

std::vector<Vector2> Circle(int count, float radius)
{
    std::vector<Vector2> ring;
    for (int i = 0; i < count; ++i) {
        const float a = 2.0f * kPi * float(i) / float(count);
        ring.push_back({ radius * std::cos(a), radius * std::sin(a) });
    }
    return ring;
}

} // namespace

TEST(OutlineThinningTest, MarkThinnedPointsKeepsTheLastPointAndDropsBackAlongTheEnd)
{
    struct Case
    {
        std::vector<Vector2> points;
        float distance;
        std::vector<bool> dropped;
    };
    const Case cases[] = {
        { {}, 1.0f, {} },
        { { { 3, 3 } }, 1.0f, { false } },
        { { { 0, 0 }, { 0.5f, 0 }, { 2, 0 }, { 2.3f, 0 } }, 1.0f, { false, true, true, false } },
        { { { 0, 0 }, { 2, 0 }, { 4, 0 } }, 1.0f, { false, false, false } },
        // Shorter than the closing path length in total: even the first point goes.
        { { { 0, 0 }, { 0.1f, 0 }, { 0.2f, 0 } }, 1.0f, { true, true, false } },
    };
    for (const Case& c : cases) {
        std::vector<bool> dropped { true, true, true, true, true, true };
        MarkThinnedPoints(c.points, dropped, c.distance);
        EXPECT_EQ(dropped, c.dropped) << "points: " << c.points.size();
    }
}

TEST(OutlineThinningTest, ThinPolylineAppendsKeptPointsAndInteriorFlags)
{
    std::vector<Vector2> kept { { 9, 9 } };
    std::vector<bool> dropped { true };
    ThinPolyline({ { 0, 0 }, { 0.5f, 0 }, { 2, 0 }, { 2.3f, 0 } }, kept, dropped, 1.0f);
    EXPECT_EQ(kept, (std::vector<Vector2> { { 9, 9 }, { 0, 0 }, { 2.3f, 0 } }));
    EXPECT_EQ(dropped, (std::vector<bool> { true, true, true }));
}

TEST(OutlineThinningTest, ThinPolylineOfTwoPointsFailsTheAssertion)
{
    Tessaly::Test::MessageSpy spy;
    std::vector<Vector2> kept;
    std::vector<bool> dropped;
    ThinPolyline({ { 0, 0 }, { 5, 0 } }, kept, dropped, 1.0f);
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages().front().code, "E11000");
}

TEST(OutlineThinningTest, IsNearlyCollinearInEitherDirection)
{
    // Doubling back at v is collinear for any tolerance.
    EXPECT_TRUE(IsNearlyCollinear({ 1, 0 }, { 0, 0 }, { 1, 0 }, 0.0f));
    EXPECT_TRUE(IsNearlyCollinear({ -1, 0 }, { 0, 0 }, { 3, 0 }, 0.0f));
    EXPECT_FALSE(IsNearlyCollinear({ 1, 0 }, { 0, 0 }, { 0, 1 }, 0.99f));
    EXPECT_TRUE(IsNearlyCollinear({ 1, 0 }, { 0, 0 }, { 0, 1 }, 1.0f));
    EXPECT_TRUE(IsNearlyCollinear({ -1, 0 }, { 0, 0 }, { 1, 0.01f }, 0.001f));
    EXPECT_FALSE(IsNearlyCollinear({ -1, 0 }, { 0, 0 }, { 1, 0.1f }, 0.001f));
}

TEST(OutlineThinningTest, SquareKeepsItsFourCorners)
{
    const std::vector<Vector2> square { { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } };
    std::vector<int> kinds(4, 0);
    std::vector<Vector2> points;
    std::vector<int> outKinds;
    std::vector<bool> dropped;
    EXPECT_TRUE(DetectCurvePoints(square, kinds, points, outKinds, dropped, false, 1.0f));
    EXPECT_EQ(kinds, std::vector<int>(4, 0));
    EXPECT_EQ(points, square);
    EXPECT_EQ(outKinds, std::vector<int>(4, 0));
    EXPECT_EQ(dropped, std::vector<bool>(4, false));
}

TEST(OutlineThinningTest, DenseCircleBecomesCurvePointsExceptTheFirst)
{
    const std::vector<Vector2> ring = Circle(36, 50.0f);
    for (const bool keepEnd : { false, true }) {
        std::vector<int> kinds(ring.size(), 0);
        std::vector<Vector2> points;
        std::vector<int> outKinds;
        std::vector<bool> dropped;
        DetectCurvePoints(ring, kinds, points, outKinds, dropped, keepEnd, 1.0f);

        std::vector<int> expectedKinds(ring.size(), CurvePoint);
        expectedKinds[0] = LineEndPoint;
        EXPECT_EQ(kinds, expectedKinds);
        EXPECT_EQ(points, ring);
        EXPECT_EQ(dropped, std::vector<bool>(ring.size(), false));
        // p35 lies about 8.7 from p0: a line end again unless the end is kept.
        expectedKinds.back() = keepEnd ? CurvePoint : LineEndPoint;
        EXPECT_EQ(outKinds, expectedKinds) << "keepEnd " << keepEnd;
    }
}

TEST(OutlineThinningTest, ThinningACurveRunDropsPointsCloserThanTheDistance)
{
    const std::vector<Vector2> ring = Circle(36, 50.0f);
    std::vector<int> kinds(ring.size(), 0);
    std::vector<Vector2> points;
    std::vector<int> outKinds;
    std::vector<bool> dropped;
    DetectCurvePoints(ring, kinds, points, outKinds, dropped, true, 10.0f);

    ASSERT_EQ(dropped.size(), ring.size());
    EXPECT_FALSE(dropped[0]);
    EXPECT_TRUE(dropped[1]); // 8.7 from p0
    EXPECT_FALSE(dropped[2]);
    const auto droppedCount = std::count(dropped.begin(), dropped.end(), true);
    EXPECT_GT(droppedCount, 0);
    ASSERT_EQ(points.size(), ring.size() - size_t(droppedCount));
    // The kept points are the undropped ones, in order.
    std::vector<Vector2> expected;
    for (size_t i = 0; i < ring.size(); ++i)
        if (!dropped[i])
            expected.push_back(ring[i]);
    EXPECT_EQ(points, expected);
    EXPECT_EQ(outKinds.front(), LineEndPoint);
}

TEST(OutlineThinningTest, GivenCurvePointsStayAndMissingKindsCountAsLineEnds)
{
    const std::vector<Vector2> square { { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } };
    std::vector<int> kinds { 0, 2 }; // shorter than the ring
    std::vector<Vector2> points;
    std::vector<int> outKinds;
    std::vector<bool> dropped;
    DetectCurvePoints(square, kinds, points, outKinds, dropped, true, 1.0f);
    EXPECT_EQ(kinds, (std::vector<int> { 0, 2, 0, 0 }));
    EXPECT_EQ(outKinds, (std::vector<int> { 0, 2, 0, 0 }));
    EXPECT_EQ(points, square);

    std::vector<int> none;
    EXPECT_TRUE(DetectCurvePoints({}, none, points, outKinds, dropped, true, 1.0f));
    EXPECT_TRUE(points.empty());
    EXPECT_TRUE(dropped.empty());
}
