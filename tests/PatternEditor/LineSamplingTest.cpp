// Sampling of every curve type, the interpolating spline, parameters and the lines built at once.

#include "PatternEditor/Line.h"

#include "LineFixture.h"
#include "Common/VectorMath.h"
#include "PatternEditor/LineSpline.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tessaly;
using Tessaly::Test::DistanceToCircle;
using Tessaly::Test::MakeLine;
using Tessaly::Test::PointPool;

namespace {

struct CountCase
{
    const char* name;
    Vector2 e0, e1, e2, e3;
    int expected;
};

class SampleCountTest : public ::testing::TestWithParam<CountCase>
{
};

TEST_P(SampleCountTest, FollowsLengthAndCurvature)
{
    const CountCase& c = GetParam();
    EXPECT_EQ(Line::ComputeSampleCount(c.e0, c.e1, c.e2, c.e3), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Segments, SampleCountTest,
    ::testing::Values(
        CountCase { "Straight40", { 0, 0 }, { 40.0f / 3, 0 }, { 80.0f / 3, 0 }, { 40, 0 }, 2 },
        CountCase { "Straight500", { 0, 0 }, { 500.0f / 3, 0 }, { 1000.0f / 3, 0 }, { 500, 0 }, 10 },
        CountCase { "Straight5000", { 0, 0 }, { 5000.0f / 3, 0 }, { 10000.0f / 3, 0 }, { 5000, 0 }, 30 },
        CountCase { "EndsCloserThanOne", { 0, 0 }, { 300, 300 }, { -300, 300 }, { 0.5f, 0 }, 2 },
        // One radian of a circle of radius 10: nine chords leave more than 0.1 of area, ten do not.
        CountCase { "OneRadianOfRadiusTen",
                    { 10, 0 },
                    { 9.44957f, 3.27195f },
                    { 7.85887f, 6.18370f },
                    { 5.40302f, 8.41471f },
                    10 },
        CountCase { "QuarterCircleNeedsTheMost", { 100, 0 }, { 86.60254f, 50 }, { 50, 86.60254f }, { 0, 100 }, 30 },
        // A tight turn is capped.
        CountCase { "TightTurnCapped", { 0, 0 }, { 1000, 1 }, { 1000, -1 }, { 1, 0 }, 30 }),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

void ExpectParametersRunFromZeroToOne(const Line& line)
{
    ASSERT_EQ(line.sampleParameters.size(), line.samples.size());
    ASSERT_FALSE(line.sampleParameters.empty());
    EXPECT_EQ(line.sampleParameters.front(), 0.0f);
    EXPECT_EQ(line.sampleParameters.back(), 1.0f);
    for (size_t i = 1; i < line.sampleParameters.size(); ++i) {
        EXPECT_GE(line.sampleParameters[i], line.sampleParameters[i - 1]);
        EXPECT_TRUE(std::isfinite(line.sampleParameters[i]));
    }
}

} // namespace

TEST(LineSamplingTest, StraightLinesKeepNoSamples)
{
    PointPool pool;
    Line line(pool.Make(0, 0), pool.Make(10, 0));
    line.UpdateSamples();
    EXPECT_TRUE(line.samples.empty());
    EXPECT_FLOAT_EQ(line.GetLength(Matrix3::Identity()), 10.0f);
}

TEST(LineSamplingTest, QuadraticCurveWithCloseEndsHasOnlyItsEnds)
{
    PointPool pool;
    auto line = MakeLine(pool, { 0, 0 }, { 0.5f, 0 }, { { 40, 60 } }, Line::Quadratic);
    ASSERT_EQ(line->samples.size(), 2u);
    EXPECT_EQ(line->samples[0]->position, (Vector2 { 0, 0 }));
    EXPECT_EQ(line->samples[1]->position, (Vector2 { 0.5f, 0 }));
}

TEST(LineSamplingTest, NearlyStraightQuadraticCurvesGetTheirLengthCount)
{
    PointPool pool;
    auto line = MakeLine(pool, { 0, 0 }, { 500, 0 }, { { 250, 0.0001f } }, Line::Quadratic);
    EXPECT_EQ(line->samples.size(), 10u);
    ExpectParametersRunFromZeroToOne(*line);
}

TEST(LineSamplingTest, QuadraticSamplesFollowTheBezierCurve)
{
    PointPool pool;
    auto line = MakeLine(pool, { 0, 0 }, { 200, 0 }, { { 100, 200 } }, Line::Quadratic);
    ASSERT_GT(line->samples.size(), 2u);
    EXPECT_EQ(line->samples.front()->position, (Vector2 { 0, 0 }));
    EXPECT_EQ(line->samples.back()->position, (Vector2 { 200, 0 }));
    // B(0.5) = (100, 100): the middle of the curve is reached.
    Vector2 near;
    float t = 0.0f;
    line->FindNearestPoint({ 100, 100 }, near, t);
    EXPECT_LT(Length(near - Vector2 { 100, 100 }), 0.5f);
    EXPECT_NEAR(t, 0.5f, 0.02f);
}

TEST(LineSamplingTest, CubicBezierChainsShareTheirJoiningPoint)
{
    PointPool pool;
    auto one = MakeLine(pool, { 0, 0 }, { 300, 0 }, { { 100, 100 }, { 200, 100 } }, Line::CubicBezier);
    ASSERT_GE(one->samples.size(), 2u);
    EXPECT_EQ(one->samples.front()->position, (Vector2 { 0, 0 }));
    EXPECT_EQ(one->samples.back()->position, (Vector2 { 300, 0 }));

    auto two = MakeLine(pool, { 0, 0 }, { 600, 0 },
                        { { 100, 100 }, { 200, 100 }, { 300, 0 }, { 400, -100 }, { 500, -100 } }, Line::CubicBezier);
    EXPECT_EQ(two->samples.front()->position, (Vector2 { 0, 0 }));
    EXPECT_EQ(two->samples.back()->position, (Vector2 { 600, 0 }));
    int atMiddle = 0;
    for (const Point* s : two->samples)
        atMiddle += Length(s->position - Vector2 { 300, 0 }) < 1e-3f ? 1 : 0;
    EXPECT_EQ(atMiddle, 1);
    ExpectParametersRunFromZeroToOne(*two);
}

TEST(LineSamplingTest, CubicBezierWithoutCurvePointsHasNoSamples)
{
    PointPool pool;
    Line line(pool.Make(0, 0), pool.Make(10, 0));
    line.curveType = Line::CubicBezier;
    line.UpdateSamples();
    EXPECT_TRUE(line.samples.empty());
    EXPECT_TRUE(line.sampleParameters.empty());
}

TEST(LineSamplingTest, CubicCurveWhoseOnlyCurvePointSitsOnTheEndHasNoSamples)
{
    PointPool pool;
    auto line = MakeLine(pool, { 0, 0 }, { 100, 0 }, { { 100, 0 } }, Line::CubicCurve);
    EXPECT_TRUE(line->samples.empty());
    EXPECT_FLOAT_EQ(line->GetLength(Matrix3::Identity()), 100.0f);
}

TEST(LineSamplingTest, SemicircleGetsOneSamplePerTwoUnitsPlusItsEnd)
{
    PointPool pool;
    auto arc = MakeLine(pool, { -100, 0 }, { 100, 0 }, { { 0, 100 } }, Line::Arc);
    ASSERT_EQ(arc->samples.size(), 158u);
    for (const Point* s : arc->samples) {
        EXPECT_LT(DistanceToCircle(s->position, { 0, 0 }, 100.0f), 1e-3f);
        EXPECT_GT(s->position.y, -1e-3f); // the arc passes through its middle point, not below
    }
    EXPECT_EQ(arc->samples.back()->position, (Vector2 { 100, 0 }));
    ExpectParametersRunFromZeroToOne(*arc);
    EXPECT_NEAR(arc->GetLength(Matrix3::Identity()), 100.0f * kPi, 0.1f);
}

TEST(LineSamplingTest, ArcThroughThreePointsAndCollinearPointsKeepOldSamples)
{
    PointPool pool;
    auto arc = MakeLine(pool, { 0, 0 }, { 1000, 0 }, { { 500, 300 } }, Line::Arc);
    ASSERT_GT(arc->samples.size(), 2u);
    // Centre (500, -266.67), radius 566.67.
    for (const Point* s : arc->samples)
        EXPECT_LT(DistanceToCircle(s->position, { 500, -266.6667f }, 566.6667f), 0.05f);
    const std::vector<Point*> before = arc->samples;

    arc->curvePoints[0]->position = { 500, 0 };
    arc->UpdateSamples();
    EXPECT_EQ(arc->samples, before);
}

TEST(LineSamplingTest, AlmostCollinearArcHasABoundedSampleCount)
{
    PointPool pool;
    auto arc = MakeLine(pool, { 0, 0 }, { 1000, 0.0f }, { { 500, 0.00003f } }, Line::Arc);
    EXPECT_LE(arc->samples.size(), 100001u);
    ExpectParametersRunFromZeroToOne(*arc);
}

TEST(LineSamplingTest, SplineThroughCollinearEvenPointsIsStraight)
{
    PointPool pool;
    auto line = MakeLine(pool, { 0, 0 }, { 400, 400 }, { { 200, 200 } }, Line::CubicCurve);
    ASSERT_GE(line->samples.size(), 2u);
    for (const Point* s : line->samples)
        EXPECT_NEAR(s->position.x, s->position.y, 1e-3f);
    EXPECT_TRUE(line->IsStraight());
}

TEST(LineSamplingTest, SplinePassesThroughEveryPoint)
{
    PointPool pool;
    const std::vector<Vector2> through { { 100, 80 }, { 250, -40 }, { 400, 60 } };
    auto line = MakeLine(pool, { 0, 0 }, { 500, 0 }, through, Line::CubicCurve);
    for (const Vector2& p : through) {
        Vector2 near;
        float t = 0.0f;
        line->FindNearestPoint(p, near, t);
        EXPECT_LT(Length(near - p), 1e-3f);
    }
    ExpectParametersRunFromZeroToOne(*line);
}

TEST(LineSamplingTest, SplineSegmentShorterThanOneGetsOnlyItsEnd)
{
    PointPool pool;
    Line line(pool.Make(0, 0), pool.Make(100, 0.5f));
    line.SampleCubicCurve({ { 0, 0 }, { 100, 0 }, { 100.5f, 0.5f } });
    ASSERT_GE(line.samples.size(), 3u);
    EXPECT_EQ(line.samples[line.samples.size() - 2]->position, (Vector2 { 100, 0 }));
    EXPECT_EQ(line.samples.back()->position, (Vector2 { 100.5f, 0.5f }));
}

TEST(LineSamplingTest, CoincidentSplinePointsGiveFiniteSamples)
{
    PointPool pool;
    auto line = MakeLine(pool, { 0, 0 }, { 300, 0 }, { { 100, 50 }, { 100, 50 }, { 200, -50 } }, Line::CubicCurve);
    ASSERT_GE(line->samples.size(), 2u);
    for (const Point* s : line->samples)
        EXPECT_TRUE(std::isfinite(s->position.x) && std::isfinite(s->position.y));
    ExpectParametersRunFromZeroToOne(*line);
}

TEST(LineSamplingTest, SplineTangentsOfEvenStraightPointsAreTheChords)
{
    std::vector<Vector2> chords, starts, ends;
    ComputeSplineTangents({ { 0, 0 }, { 10, 0 }, { 20, 0 }, { 30, 0 } }, chords, starts, ends);
    ASSERT_EQ(chords.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        // Ten sweeps come close to the exact solution, not onto it.
        EXPECT_NEAR(starts[k].x, 10.0f, 0.05f);
        EXPECT_NEAR(ends[k].x, 10.0f, 0.05f);
        EXPECT_EQ(starts[k].y, 0.0f);
    }
}

TEST(LineSamplingTest, ParametersAreNormalisedUnderAnyTransform)
{
    PointPool pool;
    auto line = MakeLine(pool, { 0, 0 }, { 200, 0 }, { { 100, 200 } }, Line::Quadratic);
    Matrix3 squash = MakeTransform2D({ 5, 5 });
    squash(1, 1) = 0.1f;
    line->UpdateSampleParameters(squash);
    ExpectParametersRunFromZeroToOne(*line);
    // Squashed flat, the middle of the curve lies half way along.
    EXPECT_NEAR(line->GetPointAtParameter(0.5f).x, 100.0f, 2.0f);

    // All samples on one spot: the parameters are spread evenly rather than divided by zero.
    for (Point* s : line->samples)
        s->position = { 1, 1 };
    line->UpdateSampleParameters(Matrix3::Identity());
    ExpectParametersRunFromZeroToOne(*line);
    EXPECT_FLOAT_EQ(line->sampleParameters[1], 1.0f / float(line->samples.size() - 1));
}

TEST(LineSamplingTest, RangeParametersAreExactAtTheEnds)
{
    Line line;
    line.startParameter = 0.1f;
    line.endParameter = 0.7f;
    EXPECT_EQ(line.ToRangeParameter(0.0f), 0.1f);
    EXPECT_EQ(line.ToRangeParameter(1.0f), 0.7f);
    EXPECT_NEAR(line.ToRangeParameter(0.5f), 0.4f, 1e-6f);
    EXPECT_NEAR(line.ToLocalParameter(0.4f), 0.5f, 1e-6f);
    line.alternativeStartParameter = 0.5f;
    line.alternativeEndParameter = 1.0f;
    EXPECT_NEAR(line.ToLocalAlternativeParameter(0.75f), 0.5f, 1e-6f);

    line.endParameter = 0.1f; // an empty range has no inside
    EXPECT_EQ(line.ToLocalParameter(0.1f), 0.0f);
}

TEST(LineSamplingTest, PointAtParameterExtrapolatesPastTheEnds)
{
    PointPool pool;
    auto line = MakeLine(pool, { 0, 0 }, { 500, 0 }, { { 250, 0.0001f } }, Line::Quadratic);
    const Vector2 beyond = line->GetPointAtParameter(1.5f);
    EXPECT_NEAR(beyond.x, 750.0f, 1.0f);
    EXPECT_NEAR(line->GetPointAtParameter(0.5f).x, 250.0f, 0.5f);

    Line straight(pool.Make(0, 0), pool.Make(10, 0));
    EXPECT_EQ(straight.GetPointAtParameter(-0.5f), (Vector2 { -5, 0 }));
}

TEST(LineSamplingTest, SharpestSampleNeedsAnInteriorSample)
{
    PointPool pool;
    auto flat = MakeLine(pool, { 0, 0 }, { 0.5f, 0 }, { { 1, 1 } }, Line::Quadratic);
    int index = 7;
    flat->FindSharpestSample(0.0f, 1.0f, index);
    EXPECT_EQ(index, -1);

    auto peak = MakeLine(pool, { 0, 0 }, { 200, 0 }, { { 100, 400 } }, Line::Quadratic);
    peak->FindSharpestSample(0.0f, 1.0f, index);
    ASSERT_GT(index, 0);
    EXPECT_NEAR(peak->sampleParameters[size_t(index)], 0.5f, 0.05f);
}

TEST(LineSamplingTest, CurvePointSpanTellsWhereANewPointBelongs)
{
    PointPool pool;
    auto line = MakeLine(pool, { 0, 0 }, { 400, 0 }, { { 100, 80 }, { 300, 80 } }, Line::CubicCurve);
    int index = -1;
    line->FindCurvePointSpan(line->GetPointAtParameter(0.05f), index);
    EXPECT_EQ(index, 0);
    line->FindCurvePointSpan(line->GetPointAtParameter(0.5f), index);
    EXPECT_EQ(index, 1);
    line->FindCurvePointSpan(line->GetPointAtParameter(0.95f), index);
    EXPECT_EQ(index, 2);
}

TEST(LineSamplingTest, CornerRefinementCollectsParametersAroundTheSharpestSample)
{
    PointPool pool;
    auto line = MakeLine(pool, { 0, 0 }, { 400, 0 }, { { 200, 300 } }, Line::CubicCurve);
    ParameterSet out;
    EXPECT_TRUE(line->CollectCornerParameters(1, 0.3f, 1.0f, out));
    EXPECT_FALSE(out.empty());
    for (float t : out) {
        EXPECT_GT(t, 0.3f);
        EXPECT_LT(t, 1.0f);
    }
    EXPECT_FALSE(line->CollectCornerParameters(0, 0.0f, 1.0f, out));
    EXPECT_FALSE(line->CollectCornerParameters(2, 0.0f, 1.0f, out));
}

TEST(LineSamplingTest, CornerRefinementEndsWhenTheSampleStepIsZero)
{
    PointPool pool;
    Line line(pool.Make(0, 0), pool.Make(20, 0));
    line.curveType = Line::CubicCurve;
    Point corner({ 10, 10 }, false, 2);
    line.curvePoints.push_back(&corner);
    for (const Vector2& p : { Vector2 { 0, 0 }, Vector2 { 0, 0 }, Vector2 { 10, 10 }, Vector2 { 20, 0 } })
        line.samples.push_back(new Point(p, false, 0));
    line.sampleParameters = { 0.0f, 0.0f, 0.5f, 1.0f };
    ParameterSet out;
    EXPECT_TRUE(line.CollectCornerParameters(1, 0.5f, 1.0f, out));
    line.curvePoints.clear();
}

TEST(LineSamplingTest, CurveThroughPointsMakesTheLineAndItsTwinCubic)
{
    PointPool pool;
    Line line;
    Line twin;
    line.SetSymmetricPair(&twin);
    Point* a = pool.Make(0, 0);
    Point* b = pool.Make(100, 0);
    line.SetCurveThroughPoints(a, b, { { 10, 10 }, { 20, 5 } }, MakeTransform2D({ 30, 0 }, 0.0f, 2.0f));
    EXPECT_EQ(line.curveType, Line::CubicCurve);
    EXPECT_EQ(twin.curveType, Line::CubicCurve);
    EXPECT_TRUE(twin.curvePoints.empty());
    ASSERT_EQ(line.curvePoints.size(), 2u);
    EXPECT_EQ(line.curvePoints[0]->position, (Vector2 { 50, 20 }));
    EXPECT_EQ(line.curvePoints[1]->outlineIndex, 1);
    EXPECT_EQ(line.ownedCurvePoints.size(), 2u);
    EXPECT_GE(line.samples.size(), 2u);

    line.SetCurveThroughPoints(a, b, {}, Matrix3::Identity());
    EXPECT_EQ(line.curveType, Line::Straight);
    EXPECT_EQ(twin.curveType, Line::Straight);
    EXPECT_EQ(line.startPoint, a);
    EXPECT_EQ(line.endPoint, b);
    line.ReleaseSymmetricPair();
}

TEST(LineSamplingTest, CurveThroughPointsLeavesNewPointsToAGivenList)
{
    PointPool pool;
    Line line;
    PointList holder(true);
    line.SetCurveThroughPoints(pool.Make(0, 0), pool.Make(100, 0), { { 50, 30 } }, Matrix3::Identity(), &holder);
    EXPECT_EQ(holder.size(), 1u);
    EXPECT_TRUE(line.ownedCurvePoints.empty());
    EXPECT_TRUE(line.samples.empty());
    line.curvePoints.clear();
}

TEST(LineSamplingTest, ImportRecordsBuildLinesOnTheShapePoints)
{
    PointList shape(true);
    for (const Vector2& p : { Vector2 { 0, 0 }, Vector2 { 50, 40 }, Vector2 { 100, 0 }, Vector2 { 50, -50 } })
        shape.push_back(new Point(p, false, 5));
    LineImportRecord record;
    record.tag = ElementTag(QStringLiteral("seam"), 1, 2);
    record.curveType = Line::Quadratic;
    record.points = { { { 0, 0 }, {} }, { { 50, 40 }, { { 50, 40 }, { 52, 42 } } }, { { 100, 0 }, {} } };

    Line quadratic;
    quadratic.InitFromImportRecord(record, 0, 2, shape, true, false, 17);
    EXPECT_EQ(quadratic.label.gid, 17);
    EXPECT_EQ(quadratic.label.subGid, 2);
    EXPECT_EQ(quadratic.startPoint, shape[0]);
    EXPECT_EQ(quadratic.endPoint, shape[2]);
    ASSERT_EQ(quadratic.curvePoints.size(), 1u);
    EXPECT_EQ(quadratic.curvePoints[0]->sizePositions.size(), 2u);
    EXPECT_EQ(shape[0]->pointKind, 0);
    EXPECT_EQ(shape[1]->pointKind, 1);

    record.points.resize(1);
    Line single;
    single.InitFromImportRecord(record, 0, 2, shape, true, false, 17);
    EXPECT_EQ(single.curveType, Line::Quadratic);
    EXPECT_EQ(single.startPoint, nullptr);
    EXPECT_TRUE(single.curvePoints.empty());

    // The last line of a closed outline ends at the first point.
    LineImportRecord closing;
    closing.curveType = Line::CubicCurve;
    closing.points = { { { 100, 0 }, {} }, { { 50, -50 }, {} }, { { 0, 0 }, {} } };
    Line last;
    last.InitFromImportRecord(closing, 2, 4, shape, true, true, 1);
    EXPECT_EQ(last.endPoint, shape[0]);
    EXPECT_EQ(last.curvePoints.size(), 2u);
    Line open;
    open.InitFromImportRecord(closing, 2, 4, shape, false, true, 1);
    EXPECT_EQ(open.curvePoints.size(), 1u);

    Line outside;
    outside.InitFromImportRecord(closing, 9, 1, shape, true, false, 1);
    EXPECT_EQ(outside.startPoint, nullptr);
}
