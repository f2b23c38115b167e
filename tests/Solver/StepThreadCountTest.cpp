// The parallel step: the same numbers for every thread count, the matrix layout kept across steps
// only while it fits, and no allocation inside a step once the cloth is prepared.
#include "Solver/DeforTessal.h"

#include "Support/SolverSheet.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

using namespace Tessaly;
using namespace Tessaly::Test;

// Allocations through operator new are counted on the test's own thread and on the threads of
// the step's parallel regions; the display's event thread of the test program allocates whenever
// events arrive and is not the step's.
namespace {
std::atomic<long> allocationCount { 0 };
const std::thread::id testThread = std::this_thread::get_id();
}

void* operator new(std::size_t size)
{
    if (std::this_thread::get_id() == testThread || omp_in_parallel())
        allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

// A 10 x 10 sheet of 100 mm hung by its two top corners, default settings and step.
void HangSheet(DeforTessal& solver, uint32_t threads, const DeforTessalProperty& settings = DeforTessalProperty())
{
    PrepareSheet(solver, MakeSheet(10, 10, 100.f), settings, threads);
    solver.RebuildVoxelGrids();
    solver.vertexStates[0] = kVertexFixed;
    solver.vertexStates[9] = kVertexFixed;
}

std::vector<Vector3> PositionsAfter30Steps(uint32_t threads)
{
    DeforTessal solver;
    HangSheet(solver, threads);
    for (int step = 0; step < 30; ++step)
        solver.Step(2);
    return { solver.positions.get(), solver.positions.get() + solver.vertexCount };
}

void ExpectSameLayoutAndBlocks(const BlockSparseMatrix& a, const BlockSparseMatrix& b)
{
    ASSERT_EQ(a.storedCount, b.storedCount);
    EXPECT_EQ(a.rowStart, b.rowStart);
    EXPECT_EQ(std::vector<int>(a.columns.begin(), a.columns.begin() + a.storedCount),
              std::vector<int>(b.columns.begin(), b.columns.begin() + b.storedCount));
    for (int l = 0; l < a.storedCount; ++l)
        ASSERT_EQ(0, std::memcmp(a.blocks[size_t(l)].data(), b.blocks[size_t(l)].data(), sizeof(Block))) << l;
}

// Every spring's two slots lie in its two rows and name the other end as column.
void ExpectSlotsMatchSprings(DeforTessal& solver)
{
    const BlockSparseMatrix& m = solver.matrix;
    for (int s = 0; s < solver.springCount + solver.dynamicSpringCount; ++s) {
        const DeforTessalSpring& spring
            = s < solver.springCount ? solver.springs[size_t(s)] : solver.dynamicSprings[size_t(s - solver.springCount)];
        if (spring.vertexA == spring.vertexB)
            continue;
        const int a = spring.vertexA;
        const int b = spring.vertexB;
        ASSERT_GE(spring.blockAB, m.rowStart[size_t(a)] + 1) << s;
        ASSERT_LT(spring.blockAB, m.rowStart[size_t(a) + 1]) << s;
        ASSERT_GE(spring.blockBA, m.rowStart[size_t(b)] + 1) << s;
        ASSERT_LT(spring.blockBA, m.rowStart[size_t(b) + 1]) << s;
        EXPECT_EQ(m.columns[size_t(spring.blockAB)], b) << s;
        EXPECT_EQ(m.columns[size_t(spring.blockBA)], a) << s;
    }
}

// The positions of this sheet after 30 steps of the serial step as it was before the step ran in
// parallel: the parallel step must agree with it to rounding.
const float kSerialPositions[100][3] = {
#include "StepThreadCountReference.inc"
};

} // namespace

TEST(StepThreadCountTest, PositionsAfter30StepsAreTheSameForEveryThreadCount)
{
    const std::vector<Vector3> one = PositionsAfter30Steps(1);
    for (uint32_t threads : { 2u, 3u, 8u }) {
        const std::vector<Vector3> several = PositionsAfter30Steps(threads);
        ASSERT_EQ(one.size(), several.size());
        for (size_t v = 0; v < one.size(); ++v) {
            EXPECT_EQ(one[v].x, several[v].x) << threads << " threads, vertex " << v;
            EXPECT_EQ(one[v].y, several[v].y) << threads << " threads, vertex " << v;
            EXPECT_EQ(one[v].z, several[v].z) << threads << " threads, vertex " << v;
        }
    }
}

TEST(StepThreadCountTest, PositionsAfter30StepsAgreeWithTheSerialStepToRounding)
{
    const std::vector<Vector3> positions = PositionsAfter30Steps(4);
    ASSERT_EQ(positions.size(), 100u);
    float worst = 0.f;
    for (size_t v = 0; v < positions.size(); ++v) {
        const Vector3 serial { kSerialPositions[v][0], kSerialPositions[v][1], kSerialPositions[v][2] };
        worst = std::max(worst, Length(positions[v] - serial));
    }
    // The sheet is 900 mm wide and has fallen about a metre; rounding leaves micrometres.
    EXPECT_LT(worst, 0.01f);
}

TEST(StepThreadCountTest, KeptLayoutEqualsAFreshOneAndFollowsChangedDynamicSprings)
{
    const Vector3 n { 0.f, 0.f, 1.f };
    const struct
    {
        const char* name;
        std::vector<std::pair<uint32_t, uint32_t>> before;
        std::vector<std::pair<uint32_t, uint32_t>> after;
    } cases[] = {
        { "none, then none", {}, {} },
        { "same pairs", { { 3, 40 }, { 12, 77 } }, { { 3, 40 }, { 12, 77 } } },
        { "one pair moved", { { 3, 40 }, { 12, 77 } }, { { 3, 40 }, { 12, 78 } } },
        { "order swapped", { { 3, 40 }, { 12, 77 } }, { { 12, 77 }, { 3, 40 } } },
        { "one more", { { 3, 40 } }, { { 3, 40 }, { 5, 60 } } },
        { "all gone", { { 3, 40 }, { 5, 60 } }, {} },
        { "ends equal", { { 7, 7 } }, { { 7, 7 }, { 8, 50 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeforTessal kept;
        HangSheet(kept, 3);
        const auto useSprings = [&](DeforTessal& solver, const std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
            solver.TruncateDynamicSprings(0);
            for (const auto& [a, b] : pairs)
                solver.AddDynamicSpring(a, b, 1000.f, n, 0.f, false, 0.f);
            solver.staticDynamicSpringCount = uint32_t(solver.dynamicSpringCount);
            solver.ApplyPositionConstraints();
            solver.SetUpForces(true);
            solver.AssembleSystem();
        };
        useSprings(kept, c.before);
        ExpectSlotsMatchSprings(kept);
        useSprings(kept, c.after);
        ExpectSlotsMatchSprings(kept);
        DeforTessal fresh;
        HangSheet(fresh, 1);
        useSprings(fresh, c.after);
        ExpectSameLayoutAndBlocks(kept.matrix, fresh.matrix);
        int joined = 0;
        for (const auto& [a, b] : c.after)
            joined += a != b ? 1 : 0;
        EXPECT_EQ(kept.matrixBlockCount, kept.blockCount + 2 * joined);
    }
}

TEST(StepThreadCountTest, StepsAfterTheFirstAllocateNothing)
{
    const struct
    {
        const char* name;
        DeforTessalProperty settings;
        uint32_t threads;
    } cases[] = {
        { "defaults, one thread", DeforTessalProperty(), 1 },
        { "defaults, four threads", DeforTessalProperty(), 4 },
        { "no collision passes, three threads", QuietSettings(), 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeforTessal solver;
        PrepareSheet(solver, MakeSheet(30, 30, 30.f), c.settings, c.threads);
        solver.RebuildVoxelGrids();
        solver.vertexStates[0] = kVertexFixed;
        solver.vertexStates[29] = kVertexFixed;
        solver.Step(2);
        const long before = allocationCount.load();
        for (int step = 0; step < 20; ++step)
            solver.Step(2);
        EXPECT_EQ(allocationCount.load() - before, 0);
    }
}

TEST(StepThreadCountTest, NormalsOfTheStepEqualTheSerialScatter)
{
    for (uint32_t threads : { 1u, 3u }) {
        DeforTessal solver;
        HangSheet(solver, threads);
        for (int step = 0; step < 5; ++step)
            solver.Step(2);
        // The step ends with normals gathered per vertex in parallel; the mesh's own serial form
        // on the same positions must give the same bits.
        const std::vector<Vector3> vertexNormals(solver.vertexNormals.get(),
                                                 solver.vertexNormals.get() + solver.vertexCount);
        const std::vector<Vector3> faceNormals(solver.faceNormals.get(), solver.faceNormals.get() + solver.triangleCount);
        solver.ComputeNormals();
        for (uint32_t v = 0; v < solver.vertexCount; ++v)
            ASSERT_EQ(0, std::memcmp(&vertexNormals[v], &solver.vertexNormals[v], sizeof(Vector3))) << v;
        for (uint32_t t = 0; t < solver.triangleCount; ++t)
            ASSERT_EQ(0, std::memcmp(&faceNormals[t], &solver.faceNormals[t], sizeof(Vector3))) << t;
    }
}
