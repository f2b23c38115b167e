#pragma once
// A view-control preset: which keys and mouse buttons pan, zoom, rotate and open the popup menu
// of the views. Field names follow their settings keys under "preference"/"View Control".

namespace Tessaly {

struct AVPreset
{
    // Modifier bit sets: Qt Shift 0x02000000, Control 0x04000000, Alt 0x08000000, space bar 0x20.
    int AVPanning_key1 = 0;
    int AVPanning_key2 = 0;
    int AVPopupMenu_key1 = 0;
    int AVPopupMenu_key2 = 0;
    int AVRotation_key1 = 0;
    int AVRotation_key2 = 0;
    int AVZoom_key1 = 0;
    int AVZoom_key2 = 0;
    // Mouse button sets: left 1, right 2, middle 4.
    int AVPanning_mouse = 0;
    int AVPanning_sub_mouse = 0;
    int AVPopupMenu_mouse = 0;
    int AVRotation_mouse = 0;
    int AVZoom_mouse = 0;
    int AxisMovementKey = 0;
    // The drag and wheel zoom step; a non-zero direction inverts the zoom.
    float ZoomIncrement = 0.0f;
    int ZoomDirection = 0;

    // The values a first start seeds: pan with the middle button, rotate and open the context
    // menu with the right button, zoom with Alt and the left button, Shift restricts to an axis.
    static AVPreset FirstStart();
};

// The active preset.
extern AVPreset g_viewControlPreset;

} // namespace Tessaly
