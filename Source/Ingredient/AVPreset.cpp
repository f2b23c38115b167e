#include "Ingredient/AVPreset.h"

#include "Ingredient/InputBindings.h"

namespace Tessaly {

AVPreset AVPreset::FirstStart()
{
    AVPreset p;
    p.AVPanning_mouse = kInputMiddle;
    p.AVPanning_sub_mouse = kInputMiddle;
    p.AxisMovementKey = kInputShift;
    p.AVZoom_key1 = kInputAlt;
    p.AVZoom_mouse = kInputLeft;
    p.AVPopupMenu_mouse = kInputRight;
    p.AVRotation_mouse = kInputRight;
    p.ZoomIncrement = 1.0f;
    p.ZoomDirection = 1;
    return p;
}

AVPreset g_viewControlPreset = AVPreset::FirstStart();

} // namespace Tessaly
