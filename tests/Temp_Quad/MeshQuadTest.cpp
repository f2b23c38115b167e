#include "Temp_Quad/MeshQuad.h"

#include "Support/MessageSpy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Tessaly::Test {
namespace {

// A remesher mesh of the given triangles with its edge table built; the outline is fixed.
void Fill(MeshQuad& mesh, const std::vector<Vector2>& points, const std::vector<std::array<int32_t, 3>>& triangles)
{
    for (const Vector2& p : points)
        mesh.AddVertex(p);
    for (const auto& t : triangles)
        mesh.AddTriangle(t[0], t[1], t[2]);
    mesh.BuildEdges(0, nullptr);
}

// Four triangles around the centre (vertex 4) of the square 0-1-2-3.
void FillFan(MeshQuad& mesh, const Vector2& centre = { 1, 1 })
{
    Fill(mesh, { { 0, 0 }, { 2, 0 }, { 2, 2 }, { 0, 2 }, centre },
         { { 0, 1, 4 }, { 1, 2, 4 }, { 2, 3, 4 }, { 3, 0, 4 } });
}

TEST(MeshQuadTest, EdgesFollowTheVertexOrderAndTheOutlineIsFixed)
{
    MeshQuad mesh;
    Fill(mesh, { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } }, { { 0, 1, 2 }, { 0, 2, 3 } });
    ASSERT_EQ(mesh.EdgeCount(), 5);
    const int32_t ends[5][2] = { { 0, 1 }, { 0, 2 }, { 0, 3 }, { 1, 2 }, { 2, 3 } };
    for (int32_t e = 0; e < 5; ++e) {
        const QuadEdge& edge = mesh.GetEdge(e);
        EXPECT_EQ(edge.vertices[0], ends[e][0]) << e;
        EXPECT_EQ(edge.vertices[1], ends[e][1]) << e;
        const bool diagonal = e == 1;
        EXPECT_EQ(edge.fixed, !diagonal) << e;
        EXPECT_EQ(edge.faces[1] == InvalidIndex, !diagonal) << e;
    }
    EXPECT_EQ(mesh.GetEdge(1).faces[0], 0);
    EXPECT_EQ(mesh.GetEdge(1).faces[1], 1);
    // Edge i of a face joins its corners i and i + 1.
    for (int32_t f = 0; f < 2; ++f)
        for (int k = 0; k < 3; ++k) {
            const QuadEdge& edge = mesh.GetEdge(mesh.GetFace(f).edges[k]);
            EXPECT_TRUE(edge.HasVertex(mesh.GetFace(f).vertices[k])
                        && edge.HasVertex(mesh.GetFace(f).vertices[(k + 1) % 3]));
        }
    EXPECT_FLOAT_EQ(mesh.meanFixedEdgeLength, 1.0f);
}

TEST(MeshQuadTest, FrontEdgesLeaveTheQueueByLevelThenStateThenIndex)
{
    MeshQuad mesh;
    for (int i = 0; i < 6; ++i)
        mesh.edges.emplace_back();
    const struct
    {
        int32_t level;
        int32_t state;
    } queued[6] = { { 1, 3 }, { 0, 0 }, { 0, 3 }, { 0, 1 }, { 0, 3 }, { 2, 0 } };
    for (int32_t e = 0; e < 6; ++e) {
        mesh.GetEdge(e).frontLevel = queued[e].level;
        mesh.GetEdge(e).frontState = queued[e].state;
        mesh.PushFrontEdge(e);
    }
    // Edge 3 stops being a front edge wherever it sits in the heap.
    mesh.GetEdge(3).frontLevel = InvalidIndex;
    mesh.UpdateFrontEdge(3);
    EXPECT_EQ(mesh.GetEdge(3).heapIndex, InvalidIndex);
    std::vector<int32_t> order;
    while (!mesh.HeapEmpty())
        order.push_back(mesh.PopFrontEdge());
    EXPECT_EQ(order, (std::vector<int32_t> { 2, 4, 1, 0, 5 }));
    EXPECT_FALSE(mesh.IsBroken());
}

TEST(MeshQuadTest, DiagonalSwapsOnlyInsideAConvexPairOfTriangles)
{
    const struct
    {
        const char* name;
        Vector2 corner;
        bool fixedDiagonal;
        bool swaps;
    } cases[] = {
        { "square", { 0, 1 }, false, true },
        { "dart", { -1, -0.5f }, false, false },
        { "straight corner", { -1, 0 }, false, false },
        { "fixed diagonal", { 0, 1 }, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeshQuad mesh;
        // Triangles 0-1-2 and 0-2-3 share the diagonal 0-2 (edge 1).
        Fill(mesh, { { 0, 0 }, { 1, 0 }, { 1, 1 }, c.corner }, { { 0, 1, 2 }, { 0, 2, 3 } });
        mesh.GetEdge(1).fixed = c.fixedDiagonal;
        EXPECT_EQ(mesh.SwapDiagonal(1), c.swaps);
        const QuadEdge& diagonal = mesh.GetEdge(1);
        if (c.swaps) {
            EXPECT_EQ(diagonal.vertices[0], 1);
            EXPECT_EQ(diagonal.vertices[1], 3);
            EXPECT_TRUE(mesh.GetVertex(1).edges.Contains(1) && mesh.GetVertex(3).edges.Contains(1));
            EXPECT_FALSE(mesh.GetVertex(0).edges.Contains(1) || mesh.GetVertex(2).edges.Contains(1));
            for (int32_t f = 0; f < 2; ++f) {
                EXPECT_GT(mesh.TriangleArea(f), 0.0f);
                const QuadFace& face = mesh.GetFace(f);
                const Vector2 a = mesh.GetVertex(face.vertices[0]).position;
                EXPECT_GT(
                    Cross(mesh.GetVertex(face.vertices[1]).position - a, mesh.GetVertex(face.vertices[2]).position - a),
                    0.0f);
                for (int k = 0; k < 3; ++k)
                    EXPECT_TRUE(mesh.GetEdge(face.edges[k]).HasFace(f));
            }
        } else {
            EXPECT_EQ(diagonal.vertices[0], 0);
            EXPECT_EQ(diagonal.vertices[1], 2);
        }
        EXPECT_FALSE(mesh.IsBroken());
    }
}

TEST(MeshQuadTest, FourEdgesAroundAnInteriorVertexCloseIntoOneQuad)
{
    MeshQuad mesh;
    FillFan(mesh);
    // The outline edges in counter-clockwise loop order.
    const std::array<int32_t, 4> loop { mesh.FindEdge(0, 1), mesh.FindEdge(1, 2), mesh.FindEdge(2, 3),
                                        mesh.FindEdge(3, 0) };
    const int32_t q = mesh.FormQuad(loop);
    ASSERT_EQ(q, 4);
    EXPECT_TRUE(mesh.GetFace(q).IsQuad());
    EXPECT_FALSE(mesh.GetVertex(4).alive);
    for (int32_t f = 0; f < 4; ++f)
        EXPECT_FALSE(mesh.GetFace(f).alive);
    for (int32_t v = 0; v < 4; ++v) {
        EXPECT_EQ(mesh.GetVertex(v).faces.Items(), std::vector<int32_t> { q }) << v;
        EXPECT_EQ(mesh.GetVertex(v).edges.Size(), 2u) << v;
    }
    EXPECT_FLOAT_EQ(mesh.QuadArea(q), 8.0f);
    // The same four edges now bound a face: it is answered and nothing changes.
    EXPECT_EQ(mesh.FormQuad(loop), q);
    EXPECT_EQ(mesh.FaceCount(), 5);
    mesh.Compact();
    EXPECT_EQ(mesh.VertexCount(), 4);
    EXPECT_EQ(mesh.EdgeCount(), 4);
    ASSERT_EQ(mesh.FaceCount(), 1);
    for (int32_t e = 0; e < 4; ++e)
        EXPECT_EQ(mesh.GetEdge(e).faces[0], 0);
}

TEST(MeshQuadTest, FormationIsRefusedAroundAFixedEdgeOrAQuad)
{
    for (const bool withQuad : { false, true }) {
        MeshQuad mesh;
        FillFan(mesh);
        if (withQuad) {
            mesh.GetFace(2).vertices[3] = 2;
        } else {
            mesh.GetEdge(mesh.FindEdge(0, 4)).fixed = true;
        }
        const std::array<int32_t, 4> loop { mesh.FindEdge(0, 1), mesh.FindEdge(1, 2), mesh.FindEdge(2, 3),
                                            mesh.FindEdge(3, 0) };
        EXPECT_EQ(mesh.FormQuad(loop), InvalidIndex);
        EXPECT_EQ(mesh.FaceCount(), 4);
        EXPECT_TRUE(mesh.GetVertex(4).alive);
        EXPECT_EQ(mesh.GetVertex(4).faces.Size(), 4u);
    }
}

TEST(MeshQuadTest, LowValenceVertexBecomesOneTriangleOrTwo)
{
    {
        MeshQuad mesh;
        Fill(mesh, { { 0, 0 }, { 3, 0 }, { 0, 3 }, { 1, 1 } }, { { 0, 1, 3 }, { 1, 2, 3 }, { 2, 0, 3 } });
        ASSERT_TRUE(mesh.RemoveLowValenceVertex(3));
        EXPECT_FALSE(mesh.GetVertex(3).alive);
        ASSERT_EQ(mesh.FaceCount(), 4);
        EXPECT_TRUE(mesh.GetFace(3).IsTriangle());
        EXPECT_FLOAT_EQ(mesh.TriangleArea(3), 4.5f);
    }
    {
        // Non-convex outer quad: the split must start at its reflex corner.
        MeshQuad mesh;
        FillFan(mesh, { 1.0f, 1.2f });
        mesh.GetVertex(3).position = { 1.0f, 1.6f };
        mesh.GetVertex(2).position = { 2.0f, 3.0f };
        mesh.GetVertex(0).position = { 0.0f, 3.0f };
        mesh.GetVertex(1).position = { 1.0f, 0.0f };
        // Corners now read (0,3), (1,0), (2,3), (1,1.6): reflex at vertex 3.
        ASSERT_TRUE(mesh.RemoveLowValenceVertex(4));
        int triangles = 0;
        for (int32_t f = 0; f < mesh.FaceCount(); ++f) {
            if (!mesh.GetFace(f).alive)
                continue;
            ASSERT_TRUE(mesh.GetFace(f).IsTriangle());
            ++triangles;
            const QuadFace& face = mesh.GetFace(f);
            const Vector2 a = mesh.GetVertex(face.vertices[0]).position;
            EXPECT_GT(
                Cross(mesh.GetVertex(face.vertices[1]).position - a, mesh.GetVertex(face.vertices[2]).position - a),
                0.0f);
        }
        EXPECT_EQ(triangles, 2);
    }
    {
        MeshQuad mesh;
        FillFan(mesh);
        EXPECT_FALSE(mesh.RemoveLowValenceVertex(0)) << "outline vertices stay";
    }
}

TEST(MeshQuadTest, MoveBoundsStopWhereAFaceWouldFold)
{
    MeshQuad mesh;
    Fill(mesh, { { 0, 0 }, { 2, 0 }, { 2, 2 }, { 0, 2 } }, { { 0, 1, 2 }, { 0, 2, 3 } });
    // As one convex quad with v at (0, 0) moving along (2, 1): the far side x = 2 is met at (2, 1).
    mesh.GetFace(0).vertices[3] = 3;
    mesh.GetFace(1).alive = false;
    MoveBounds bounds;
    const Vector2 n = Vector2 { 2, 1 } / std::sqrt(5.0f);
    mesh.QuadMoveBounds(0, 0, n, bounds);
    // The motion segment reaches 100 mean edge lengths each way, so the crossing is good to float
    // precision of that reach.
    EXPECT_NEAR(bounds.upper, std::sqrt(5.0f), 1e-4f);
    EXPECT_EQ(bounds.lower, -10000000.0f);
    // A triangle whose opposite side's line lies 0.3 away along the direction.
    MeshQuad tri;
    Fill(tri, { { 0, 0 }, { 0.3f, -5 }, { 0.3f, -4 } }, { { 0, 1, 2 } });
    tri.TriangleMoveBounds(0, 0, { 1, 0 }, bounds);
    EXPECT_NEAR(bounds.upper, 0.3f, 1e-4f);
    EXPECT_EQ(bounds.lower, -10000000.0f);
    tri.TriangleMoveBounds(0, 0, { 0, 1 }, bounds);
    EXPECT_EQ(bounds.upper, 10000000.0f) << "the opposite side is parallel to the direction";
}

TEST(MeshQuadTest, SmoothingNeverMovesOutlineVerticesAndCentresAnInteriorOne)
{
    MeshQuad mesh;
    FillFan(mesh, { 0.5f, 0.7f });
    for (int32_t v = 0; v < 5; ++v)
        mesh.SmoothVertex(v, true);
    EXPECT_EQ(mesh.GetVertex(0).position, (Vector2 { 0, 0 }));
    EXPECT_EQ(mesh.GetVertex(2).position, (Vector2 { 2, 2 }));
    EXPECT_NEAR(mesh.GetVertex(4).position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(mesh.GetVertex(4).position.y, 1.0f, 1e-5f);
}

TEST(MeshQuadTest, CompactionRenumbersInOrder)
{
    MeshQuad mesh;
    Fill(mesh, { { 5, 5 }, { 0, 0 }, { 1, 0 }, { 1, 1 } }, { { 1, 2, 3 } });
    mesh.GetVertex(0).alive = false;
    mesh.Compact();
    ASSERT_EQ(mesh.VertexCount(), 3);
    EXPECT_EQ(mesh.GetVertex(0).position, (Vector2 { 0, 0 }));
    const QuadFace& face = mesh.GetFace(0);
    EXPECT_EQ(face.vertices[0], 0);
    EXPECT_EQ(face.vertices[2], 2);
    EXPECT_EQ(face.vertices[3], InvalidIndex);
    for (int32_t e = 0; e < mesh.EdgeCount(); ++e) {
        EXPECT_LT(mesh.GetEdge(e).vertices[1], 3);
        EXPECT_EQ(mesh.GetEdge(e).faces[1], InvalidIndex);
    }
}

} // namespace
} // namespace Tessaly::Test
