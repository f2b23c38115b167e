// Twin pairing, selection across twins, and curve-point editing on a line and its twin.

#include "PatternEditor/Line.h"

#include "LineFixture.h"

#include <gtest/gtest.h>

using namespace Tessaly;
using Tessaly::Test::MakeLine;
using Tessaly::Test::PointPool;

namespace {

// Two mirror lines with paired curve points, as the shape pairing leaves them.
class TwinLines : public ::testing::Test
{
protected:
    TwinLines()
    {
        left = MakeLine(pool, { 0, 0 }, { 0, 100 }, { { -30, 30 }, { -30, 70 } }, Line::CubicCurve);
        right = MakeLine(pool, { 0, 0 }, { 0, 100 }, { { 30, 30 }, { 30, 70 } }, Line::CubicCurve);
        left->SetSymmetricPair(right.get());
    }
    ~TwinLines() override
    {
        left->ReleaseSymmetricPair();
        left.reset();
        right.reset();
    }

    PointPool pool;
    std::unique_ptr<Line> left;
    std::unique_ptr<Line> right;
};

} // namespace

TEST_F(TwinLines, PairingLinksLinesAndCurvePointsBothWays)
{
    EXPECT_EQ(left->twin, right.get());
    EXPECT_EQ(right->twin, left.get());
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(left->curvePoints[i]->twin, right->curvePoints[i]);
        EXPECT_EQ(right->curvePoints[i]->twin, left->curvePoints[i]);
    }
    EXPECT_EQ(left->startPoint->twin, nullptr); // end points are the shape's to pair
}

TEST_F(TwinLines, SelectingRefusesWhileTheTwinIsSelectedButStillTriesEachCurvePoint)
{
    right->SelectWithoutTwin();
    right->curvePoints[1]->DeselectWithoutTwin();
    left->Select();
    EXPECT_FALSE(left->IsSelected());
    EXPECT_FALSE(left->curvePoints[0]->IsSelected()); // its twin point is selected
    EXPECT_TRUE(left->curvePoints[1]->IsSelected());
}

TEST_F(TwinLines, DeselectingOneSideDeselectsBothWithTheirCurvePoints)
{
    left->SelectWithoutTwin();
    right->SelectWithoutTwin();
    left->Deselect();
    EXPECT_FALSE(left->IsSelected());
    EXPECT_FALSE(right->IsSelected());
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(left->curvePoints[i]->IsSelected());
        EXPECT_FALSE(right->curvePoints[i]->IsSelected());
    }
}

TEST_F(TwinLines, HighlightIsRefusedOnlyWhileTheTwinIsSelected)
{
    right->Highlight();
    left->Highlight();
    EXPECT_TRUE(left->IsHighlighted());
    left->Unhighlight();
    right->SelectWithoutTwin();
    left->Highlight();
    EXPECT_FALSE(left->IsHighlighted());
}

TEST_F(TwinLines, ReleasingUnpairsTheLinesAndAllTheirCurvePoints)
{
    EXPECT_EQ(left->ReleaseSymmetricPair(), right.get());
    EXPECT_EQ(left->twin, nullptr);
    EXPECT_EQ(right->twin, nullptr);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(left->curvePoints[i]->twin, nullptr);
        EXPECT_EQ(right->curvePoints[i]->twin, nullptr);
    }
}

TEST(LineTwinTest, ReleasingALineWithoutATwinTouchesNothing)
{
    PointPool pool;
    auto line = MakeLine(pool, { 0, 0 }, { 100, 0 }, { { 50, 50 } }, Line::Quadratic);
    Point other({ 1, 1 }, false, 1);
    line->curvePoints[0]->SetSymmetricPair(&other);
    EXPECT_EQ(line->ReleaseSymmetricPair(), nullptr);
    EXPECT_EQ(line->curvePoints[0]->twin, &other);
    line->curvePoints[0]->ReleaseSymmetricPair();
}

TEST(LineTwinTest, PairingLinesOfDifferentCurvePointCountsLeavesThePointsAlone)
{
    PointPool pool;
    auto three = MakeLine(pool, { 0, 0 }, { 100, 0 }, { { 20, 5 }, { 50, 9 }, { 80, 5 } }, Line::CubicCurve);
    auto four = MakeLine(pool, { 0, 0 }, { 100, 0 }, { { 20, 5 }, { 40, 9 }, { 60, 9 }, { 80, 5 } }, Line::CubicCurve);
    three->SetSymmetricPair(four.get());
    EXPECT_EQ(three->twin, four.get());
    EXPECT_EQ(four->twin, three.get());
    for (const Point* p : three->curvePoints)
        EXPECT_EQ(p->twin, nullptr);
    three->ReleaseSymmetricPair();
}

TEST(LineTwinTest, PairingAgainDoesNotReleaseTheEarlierTwin)
{
    PointPool pool;
    auto p = MakeLine(pool, { 0, 0 }, { 1, 0 }, {}, Line::Straight);
    auto q = MakeLine(pool, { 0, 0 }, { -1, 0 }, {}, Line::Straight);
    auto r = MakeLine(pool, { 0, 0 }, { 0, 1 }, {}, Line::Straight);
    p->SetSymmetricPair(q.get());
    p->SetSymmetricPair(r.get());
    EXPECT_EQ(p->twin, r.get());
    EXPECT_EQ(r->twin, p.get());
    EXPECT_EQ(q->twin, p.get());
    q->twin = nullptr;
    p->ReleaseSymmetricPair();
}

// Editing

TEST_F(TwinLines, AppendingAPointWithoutTwinMakesOnePairedUnselectedCopyOnTheTwin)
{
    Point* added = pool.Make(-10, 90);
    added->Select();
    left->AppendCurvePoint(added, nullptr, true);
    ASSERT_EQ(right->curvePoints.size(), 3u);
    Point* made = right->curvePoints[2];
    EXPECT_NE(made, added);
    EXPECT_EQ(made->twin, added);
    EXPECT_EQ(added->twin, made);
    EXPECT_FALSE(made->IsSelected());
    EXPECT_TRUE(added->IsSelected());
    EXPECT_EQ(made->position, added->position); // the shape mirrors it afterwards

    left->AppendCurvePoint(added, nullptr, true);
    ASSERT_EQ(right->curvePoints.size(), 4u);
    EXPECT_EQ(right->curvePoints[3], made);
    added->ReleaseSymmetricPair();
}

TEST_F(TwinLines, InsertSetAndClearReachTheTwinOnlyWhenAsked)
{
    Point* inserted = pool.Make(-40, 50);
    left->InsertCurvePoint(1, inserted, false);
    EXPECT_EQ(left->curvePoints.size(), 3u);
    EXPECT_EQ(right->curvePoints.size(), 2u);
    left->RemoveCurvePointsByIndex({ 1 });
    ASSERT_EQ(left->curvePoints.size(), 2u);

    left->InsertCurvePoint(1, inserted, true);
    ASSERT_EQ(right->curvePoints.size(), 3u);
    EXPECT_EQ(right->curvePoints[1]->twin, inserted);

    Point* replacement = pool.Make(-35, 40);
    left->SetCurvePoint(0, replacement, true);
    EXPECT_EQ(left->curvePoints[0], replacement);
    EXPECT_EQ(right->curvePoints[0]->twin, replacement);

    left->UpdatePointIndices(true);
    EXPECT_EQ(right->curvePoints[2]->outlineIndex, 2);

    left->ClearCurvePoints(true);
    EXPECT_TRUE(left->curvePoints.empty());
    EXPECT_TRUE(right->curvePoints.empty());
    inserted->ReleaseSymmetricPair();
    replacement->ReleaseSymmetricPair();
}

TEST_F(TwinLines, SetCurvePointsTakesOwnershipOnThisSideOnly)
{
    PointList handed(true);
    handed.push_back(new Point({ -20, 50 }, false, 2));
    left->SetCurvePoints(handed, true);
    handed.owns = false; // handed over
    EXPECT_TRUE(left->curvePoints.owns);
    EXPECT_FALSE(right->curvePoints.owns);
    ASSERT_EQ(right->curvePoints.size(), 1u);
    EXPECT_EQ(right->curvePoints[0]->twin, left->curvePoints[0]);
}

TEST_F(TwinLines, MakingStraightKeepsThePointsAlive)
{
    Point* first = left->curvePoints[0];
    const size_t owned = left->ownedCurvePoints.size();
    left->MakeStraight(true);
    EXPECT_EQ(left->curveType, Line::Straight);
    EXPECT_EQ(right->curveType, Line::Straight);
    EXPECT_TRUE(left->curvePoints.empty());
    EXPECT_TRUE(left->samples.empty());
    EXPECT_EQ(left->ownedCurvePoints.size(), owned);
    EXPECT_EQ(first->position, (Vector2 { -30, 30 })); // still a live point
}

TEST_F(TwinLines, MakingQuadraticUsesTheControlPointsTwin)
{
    Point* control = left->curvePoints[1];
    left->MakeQuadratic(control, true);
    EXPECT_EQ(left->curveType, Line::Quadratic);
    EXPECT_EQ(right->curveType, Line::Quadratic);
    ASSERT_EQ(right->curvePoints.size(), 1u);
    EXPECT_EQ(right->curvePoints[0], control->twin);
    left->UpdateSamples();
    EXPECT_GE(left->samples.size(), 2u);
}

TEST(LineEditingTest, SizeIndexPastTheLastSizeTakesTheLastPosition)
{
    PointPool pool;
    auto line = MakeLine(pool, { 0, 0 }, { 100, 0 }, { { 50, 50 } }, Line::Quadratic);
    line->curvePoints[0]->sizePositions = { { 50, 50 }, { 50, 60 }, { 50, 70 } };
    line->SetSizeIndex(9, false);
    EXPECT_EQ(line->curvePoints[0]->position, (Vector2 { 50, 70 }));
    line->SetSizeIndex(1, false);
    EXPECT_EQ(line->curvePoints[0]->position, (Vector2 { 50, 60 }));
}

TEST(LineEditingTest, AddedMovedAndRemovedCurvePointsReshapeTheSamples)
{
    PointPool pool;
    auto line = MakeLine(pool, { 0, 0 }, { 400, 0 }, { { 100, 60 } }, Line::CubicCurve);
    auto nearestTo = [&line](const Vector2& p) {
        Vector2 near;
        float t = 0.0f;
        line->FindNearestPoint(p, near, t);
        return Length(near - p);
    };

    Point* added = pool.Make(300, -80);
    int index = -1;
    line->FindCurvePointSpan(added->position, index);
    EXPECT_EQ(index, 1);
    line->InsertCurvePoint(index, added, false);
    line->UpdateSamples();
    EXPECT_LT(nearestTo({ 300, -80 }), 1e-3f);

    added->Move({ 0, -40 }, false);
    line->UpdateSamples();
    EXPECT_LT(nearestTo({ 300, -120 }), 1e-3f);
    EXPECT_GT(nearestTo({ 300, -80 }), 10.0f);

    added->Select();
    line->curvePoints[0]->Select();
    line->RemoveSelectedCurvePoints();
    EXPECT_EQ(line->curveType, Line::Straight);
    EXPECT_TRUE(line->curvePoints.empty());
    EXPECT_FALSE(line->IsSelected());
    line->MakeStraight(false);
    EXPECT_TRUE(line->samples.empty());
}
