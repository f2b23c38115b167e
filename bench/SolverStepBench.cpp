// One implicit step of the cloth solver on square sheets hung by two corners, with one thread and
// with every core: vertices, milliseconds per step and conjugate-gradient iterations per step.
#include "../tests/Solver/SolverSheet.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <chrono>
#include <cmath>

namespace {

void BM_SolverStep(benchmark::State& state)
{
    using namespace Tessaly;
    const uint32_t side = uint32_t(state.range(0));
    const uint32_t threads = state.range(1) == 0 ? uint32_t(omp_get_num_procs()) : uint32_t(state.range(1));
    DeforTessal solver;
    Test::PrepareSheet(solver, Test::MakeSheet(side, side, 10.f), Test::QuietSettings(), threads);
    solver.vertexStates[0] = kVertexFixed;
    solver.vertexStates[side - 1] = kVertexFixed;
    for (int warm = 0; warm < 3; ++warm)
        solver.Step(2);
    double milliseconds = 0.0;
    double iterations = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        solver.Step(2);
        milliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        iterations += solver.lastIterationCount;
        benchmark::DoNotOptimize(solver.positions[side * side - 1]);
    }
    state.counters["vertices"] = double(solver.vertexCount);
    state.counters["threads"] = double(solver.threadCount);
    state.counters["ms_per_step"] = benchmark::Counter(milliseconds, benchmark::Counter::kAvgIterations);
    state.counters["cg_iterations_per_step"] = benchmark::Counter(iterations, benchmark::Counter::kAvgIterations);
}

} // namespace

// Sheets of about 5,000, 10,000, 20,000 and 50,000 vertices; thread count 0 means all cores.
BENCHMARK(BM_SolverStep)
    ->ArgsProduct({ { 71, 100, 142, 224 }, { 1, 0 } })
    ->ArgNames({ "side", "threads" })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
