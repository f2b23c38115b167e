#include "PatternEditor/LineListQueries.h"

#include "PatternEditor/Line.h"
#include "PatternEditor/Point.h"
#include "ShapeBuilder.h"
#include "Support/MessageSpy.h"

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

// A 10 x 10 square: four straight lines of length 10, parameters 0, 0.25, 0.5, 0.75, 1.
class LineListQueriesTest : public ::testing::Test
{
protected:
    void SetUp() override { Tessaly::Test::BuildOutline(square, { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } }); }
    Shape2D square;
};

TEST_F(LineListQueriesTest, ParameterDifferencesGoTheShorterWayRoundOnlyOnAClosedChain)
{
    Shape2D open;
    Tessaly::Test::BuildOutline(open, { { 0, 0 }, { 10, 0 }, { 10, 10 } }, false);
    struct Case
    {
        const LineList* lines;
        float a;
        float b;
        float difference;
    };
    const std::vector<Case> cases {
        { &square.lines, 0.9f, 0.1f, 0.2f }, { &square.lines, 0.1f, 0.9f, -0.2f }, { &square.lines, 0.0f, 0.5f, -0.5f },
        { &open.lines, 0.9f, 0.1f, -0.8f },  { &open.lines, 0.1f, 0.9f, 0.8f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " to " << c.b);
        EXPECT_NEAR(ParameterDifference(*c.lines, c.a, c.b), c.difference, 1e-5f);
    }
    // From the middle of the last line to the middle of the first: 10 forward across the start.
    EXPECT_NEAR(LengthBetween(square.lines, square.lines[3], 0.5f, square.lines[0], 0.5f), 10.0f, 1e-4f);
}

TEST_F(LineListQueriesTest, NeighbouringLinesWrapOnlyRoundAClosedChain)
{
    Shape2D open;
    Tessaly::Test::BuildOutline(open, { { 0, 0 }, { 10, 0 }, { 10, 10 } }, false);
    Shape2D single;
    Tessaly::Test::BuildOutline(single, { { 0, 0 }, { 10, 0 } }, false);
    EXPECT_EQ(GetPreviousLine(square.lines, 0), square.lines[3]);
    EXPECT_EQ(GetNextLine(square.lines, 3), square.lines[0]);
    EXPECT_EQ(GetPreviousLine(open.lines, 0), nullptr);
    EXPECT_EQ(GetNextLine(open.lines, 1), nullptr);
    EXPECT_EQ(GetNextLine(open.lines, 0), open.lines[1]);
    EXPECT_EQ(GetPreviousLine(single.lines, 0), nullptr);
    EXPECT_EQ(GetNextLine(single.lines, 0), nullptr);
    EXPECT_EQ(GetNextLine(square.lines, 4), nullptr);
    EXPECT_EQ(GetPreviousLine(square.lines, -1), nullptr);
    EXPECT_EQ(IndexOfLineStartingAt(square.lines, square.points[2]), 2);
    EXPECT_EQ(IndexOfLineStartingAt(LineList(), square.points[2]), -1);
    EXPECT_TRUE(ContainsLine(square.lines, square.points[3], square.points[0]));
    EXPECT_FALSE(ContainsLine(square.lines, square.points[0], square.points[3]));
}

TEST_F(LineListQueriesTest, MovingSelectedLinesLeavesTheEndsOfUnselectedNeighboursFixed)
{
    EXPECT_TRUE(IsNoneSelected(square.lines));
    square.lines[1]->Select();
    EXPECT_FALSE(IsNoneSelected(square.lines));
    std::vector<Line*> selected;
    CollectSelected(square.lines, selected);
    EXPECT_EQ(selected, (std::vector<Line*> { square.lines[1] }));
    std::set<Point*> fixed;
    CollectFixedPoints(square.lines, fixed);
    // Points 1 and 2 belong to the selected line; 3 and 0 stay.
    EXPECT_EQ(fixed, (std::set<Point*> { square.points[0], square.points[3] }));
}

TEST_F(LineListQueriesTest, MeshPointNeighboursStepOverTheSharedJointAndWrap)
{
    square.lines[0]->meshPointIndices = { 0, 1, 2 };
    square.lines[1]->meshPointIndices = { 2, 3, 4 };
    square.lines[2]->meshPointIndices = { 4, 5, 6 };
    square.lines[3]->meshPointIndices = { 6, 7, 0 };
    uint32_t out = 99;
    EXPECT_TRUE(GetPreviousMeshPoint(square.lines, 0, out));
    EXPECT_EQ(out, 7u);
    EXPECT_TRUE(GetPreviousMeshPoint(square.lines, 3, out));
    EXPECT_EQ(out, 2u);
    EXPECT_TRUE(GetNextMeshPoint(square.lines, 2, out));
    EXPECT_EQ(out, 3u);
    EXPECT_TRUE(GetNextMeshPoint(square.lines, 7, out));
    EXPECT_EQ(out, 0u);
    out = 99;
    EXPECT_FALSE(GetNextMeshPoint(square.lines, 42, out));
    EXPECT_EQ(out, 99u);
    int32_t line = -1;
    int32_t position = -1;
    EXPECT_TRUE(FindMeshPoint(square.lines, 4, line, position));
    EXPECT_EQ(line, 1);
    EXPECT_EQ(position, 2);
}

TEST_F(LineListQueriesTest, MeshTangentsAreUnitDirectionsAndShortLinesGiveTheXAxisWithoutReading)
{
    const std::vector<Vector3> positions { { 0, 0, 0 }, { 2, 0, 0 }, { 2, 4, 0 } };
    for (Line* line : square.lines)
        line->meshPointIndices = { 0, 1, 2 };
    Vector3 tangent;
    GetMeshTangent(square.lines, tangent, 0, 0, positions);
    EXPECT_NEAR(tangent.x, 1.0f, 1e-6f);
    GetMeshTangent(square.lines, tangent, 0, 2, positions);
    EXPECT_NEAR(tangent.y, 1.0f, 1e-6f);
    GetMeshTangent(square.lines, tangent, 0, 1, positions);
    EXPECT_NEAR(tangent.x, 2.0f / std::sqrt(20.0f), 1e-6f);
    EXPECT_NEAR(tangent.y, 4.0f / std::sqrt(20.0f), 1e-6f);

    Tessaly::Test::MessageSpy spy;
    square.lines[0]->meshPointIndices = { 1 };
    GetMeshTangent(square.lines, tangent, 0, 0, positions);
    EXPECT_EQ(tangent, (Vector3 { 1, 0, 0 }));
    square.lines[0]->meshPointIndices = { 0, 9 };
    GetMeshTangent(square.lines, tangent, 0, 0, positions);
    EXPECT_EQ(tangent, (Vector3 { 1, 0, 0 }));
    GetMeshTangent(square.lines, tangent, 7, 0, positions);
    EXPECT_EQ(tangent, (Vector3 { 1, 0, 0 }));
    EXPECT_FALSE(spy.messages().isEmpty());
}

TEST_F(LineListQueriesTest, TheFlagAfterAPositionIsReadOnlyWhenItExists)
{
    square.lines[0]->meshPointFlags = { true, false, true };
    EXPECT_TRUE(IsNextMeshPointUnflagged(square.lines, 0, 0));
    EXPECT_FALSE(IsNextMeshPointUnflagged(square.lines, 0, 1));
    EXPECT_FALSE(IsNextMeshPointUnflagged(square.lines, 0, 2));
    EXPECT_FALSE(IsNextMeshPointUnflagged(square.lines, 9, 0));
}

TEST_F(LineListQueriesTest, SnappingPrefersEndsOrCandidatesAsAskedAndOnlyBelowTheThreshold)
{
    Line* first = square.lines[0];
    struct Case
    {
        const char* what;
        float t;
        std::vector<Line*> lines;
        std::vector<float> parameters;
        float threshold;
        bool endsFirst;
        float expected;
    };
    const std::vector<Case> cases {
        { "an end within reach beats a nearer candidate", 0.1f, { first }, { 0.15f }, 2.0f, true, 0.0f },
        { "a candidate within reach beats a nearer end", 0.1f, { first }, { 0.15f }, 2.0f, false, 0.15f },
        { "no candidate in reach falls back to the ends", 0.1f, { first }, { 0.9f }, 2.0f, false, 0.0f },
        { "equally near ends keep end 0", 0.5f, {}, {}, 6.0f, true, 0.0f },
        { "candidates on other lines do not count", 0.4f, { square.lines[1] }, { 0.4f }, 1.0f, false, 0.4f },
        { "nothing below the threshold", 0.1f, { first }, { 0.2f }, 0.9f, true, 0.1f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float t = c.t;
        FindClosestParameter(square.lines, c.lines, c.parameters, first, t, c.threshold, c.endsFirst);
        EXPECT_FLOAT_EQ(t, c.expected);
    }
    EXPECT_FLOAT_EQ(GetTotalLength(square.lines, Matrix3::Identity()), 40.0f);
}

TEST_F(LineListQueriesTest, TheOutlinePolygonOfAClosedTriangleHasThreeVerticesLeftOpenFour)
{
    Shape2D closed;
    Tessaly::Test::BuildOutline(closed, { { 0, 0 }, { 10, 0 }, { 5, 8 } });
    Shape2D open;
    Tessaly::Test::BuildOutline(open, { { 0, 0 }, { 10, 0 }, { 5, 8 }, { 0, 0.5f } }, false);
    for (const auto& [shape, count] : { std::pair { &closed, 3u }, std::pair { &open, 4u } }) {
        std::vector<QPointF> polygon;
        FillOutlinePolygon(shape->lines, polygon);
        EXPECT_EQ(CountOutlineVertices(shape->lines), count);
        EXPECT_EQ(polygon.size(), size_t(count));
    }
    LineList selected(true);
    square.lines[2]->Select();
    SetToSelectedOf(selected, square.lines);
    EXPECT_FALSE(selected.owns);
    EXPECT_EQ(std::vector<Line*>(selected.begin(), selected.end()), std::vector<Line*> { square.lines[2] });
}

} // namespace
