#include "Solver/WindProperty.h"

#include <cmath>

namespace Tessaly {

WindProperty::WindProperty()
{
    SetDefaults();
}

void WindProperty::SetDefaults()
{
    windActivated = false;
    windPlanar = true;
    windPosition[0] = -700.f;
    windPosition[1] = 1000.f;
    windPosition[2] = 300.f;
    float d[3] = { 1.f, 0.f, -1.f };
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (float& c : d)
        c /= length;
    for (int k = 0; k < 3; ++k) {
        windDirection[k] = d[k];
        currentWindDirection[k] = d[k];
    }
    windStrength = 1000.f;
    windDecay = 0.f;
    windFrequency = 0.f;
    windTurbulence = 30.f;
    currentWindStrength = 1000.f;
}

} // namespace Tessaly
