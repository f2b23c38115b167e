#pragma once
// The root of the tools of both work windows: one current tool per window receives the window's
// input and reports whether it consumed it.

namespace Tessaly {

class Action
{
public:
    Action() = default;
    virtual ~Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    // The Delete command while the tool is current; true when the tool dealt with it.
    virtual bool OnDelete() { return false; }
    virtual void SelectAll() { }
    // Returns the tool to its idle state.
    virtual void Finish() { }
    // True while an interaction is half done; undo and redo then only cancel it.
    virtual bool IsBusy() { return false; }

    // The tool (or the camera behaviour before it) consumed the current event.
    bool handled = false;
};

} // namespace Tessaly
