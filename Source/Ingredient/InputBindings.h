#pragma once
// Whether the keys and mouse buttons held right now match a binding of the active view-control
// preset. The views store the current input state before they ask.

namespace Tessaly {

// Qt modifier bits held (Shift 0x02000000, Control 0x04000000, Alt 0x08000000), plus 0x20 while
// the space bar is held.
extern int g_inputModifiers;
// Mouse buttons held: left 1, right 2, middle 4.
extern int g_inputButtons;

constexpr int kInputShift = 0x02000000;
constexpr int kInputControl = 0x04000000;
constexpr int kInputAlt = 0x08000000;
constexpr int kInputSpace = 0x20;
constexpr int kInputLeft = 1;
constexpr int kInputRight = 2;
constexpr int kInputMiddle = 4;

bool MatchesViewControlBinding(int modifiers, int buttons);
bool IsPlainLeftClick();
bool IsPanningBindingActive();
bool IsAxisMovementBindingActive();
// The keys held in the main window (Qt key codes); the views keep it up to date.
bool IsKeyHeld(int key);
void SetKeyHeld(int key, bool held);

} // namespace Tessaly
