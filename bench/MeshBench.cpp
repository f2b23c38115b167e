// The mesh kernel's linear passes on a garment-sized grid mesh: normals, edge numbering and the
// voxel fill the collision code repeats before every pass.
#include "Geometry/Mesh.h"
#include "Geometry/Voxel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Tessaly;

namespace {

// A wavy n x n sheet of 2 (n - 1)^2 triangles.
void MakeSheet(Mesh& mesh, int n)
{
    std::vector<Vector3> points;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            points.push_back({ float(i), std::sin(float(i + j) * 0.1f), float(j) });
    std::vector<uint32_t> indices;
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            const uint32_t a = uint32_t(j * n + i);
            const uint32_t b = a + 1;
            const uint32_t c = a + uint32_t(n);
            const uint32_t d = c + 1;
            indices.insert(indices.end(), { a, c, b, b, c, d });
        }
    mesh.InitFromVectors(points, std::move(indices));
}

struct TriangleBox
{
    float box[6];
};

} // namespace

static void BM_ComputeNormals(benchmark::State& state)
{
    Mesh mesh;
    MakeSheet(mesh, int(state.range(0)));
    for (auto _ : state)
        mesh.ComputeNormals();
    state.SetItemsProcessed(int64_t(state.iterations()) * mesh.triangleCount);
}
BENCHMARK(BM_ComputeNormals)->Arg(100)->Arg(300);

static void BM_BuildEdgeTable(benchmark::State& state)
{
    Mesh mesh;
    MakeSheet(mesh, int(state.range(0)));
    for (auto _ : state)
        mesh.BuildEdgeTable();
    state.SetItemsProcessed(int64_t(state.iterations()) * mesh.triangleCount);
}
BENCHMARK(BM_BuildEdgeTable)->Arg(100)->Arg(200)->Arg(300);

static void BM_VoxelFillWithTriangles(benchmark::State& state)
{
    Mesh mesh;
    MakeSheet(mesh, int(state.range(0)));
    std::vector<TriangleBox> boxes(mesh.triangleCount);
    for (uint32_t k = 0; k < mesh.triangleCount; ++k) {
        const uint32_t* t = mesh.Triangle(k);
        for (int a = 0; a < 3; ++a) {
            const float p0 = mesh.positions[t[0]][a], p1 = mesh.positions[t[1]][a], p2 = mesh.positions[t[2]][a];
            boxes[k].box[a] = std::min({ p0, p1, p2 });
            boxes[k].box[a + 3] = std::max({ p0, p1, p2 });
        }
    }
    Voxel grid;
    grid.Allocate(int(2 * mesh.triangleCount), 40);
    grid.cellSize = 2.0f;
    for (auto _ : state)
        grid.FillWithTriangles(mesh.triangleCount, boxes.data());
    state.SetItemsProcessed(int64_t(state.iterations()) * mesh.triangleCount);
}
BENCHMARK(BM_VoxelFillWithTriangles)->Arg(100)->Arg(300);
