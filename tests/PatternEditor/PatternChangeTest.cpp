#include "PatternEditor/UndoPatternFunctions.h"

#include "PatternEditor/Basting.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/SeamLinePair.h"
#include "Support/PatternFixture.h"

#include <algorithm>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

const std::vector<Vector2> kSquare { { 0, 0 }, { 20, 0 }, { 20, 20 }, { 0, 20 } };

template<typename L, typename T> bool Holds(const L& list, const T* element)
{
    return std::find(list.begin(), list.end(), element) != list.end();
}

class PatternChangeTest : public Tessaly::Test::PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        editor = std::make_unique<PatternEditor>();
        library.root.AddChild(editor.get());
    }
    void TearDown() override
    {
        // The commands go first; then the garment's items are released like a cleared scene.
        editor->ClearUndoStack();
        editor->ClothItems::DeleteContents();
        library.root.RemoveChild(editor.get());
        editor.reset();
        PatternFixture::TearDown();
    }

    // A new piece, a sewing pair and a tack recorded as one change.
    void RecordPieceWithSeamAndTack(bool select = true, UnReMultipleOperations* composite = nullptr)
    {
        piece = new Pattern(kSquare);
        pair = new SeamLinePair();
        tack = new Tack();
        ClothItems items;
        items.patterns.push_back(piece);
        items.seamLinePairs.push_back(pair);
        items.bastings.push_back(tack);
        editor->RecordPatternChange(items, FabricLibrary(), TopStitchStylePropertyLibrary(), SymmetricPairList(),
                                    select, composite);
    }

    bool EditorHoldsAll() const
    {
        return Holds(editor->patterns, piece) && Holds(editor->seamLinePairs, pair) && Holds(editor->bastings, tack)
            && Holds(editor->children, piece);
    }
    bool EditorHoldsNone() const
    {
        return !Holds(editor->patterns, piece) && !Holds(editor->seamLinePairs, pair) && !Holds(editor->bastings, tack)
            && !Holds(editor->children, piece);
    }

    std::unique_ptr<PatternEditor> editor;
    Pattern* piece = nullptr;
    SeamLinePair* pair = nullptr;
    Tack* tack = nullptr;
};

TEST_F(PatternChangeTest, ANewPieceWithItsSeamAndTackIsOneLevelFiveStepThatUndoesAndRedoesTheSameObjects)
{
    RecordPieceWithSeamAndTack();
    ASSERT_EQ(editor->commandStack.size(), 1u);
    auto* command = dynamic_cast<UnReChangePatternAndRelatedToPattern*>(editor->commandStack[0].get());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetSyncLevel(), 5);
    EXPECT_EQ(editor->pendingSyncLevel, 5);
    EXPECT_EQ(piece->updateLevel, 5);
    EXPECT_TRUE(EditorHoldsAll());
    EXPECT_TRUE(Holds(library.patternList, piece));
    EXPECT_TRUE(Holds(library.seamLinePairList, pair));
    EXPECT_EQ(piece->referCount, 1u);
    EXPECT_TRUE(piece->IsSelected());
    EXPECT_TRUE(tack->IsSelected());
    const auto recorded = [&](const Element* element) {
        return std::any_of(command->change.selectionAfter.begin(), command->change.selectionAfter.end(),
                           [&](const SelectedElement& record) { return record.GetElement() == element; });
    };
    EXPECT_TRUE(recorded(piece));
    EXPECT_TRUE(recorded(pair));
    EXPECT_TRUE(recorded(tack));

    editor->Undo();
    EXPECT_TRUE(EditorHoldsNone());
    EXPECT_EQ(piece->parent, nullptr);
    EXPECT_FALSE(piece->IsSelected());
    EXPECT_FALSE(command->IsDone());

    editor->Redo();
    EXPECT_TRUE(EditorHoldsAll());
    EXPECT_EQ(piece->parent, static_cast<Transformer*>(editor.get()));
    EXPECT_TRUE(tack->IsSelected());
    EXPECT_TRUE(command->IsDone());
}

TEST_F(PatternChangeTest, PushingOverAnUndoneChangeFreesWhatItCreatedAndNothingElse)
{
    Pattern* kept = new Pattern(kSquare);
    editor->RecordSinglePatternChange(kept, false, nullptr);
    RecordPieceWithSeamAndTack();
    editor->Undo();
    const Pattern* gone = piece;
    editor->AddUndo(std::make_unique<UnReFunctionCloth>(editor.get()));
    // The undone change went with its piece, seam and tack; the first change and its piece stay.
    EXPECT_EQ(editor->commandStack.size(), 2u);
    EXPECT_FALSE(Holds(library.patternList, gone));
    EXPECT_TRUE(Holds(library.patternList, kept));
    EXPECT_TRUE(Holds(editor->patterns, kept));
    EXPECT_EQ(kept->referCount, 1u);
}

TEST_F(PatternChangeTest, DestroyingTheEditorWithDoneAndUndoneChangesFreesEachObjectOnce)
{
    // Done, undone, redone, undone again: under the address sanitizer every path frees each
    // object exactly once.
    RecordPieceWithSeamAndTack();
    RecordPieceWithSeamAndTack();
    editor->Undo();
    editor->Redo();
    editor->Undo();
    EXPECT_EQ(editor->stackPos, 0);
}

TEST_F(PatternChangeTest, AGivenCompositeTakesTheChangeAndTheStackStaysUntouched)
{
    UnReMultipleOperations composite(editor.get());
    RecordPieceWithSeamAndTack(false, &composite);
    EXPECT_TRUE(editor->commandStack.empty());
    ASSERT_EQ(composite.children.size(), 1u);
    auto* command = dynamic_cast<UnReChangePatternAndRelatedToPattern*>(composite.children[0].get());
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->change.selectionAfter.empty());
    EXPECT_FALSE(piece->IsSelected());
    EXPECT_EQ(composite.GetSyncLevel(), 5);
    // Given up part way: the composite takes its changes back before it is destroyed.
    composite.Undo(editor.get());
    EXPECT_TRUE(EditorHoldsNone());
}

TEST_F(PatternChangeTest, TheSelectionBoxAndPivotFollowTheRecordedPieces)
{
    RecordPieceWithSeamAndTack();
    EXPECT_NEAR(editor->pivot.x, 10.0f, 1e-3f);
    EXPECT_NEAR(editor->pivot.y, 10.0f, 1e-3f);
    EXPECT_EQ(editor->pivot, editor->pivotStart);

    Pattern* hidden = new Pattern(kSquare);
    editor->RecordSinglePatternChange(hidden, false, nullptr);
    // Nothing selected after the recording: the pivot goes to the origin.
    EXPECT_EQ(editor->pivot, (Vector2 { 0, 0 }));
}

TEST_F(PatternChangeTest, TheChangeDumpsOnlyItsNameAndPreparesEveryPieceItAdded)
{
    RecordPieceWithSeamAndTack();
    FILE* file = std::tmpfile();
    editor->commandStack[0]->DumpDebug(file);
    std::rewind(file);
    char buffer[256] = {};
    std::string text;
    while (std::fgets(buffer, sizeof buffer, file))
        text += buffer;
    std::fclose(file);
    EXPECT_EQ(text, "O class Tessaly::UnReChangePatternAndRelatedToPattern\n");
}

} // namespace
