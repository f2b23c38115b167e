#pragma once
// Checked reads of a piece's meshes for the topology, fold and lookup code: every triangle and
// vertex index is tested against the array it indexes before it is used.

#include "PatternEditor/Pattern.h"

#include <cstdint>

namespace Tessaly::MeshAccess {

// The corners of t as GetData stores them (the 3D mesh's own triples, else the 2D mesh's).
inline bool Corners3D(const Pattern& pattern, uint32_t triangle, uint32_t out[3])
{
    const uint32_t* data = pattern.GetData();
    const size_t size = pattern.Mesh3D::HasData() ? pattern.Mesh3D::indices.size() : pattern.triangles.size();
    if (!data || triangle >= pattern.GetTriangleCount() || size_t(triangle) * 3 + 2 >= size)
        return false;
    for (int k = 0; k < 3; ++k)
        out[k] = data[size_t(triangle) * 3 + k];
    return true;
}

// The corners of t in the 2D mesh.
inline bool Corners2D(const Pattern& pattern, uint32_t triangle, uint32_t out[3])
{
    if (triangle >= pattern.Mesh2D::triangleCount || size_t(triangle) * 3 + 2 >= pattern.triangles.size())
        return false;
    for (int k = 0; k < 3; ++k)
        out[k] = pattern.triangles[size_t(triangle) * 3 + k];
    return true;
}

inline bool Has3D(const Pattern& pattern, uint32_t vertex)
{
    return vertex < pattern.Mesh3D::positions.size();
}

inline bool Has2D(const Pattern& pattern, uint32_t vertex)
{
    return vertex < pattern.Mesh2D::positions.size();
}

// The slot of v among the corners, -1 when v is not one.
inline int SlotOf(const uint32_t corners[3], uint32_t vertex)
{
    for (int k = 0; k < 3; ++k)
        if (corners[k] == vertex)
            return k;
    return -1;
}

} // namespace Tessaly::MeshAccess
