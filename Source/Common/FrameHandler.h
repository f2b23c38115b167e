#pragma once
// What the foundation needs of the main window: a picture of the 3D view and a pause of its tick.
// The main window registers itself once it has built its 3D view.

#include <QPixmap>
#include <QSize>

namespace Tessaly {

class FrameHandler
{
public:
    virtual ~FrameHandler() = default;

    // The 3D view's picture scaled smoothly into the size, keeping its aspect ratio; null when
    // there is none.
    virtual QPixmap Render3DThumbnail(const QSize& size) = 0;
    // The 3D view's 1 ms tick: false without a 3D view.
    virtual bool Is3DViewTimerRunning() = 0;
    // Starts or stops the 3D view's tick; nothing without a 3D view.
    virtual void Set3DViewTimer(bool run) = 0;
};

// The registered main window; null while there is none.
extern FrameHandler* g_frameHandler;

// While false the 3D draw pass draws nothing and counts the frame as drawn, so the simulation
// tick goes on without waiting for a picture. Whoever clears it saves the old value and writes
// back exactly that value.
extern bool g_drawEnabled;

} // namespace Tessaly
