#include "PatternEditor/Shape2D.h"

#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Pattern.h"
#include "ShapeBuilder.h"

#include <gtest/gtest.h>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

constexpr float kPixel = 0.5f; // one view pixel in world units
constexpr float kTolerance = 12 * kPixel; // the editor's pick tolerance
constexpr int32_t kPoints = 1;
constexpr int32_t kCurvePoints = 2;
constexpr int32_t kLines = 4;
constexpr int32_t kArea = 0x10;

const std::vector<Vector2> kSquare { { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } };

// The pattern editor of the library while it lives, in the given tool mode.
class EditorInMode
{
public:
    explicit EditorInMode(int32_t mode)
    {
        editor.toolMode = mode;
        TheLibrary().root.AddChild(&editor);
    }

    PatternEditor editor;
};

class PipingStrip : public Pattern
{
public:
    bool IsPipingPattern() const override { return true; }
};

TEST(Shape2DPickingTest, PickBoxReachesFiftyTwoPixelsOutAndSixtyMoreAbove)
{
    Shape2D shape;
    BuildOutline(shape, kSquare);
    EXPECT_TRUE(shape.IsInPickBox({ -50 * kPixel, 50 }, kPixel));
    EXPECT_FALSE(shape.IsInPickBox({ -53 * kPixel, 50 }, kPixel));
    EXPECT_TRUE(shape.IsInPickBox({ 50, 100 + 112 * kPixel }, kPixel));
    EXPECT_FALSE(shape.IsInPickBox({ 50, 100 + 113 * kPixel }, kPixel));
    EXPECT_FALSE(shape.IsInPickBox({ 50, -53 * kPixel }, kPixel));
}

TEST(Shape2DPickingTest, PointWinsOverALineWithinTolerance)
{
    Shape2D shape;
    BuildOutline(shape, kSquare);
    const Vector2 nearCorner { 99.0f, -1.0f };
    EXPECT_EQ(shape.PickChild(nearCorner, kTolerance, false, kPoints | kLines, kPixel), &shape);
    EXPECT_EQ(shape.pickedPoint, shape.points[1]);

    EXPECT_EQ(shape.PickChild(nearCorner, kTolerance, false, kLines, kPixel), &shape);
    EXPECT_EQ(shape.pickedPoint, nullptr);
    EXPECT_EQ(shape.pickedLine, shape.lines[0]);
    EXPECT_NEAR(shape.pickedDistance, 1.0f, 1e-4f);

    const Vector2 middle { 50.0f, 50.0f };
    EXPECT_EQ(shape.PickChild(middle, kTolerance, false, kPoints | kLines, kPixel), nullptr);
    EXPECT_EQ(shape.PickChild(middle, kTolerance, false, kArea, kPixel), &shape);
}

TEST(Shape2DPickingTest, PickUsesTheWorldMatrixAndItsTolerance)
{
    Shape2D shape;
    shape.localMatrix = Rotation(90.0f, { 500.0f, 0.0f });
    BuildOutline(shape, kSquare);
    // Local (100, 0) lies at world (500, 100).
    EXPECT_TRUE(shape.PickOutline({ 500.0f + 5.9f, 100.0f }, kTolerance, false, kPixel));
    EXPECT_FALSE(shape.PickOutline({ 500.0f + 6.0f, 100.0f }, kTolerance, false, kPixel));
    EXPECT_EQ(shape.pickedLine, nullptr);
}

TEST(Shape2DPickingTest, OnlyTheCurvedLineWithTheNearestCurvePointIsSearched)
{
    Shape2D shape;
    BuildOutline(shape, { { 0, 0 }, { 100, 0 }, { 200, 0 } }, false);
    auto* a = new Point(Vector2 { 50, 20 }, false, 2);
    auto* b = new Point(Vector2 { 110, 0 }, false, 2);
    for (auto* point : { a, b })
        shape.pointPool.push_back(point);
    shape.lines[0]->curveType = 2;
    shape.lines[0]->curvePoints.push_back(a);
    shape.lines[1]->curveType = 2;
    shape.lines[1]->curvePoints.push_back(b);
    const Matrix3 world = shape.GetWorldMatrix();
    // b is the curve point nearest to the local query, so a is never tried: a miss.
    EXPECT_FALSE(shape.PickPoint(world, { 54, 20 }, { 100, 8 }, kTolerance, true));
    EXPECT_EQ(shape.pickedLine, nullptr);
    EXPECT_TRUE(shape.PickPoint(world, { 52, 20 }, { 52, 20 }, kTolerance, true));
    EXPECT_EQ(shape.pickedPoint, a);
    EXPECT_EQ(shape.pickedLine, shape.lines[0]);
    EXPECT_FALSE(shape.PickPoint(world, { 52, 20 }, { 52, 20 }, kTolerance, false));
}

TEST(Shape2DPickingTest, LockedInternalShapeFallsThroughToItsPattern)
{
    Pattern pattern;
    BuildOutline(pattern, kSquare);
    Shape2D inner;
    pattern.AddChild(&inner);
    BuildOutline(inner, { { 20, 20 }, { 40, 20 }, { 40, 40 }, { 20, 40 } });
    const Vector2 insideInner { 30, 30 };
    EXPECT_EQ(pattern.PickChild(insideInner, kTolerance, false, kPoints | kLines | kArea, kPixel), &inner);
    inner.deactivated = true;
    EXPECT_EQ(pattern.PickChild(insideInner, kTolerance, false, kPoints | kLines | kArea, kPixel), &pattern);
    EXPECT_EQ(pattern.PickChild({ 20, 20 }, kTolerance, false, kPoints, kPixel), nullptr);
}

TEST(Shape2DPickingTest, AddPointModeDoesNotTargetAnInternalShapesPoint)
{
    Pattern pattern;
    BuildOutline(pattern, kSquare);
    Shape2D inner;
    pattern.AddChild(&inner);
    BuildOutline(inner, { { 20, 20 }, { 40, 20 }, { 40, 40 } });
    EXPECT_EQ(pattern.PickChild({ 20, 20 }, kTolerance, false, kPoints | kArea, kPixel), &inner);
    EditorInMode addPoint(10);
    EXPECT_EQ(pattern.PickChild({ 20, 20 }, kTolerance, false, kPoints | kArea, kPixel), &pattern);
}

TEST(Shape2DPickingTest, LockedPatternIsPickedOnlyByTheInsertingModes)
{
    Pattern pattern;
    BuildOutline(pattern, kSquare);
    pattern.deactivated = true;
    EXPECT_EQ(pattern.PickChild({ 0, 0 }, kTolerance, false, kPoints, kPixel), nullptr);
    EXPECT_EQ(pattern.PickChild({ 50, 50 }, kTolerance, false, kArea, kPixel), nullptr);
    EditorInMode editing(9);
    EXPECT_EQ(pattern.PickChild({ 50, 50 }, kTolerance, false, kArea, kPixel), nullptr);
    for (int32_t mode : { 2, 3, 4, 18, 19, 44, 45 }) {
        editing.editor.toolMode = mode;
        EXPECT_EQ(pattern.PickChild({ 50, 50 }, kTolerance, false, kArea, kPixel), &pattern) << mode;
    }
}

TEST(Shape2DPickingTest, PipingPatternIsNeverPicked)
{
    PipingStrip piping;
    BuildOutline(piping, kSquare);
    EXPECT_EQ(piping.PickChild({ 0, 0 }, kTolerance, false, kPoints | kLines, kPixel), nullptr);
    EXPECT_EQ(piping.PickChild({ 50, 50 }, kTolerance, false, kArea, kPixel), nullptr);
    EXPECT_FALSE(IsPatternOrShapeElement(&piping));
    Pattern pattern;
    Shape2D shape;
    EXPECT_TRUE(IsPatternOrShapeElement(&pattern));
    EXPECT_TRUE(IsPatternOrShapeElement(&shape));
}

TEST(Shape2DPickingTest, NearestPickGoesToTheParentOnATie)
{
    Pattern pattern;
    BuildOutline(pattern, kSquare);
    Shape2D inner;
    pattern.AddChild(&inner);
    BuildOutline(inner, { { 0, 4 }, { 100, 4 }, { 100, 50 } });
    float distance = 0.0f;
    EXPECT_EQ(pattern.PickNearestChild({ 50, 2 }, kTolerance, distance, false, kPixel), &pattern);
    EXPECT_NEAR(distance, 2.0f, 1e-5f);
    EXPECT_EQ(pattern.PickNearestChild({ 50, 3 }, kTolerance, distance, false, kPixel), &inner);
    EXPECT_NEAR(distance, 1.0f, 1e-5f);
}

} // namespace
