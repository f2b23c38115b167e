// The per-frame update of a garment piece's render geometry: the simulated positions copied into
// the render shape and its normals recomputed, for cloths of 5,000 to 50,000 vertices.
#include "Renderer/IndexedMesh.h"
#include "Renderer/Shape.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace Tessaly;

namespace {

// A wavy square sheet of about vertexCount vertices as a render shape with positions, normals and
// one triangle list.
struct Sheet
{
    explicit Sheet(int vertexCount)
    {
        const int n = std::max(2, int(std::sqrt(double(vertexCount))));
        count = uint32_t(n * n);
        simulated.resize(size_t(count) * 3);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                float* p = &simulated[size_t(j * n + i) * 3];
                p[0] = float(i) * 5.0f;
                p[1] = std::sin(float(i + j) * 0.1f) * 20.0f;
                p[2] = float(j) * 5.0f;
            }
        shape = std::make_unique<Shape>();
        shape->sources.push_back(new Source(3, count, new float[size_t(count) * 3]()));
        shape->sources.push_back(new Source(3, count, new float[size_t(count) * 3]()));
        shape->SetPositionSource(0);
        shape->SetNormalSource(1);
        std::vector<uint32_t> indices;
        for (int j = 0; j + 1 < n; ++j)
            for (int i = 0; i + 1 < n; ++i) {
                const uint32_t a = uint32_t(j * n + i);
                const uint32_t b = a + 1;
                const uint32_t c = a + uint32_t(n);
                const uint32_t d = c + 1;
                indices.insert(indices.end(), { a, c, b, b, c, d });
            }
        shape->meshes.push_back(new IndexedMesh(shape.get(), 4, uint32_t(indices.size()), indices.data(), false));
    }

    uint32_t count = 0;
    std::vector<float> simulated;
    std::unique_ptr<Shape> shape;
};

void BM_RenderUpdate(benchmark::State& state)
{
    Sheet sheet(int(state.range(0)));
    for (auto _ : state) {
        std::memcpy(sheet.shape->GetCurrentVertices(), sheet.simulated.data(), sheet.simulated.size() * sizeof(float));
        sheet.shape->UpdateNormals(true, true);
        benchmark::DoNotOptimize(sheet.shape->GetNormals()[0]);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * sheet.count);
}

} // namespace

BENCHMARK(BM_RenderUpdate)->Arg(5000)->Arg(10000)->Arg(25000)->Arg(50000);
