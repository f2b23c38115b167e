#include "Solver/DeforTessal.h"

#include "SolverSheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

// Two separate right triangles of legs 10; triangle B is shifted by `gap` along x. One builder
// pair spring joins vertex 0 of A with vertex 3 of B, rest length 0.
void PrepareTwoTriangles(DeforTessal& solver, float gap, int pairType, bool flagged)
{
    const std::vector<Vector3> flat
        = { { 0, 0, 1 }, { 10, 0, 1 }, { 0, 10, 1 }, { 0, 0, 1 }, { 10, 0, 1 }, { 0, 10, 1 } };
    std::vector<Vector3> points
        = { { 0, 0, 0 }, { -10, 0, 0 }, { 0, 10, 0 }, { gap, 0, 0 }, { gap + 10, 0, 0 }, { gap, 10, 0 } };
    // A is mirrored so that its vertex 0 faces B; both triangles sit at their rest shape.
    const std::vector<uint32_t> corners = { 0, 1, 2, 3, 4, 5 };
    const std::vector<uint32_t> flatTriangles = { 0, 1, 2, 3, 4, 5 };
    const std::vector<float> angles(6, 0.f);
    const uint32_t pair[2] = { 0, 3 };
    const float rest[1] = { 0.f };
    DeforTessalProperty settings = QuietSettings();
    DeforTessalPrepareInput input = ClothInput(points, flat, corners, flatTriangles, angles);
    input.pairCount3 = pairType == 3 ? 1 : 0;
    input.pairs3 = pair;
    input.restLengths3 = rest;
    input.pairCount5 = pairType == 5 ? 1 : 0;
    input.pairs5 = pair;
    input.restLengths5 = rest;
    input.settings = settings;
    solver.Prepare(std::move(input));
    const int spring = solver.springCount - 1;
    solver.springs[spring].useScaledRest = flagged;
}

Vector3 AssembledForce(DeforTessal& solver, int vertex)
{
    for (uint32_t v = 0; v < solver.vertexCount; ++v)
        solver.rightHandSide[v] = {};
    solver.AssembleSystem();
    const float c1 = kStiffnessFactor * solver.timeStep * solver.timeStep;
    return solver.rightHandSide[vertex] / c1;
}

} // namespace

TEST(ElementForcesTest, SeamSpringPullIsClampedAtTwentyAndFlaggedSpringAtOne)
{
    const struct
    {
        int type;
        bool flagged;
        float clamp;
        float k;
    } cases[]
        = { { 3, false, 20.f, 2.5f * 200000.f }, { 5, false, 20.f, 2.5f * 200000.f }, { 3, true, 1.f, 10000000.f } };
    for (const auto& c : cases) {
        DeforTessal near;
        DeforTessal far;
        PrepareTwoTriangles(near, c.clamp, c.type, c.flagged);
        PrepareTwoTriangles(far, 50.f, c.type, c.flagged);
        const Vector3 pullNear = AssembledForce(near, 0);
        const Vector3 pullFar = AssembledForce(far, 0);
        EXPECT_NEAR(pullFar.x, c.k * c.clamp, 1e-3f * c.k * c.clamp) << c.type << c.flagged;
        EXPECT_NEAR(pullNear.x, pullFar.x, 1e-3f * std::fabs(pullFar.x));
        EXPECT_NEAR(pullFar.y, 0.f, 1e-2f);
        const Vector3 pushB = AssembledForce(far, 3);
        EXPECT_NEAR(pushB.x, -pullFar.x, 1e-3f * std::fabs(pullFar.x));
    }
}

TEST(ElementForcesTest, TriangleAtRestPullsNothingAndStretchedTrianglePullsBack)
{
    DeforTessal solver;
    PrepareTwoTriangles(solver, 100.f, 0, false);
    for (int v = 1; v < 6; ++v) {
        if (v == 3)
            continue;
        const Vector3 f = AssembledForce(solver, v);
        EXPECT_NEAR(Length(f), 0.f, 1e-2f) << v;
    }
    // Stretch triangle B by 10 % along its weft (x).
    solver.previousPositions[4].x += 1.f;
    const Vector3 f4 = AssembledForce(solver, 4);
    EXPECT_LT(f4.x, 0.f);
    EXPECT_NEAR(f4.y, 0.f, 1e-3f * std::fabs(f4.x));
}

TEST(ElementForcesTest, RestingClothWithoutGravityHasOnlyItsMassAndAirDampingOnTheDiagonal)
{
    DeforTessal solver;
    PrepareSheet(solver, MakeSheet(4, 4, 10.f), QuietSettings(), 1);
    solver.SetUpForces(false);
    const float h = solver.timeStep;
    for (uint32_t v = 0; v < solver.vertexCount; ++v) {
        EXPECT_EQ(solver.rightHandSide[v], Vector3 {});
        Block expected {};
        AddIdentity(expected, solver.masses[v]);
        AddOuter(expected, solver.vertexNormals[v], 0.6666666f * h * solver.masses[v] * solver.airDamping);
        for (int k = 0; k < 9; ++k)
            EXPECT_FLOAT_EQ(solver.diagonalBlocks[v][k], expected[k]);
    }
    std::fill(solver.measuredForces.begin(), solver.measuredForces.end(), Vector3 {});
    solver.ComputeMeasuredForces();
    for (uint32_t v = 0; v < solver.vertexCount; ++v)
        EXPECT_LT(Length(solver.measuredForces[v]), 1e-2f);
}

TEST(ElementForcesTest, PressureAndPlanarWindActAlongTheNormals)
{
    DeforTessal solver;
    PrepareSheet(solver, MakeSheet(3, 3, 10.f), QuietSettings(), 1);
    const uint32_t first[] = { 0 };
    solver.SetPressure(1, first, 2.f);
    solver.wind.windActivated = true;
    solver.wind.windPlanar = true;
    solver.wind.windDecay = 0.f;
    solver.wind.currentWindStrength = 300.f;
    solver.wind.currentWindDirection[0] = 0.f;
    solver.wind.currentWindDirection[1] = 0.6f;
    solver.wind.currentWindDirection[2] = 0.8f;
    solver.SetUpForces(false);
    const uint32_t* corner = solver.Corners(0);
    const Vector3 n = solver.faceNormals[0];
    for (uint32_t v = 0; v < solver.vertexCount; ++v) {
        const Vector3 N = solver.vertexNormals[v];
        Vector3 expected = N * (300.f * Dot(Vector3 { 0.f, 0.6f, 0.8f }, N));
        for (int k = 0; k < 3; ++k) {
            if (corner[k] == v)
                expected += n * (solver.solverTriangles[0].restArea * 2.f);
        }
        EXPECT_NEAR(solver.rightHandSide[v].z, expected.z, 1e-3f) << v;
        EXPECT_NEAR(solver.rightHandSide[v].x, expected.x, 1e-3f) << v;
    }
}

TEST(ElementForcesTest, DynamicSpringsMergeGrowAndForgetTheCutOnes)
{
    DeforTessal solver;
    PrepareSheet(solver, MakeSheet(3, 3, 10.f), QuietSettings(), 1);
    const Vector3 n { 0.f, 0.f, 1.f };
    const int first = solver.AddDynamicSpring(4, 1, 10.f, n, 1.5f, false, 0.f);
    const int again = solver.AddDynamicSpring(1, 4, 20.f, n, 3.f, false, 0.f);
    EXPECT_EQ(first, again);
    EXPECT_EQ(solver.dynamicSprings[first].vertexA, 1);
    EXPECT_EQ(solver.dynamicSprings[first].vertexB, 4);
    EXPECT_EQ(solver.dynamicSprings[first].stiffness, 10.f);
    const float c1 = kStiffnessFactor * solver.timeStep * solver.timeStep;
    EXPECT_FLOAT_EQ(solver.dynamicSprings[first].forceJacobian[8], c1 * 30.f);

    // Cutting back forgets the cut springs at their vertices, so a later spring is made afresh.
    solver.TruncateDynamicSprings(0);
    for (uint32_t v = 0; v < solver.vertexCount; ++v)
        EXPECT_TRUE(solver.vertexSpringLists[v].empty()) << v;
    const int fresh = solver.AddDynamicSpring(1, 4, 7.f, n, 0.f, false, 0.f);
    EXPECT_EQ(fresh, 0);
    EXPECT_EQ(solver.dynamicSprings[fresh].stiffness, 7.f);
}

TEST(ElementForcesTest, FiveThousandAndFirstDynamicSpringGrowsTheArray)
{
    DeforTessal solver;
    PrepareSheet(solver, MakeSheet(80, 80, 10.f), QuietSettings(), 1);
    const Vector3 n { 1.f, 0.f, 0.f };
    int made = 0;
    for (uint32_t v = 0; v + 1 < solver.vertexCount && made < 5001; ++v, ++made)
        solver.AddDynamicSpring(v, v + 1, 1.f, n, 0.f, false, 0.f);
    EXPECT_EQ(solver.dynamicSpringCount, 5001);
    EXPECT_EQ(solver.dynamicSprings.size(), 10000u);
    EXPECT_EQ(solver.dynamicSprings[0].vertexA, 0);
    EXPECT_EQ(solver.dynamicSprings[5000].vertexA, 5000);
}
