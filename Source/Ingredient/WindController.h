#pragma once
// The scene's wind source: its settings (the record the cloth solver reads), its placement and the
// gusting, randomly disturbed strength it refreshes every simulation sub-step.

#include "Cloth/Controller.h"
#include "Common/Matrix.h"
#include "Solver/WindProperty.h"

#include <QStringList>

#include <functional>

namespace Tessaly {

class WindController : public WindProperty, public Controller
{
public:
    WindController();

    // Gust factor and disturbance for this sub-step; always true.
    bool Simulate(float dt, const DeforTessalProperty* parameters) override;

    // The frame from position and direction: callers that set those fields directly call it after.
    void RebuildFrame();
    // Position and direction from the frame.
    void SyncFromFrame();

    // ---- Placement in the 3D view: the wind moves and turns about its own position ----
    void Translate(const Vector3& delta) override;
    void Rotate(const Matrix4& rotation) override;
    Vector3 GetCenter() const override;
    Vector3 TransformDirection(const Vector3& direction) const override;
    Matrix4 GetMatrix() const override { return frame; }

    void Draw(int32_t pass, glShader* program) override;
    void DrawPickable();

    // ---- Scene property page ----
    bool IsActivated() const { return windActivated; }
    void SetActivated(bool value) { windActivated = value; }
    static QStringList GetKindNames();
    // 1 planar, 0 spherical.
    int GetKind() const { return windPlanar ? 1 : 0; }
    void SetKind(int kind) { windPlanar = kind != 0; }
    float GetStrength() const { return windStrength; }
    void SetStrength(float value) { windStrength = value; }
    float GetDecay() const { return windDecay; }
    void SetDecay(float value) { windDecay = value; }
    float GetFrequency() const { return windFrequency; }
    void SetFrequency(float value) { windFrequency = value; }
    float GetTurbulence() const { return windTurbulence; }
    void SetTurbulence(float value) { windTurbulence = value; }

    float gustTime = 0.0f;
    Matrix4 frame;
    // The disturbance's source of non-negative numbers; the standard generator unless replaced.
    std::function<int()> random;
};

} // namespace Tessaly
