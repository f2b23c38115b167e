#pragma once

#include "Ingredient/Transformer.h"

namespace Tessaly {

// A view point of the 3D scene; the current flag marks the active one.
class Camera : public Transformer3D
{
public:
    Camera() { type = 14; }

    bool isCurrent = false;
};

} // namespace Tessaly
