// Which mesh vertices a seam line sews, the checks of a sewing pair and its fold settings.

#include "PatternEditor/SeamLinePair.h"

#include "PatternEditor/Segment.h"
#include "SeamFixture.h"
#include "Support/MeshInputBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tessaly::Test {
namespace {

class SeamSewingTest : public SeamFixture
{
protected:
    // A seam line over a stretch of the square given by outline fractions.
    static void Place(SeamLine& line, Pattern* piece, float from, float to, bool forward)
    {
        float t0 = 0.0f;
        float t1 = 0.0f;
        Line* a = piece->lines.FindLineAtParameter(from, t0);
        Line* b = piece->lines.FindLineAtParameter(to, t1);
        line.InitSeamAllowance(piece, line.color, a, b, t0, t1, forward);
    }
};

TEST_F(SeamSewingTest, ABackwardLineListsItsSegmentsAndMeshPointsInItsOwnDirection)
{
    Pattern* piece = AddSquare();
    // Segments over the first half of line 0 and its second half, then the rest of the outline.
    auto* a = new Segment(0.0f, 0.125f, piece->lines[0], true, piece, piece);
    auto* b = new Segment(0.125f, 0.25f, piece->lines[0], true, piece, piece);
    auto* c = new Segment(0.25f, 1.0f, piece->lines[1], true, piece, piece);
    a->meshPointIndices = { 17, 18, 19, 20 };
    b->meshPointIndices = { 20, 21, 22 };
    c->meshPointIndices = { 22, 30, 17 };
    piece->segments.push_back(a);
    piece->segments.push_back(b);
    piece->segments.push_back(c);

    SeamLine backward;
    Place(backward, piece, 0.25f, 0.0f, false);
    backward.UpdateSegments(false);
    ASSERT_EQ(backward.segments, std::vector<Segment*>({ b, a }));
    backward.UpdateMeshPointIndexes();
    EXPECT_EQ(backward.meshPointIndexes, std::vector<int32_t>({ 22, 21, 20, 19, 18, 17 }));
    EXPECT_EQ(backward.GetPreviousSegment(a), b);
    EXPECT_EQ(backward.GetPreviousSegment(b), nullptr);
    EXPECT_EQ(backward.GetPreviousSegment(c), nullptr);

    SeamLine forward;
    Place(forward, piece, 0.0f, 0.25f, true);
    forward.UpdateSegments(false);
    forward.UpdateMeshPointIndexes();
    EXPECT_EQ(forward.meshPointIndexes, std::vector<int32_t>({ 17, 18, 19, 20, 21, 22 }));

    // A full loop covers every segment from its beginning round the list.
    SeamLine loop;
    Place(loop, piece, 0.125f, 0.125f, true);
    loop.UpdateSegments(false);
    EXPECT_EQ(loop.segments, std::vector<Segment*>({ b, c, a }));
}

TEST_F(SeamSewingTest, TwoMeshedRectanglesSewnAlongEqualEdgesGetEqualCountsOnBothSides)
{
    auto* left = new Pattern({ { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } });
    auto* right = new Pattern({ { 200, 0 }, { 300, 0 }, { 300, 50 }, { 200, 50 } });
    patterns.push_back(left);
    patterns.push_back(right);
    for (Pattern* piece : { left, right }) {
        piece->MeshResolution = 20.0f;
        PrepareForMeshing(*piece);
        piece->GenerateMesh(false, false);
        ASSERT_GT(piece->Mesh2D::triangleCount, 0u);
    }
    SeamLinePair pair;
    SeamLine& first = pair.firstSeamLine;
    SeamLine& second = pair.secondSeamLine;
    first.InitSeamAllowance(left, first.color, left->lines[0], left->lines[0], 0.0f, 1.0f, true);
    second.InitSeamAllowance(right, second.color, right->lines[2], right->lines[2], 1.0f, 0.0f, false);
    ASSERT_TRUE(pair.IsUsable(false, true));
    for (SeamLine* line : { &first, &second }) {
        line->UpdateSegments(false);
        line->UpdateMeshPointIndexes();
    }
    ASSERT_GE(first.meshPointIndexes.size(), 2u);
    EXPECT_EQ(first.meshPointIndexes.size(), second.meshPointIndexes.size());
    // Both run from the start of the seam to its end: the first side left to right along y = 0,
    // the second, backward, also left to right along its top edge.
    const auto& p = left->Mesh2D::positions;
    const auto& q = right->Mesh2D::positions;
    for (size_t i = 0; i + 1 < first.meshPointIndexes.size(); ++i) {
        EXPECT_LT(p[size_t(first.meshPointIndexes[i])].x, p[size_t(first.meshPointIndexes[i + 1])].x);
        EXPECT_LT(q[size_t(second.meshPointIndexes[i])].x, q[size_t(second.meshPointIndexes[i + 1])].x);
    }
}

TEST_F(SeamSewingTest, FoldAngleAndStrengthReadBackAsSet)
{
    SeamLinePair pair;
    struct Case
    {
        int degrees;
        float stored;
    };
    for (const Case& c : { Case { 180, 0.0f }, Case { 0, -1.0f }, Case { 360, 1.0f } }) {
        pair.SetFoldAngleDegrees(c.degrees);
        EXPECT_NEAR(pair.FoldAngle, c.stored, 1e-6f) << c.degrees;
        EXPECT_EQ(pair.GetFoldAngleDegrees(), c.degrees);
    }
    for (int degrees = 0; degrees <= 360; ++degrees) {
        pair.SetFoldAngleDegrees(degrees);
        ASSERT_EQ(pair.GetFoldAngleDegrees(), degrees);
    }
    pair.SetFoldStrengthSlider(5);
    EXPECT_EQ(pair.BKScale, 1.0f);
    pair.SetFoldStrengthSlider(100);
    EXPECT_EQ(pair.BKScale, 20.0f);
    EXPECT_EQ(pair.GetFoldStrengthSlider(), 100);
    // Not merged: only the value changes.
    pair.SetFoldAngleValue(0.5f);
    EXPECT_EQ(pair.FoldAngle, 0.5f);
}

TEST_F(SeamSewingTest, SeamLinesMoreThanThirtyTimesApartAreNotUsable)
{
    // Fractions of a 128-unit outline are exact.
    Pattern* piece = AddSquare(32.0f);
    Pattern* other = AddSquare(32.0f, 100.0f);
    struct Case
    {
        float firstLength;
        float secondLength;
        bool usable;
    };
    for (const Case& c : { Case { 1.0f, 31.0f, false }, Case { 1.0f, 30.0f, true }, Case { 31.0f, 31.0f, true } }) {
        SeamLinePair pair;
        const float total = 4.0f * 32.0f;
        Place(pair.firstSeamLine, piece, 0.0f, c.firstLength / total, true);
        Place(pair.secondSeamLine, other, 0.0f, c.secondLength / total, true);
        EXPECT_EQ(pair.IsUsable(false, true), c.usable) << c.firstLength << " and " << c.secondLength;
        EXPECT_TRUE(pair.IsUsable(false, false));
        pair.disabled = true;
        EXPECT_FALSE(pair.IsUsable(false, false));
    }
}

TEST_F(SeamSewingTest, OverlapsAndContainmentOnOneOutline)
{
    Pattern* piece = AddSquare();
    SeamLine a;
    SeamLine b;
    SeamLine c;
    Place(a, piece, 0.0f, 0.25f, true);
    Place(b, piece, 0.25f, 0.5f, true);
    Place(c, piece, 0.1f, 0.2f, true);
    EXPECT_FALSE(a.Overlaps(&b, false));
    EXPECT_TRUE(a.Overlaps(&a, false));
    EXPECT_TRUE(a.Overlaps(&c, false));
    EXPECT_TRUE(c.LiesWithin(&a));
    EXPECT_FALSE(a.LiesWithin(&c));
    // A line over the outline's start compares by its own middle.
    SeamLine across;
    SeamLine wide;
    Place(across, piece, 0.9f, 0.1f, true);
    Place(wide, piece, 0.8f, 0.2f, true);
    EXPECT_TRUE(across.LiesWithin(&wide));
    Pattern* other = AddSquare(10.0f, 50.0f);
    SeamLine elsewhere;
    Place(elsewhere, other, 0.0f, 0.25f, true);
    EXPECT_FALSE(a.Overlaps(&elsewhere, false));
    EXPECT_TRUE(a.OverlapsOutlineLine(piece, piece->lines[0]));
    EXPECT_FALSE(a.OverlapsOutlineLine(piece, piece->lines[1]));
}

TEST_F(SeamSewingTest, OneToManySewingSharesTheLineInProportion)
{
    Pattern* one = AddSquare(60.0f);
    Pattern* many = AddSquare(60.0f, 100.0f);
    const float total = 240.0f;
    std::vector<std::unique_ptr<SeamLinePair>> owned;
    SeamLinePairList pairs;
    float at = 0.0f;
    for (float length : { 10.0f, 20.0f, 30.0f }) {
        owned.push_back(std::make_unique<SeamLinePair>());
        Place(owned.back()->secondSeamLine, many, at / total, (at + length) / total, true);
        at += length;
        pairs.push_back(owned.back().get());
    }
    SeamLine line;
    Place(line, one, 0.0f, 0.25f, true);
    pairs.SplitAtParametricLineEnds(pairs, line, false, 0.0f);
    const float expected[3][2] = { { 0.0f, 10.0f }, { 10.0f, 30.0f }, { 30.0f, 60.0f } };
    for (size_t k = 0; k < 3; ++k) {
        const SeamLine& first = pairs[k]->firstSeamLine;
        EXPECT_EQ(first.shape, one);
        EXPECT_NEAR(first.GetStartFraction() * total, expected[k][0], 1e-3f) << k;
        EXPECT_NEAR(first.GetEndFraction() * total, expected[k][1], 1e-3f) << k;
    }
    EXPECT_EQ(pairs[2]->firstSeamLine.endLine, line.endLine);
    EXPECT_EQ(pairs[2]->firstSeamLine.endParameter, line.endParameter);
    // A piece shorter than the snap tolerance is flagged on both of its seam lines.
    pairs.SplitAtParametricLineEnds(pairs, line, false, 15.0f);
    EXPECT_TRUE(pairs[0]->firstSeamLine.oneToManyWarning);
    EXPECT_TRUE(pairs[0]->secondSeamLine.oneToManyWarning);
    EXPECT_FALSE(pairs[2]->firstSeamLine.oneToManyWarning);
    EXPECT_TRUE(pairs.HasOneToManyWarning());
    pairs.clear();
}

TEST_F(SeamSewingTest, ListQueriesLeaveOutThePairBeingDrawn)
{
    Pattern* piece = AddSquare();
    SeamLinePairList pairs;
    EXPECT_FALSE(pairs.AreAllUsable(false));
    SeamLinePair drawn;
    Place(drawn.firstSeamLine, piece, 0.0f, 0.25f, true);
    pairs.push_back(&drawn);
    EXPECT_FALSE(pairs.OverlapsSeamLine(&drawn.firstSeamLine));
    EXPECT_TRUE(pairs.OverlapsOutlineLine(piece, piece->lines[0], false));
    EXPECT_FALSE(pairs.OverlapsOutlineLine(piece, piece->lines[0], true));
    pairs.clear();
}

} // namespace
} // namespace Tessaly::Test
