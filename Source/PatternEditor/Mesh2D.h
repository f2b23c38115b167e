#pragma once
// The flat triangle mesh kept beside every shape meshed in the plane: positions, optional texture
// coordinates, triangles, optional quads, a grid for locating a point in a triangle and one
// owner-defined 32-byte record per vertex. It draws nothing and knows nothing of fabrics.

#include "Common/Vector.h"
#include "Geometry/Voxel.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace Tessaly {

class Mesh2D
{
public:
    // One box per triangle for point location; the extents are widened by 0.1 on every side.
    struct TriangleBox
    {
        int32_t triangle = 0;
        int32_t vertices[3] = { 0, 0, 0 };
        float minX = 0.0f;
        float minY = 0.0f;
        float maxX = 0.0f;
        float maxY = 0.0f;
        // Set only while a print or a stitch strip collects the triangles under it.
        int32_t mark = 0;
    };
    // Eight 32-bit values whose meaning the owner defines; copied as one block.
    struct VertexRecord
    {
        uint32_t values[8] = {};
    };

    Mesh2D();
    virtual ~Mesh2D();
    Mesh2D(const Mesh2D&) = delete;
    Mesh2D& operator=(const Mesh2D&) = delete;

    // The plain mesh has no placement to fill texture coordinates from.
    virtual void UpdateTextureCoordinates(void* /*parameter*/) { }
    // triangle is a hint in and the result out (-1 for none); weights are written only on success.
    virtual void LocatePoint(const Vector2& point, int32_t& triangle, float weights[3]) const;

    // Forgets every array; a new mesh is a quad mesh while the mesh-type setting says quad.
    void Reset();
    // Drops triangles, positions, texture coordinates and quads; counts, boxes, grid and records stay.
    void Clear();
    // Copies triangles and positions of source into this empty mesh: moved by offset, or mirrored in
    // the vertical line through pivot and then moved. Mirrored triangles keep their winding.
    void CopyFrom(const Mesh2D& source, const Vector2& offset, const Vector2& pivot, bool mirror);

    // The binary mesh record of the garment and pattern files, always in the current layout.
    bool Write(FILE* file) const;
    // Both halves of the record; on failure (short record, a count the file cannot hold, an index
    // out of range) false, and the mesh is as it was.
    bool Read(FILE* file, int version);
    // The halves on their own: each leaves the mesh unchanged when it fails. ReadVertices reads as
    // many vertices as the preceding ReadTopology announced.
    bool ReadTopology(FILE* file, int version);
    bool ReadVertices(FILE* file, int version);

    // Merges vertices closer than 1e-5 (and, with texture coordinates, equal in those too). Refused
    // when vertexRecords holds fewer than vertexCount records.
    bool WeldVertices();

    // Builds boxes and grid from the positions: what the owner does before it locates points.
    void BuildPointLocation(const std::vector<Vector2>& currentPositions);
    // Fills every box's extents from positions and gives the mean extent.
    void ComputeTriangleBoxes(const std::vector<Vector2>& vertexPositions, float& averageSize);
    // After moving vertices: new extents and grid origin, cells and cell size unchanged.
    void RefreshTriangleBoxes(const std::vector<Vector2>& vertexPositions);

    bool HasTextureCoordinates() const { return !textureCoordinates.empty(); }
    // Every array matches its count and every index is below vertexCount.
    bool IsConsistent() const;

    uint32_t triangleCount = 0;
    std::vector<Vector2> positions;
    std::vector<TriangleBox> triangleBoxes;
    Voxel triangleGrid;
    uint32_t vertexCount = 0;
    std::vector<uint32_t> triangles;
    // Empty when the mesh has none.
    std::vector<Vector2> textureCoordinates;
    bool isQuadMesh = false;
    uint32_t quadCount = 0;
    // A quad whose fourth index equals its third is a triangle.
    std::vector<int32_t> quads;
    std::vector<int32_t> quadEdges;
    uint32_t quadTriangleCount = 0;
    std::vector<int32_t> quadTriangles;
    std::vector<VertexRecord> vertexRecords;

    // ---- quad faces ----
    // Derives quadEdges and quadTriangles from quadCount and quads.
    void RebuildQuadEdges();

private:
    bool ReadTopologyInto(FILE* file, int version, Mesh2D& out) const;
    // Takes the counts, triangles and (from the quad version) quads of a fully read record.
    void AdoptTopology(Mesh2D& read, int version);
    bool ReadVerticesInto(FILE* file, int version, uint32_t count, Mesh2D& out) const;
};

} // namespace Tessaly
