#pragma once
// Small cloth meshes for the solver tests and benchmarks: a square sheet in the x-y plane with its
// bending wings, prepared into a solver.

#include "Geometry/HashTable.h"
#include "Solver/DeforTessal.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Tessaly::Test {

struct SheetMesh
{
    std::vector<Vector3> positions;
    std::vector<uint32_t> corners;
    std::vector<BendingWing> wings;
    uint32_t columns = 0;
    uint32_t rows = 0;
};

// columns x rows vertices spaced `spacing` apart, hanging in the x-y plane (y up) from its top row.
inline SheetMesh MakeSheet(uint32_t columns, uint32_t rows, float spacing)
{
    SheetMesh sheet;
    sheet.columns = columns;
    sheet.rows = rows;
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t c = 0; c < columns; ++c)
            sheet.positions.push_back({ float(c) * spacing, -float(r) * spacing, 0.f });
    for (uint32_t r = 0; r + 1 < rows; ++r) {
        for (uint32_t c = 0; c + 1 < columns; ++c) {
            const uint32_t a = r * columns + c;
            const uint32_t b = a + 1;
            const uint32_t d = a + columns;
            const uint32_t e = d + 1;
            for (uint32_t v : { a, d, b, b, d, e })
                sheet.corners.push_back(v);
        }
    }
    // One wing per edge shared by two triangles.
    std::map<std::pair<uint32_t, uint32_t>, std::vector<std::pair<int, int>>> edges;
    const int triangles = int(sheet.corners.size() / 3);
    for (int t = 0; t < triangles; ++t) {
        for (int k = 0; k < 3; ++k) {
            const uint32_t u = sheet.corners[3 * t + k];
            const uint32_t v = sheet.corners[3 * t + (k + 1) % 3];
            edges[{ std::min(u, v), std::max(u, v) }].push_back({ t, int(sheet.corners[3 * t + (k + 2) % 3]) });
        }
    }
    for (const auto& [edge, sides] : edges) {
        if (sides.size() != 2)
            continue;
        BendingWing wing;
        wing.triangleA = sides[0].first;
        wing.tipA = sides[0].second;
        wing.triangleB = sides[1].first;
        wing.tipB = sides[1].second;
        wing.hingeA = int(edge.first);
        wing.hingeB = int(edge.second);
        sheet.wings.push_back(wing);
    }
    return sheet;
}

// The input for a mesh that is all cloth, with one flat point and one grain angle per flat vertex.
// The vectors must outlive the Prepare call.
inline DeforTessalPrepareInput ClothInput(const std::vector<Vector3>& positions, const std::vector<Vector3>& flat,
                                          const std::vector<uint32_t>& corners,
                                          const std::vector<uint32_t>& flatTriangles, const std::vector<float>& angles)
{
    DeforTessalPrepareInput input;
    input.clothVertexCount = uint32_t(positions.size());
    input.vertexCount = input.clothVertexCount;
    input.positions = positions.data();
    input.flatVertexCount = uint32_t(flat.size());
    input.flatPoints = flat.data();
    input.clothTriangleCount = uint32_t(corners.size() / 3);
    input.triangleCount = input.clothTriangleCount;
    input.corners = corners.data();
    input.flatTriangles = flatTriangles.data();
    input.flatAngles = angles.data();
    return input;
}

// Prepares a solver from the sheet with its flat shape equal to its positions and grain angle 0.
inline void PrepareSheet(DeforTessal& solver, const SheetMesh& sheet, const DeforTessalProperty& settings,
                         uint32_t threads)
{
    std::vector<Vector3> flat;
    for (const Vector3& p : sheet.positions)
        flat.push_back({ p.x, p.y, 1.f });
    const std::vector<float> angles(sheet.positions.size(), 0.f);
    DeforTessalPrepareInput input = ClothInput(sheet.positions, flat, sheet.corners, sheet.corners, angles);
    input.wings = sheet.wings;
    input.settings = settings;
    input.threadCount = threads;
    solver.Prepare(std::move(input));
}

// Settings of a sheet with no collision passes.
inline DeforTessalProperty QuietSettings()
{
    DeforTessalProperty settings;
    settings.timeStep = 1.f / 60.f;
    settings.proximityVertexTriangle = false;
    settings.proximityEdgeEdge = false;
    settings.intersectionResolution = false;
    settings.selfCollisionTriangleVertex = false;
    settings.selfCollisionEdgeEdge = false;
    return settings;
}

} // namespace Tessaly::Test
