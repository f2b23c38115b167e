// Pattern meshing through the triangulator: a bodice-sized curved outline (60 cm x 80 cm) meshed with
// the meshing code's switches at particle distances of 20, 10 and 5 mm.
#include "Common/Triangulate.h"
#include "Temp_Quad/TriangulateIO.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

using namespace Tessaly;

namespace {

struct Outline
{
    std::vector<double> points; // x, y pairs
    std::vector<int> segments;
};

// A closed curve with a neckline and two armholes dipping inwards, sampled at about spacing (mm)
// along its length, or at exactly count points when count is above 0.
Outline Bodice(double spacing, int count)
{
    auto at = [](double t) {
        const double pi = std::numbers::pi;
        auto dip = [&](double centre, double width, double depth) {
            const double d = std::remainder(t - centre, 2.0 * pi) / width;
            return depth * std::exp(-d * d);
        };
        const double r = 1.0 - dip(pi / 2, 0.25, 0.18) - dip(pi / 2 - 0.75, 0.22, 0.12) - dip(pi / 2 + 0.75, 0.22, 0.12)
            - dip(3 * pi / 2, 0.5, 0.05);
        const double c = std::cos(t), s = std::sin(t);
        const double x = 300.0 + 300.0 * std::copysign(std::pow(std::fabs(c), 0.7), c) * r;
        const double y = 400.0 + 400.0 * std::copysign(std::pow(std::fabs(s), 0.7), s) * r;
        return std::pair(x, y);
    };
    // Arc length by fine sampling, then points at equal steps along it.
    const int fine = 20000;
    std::vector<double> length(fine + 1, 0.0);
    auto previous = at(0.0);
    for (int i = 1; i <= fine; ++i) {
        const auto p = at(2.0 * std::numbers::pi * i / fine);
        length[i] = length[i - 1] + std::hypot(p.first - previous.first, p.second - previous.second);
        previous = p;
    }
    const int n = count > 0 ? count : std::max(3, int(std::ceil(length[fine] / spacing)));
    Outline o;
    int j = 0;
    for (int i = 0; i < n; ++i) {
        const double target = length[fine] * i / n;
        while (length[j + 1] < target)
            ++j;
        const auto p = at(2.0 * std::numbers::pi * j / fine);
        o.points.insert(o.points.end(), { p.first, p.second });
        o.segments.insert(o.segments.end(), { i, (i + 1) % n });
    }
    return o;
}

template<class T> T* Copy(const std::vector<T>& values)
{
    T* memory = static_cast<T*>(std::malloc(values.size() * sizeof(T)));
    std::copy(values.begin(), values.end(), memory);
    return memory;
}

// Arguments: particle distance (mm); 1 to sample the outline at that distance, 0 for 200 points.
void BM_MeshBodice(benchmark::State& state)
{
    const double distance = double(state.range(0));
    const Outline outline = Bodice(distance, state.range(1) ? 0 : 200);
    const float area = std::sin(1.0471976f) * 0.5f * float(distance) * float(distance);
    char switches[512] = {};
    std::snprintf(switches, sizeof switches, "pa%fzenYY", double(area));
    int64_t triangles = 0;
    for (auto _ : state) {
        triangulateio in {};
        triangulateio out {};
        in.pointlist = Copy(outline.points);
        in.numberofpoints = int(outline.points.size() / 2);
        in.segmentlist = Copy(outline.segments);
        in.numberofsegments = int(outline.segments.size() / 2);
        if (triangulate(switches, &in, &out, nullptr) != TriangulateOk)
            state.SkipWithError("triangulation failed");
        triangles += out.numberoftriangles;
        state.counters["points"] = out.numberofpoints;
        state.counters["triangles"] = out.numberoftriangles;
        FreeTriangulateIO(&in);
        FreeTriangulateIO(&out);
    }
    state.SetItemsProcessed(triangles);
}

} // namespace

BENCHMARK(BM_MeshBodice)
    ->Args({ 20, 0 })
    ->Args({ 10, 0 })
    ->Args({ 5, 0 })
    ->Args({ 20, 1 })
    ->Args({ 10, 1 })
    ->Args({ 5, 1 })
    ->Unit(benchmark::kMillisecond);
