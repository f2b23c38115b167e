#pragma once

#include "Cloth/Controller.h"
#include "Ingredient/WindProperty.h"

namespace Tessaly {

// The scene's wind: its settings and the stepped object that updates the wind in effect.
class WindController : public WindProperty, public Controller
{
public:
    WindController();

    bool Simulate(float dt, const DeforTessalProperty* parameters) override;
};

} // namespace Tessaly
