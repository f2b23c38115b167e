#include "Common/VectorMath.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Segment.h"
#include "Support/GridMesh.h"
#include "Support/MessageSpy.h"
#include "Support/PatternFixture.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

constexpr float kHalfPi = kPi / 2.0f;

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The grid piece with its flat edge table; the outline square is (0, 0)-(20, 20).
class PatternFoldTest : public Test::PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        pattern = std::make_unique<Pattern>(std::vector<Vector2> { { 0, 0 }, { 20, 0 }, { 20, 20 }, { 0, 20 } });
        Tessaly::Test::GiveGridMesh(*pattern);
        pattern->BuildEdgeTable(pattern->edgeTable, pattern->edgeRecords, false);
    }
    // The column x = 20 turned up (z > 0) or down about the line x = 10.
    void FoldRightColumn(float z)
    {
        for (uint32_t v : { 2u, 5u, 8u })
            pattern->Mesh3D::positions[v] = { 10.0f, pattern->Mesh2D::positions[v].y, z };
    }
    int32_t Edge(uint32_t a, uint32_t b) const
    {
        ElementInfo info;
        return pattern->edgeTable.Find(a, b, info) ? info.value : -1;
    }
    std::unique_ptr<Pattern> pattern;
};

TEST_F(PatternFoldTest, EveryEdgeOfAFlatPieceIsFlat)
{
    for (uint32_t t = 0; t < 8; ++t)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(
                pattern->GetEdgeFoldAngle(t, pattern->triangles[t * 3 + k], pattern->edgeTable, pattern->edgeRecords),
                kPi, 1e-3f);
}

TEST_F(PatternFoldTest, FoldingUpAndDownGivesAnglesOnEitherSideOfFlat)
{
    // The edge (1, 4) of triangle 0 lies opposite its corner 0.
    FoldRightColumn(10.0f);
    EXPECT_NEAR(pattern->GetEdgeFoldAngle(0, 0, pattern->edgeTable, pattern->edgeRecords), kPi + kHalfPi, 1e-4f);
    FoldRightColumn(-10.0f);
    EXPECT_NEAR(pattern->GetEdgeFoldAngle(0, 0, pattern->edgeTable, pattern->edgeRecords), kPi - kHalfPi, 1e-4f);
    // The boundary edge (0, 1) never folds.
    EXPECT_EQ(pattern->GetEdgeFoldAngle(0, 4, pattern->edgeTable, pattern->edgeRecords), kPi);
}

TEST_F(PatternFoldTest, PredictionKeepsFlatDistancesAndTurnsByTheFoldAngle)
{
    Vector3 predicted;
    pattern->ExtrapolateVertex3D(predicted, 0, 3);
    ExpectNear(predicted, { 0, 10, 0 });

    for (float z : { 10.0f, -10.0f }) {
        FoldRightColumn(z);
        const float angle = pattern->GetEdgeFoldAngle(0, 0, pattern->edgeTable, pattern->edgeRecords);
        Vector3 flat;
        pattern->ExtrapolateVertex3D(flat, 0, 5);
        ExpectNear(flat, { 20, 10, 0 });
        Vector3 turned;
        pattern->RotateAboutOppositeEdge(turned, 0, 0, 5, angle);
        ExpectNear(turned, { 10, 10, z });
        Vector3 unturned;
        pattern->RotateAboutOppositeEdge(unturned, 0, 0, 5, kPi);
        ExpectNear(unturned, flat, 1e-5f);
    }
}

TEST_F(PatternFoldTest, FoldedPositionComesFromPlacedNeighboursOnly)
{
    FoldRightColumn(10.0f);
    const Vector3 current { 1.0f, 2.0f, 3.0f };
    pattern->Mesh3D::positions[5] = current;
    std::vector<float> angles(pattern->edgeRecords.size(), kPi);
    angles[size_t(Edge(1, 4))] = kPi + kHalfPi;
    std::vector<uint8_t> placed(8, 0);

    Vector3 out;
    pattern->ComputeFoldedVertexPosition(out, 5, pattern->edgeTable, pattern->edgeRecords, angles, placed);
    ExpectNear(out, current, 0.0f);

    placed[0] = 1;
    pattern->ComputeFoldedVertexPosition(out, 5, pattern->edgeTable, pattern->edgeRecords, angles, placed);
    ExpectNear(out, { 10, 10, 10 });
}

TEST_F(PatternFoldTest, AnEdgeOfThreeTrianglesIsReportedAndHasNoOtherSide)
{
    Tessaly::Test::MessageSpy spy;
    const Pattern::EdgeRecords records { { 0, 1, 2 }, { 4 } };
    EXPECT_EQ(pattern->GetTriangleAcrossEdge(0, 0, records), -1);
    EXPECT_FALSE(spy.messages().isEmpty());
    EXPECT_EQ(pattern->GetTriangleAcrossEdge(4, 1, records), -1);
    EXPECT_EQ(pattern->GetTriangleAcrossEdge(4, 7, records), -1);
}

TEST_F(PatternFoldTest, NeighboursAreEveryVertexSharingATriangle)
{
    std::set<uint32_t> around;
    pattern->CollectVertexNeighbours(4, around);
    EXPECT_EQ(around, (std::set<uint32_t> { 0, 1, 3, 5, 7, 8 }));
    around.clear();
    pattern->CollectVertexNeighbours(2, around);
    EXPECT_EQ(around, (std::set<uint32_t> { 1, 5 }));
}

class MarkPathTest : public PatternFoldTest
{
protected:
    void SetUp() override
    {
        PatternFoldTest::SetUp();
        const std::vector<std::vector<uint32_t>> sides { { 0, 1, 2 }, { 2, 5, 8 }, { 8, 7, 6 }, { 6, 3, 0 } };
        ASSERT_EQ(pattern->lines.size(), sides.size());
        for (size_t k = 0; k < sides.size(); ++k)
            pattern->lines[k]->meshPointIndices = sides[k];
        pattern->UpdateBoundingBox(true);
    }
};

TEST_F(MarkPathTest, FoldLineIsExtendedAlongTheShortestMeshPathToTheOutline)
{
    struct Case
    {
        uint32_t from;
        Vector2 direction;
        std::vector<std::pair<uint32_t, uint32_t>> marked;
    };
    const Case cases[] = {
        { 4, { 1, 0 }, { { 4, 5 } } },
        { 4, { 0, -1 }, { { 4, 1 } } },
        { 4, { 0.70710677f, 0.70710677f }, { { 4, 8 } } },
        // Already on the outline: nothing to extend.
        { 5, { 1, 0 }, {} },
    };
    for (const Case& c : cases) {
        std::vector<int32_t> marks(pattern->edgeRecords.size(), 0);
        pattern->MarkPathToOutline(c.from, c.direction, pattern->edgeTable, marks);
        std::vector<int32_t> expected(marks.size(), 0);
        for (const auto& [a, b] : c.marked)
            expected[size_t(Edge(a, b))] = 1;
        EXPECT_EQ(marks, expected) << c.from << " " << c.direction.x << " " << c.direction.y;
    }
}

TEST_F(PatternFoldTest, LinesTakeTheMeshVerticesOfTheSegmentsWithinTheirRange)
{
    const float ranges[4][2] = { { 0.0f, 0.25f }, { 0.25f, 0.5f }, { 0.5f, 0.75f }, { 0.75f, 1.0f } };
    for (size_t k = 0; k < 4; ++k) {
        pattern->lines[k]->startParameter = ranges[k][0];
        pattern->lines[k]->endParameter = ranges[k][1];
    }
    struct Piece
    {
        float from, to;
        std::vector<int32_t> vertices;
        uint8_t mark;
    };
    const Piece pieces[]
        = { { 0.0f, 0.125f, { 0, 1 }, 0 }, { 0.125f, 0.25f, { 1, 2 }, 0 }, { 0.25f, 0.5f, { 2, 5, 8 }, 0 },
            { 0.5f, 0.6f, { 8, 7 }, 1 },   { 0.6f, 0.75f, { 7, 6 }, 0 },   { 0.75f, 1.0f, { 6, 3, 0 }, 0 } };
    pattern->segments.Clear(true);
    for (const Piece& piece : pieces) {
        auto* segment = new Segment(piece.from, piece.to, nullptr, true, pattern.get(), pattern.get());
        segment->meshPointIndices = piece.vertices;
        segment->mark = piece.mark;
        pattern->segments.push_back(segment);
    }
    pattern->AssignLineMeshPoints(false);
    EXPECT_EQ(pattern->lines[0]->meshPointIndices, (std::vector<uint32_t> { 0, 1, 2 }));
    EXPECT_EQ(pattern->lines[1]->meshPointIndices, (std::vector<uint32_t> { 2, 5, 8 }));
    // The marked piece adds nothing, and the vertex after it is not linked back.
    EXPECT_EQ(pattern->lines[2]->meshPointIndices, (std::vector<uint32_t> { 7, 6 }));
    EXPECT_EQ(pattern->lines[2]->meshPointFlags, (std::vector<bool> { false, true }));
    EXPECT_EQ(pattern->lines[3]->meshPointIndices, (std::vector<uint32_t> { 6, 3, 0 }));
    EXPECT_EQ(pattern->lines[0]->meshPointFlags, (std::vector<bool> { true, true, true }));

    pattern->ClearLineMeshPoints();
    for (Line* line : pattern->lines)
        EXPECT_TRUE(line->meshPointIndices.empty());
}

} // namespace
