#include "PatternEditor/Shape2D.h"

#include "PatternEditor/Pattern.h"
#include "ShapeBuilder.h"

#include <gtest/gtest.h>

#include <cfloat>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

const std::vector<Vector2> kSquare { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } };

void expectBox(const BoundingRectangle& box, float minX, float minY, float maxX, float maxY)
{
    EXPECT_NEAR(box.minX, minX, 1e-3f);
    EXPECT_NEAR(box.minY, minY, 1e-3f);
    EXPECT_NEAR(box.maxX, maxX, 1e-3f);
    EXPECT_NEAR(box.maxY, maxY, 1e-3f);
}

// Bounding box

TEST(Shape2DBoxTest, EmptyShapeKeepsTheInvertedBoxAndCentresAtTheOrigin)
{
    Shape2D shape;
    const Vector2 centre = shape.GetBoundingBoxCenter();
    EXPECT_EQ(shape.boundingRectangle.maxX, -FLT_MAX);
    EXPECT_EQ(shape.boundingRectangle.maxY, -FLT_MAX);
    EXPECT_EQ(shape.boundingRectangle.minX, FLT_MAX);
    EXPECT_EQ(shape.boundingRectangle.minY, FLT_MAX);
    EXPECT_EQ(centre.x, 0.0f);
    EXPECT_EQ(centre.y, 0.0f);
}

TEST(Shape2DBoxTest, QuadraticLineAddsItsControlPointAndCurvesAddTheirSamples)
{
    Shape2D quadratic;
    BuildOutline(quadratic, { { 0, 0 }, { 10, 0 } }, false);
    Line* line = quadratic.lines.front();
    auto* control = new Point(Vector2 { 5, 40 }, false, 1);
    quadratic.pointPool.push_back(control);
    line->curveType = 1;
    line->curvePoints.push_back(control);
    quadratic.ComputeBoundingBox();
    EXPECT_EQ(quadratic.boundingRectangle.maxY, 40.0f);

    Shape2D curve;
    BuildOutline(curve, { { 0, 0 }, { 10, 0 } }, false);
    Line* curved = curve.lines.front();
    auto* through = new Point(Vector2 { 5, 8 }, false, 2);
    curve.pointPool.push_back(through);
    curved->curveType = 2;
    curved->curvePoints.push_back(through);
    curved->UpdateSamples();
    curve.ComputeBoundingBox();
    float highest = -FLT_MAX;
    for (const Point* sample : curved->samples)
        highest = std::max(highest, sample->position.y);
    EXPECT_GE(highest, 8.0f - 1e-3f);
    EXPECT_EQ(curve.boundingRectangle.maxY, highest);
}

TEST(Shape2DBoxTest, RotatedShapeGetsTheAxisAlignedBoxOfItsWorldPoints)
{
    Shape2D shape;
    shape.localMatrix = Rotation(45.0f, { 100.0f, 0.0f });
    BuildOutline(shape, kSquare);
    const float d = 10.0f * std::sqrt(2.0f);
    expectBox(shape.boundingRectangle, 100.0f - d / 2.0f, 0.0f, 100.0f + d / 2.0f, d);
}

TEST(Shape2DBoxTest, InternalShapeOutsideItsPatternGrowsOnlyThePatternsTotalBox)
{
    Pattern pattern;
    BuildOutline(pattern, kSquare);
    Shape2D inner;
    BuildOutline(inner, { { 20, 20 }, { 30, 20 }, { 30, 30 } });
    pattern.AddChild(&inner);
    inner.UpdateBoundingBox(false);
    expectBox(pattern.boundingRectangle, 0, 0, 30, 30);
    EXPECT_EQ(pattern.boundingRectangle.outlineMaxX, 10.0f);
    EXPECT_EQ(pattern.boundingRectangle.outlineMaxY, 10.0f);
}

TEST(Shape2DBoxTest, FreeShapeUnderAPlainShapeRefreshesOnlyItself)
{
    Shape2D parent;
    BuildOutline(parent, kSquare);
    Shape2D child;
    parent.AddChild(&child);
    BuildOutline(child, { { 50, 50 }, { 60, 50 }, { 60, 60 } });
    EXPECT_EQ(parent.boundingRectangle.maxX, 10.0f);
}

// Containment and orientation

TEST(Shape2DContainmentTest, OrientationFollowsTheWorldTurn)
{
    Shape2D counterClockwise;
    BuildOutline(counterClockwise, kSquare);
    EXPECT_TRUE(counterClockwise.GetOutlineOrientation());

    Shape2D clockwise;
    BuildOutline(clockwise, { { 0, 10 }, { 10, 10 }, { 10, 0 }, { 0, 0 } });
    EXPECT_FALSE(clockwise.GetOutlineOrientation());

    Shape2D mirrored;
    mirrored.localMatrix.m[0] = -1.0f;
    BuildOutline(mirrored, kSquare);
    EXPECT_FALSE(mirrored.GetOutlineOrientation());

    Shape2D open;
    BuildOutline(open, kSquare, false);
    EXPECT_FALSE(open.GetOutlineOrientation());
}

TEST(Shape2DContainmentTest, CornerSearchSkipsAStraightFirstCorner)
{
    Shape2D shape;
    BuildOutline(shape, { { 5, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 }, { 0, 0 } });
    ThreePointCorner corner;
    shape.FindOutlineCorner(corner);
    EXPECT_EQ(corner.corner, (Vector2 { 10, 0 }));
    EXPECT_TRUE(shape.GetOutlineOrientation());
}

TEST(Shape2DContainmentTest, PointsOnVertexHeightsAreDecidedByTheVerticalPass)
{
    Shape2D diamond;
    BuildOutline(diamond, { { 0, -5 }, { 5, 0 }, { 0, 5 }, { -5, 0 } });
    struct Case
    {
        Vector2 point;
        bool inside;
    };
    for (const Case& c : { Case { { 0, 0 }, true }, Case { { 4, 0 }, true }, Case { { 6, 0 }, false },
                           Case { { 0, 4.9f }, true }, Case { { -6, 0 }, false }, Case { { 2, 2 }, true } })
        EXPECT_EQ(diamond.IsPointInside(c.point), c.inside) << c.point.x << ", " << c.point.y;

    Shape2D open;
    BuildOutline(open, kSquare, false);
    EXPECT_FALSE(open.IsPointInside({ 5, 5 }));
}

TEST(Shape2DContainmentTest, PolylineTouchesWithinATenthOfAnEdge)
{
    Shape2D shape;
    BuildOutline(shape, kSquare);
    EXPECT_TRUE(shape.IsTouchedByPolyline({ { 10.05f, 5.0f } }));
    EXPECT_FALSE(shape.IsTouchedByPolyline({ { 10.15f, 5.0f } }));
    // Both ends outside, the middle inside.
    EXPECT_TRUE(shape.IsTouchedByPolyline({ { -5.0f, 5.0f }, { 15.0f, 5.0f } }));
    EXPECT_FALSE(shape.IsTouchedByPolyline({}));
}

TEST(Shape2DContainmentTest, HoleCrossingThePatternIsNeitherContainedNorOutside)
{
    Shape2D pattern;
    BuildOutline(pattern, kSquare);
    Shape2D crossing;
    BuildOutline(crossing, { { 5, 5 }, { 15, 5 }, { 15, 8 } });
    EXPECT_FALSE(pattern.ContainsShape(crossing, crossing.GetWorldMatrix()));
    EXPECT_FALSE(pattern.IsShapeOutside(crossing, crossing.GetWorldMatrix()));

    Shape2D inside;
    BuildOutline(inside, { { 2, 2 }, { 4, 2 }, { 4, 4 } });
    EXPECT_TRUE(pattern.ContainsShape(inside, inside.GetWorldMatrix()));
    EXPECT_FALSE(pattern.IsShapeOutside(inside, inside.GetWorldMatrix()));

    Shape2D away;
    BuildOutline(away, { { 20, 20 }, { 24, 20 }, { 24, 24 } });
    EXPECT_FALSE(pattern.ContainsShape(away, away.GetWorldMatrix()));
    EXPECT_TRUE(pattern.IsShapeOutside(away, away.GetWorldMatrix()));
}

TEST(Shape2DContainmentTest, CrossingIsTestedInWorldCoordinates)
{
    Shape2D pattern;
    BuildOutline(pattern, kSquare);
    Shape2D moved;
    moved.localMatrix = Translation({ 8.0f, 0.0f });
    BuildOutline(moved, { { 1, 2 }, { 4, 2 }, { 4, 4 } });
    // Local points inside the square, but moved across its right edge.
    EXPECT_TRUE(pattern.OutlinesIntersect(moved, moved.GetWorldMatrix()));
    EXPECT_FALSE(pattern.OutlinesIntersect(moved, Matrix3::Identity()));
}

// Outline queries

TEST(Shape2DQueryTest, PickedEndOfAnOpenInternalLineIsNotInner)
{
    Shape2D open;
    BuildOutline(open, kSquare, false);
    open.pickedPoint = open.points.front();
    EXPECT_FALSE(open.IsPickedPointInner());
    open.pickedPoint = open.points[1];
    EXPECT_TRUE(open.IsPickedPointInner());

    Shape2D closed;
    BuildOutline(closed, kSquare);
    closed.pickedPoint = closed.points.front();
    EXPECT_TRUE(closed.IsPickedPointInner());
    closed.pickedPoint->pointKind = 1;
    EXPECT_FALSE(closed.IsPickedPointInner());
}

TEST(Shape2DQueryTest, NotchesGoToTheNearestLineCloserThanFive)
{
    Shape2D shape;
    BuildOutline(shape, { { 0, 0 }, { 100, 0 } }, false);
    AttachNotchesToNearestLines({ { 50.0f, 5.0f }, { 25.0f, 4.99f } }, shape.lines);
    ASSERT_EQ(shape.lines.front()->notches.size(), 1u);
    EXPECT_NEAR(shape.lines.front()->notches.front().parameter, 0.25f, 1e-4f);
    EXPECT_EQ(shape.lines.front()->notches.front().owner, shape.lines.front());
}

TEST(Shape2DQueryTest, LineIndexAndMeshPointLookups)
{
    Shape2D shape;
    BuildOutline(shape, kSquare);
    Line stranger;
    EXPECT_EQ(shape.lines.IndexOf(&stranger), -1);
    EXPECT_EQ(shape.lines.IndexOf(shape.lines[2]), 2);
    shape.lines[1]->meshPointIndices = { 4, 9 };
    EXPECT_TRUE(shape.HasOutlineMeshPoint(9));
    EXPECT_FALSE(shape.HasOutlineMeshPoint(5));
}

TEST(Shape2DQueryTest, SelectingAllStitchesOfAPatternReachesItsInternalShapes)
{
    Pattern pattern;
    Shape2D inner;
    pattern.AddChild(&inner);
    auto* stitch = new ThickParametricLine;
    stitch->kind = ThickParametricLine::KindTopStitch;
    auto* hem = new ThickParametricLine;
    hem->kind = ThickParametricLine::KindHem;
    auto* innerStitch = new ThickParametricLine;
    innerStitch->kind = ThickParametricLine::KindTopStitch;
    for (auto* line : { stitch, hem })
        pattern.topStitchPool.push_back(line), pattern.topStitches.push_back(line);
    inner.topStitchPool.push_back(innerStitch);
    inner.topStitches.push_back(innerStitch);
    pattern.SelectAllStitches();
    EXPECT_TRUE(stitch->IsSelected());
    EXPECT_FALSE(hem->IsSelected());
    EXPECT_TRUE(innerStitch->IsSelected());
    pattern.SelectAllHems();
    EXPECT_TRUE(hem->IsSelected());
}

} // namespace
