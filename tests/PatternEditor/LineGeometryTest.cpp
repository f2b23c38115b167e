// Queries of a line, its sample segments, and the crossing and containment tests.

#include "PatternEditor/Line.h"

#include "LineFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Tessaly;
using Tessaly::Test::MakeLine;
using Tessaly::Test::PointPool;

namespace {

const Matrix3 kIdentity = Matrix3::Identity();

// A cubic curve through one point at the given height above the middle of a 200 long chord; its
// samples are replaced by a polyline whose middle sample sits exactly at that height.
std::unique_ptr<Line> BulgingLine(PointPool& pool, float bulge)
{
    auto line = MakeLine(pool, { 0, 0 }, { 200, 0 }, { { 100, bulge } }, Line::CubicCurve);
    line->DeleteOwnedObjects();
    for (const Vector2& p : { Vector2 { 0, 0 }, Vector2 { 100, bulge }, Vector2 { 200, 0 } })
        line->samples.push_back(new Point(p, false, 0));
    line->UpdateSampleParameters(kIdentity);
    return line;
}

} // namespace

TEST(LineQueryTest, StraightnessAllowsABulgeOfOneTenth)
{
    PointPool pool;
    EXPECT_TRUE(BulgingLine(pool, 0.1f)->IsStraight());
    EXPECT_FALSE(BulgingLine(pool, 0.11f)->IsStraight());
    EXPECT_TRUE(MakeLine(pool, { 0, 0 }, { 1, 1 }, {}, Line::Straight)->IsStraight());
}

TEST(LineQueryTest, NearnessToPointsStopsAtFiftyFiveHundredths)
{
    PointPool pool;
    auto line = MakeLine(pool, { 0, 0 }, { 100, 0 }, {}, Line::Straight);
    EXPECT_TRUE(line->IsParameterNearEndPoint(kIdentity, 1.0f - 0.0054f));
    EXPECT_FALSE(line->IsParameterNearEndPoint(kIdentity, 1.0f - 0.0056f));
    // Under a transform the distances are measured after it.
    EXPECT_FALSE(line->IsParameterNearEndPoint(MakeTransform2D({}, 0.0f, 2.0f), 1.0f - 0.0054f));

    auto curve = MakeLine(pool, { 0, 0 }, { 200, 0 }, { { 100, 100 } }, Line::Quadratic);
    EXPECT_FALSE(curve->IsParameterNearEndPoint(kIdentity, 0.5f));
    Vector2 onCurve;
    float t = 0.0f;
    curve->FindNearestPoint({ 100, 50 }, onCurve, t);
    curve->curvePoints[0]->position = onCurve + Vector2 { 0.3f, 0 };
    EXPECT_TRUE(curve->IsParameterNearAnyPoint(kIdentity, t));
}

TEST(LineQueryTest, BoundsCoverEndAndCurvePointsButNotSamples)
{
    PointPool pool;
    auto line = MakeLine(pool, { 0, 0 }, { 200, 0 }, { { 100, 100 } }, Line::Quadratic);
    Vector2 lo, hi;
    line->GetBounds(lo, hi, MakeTransform2D({ 10, 20 }));
    EXPECT_EQ(lo, (Vector2 { 10, 20 }));
    EXPECT_EQ(hi, (Vector2 { 210, 120 }));
}

TEST(LineQueryTest, GuidePointsAreCurvePointsOrQuarterPoints)
{
    PointPool pool;
    std::vector<Vector2> guides;
    MakeLine(pool, { 0, 0 }, { 100, 0 }, {}, Line::Straight)->CollectGuidePoints(guides);
    EXPECT_EQ(guides, (std::vector<Vector2> { { 25, 0 }, { 50, 0 }, { 75, 0 } }));
    guides.clear();
    MakeLine(pool, { 0, 0 }, { 100, 0 }, { { 30, 10 }, { 60, 10 } }, Line::CubicCurve)->CollectGuidePoints(guides);
    EXPECT_EQ(guides, (std::vector<Vector2> { { 30, 10 }, { 60, 10 } }));
}

TEST(LineQueryTest, DirectionReferencePointLooksAlongTheLine)
{
    PointPool pool;
    auto straight = MakeLine(pool, { 0, 0 }, { 100, 0 }, {}, Line::Straight);
    Vector2 out;
    straight->GetDirectionReferencePoint(0.0f, out);
    EXPECT_EQ(out, (Vector2 { 100, 0 }));
    straight->GetDirectionReferencePoint(0.5f, out);
    EXPECT_EQ(out, (Vector2 { 0, 0 }));

    auto curve = BulgingLine(pool, 5.0f);
    curve->GetDirectionReferencePoint(0.2f, out);
    EXPECT_EQ(out, (Vector2 { 100, 5 }));
    curve->GetDirectionReferencePoint(1.0f, out);
    EXPECT_EQ(out, (Vector2 { 200, 0 }));
}

TEST(LineQueryTest, NotchPositionsFollowTheirOwnerLine)
{
    PointPool pool;
    auto line = MakeLine(pool, { 0, 0 }, { 100, 0 }, {}, Line::Straight);
    line->notches = { { line.get(), 0.25f }, { nullptr, 0.5f } };
    std::vector<Vector2> out;
    line->CollectNotchPositions(out);
    EXPECT_EQ(out, (std::vector<Vector2> { { 25, 0 }, { 0, 0 } }));
}

TEST(LineQueryTest, PointerSetsCompareBySizeAndMembership)
{
    Line a, b;
    int p = 0, q = 0;
    a.pointerSet = { &p, &p };
    b.pointerSet = { &p, &q };
    EXPECT_TRUE(HaveSamePointerSets(a, b));
    EXPECT_FALSE(HaveSamePointerSets(b, a));
    EXPECT_TRUE(a.PointerSetContains(&p));
    EXPECT_FALSE(a.PointerSetContains(&q));
}

TEST(LineQueryTest, RemovingTheOnlySelectedCurvePointMakesTheLineStraight)
{
    PointPool pool;
    auto line = MakeLine(pool, { 0, 0 }, { 100, 0 }, { { 20, 10 }, { 50, 20 }, { 80, 10 } }, Line::CubicCurve);
    Point* middle = line->curvePoints[1];
    middle->Select();
    line->RemoveSelectedCurvePoints();
    ASSERT_EQ(line->curvePoints.size(), 2u);
    EXPECT_EQ(line->curveType, Line::CubicCurve);
    EXPECT_EQ(middle->position, (Vector2 { 50, 20 })); // removed, not deleted

    line->RemoveCurvePointsByIndex({ 0, 7 });
    ASSERT_EQ(line->curvePoints.size(), 1u);
    EXPECT_EQ(line->curvePoints[0]->position, (Vector2 { 80, 10 }));

    line->SelectWithoutTwin();
    line->curvePoints[0]->Select();
    line->RemoveSelectedCurvePoints();
    EXPECT_EQ(line->curveType, Line::Straight);
    EXPECT_FALSE(line->IsSelected());
}

TEST(LineQueryTest, SegmentsBetweenParametersWalkTheSamplesEitherWay)
{
    PointPool pool;
    auto line = MakeLine(pool, { 0, 0 }, { 300, 0 }, {}, Line::CubicCurve);
    line->curveType = Line::CubicCurve;
    for (const Vector2& p : { Vector2 { 0, 0 }, Vector2 { 100, 0 }, Vector2 { 200, 0 }, Vector2 { 300, 0 } })
        line->samples.push_back(new Point(p, false, 0));
    line->UpdateSampleParameters(kIdentity);

    std::vector<Vector2> out;
    line->CollectSegmentsBetween(0.2f, 0.2f, out);
    EXPECT_TRUE(out.empty());

    line->CollectSegmentsBetween(0.8f, 0.2f, out);
    ASSERT_EQ(out.size(), 6u);
    EXPECT_NEAR(out[0].x, 240.0f, 1e-3f);
    EXPECT_EQ(out[1], (Vector2 { 200, 0 }));
    EXPECT_EQ(out[2], (Vector2 { 200, 0 }));
    EXPECT_EQ(out[3], (Vector2 { 100, 0 }));
    EXPECT_EQ(out[4], (Vector2 { 100, 0 }));
    EXPECT_NEAR(out[5].x, 60.0f, 1e-3f);

    out.clear();
    line->CollectSegmentsBetween(0.1f, 0.9f, out);
    ASSERT_EQ(out.size(), 6u);
    EXPECT_NEAR(out[0].x, 30.0f, 1e-3f);
    EXPECT_EQ(out[1], (Vector2 { 100, 0 }));
    EXPECT_NEAR(out[5].x, 270.0f, 1e-3f);

    out.clear();
    line->CollectSegmentsBetween(0.1f, 0.2f, out);
    EXPECT_EQ(out.size(), 2u);
}

// Intersections

namespace {

struct CrossingCase
{
    const char* name;
    Vector2 a0, a1, b0, b1;
    bool shareStart; // b starts at a's start point object
    bool expected;
};

class StraightCrossingTest : public ::testing::TestWithParam<CrossingCase>
{
};

TEST_P(StraightCrossingTest, MatchesTheTouchAndCrossRules)
{
    const CrossingCase& c = GetParam();
    PointPool pool;
    Point* a0 = pool.Make(c.a0.x, c.a0.y);
    Line a(a0, pool.Make(c.a1.x, c.a1.y));
    Line b(c.shareStart ? a0 : pool.Make(c.b0.x, c.b0.y), pool.Make(c.b1.x, c.b1.y));
    EXPECT_EQ(a.Intersects(b, kIdentity, kIdentity), c.expected);
    EXPECT_EQ(b.Intersects(a, kIdentity, kIdentity), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, StraightCrossingTest,
    ::testing::Values(CrossingCase { "Crossing", { 0, 0 }, { 10, 10 }, { 0, 10 }, { 10, 0 }, false, true },
                      CrossingCase { "Apart", { 0, 0 }, { 10, 0 }, { 0, 1 }, { 10, 1 }, false, false },
                      CrossingCase { "AHairApart", { 0, 0 }, { 10, 0 }, { 5, 1e-6f }, { 5, 10 }, false, true },
                      CrossingCase { "TwoHundredthsApart", { 0, 0 }, { 10, 0 }, { 5, 2e-5f }, { 5, 10 }, false, false },
                      CrossingCase { "EndOnSegment", { 0, 0 }, { 10, 0 }, { 5, 0 }, { 5, 10 }, false, true },
                      CrossingCase {
                          "SameEndPositionOtherPoint", { 0, 0 }, { 10, 0 }, { 0, 0 }, { 0, 10 }, false, true },
                      CrossingCase { "SharedEndPoint", { 0, 0 }, { 10, 0 }, {}, { 0, 10 }, true, false },
                      CrossingCase { "SharedEndPointOverlapping", { 0, 0 }, { 10, 0 }, {}, { 5, 0 }, true, false }),
    [](const ::testing::TestParamInfo<CrossingCase>& info) { return std::string(info.param.name); });

} // namespace

TEST(LineIntersectionTest, CurvesSharingAnEndPointCrossOnlyAwayFromIt)
{
    PointPool pool;
    Point* shared = pool.Make(0, 0);
    Line straight(shared, pool.Make(200, 0));
    Line arch(shared, pool.Make(200, 10), { { 100, 100 } }, Line::Quadratic, ElementTag(), ElementTag());
    EXPECT_FALSE(straight.Intersects(arch, kIdentity, kIdentity));
    EXPECT_FALSE(arch.Intersects(straight, kIdentity, kIdentity));

    Line dipping(shared, pool.Make(200, 10), { { 100, -100 } }, Line::Quadratic, ElementTag(), ElementTag());
    EXPECT_TRUE(straight.Intersects(dipping, kIdentity, kIdentity));
}

TEST(LineIntersectionTest, TransformsBringLinesOfDifferentShapesIntoOneFrame)
{
    PointPool pool;
    Line a(pool.Make(0, 0), pool.Make(10, 0));
    Line b(pool.Make(0, 0), pool.Make(0, 10));
    EXPECT_TRUE(a.Intersects(b, kIdentity, MakeTransform2D({ 5, -5 })));
    EXPECT_FALSE(a.Intersects(b, kIdentity, MakeTransform2D({ 50, -5 })));
}

TEST(LineIntersectionTest, CrossingsAtASampleAreCollectedOnce)
{
    PointPool pool;
    auto curve = MakeLine(pool, { 0, 0 }, { 300, 0 }, {}, Line::CubicCurve);
    curve->curveType = Line::CubicCurve;
    for (const Vector2& p : { Vector2 { 0, 0 }, Vector2 { 100, 0 }, Vector2 { 200, 0 }, Vector2 { 300, 0 } })
        curve->samples.push_back(new Point(p, false, 0));
    curve->UpdateSampleParameters(kIdentity);
    Line across(pool.Make(100, -10), pool.Make(100, 10));
    Line twice(pool.Make(50, -10), pool.Make(250, 10));

    ParameterSet out;
    curve->CollectIntersectionParameters(across, kIdentity, kIdentity, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(*out.begin(), 1.0f / 3.0f, 1e-5f);

    curve->CollectIntersectionParameters(twice, kIdentity, kIdentity, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NEAR(*out.rbegin(), 0.5f, 1e-5f);

    ParameterSet straightOut;
    across.CollectIntersectionParameters(*curve, kIdentity, kIdentity, straightOut);
    ASSERT_EQ(straightOut.size(), 1u);
    EXPECT_NEAR(*straightOut.begin(), 0.5f, 1e-5f);
}

TEST(LineIntersectionTest, RayCrossingsCountAndReportVertexHits)
{
    PointPool pool;
    auto curve = MakeLine(pool, { 0, 0 }, { 0, 300 }, {}, Line::CubicCurve);
    curve->curveType = Line::CubicCurve;
    for (const Vector2& p : { Vector2 { 0, 0 }, Vector2 { 10, 100 }, Vector2 { 0, 200 }, Vector2 { 10, 300 } })
        curve->samples.push_back(new Point(p, false, 0));

    bool touched = false;
    EXPECT_EQ(curve->CountRayCrossingsX({ 50, 50 }, touched), 1);
    EXPECT_FALSE(touched);
    EXPECT_EQ(curve->CountRayCrossingsX({ -50, 50 }, touched), 0);
    curve->CountRayCrossingsX({ 50, 100 }, touched);
    EXPECT_TRUE(touched);

    touched = false;
    EXPECT_EQ(curve->CountRayCrossingsY({ 5, 400 }, touched), 3);

    Line flat(pool.Make(0, 5), pool.Make(10, 5));
    touched = false;
    EXPECT_EQ(flat.CountRayCrossingsX({ 20, 5 }, touched), 0);
    EXPECT_TRUE(touched);
}

TEST(LineIntersectionTest, AClosedOutlineHasAnOddCountInside)
{
    PointPool pool;
    Point* a = pool.Make(0, 0);
    Point* b = pool.Make(100, 0);
    Point* c = pool.Make(50, 80);
    Line bottom(a, b);
    Line right(b, c, { { 90, 50 } }, Line::Quadratic, ElementTag(), ElementTag());
    Line left(c, a);
    auto count = [&](const Vector2& q) {
        bool touched = false;
        return bottom.CountRayCrossingsX(q, touched) + right.CountRayCrossingsX(q, touched)
            + left.CountRayCrossingsX(q, touched);
    };
    EXPECT_EQ(count({ 50, 30 }) % 2, 1);
    EXPECT_EQ(count({ 150, 30 }) % 2, 0);
    EXPECT_EQ(count({ -10, 30 }) % 2, 0);
}
