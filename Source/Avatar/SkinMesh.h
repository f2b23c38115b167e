#pragma once
// The avatar's collision body: the skinned body mesh seen by the cloth solver. The cloth collides
// with an offset surface, the skin pushed out along its vertex normals, whose previous state is
// kept so that the cloth can be tested against the surface's motion during a step.

#include "Solver/InteractiveMesh.h"

#include <vector>

namespace Tessaly {

class SkinMesh : public InteractiveMesh
{
public:
    // Builds the body from the skin: offset 0.3, thicknesses 0, every triangle flagged 1.
    void SetUp(uint32_t vertexCount, const Vector3* positions, uint32_t triangleCount, const uint32_t* corners,
               uint32_t threadCount);
    void SetThickness(float t);

    void RebuildVoxelGrids() override { RebuildVoxelGrids(false); }
    void RebuildVoxelGrids(bool force);
    void RebuildSkinGrid();
    // The offset surface, its velocities and its face normals from the skin.
    void UpdateSurface(bool rest, float dt);
    void AdvanceSurface(bool rest, float dt);
    // The triangle grid (in the vertex grid's slot) from the current and previous offset surfaces.
    void RebuildTriangleGrid();

    // When the mesh moves in this sub-step or moved in the previous one, its current offset
    // surface becomes the previous one.
    void SavePreviousPositions() override;
    void UpdateMotion(float dt) override;
    float DistanceToTriangle(uint32_t triangle, const Vector3& x, float weights[2]) const override;
    void CollideVertices(DeforTessal& solver, bool testTriangleVertex, bool testVertexTriangle,
                         bool forceStatic) override;
    float GetSkinOffset() const override { return skinOffset; }
    virtual void SetSkinOffset(float offset) { skinOffset = offset; }

    // Points and velocities on the offset surface.
    void ProjectToTriangle(Vector3& out, uint32_t triangle, const float weights[3], float offset) const override;
    // The same point on the offset surface the collision code works on, without a height.
    void GetReferencePointOnTriangle(Vector3& out, uint32_t triangle, const float weights[3]) const override;
    void GetVertexPosition(uint32_t index, Vector3& out) const override;
    void GetVertexVelocity(uint32_t index, Vector3& out) const override;
    void GetTriangleVelocity(Vector3& out, uint32_t triangle, const float weights[3]) const override;
    void RemoveFaceTangentialVelocity(Vector3& v, uint32_t triangle, const float weights[3]) const override;
    void RemoveVertexTangentialVelocity(Vector3& v, uint32_t vertex) const override;

    // A cloth point against a moving body triangle: (w1, w2, time) on contact.
    bool TestVertexAgainstTriangle(uint32_t triangle, const Vector3& p, const Vector3& previous, bool allowStatic,
                                   float thickness, Vector3& out) const;
    // A moving body vertex (offset positions now and before, normal) against a moving cloth triangle.
    bool TestTriangleAgainstVertex(const Vector3& o, const Vector3& previous, const Vector3& normal,
                                   const Vector3 corners[3], const Vector3 previousCorners[3], bool allowStatic,
                                   float thickness, Vector3& out) const;

    std::vector<int> triangleFlags;
    std::vector<Vector3> offsetPositions;
    std::vector<Vector3> previousOffsetPositions;
    // How far the collision surface stands out along the normals.
    float skinOffset = 0.3f;

private:
    // The offset arrays sized to the mesh, filled from the skin when they were missing.
    void EnsureOffsetArrays();
};

} // namespace Tessaly
