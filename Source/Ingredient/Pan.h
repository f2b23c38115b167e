#pragma once
// An arrangement volume: an elliptic cylinder around a part of the avatar, optionally hung between
// two of its joints, on whose surface pattern pieces are laid before simulation. Pans are not in the
// scene tree: the local matrix is their placement in the scene.

#include "Common/Matrix.h"
#include "Common/Vector.h"
#include "Ingredient/Transformer.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <map>
#include <vector>

namespace Tessaly {

class Pan : public Transformer3D
{
public:
    using JointMap = std::map<QString, Transformer3D*>;

    static constexpr int kProfileSamples = 50;

    Pan();
    // A working copy of the geometry only: radii, height, tables, names and matrices. The scene
    // objects and children stay with the source, so no reference is shared or released twice.
    Pan(const Pan& source);
    Pan& operator=(const Pan&) = delete;

    void SetDefaults();
    // 50 equal-angle samples of the ellipse from +z (angle pi/2), the first repeated at the end, and
    // their running arc lengths (entry 50 is the perimeter).
    void RebuildProfile();
    float GetPerimeter() const { return arcLengths.size() == kProfileSamples + 1 ? arcLengths.back() : 0.0f; }
    // The surface point at perimeter coordinate u (wrapped, counted backwards for u > 0) and height
    // v, drawn 10 mm towards the axis for every perimeter it lies away from referenceU.
    Vector3 GetSurfacePoint(const Vector2& uv, float referenceU) const;
    // The frame at (u, v): columns tangent, axis, outward normal and the surface point.
    Matrix4 GetSurfaceFrame(const Vector2& uv) const;
    // u as a fraction of the perimeter: in (-1, 1], a whole perimeter gives 0.
    float ToPerimeterFraction(float u) const;
    // Hangs the volume between its two joints; resetOffset drops the stored offset and makes the
    // height the joint distance. A missing joint leaves the volume where it is.
    void AttachToJoints(bool resetOffset, const JointMap& joints);
    void BuildJointFrame(const Vector3& position0, const Vector3& position1, const Vector3& hint);
    // The joints of the current avatar root, by name; empty without an avatar.
    static JointMap CollectAvatarJoints();

    void Draw();

    // ---- Element operations: moves keep the offset from the joints in step ----
    void Translate(const Vector3& delta) override;
    void Rotate(const Matrix4& rotation) override;
    void ApplyTransform(const Matrix4& transform) override;
    Vector3 GetCenter() const override;
    float GetRadius() const override;
    void SelectPicked() override;
    void AppendIfSelectedForEdit(std::vector<Element*>& out) override;

    // ---- Records: binary from version 3, text before ----
    bool Write(FILE* file) const;
    // False, changing nothing, on a short, damaged or non-finite record.
    bool Read(FILE* file, int version, const JointMap& joints);

    // ---- Property page ----
    QString GetJointName0() const { return jointName0; }
    QString GetJointName1() const { return jointName1; }
    void SetJointName0(const QString& jointName);
    void SetJointName1(const QString& jointName);
    // Names of the current avatar's joints in ascending order.
    static QStringList ListJointNames();
    float GetHeightInUnit() const;
    void SetHeightInUnit(float value);
    float GetRadiusXInUnit() const;
    void SetRadiusXInUnit(float value);
    float GetRadiusYInUnit() const;
    void SetRadiusYInUnit(float value);

    QString jointName0;
    QString jointName1;
    float height = 1000.0f;
    std::vector<float> arcLengths;
    // Cross-section points (x, z) in the local x-z plane.
    std::vector<Vector2> profile;
    Matrix4 jointFrame;
    Matrix4 offsetMatrix;
    float radiusX = 50.0f;
    float radiusY = 50.0f;

private:
    // Local (x, z) of perimeter coordinate u; false when u falls in no segment (not a number).
    bool ProfilePointAt(float u, Vector2& point) const;
    // After a move: the offset follows from the joint frame and the new local matrix.
    void RecomputeOffset();
    void SetLocalAndOffset(const Matrix4& local);
};

} // namespace Tessaly
