#include "Common/SmallGeometry.h"
#include "Support/MessageSpy.h"

#include <gtest/gtest.h>

using namespace Tessaly;

TEST(SmallGeometryTest, AnglesSnapToTheNearestMultipleOf45WithinTheTolerance)
{
    EXPECT_FLOAT_EQ(SnapAngleTo45(44.0f, 2.0f), 45.0f);
    EXPECT_FLOAT_EQ(SnapAngleTo45(42.0f, 2.0f), 42.0f);
    EXPECT_FLOAT_EQ(SnapAngleTo45(43.0f, 2.0f), 43.0f); // strictly within
    EXPECT_FLOAT_EQ(SnapAngleTo45(-22.5f, 23.0f), -45.0f);
    EXPECT_FLOAT_EQ(SnapAngleTo45(22.5f, 23.0f), 45.0f);
    EXPECT_FLOAT_EQ(SnapAngleTo45(-91.0f, 2.0f), -90.0f);
}

TEST(SmallGeometryTest, CircleOutlineHasItsPointCountByRadiusAndQuarterKinds)
{
    std::vector<Vector2> points;
    std::vector<int> kinds;
    MakeCirclePolygon(Vector2 { 1.0f, 2.0f }, 4.99f, points, kinds);
    ASSERT_EQ(points.size(), 12u);
    EXPECT_EQ(kinds, (std::vector<int> { 0, 2, 2, 0, 2, 2, 0, 2, 2, 0, 2, 2 }));
    EXPECT_NEAR(points[0].x, 1.0f, 1e-5f);
    EXPECT_NEAR(points[0].y, 2.0f + 4.99f, 1e-5f);

    for (auto [radius, count] : { std::pair { 5.0f, 16u }, std::pair { 9.99f, 16u }, std::pair { 10.0f, 20u } }) {
        std::vector<Vector2> more { Vector2 {} };
        std::vector<int> moreKinds { 7 };
        MakeCirclePolygon(Vector2 {}, radius, more, moreKinds);
        EXPECT_EQ(more.size(), count + 1) << radius; // appended, not replaced
        EXPECT_EQ(moreKinds.front(), 7);
    }
}

TEST(SmallGeometryTest, MeshSideModeKeepsOrDoublesTheSideAndRefusesOthers)
{
    EXPECT_EQ(ResolveMeshSideMode(true, 2), 2);
    EXPECT_EQ(ResolveMeshSideMode(false, 0), 3);
    EXPECT_EQ(ResolveMeshSideMode(false, 2), 5);
    Tessaly::Test::MessageSpy spy;
    EXPECT_EQ(ResolveMeshSideMode(true, 3), 0);
    EXPECT_EQ(ResolveMeshSideMode(false, -1), 3);
    EXPECT_FALSE(spy.messages().isEmpty());
}
