#pragma once
// Undo of a simulation run: a checkpoint of the garment cloth's whole 3D shape, its pieces'
// placements and the sewn state of its sewing pairs. Undo and redo exchange it with the present.

#include "Common/Matrix.h"
#include "Ingredient/Arrangement.h"
#include "PatternEditor/PatternList.h"
#include "PatternEditor/SeamLinePair.h"
#include "PatternEditor/UndoFunctions.h"

#include <vector>

namespace Tessaly {

class UnReChangeClothShape : public UnReFunctionCloth
{
public:
    UnReChangeClothShape(Editor2D* editor, const PatternList& patterns, const SeamLinePairList& pairs,
                         bool synchronizedFully);

    void Undo(Editor2D* editor) override;
    void Redo(Editor2D* editor) override;
    int GetSyncLevel() override { return 0; }
    void DumpDebug(FILE* file) override;

    // The pieces and pairs as they were recorded; not owned.
    PatternList patterns;
    std::vector<SeamLinePair*> pairs;
    std::vector<std::vector<float>> positions;
    std::vector<int> vertexCounts;
    std::vector<bool> placed;
    std::vector<Matrix4> matrices;
    std::vector<Arrangement> arrangements;
    std::vector<bool> sewn;

private:
    // The present state of the recorded pieces and pairs.
    void Record();
    void Exchange();
};

} // namespace Tessaly
