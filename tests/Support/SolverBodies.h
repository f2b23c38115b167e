#pragma once
// Collision bodies for the solver tests and benchmarks: a sphere as an avatar body, and the checks
// that a cloth stays outside it.

#include "Avatar/SkinMesh.h"
#include "Common/VectorMath.h"
#include "Solver/DeforTessal.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tessaly::Test {

// A UV sphere of the given radius around the centre, set up as a collision body.
inline void MakeSphereBody(SkinMesh& body, float radius, const Vector3& centre, int rings = 16, int segments = 24,
                           uint32_t threads = 1)
{
    std::vector<Vector3> points;
    std::vector<uint32_t> corners;
    points.push_back(centre + Vector3 { 0.f, radius, 0.f });
    for (int r = 1; r < rings; ++r) {
        const float theta = kPi * float(r) / float(rings);
        for (int s = 0; s < segments; ++s) {
            const float phi = 2.f * kPi * float(s) / float(segments);
            points.push_back(centre
                             + Vector3 { radius * std::sin(theta) * std::cos(phi), radius * std::cos(theta),
                                         -radius * std::sin(theta) * std::sin(phi) });
        }
    }
    points.push_back(centre - Vector3 { 0.f, radius, 0.f });
    const auto ring = [&](int r, int s) {
        return uint32_t(1 + (r - 1) * segments + (s % segments));
    };
    for (int s = 0; s < segments; ++s)
        corners.insert(corners.end(), { 0u, ring(1, s), ring(1, s + 1) });
    for (int r = 1; r + 1 < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            corners.insert(corners.end(), { ring(r, s), ring(r + 1, s), ring(r + 1, s + 1) });
            corners.insert(corners.end(), { ring(r, s), ring(r + 1, s + 1), ring(r, s + 1) });
        }
    }
    const uint32_t bottom = uint32_t(points.size() - 1);
    for (int s = 0; s < segments; ++s)
        corners.insert(corners.end(), { bottom, ring(rings - 1, s + 1), ring(rings - 1, s) });
    body.SetUp(uint32_t(points.size()), points.data(), uint32_t(corners.size() / 3), corners.data(), threads);
    body.RebuildVoxelGrids(true);
}

// The largest depth of a point inside the body's (convex) offset surface; at most 0 outside.
inline float DepthInsideConvexBody(const SkinMesh& body, const Vector3& p)
{
    float outside = -1e30f;
    for (uint32_t t = 0; t < body.triangleCount; ++t) {
        const uint32_t* c = body.Corners(t);
        outside = std::max(outside, Dot(p - body.offsetPositions[c[0]], body.faceNormals[t]));
    }
    return -outside;
}

// Moves the whole body by d as one sub-step of the scene: previous surface saved, skin moved,
// motion updated.
inline void MoveBody(SkinMesh& body, const Vector3& d, float dt)
{
    body.ResetMovingFlag();
    body.movingNext = true;
    body.SavePreviousPositions();
    for (uint32_t i = 0; i < body.vertexCount; ++i)
        body.positions[i] += d;
    body.UpdateMotion(dt);
}

// Turns the sheet of MakeSheet (x-y plane) into a horizontal sheet at height y, centred on x = 0, z = 0.
inline void LaySheetFlat(DeforTessal& solver, float y, float halfWidth)
{
    for (uint32_t v = 0; v < solver.vertexCount; ++v) {
        const Vector3 p = solver.positions[v];
        const Vector3 lying { p.x - halfWidth, y, -p.y - halfWidth };
        solver.positions[v] = lying;
        solver.previousPositions[v] = lying;
    }
    solver.ComputeNormals();
}

} // namespace Tessaly::Test
