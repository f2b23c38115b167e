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
    currentDirection = WindDirection;
    currentStrength = WindStrength;
    return true;
}

} // namespace Tessaly
