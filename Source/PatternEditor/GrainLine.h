#pragma once
// The grain line a pattern piece shows in the 2D window: a double half-arrow along the fabric's warp.

#include "Common/Vector.h"
#include "Ingredient/Element.h"

#include <cstdint>

namespace Tessaly {

class GrainLine : public Element
{
public:
    GrainLine();

    // Places the arrow from the centre and length, turned by the angle (degrees) from the local y axis.
    void Update(float degrees);
    // Draws in the current model-view frame; the grain-line edit tool adds the outer stroke unless
    // outlinePassOff.
    void Draw(bool outlinePassOff) const;
    // Shaft and both barbs, each its own batch; saves and restores nothing.
    void DrawLines(const float colour[3], float width) const;

    int32_t isVisible = 1;
    int32_t reserved = 0;
    float length = 0.0f;
    // Ends of the shaft, then ends of the two barbs; z stays 0.
    Vector3 p1;
    Vector3 p2;
    Vector3 p3;
    Vector3 p4;
    // The middle of the shaft, in the pattern's frame.
    Vector2 centre;
    bool mirrored = false;
};

} // namespace Tessaly
