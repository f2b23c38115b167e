// Sampling a long curved outline line and the crossing test between two such lines, as the shape
// repeats them after every edit of a curve.
#include "PatternEditor/Line.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace Tessaly;

namespace {

// A wavy line of `count` curve points across about 2 m of pattern, in millimetres.
std::vector<Vector2> WavyPoints(int count, float phase)
{
    std::vector<Vector2> points;
    for (int i = 1; i <= count; ++i) {
        const float x = 2000.0f * float(i) / float(count + 1);
        points.push_back({ x, 60.0f * std::sin(x * 0.02f + phase) });
    }
    return points;
}

void SampleLongCurve(benchmark::State& state)
{
    const int count = int(state.range(0));
    Point start({ 0, 0 }, false, 0);
    Point end({ 2000, 0 }, false, 0);
    Line line(&start, &end, WavyPoints(count, 0.0f), Line::CubicCurve, ElementTag(), ElementTag());
    const Matrix3 transform = MakeTransform2D({ 100, 50 }, 30.0f);
    for (auto _ : state) {
        line.UpdateSamples();
        line.UpdateSampleParameters(transform);
        benchmark::DoNotOptimize(line.samples.data());
    }
    state.counters["samples"] = double(line.samples.size());
}
BENCHMARK(SampleLongCurve)->Arg(20)->Arg(200);

void SampleLongBezierChain(benchmark::State& state)
{
    Point start({ 0, 0 }, false, 0);
    Point end({ 2000, 0 }, false, 0);
    Line line(&start, &end, WavyPoints(int(state.range(0)), 0.0f), Line::CubicBezier, ElementTag(), ElementTag());
    for (auto _ : state) {
        line.UpdateSamples();
        benchmark::DoNotOptimize(line.samples.data());
    }
    state.counters["samples"] = double(line.samples.size());
}
BENCHMARK(SampleLongBezierChain)->Arg(200);

// Two long curves that never meet: the test walks every pair of sample segments.
void IntersectLongCurves(benchmark::State& state)
{
    Point a0({ 0, 0 }, false, 0), a1({ 2000, 0 }, false, 0);
    Point b0({ 0, 500 }, false, 0), b1({ 2000, 500 }, false, 0);
    Line a(&a0, &a1, WavyPoints(int(state.range(0)), 0.0f), Line::CubicCurve, ElementTag(), ElementTag());
    Line b(&b0, &b1, WavyPoints(int(state.range(0)), 1.0f), Line::CubicCurve, ElementTag(), ElementTag());
    const Matrix3 identity = Matrix3::Identity();
    const Matrix3 shifted = MakeTransform2D({ 0, 500 });
    for (auto _ : state)
        benchmark::DoNotOptimize(a.Intersects(b, identity, shifted));
}
BENCHMARK(IntersectLongCurves)->Arg(20);

} // namespace
