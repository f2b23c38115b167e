#include "PatternEditor/Shape2D.h"

#include "PatternEditor/Fabric.h"
#include "PatternEditor/ParametricChalkPoint.h"
#include "PatternEditor/Pattern.h"
#include "ShapeBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

const std::vector<Vector2> kSquare { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } };

TEST(ShapeConstructionTest, CornersBecomeStraightLinesClosedOrOpen)
{
    struct Case
    {
        bool closed;
        size_t lines;
    };
    for (const Case c : { Case { true, 4 }, Case { false, 3 } }) {
        Shape2D shape(kSquare, nullptr, c.closed, false, false);
        ASSERT_EQ(shape.lines.size(), c.lines);
        for (size_t i = 0; i < c.lines; ++i) {
            EXPECT_EQ(shape.lines[i]->startPoint, shape.points[i]);
            EXPECT_EQ(shape.lines[i]->endPoint, shape.points[(i + 1) % 4]);
        }
        EXPECT_EQ(shape.lines.IsClosed(), c.closed);
        EXPECT_EQ(shape.pointPool.size(), 4u);
        EXPECT_TRUE(shape.pointPool.owns && shape.linePool.owns);
    }
}

TEST(ShapeConstructionTest, ControlPointsJoinTheirCurveAndLeaveTheOutline)
{
    Shape2D shape(kSquare, { 0, 1, 1, 0 }, nullptr, true, false, false);
    ASSERT_EQ(shape.points.size(), 2u);
    ASSERT_EQ(shape.lines.size(), 2u);
    const Line* curve = shape.lines[0];
    EXPECT_EQ(curve->curveType, 1);
    EXPECT_EQ(curve->curvePoints.size(), 2u);
    expectNear(curve->startPoint->position, { 0, 0 });
    expectNear(curve->endPoint->position, { 0, 10 });
    EXPECT_EQ(shape.lines[1]->startPoint, curve->endPoint);
    EXPECT_EQ(shape.lines[1]->endPoint, curve->startPoint);
}

TEST(ShapeConstructionTest, TrailingControlPointsEndAtPointZeroWhenClosedAndBeforeTheLastWhenOpen)
{
    const std::vector<Vector2> positions { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 5, 12 }, { 0, 10 } };
    const std::vector<int32_t> codes { 0, 0, 0, 2, 2 };
    Shape2D closed(positions, codes, nullptr, true, false, false);
    ASSERT_EQ(closed.lines.size(), 3u);
    EXPECT_EQ(closed.lines.back()->endPoint, closed.points[0]);
    EXPECT_EQ(closed.lines.back()->curvePoints.size(), 2u);

    Shape2D open(positions, codes, nullptr, false, false, false);
    ASSERT_FALSE(open.lines.empty());
    // The last curve ends at index (number of codes - 2): the first control point, which stays
    // in the outline as a corner rather than being freed under the line.
    const Point* end = open.lines.back()->endPoint;
    ASSERT_NE(std::find(open.points.begin(), open.points.end(), end), open.points.end());
    expectNear(end->position, { 5, 12 });
    EXPECT_EQ(end->pointKind, 0);
}

TEST(ShapeConstructionTest, TooFewPositionsOrUnequalCodesBuildNothing)
{
    Shape2D shape;
    EXPECT_FALSE(shape.CreateFromIndexedPoints({ { 1, 1 } }, { 0 }, nullptr, true, false, true));
    EXPECT_FALSE(shape.CreateFromIndexedPoints(kSquare, { 0, 0, 0 }, nullptr, true, false, true));
    EXPECT_FALSE(shape.CreateFromCodedPoints(kSquare, { 0, 0 }, nullptr, true, false, true, {}));
    EXPECT_FALSE(shape.CreateFromGradedPoints({}, {}, nullptr, true, false, {}));
    EXPECT_TRUE(shape.points.empty());
    EXPECT_TRUE(shape.lines.empty());
    Shape2D constructed(std::vector<Vector2> { { 3, 3 } }, nullptr, true, false, true);
    EXPECT_TRUE(constructed.points.empty());
}

TEST(ShapeConstructionTest, RecentringWithoutOwnerKeepsWorldPositions)
{
    const std::vector<Vector2> positions { { 10, 20 }, { 30, 20 }, { 30, 40 }, { 10, 40 } };
    Shape2D shape(positions, nullptr, true, false, true);
    EXPECT_EQ(shape.localMatrix.m[6], 20.0f);
    EXPECT_EQ(shape.localMatrix.m[7], 30.0f);
    for (size_t i = 0; i < 4; ++i)
        expectNear(worldOf(shape, shape.points[i]), positions[i]);
    expectNear(shape.points[0]->position, { -10, -10 });
}

TEST(ShapeConstructionTest, RecentringOnAnOwnerTakesTheOwnersTranslation)
{
    Pattern pattern;
    pattern.localMatrix = Translation({ 100, 50 });
    Shape2D shape(kSquare, &pattern, true, true, true);
    pattern.AddChild(&shape);
    EXPECT_EQ(shape.ownerPattern, &pattern);
    EXPECT_TRUE(shape.isHole);
    expectNear(worldOf(shape, shape.points[2]), { 10, 10 });
    pattern.RemoveChild(&shape);
}

TEST(ShapeConstructionTest, GradedPointsKeepTheirSizesAndCodedPointsTakeLineTags)
{
    Shape2D graded(kSquare, { 0, 0, 0, 0 }, nullptr, true, false, false,
                   std::vector<std::vector<Vector2>> { { { 0, 0 }, { -1, -1 } }, {}, {}, {} });
    ASSERT_EQ(graded.points.size(), 4u);
    EXPECT_EQ(graded.points[0]->sizePositions.size(), 2u);
    EXPECT_EQ(graded.points[1]->sizePositions.size(), 1u);

    std::vector<ElementTag> tags;
    for (int k = 0; k < 4; ++k)
        tags.emplace_back(QStringLiteral("line%1").arg(k), k, 10 + k);
    Shape2D coded(kSquare, { 0, 0, 0, 0 }, nullptr, true, false, false, tags);
    ASSERT_EQ(coded.lines.size(), 4u);
    EXPECT_EQ(coded.lines[2]->label.key, QStringLiteral("line2"));
    EXPECT_EQ(coded.lines[3]->label.subGid, 13);
}

TEST(ShapeConstructionTest, CopyTakesTheOutlineAndPickAndMirrorsBeforeMoving)
{
    Shape2D source(kSquare, nullptr, true, false, false);
    source.pickedLine = source.lines[2];
    source.pickedPoint = source.points[1];
    source.innerBKScale = 2.5f;
    source.isHole = true;
    Shape2D copy(&source, false, { 5, 0 }, {}, nullptr, true, false);
    ASSERT_EQ(copy.points.size(), 4u);
    ASSERT_EQ(copy.lines.size(), 4u);
    EXPECT_NE(copy.points[0], source.points[0]);
    EXPECT_EQ(copy.lines[1]->startPoint, copy.points[1]);
    EXPECT_EQ(copy.pickedLine, copy.lines[2]);
    EXPECT_EQ(copy.pickedPoint, copy.points[1]);
    EXPECT_EQ(copy.sourceId, source.id);
    EXPECT_EQ(copy.innerBKScale, 2.5f);
    EXPECT_EQ(copy.name, source.name);
    expectNear(worldOf(copy, copy.points[1]), { 15, 0 });

    Shape2D mirrored(&source, true, { 5, 0 }, { 20, 0 }, nullptr, false, false);
    EXPECT_EQ(mirrored.sourceId, 0u);
    // Scaled by (-1, 1) about x = 20, then moved by 5.
    expectNear(worldOf(mirrored, mirrored.points[1]), { 35, 0 });
    expectNear(worldOf(mirrored, mirrored.points[0]), { 45, 0 });
}

TEST(ShapeConstructionTest, CopyGetsItsOwnFabricOnlyFromAClosedNonHole)
{
    Shape2D source(kSquare, nullptr, true, false, false);
    source.fabric = new Fabric();
    source.fabric->physicalProperty.density = 7.0f;
    Shape2D copy(&source, false, {}, {}, nullptr, false, false);
    ASSERT_NE(copy.fabric, nullptr);
    EXPECT_NE(copy.fabric, source.fabric);
    EXPECT_EQ(copy.fabric->physicalProperty.density, 7.0f);
    source.isHole = true;
    Shape2D holeCopy(&source, false, {}, {}, nullptr, false, false);
    EXPECT_EQ(holeCopy.fabric, nullptr);
}

TEST(ShapeConstructionTest, MirrorImageReversesAcrossTheLineAndKeepsLineIdentities)
{
    Shape2D source(kSquare, nullptr, true, false, false);
    for (size_t i = 0; i < 4; ++i)
        source.lines[i]->label = ElementTag(QStringLiteral("side%1").arg(i), int(i), int(i) + 1);
    Shape2D image(&source, Vector2 { -5, 0 }, Vector2 { -5, 1 }, nullptr);
    ASSERT_EQ(image.lines.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(image.lines[i]->label.key, QStringLiteral("side%1").arg(i));
    expectNear(worldOf(image, image.points[1]), { -20, 0 });
    expectNear(worldOf(image, image.points[2]), { -20, 10 });
}

TEST(ShapeConstructionTest, OutlineRangesCopyLoopsAndOpenWrappingChains)
{
    Shape2D source(kSquare, nullptr, true, false, false);
    Shape2D whole(&source, 0u, 4u, nullptr);
    EXPECT_EQ(whole.points.size(), 4u);
    EXPECT_TRUE(whole.lines.IsClosed());

    Shape2D part(&source, 3u, 2u, nullptr);
    ASSERT_EQ(part.points.size(), 3u);
    ASSERT_EQ(part.lines.size(), 2u);
    EXPECT_FALSE(part.lines.IsClosed());
    expectNear(part.points[0]->position, { 0, 10 });
    expectNear(part.points[1]->position, { 0, 0 });
    expectNear(part.points[2]->position, { 10, 0 });
    EXPECT_EQ(part.pointPool.size(), 3u);
}

TEST(ShapeConstructionTest, ChalkPointsStayChalkPointsOfTheNewPattern)
{
    Pattern first;
    Pattern second;
    Shape2D source;
    BuildOutline(source, kSquare);
    delete source.points[1];
    auto* chalk = new ParametricChalkPoint(&first, { 10, 0 }, 0, nullptr, false, 0);
    source.points[1] = chalk;
    source.pointPool[1] = chalk;
    source.lines[0]->endPoint = chalk;
    source.lines[1]->startPoint = chalk;
    Shape2D again;
    again.ownerPattern = &second;
    again.CopyOutlineRange(&source, 0u, 2u);
    auto* copied = dynamic_cast<ParametricChalkPoint*>(again.points[1]);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->owner, &second);
    for (Point* p : again.points)
        delete p;
    for (Line* l : again.lines)
        delete l;
    again.points.clear();
    again.lines.clear();
}

TEST(ShapeConstructionTest, ReferenceCopyOfAPatternIsAReferenceLineWithThePatternsIdentity)
{
    Pattern pattern;
    BuildOutline(pattern, kSquare);
    pattern.tag = ElementTag(QStringLiteral("front"), 4, 5);
    Shape2D reference;
    reference.InitAsReferenceCopy(&pattern);
    EXPECT_EQ(reference.name, QStringLiteral("Reference Line"));
    EXPECT_EQ(reference.tag.key, QStringLiteral("front"));
    EXPECT_EQ(reference.ownerPattern, &pattern);
    ASSERT_EQ(reference.lines.size(), 4u);
    for (const Line* line : reference.lines)
        EXPECT_TRUE(line->dummyShapeLine);
    // The caller fills the pools.
    reference.pointPool.assign(reference.points.begin(), reference.points.end());
    reference.linePool.assign(reference.lines.begin(), reference.lines.end());
}

TEST(ShapeConstructionTest, SimplifiedCopyTurnsStraightCornersIntoCurvePoints)
{
    Shape2D square;
    BuildOutline(square, { { 0, 0 }, { 5, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } });
    std::unique_ptr<Shape2D> copy(square.CreateSimplifiedCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->points.size(), 4u);
    EXPECT_EQ(copy->lines.size(), 4u);
    EXPECT_EQ(copy->lines[0]->curveType, 2);

    Shape2D tiny;
    BuildOutline(tiny, { { 0, 0 }, { 0.01f, 0 } });
    EXPECT_EQ(tiny.CreateSimplifiedCopy(), nullptr);
}

TEST(ShapeConstructionTest, TransformPointsGivesTwinsTheSameLocalPositionButNotTheirSizes)
{
    Shape2D shape(kSquare, nullptr, true, false, false);
    Shape2D twin(kSquare, nullptr, true, false, false);
    shape.SetSymmetricPair(&twin);
    Matrix3 mirror;
    mirror.m[0] = -1.0f;
    shape.TransformPoints(mirror);
    expectNear(twin.points[1]->position, { -10, 0 });
    expectNear(twin.points[1]->sizePositions[0], { 10, 0 });
    expectNear(shape.points[1]->sizePositions[0], { -10, 0 });
}

TEST(ShapeConstructionTest, SelectedLengthCountsAnUnselectedTwinLineOnce)
{
    Shape2D shape(kSquare, nullptr, true, false, false);
    Shape2D twin(kSquare, nullptr, true, false, false);
    shape.SetSymmetricPair(&twin);
    shape.lines[0]->SelectWithoutTwin();
    EXPECT_FLOAT_EQ(shape.GetSelectedLinesLength(true), 20.0f);
    twin.lines[0]->SelectWithoutTwin();
    EXPECT_FLOAT_EQ(shape.GetSelectedLinesLength(true), 10.0f);
    EXPECT_FLOAT_EQ(shape.GetSelectedLinesLength(false), 10.0f);
}

TEST(ShapeConstructionTest, SelectedLength3DFollowsLinkedMeshPointsOnThePatternMesh)
{
    Pattern pattern;
    BuildOutline(pattern, kSquare);
    pattern.Mesh3D::positions = { { 0, 0, 0 }, { 3, 4, 0 }, { 3, 4, 12 } };
    pattern.lines[0]->meshPointIndices = { 0, 1, 2 };
    pattern.lines[0]->meshPointFlags = { true, false, true };
    pattern.lines[0]->SelectWithoutTwin();
    EXPECT_FLOAT_EQ(pattern.GetSelectedLines3DLength(false), 5.0f);
    Shape2D loose(kSquare, nullptr, true, false, false);
    loose.lines[0]->SelectWithoutTwin();
    EXPECT_EQ(loose.GetSelectedLines3DLength(false), 0.0f);
}

} // namespace
