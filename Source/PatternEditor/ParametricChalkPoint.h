#pragma once
// A point fixed on the triangle mesh of a pattern piece: the pattern, a triangle of its meshes and
// barycentric weights on it, so that it can be drawn on the draped garment as well as in 2D.

#include "PatternEditor/Point.h"

#include <vector>

namespace Tessaly {

class ParametricPoint;
class Pattern;
class Shape2D;

class ParametricChalkPoint : public Point
{
public:
    ParametricChalkPoint() { pointKind = 2; }
    // Not selected, on no triangle until the first ApplyMatrix; null weights are zero.
    ParametricChalkPoint(Pattern* ownerPattern, const Vector2& at, int32_t /*unused*/, const float* weights,
                         bool /*unused*/, int32_t kind, const std::vector<Vector2>& sizePositions = {});
    // Selected, kind 0, with the mesh point's pattern, position, triangle and weights.
    ParametricChalkPoint(const ParametricPoint& meshPoint, bool /*unused*/, int32_t /*unused*/);
    // A point read from a list record whose owner is stored as an index into shapes from base.
    ParametricChalkPoint(FILE* file, unsigned version, const std::vector<Shape2D*>& shapes, uint32_t base);
    ParametricChalkPoint(const ParametricChalkPoint& other);
    ~ParametricChalkPoint() override = default;

    // The point record, then the triangle and the weights.
    bool WriteBinary(FILE* file) const override;
    // False, with the point unchanged, for a truncated or damaged record.
    bool ReadBinary(FILE* file, unsigned version, Pattern* pattern) override;
    bool ReadFromList(FILE* file, unsigned version, const std::vector<Shape2D*>& shapes, uint32_t base);

    // Re-locates the point on the owner's 2D mesh at the matrix-mapped position.
    void ApplyMatrix(const Matrix3& matrix) override;
    bool IsOnMesh() const override;
    Pattern* GetPattern() const override { return owner; }
    // World 2D position; the local position without an owner.
    Vector2 GetPosition2D() const override;
    // On the draped mesh, half a unit normal above the surface; (0, 0, 0) off the mesh.
    Vector3 GetPosition3D() const override;
    // Nothing without an owner or, in 3D, off the mesh.
    void EmitVertex2D() const override;
    void EmitVertex3D() const override;
    void UpdateNormalOffset();

    Pattern* owner = nullptr;
    int32_t triangle = -1;
    float weights[3] = { 0.0f, 0.0f, 0.0f };
    Vector3 normalOffset;
};

} // namespace Tessaly
