#include "GuiBase/MainFrameBase.h"

#include "Common/KTProgressManager.h"
#include "GuiBase/View2DBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Action/AvatarWindowAction.h"
#include "PatternEditor/Editor2D.h"

namespace Tessaly {

MainFrameBase* g_mainFrame = nullptr;

void SetMainFrame(MainFrameBase* frame)
{
    g_mainFrame = frame;
    g_frameHandler = frame;
}

bool MainFrameBase::Is3DViewTimerRunning()
{
    View3DBase* view = Get3DView();
    return view && view->IsTimerRunning();
}

void MainFrameBase::Set3DViewTimer(bool run)
{
    if (View3DBase* view = Get3DView())
        view->SetTimerRunning(run);
}

void MainFrameBase::Pause3DViewTimer()
{
    View3DBase* view = Get3DView();
    timerStates.push_back(view && view->IsTimerRunning());
    if (view)
        view->SetTimerRunning(false);
}

void MainFrameBase::Resume3DViewTimer()
{
    View3DBase* view = Get3DView();
    if (timerStates.empty()) {
        if (view)
            view->SetTimerRunning(true);
        return;
    }
    if (view)
        view->SetTimerRunning(timerStates.back());
    timerStates.pop_back();
}

void MainFrameBase::CancelCurrentActions()
{
    if (View3DBase* view = Get3DView()) {
        view->leftDown = false;
        view->middleDown = false;
        view->rightDown = false;
        view->doubleClicked = false;
        if (view->currentTool)
            view->currentTool->Finish();
    }
    if (View2DBase* view = Get2DView())
        if (view->editor)
            view->editor->Reset();
    if (g_progressManager)
        g_progressManager->End();
}

void MainFrameBase::EscapeCurrentTool()
{
    if (View2DBase* view = Get2DView())
        if (view->editor && !view->editor->ToolEscape())
            view->editor->Reset();
    if (View3DBase* view = Get3DView())
        if (view->currentTool)
            view->currentTool->Finish();
}

} // namespace Tessaly
