#include "Support/GridMesh.h"
#include "Support/PatternFixture.h"
#include "Support/MessageSpy.h"

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

class PatternTopologyTest : public Test::PatternFixture
{
};

// The edge index of the side (a, b), -1 when the table has none.
int32_t EdgeOf(const HashTable& table, uint32_t a, uint32_t b)
{
    ElementInfo info;
    return table.Find(a, b, info) ? info.value : -1;
}

TEST_F(PatternTopologyTest, WeldGroupsAreHeldByTheirSmallestMember)
{
    Pattern pattern;
    pattern.weldSets.assign(10, {});
    pattern.MergeVertexGroups(5, 3);
    pattern.MergeVertexGroups(3, 9);
    for (uint32_t v : { 3u, 5u, 9u })
        EXPECT_EQ(pattern.GetWeldedVertex(v), 3u) << v;
    EXPECT_EQ(pattern.weldSets[3], (std::set<uint32_t> { 3, 5, 9 }));
    EXPECT_EQ(pattern.weldSets[9], (std::set<uint32_t> { 3 }));
    EXPECT_EQ(pattern.GetWeldedVertex(4), 4u);

    const auto before = pattern.weldSets;
    pattern.MergeVertexGroups(9, 5);
    pattern.MergeVertexGroups(7, 7);
    EXPECT_EQ(pattern.weldSets, before);
}

TEST_F(PatternTopologyTest, MergingTwoGroupsKeepsTheSmallerHolder)
{
    Pattern pattern;
    pattern.weldSets.assign(10, {});
    pattern.MergeVertexGroups(8, 6);
    pattern.MergeVertexGroups(4, 2);
    pattern.MergeVertexGroups(8, 4);
    for (uint32_t v : { 2u, 4u, 6u, 8u })
        EXPECT_EQ(pattern.GetWeldedVertex(v), 2u) << v;
    EXPECT_EQ(pattern.weldSets[2], (std::set<uint32_t> { 2, 4, 6, 8 }));
}

TEST_F(PatternTopologyTest, WithoutWeldSetsEveryVertexIsItsOwnRepresentative)
{
    Pattern pattern;
    pattern.weldSets.clear();
    EXPECT_EQ(pattern.GetWeldedVertex(7), 7u);
    pattern.MergeVertexGroups(7, 2);
    EXPECT_EQ(pattern.GetWeldedVertex(7), 7u);
}

TEST_F(PatternTopologyTest, EdgesAreNumberedInOrderOfFirstAppearanceWithTheirTriangles)
{
    Pattern pattern;
    Tessaly::Test::GiveGridMesh(pattern);
    HashTable table;
    Pattern::EdgeRecords records;
    pattern.BuildEdgeTable(table, records, false);

    // Triangle 0 is (0, 1, 4): sides (0, 1), (4, 1), (4, 0) come first.
    EXPECT_EQ(EdgeOf(table, 0, 1), 0);
    EXPECT_EQ(EdgeOf(table, 1, 4), 1);
    EXPECT_EQ(EdgeOf(table, 0, 4), 2);
    ASSERT_EQ(records.size(), 16u);
    EXPECT_EQ(records[size_t(EdgeOf(table, 0, 1))], (std::vector<uint32_t> { 0 }));
    EXPECT_EQ(records[size_t(EdgeOf(table, 1, 4))], (std::vector<uint32_t> { 0, 3 }));
    EXPECT_EQ(records[size_t(EdgeOf(table, 4, 8))], (std::vector<uint32_t> { 6, 7 }));
}

TEST_F(PatternTopologyTest, WithoutWeldsTheWeldedEdgeTableEqualsTheFlatOne)
{
    Pattern pattern;
    Tessaly::Test::GiveGridMesh(pattern);
    pattern.weldSets.assign(9, {});
    HashTable flat;
    HashTable welded;
    Pattern::EdgeRecords flatRecords;
    Pattern::EdgeRecords weldedRecords;
    pattern.BuildEdgeTable(flat, flatRecords, false);
    pattern.BuildEdgeTable(welded, weldedRecords, true);
    EXPECT_EQ(flatRecords, weldedRecords);
    for (uint32_t t = 0; t < 8; ++t)
        for (int k = 0; k < 3; ++k) {
            const uint32_t a = pattern.triangles[t * 3 + k];
            const uint32_t b = pattern.triangles[t * 3 + (k + 1) % 3];
            EXPECT_EQ(EdgeOf(flat, a, b), EdgeOf(welded, a, b));
        }
}

// Triangles (0, 1, 2) and (2, 3, 4) touch only at 2; the garment identifies 4 with 3.
class CollapsedTriangleTest : public PatternTopologyTest
{
protected:
    void SetUp() override
    {
        PatternTopologyTest::SetUp();
        Tessaly::Test::GiveMesh(pattern, { { 0, 0 }, { 10, 0 }, { 5, 8 }, { 0, 16 }, { 10, 16 } },
                                { 0, 1, 2, 2, 3, 4 });
        pattern.pieceIndex = 2;
        pattern.vertexIdentities.assign(5, {});
        pattern.vertexIdentities[4] = { { 2u, 3u } };
    }
    Pattern pattern;
};

TEST_F(CollapsedTriangleTest, CanonicalIdentityIsTheSmallerGarmentVertex)
{
    std::pair<uint32_t, uint32_t> id;
    pattern.GetCanonicalVertexId(id, { 2u, 4u });
    EXPECT_EQ(id, (std::pair<uint32_t, uint32_t> { 2u, 3u }));
    pattern.GetCanonicalVertexId(id, { 2u, 3u });
    EXPECT_EQ(id, (std::pair<uint32_t, uint32_t> { 2u, 3u }));
    pattern.GetCanonicalVertexId(id, { 2u, 99u });
    EXPECT_EQ(id, (std::pair<uint32_t, uint32_t> { 2u, 99u }));
}

TEST_F(CollapsedTriangleTest, SeamWeldsLeaveTheCollapsedTriangleOutOfEveryEdge)
{
    pattern.BuildSeamWelds();
    EXPECT_EQ(pattern.GetWeldedVertex(4), 3u);
    EXPECT_TRUE(pattern.IsTriangleDegenerate(1));
    EXPECT_FALSE(pattern.IsTriangleDegenerate(0));
    for (const auto& record : pattern.edgeRecords)
        for (uint32_t t : record)
            EXPECT_EQ(t, 0u);
    EXPECT_EQ(EdgeOf(pattern.edgeTable, 2, 3), -1);
    EXPECT_GE(EdgeOf(pattern.edgeTable, 0, 1), 0);
}

TEST_F(CollapsedTriangleTest, WeldSeamsListTheSidesOnlyCollapsedTrianglesUse)
{
    std::vector<uint32_t> firsts;
    std::vector<uint32_t> seconds;
    pattern.CollectWeldSeams(firsts, seconds);
    EXPECT_EQ(firsts, (std::vector<uint32_t> { 2, 3 }));
    EXPECT_EQ(seconds, (std::vector<uint32_t> { 3, 2 }));
}

TEST_F(PatternTopologyTest, NeighboursAndSharedEdgesFollowTheEdgeRecords)
{
    Pattern pattern;
    Tessaly::Test::GiveGridMesh(pattern);
    pattern.weldSets.assign(9, {});
    pattern.BuildEdgeTable(pattern.edgeTable, pattern.edgeRecords, false);
    pattern.BuildTriangleNeighbours();
    // Triangle 3 (1, 5, 4) meets 2 across (1, 5), 6 across (5, 4) and 0 across (4, 1).
    std::vector<uint32_t> around = pattern.triangleNeighbours[3];
    std::sort(around.begin(), around.end());
    EXPECT_EQ(around, (std::vector<uint32_t> { 0, 2, 6 }));
    EXPECT_EQ(pattern.FindNeighbourWithEdge(3, 5, 4), 6);
    EXPECT_EQ(pattern.FindNeighbourWithEdge(3, 4, 1), 0);
    EXPECT_EQ(pattern.FindNeighbourWithEdge(0, 0, 1), -1);

    uint32_t p = 99;
    uint32_t q = 99;
    pattern.GetSharedEdge(0, 3, p, q);
    EXPECT_EQ(p, 1u);
    EXPECT_EQ(q, 4u);
}

TEST_F(PatternTopologyTest, TrianglesWithoutASharedSideAreReported)
{
    Pattern pattern;
    Tessaly::Test::GiveGridMesh(pattern);
    Tessaly::Test::MessageSpy spy;
    uint32_t p = 99;
    uint32_t q = 99;
    pattern.GetSharedEdge(0, 7, p, q);
    EXPECT_FALSE(spy.messages().isEmpty());
}

TEST_F(PatternTopologyTest, CornerOffsetIsMeasuredAlongAndAcrossTheSide)
{
    Pattern pattern;
    Tessaly::Test::GiveGridMesh(pattern);
    float offset[2] = { 0.0f, 0.0f };
    // Triangle 1 is (0, 4, 3): corner 3 at (0, 10) seen from the side 0 -> 4.
    pattern.GetCornerOffsetFromEdge(offset, 1, 0, 4);
    EXPECT_NEAR(offset[0], 7.0710678f, 1e-4f);
    EXPECT_NEAR(offset[1], 7.0710678f, 1e-4f);
    // From 3 toward 0 the opposite corner 4 at (10, 10) lies straight across.
    pattern.GetCornerOffsetFromEdge(offset, 1, 3, 0);
    EXPECT_NEAR(offset[0], 0.0f, 1e-4f);
    EXPECT_NEAR(offset[1], 10.0f, 1e-4f);
}

TEST_F(PatternTopologyTest, FlippingTwiceRestoresTrianglesAndPrintSides)
{
    Pattern pattern({ { 0, 0 }, { 20, 0 }, { 20, 20 }, { 0, 20 } });
    Tessaly::Test::GiveGridMesh(pattern);
    PrintTexture front;
    front.face = 1;
    PrintTexture back;
    back.face = 2;
    PrintTexture other;
    other.face = 3;
    pattern.printTextures.assign({ &front, &back, &other });
    const std::vector<uint32_t> triangles = pattern.triangles;
    const std::vector<Vector3> positions3D = pattern.Mesh3D::positions;

    pattern.FlipNormal();
    EXPECT_EQ(pattern.triangles[0], triangles[0]);
    EXPECT_EQ(pattern.triangles[1], triangles[2]);
    EXPECT_EQ(pattern.triangles[2], triangles[1]);
    EXPECT_EQ(front.face, 2);
    EXPECT_EQ(back.face, 1);
    EXPECT_EQ(other.face, 3);
    ASSERT_EQ(pattern.Mesh3D::positions.size(), positions3D.size());
    for (size_t v = 0; v < positions3D.size(); ++v)
        EXPECT_EQ(pattern.Mesh3D::positions[v].x, positions3D[v].x);

    pattern.FlipNormal();
    EXPECT_EQ(pattern.triangles, triangles);
    EXPECT_EQ(front.face, 1);
    EXPECT_EQ(back.face, 2);
    pattern.printTextures.clear();
}

TEST_F(PatternTopologyTest, FlippingAPieceWithoutMeshIsReportedAndChangesNothing)
{
    Pattern pattern({ { 0, 0 }, { 20, 0 }, { 20, 20 }, { 0, 20 } });
    Tessaly::Test::MessageSpy spy;
    const Matrix3 before = pattern.localMatrix;
    pattern.FlipNormal();
    EXPECT_FALSE(spy.messages().isEmpty());
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(pattern.localMatrix.m[k], before.m[k]);
}

} // namespace
