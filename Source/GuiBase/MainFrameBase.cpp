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
    View3DBase* view3D = Get3DView();
    if (view3D) {
        view3D->leftDown = false;
        view3D->middleDown = false;
        view3D->rightDown = false;
        view3D->doubleClicked = false;
        if (view3D->currentTool)
            view3D->currentTool->Finish();
    }
    View2DBase* view2D = Get2DView();
    if (view2D && view2D->editor && !view2D->editor->ToolEscape())
        view2D->editor->Reset();
    if (view3D)
        view3D->Repaint(false);
    if (view2D)
        view2D->Repaint();
}

} // namespace Tessaly
