#pragma once
// The indexed triangle mesh under the whole 3D side: avatar, collision bodies, simulated garment
// and ground. Owns flat position and index arrays with unit normals, and optionally an edge table
// with adjacency lists. Its virtual operations are the interface through which the cloth solver
// talks to every collision body; in Mesh most of them are empty hooks.

#include "Common/Vector.h"
#include "Geometry/HashTable.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace Tessaly {

class DeforTessal;
class VertexSolidTriangleCollision;

// Returned where no triangle is found.
inline constexpr uint32_t kNoTriangle = 0xFFFFFFFFu;

// out = (b - a) x (c - a), not normalised.
void TriangleNormal(Vector3& out, const Vector3& a, const Vector3& b, const Vector3& c);

class Mesh
{
public:
    Mesh();
    virtual ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    virtual Vector3 GetVertex(uint32_t index) const { return positions[index]; }
    virtual void SetVertex(uint32_t index, const Vector3& point) { positions[index] = point; }
    // Runs at the end of every normal computation.
    virtual void OnNormalsUpdated() { }
    virtual void SetThreadCount(uint32_t /*count*/) { }
    virtual void RebuildVoxelGrids() { }
    virtual void ResetMovingFlag() { }
    virtual void CommitMovingFlag() { }
    virtual void SavePreviousPositions() { }
    virtual void UpdateMotion(float /*dt*/) { }
    // Distance from x to the triangle; weights receives the weights of corners 1 and 2 at the
    // closest point. kNoResult (weights untouched) for a degenerate triangle.
    virtual float DistanceToTriangle(uint32_t triangle, const Vector3& x, float weights[2]) const;
    // Records the solver's cloth vertices that reach this body (and, for bodies with vertices of
    // their own, body vertices that reach cloth triangles) during the step.
    virtual void CollideVertices(DeforTessal& /*solver*/, bool /*testTriangleVertex*/, bool /*testVertexTriangle*/,
                                 bool /*forceStatic*/)
    { }
    virtual void GetVertexFrame(uint32_t /*vertex*/, Vector3& /*tangent*/, Vector3& /*normal*/, Vector3& /*bitangent*/)
    { }
    virtual void CollideVertex(uint32_t /*vertex*/, const Vector3& /*position*/, const Vector3& /*previousPosition*/,
                               bool /*inContact*/, float /*thickness*/,
                               std::vector<VertexSolidTriangleCollision>& /*contacts*/)
    { }
    virtual void ResetContactCache() { }
    // out = w0·P0 + w1·P1 + w2·P2 + offset × the face normal.
    virtual void ProjectToTriangle(Vector3& out, uint32_t triangle, const float weights[3], float offset) const;
    virtual void GetVertexPosition(uint32_t index, Vector3& out) const { out = positions[index]; }
    // A plain mesh does not move.
    virtual void GetVertexVelocity(uint32_t /*index*/, Vector3& out) const { out = {}; }
    virtual void GetReferencePointOnTriangle(Vector3& out, uint32_t /*triangle*/, const float /*weights*/[3]) const
    {
        out = {};
    }
    virtual void RemoveFaceNormalComponent(Vector3& v, uint32_t triangle) const;
    virtual void RemoveVertexNormalComponent(Vector3& v, uint32_t vertex) const;
    virtual float GetSkinOffset() const { return 0.0f; }
    // The body's velocity at a point of a triangle; a plain mesh does not move.
    virtual void GetTriangleVelocity(Vector3& out, uint32_t /*triangle*/, const float /*weights*/[3]) const { out = {}; }
    // v becomes the body's velocity at the point plus the normal part of v relative to it.
    virtual void RemoveFaceTangentialVelocity(Vector3& v, uint32_t triangle, const float weights[3]) const;
    virtual void RemoveVertexTangentialVelocity(Vector3& v, uint32_t vertex) const;

    // Copies the arrays. Refuses (false, mesh unchanged) null arrays with non-zero counts and any
    // index not below vertexCount.
    bool InitFromArrays(uint32_t vertexCount, const Vector3* positions, uint32_t triangleCount,
                        const uint32_t* indices);
    // The same from vectors; the index count must be a multiple of 3. The index vector is consumed.
    bool InitFromVectors(const std::vector<Vector3>& points, std::vector<uint32_t>&& indices);
    // Reads the mesh record of a garment file of the given version (text before 50, binary from
    // 50), then computes normals; the edge table and adjacency lists of the old mesh are dropped.
    // False on a short or malformed record, a count the file cannot hold or an index not below the
    // vertex count; the mesh is then left as it was.
    bool ReadFromFile(FILE* file, int version);
    // (Re)allocates both normal arrays at the current counts, then ComputeNormals.
    void AllocateNormals();
    // Frees the four arrays; the counts stay, so a caller that keeps using the mesh resets them.
    void ReleaseArrays();

    // Area-weighted vertex normals and unit face normals from the current positions.
    void ComputeNormals();
    Vector3 GetPointFromBarycentric(uint32_t triangle, const float weights[3]) const;
    // The triangle first hit by the ray, hit = (u, v, t); kNoTriangle when none (t of hit kNoResult).
    uint32_t PickTriangle(const Vector3& origin, const Vector3& direction, Vector3& hit) const;

    // Numbers the edges and fills the three adjacency lists; a change of topology needs a rebuild.
    void BuildEdgeTable();

    // True when every index is below vertexCount and the arrays exist for the counts.
    bool HasValidIndices() const;

    const uint32_t* Triangle(uint32_t triangle) const { return indices.get() + 3 * size_t(triangle); }

    uint32_t vertexCount = 0;
    std::unique_ptr<Vector3[]> positions;
    std::unique_ptr<Vector3[]> vertexNormals;
    uint32_t triangleCount = 0;
    std::unique_ptr<uint32_t[]> indices;
    std::unique_ptr<Vector3[]> faceNormals;
    // Carried for the solver's collision code.
    bool meshFlag = false;
    float meshParamA = 0.8f;
    float meshParamB = 0.05f;
    HashTable edgeTable;
    std::vector<std::vector<int>> edgeTriangles;
    // Entry k of a triangle is the edge from corner k to corner (k + 1) mod 3.
    std::vector<std::vector<int>> triangleEdges;
    std::vector<std::vector<int>> vertexTriangles;
    // A collision body with this cleared produces no contacts.
    bool collisionEnabled = true;
    // The body has its collision arrays and grid.
    bool collisionReady = false;

protected:
    void ResetScalars();
};

} // namespace Tessaly
