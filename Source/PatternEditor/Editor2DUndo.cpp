// The 2D editor's command stack.

#include "PatternEditor/Editor2D.h"

#include "GuiBase/MainFrameBase.h"
#include "PatternEditor/UndoFunctions.h"

#include <algorithm>

namespace Tessaly {

namespace {

bool isAvatarCommand(const UnReFunction* command)
{
    return dynamic_cast<const UnReFunctionAvatar*>(command) != nullptr;
}

} // namespace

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
    commandStack[size_t(stackPos)]->Undo(this);
    Reset();
    --stackPos;
}

void Editor2D::Redo()
{
    if (IsBusy() || stackPos + 1 >= int32_t(commandStack.size()))
        return;
    ++stackPos;
    commandStack[size_t(stackPos)]->Redo(this);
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

void Editor2D::DropAvatarCommands(int32_t* outsideIndex)
{
    for (int32_t i = int32_t(commandStack.size()) - 1; i >= 0; --i) {
        UnReFunction* command = commandStack[size_t(i)].get();
        if (!isAvatarCommand(command))
            continue;
        // The full synchronisation that ran with this command current still holds for the one below.
        if (i > 0 && command->synchronizedFully && commandStack[size_t(i - 1)])
            commandStack[size_t(i - 1)]->synchronizedFully = true;
        commandStack.erase(commandStack.begin() + i);
        if (stackPos >= i)
            --stackPos;
        if (outsideIndex && *outsideIndex >= i)
            --*outsideIndex;
    }
}

void Editor2D::KeepOnlyAvatarCommands(int32_t* outsideIndex)
{
    for (int32_t i = int32_t(commandStack.size()) - 1; i >= 0; --i) {
        if (isAvatarCommand(commandStack[size_t(i)].get()))
            continue;
        commandStack.erase(commandStack.begin() + i);
        if (stackPos >= i)
            --stackPos;
        if (outsideIndex && *outsideIndex >= i)
            --*outsideIndex;
    }
}

// ---- the pattern editor's stack ----

void PatternEditor::AddUndo(std::unique_ptr<UnReFunction> command)
{
    if (!command)
        return;
    UnReFunction* pushed = command.get();
    Editor2D::AddUndo(std::move(command));
    PrepareSynchronization(pushed);
}

void PatternEditor::Undo()
{
    if (CancelBusyTool())
        return;
    if (IsBusy() || stackPos < 0 || stackPos >= int32_t(commandStack.size()))
        return;
    UnReFunction* command = commandStack[size_t(stackPos)].get();
    command->Undo(this);
    if (auto* cloth = dynamic_cast<UnReFunctionCloth*>(command))
        cloth->SwapSelectionCenter(this);
    if (command->refreshSelection && mainFrame)
        mainFrame->RefreshObjectBrowser();
    // stackPos still names the undone command: its level and preparation are the ones used.
    PrepareSynchronization(command);
    Reset();
    --stackPos;
}

void PatternEditor::Redo()
{
    if (CancelBusyTool())
        return;
    if (IsBusy() || stackPos + 1 >= int32_t(commandStack.size()))
        return;
    ++stackPos;
    UnReFunction* command = commandStack[size_t(stackPos)].get();
    command->Redo(this);
    if (auto* cloth = dynamic_cast<UnReFunctionCloth*>(command))
        cloth->RestoreSelectionCenter(this);
    if (command->refreshSelection && mainFrame)
        mainFrame->RefreshObjectBrowser();
    PrepareSynchronization(command);
    Reset();
}

void PatternEditor::PrepareSynchronization(UnReFunction* command)
{
    if (!command)
        return;
    // Levels 0 to 2 need no 3D work, and their preparation is not called.
    const int level = command->GetSyncLevel();
    if (level <= 2)
        return;
    command->PrepareSync();
    pendingSyncLevel = std::max(pendingSyncLevel, level);
}

} // namespace Tessaly
