#include "PatternEditor/BoundingRectangle.h"

#include "PatternEditor/Shape2D.h"

#include <gtest/gtest.h>

#include <cfloat>

using namespace Tessaly;

namespace {

constexpr float kPixel = 0.25f;

BoundingRectangle box(float minX, float minY, float maxX, float maxY)
{
    BoundingRectangle b;
    b.minX = minX;
    b.minY = minY;
    b.maxX = maxX;
    b.maxY = maxY;
    return b;
}

TEST(BoundingRectangleTest, HandlesAreHitStrictlyWithinTwelvePixels)
{
    BoundingRectangle b = box(0, 0, 100, 50);
    b.pivot = { 500, 500 };
    const Vector2 corner { -40 * kPixel, -40 * kPixel };
    EXPECT_EQ(b.PickHandle(corner + Vector2 { 11.9f * kPixel, 0 }, kPixel), 0);
    EXPECT_EQ(b.pickedHandle, 0);
    EXPECT_EQ(b.PickHandle(corner + Vector2 { -12.0f * kPixel, 0 }, kPixel), -1);
    EXPECT_EQ(b.pickedHandle, -1);
    EXPECT_EQ(b.PickHandle({ 50, 50 + 100 * kPixel }, kPixel), 8);
    EXPECT_EQ(b.PickHandle({ 100 + 40 * kPixel, 25 }, kPixel), 3);
}

TEST(BoundingRectangleTest, PivotWinsOverAFrameHandle)
{
    BoundingRectangle b = box(0, 0, 100, 50);
    b.pivot = { -40 * kPixel, -40 * kPixel };
    EXPECT_EQ(b.PickHandle(b.pivot + Vector2 { 13 * kPixel, 0 }, kPixel), 9);
}

TEST(BoundingRectangleTest, CornerDragsScaleUniformlyByTheLargerRatio)
{
    const BoundingRectangle b = box(0, 0, 10, 20);
    EXPECT_EQ(b.GetHandleScale(5, { 10, 0 }), (Vector2 { 2, 2 }));
    EXPECT_EQ(b.GetHandleScale(2, { -10, 0 }), (Vector2 { 2, 2 }));
    EXPECT_EQ(b.GetHandleScale(8, { 0, -20 }), (Vector2 { 1, 2 }));
    EXPECT_EQ(b.GetHandleScale(7, { 5, 0 }), (Vector2 { 1.5f, 1 }));
    EXPECT_EQ(b.GetHandleScale(0, { 5, 0 }), (Vector2 { 0.5f, 1 }));
    const BoundingRectangle flat = box(0, 0, 10, 0);
    EXPECT_EQ(flat.GetHandleScale(5, { 10, 10 }), (Vector2 { 1, 1 }));
    EXPECT_EQ(flat.GetHandleScale(9, { 0, 10 }), (Vector2 { 1, 1 }));
}

TEST(BoundingRectangleTest, AnchorsAreTheOppositeCornerOrTheCentre)
{
    const Vector2 a { 1, 2 };
    const Vector2 b { 5, 8 };
    EXPECT_EQ(GetHandleAnchor(1, a, b), (Vector2 { 3, 5 }));
    EXPECT_EQ(GetHandleAnchor(2, a, b), b);
    EXPECT_EQ(GetHandleAnchor(3, a, b), (Vector2 { 1, 8 }));
    EXPECT_EQ(GetHandleAnchor(4, a, b), (Vector2 { 5, 2 }));
    EXPECT_EQ(GetHandleAnchor(9, a, b), a);
    EXPECT_EQ(GetHandleAnchor(42, a, b), (Vector2 { 0, 0 }));
}

TEST(BoundingRectangleTest, FittingNoShapesLeavesAnInvertedValidBox)
{
    BoundingRectangle b;
    b.FitShapes({});
    EXPECT_EQ(b.minX, FLT_MAX);
    EXPECT_EQ(b.maxX, -FLT_MAX);
    EXPECT_TRUE(b.IsValid());
    EXPECT_FALSE(box(3, 3, 3, 3).IsValid());

    Shape2D first;
    Shape2D second;
    first.boundingRectangle = box(0, 0, 10, 10);
    second.boundingRectangle = box(-5, 2, 4, 30);
    b.FitShapes({ &first, &second });
    EXPECT_EQ(b.minX, -5.0f);
    EXPECT_EQ(b.minY, 0.0f);
    EXPECT_EQ(b.maxX, 10.0f);
    EXPECT_EQ(b.maxY, 30.0f);
}

TEST(BoundingRectangleTest, NarrowBoxBecomesAFortyPixelSquare)
{
    BoundingRectangle b = box(0, 0, 300, 2);
    b.MakeSquare(10.0f / 40.0f);
    EXPECT_EQ(b.maxX, 10.0f);
    EXPECT_EQ(b.maxY, 10.0f);
    BoundingRectangle wide = box(0, 0, 300, 200);
    wide.MakeSquare(kPixel);
    EXPECT_EQ(wide.maxY, 300.0f);
}

TEST(BoundingRectangleTest, NearCentreUsesAtLeastTwoWorldUnits)
{
    const BoundingRectangle b = box(0, 0, 10, 10);
    EXPECT_TRUE(b.IsNearCentre(0.01f, { 6.9f, 5 }));
    EXPECT_FALSE(b.IsNearCentre(0.01f, { 7.1f, 5 }));
    EXPECT_TRUE(b.IsNearCentre(1.0f, { 12.9f, 5 }));
}

} // namespace
