#pragma once
// The 2D editor base: a garment's contents and a node of the 2D scene.

#include "Cloth/ClothItems.h"
#include "Ingredient/Transformer.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace Tessaly {

class MainFrameBase;
class UnReFunction;

class Editor2D : public ClothItems, public Transformer2D
{
public:
    // Out of line, where the commands' type is complete.
    Editor2D();

    // The tool mode of the grain-line tool, in which pieces show their grain.
    static constexpr int kGrainLineTool = 39;

    int toolMode = 0;
    // ---- undo stack ----
    // The commands go before the editor's patterns and lists.
    ~Editor2D() override;
    // Deletes every command above curStackPos (top first), takes the command over and makes it current.
    void AddUndo(std::unique_ptr<UnReFunction> command);
    // Nothing while busy or with no command done.
    void Undo();
    // Nothing while busy or when the last command is current.
    void Redo();
    // Drag or edit in progress: undo and redo wait.
    virtual bool IsBusy() const { return false; }
    // Clears the transient state after undo and redo.
    virtual void Reset() { }
    // Commands call it after they changed pins or outlines.
    virtual void NotifyClothChanged() { }
    // "stack size: %d, curStackPos: %d" and then each command's own lines.
    void DumpUndoStack(FILE* file) const;
    void ClearUndoStack();

    std::vector<std::unique_ptr<UnReFunction>> undoStack;
    // The last done command, -1 when none.
    int32_t curStackPos = -1;
    // The centre of the selection's box and the point rotations and scalings act about.
    Vector2 selectionCenter;
    Vector2 transformPivot;
    // Null in editors without a main window.
    MainFrameBase* mainFrame = nullptr;
};

class PatternEditor : public Editor2D
{
public:
    PatternEditor() { type = 1; }

    // Mouse-drag state of the 2D view's press, move and release handlers.
    bool isMousePressed = false;
    bool isDragging = false;
    // ---- undo stack ----
    bool IsBusy() const override { return isMousePressed || isDragging; }
    void Reset() override;
    // ---- grain-line handle ----
    // The angle the grain-line handle shows, as last typed on a pattern's page.
    float grainLineEditAngle = 0.0f;
    // ---- garment file ----
    // The editor's section of a garment file: pieces, seam-line pairs, sub-layers, pipings,
    // bastings, button links and the UV guide frame. False when a write failed or the garment holds
    // something the section cannot store.
    bool WriteGarmentSection(FILE* file);
};

} // namespace Tessaly
