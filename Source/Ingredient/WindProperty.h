#pragma once
// The wind settings handed to the garment cloth; the built-in values stand when the scene has no wind.

#include <QVector3D>

namespace Tessaly {

class WindProperty
{
public:
    WindProperty() = default;
    WindProperty(const WindProperty&) = default;
    WindProperty& operator=(const WindProperty&) = default;
    virtual ~WindProperty() = default;

    bool IsWindActivated = false;
    bool IsWindPlanar = true;
    QVector3D WindPosition { -700.0f, 1000.0f, 300.0f };
    QVector3D WindDirection { 0.70710677f, 0.0f, -0.70710677f };
    float WindStrength = 1000.0f;
    float WindDecay = 0.0f;
    float WindFrequency = 0.0f;
    float WindTurbulence = 30.0f;
    QVector3D currentDirection { 0.70710677f, 0.0f, -0.70710677f };
    float currentStrength = 1000.0f;
};

} // namespace Tessaly
