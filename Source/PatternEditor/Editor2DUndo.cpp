// The 2D editor's command stack.

#include "PatternEditor/Editor2D.h"
#include "PatternEditor/UndoFunctions.h"

namespace Tessaly {

Editor2D::Editor2D() = default;

Editor2D::~Editor2D()
{
    ClearUndoStack();
}

void Editor2D::AddUndo(std::unique_ptr<UnReFunction> command)
{
    if (!command)
        return;
    // Undone commands go, top first, before the new one is appended.
    while (int32_t(undoStack.size()) > curStackPos + 1)
        undoStack.pop_back();
    undoStack.push_back(std::move(command));
    curStackPos = int32_t(undoStack.size()) - 1;
}

void Editor2D::Undo()
{
    if (IsBusy() || curStackPos < 0 || curStackPos >= int32_t(undoStack.size()))
        return;
    UnReFunction* command = undoStack[size_t(curStackPos)].get();
    command->Undo(this);
    if (auto* cloth = dynamic_cast<UnReFunctionCloth*>(command))
        cloth->SwapSelectionCenter(this);
    Reset();
    --curStackPos;
}

void Editor2D::Redo()
{
    if (IsBusy() || curStackPos + 1 >= int32_t(undoStack.size()))
        return;
    ++curStackPos;
    UnReFunction* command = undoStack[size_t(curStackPos)].get();
    command->Redo(this);
    if (auto* cloth = dynamic_cast<UnReFunctionCloth*>(command))
        cloth->RestoreSelectionCenter(this);
    Reset();
}

void Editor2D::DumpUndoStack(FILE* file) const
{
    if (!file)
        return;
    std::fprintf(file, "stack size: %d, curStackPos: %d\n", int(undoStack.size()), int(curStackPos));
    for (size_t i = 0; i < undoStack.size(); ++i) {
        std::fprintf(file, "[%d] ", int(i));
        if (undoStack[i])
            undoStack[i]->DumpDebug(file);
    }
}

void Editor2D::ClearUndoStack()
{
    // Top first, the reverse of the order the commands were done in.
    while (!undoStack.empty())
        undoStack.pop_back();
    curStackPos = -1;
}

void PatternEditor::Reset()
{
    isMousePressed = false;
    isDragging = false;
}

} // namespace Tessaly
