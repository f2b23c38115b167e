#include "PatternEditor/Shape2D.h"

#include "PatternEditor/Fabric.h"
#include "PatternEditor/Pattern.h"
#include "ShapeBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

const std::vector<Vector2> kSquare { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } };

Matrix3 MirrorX(float offset)
{
    Matrix3 m;
    m.m[0] = -1.0f;
    m.m[6] = offset;
    return m;
}

// Two halves of a symmetric piece: the twin is the mirror image about the vertical axis.
struct TwinPair
{
    TwinPair()
        : shape(kSquare, nullptr, true, false, false)
        , twin(kSquare, nullptr, true, false, false)
    {
        twin.localMatrix = MirrorX(0.0f);
        shape.SetSymmetricPair(&twin);
    }
    Shape2D shape;
    Shape2D twin;
};

TEST(ShapeTwinTest, PairingLinksLinesAndPointsIndexByIndexAndReleasesThem)
{
    TwinPair pair;
    EXPECT_EQ(pair.shape.lines[2]->twin, pair.twin.lines[2]);
    EXPECT_EQ(pair.twin.points[3]->twin, pair.shape.points[3]);
    EXPECT_EQ(pair.shape.ReleaseSymmetricPair(), &pair.twin);
    EXPECT_EQ(pair.twin.twin, nullptr);
    EXPECT_EQ(pair.shape.lines[2]->twin, nullptr);
    EXPECT_EQ(pair.twin.points[3]->twin, nullptr);
    EXPECT_EQ(pair.shape.ReleaseSymmetricPair(), nullptr);
}

TEST(ShapeTwinTest, AnUnequalListIsSkippedWithoutTheOther)
{
    Shape2D shape(kSquare, nullptr, true, false, false);
    Shape2D open(kSquare, nullptr, false, false, false);
    shape.SetSymmetricPair(&open);
    EXPECT_EQ(shape.lines[0]->twin, nullptr);
    EXPECT_EQ(shape.points[0]->twin, open.points[0]);
    Point stranger({ 0, 0 }, false, 0);
    Shape2D other(kSquare, nullptr, true, false, false);
    other.SetSymmetricPair(&stranger);
    EXPECT_EQ(stranger.twin, &other);
    EXPECT_EQ(other.points[0]->twin, nullptr);
    other.twin = nullptr;
    stranger.twin = nullptr;
    open.twin = nullptr;
    shape.twin = nullptr;
}

TEST(ShapeTwinTest, GeometryUpdateWithTwinRepairsAfterTheOutlineChanged)
{
    TwinPair pair;
    pair.twin.points[1]->ReleaseSymmetricPair();
    pair.shape.points[1]->Move({ 0, 2 }, false);
    pair.shape.UpdateGeometry(false);
    EXPECT_EQ(pair.shape.points[1]->twin, nullptr);
    pair.shape.UpdateGeometry(true);
    EXPECT_EQ(pair.shape.points[1]->twin, pair.twin.points[1]);
}

TEST(ShapeTwinTest, MatchingFindsIdenticalOutlinesAndRespectsTheTolerance)
{
    Shape2D a(kSquare, nullptr, true, false, false);
    Shape2D b(kSquare, nullptr, true, false, false);
    std::map<Line*, Line*> lineMap;
    std::map<Shape2D*, Shape2D*> shapeMap;
    float angle = 99.0f;
    ASSERT_TRUE(MatchShapeOutlines(a, b, 15.0f, lineMap, shapeMap, angle));
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(shapeMap[&b], &a);
    EXPECT_EQ(lineMap.size(), 4u);

    Shape2D longer({ { 0, 0 }, { 25, 0 }, { 25, 10 }, { 0, 10 } }, nullptr, true, false, false);
    Shape2D longest({ { 0, 0 }, { 25.5f, 0 }, { 25.5f, 10 }, { 0, 10 } }, nullptr, true, false, false);
    std::map<Line*, Line*> edgeMap;
    EXPECT_TRUE(MatchShapeOutlines(a, longer, 15.0f, edgeMap, shapeMap, angle));
    EXPECT_FALSE(MatchShapeOutlines(a, longest, 15.0f, edgeMap, shapeMap, angle));
    Shape2D empty;
    EXPECT_FALSE(MatchShapeOutlines(empty, empty, 15.0f, edgeMap, shapeMap, angle));
}

TEST(ShapeTransformTest, TranslateMirrorsOntoTheTwinExceptForPatterns)
{
    TwinPair pair;
    pair.shape.Translate({ 5, 3 }, true);
    expectNear(worldOf(pair.shape, pair.shape.points[0]), { 5, 3 });
    expectNear(worldOf(pair.twin, pair.twin.points[0]), { -5, 3 });

    Pattern pattern;
    Pattern other;
    BuildOutline(pattern, kSquare);
    BuildOutline(other, kSquare);
    pattern.twin = &other;
    other.twin = &pattern;
    pattern.Translate({ 5, 0 }, true);
    expectNear(worldOf(other, other.points[0]), { 0, 0 });
    pattern.twin = other.twin = nullptr;
}

TEST(ShapeTransformTest, RotateTurnsTheTwinTheOtherWayAboutTheMirroredPivot)
{
    TwinPair pair;
    pair.shape.Rotate(30.0f, { 10, 0 }, true);
    const float c = std::cos(30.0f * kPi / 180.0f);
    const float s = std::sin(30.0f * kPi / 180.0f);
    expectNear(worldOf(pair.shape, pair.shape.points[0]), { 10 - 10 * c, -10 * s });
    expectNear(worldOf(pair.twin, pair.twin.points[0]), { -10 + 10 * c, -10 * s });
}

TEST(ShapeTransformTest, ScaleUsesTheSameFactorsOnTheTwin)
{
    TwinPair pair;
    pair.shape.Scale({ 2, 1 }, { 0, 0 }, true);
    expectNear(worldOf(pair.shape, pair.shape.points[2]), { 20, 10 });
    expectNear(worldOf(pair.twin, pair.twin.points[2]), { -20, 10 });
}

TEST(ShapeTransformTest, SetLocalMatrixGivesTheTwinTheSecondMatrixAsPassed)
{
    TwinPair pair;
    const Matrix3 own = Translation({ 1, 2 });
    const Matrix3 other = Rotation(45.0f, { 3, 4 });
    pair.shape.SetLocalMatrix(own, other, true);
    EXPECT_EQ(pair.shape.localMatrix, own);
    EXPECT_EQ(pair.twin.localMatrix, other);
}

TEST(ShapeTransformTest, TranslationUnderARotatedParentFollowsTheWorldAxis)
{
    Shape2D parent(kSquare, nullptr, true, false, false);
    parent.localMatrix = Rotation(90.0f);
    Shape2D child(kSquare, nullptr, true, false, false);
    parent.AddChild(&child);
    const Vector2 before = worldOf(child, child.points[1]);
    child.Translate({ 10, 0 }, false);
    expectNear(worldOf(child, child.points[1]), before + Vector2 { 10, 0 });
    parent.RemoveChild(&child);
}

TEST(ShapeMoveTest, MapTwinPointReturnsTheSameLocalPositionOnTheTwin)
{
    TwinPair pair;
    pair.shape.localMatrix = Translation({ 3, 0 });
    expectNear(pair.twin.MapTwinPoint({ 4, 0 }), { -1, 0 });
}

TEST(ShapeMoveTest, SelectedPointsMoveAndTheirTwinsFollow)
{
    TwinPair pair;
    pair.shape.points[1]->SelectWithoutTwin();
    pair.shape.MoveSelectedPoints({ 0, 5 }, 0);
    expectNear(pair.shape.points[1]->position, { 10, 5 });
    expectNear(pair.twin.points[1]->position, { 10, 5 });
    expectNear(pair.shape.points[2]->position, { 10, 10 });
}

TEST(ShapeMoveTest, ACopyGivesPointsWithUnselectedCounterpartsTheMirroredDisplacement)
{
    Shape2D source(kSquare, nullptr, true, false, false);
    Shape2D copy(&source, false, {}, {}, nullptr, true, false);
    copy.points[1]->SelectWithoutTwin();
    copy.points[2]->SelectWithoutTwin();
    source.points[2]->SelectWithoutTwin();
    PointList moving;
    moving.CollectSelectedLinePoints(copy.lines);
    std::vector<Vector2> displacements;
    copy.BuildDisplacements(moving, displacements, { 3, 1 }, 0);
    ASSERT_EQ(displacements.size(), 2u);
    for (size_t k = 0; k < 2; ++k)
        expectNear(displacements[k], moving[k] == copy.points[1] ? Vector2 { -3, 1 } : Vector2 { 3, 1 });

    Shape2D alone(kSquare, nullptr, true, false, false);
    alone.points[1]->SelectWithoutTwin();
    moving.CollectSelectedLinePoints(alone.lines);
    displacements.clear();
    alone.BuildDisplacements(moving, displacements, { 3, 1 }, 0);
    ASSERT_EQ(displacements.size(), 1u);
    expectNear(displacements[0], { 3, 1 });
}

TEST(ShapeMoveTest, CurvePointsOfADraggedEndFallOffAlongTheLine)
{
    Shape2D shape({ { 0, 0 }, { 10, 2 }, { 20, 2 }, { 30, 0 }, { 15, -20 } }, { 0, 2, 2, 0, 0 }, nullptr, true, false,
                  false);
    ASSERT_EQ(shape.lines[0]->curveType, 2);
    shape.points[0]->SelectWithoutTwin();
    std::vector<Vector2> out;
    shape.AppendCurveFalloffDisplacements(*shape.lines[0], {}, out, { 0, 10 });
    ASSERT_EQ(out.size(), 2u);
    EXPECT_GT(out[0].y, out[1].y);
    EXPECT_GT(out[0].y, 5.0f);
    EXPECT_LT(out[1].y, 5.0f);
    EXPECT_GT(out[1].y, 0.0f);
}

TEST(ShapeMoveTest, StraightLinesAddNoEntriesAndAQuadraticLineExactlyOne)
{
    Shape2D shape({ { 0, 0 }, { 5, 3 }, { 10, 0 }, { 5, -8 } }, { 0, 1, 0, 0 }, nullptr, true, false, false);
    for (Line* line : shape.lines)
        line->SelectWithoutTwin();
    std::vector<Vector2> out;
    shape.BuildDisplacements(PointList(), out, { 1, 1 }, 1);
    EXPECT_EQ(out.size(), 1u);
}

TEST(ShapeMoveTest, DirectionsAtAJointListTheEarlierLineFirst)
{
    Shape2D shape({ { 0, 0 }, { 10, 0 }, { 15, 5 }, { 10, 10 }, { 0, 10 } }, { 0, 0, 2, 0, 0 }, nullptr, true, false,
                  false);
    std::vector<Line*> found;
    std::vector<Vector2> directions;
    shape.CollectDirectionsAtPoint(shape.points[1], found, directions);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], shape.lines[0]);
    expectNear(directions[0], { 10, 0 });
    EXPECT_LT(directions[1].x, 0.0f);
}

TEST(ShapeOverridesTest, FullySelectedNeedsEveryPointAndLineAndSkipsLockedChildren)
{
    Shape2D empty;
    EXPECT_FALSE(empty.IsFullySelected(false));
    Shape2D shape(kSquare, nullptr, true, false, false);
    Shape2D child(kSquare, nullptr, true, false, false);
    shape.AddChild(&child);
    for (Point* p : shape.points)
        p->SelectWithoutTwin();
    EXPECT_FALSE(shape.IsFullySelected(false));
    for (Line* l : shape.lines)
        l->SelectWithoutTwin();
    EXPECT_TRUE(shape.IsFullySelected(false));
    EXPECT_FALSE(shape.IsFullySelected(true));
    child.deactivated = true;
    EXPECT_TRUE(shape.IsFullySelected(true));
    shape.RemoveChild(&child);
}

TEST(ShapeOverridesTest, SizeIndexPastAPointsListTakesItsLastPosition)
{
    Shape2D shape(kSquare, { 0, 0, 0, 0 }, nullptr, true, false, false,
                  std::vector<std::vector<Vector2>> { { { 0, 0 }, { -1, 0 }, { -2, 0 } }, {}, {}, {} });
    // Graded shapes are recentred on their box: every size moved by (-5, -5).
    shape.SetSizeIndex(1);
    expectNear(shape.points[0]->position, { -6, -5 });
    shape.SetSizeIndex(7);
    expectNear(shape.points[0]->position, { -7, -5 });
    expectNear(shape.points[1]->position, { 5, -5 });
}

TEST(ShapeMergeTest, TwoStraightLinesBecomeOneCurveThroughTheDeletedPoint)
{
    Shape2D shape(kSquare, nullptr, true, false, false);
    LineList created(true);
    std::vector<Line*> removed;
    ASSERT_TRUE(shape.MergeLinesAtPoint(shape.points[1], created, removed, 2));
    ASSERT_EQ(shape.lines.size(), 3u);
    EXPECT_EQ(removed.size(), 2u);
    const Line* merged = shape.lines[0];
    EXPECT_EQ(merged, created.front());
    ASSERT_EQ(merged->curvePoints.size(), 1u);
    expectNear(merged->curvePoints[0]->position, { 10, 0 });
    EXPECT_EQ(shape.points.size(), 3u);
    shape.lines.clear();
}

TEST(ShapeMergeTest, PointZeroOfAClosedOutlineMakesTheMergedLineTheFirst)
{
    Shape2D shape(kSquare, nullptr, true, false, false);
    LineList created(true);
    std::vector<Line*> removed;
    ASSERT_TRUE(shape.MergeLinesAtPoint(shape.points[0], created, removed, 2));
    ASSERT_EQ(shape.lines.size(), 3u);
    EXPECT_EQ(shape.lines[0], created.front());
    expectNear(shape.lines[0]->startPoint->position, { 0, 10 });
    expectNear(shape.lines[0]->endPoint->position, { 10, 0 });
    shape.lines.clear();
}

TEST(ShapeMergeTest, TheEndsOfAnOpenOutlineAreRefused)
{
    Shape2D shape(kSquare, nullptr, false, false, false);
    LineList created(true);
    std::vector<Line*> removed;
    EXPECT_FALSE(shape.MergeLinesAtPoint(shape.points[0], created, removed, 2));
    EXPECT_FALSE(shape.MergeLinesAtPoint(shape.points[3], created, removed, 2));
    EXPECT_EQ(shape.lines.size(), 3u);
    EXPECT_TRUE(removed.empty());
}

TEST(ShapeSelectionTest, BitsCoverCurvedLinesOnlyAndCountSelectedLines)
{
    Shape2D shape({ { 0, 0 }, { 5, 3 }, { 10, 0 }, { 10, 10 }, { 5, 12 }, { 0, 10 } }, { 0, 2, 0, 0, 2, 0 }, nullptr,
                  true, false, false);
    ASSERT_EQ(shape.lines.size(), 4u);
    shape.lines[2]->curvePoints[0]->SelectWithoutTwin();
    std::vector<bool> points;
    std::vector<bool> lines;
    std::vector<std::vector<bool>> curves;
    EXPECT_TRUE(shape.CollectSelectionBits(points, lines, curves));
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[1], std::vector<bool> { true });
    EXPECT_EQ(shape.CountSelectedLines(), 0);
    shape.lines[1]->SelectWithoutTwin();
    shape.lines[3]->SelectWithoutTwin();
    EXPECT_EQ(shape.CountSelectedLines(), 2);
}

TEST(ShapeSelectionTest, KindColourFollowsPatternThenHoleThenDummy)
{
    Shape2D dummyHole;
    dummyHole.Init(false, 31);
    dummyHole.isHole = true;
    Pattern patternHole;
    patternHole.isHole = true;
    Shape2D dummy;
    dummy.Init(false, 31);
    Shape2D plain;
    for (Shape2D* shape : { static_cast<Shape2D*>(&dummyHole), static_cast<Shape2D*>(&patternHole), &dummy, &plain })
        shape->ApplyKindColour();
    EXPECT_NEAR(dummyHole.colour[2], 140.25f / 255.0f, 1e-6f);
    EXPECT_NEAR(patternHole.colour[0], 0.2f, 1e-6f);
    EXPECT_NEAR(dummy.colour[1], 117.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(plain.colour[0], 140.25f / 255.0f, 1e-6f);
}

// A pattern with a fabric and an internal shape on it. The pattern holds a counted reference to
// the fabric and gives it back when it goes, so the fabric is declared first and outlives it.
struct SkiveFixture
{
    SkiveFixture()
    {
        fabric.physicalProperty.density = 2.0f;
        fabric.physicalProperty.stretchWeft = 1000.0f;
        fabric.physicalProperty.friction = 0.3f;
        pattern.SetFabric(&fabric);
        shape.ownerPattern = &pattern;
    }
    Fabric fabric;
    Pattern pattern;
    Shape2D shape;
};

TEST(ShapeFabricTest, SkiveScalesSixValuesByPercentOverHundredMinusOne)
{
    struct Case
    {
        int32_t percent;
        float factor;
    };
    for (const Case c : { Case { 100, 0.0f }, Case { 10, -0.9f } }) {
        SkiveFixture f;
        f.shape.skivePercent = c.percent;
        f.shape.SetSkive(true);
        ASSERT_TRUE(f.shape.IsSkive());
        EXPECT_NEAR(f.shape.fabric->physicalProperty.density, 2.0f * c.factor, 1e-5f);
        EXPECT_NEAR(f.shape.fabric->physicalProperty.stretchWeft, 1000.0f * c.factor, 1e-2f);
        EXPECT_FLOAT_EQ(f.shape.fabric->physicalProperty.friction, 0.3f);
    }
}

TEST(ShapeFabricTest, BondReplacesASkiveAndIgnoresLaterPercentChanges)
{
    SkiveFixture f;
    f.shape.SetSkivePercent(40);
    EXPECT_EQ(f.shape.GetSkivePercent(), 100);
    f.shape.SetSkive(true);
    f.shape.SetSkivePercent(40);
    f.shape.SetBond(true);
    ASSERT_TRUE(f.shape.IsBond());
    EXPECT_EQ(f.shape.fabric->physicalProperty.name, QStringLiteral("Fusible_Rigid"));
    EXPECT_FLOAT_EQ(f.shape.fabric->physicalProperty.stretchWeft, 1.7e6f);
    f.shape.SetSkivePercent(20);
    EXPECT_EQ(f.shape.GetSkivePercent(), 20);
    EXPECT_FLOAT_EQ(f.shape.fabric->physicalProperty.stretchWeft, 1.7e6f);
    f.shape.SetBond(false);
    EXPECT_EQ(f.shape.fabric, nullptr);
}

TEST(ShapeFabricTest, DerivingFromThePatternRebuildsTheSkiveLayer)
{
    SkiveFixture f;
    f.shape.SetSkive(true);
    f.pattern.fabric->physicalProperty.density = 4.0f;
    Shape2D::DerivePhysicalFromPattern(f.shape, 50);
    EXPECT_NEAR(f.shape.fabric->physicalProperty.density, -2.0f, 1e-5f);
}

} // namespace
