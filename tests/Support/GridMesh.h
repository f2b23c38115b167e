#pragma once
// Small hand-made meshes for the topology, fold and lookup tests.

#include "PatternEditor/Pattern.h"

#include <vector>

namespace Tessaly::Test {

// Fills both meshes with the given flat positions (z = 0) and triangles, and the per-vertex
// triangle lists in triangle order.
inline void GiveMesh(Pattern& pattern, const std::vector<Vector2>& positions, const std::vector<uint32_t>& triangles)
{
    pattern.Mesh2D::positions = positions;
    pattern.Mesh2D::vertexCount = uint32_t(positions.size());
    pattern.triangles = triangles;
    pattern.Mesh2D::triangleCount = uint32_t(triangles.size() / 3);
    pattern.Mesh3D::positions.clear();
    for (const Vector2& p : positions)
        pattern.Mesh3D::positions.push_back({ p.x, p.y, 0.0f });
    pattern.Mesh3D::vertexCount = uint32_t(positions.size());
    pattern.Mesh3D::indices.clear();
    pattern.Mesh3D::triangleCount = 0;
    pattern.vertexTriangles.assign(positions.size(), {});
    for (uint32_t t = 0; t < triangles.size() / 3; ++t)
        for (int k = 0; k < 3; ++k)
            pattern.vertexTriangles[triangles[t * 3 + k]].push_back(t);
}

// A 3 x 3 grid of vertices 10 apart over (0, 0)-(20, 20); vertex r·3 + c sits at (10c, 10r). Each
// cell (r, c) with lower-left corner a holds the triangles (a, a + 1, a + 4) and (a, a + 4, a + 3),
// counter-clockwise seen from +z.
inline void GiveGridMesh(Pattern& pattern)
{
    std::vector<Vector2> positions;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            positions.push_back({ 10.0f * float(c), 10.0f * float(r) });
    std::vector<uint32_t> triangles;
    for (uint32_t r = 0; r < 2; ++r) {
        for (uint32_t c = 0; c < 2; ++c) {
            const uint32_t a = r * 3 + c;
            triangles.insert(triangles.end(), { a, a + 1, a + 4, a, a + 4, a + 3 });
        }
    }
    GiveMesh(pattern, positions, triangles);
}

} // namespace Tessaly::Test
