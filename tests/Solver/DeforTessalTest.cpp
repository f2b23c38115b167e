#include "Solver/DeforTessal.h"

#include "SolverSheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

struct FlatMesh
{
    std::vector<Vector3> positions;
    std::vector<uint32_t> corners;
    float angle = 0.f;
    std::vector<TackSpring> tacks;
};

void PrepareFlat(DeforTessal& solver, const FlatMesh& mesh)
{
    const std::vector<float> angles(mesh.positions.size(), mesh.angle);
    DeforTessalPrepareInput input = ClothInput(mesh.positions, mesh.positions, mesh.corners, mesh.corners, angles);
    input.tackSprings = mesh.tacks;
    input.settings = QuietSettings();
    solver.Prepare(std::move(input));
}

} // namespace

TEST(DeforTessalTest, RightTriangleAlongTheGrainGetsItsAreaAndInverse)
{
    const struct
    {
        float angle;
        float inverse[4];
    } cases[] = { { 0.f, { 0.1f, 0.f, 0.f, 0.1f } }, { 90.f, { 0.f, 0.1f, -0.1f, 0.f } } };
    for (const auto& c : cases) {
        DeforTessal solver;
        PrepareFlat(solver, { { { 0, 0, 1 }, { 10, 0, 1 }, { 0, 10, 1 } }, { 0, 1, 2 }, c.angle, {} });
        EXPECT_FLOAT_EQ(solver.solverTriangles[0].restArea, 50.f);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(solver.solverTriangles[0].restInverse[k], c.inverse[k], 1e-6f) << c.angle << " " << k;
    }
}

TEST(DeforTessalTest, SliverWithOneShortHeightIsSwitchedOffInAnyCornerOrder)
{
    const Vector3 p[3] = { { 0, 0, 1 }, { 100, 0, 1 }, { 50, 0.08f, 1 } };
    const uint32_t orders[][3] = { { 0, 1, 2 }, { 1, 2, 0 }, { 2, 0, 1 }, { 0, 2, 1 }, { 2, 1, 0 }, { 1, 0, 2 } };
    for (const auto& order : orders) {
        DeforTessal solver;
        PrepareFlat(solver, { { p[order[0]], p[order[1]], p[order[2]] }, { 0, 1, 2 }, 0.f, {} });
        EXPECT_EQ(solver.solverTriangles[0].restArea, 0.f) << order[0] << order[1] << order[2];
        // A vertex touched only by switched-off triangles weighs 1.
        EXPECT_EQ(solver.masses[0], 1.f);
    }
}

TEST(DeforTessalTest, MeshWithoutWingsOrPairsHasOneSpringPerEdgeInEdgeOrder)
{
    DeforTessal solver;
    PrepareFlat(solver, { { { 0, 0, 1 }, { 10, 0, 1 }, { 0, 10, 1 }, { 10, 10, 1 } }, { 0, 1, 2, 2, 1, 3 }, 0.f, {} });
    ASSERT_EQ(solver.edgeCount, 5u);
    ASSERT_EQ(solver.springCount, 5);
    for (int s = 0; s < 5; ++s) {
        EXPECT_EQ(solver.springs[s].type, 0);
        EXPECT_EQ(uint32_t(solver.springs[s].vertexA), solver.edgeRecords[s].vertexA);
        EXPECT_EQ(uint32_t(solver.springs[s].vertexB), solver.edgeRecords[s].vertexB);
        EXPECT_FLOAT_EQ(solver.springs[s].stiffness, 100000.f);
    }
    EXPECT_EQ(solver.blockCount, 4 + 2 * 5);
    // Side k of a triangle names the spring of its k-th edge.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(solver.solverTriangles[1].edgeSprings[k], int(solver.triangleRecords[1].edgeIds[k]));
}

TEST(DeforTessalTest, WeftShareFollowsTheHingeDirectionInTheGrainFrame)
{
    const struct
    {
        Vector3 a, b;
        float angle;
        float share;
    } cases[] = {
        { { 0, 0, 1 }, { 10, 0, 1 }, 0.f, 0.f },
        { { 0, 0, 1 }, { 0, 10, 1 }, 0.f, 1.f },
        { { 0, 0, 1 }, { 10, 10, 1 }, 0.f, 0.5f },
        { { 0, 0, 1 }, { 0, 10, 1 }, 90.f, 0.f },
    };
    for (const auto& c : cases) {
        BendingWing wing;
        const Vector3 points[2] = { c.a, c.b };
        wing.ComputeWeftShare(points, 0, 1, c.angle);
        EXPECT_NEAR(wing.weftShare, c.share, 1e-6f);
    }
}

TEST(DeforTessalTest, SheetSpringsBlocksAndMassesMatchItsElements)
{
    const SheetMesh sheet = MakeSheet(4, 3, 10.f);
    DeforTessal solver;
    PrepareSheet(solver, sheet, QuietSettings(), 1);
    const int vertices = 12;
    const int edges = 3 * 3 + 4 * 2 + 3 * 2; // horizontal, vertical, diagonal
    const int wings = int(sheet.wings.size());
    ASSERT_EQ(int(solver.edgeCount), edges);
    EXPECT_EQ(wings, edges - 10); // interior edges: all but the 10 on the outline
    EXPECT_EQ(solver.springCount, edges + wings);
    EXPECT_EQ(solver.blockCount, vertices + 2 * (edges + wings));
    for (int w = 0; w < wings; ++w) {
        EXPECT_EQ(solver.wings[w].tipSpring, edges + w);
        EXPECT_EQ(solver.springs[edges + w].type, 2);
        EXPECT_EQ(solver.springs[edges + w].vertexA, solver.wings[w].tipA);
    }
    float total = 0.f;
    for (int v = 0; v < vertices; ++v)
        total += solver.masses[v];
    EXPECT_NEAR(total, 0.0003f * 30.f * 20.f, 1e-6f);
    for (int v = 0; v < vertices; ++v)
        EXPECT_EQ(solver.vertexStates[v], kVertexFree);
}

TEST(DeforTessalTest, TackedTrianglesSharingACornerReserveOneSpringPerDistinctPair)
{
    FlatMesh mesh {
        { { 0, 0, 1 }, { 10, 0, 1 }, { 0, 10, 1 }, { 10, 10, 1 }, { 20, 10, 1 } }, { 0, 1, 2, 1, 3, 4 }, 0.f, {}
    };
    TackSpring tack;
    tack.triangleA = 0;
    tack.triangleB = 1;
    mesh.tacks.push_back(tack);
    DeforTessal solver;
    PrepareFlat(solver, mesh);
    const TackSpring& t = solver.tackSprings[0];
    // Corner 1 of A and corner 0 of B are both vertex 1.
    EXPECT_EQ(t.springSlots[3 * 1 + 0], -1);
    int distinct = 0;
    for (int k = 0; k < 9; ++k) {
        if (k != 3) {
            EXPECT_GE(t.springSlots[k], 0);
        }
    }
    for (int j = 0; j < solver.dynamicSpringCount; ++j)
        distinct += solver.dynamicSprings[j].vertexA != solver.dynamicSprings[j].vertexB;
    EXPECT_EQ(solver.dynamicSpringCount, 8);
    EXPECT_EQ(distinct, 8);
    EXPECT_EQ(solver.staticDynamicSpringCount, 8u);
}

TEST(DeforTessalTest, ClearThenPrepareAgainLeavesAReadySolver)
{
    const SheetMesh sheet = MakeSheet(3, 3, 10.f);
    DeforTessal solver;
    PrepareSheet(solver, sheet, QuietSettings(), 2);
    solver.Step(2);
    solver.Clear();
    solver.FreeArrays(true);
    PrepareSheet(solver, sheet, QuietSettings(), 2);
    EXPECT_EQ(solver.vertexCount, 9u);
    EXPECT_GE(solver.threadCount, 1);
    solver.Step(2);
    EXPECT_TRUE(std::isfinite(solver.positions[4].y));
}

TEST(DeforTessalTest, MaterialSettersStoreClampAndRecomputeMasses)
{
    const SheetMesh sheet = MakeSheet(3, 3, 10.f);
    DeforTessal solver;
    PrepareSheet(solver, sheet, QuietSettings(), 1);
    const uint32_t list[] = { 0 };
    const struct
    {
        float value, stored;
    } ratios[] = { { 1.f, 0.999f }, { 0.999f, 0.999f }, { 5.f, 0.999f }, { 0.5f, 0.5f } };
    for (const auto& r : ratios) {
        solver.SetBucklingRatioWeft(1, list, r.value);
        EXPECT_FLOAT_EQ(solver.solverTriangles[0].bucklingRatioWeft, r.stored);
    }
    solver.SetShear(1, list, 9800.f);
    solver.AddShear(1, list, 500.f, 0.f, 10000.f);
    EXPECT_FLOAT_EQ(solver.solverTriangles[0].shear, 10000.f);
    solver.AddShear(1, list, -20000.f, 0.f, 10000.f);
    EXPECT_FLOAT_EQ(solver.solverTriangles[0].shear, 0.f);
    const float before = solver.masses[0];
    solver.AddDensity(1, list, 1.f, 0.f, 10.f);
    EXPECT_EQ(solver.masses[0], before);
    solver.SetDensity(1, list, 0.0006f);
    EXPECT_GT(solver.masses[0], before);
}

TEST(DeforTessalTest, BendOfAFlatWingIsZeroAndRestBendNeedsBothTriangles)
{
    const SheetMesh sheet = MakeSheet(3, 3, 10.f);
    DeforTessal solver;
    PrepareSheet(solver, sheet, QuietSettings(), 1);
    ASSERT_GT(solver.wingCount, 0u);
    const BendingWing& wing = solver.wings[0];
    EXPECT_FLOAT_EQ(solver.ComputeBend(0), 0.f);
    solver.positions[wing.tipB].z += 5.f;
    const float bend = solver.ComputeBend(0);
    EXPECT_NE(bend, 0.f);
    const uint32_t one[] = { uint32_t(wing.triangleA) };
    solver.SetRestBendFromCurrent(1, one);
    EXPECT_EQ(solver.wings[0].restBend, 0.f);
    const uint32_t both[] = { uint32_t(wing.triangleA), uint32_t(wing.triangleB) };
    solver.SetRestBendFromCurrent(2, both);
    EXPECT_FLOAT_EQ(solver.wings[0].restBend, bend);
}
