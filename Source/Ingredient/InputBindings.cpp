#include "Ingredient/InputBindings.h"

#include "Ingredient/AVPreset.h"

#include <set>

namespace Tessaly {

int g_inputModifiers = 0;
int g_inputButtons = 0;

namespace {
std::set<int>& HeldKeys()
{
    static std::set<int> keys;
    return keys;
}
} // namespace

bool IsKeyHeld(int key)
{
    return HeldKeys().count(key) != 0;
}

void SetKeyHeld(int key, bool held)
{
    if (held)
        HeldKeys().insert(key);
    else
        HeldKeys().erase(key);
}

bool MatchesViewControlBinding(int modifiers, int buttons)
{
    // A held left button never spoils a binding: it is added to the binding's buttons.
    if ((g_inputButtons & kInputLeft) && !(buttons & kInputLeft))
        buttons |= kInputLeft;
    const bool buttonsMatch = g_inputButtons == buttons;

    bool modifiersMatch = g_inputModifiers == modifiers;
    if (!modifiersMatch && modifiers == 0) {
        // A binding without modifiers also holds under Control and Shift, not under Alt or space.
        const int held = g_inputModifiers;
        modifiersMatch = (held & ~(kInputShift | kInputControl)) == 0;
    }
    return buttonsMatch && modifiersMatch;
}

bool IsPlainLeftClick()
{
    if (g_inputButtons != kInputLeft)
        return false;
    if (g_inputModifiers == 0)
        return true;
    const AVPreset& p = g_viewControlPreset;
    const int bindings[] = { p.AVPanning_key1 | p.AVPanning_key2, p.AVZoom_key1 | p.AVZoom_key2,
                             p.AVRotation_key1 | p.AVRotation_key2, p.AVPopupMenu_key1 | p.AVPopupMenu_key2 };
    for (int binding : bindings)
        if (g_inputModifiers == binding)
            return false;
    return true;
}

bool IsPanningBindingActive()
{
    const AVPreset& p = g_viewControlPreset;
    if (MatchesViewControlBinding(p.AVPanning_key1 | p.AVPanning_key2, p.AVPanning_mouse))
        return true;
    if (p.AVPanning_sub_mouse != p.AVPanning_mouse)
        return MatchesViewControlBinding(0, p.AVPanning_sub_mouse);
    return false;
}

bool IsAxisMovementBindingActive()
{
    const AVPreset& p = g_viewControlPreset;
    return MatchesViewControlBinding(p.AxisMovementKey, p.AVPanning_mouse)
        || MatchesViewControlBinding(p.AxisMovementKey, p.AVPanning_sub_mouse);
}

} // namespace Tessaly
