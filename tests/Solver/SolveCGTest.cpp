#include "Solver/DeforTessal.h"

#include "SolverSheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

// A 12 x 12 sheet whose system is assembled, with a right-hand side large enough that the
// absolute stop bound does not end the solve early.
void AssembleSheet(DeforTessal& solver, uint32_t threads)
{
    PrepareSheet(solver, MakeSheet(12, 12, 20.f), QuietSettings(), threads);
    solver.vertexStates[0] = kVertexFixed;
    solver.vertexStates[11] = kVertexFixed;
    solver.ApplyPositionConstraints();
    solver.SetUpForces(true);
    solver.AssembleSystem();
    for (uint32_t v = 0; v < solver.vertexCount; ++v) {
        solver.rightHandSide[v] = { float(v % 7) - 3.f, -10.f - float(v % 5), float(v % 3) };
        solver.solution[v] = {};
    }
}

std::vector<Vector3> Solution(const DeforTessal& solver)
{
    return solver.solution;
}

} // namespace

TEST(SolveCGTest, IterationModeRunsTheRequestedCountUpToTheHardLimit)
{
    const struct
    {
        int requested;
        int expected;
    } cases[] = { { 0, 0 }, { 1, 1 }, { 7, 7 } };
    for (const auto& c : cases) {
        DeforTessal solver;
        AssembleSheet(solver, 1);
        solver.SolveCG(c.requested, 0.f, 0);
        EXPECT_EQ(solver.lastIterationCount, c.expected) << c.requested;
        if (c.requested == 0) {
            for (const Vector3& p : Solution(solver))
                EXPECT_EQ(p, Vector3 {});
        }
    }
    DeforTessal solver;
    AssembleSheet(solver, 1);
    solver.SolveCG(5000, 0.f, 0);
    EXPECT_LE(solver.lastIterationCount, 1001);
    EXPECT_GT(solver.lastIterationCount, 7);
}

TEST(SolveCGTest, ResidualModeRunsAtLeastTenIterations)
{
    DeforTessal solver;
    AssembleSheet(solver, 2);
    solver.SolveCG(0, 1e30f, 1);
    EXPECT_EQ(solver.lastIterationCount, 10);

    DeforTessal tight;
    AssembleSheet(tight, 2);
    tight.SolveCG(0, 1e-6f, 1);
    EXPECT_GT(tight.lastIterationCount, 10);
    // The solution satisfies the system: A x = b away from the pinned corners.
    tight.MultiplyMatrix(tight.solution.data());
    for (uint32_t v = 1; v < tight.vertexCount; ++v) {
        if (v == 11)
            continue;
        const Vector3 r = tight.rightHandSide[v] - tight.productVector[v];
        EXPECT_LT(Length(r), 1e-2f * Length(tight.rightHandSide[v])) << v;
    }
}

TEST(SolveCGTest, UnknownFinishModeAndZeroSystemLeaveTheSolution)
{
    DeforTessal solver;
    AssembleSheet(solver, 1);
    solver.solution[5] = { 1.f, 2.f, 3.f };
    solver.SolveCG(50, 0.f, 2);
    EXPECT_EQ(solver.lastIterationCount, 0);
    EXPECT_EQ(solver.solution[5], (Vector3 { 1.f, 2.f, 3.f }));

    DeforTessal zero;
    AssembleSheet(zero, 1);
    for (uint32_t v = 0; v < zero.vertexCount; ++v)
        zero.rightHandSide[v] = {};
    zero.SolveCG(50, 0.f, 0);
    EXPECT_EQ(zero.lastIterationCount, 0);
    for (const Vector3& p : Solution(zero))
        EXPECT_EQ(p, Vector3 {});
}

TEST(SolveCGTest, ConstraintFiltersHoldPinnedPlaneAndLineVertices)
{
    DeforTessal solver;
    AssembleSheet(solver, 3);
    const Vector3 guess { 0.25f, -0.5f, 0.125f };
    const Vector3 plane = Vector3 { 0.f, 0.6f, 0.8f };
    const Vector3 line = Vector3 { 0.8f, 0.f, 0.6f };
    const int stuck = 30;
    const int fixed = 31;
    const int sliding = 50;
    const int onLine = 70;
    solver.vertexStates[stuck] = kVertexStuck;
    solver.vertexStates[fixed] = kVertexFixed;
    solver.vertexStates[sliding] = kVertexSliding;
    solver.vertexStates[onLine] = kVertexOnLine;
    solver.constraintNormals[sliding] = plane;
    solver.constraintNormals[onLine] = line;
    for (int v : { stuck, fixed, sliding, onLine })
        solver.solution[v] = guess;
    solver.SolveCG(0, 1e-6f, 1);
    ASSERT_GT(solver.lastIterationCount, 0);
    EXPECT_EQ(solver.solution[stuck], guess);
    EXPECT_EQ(solver.solution[fixed], guess);
    const Vector3 slid = solver.solution[sliding] - guess;
    EXPECT_NEAR(Dot(slid, plane), 0.f, 1e-6f * (1.f + Length(slid)));
    EXPECT_GT(Length(slid), 0.f);
    const Vector3 along = solver.solution[onLine] - guess;
    EXPECT_LT(Length(Cross(along, line)), 1e-5f * (1.f + Length(along)));
    EXPECT_GT(Length(along), 0.f);
}

TEST(SolveCGTest, OneAndSeveralThreadsGiveTheSameSystemAndSolution)
{
    DeforTessal one;
    DeforTessal several;
    AssembleSheet(one, 1);
    AssembleSheet(several, 4);
    ASSERT_EQ(one.matrix.storedCount, several.matrix.storedCount);
    EXPECT_EQ(one.matrix.columns, several.matrix.columns);
    for (size_t b = 0; b < one.matrix.blocks.size(); ++b)
        for (int k = 0; k < 9; ++k)
            ASSERT_NEAR(one.matrix.blocks[b][k], several.matrix.blocks[b][k],
                        1e-5f * (1.f + std::fabs(one.matrix.blocks[b][k])));
    one.SolveCG(40, 0.f, 0);
    several.SolveCG(40, 0.f, 0);
    for (uint32_t v = 0; v < one.vertexCount; ++v) {
        const Vector3 d = one.solution[v] - several.solution[v];
        EXPECT_LT(Length(d), 1e-3f * (1.f + Length(one.solution[v]))) << v;
    }
}

TEST(SolveCGTest, DiagonalBlocksHoldBaseBlockPlusSpringBlocksAndPreconditionerTheirInverse)
{
    DeforTessal solver;
    AssembleSheet(solver, 2);
    for (int i : { 5, 40, 77 }) {
        Block expected = solver.diagonalBlocks[i];
        for (int s = 0; s < solver.springCount; ++s) {
            if (solver.springs[s].vertexA == i || solver.springs[s].vertexB == i)
                AddBlock(expected, solver.springs[s].forceJacobian);
        }
        const Block& diagonal = solver.matrix.blocks[size_t(solver.matrix.rowStart[size_t(i)])];
        EXPECT_EQ(solver.matrix.columns[size_t(solver.matrix.rowStart[size_t(i)])], i);
        for (int k = 0; k < 9; ++k)
            EXPECT_NEAR(diagonal[k], expected[k], 1e-5f * (1.f + std::fabs(expected[k])));
        const Vector3 probe { 1.f, 2.f, 3.f };
        const Vector3 back = ApplyBlock(diagonal, ApplyBlock(solver.preconditionerBlocks[i], probe));
        EXPECT_NEAR(back.x, 1.f, 1e-3f);
        EXPECT_NEAR(back.y, 2.f, 1e-3f);
        EXPECT_NEAR(back.z, 3.f, 1e-3f);
    }
}
