#pragma once
// The base of the 3D views, and the state of the 3D view that the rest of the program reads and writes.

#include "Common/FrameHandler.h"

#include <memory>

class QTimer;

namespace Tessaly {

class AvatarWindowAction;

// The base of the 3D views: holds the current 3D window tool and the 1 ms tick that simulates
// and draws the scene.
class View3DBase
{
public:
    View3DBase();
    virtual ~View3DBase();

    // Creates the 1 ms tick timer, connects it to the tick and starts it.
    void CreateTimer();
    // Starts (run) or stops the tick; nothing before the timer exists.
    void SetTimerRunning(bool run);
    bool IsTimerRunning() const;

    // Makes the view's OpenGL context current; true on success.
    virtual bool MakeCurrent() { return false; }

    AvatarWindowAction* currentTool = nullptr;

    // Background of the 3D window: the texture switch and the clear colour (red, green, blue, alpha, 0-1).
    bool showBackgroundTexture = false;
    float backgroundColor[4] = { 0.0f, 0.0f, 0.0f, 0.0f };

    // Ticks run so far; the scene step and drawing hang on OnTick.
    long long tickCount = 0;

protected:
    virtual void OnTick() { }

private:
    std::unique_ptr<QTimer> timer;
};

} // namespace Tessaly
