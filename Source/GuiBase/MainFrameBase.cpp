#include "GuiBase/MainFrameBase.h"

#include "GuiBase/View3DBase.h"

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

} // namespace Tessaly
