#pragma once
// The tool interface of the 2D pattern window. The pattern editor owns the tool of its current mode
// and hands it the window's mouse, keys, commands and the drawing of the pattern scene. Positions
// are pattern-window world coordinates.

#include "Common/Vector.h"
#include "Ingredient/Action/Action.h"

#include <cstdint>

class QKeyEvent;

namespace Tessaly {

class PatternWindowAction : public Action
{
public:
    // A press (doubleClick false) and again a double click (true).
    virtual void OnMousePress(const Vector2& position, bool doubleClick, uint32_t modifiers, int32_t& cursor) = 0;
    // buttonHeld: a button is down; firstDragMove: the first move after a press with a button held.
    // True asks for a repaint.
    virtual bool OnMouseMove(const Vector2& position, bool buttonHeld, uint32_t modifiers, int32_t& cursor,
                             bool firstDragMove)
        = 0;
    // dragVector: the position minus the press position.
    virtual void OnMouseRelease(const Vector2& position, const Vector2& dragVector)
    {
        (void)position;
        (void)dragVector;
    }
    virtual void OnKeyPress(const QKeyEvent& event, int32_t& cursor)
    {
        (void)event;
        (void)cursor;
    }
    virtual void OnKeyRelease(const QKeyEvent& event, int32_t& cursor)
    {
        (void)event;
        (void)cursor;
    }
    // Draws the patterns and the tool's feedback with the editor's world transform applied.
    virtual void Draw() = 0;
};

} // namespace Tessaly
