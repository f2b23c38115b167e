#pragma once
// The physical values of one piece of fabric, as the simulation reads them.

namespace Tessaly {

class PhysicalProperty
{
public:
    virtual ~PhysicalProperty() = default;

    int presetKind = 0;
    float density = 0.0003f;
    float thickness = 0.5f;
    float stretchWeft = 100000.f;
    float stretchWarp = 100000.f;
    float shear = 10000.f;
    float bendingWeft = 2000.f;
    float bendingWarp = 2000.f;
    float bucklingRatioWeft = 0.8f;
    float bucklingRatioWarp = 0.8f;
    float internalDamping = 0.0001f;
    float friction = 0.03f;
    float retiredValue = 0.f;
    float bucklingStiffnessWeft = 0.8f;
    float bucklingStiffnessWarp = 0.8f;
};

} // namespace Tessaly
