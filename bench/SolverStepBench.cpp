// One implicit step of the cloth solver on a hanging 1 m sheet (two top corners pinned, default
// parameters, fabric and step), with one thread and with every core. Besides milliseconds per step
// it reports the speed-up of all cores over one, and the sheet's lowest point and largest edge
// stretch after 1 s of simulated time, so that a faster step that changes the result shows at once.
#include "../tests/Support/SolverSheet.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

namespace {

using namespace Tessaly;

// Milliseconds per step of the one-thread run of each sheet, for the speed-up of the all-core run.
std::map<int64_t, double>& OneThreadTimes()
{
    static std::map<int64_t, double> times;
    return times;
}

float LargestEdgeStretch(const DeforTessal& solver, const Test::SheetMesh& sheet)
{
    float largest = 0.f;
    for (size_t t = 0; t + 2 < sheet.corners.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            const uint32_t a = sheet.corners[t + size_t(k)];
            const uint32_t b = sheet.corners[t + size_t(k + 1) % 3];
            const float rest = Length(sheet.positions[a] - sheet.positions[b]);
            largest = std::max(largest, Length(solver.positions[a] - solver.positions[b]) / rest - 1.f);
        }
    }
    return largest;
}

void BM_HangingSheetStep(benchmark::State& state)
{
    const uint32_t side = uint32_t(state.range(0));
    const uint32_t threads = state.range(1) == 0 ? uint32_t(omp_get_num_procs()) : uint32_t(state.range(1));
    const DeforTessalProperty defaults;
    const Test::SheetMesh sheet = Test::MakeSheet(side, side, 1000.f / float(side - 1));
    DeforTessal solver;
    Test::PrepareSheet(solver, sheet, defaults, threads);
    solver.RebuildVoxelGrids();
    solver.vertexStates[0] = kVertexFixed;
    solver.vertexStates[side - 1] = kVertexFixed;
    const int stepsPerSecond = int(std::lround(1.f / solver.timeStep));
    for (int step = 0; step < stepsPerSecond; ++step)
        solver.Step(2);
    float lowest = 0.f;
    for (uint32_t v = 0; v < solver.vertexCount; ++v)
        lowest = std::min(lowest, solver.positions[v].y);
    const float stretch = LargestEdgeStretch(solver, sheet);

    double milliseconds = 0.0;
    double iterations = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        solver.Step(2);
        milliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        iterations += solver.lastIterationCount;
        benchmark::DoNotOptimize(solver.positions[side * side - 1]);
    }
    const double perStep = milliseconds / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    if (state.range(1) == 1)
        OneThreadTimes()[state.range(0)] = perStep;
    state.counters["vertices"] = double(solver.vertexCount);
    state.counters["threads"] = double(solver.threadCount);
    state.counters["ms_per_step"] = perStep;
    state.counters["cg_iterations_per_step"] = benchmark::Counter(iterations, benchmark::Counter::kAvgIterations);
    state.counters["lowest_mm_after_1s"] = double(lowest);
    state.counters["max_edge_stretch_after_1s"] = double(stretch);
    const auto one = OneThreadTimes().find(state.range(0));
    if (state.range(1) == 0 && one != OneThreadTimes().end() && perStep > 0.0)
        state.counters["speedup_all_over_1"] = one->second / perStep;
}

} // namespace

// Sheets of about 5,000, 10,000, 20,000 and 50,000 vertices; thread count 0 means all cores, run
// after the one-thread case of the same sheet so that the speed-up can be given.
BENCHMARK(BM_HangingSheetStep)
    ->ArgsProduct({ { 71, 100, 142, 224 }, { 1, 0 } })
    ->ArgNames({ "side", "threads" })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
