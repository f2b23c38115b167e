// The pattern editor keeps the 3D garment in step with the 2D pieces: after every push, undo and
// redo the cloth is brought up to the command's synchronisation level.

#include "PatternEditor/Editor2D.h"

#include "Cloth/ClothController.h"
#include "Common/KTProgressManager.h"
#include "Common/ProgramMode.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Autosave.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PrintTexture.h"
#include "PatternEditor/SeamLinePair.h"
#include "PatternEditor/UndoFunctions.h"
#include "PatternEditor/VirtualSeamPoint.h"

#include <algorithm>
#include <map>

namespace Tessaly {

namespace {

Pattern* patternOf(const SeamLine& line)
{
    return line.shape ? line.shape->GetPattern() : nullptr;
}

} // namespace

void PatternEditor::ClearVirtualSeamPointPairs(Pattern* pattern)
{
    virtualSeamPointPairs.erase(pattern);
}

void PatternEditor::SetLocked(const Shape2D* shape, bool on)
{
    if (on)
        lockedShapes.insert(shape);
    else
        lockedShapes.erase(shape);
}

// ---- levels ----

int32_t PatternEditor::ComputeSyncLevel(bool full, int32_t position) const
{
    const bool valid = position >= 0 && position < int32_t(commandStack.size()) && commandStack[size_t(position)];
    const int32_t commandLevel = valid ? commandStack[size_t(position)]->GetSyncLevel() : 0;
    if (full)
        return std::max(pendingSyncLevel, commandLevel);
    return commandLevel;
}

void PatternEditor::ClearPendingSyncLevels(bool full)
{
    if (full)
        pendingSyncLevel = 0;
    for (Pattern* pattern : patterns) {
        if (!pattern)
            continue;
        pattern->updateLevel = 0;
        for (Shape2D* shape : pattern->internalShapes)
            if (shape)
                shape->updateLevel = 0;
        for (PrintTexture* print : pattern->printTextures)
            if (print)
                print->updateLevel = 0;
    }
}

void PatternEditor::CollectPairsOfChangedPatterns(std::vector<SeamLinePair*>& out) const
{
    for (SeamLinePair* pair : seamLinePairs) {
        if (!pair)
            continue;
        const Pattern* a = patternOf(pair->firstSeamLine);
        const Pattern* b = patternOf(pair->secondSeamLine);
        if ((a && a->updateLevel >= 5) || (b && b->updateLevel >= 5))
            out.push_back(pair);
    }
}

void PatternEditor::ShowSyncProgress(const QString& text, int percent)
{
    if (g_progressManager && g_workingMode != kPhysicalPropertyEmulatorMode)
        g_progressManager->SetProgressText(text, percent);
}

// ---- the synchronisation ----

bool PatternEditor::SynchronizeTo3D(bool full)
{
    UnReFunction* current = stackPos >= 0 && stackPos < int32_t(commandStack.size())
        ? commandStack[size_t(stackPos)].get()
        : nullptr;
    if (full && current)
        current->synchronizedFully = true;
    int32_t level = ComputeSyncLevel(full, stackPos);
    if (!full)
        pendingSyncLevel = std::max(pendingSyncLevel, level);
    if (level < 3) {
        ClearPendingSyncLevels(full);
        return true;
    }
    // An editor without a window has no garment cloth to follow: the changed pieces stay marked
    // for the first synchronisation that has one.
    if (!mainFrame) {
        if (current)
            current->PrepareSync();
        return true;
    }

    Library& library = TheLibrary();
    View3DBase* view3D = mainFrame->Get3DView();
    // Only a progress state begun here is ended here.
    bool progressBegun = false;
    if (full && g_workingMode != kPhysicalPropertyEmulatorMode && g_progressManager) {
        const size_t depth = g_progressManager->m_statusStack.size();
        g_progressManager->Begin(true);
        progressBegun = g_progressManager->m_statusStack.size() > depth;
    }
    auto endProgress = [&] {
        if (progressBegun && g_progressManager)
            g_progressManager->End();
        progressBegun = false;
    };

    ShowSyncProgress(QStringLiteral("Synchronization: Start"), 20);
    if (current)
        current->PrepareSync();
    level = ComputeSyncLevel(full, stackPos);

    std::vector<Pattern*> affected;
    for (Pattern* pattern : patterns)
        if (pattern && (full || pattern->updateLevel >= 4))
            affected.push_back(pattern);
    ClothController* cloth = library.currentClothController;

    if (level == 3) {
        if (cloth) {
            cloth->subLayers = subLayers;
            cloth->SyncClothFromPatterns();
        }
    } else if (level == 4) {
        for (Pattern* pattern : affected)
            pattern->UpdateStitchMeshes();
        if (cloth) {
            cloth->RefreshPatternTextureCoordinates(affected);
            cloth->UpdateRenderShapes(affected);
            mainFrame->RefreshObjectBrowser();
        }
    } else if (level >= 5) {
        std::vector<Pattern*> rebuilt;
        for (Pattern* pattern : patterns)
            if (pattern && (full || pattern->updateLevel >= 5))
                rebuilt.push_back(pattern);
        std::vector<SeamLinePair*> pairs;
        if (full) {
            for (SeamLinePair* pair : seamLinePairs)
                if (pair)
                    pairs.push_back(pair);
        } else {
            CollectPairsOfChangedPatterns(pairs);
        }
        if (!PrepareClothRebuild(full, rebuilt, pairs)) {
            endProgress();
            return false;
        }
        ShowSyncProgress(QStringLiteral("Synchronization: Recreate Cloth"), 70);
        if (view3D)
            view3D->RecreateCloth(this, affected, 0);
    }

    ShowSyncProgress(QStringLiteral("Synchronization: Complete"), 90);
    endProgress();
    ClearPendingSyncLevels(full);
    mainFrame->RefreshViews();
    if (view3D)
        view3D->Repaint(false);
    return true;
}

// ---- the stack with synchronisation ----

void PatternEditor::AddUndo(std::unique_ptr<UnReFunction> command)
{
    if (!command)
        return;
    // What a refused synchronisation must leave as it found it.
    const int32_t pendingBefore = pendingSyncLevel;
    std::map<Shape2D*, int32_t> levelsBefore;
    for (Pattern* pattern : patterns) {
        if (!pattern)
            continue;
        levelsBefore[pattern] = pattern->updateLevel;
        for (Shape2D* shape : pattern->internalShapes)
            if (shape)
                levelsBefore[shape] = shape->updateLevel;
    }

    Editor2D::AddUndo(std::move(command));
    UnReFunction* pushed = commandStack[size_t(stackPos)].get();
    const int32_t level = ComputeSyncLevel(false, stackPos);
    if (!SynchronizeTo3D(false)) {
        // The refused command is taken back without another synchronisation: the garment cloth
        // still shows the state before it. It stays above the position for a redo.
        pushed->Undo(this);
        if (auto* garmentCommand = dynamic_cast<UnReFunctionCloth*>(pushed))
            garmentCommand->SwapSelectionCenter(this);
        --stackPos;
        pendingSyncLevel = pendingBefore;
        for (auto& [shape, before] : levelsBefore)
            shape->updateLevel = before;
        Reset();
        return;
    }
    if (level >= 4)
        AutosaveGarment();
}

void PatternEditor::Undo()
{
    // Undo while a tool is mid-step only cancels that step.
    if (CancelBusyTool())
        return;
    if (IsBusy() || stackPos < 0 || stackPos >= int32_t(commandStack.size()))
        return;
    UndoCommand(commandStack[size_t(stackPos)].get(), stackPos == 0);
    --stackPos;
}

void PatternEditor::Redo()
{
    if (CancelBusyTool())
        return;
    if (IsBusy() || stackPos + 1 >= int32_t(commandStack.size()))
        return;
    ++stackPos;
    RedoCommand(commandStack[size_t(stackPos)].get());
}

void PatternEditor::UndoCommand(UnReFunction* command, bool bottom)
{
    if (!command)
        return;
    command->Undo(this);
    if (auto* garmentCommand = dynamic_cast<UnReFunctionCloth*>(command))
        garmentCommand->SwapSelectionCenter(this);
    if (command->refreshSelection && mainFrame)
        mainFrame->RefreshObjectBrowser();
    // A state once synchronised in full is so synchronised again.
    bool full = bottom;
    if (!bottom && stackPos >= 1 && commandStack[size_t(stackPos - 1)])
        full = commandStack[size_t(stackPos - 1)]->synchronizedFully;
    SynchronizeTo3D(full);
    Reset();
}

void PatternEditor::RedoCommand(UnReFunction* command)
{
    if (!command)
        return;
    command->Redo(this);
    if (auto* garmentCommand = dynamic_cast<UnReFunctionCloth*>(command))
        garmentCommand->RestoreSelectionCenter(this);
    if (command->refreshSelection && mainFrame)
        mainFrame->RefreshObjectBrowser();
    SynchronizeTo3D(command->synchronizedFully);
    Reset();
}

} // namespace Tessaly
