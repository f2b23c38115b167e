// Compression of a mesh-sized buffer of floats, the bulk of what garment and project archives hold.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <vector>

static void BM_DeflateVertexBuffer(benchmark::State& state)
{
    const size_t vertices = size_t(state.range(0));
    std::vector<float> positions(vertices * 3);
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = std::sin(float(i) * 0.01f) * 50.f;
    const uLong sourceSize = uLong(positions.size() * sizeof(float));
    std::vector<Bytef> out(compressBound(sourceSize));
    for (auto _ : state) {
        uLongf outSize = uLongf(out.size());
        compress2(out.data(), &outSize, reinterpret_cast<const Bytef*>(positions.data()), sourceSize, 6);
        benchmark::DoNotOptimize(outSize);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sourceSize));
}
BENCHMARK(BM_DeflateVertexBuffer)->Arg(5000)->Arg(50000);
