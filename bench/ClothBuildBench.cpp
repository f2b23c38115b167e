// Building the garment cloth from a sewn garment of 30 pieces, and one scene step of it, at the
// particle distances 20 and 10 mm. The pieces are 200 x 400 mm grids standing in a ring, each sewn
// to the next along a side, so that every build welds 30 seams.
#include "Cloth/ClothController.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/SeamLinePair.h"
#include "Solver/DeforTessal.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace Tessaly;

constexpr int kPieceCount = 30;
constexpr float kPieceWidth = 200.0f;
constexpr float kPieceHeight = 400.0f;

class Garment
{
public:
    explicit Garment(float distance)
    {
        Library& library = TheLibrary();
        library.ReleaseAll();
        library.InitializeMembers();
        fabric = new Fabric();
        library.fabricList.push_back(fabric);
        library.currentFabric = fabric;
        library.colorwayList.assign(1, ColorWay());
        library.currentColorwayIndex = 0;

        const int columns = int(std::lround(kPieceWidth / distance)) + 1;
        const int rows = int(std::lround(kPieceHeight / distance)) + 1;
        const float radius = kPieceWidth * kPieceCount / (2.0f * 3.14159265f);
        for (int p = 0; p < kPieceCount; ++p) {
            auto piece = std::make_unique<Pattern>(std::vector<Vector2> {
                { 0, 0 }, { kPieceWidth, 0 }, { kPieceWidth, kPieceHeight }, { 0, kPieceHeight } });
            std::vector<Vector2> flat;
            std::vector<Vector3> placed;
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < columns; ++c) {
                    const float u = kPieceWidth * float(c) / float(columns - 1);
                    const float v = kPieceHeight * float(r) / float(rows - 1);
                    flat.push_back({ u, v });
                    const float angle = (float(p) * kPieceWidth + u) / radius;
                    placed.push_back({ radius * std::cos(angle), 1000.0f + v, radius * std::sin(angle) });
                }
            }
            std::vector<uint32_t> triangles;
            for (int r = 0; r + 1 < rows; ++r) {
                for (int c = 0; c + 1 < columns; ++c) {
                    const uint32_t a = uint32_t(r * columns + c);
                    const uint32_t w = uint32_t(columns);
                    triangles.insert(triangles.end(), { a, a + 1, a + w + 1, a, a + w + 1, a + w });
                }
            }
            piece->Mesh2D::positions = flat;
            piece->Mesh2D::vertexCount = uint32_t(flat.size());
            piece->triangles = triangles;
            piece->Mesh2D::triangleCount = uint32_t(triangles.size() / 3);
            piece->Mesh3D::positions = placed;
            piece->Mesh3D::vertexCount = uint32_t(placed.size());
            cloth.patterns.push_back(piece.get());
            pieces.push_back(std::move(piece));
        }
        for (int p = 0; p < kPieceCount; ++p) {
            auto pair = std::make_unique<SeamLinePair>();
            pair->firstSeamLine.shape = pieces[size_t(p)].get();
            pair->secondSeamLine.shape = pieces[size_t((p + 1) % kPieceCount)].get();
            for (int r = 0; r < rows; ++r) {
                pair->firstSeamLine.meshPointIndexes.push_back(r * columns + columns - 1);
                pair->secondSeamLine.meshPointIndexes.push_back(r * columns);
            }
            pair->merged = true;
            cloth.seamLinePairs.push_back(pair.get());
            pairs.push_back(std::move(pair));
        }
    }
    ~Garment()
    {
        cloth.patterns.clear();
        cloth.seamLinePairs.clear();
        pairs.clear();
        pieces.clear();
        Library& library = TheLibrary();
        library.ReleaseAll();
        library.InitializeMembers();
    }

    ClothController cloth;
    std::vector<std::unique_ptr<Pattern>> pieces;
    std::vector<std::unique_ptr<SeamLinePair>> pairs;
    Fabric* fabric = nullptr;
};

void BM_BuildSewnGarment(benchmark::State& state)
{
    Garment garment(float(state.range(0)));
    for (auto _ : state) {
        garment.cloth.ClearSimulationData();
        garment.cloth.BuildFromPatterns({});
        benchmark::DoNotOptimize(garment.cloth.solver->vertexCount);
    }
    state.counters["vertices"] = double(garment.cloth.solver->vertexCount);
}

void BM_SceneStepSewnGarment(benchmark::State& state)
{
    Garment garment(float(state.range(0)));
    garment.cloth.BuildFromPatterns({});
    garment.cloth.active = true;
    Library& library = TheLibrary();
    library.controllerList.push_back(&garment.cloth);
    library.currentClothController = &garment.cloth;
    bool ended = false;
    for (auto _ : state)
        library.StepScene(1, 0.01f, 1, ended);
    state.counters["vertices"] = double(garment.cloth.solver->vertexCount);
    library.controllerList.clear();
    library.currentClothController = nullptr;
}

BENCHMARK(BM_BuildSewnGarment)->Arg(20)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneStepSewnGarment)->Arg(20)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
