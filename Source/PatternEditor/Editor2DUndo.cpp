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
    while (int32_t(commandStack.size()) > stackPos + 1)
        commandStack.pop_back();
    commandStack.push_back(std::move(command));
    stackPos = int32_t(commandStack.size()) - 1;
}

void Editor2D::Undo()
{
    if (IsBusy() || stackPos < 0 || stackPos >= int32_t(commandStack.size()))
        return;
    UnReFunction* command = commandStack[size_t(stackPos)].get();
    command->Undo(this);
    if (auto* cloth = dynamic_cast<UnReFunctionCloth*>(command))
        cloth->SwapSelectionCenter(this);
    Reset();
    --stackPos;
}

void Editor2D::Redo()
{
    if (IsBusy() || stackPos + 1 >= int32_t(commandStack.size()))
        return;
    ++stackPos;
    UnReFunction* command = commandStack[size_t(stackPos)].get();
    command->Redo(this);
    if (auto* cloth = dynamic_cast<UnReFunctionCloth*>(command))
        cloth->RestoreSelectionCenter(this);
    Reset();
}

void Editor2D::DumpStack(FILE* file) const
{
    if (!file)
        return;
    std::fprintf(file, "stack size: %d, curStackPos: %d\n", int(commandStack.size()), int(stackPos));
    for (size_t i = 0; i < commandStack.size(); ++i) {
        std::fprintf(file, "[%d] ", int(i));
        if (commandStack[i])
            commandStack[i]->DumpDebug(file);
    }
}

void Editor2D::ClearUndoStack()
{
    // Top first, the reverse of the order the commands were done in.
    while (!commandStack.empty())
        commandStack.pop_back();
    stackPos = -1;
}

void PatternEditor::Reset()
{
    dragActive = false;
    panActive = false;
}

} // namespace Tessaly
