#include "Ingredient/WindController.h"

namespace Tessaly {

WindController::WindController()
{
    type = 11;
    name = QStringLiteral("Wind Controller");
}

// Steady wind; gusts and turbulence are added with the wind's own behaviour.
bool WindController::Simulate(float, const DeforTessalProperty*)
{
    for (int axis = 0; axis < 3; ++axis)
        currentWindDirection[axis] = windDirection[axis];
    currentWindStrength = windStrength;
    return true;
}

} // namespace Tessaly
