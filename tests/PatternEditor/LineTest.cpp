// The line's data model: construction, copying, point access and destruction.

#include "PatternEditor/Line.h"

#include "LineFixture.h"
#include "PatternEditor/Fabric.h"

#include <gtest/gtest.h>

using namespace Tessaly;
using Tessaly::Test::MakeLine;
using Tessaly::Test::PointPool;

TEST(LineTest, DefaultsMatchAFreshStraightLine)
{
    Line line;
    EXPECT_EQ(line.curveType, Line::Straight);
    EXPECT_EQ(line.startPoint, nullptr);
    EXPECT_FLOAT_EQ(line.elasticRatio, 0.8f);
    EXPECT_FLOAT_EQ(line.elasticStrength, 10000000.0f);
    EXPECT_FLOAT_EQ(line.tapingWidth, 10.0f);
    EXPECT_EQ(line.curvature, 80);
    EXPECT_EQ(line.linkedMeasureIndex, -1);
    EXPECT_FALSE(line.curvePoints.owns);
    EXPECT_TRUE(line.ownedCurvePoints.owns);
    EXPECT_TRUE(line.samples.empty());
}

TEST(LineTest, PointAtIndexRunsFromStartThroughCurvePointsToEnd)
{
    PointPool pool;
    auto line = MakeLine(pool, { 0, 0 }, { 100, 0 }, { { 30, 20 }, { 70, 20 } }, Line::CubicCurve);
    EXPECT_EQ(line->GetPointAt(0), line->startPoint);
    EXPECT_EQ(line->GetPointAt(1), line->curvePoints[0]);
    EXPECT_EQ(line->GetPointAt(2), line->curvePoints[1]);
    EXPECT_EQ(line->GetPointAt(3), line->endPoint);
    EXPECT_EQ(line->GetPointAt(4), nullptr);
    EXPECT_EQ(line->GetPointAt(-1), nullptr);
}

TEST(LineTest, CurvePointsBuiltByTheLineAreOwnedByItsOwnedListAndSampled)
{
    PointPool pool;
    ElementTag tag(QStringLiteral("key"), 3, 4);
    ElementTag second(QStringLiteral("other"), 9, 1);
    Line line(pool.Make(0, 0), pool.Make(100, 0), { { 50, 40 } }, Line::Quadratic, tag, second);
    ASSERT_EQ(line.curvePoints.size(), 1u);
    EXPECT_FALSE(line.curvePoints.owns);
    EXPECT_EQ(static_cast<std::vector<Point*>&>(line.ownedCurvePoints),
              static_cast<std::vector<Point*>&>(line.curvePoints));
    EXPECT_EQ(line.curvePoints[0]->pointKind, Line::Quadratic);
    EXPECT_FALSE(line.curvePoints[0]->IsSelected());
    EXPECT_EQ(line.label.key, QStringLiteral("key"));
    EXPECT_EQ(line.label.gid, 9);
    EXPECT_EQ(line.label.subGid, 4);
    EXPECT_GE(line.samples.size(), 2u);
    EXPECT_EQ(line.sampleParameters.size(), line.samples.size());
}

TEST(LineTest, CurvedLineFromNoPositionsIsStraight)
{
    PointPool pool;
    auto line = MakeLine(pool, { 0, 0 }, { 10, 0 }, {}, Line::CubicCurve);
    EXPECT_EQ(line->curveType, Line::Straight);
    EXPECT_TRUE(line->curvePoints.empty());
}

TEST(LineTest, RunOfAPointListWrapsRoundAClosedOutline)
{
    PointList outline(true);
    for (const Vector2& p : { Vector2 { 0, 0 }, Vector2 { 10, 0 }, Vector2 { 20, 5 }, Vector2 { 10, 10 } })
        outline.push_back(new Point(p, false, 0));
    outline[3]->sizePositions = { { 10, 10 }, { 11, 11 } };

    Line wrapped(outline, 1, 0, Line::CubicCurve, ElementTag(), ElementTag());
    EXPECT_EQ(wrapped.startPoint, outline[1]);
    EXPECT_EQ(wrapped.endPoint, outline[0]);
    ASSERT_EQ(wrapped.curvePoints.size(), 2u);
    EXPECT_EQ(wrapped.curvePoints[0]->position, (Vector2 { 20, 5 }));
    EXPECT_EQ(wrapped.curvePoints[1]->sizePositions.size(), 2u);

    Line inner(outline, 0, 2, Line::Quadratic, ElementTag(), ElementTag());
    EXPECT_EQ(inner.endPoint, outline[2]);
    ASSERT_EQ(inner.curvePoints.size(), 1u);
    EXPECT_EQ(inner.curvePoints[0]->position, (Vector2 { 10, 0 }));

    Line straight(outline, 2, 3, Line::Straight, ElementTag(), ElementTag());
    EXPECT_EQ(straight.startPoint, outline[2]);
    EXPECT_EQ(straight.endPoint, outline[3]);
    EXPECT_TRUE(straight.curvePoints.empty());

    Line outside(outline, 7, 9, Line::CubicCurve, ElementTag(), ElementTag());
    EXPECT_EQ(outside.startPoint, nullptr);
}

TEST(LineTest, CopySharesEndPointsAndDuplicatesEverythingItOwns)
{
    PointPool pool;
    auto source = MakeLine(pool, { 0, 0 }, { 100, 0 }, { { 50, 40 } }, Line::Quadratic);
    source->seamTaping = true;
    source->tapingFabric = new Fabric();
    source->pins.push_back(new Pin());
    source->pins[0]->groupId = 7;
    source->ownedPins.push_back(source->pins[0]);
    source->notches.push_back({ source.get(), 0.25f });
    source->linkedMeasureIndex = 3;

    Line copy(*source);
    EXPECT_EQ(copy.startPoint, source->startPoint);
    EXPECT_EQ(copy.endPoint, source->endPoint);
    ASSERT_EQ(copy.curvePoints.size(), 1u);
    EXPECT_NE(copy.curvePoints[0], source->curvePoints[0]);
    EXPECT_EQ(copy.curvePoints[0]->position, source->curvePoints[0]->position);
    ASSERT_EQ(copy.samples.size(), source->samples.size());
    EXPECT_NE(copy.samples[0], source->samples[0]);
    ASSERT_NE(copy.tapingFabric, nullptr);
    EXPECT_NE(copy.tapingFabric, source->tapingFabric);
    ASSERT_EQ(copy.pins.size(), 1u);
    EXPECT_NE(copy.pins[0], source->pins[0]);
    EXPECT_NE(copy.pins[0]->id, source->pins[0]->id);
    EXPECT_EQ(copy.pins[0]->groupId, 7);
    ASSERT_EQ(copy.notches.size(), 1u);
    EXPECT_EQ(copy.notches[0].owner, &copy);
    EXPECT_EQ(copy.linkedMeasureIndex, -1); // links to measures stay with the original

    Line plain;
    plain.seamTaping = true;
    plain.tapingFabric = new Fabric();
    auto untaped = MakeLine(pool, { 0, 0 }, { 1, 0 }, {}, Line::Straight);
    plain.CopyFrom(*untaped);
    EXPECT_EQ(plain.tapingFabric, nullptr);
    EXPECT_FALSE(plain.seamTaping);
}

TEST(LineTest, DestroyingALineLeavesItsTwinWithoutOne)
{
    PointPool pool;
    auto a = MakeLine(pool, { 0, 0 }, { 1, 0 }, {}, Line::Straight);
    auto b = MakeLine(pool, { 0, 0 }, { -1, 0 }, {}, Line::Straight);
    a->SetSymmetricPair(b.get());
    a.reset();
    EXPECT_EQ(b->twin, nullptr);
}

TEST(LineTest, APointInBothOwningListsIsDeletedOnce)
{
    PointPool pool;
    auto line = MakeLine(pool, { 0, 0 }, { 100, 0 }, { { 50, 40 } }, Line::Quadratic);
    // Handing the line's own points back with ownership (as an undo record may) must not delete twice.
    PointList handed(true);
    handed.push_back(line->curvePoints[0]);
    line->SetCurvePoints(handed, false);
    handed.owns = false;
    EXPECT_TRUE(line->curvePoints.owns);
    line.reset(); // the sanitizer build catches a second delete
}
