#include "Solver/DeforTessal.h"

#include "SolverSheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

// A 10 x 10 sheet of 100 mm hung by its two top corners.
void HangSheet(DeforTessal& solver, uint32_t threads, const DeforTessalProperty& settings = QuietSettings())
{
    const SheetMesh sheet = MakeSheet(10, 10, 100.f);
    PrepareSheet(solver, sheet, settings, threads);
    solver.vertexStates[0] = kVertexFixed;
    solver.vertexStates[9] = kVertexFixed;
}

float KineticEnergy(const DeforTessal& solver)
{
    float energy = 0.f;
    for (uint32_t v = 0; v < solver.vertexCount; ++v)
        energy += 0.5f * solver.masses[v] * Dot(solver.velocities[v], solver.velocities[v]);
    return energy;
}

} // namespace

TEST(DeforTessalStepTest, HangingSheetSagsAndSettlesWithoutBlowingUp)
{
    DeforTessal solver;
    HangSheet(solver, 2);
    const float bottomBefore = solver.positions[95].y;
    float peak = 0.f;
    for (int step = 0; step < 400; ++step) {
        solver.Step(2);
        peak = std::max(peak, KineticEnergy(solver));
        for (uint32_t v = 0; v < solver.vertexCount; ++v)
            ASSERT_TRUE(std::isfinite(solver.positions[v].x) && std::isfinite(solver.positions[v].y)
                        && std::isfinite(solver.positions[v].z))
                << "step " << step << " vertex " << v;
    }
    // Pinned corners stay, the free bottom edge has come down, and the motion has died out.
    EXPECT_EQ(solver.positions[0].y, 0.f);
    EXPECT_EQ(solver.positions[9].x, 900.f);
    EXPECT_LT(solver.positions[95].y, bottomBefore - 10.f);
    EXPECT_GT(solver.positions[95].y, bottomBefore - 900.f);
    const float settled = KineticEnergy(solver);
    EXPECT_LT(settled, 0.01f * peak);
    EXPECT_LT(solver.maxSpeed, 50.f);
    float energyLate = 0.f;
    for (int step = 0; step < 50; ++step) {
        solver.Step(2);
        energyLate = std::max(energyLate, KineticEnergy(solver));
    }
    EXPECT_LT(energyLate, 0.02f * peak) << "the sheet starts to move again";
}

TEST(DeforTessalStepTest, AfterEveryStepPreviousPositionsAndVelocitiesFollowTheScheme)
{
    DeforTessal solver;
    HangSheet(solver, 3);
    const float h = solver.timeStep;
    std::vector<Vector3> before(solver.vertexCount);
    std::vector<Vector3> displacementBefore(solver.vertexCount);
    for (int step = 0; step < 5; ++step) {
        std::copy(solver.positions.get(), solver.positions.get() + solver.vertexCount, before.begin());
        std::copy(solver.previousSolution.begin(), solver.previousSolution.end(), displacementBefore.begin());
        solver.Step(2);
        for (uint32_t v = 0; v < solver.vertexCount; ++v) {
            EXPECT_EQ(solver.previousPositions[v], solver.positions[v]);
            // x = x0 + dx and v = (1.5 dx - 0.5 dx_prev) / h with the solved dx, to the bit.
            const Vector3 dx = solver.solution[v];
            EXPECT_EQ(solver.positions[v], before[v] + dx) << "vertex " << v;
            EXPECT_EQ(solver.velocities[v], (dx * 1.5f - displacementBefore[v] * 0.5f) / h) << "vertex " << v;
            EXPECT_EQ(solver.previousVelocities[v], solver.velocities[v]);
            EXPECT_EQ(solver.previousSolution[v], dx);
        }
        EXPECT_EQ(solver.solution[0], Vector3 {}) << "a pinned vertex does not move";
    }
}

TEST(DeforTessalStepTest, FoldingModeHasNoGravity)
{
    DeforTessal solver;
    HangSheet(solver, 1);
    solver.Step(0);
    for (uint32_t v = 0; v < solver.vertexCount; ++v)
        EXPECT_NEAR(solver.positions[v].y, solver.previousPositions[v].y, 1e-4f);
    solver.Step(2);
    EXPECT_LT(solver.positions[95].y, -900.f);
}

TEST(DeforTessalStepTest, EmptySolverStepsWithoutChange)
{
    DeforTessal solver;
    solver.maxSpeed = 3.f;
    solver.Step(2);
    EXPECT_EQ(solver.maxSpeed, 3.f);
}

TEST(DeforTessalStepTest, IntersectionPassOnAFreshSheetKeepsTheSolvedMotion)
{
    DeforTessalProperty settings = QuietSettings();
    settings.intersectionPass = true;
    settings.proximityVertexTriangle = true;
    settings.intersectionResolution = true;
    DeforTessal solver;
    HangSheet(solver, 2, settings);
    for (int step = 0; step < 3; ++step)
        solver.Step(2);
    EXPECT_GT(solver.intersectionGrid.cellCount, 0u);
    for (uint32_t v = 0; v < solver.vertexCount; ++v)
        EXPECT_TRUE(std::isfinite(solver.positions[v].y));
    EXPECT_EQ(solver.vertexStates[0], kVertexFixed);
}

TEST(DeforTessalStepTest, OneAndSeveralThreadsAgreeToRounding)
{
    DeforTessal one;
    DeforTessal several;
    HangSheet(one, 1);
    HangSheet(several, 4);
    for (int step = 0; step < 20; ++step) {
        one.Step(2);
        several.Step(2);
    }
    for (uint32_t v = 0; v < one.vertexCount; ++v) {
        EXPECT_NEAR(one.positions[v].x, several.positions[v].x, 1e-2f);
        EXPECT_NEAR(one.positions[v].y, several.positions[v].y, 1e-2f);
        EXPECT_NEAR(one.positions[v].z, several.positions[v].z, 1e-2f);
    }
}

TEST(DeforTessalStepTest, DefaultSettingsWithBuiltGridsStepTheSheet)
{
    const DeforTessalProperty defaults;
    DeforTessal solver;
    HangSheet(solver, 2, defaults);
    solver.RebuildVoxelGrids();
    EXPECT_GT(solver.triangleGrid.cellCount, 0u);
    EXPECT_GT(solver.vertexGrid.cellCount, 0u);
    EXPECT_GT(solver.edgeGrid.cellCount, 0u);
    for (int step = 0; step < 10; ++step)
        solver.Step(2);
    EXPECT_EQ(solver.triangleGrid.mode, uint32_t(Voxel::TriangleItems));
    EXPECT_EQ(solver.vertexGrid.mode, uint32_t(Voxel::PointItems));
    EXPECT_EQ(solver.edgeGrid.mode, uint32_t(Voxel::EdgeItems));
    for (uint32_t v = 0; v < solver.vertexCount; ++v)
        ASSERT_TRUE(std::isfinite(solver.positions[v].y));
    EXPECT_LT(solver.positions[95].y, -900.f);
}

TEST(DeforTessalStepTest, FoldedWingIsPushedBackTowardsFlat)
{
    // Two triangles sharing the hinge 1-2; the tip of the second is lifted out of the plane.
    DeforTessal solver;
    HangSheet(solver, 1);
    DeforTessalProperty settings = QuietSettings();
    settings.gravity[1] = 0.f;
    solver.CopySettings(settings);
    solver.vertexStates[0] = kVertexFree;
    solver.vertexStates[9] = kVertexFree;
    const int wing = 0;
    const BendingWing& w = solver.wings[wing];
    solver.positions[w.tipB].z += 30.f;
    solver.previousPositions[w.tipB].z += 30.f;
    solver.ComputeNormals();
    const float bendBefore = std::fabs(solver.ComputeBend(wing));
    ASSERT_GT(bendBefore, 0.05f);
    for (int step = 0; step < 30; ++step)
        solver.Step(2);
    EXPECT_LT(std::fabs(solver.ComputeBend(wing)), 0.5f * bendBefore);
}

TEST(DeforTessalStepTest, ResetToDefaultsReturnsAnEmptySolver)
{
    DeforTessal solver;
    HangSheet(solver, 2);
    solver.airDamping = 5.f;
    solver.Clear();
    solver.FreeArrays(true);
    solver.ResetToDefaults();
    EXPECT_EQ(solver.vertexCount, 0u);
    EXPECT_EQ(solver.triangleCount, 0u);
    EXPECT_EQ(solver.springCount, 0);
    EXPECT_EQ(solver.threadCount, -1);
    EXPECT_EQ(solver.airDamping, 1.f);
    EXPECT_TRUE(solver.collisionEnabled);
    solver.Step(2);
    HangSheet(solver, 1);
    solver.Step(2);
    EXPECT_TRUE(std::isfinite(solver.positions[95].y));
}
