#pragma once
// The toolkit-free face of the 2D pattern view: the editor its input goes to and the state of the
// press in progress.

#include <cstdint>

namespace Tessaly {

class MainFrameBase;
class PatternEditor;

class View2DBase
{
public:
    virtual ~View2DBase() = default;

    virtual void DeleteSelection() { }
    // Asks for a repaint of the whole view.
    virtual void Repaint() { }
    // The 15 ms auto-pan timer; the base only keeps the flag.
    virtual void SetTimerRunning(bool on) { autoPanOn = on; }

    // The interface to the main window; not owned.
    MainFrameBase* frame = nullptr;
    // The 2D editor; owned by the widget half.
    PatternEditor* editor = nullptr;
    // The cursor the editor and its tools want.
    int32_t cursorCode = 13;
    int32_t viewHeight = 0;
    int32_t viewWidth = 0;
    // Set by every press, cleared by the first move beyond the drag threshold.
    bool pressNotMoved = true;
    // The button word at the last press.
    int32_t pressButtons = 0;
    bool autoPanOn = false;
    int32_t autoPanTimerId = 0;
};

} // namespace Tessaly
