#pragma once
// The wind that acts on the cloth; also the first base of the scene's wind controller.

namespace Tessaly {

class WindProperty
{
public:
    WindProperty();
    virtual ~WindProperty() = default;

    void SetDefaults();

    bool windActivated;
    bool windPlanar;
    float windPosition[3];
    float windDirection[3];
    float windStrength;
    float windDecay;
    float windFrequency;
    float windTurbulence;
    float currentWindDirection[3];
    float currentWindStrength;
};

} // namespace Tessaly
