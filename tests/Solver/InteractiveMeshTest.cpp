#include "Solver/InteractiveMesh.h"
#include "Solver/DeforTessal.h"

#include "Support/SolverSheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

void BuildMesh(InteractiveMesh& mesh, const std::vector<Vector3>& points, const std::vector<uint32_t>& corners,
               uint32_t threads = 1)
{
    mesh.Build(uint32_t(points.size()), points.data(), uint32_t(corners.size() / 3), corners.data(), threads);
}

const std::vector<Vector3> kFourPoints = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 } };

} // namespace

TEST(InteractiveMeshTest, FirstTriangleOwnsTheSharedEdgeAndVertices)
{
    InteractiveMesh mesh;
    BuildMesh(mesh, kFourPoints, { 0, 1, 2, 2, 1, 3 });
    ASSERT_EQ(mesh.edgeCount, 5u);
    const InteractiveTriangle& first = mesh.triangleRecords[0];
    const InteractiveTriangle& second = mesh.triangleRecords[1];
    EXPECT_TRUE(first.ownsVertex[0] && first.ownsVertex[1] && first.ownsVertex[2]);
    EXPECT_TRUE(first.ownsEdge[0] && first.ownsEdge[1] && first.ownsEdge[2]);
    EXPECT_FALSE(second.ownsVertex[0]);
    EXPECT_FALSE(second.ownsVertex[1]);
    EXPECT_TRUE(second.ownsVertex[2]);
    // Side (2, 1) of the second triangle is the shared edge {1, 2}, edge 1.
    EXPECT_EQ(second.edgeIds[0], 1u);
    EXPECT_FALSE(second.ownsEdge[0]);
    EXPECT_TRUE(second.ownsEdge[1] && second.ownsEdge[2]);
    EXPECT_EQ(mesh.edgeRecords[1].vertexA, 1u);
    EXPECT_EQ(mesh.edgeRecords[1].vertexB, 2u);
    EXPECT_EQ(mesh.edgeRecords[1].adjacentTriangles, (std::vector<uint32_t> { 0, 1 }));
    EXPECT_EQ(first.neighbours, (std::vector<uint32_t> { 1 }));
    EXPECT_EQ(mesh.clothVertexCount, 4);
    EXPECT_EQ(mesh.clothTriangleCount, 2);
    EXPECT_EQ(first.intersectionAge, 1u);
    EXPECT_EQ(first.collision.time, kNoCollisionTime);
}

TEST(InteractiveMeshTest, DegenerateTriangleOwnsButStaysOutOfAdjacency)
{
    InteractiveMesh mesh;
    BuildMesh(mesh, kFourPoints, { 0, 0, 3, 0, 1, 2 });
    const InteractiveTriangle& degenerate = mesh.triangleRecords[0];
    EXPECT_TRUE(degenerate.degenerate);
    EXPECT_TRUE(degenerate.ownsVertex[0]);
    EXPECT_FALSE(degenerate.ownsVertex[1]);
    EXPECT_TRUE(degenerate.ownsEdge[0]);
    for (uint32_t v = 0; v < 4; ++v) {
        const auto& list = mesh.vertexRecords[v].adjacentTriangles;
        EXPECT_EQ(std::count(list.begin(), list.end(), 0u), 0) << v;
    }
    for (uint32_t e = 0; e < mesh.edgeCount; ++e) {
        const auto& list = mesh.edgeRecords[e].adjacentTriangles;
        EXPECT_EQ(std::count(list.begin(), list.end(), 0u), 0) << e;
    }
    // Its neighbour list comes from its corners' lists all the same.
    EXPECT_EQ(degenerate.neighbours, (std::vector<uint32_t> { 1 }));
}

TEST(InteractiveMeshTest, SeamHingeVerticesDoNotMakeNeighbours)
{
    // Two triangles that share only vertex 0.
    const std::vector<Vector3> points = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { -1, 0, 0 }, { 0, -1, 0 } };
    InteractiveMesh mesh;
    BuildMesh(mesh, points, { 0, 1, 2, 0, 3, 4 });
    EXPECT_EQ(mesh.triangleRecords[0].neighbours, (std::vector<uint32_t> { 1 }));
    mesh.vertexRecords[0].seamHinge = true;
    mesh.BuildAdjacency();
    EXPECT_TRUE(mesh.triangleRecords[0].neighbours.empty());
}

TEST(InteractiveMeshTest, ContactCacheResetCoversTheTrianglesOnly)
{
    const SheetMesh sheet = MakeSheet(4, 2, 1.f);
    InteractiveMesh mesh;
    BuildMesh(mesh, sheet.positions, sheet.corners, 2);
    ASSERT_GT(mesh.vertexCount, 0u);
    const uint32_t length = std::max({ mesh.vertexCount, mesh.edgeCount, mesh.triangleCount });
    for (int t = 0; t < mesh.threadCount; ++t)
        std::fill(mesh.threadMarks[t], mesh.threadMarks[t] + length, 7);
    mesh.ResetContactCache();
    for (int t = 0; t < mesh.threadCount; ++t) {
        for (uint32_t i = 0; i < length; ++i)
            EXPECT_EQ(mesh.threadMarks[t][i], i < mesh.triangleCount ? -1 : 7) << i;
    }
    Vector3 velocity { 1, 1, 1 };
    mesh.GetVertexVelocity(3, velocity);
    EXPECT_EQ(velocity, Vector3 {});
}

TEST(InteractiveMeshTest, MeanBoxExtentWithoutElementsIsTen)
{
    InteractiveMesh mesh;
    EXPECT_EQ(mesh.ComputeTriangleBoxes(0.02f), 10.f);
    EXPECT_EQ(mesh.ComputeSweptEdgeBoxes(0.1f), 10.f);
    InteractiveMesh one;
    BuildMesh(one, kFourPoints, { 0, 1, 2 });
    // Box (0, 0, 0)-(1, 1, 0) grown by thickness 1.5 + 0.02 on every side.
    EXPECT_FLOAT_EQ(one.ComputeTriangleBoxes(0.02f), (1.f + 1.f + 0.f + 6.f * 1.52f) / 3.f);
}

TEST(InteractiveMeshTest, ZeroLengthEdgesStayOutOfTheEdgeGrid)
{
    const std::vector<Vector3> points = { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 0, 0 } };
    InteractiveMesh mesh;
    BuildMesh(mesh, points, { 0, 1, 2 });
    mesh.edgeGrid.Allocate(int(2 * mesh.edgeCount), 40);
    mesh.BuildEdgeGrid();
    uint32_t entries = 0;
    std::vector<bool> seen(mesh.edgeCount, false);
    for (uint32_t cell = 0; cell < mesh.edgeGrid.cellCount; ++cell) {
        entries += mesh.edgeGrid.cellCounts[cell];
        for (uint32_t k = 0; k < mesh.edgeGrid.cellCounts[cell]; ++k)
            seen[size_t(mesh.edgeGrid.cells[cell][k])] = true;
    }
    EXPECT_GT(entries, 0u);
    // Edge {1, 2} joins two points at the same place.
    EXPECT_FALSE(seen[1]);
    EXPECT_TRUE(seen[0]);
    EXPECT_TRUE(seen[2]);
}

TEST(InteractiveMeshTest, AssignLayersMarksTheOrderedPatternsTriangles)
{
    const SheetMesh sheet = MakeSheet(3, 2, 10.f); // four triangles
    DeforTessal solver;
    PrepareSheet(solver, sheet, QuietSettings(), 1);
    // Pattern 0 holds triangles 0 and 1, pattern 1 triangles 2 and 3.
    const std::map<uint64_t, int> clothTriangleOf
        = { { 0ull << 32 | 0, 0 }, { 1ull << 32 | 0, 1 }, { 0ull << 32 | 1, 2 }, { 1ull << 32 | 1, 3 } };
    solver.AssignLayers({}, { 2, 2 }, clothTriangleOf);
    for (uint32_t t = 0; t < 4; ++t)
        EXPECT_EQ(solver.triangleRecords[t].layerIndex, -1);
    for (uint32_t v = 0; v < solver.vertexCount; ++v)
        EXPECT_TRUE(solver.vertexRecords[v].layers.empty());

    solver.AssignLayers({ { 1, { 5, true } } }, { 2, 2 }, clothTriangleOf);
    EXPECT_EQ(solver.triangleRecords[0].layerIndex, -1);
    EXPECT_EQ(solver.triangleRecords[2].layerIndex, 1);
    EXPECT_EQ(solver.triangleRecords[3].layerIndex, 1);
    EXPECT_EQ(solver.layerPairs.size(), 1u);
    const uint32_t* c = solver.Corners(3);
    EXPECT_EQ(std::count(solver.vertexRecords[c[2]].layers.begin(), solver.vertexRecords[c[2]].layers.end(), 1), 1);
}
