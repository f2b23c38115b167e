#pragma once
// Undo of changes that add, remove or rebuild pattern pieces together with everything tied to them:
// sewing pairs, trims, tacks, sub-layers, fabrics and styles, internal shapes, outlines, line ends,
// the node tree, the selection and symmetric pairs. The command always holds the state that is not
// live; undo and redo exchange it with the model.

#include "Cloth/ClothItems.h"
#include "Cloth/Trim/ButtonStyle.h"
#include "Common/ElementLists.h"
#include "Ingredient/SelectedElement.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/TopStitchStyleProperty.h"
#include "PatternEditor/UndoFunctions.h"
#include "PatternEditor/UndoRecords.h"

#include <memory>
#include <vector>

namespace Tessaly {

// What a pattern change recorded; the command takes it over.
struct PatternChangeRecord
{
    std::vector<UndoPatternAndShape> patternSnapshots;
    std::vector<UndoShapePointLine> shapeSnapshots;
    std::unique_ptr<HierarchyDeposit> hierarchyBefore;
    std::unique_ptr<HierarchyDeposit> hierarchyAfter;
    Selection selectionBefore;
    Selection selectionAfter;
    // The garment contents before the change.
    ClothItems contents;
    ClothItems addedItems;
    ClothItems removedItems;
    FabricLibrary fabricLibrary;
    FabricLibrary addedFabrics;
    TopStitchStylePropertyLibrary topStitchStyleLibrary;
    TopStitchStylePropertyLibrary addedTopStitchStyles;
    ButtonHeadStyleLibrary buttonHeadStyleLibrary;
    ButtonHoleStyleLibrary buttonHoleStyleLibrary;
    std::vector<ParametricLineForUndo> lineEnds;
    // Shapes, dummy shapes and print textures the change took out of the model.
    Shape2DList ownedShapes;
    DummyShape2DList ownedDummyShapes;
    PrintTextureList ownedPrintTextures;
    SymmetricPairList pairsMade;
    SymmetricPairList pairsBroken;
};

class UnReChangePatternAndRelatedToPattern : public UnReFunctionCloth
{
public:
    UnReChangePatternAndRelatedToPattern(Editor2D* editor, PatternChangeRecord record);
    // What the change created goes only while the command is undone, what it removed only while it
    // is done: each object has one owner at any time.
    ~UnReChangePatternAndRelatedToPattern() override;

    void Undo(Editor2D* editor) override;
    void Redo(Editor2D* editor) override;
    int GetSyncLevel() override { return 5; }
    int PrepareSync() override;
    // The plain line of the base, without "- Cloth".
    void DumpDebug(FILE* file) override;

    bool IsDone() const { return done; }

    PatternChangeRecord change;

private:
    void Exchange(Editor2D* editor, bool undoing);
    static void ExchangeShapeOutline(UndoShapePointLine& snapshot);

    bool done = true;
};

} // namespace Tessaly
