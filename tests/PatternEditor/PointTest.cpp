#include "PatternEditor/Point.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Tessaly;

TEST(PointTest, MovesReachTheTwinOnceAndSetPositionLeavesSizePositions)
{
    Point a({ 1, 1 }, false, 0, { { 1, 1 }, { 2, 2 } });
    Point b({ 5, 5 }, false, 0);
    a.SetSymmetricPair(&b);

    a.Move({ 1, 0 }, true);
    EXPECT_EQ(a.position, (Vector2 { 2, 1 }));
    EXPECT_EQ(a.sizePositions, (std::vector<Vector2> { { 2, 1 }, { 3, 2 } }));
    EXPECT_EQ(b.position, (Vector2 { 6, 5 })); // the same delta, not a mirrored one
    EXPECT_EQ(b.sizePositions, (std::vector<Vector2> { { 6, 5 } }));

    a.SetPosition({ 0, 0 }, true);
    EXPECT_EQ(b.position, (Vector2 { 0, 0 }));
    EXPECT_EQ(a.sizePositions[0], (Vector2 { 2, 1 }));
    EXPECT_EQ(b.sizePositions[0], (Vector2 { 6, 5 }));
    a.ReleaseSymmetricPair();
}

TEST(PointTest, NewPointsKeepOneSizePositionAndSelectUnlessTheTwinIs)
{
    Point plain({ 3, 4 }, true, 2);
    EXPECT_EQ(plain.sizePositions, (std::vector<Vector2> { { 3, 4 } }));
    EXPECT_EQ(plain.pointKind, 2);
    EXPECT_TRUE(plain.IsSelected());

    Point copy(plain);
    EXPECT_EQ(copy.position, plain.position);
    EXPECT_EQ(copy.twin, nullptr);
}
