// A full level-5 synchronisation of a sewn garment of 20 pieces: the sewing preparation, meshing
// every piece and recreating the garment cloth. The pieces are 200 x 400 mm rectangles in a row,
// each sewn to the next along a long side.
#include "Cloth/ClothController.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/SeamLinePair.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Tessaly;

constexpr int kPieceCount = 20;
constexpr float kPieceWidth = 200.0f;
constexpr float kPieceHeight = 400.0f;
constexpr float kGap = 50.0f;

class Frame : public MainFrameBase
{
public:
    View3DBase* Get3DView() override { return &view; }
    View3DBase view;
};

class Garment
{
public:
    Garment()
    {
        Library& library = TheLibrary();
        library.ReleaseAll();
        library.InitializeMembers();
        auto* fabric = new Fabric();
        library.fabricList.push_back(fabric);
        library.currentFabric = fabric;
        library.colorwayList.assign(1, ColorWay());
        library.currentColorwayIndex = 0;
        library.root.AddChild(&editor);
        editor.mainFrame = &frame;

        std::vector<Pattern*> pieces;
        for (int p = 0; p < kPieceCount; ++p) {
            const float x0 = float(p) * (kPieceWidth + kGap);
            auto* piece = new Pattern(std::vector<Vector2> {
                { x0, 0 }, { x0 + kPieceWidth, 0 }, { x0 + kPieceWidth, kPieceHeight }, { x0, kPieceHeight } });
            editor.RecordSinglePatternChange(piece, false, nullptr);
            pieces.push_back(piece);
        }
        std::vector<SeamLinePair*> pairs;
        for (int p = 0; p + 1 < kPieceCount; ++p) {
            Pattern* a = pieces[size_t(p)];
            Pattern* b = pieces[size_t(p + 1)];
            auto* pair = new SeamLinePair();
            pair->firstSeamLine.InitSeamAllowance(a, pair->firstSeamLine.color, a->lines[1], a->lines[1], 0.0f, 1.0f,
                                                  true);
            pair->secondSeamLine.InitSeamAllowance(b, pair->secondSeamLine.color, b->lines[3], b->lines[3], 1.0f,
                                                   0.0f, false);
            pairs.push_back(pair);
        }
        editor.RecordSeamLinePairsAdded(pairs);
    }
    ~Garment()
    {
        Library& library = TheLibrary();
        if (ClothController* cloth = library.currentClothController) {
            if (cloth->referCount > 0)
                cloth->MinusRefer();
            library.RemoveClothController(cloth);
        }
        editor.ClearUndoStack();
        editor.ClothItems::DeleteContents();
        library.root.RemoveChild(&editor);
        library.ReleaseAll();
        library.InitializeMembers();
    }

    Frame frame;
    PatternEditor editor;
};

void BM_FullLevelFiveSynchronization(benchmark::State& state)
{
    Garment garment;
    for (auto _ : state) {
        garment.editor.pendingSyncLevel = 5;
        const bool done = garment.editor.SynchronizeTo3D(true);
        benchmark::DoNotOptimize(done);
    }
    ClothController* cloth = TheLibrary().currentClothController;
    state.counters["pieces"] = double(garment.editor.patterns.size());
    state.counters["pairs"] = double(garment.editor.seamLinePairs.size());
    state.counters["vertices"] = cloth ? double(cloth->GetVertexCount()) : 0.0;
}

BENCHMARK(BM_FullLevelFiveSynchronization)->Unit(benchmark::kMillisecond);

} // namespace
