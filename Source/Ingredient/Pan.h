#pragma once
// An arrangement volume: a vertical elliptic cylinder attached to a part of the avatar, on whose
// surface pattern pieces are laid before simulation.

#include "Common/Matrix.h"
#include "Common/Vector.h"
#include "Ingredient/Transformer.h"

#include <QString>

#include <vector>

namespace Tessaly {

class Pan : public Transformer3D
{
public:
    Pan() { RebuildOutline(); }
    // A working copy of the geometry only: radii, height, outline, names and matrices. The scene
    // objects and children stay with the source, so no reference is shared or released twice.
    Pan(const Pan& source);
    Pan& operator=(const Pan&) = delete;

    // 50 equal-angle samples of the ellipse from angle pi/2, the first repeated at the end, and
    // their running arc lengths (entry 50 is the perimeter).
    void RebuildOutline();
    float GetPerimeter() const { return arcLengths.empty() ? 0.0f : arcLengths.back(); }
    // The world point at perimeter coordinate u (wrapped, counted backwards for u > 0) and height v,
    // pushed towards the axis by 10 mm per turn away from reference.
    Vector3 GetWrappedSurfacePoint(const Vector2& uv, float reference) const;
    // The frame at (u, v): columns tangent, up, outward normal and the surface point.
    Matrix4 GetPlacementFrame(float u, float v) const;

    float radiusX = 50.0f;
    float radiusZ = 50.0f;
    float height = 1000.0f;
    std::vector<Vector2> outline;
    std::vector<float> arcLengths;
    Matrix4 baseMatrix;
    Matrix4 jointMatrix;
    QString jointName;
    QString avatarName;

private:
    // The outline point at wrapped perimeter coordinate u (before the push).
    Vector2 OutlinePointAt(float u) const;
};

} // namespace Tessaly
