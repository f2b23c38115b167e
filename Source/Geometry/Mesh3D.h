#pragma once
// The plain 3D triangle mesh carried by every fabric shape beside its 2D mesh: positions and
// triangle corners, numbered like the triangles of the 2D mesh.

#include "Common/Vector.h"

#include <cstdint>
#include <vector>

namespace Tessaly {

class Mesh3D
{
public:
    Mesh3D() = default;
    virtual ~Mesh3D() = default;
    Mesh3D(const Mesh3D&) = delete;
    Mesh3D& operator=(const Mesh3D&) = delete;

    virtual const void* GetAuxData() const { return nullptr; }
    virtual uint32_t GetCountA() const { return vertexCount; }
    // Null when the mesh has no triangles.
    virtual const uint32_t* GetData() const { return indices.empty() ? nullptr : indices.data(); }
    virtual uint32_t GetCountB() const { return triangleCount; }
    virtual void SetCountA(uint32_t count) { vertexCount = count; }
    virtual void SetCountB(uint32_t count) { triangleCount = count; }
    virtual bool HasData() const { return !indices.empty(); }

    // Copies positions and corners of source; a source whose arrays do not match its counts leaves
    // this mesh empty.
    void CopyFrom(const Mesh3D& source);
    // Arrays match the counts and every corner is below vertexCount.
    bool IsConsistent() const;

    std::vector<Vector3> positions;
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
    std::vector<uint32_t> indices;
    // Both stored with the mesh of a curved pattern in garment files.
    bool mesh3DFlag = true;
    std::vector<uint32_t> auxValues;
};

} // namespace Tessaly
