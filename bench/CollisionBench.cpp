// A square sheet falling onto a sphere and hanging on it, with the self-collision passes on and
// off, with one thread and with every core. Reports vertices, milliseconds per step and per
// simulated second, the ratio of the step with self-collision on to the step with it off, and the
// speed-up of all cores over one.
#include "../tests/Support/SolverBodies.h"
#include "../tests/Support/SolverSheet.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <tuple>

namespace {

using namespace Tessaly;

// Milliseconds per step by (side, self-collision, threads given as 1 or 0 for all cores).
std::map<std::tuple<int64_t, int64_t, int64_t>, double>& Times()
{
    static std::map<std::tuple<int64_t, int64_t, int64_t>, double> times;
    return times;
}

void BM_SheetOnSphere(benchmark::State& state)
{
    const uint32_t side = uint32_t(state.range(0));
    const bool self = state.range(1) != 0;
    const uint32_t threads = state.range(2) == 0 ? uint32_t(omp_get_num_procs()) : uint32_t(state.range(2));
    DeforTessalProperty settings;
    settings.avatarTriangleVertex = true;
    settings.avatarVertexTriangle = true;
    if (!self) {
        settings.proximityVertexTriangle = false;
        settings.proximityEdgeEdge = false;
        settings.intersectionResolution = false;
        settings.selfCollisionTriangleVertex = false;
        settings.selfCollisionEdgeEdge = false;
    }
    // A 1 m sheet over a sphere of 300 mm radius.
    const float width = 1000.f;
    SkinMesh sphere;
    Test::MakeSphereBody(sphere, 300.f, {}, 48, 64, threads);
    DeforTessal solver;
    Test::PrepareSheet(solver, Test::MakeSheet(side, side, width / float(side - 1)), settings, threads);
    solver.collisionBodies = { &sphere };
    solver.SetThreadCount(threads);
    solver.RebuildVoxelGrids();
    Test::LaySheetFlat(solver, 320.f, width * 0.5f);
    // Falling onto the sphere and starting to hang before the timing.
    const int settle = 20;
    for (int step = 0; step < settle; ++step)
        solver.Step(2);

    double milliseconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        solver.Step(2);
        milliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(solver.positions[0]);
    }
    const double perStep = milliseconds / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    Times()[{ state.range(0), state.range(1), state.range(2) }] = perStep;
    state.counters["vertices"] = double(solver.vertexCount);
    state.counters["threads"] = double(solver.threadCount);
    state.counters["ms_per_step"] = perStep;
    state.counters["ms_per_simulated_s"] = perStep / double(solver.timeStep);
    const auto off = Times().find({ state.range(0), 0, state.range(2) });
    if (self && off != Times().end() && off->second > 0.0)
        state.counters["ratio_on_off"] = perStep / off->second;
    const auto one = Times().find({ state.range(0), state.range(1), 1 });
    if (state.range(2) == 0 && one != Times().end() && perStep > 0.0)
        state.counters["speedup_all_over_1"] = one->second / perStep;
}

} // namespace

// Sheets of about 5,000, 10,000 and 50,000 vertices; self-collision off before on, one thread
// before all cores (threads 0), so that the ratios can be given.
BENCHMARK(BM_SheetOnSphere)
    ->ArgsProduct({ { 71, 100, 224 }, { 0, 1 }, { 1, 0 } })
    ->ArgNames({ "side", "self", "threads" })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);
