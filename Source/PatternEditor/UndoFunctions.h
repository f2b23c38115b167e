#pragma once
// Undoable commands: the bases every command derives from and the composite that groups them.
// A command is built after its change was applied and is handed to the 2D editor's stack.

#include "Common/ElementLists.h"
#include "Common/Vector.h"
#include "Ingredient/SelectedElement.h"
#include "PatternEditor/LineList.h"
#include "PatternEditor/PointList.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace Tessaly {

class Editor2D;

// The source name of the commands' consistency checks.
inline constexpr const char* kUndoFunctionsSource = "Source/PatternEditor/UndoFunctions";

class UnReFunction
{
public:
    UnReFunction();
    virtual ~UnReFunction();
    UnReFunction(const UnReFunction&) = delete;
    UnReFunction& operator=(const UnReFunction&) = delete;

    virtual void Undo(Editor2D* editor);
    virtual void Redo(Editor2D* editor);
    // 0 to 5: what the 3D garment needs after the command ran either way.
    virtual int GetSyncLevel();
    // Raises the pending update level of what the command changed; returns GetSyncLevel.
    virtual int PrepareSync();
    virtual void DumpDebug(FILE* file);

    // "class Tessaly::Name", the form the stack dump shows.
    std::string TypeName() const;

    TransformerList transformerList;
    PointList pointList;
    LineList lineList;
    // When set, the editor collects the 3D selection again after undo and redo.
    bool refreshSelection = false;
    // Set by the editor when a full synchronisation ran with this command current.
    bool synchronizedFully = false;
};

// The base of garment-side commands: keeps the editor's selection centre of the other state.
class UnReFunctionCloth : public UnReFunction
{
public:
    explicit UnReFunctionCloth(Editor2D* editor);

    void DumpDebug(FILE* file) override;
    // Commands that restore by exchanging whole sets override it.
    virtual void Swap(Editor2D* editor, bool undoing);
    // Exchanges the pattern editor's selection centre (and pivot) with the saved one.
    virtual void SwapSelectionCenter(Editor2D* editor);
    virtual void RestoreSelectionCenter(Editor2D* editor);

    Vector2 savedSelectionCenter;
};

// The base of avatar-side commands, which the editor can drop from its stack at once.
class UnReFunctionAvatar : public UnReFunction
{
public:
    UnReFunctionAvatar() = default;

    void DumpDebug(FILE* file) override;
};

// Several commands as one stack entry: undo runs the children last to first, redo first to last.
// Owns its children.
class UnReMultipleOperations : public UnReFunction
{
public:
    explicit UnReMultipleOperations(Editor2D* editor);
    // Children go last first, the order undo runs them.
    ~UnReMultipleOperations() override;

    // Appends a finished command; a null command is ignored.
    void Append(std::unique_ptr<UnReFunction> command);

    void Undo(Editor2D* editor) override;
    void Redo(Editor2D* editor) override;
    // The largest level of the children, never below 0.
    int GetSyncLevel() override;
    int PrepareSync() override;

    std::vector<std::unique_ptr<UnReFunction>> children;
};

// A change of the selection made with the mouse: both snapshots, exchanged by undo and redo.
class UnReSelection : public UnReFunctionCloth
{
public:
    UnReSelection(Editor2D* editor, const Selection& before, const Selection& after);

    void Undo(Editor2D* editor) override;
    void Redo(Editor2D* editor) override;
    int GetSyncLevel() override { return 0; }
    void DumpDebug(FILE* file) override;

    Selection selectionBefore;
    Selection selectionAfter;
    bool refreshColorway = false;

private:
    void Apply(Editor2D* editor, const Selection& selection);
};

// Switching the current colourway: undo and redo both make the held colourway current and hold
// the one that was current before.
class UnReSetCurrentCoordination : public UnReFunctionCloth
{
public:
    UnReSetCurrentCoordination(Editor2D* editor, unsigned previousIndex);

    void Undo(Editor2D* editor) override { Exchange(editor); }
    void Redo(Editor2D* editor) override { Exchange(editor); }
    int GetSyncLevel() override { return 0; }

    unsigned colorwayIndex = 0;

private:
    void Exchange(Editor2D* editor);
};

} // namespace Tessaly
