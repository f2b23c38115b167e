// Quad remeshing of one realistic piece: a front bodice (side seam, curved armhole and shoulder,
// quarter-elliptic neckline), triangulated once as the pattern mesher does at the default particle
// distance and at half of it, then converted to quads on every iteration.
#include "Common/Triangulate.h"
#include "Common/VectorMath.h"
#include "PatternEditor/Mesh2D.h"
#include "Temp_Quad/QuadRemesh.h"
#include "Temp_Quad/TriangulateIO.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Tessaly;

namespace {

struct Input
{
    std::vector<double> points;
    std::vector<int32_t> triangles;
    std::vector<int32_t> segments;
};

// Outline points about `step` apart: straight sides cut evenly, curves sampled along their length.
std::vector<Vector2> BodiceOutline(float step)
{
    const float w = 260.0f;
    const float h = 620.0f;
    std::vector<Vector2> corners;
    const auto line = [&](Vector2 a, Vector2 b) {
        const int pieces = std::max(1, int(std::lround(Length(b - a) / step)));
        for (int k = 0; k < pieces; ++k)
            corners.push_back(a + (b - a) * (float(k) / float(pieces)));
    };
    const auto curve = [&](float length, auto f) {
        const int pieces = std::max(3, int(length / step));
        for (int k = 0; k < pieces; ++k)
            corners.push_back(f(float(k) / float(pieces)));
    };
    line({ 0, 0 }, { w, 0 });
    line({ w, 0 }, { w, h * 0.62f });
    curve(220.0f, [&](float t) {
        const float a = t * kPi / 2;
        return Vector2 { w - 70.0f * std::sin(a), h * 0.62f + h * 0.33f * (1 - std::cos(a)) * 0.9f };
    });
    line({ w - 70.0f, h * 0.62f + h * 0.33f * 0.9f }, { w * 0.45f, h });
    curve(160.0f, [&](float t) {
        const float a = t * kPi / 2;
        return Vector2 { w * 0.45f * std::cos(a), h - 90.0f * std::sin(a) };
    });
    line({ 0, h - 90.0f }, { 0, 0 });
    return corners;
}

Input Triangulate(float step)
{
    const std::vector<Vector2> outline = BodiceOutline(step);
    const int count = int(outline.size());
    triangulateio in;
    triangulateio out;
    in.numberofpoints = count;
    in.pointlist = static_cast<double*>(std::malloc(size_t(count) * 2 * sizeof(double)));
    in.numberofsegments = count;
    in.segmentlist = static_cast<int*>(std::malloc(size_t(count) * 2 * sizeof(int)));
    for (int i = 0; i < count; ++i) {
        in.pointlist[2 * i] = outline[size_t(i)].x;
        in.pointlist[2 * i + 1] = outline[size_t(i)].y;
        in.segmentlist[2 * i] = i;
        in.segmentlist[2 * i + 1] = (i + 1) % count;
    }
    const float area = std::sin(1.0471976f) * 0.5f * step * step;
    triangulate(("pa" + std::to_string(area) + "zenYY").c_str(), &in, &out, nullptr);
    Input input;
    input.points.assign(out.pointlist, out.pointlist + size_t(out.numberofpoints) * 2);
    input.triangles.assign(out.trianglelist, out.trianglelist + size_t(out.numberoftriangles) * 3);
    input.segments.assign(in.segmentlist, in.segmentlist + size_t(count) * 2);
    out.holelist = nullptr;
    out.regionlist = nullptr;
    FreeTriangulateIO(&in);
    FreeTriangulateIO(&out);
    return input;
}

void BM_QuadRemeshBodice(benchmark::State& state)
{
    const Input input = Triangulate(float(state.range(0)));
    size_t faces = 0;
    for (auto _ : state) {
        Mesh2D mesh;
        const bool done = QuadRemeshPattern(mesh, int32_t(input.points.size() / 2), input.points.data(),
                                            int32_t(input.triangles.size() / 3), input.triangles.data(),
                                            int32_t(input.segments.size() / 2), input.segments.data(), nullptr);
        benchmark::DoNotOptimize(done);
        faces = mesh.quadCount;
    }
    state.counters["triangles in"] = double(input.triangles.size() / 3);
    state.counters["faces out"] = double(faces);
}
BENCHMARK(BM_QuadRemeshBodice)->Arg(20)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
