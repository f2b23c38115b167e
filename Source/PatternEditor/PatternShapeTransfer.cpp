// Carrying a piece's 3D shape over to its new mesh after a remesh that keeps the shape.

#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "PatternEditor/Pattern.h"

#include <omp.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <deque>

namespace Tessaly {

namespace {
const char* const kSource = "PatternShapeTransfer.cpp";

struct Box2D
{
    float minX = FLT_MAX;
    float minY = FLT_MAX;
    float maxX = -FLT_MAX;
    float maxY = -FLT_MAX;
};

Box2D BoxOf(const std::vector<Vector2>& points, size_t count)
{
    Box2D box;
    for (size_t i = 0; i < std::min(count, points.size()); ++i) {
        box.minX = std::min(box.minX, points[i].x);
        box.minY = std::min(box.minY, points[i].y);
        box.maxX = std::max(box.maxX, points[i].x);
        box.maxY = std::max(box.maxY, points[i].y);
    }
    return box;
}

bool Contains(const Box2D& outer, const Box2D& inner)
{
    return outer.minX <= inner.minX && outer.minY <= inner.minY && outer.maxX >= inner.maxX && outer.maxY >= inner.maxY;
}

// The smaller of the two shifts, the second on a tie.
float SmallerShift(float first, float second)
{
    return std::fabs(first) < std::fabs(second) ? first : second;
}

// The mean of the spoke ends from the corners: keeps the 2D distances from the corners and follows
// the direction of the triangle's affine map.
Vector3 PlacePointFromTriangle3D(const Vector3 corners3D[3], const Vector2 corners2D[3], const Vector2& x,
                                 const float w[3])
{
    const Vector3 p = corners3D[0] * w[0] + corners3D[1] * w[1] + corners3D[2] * w[2];
    Vector3 sum { 0.0f, 0.0f, 0.0f };
    for (int k = 0; k < 3; ++k) {
        Vector3 direction = p - corners3D[k];
        const float length = Length(direction);
        direction = length < 1e-5f ? Vector3 { 1.0f, 0.0f, 0.0f } : direction * (1.0f / length);
        const Vector3 end = corners3D[k] + direction * Length(x - corners2D[k]);
        sum = sum + end * 0.33333334f;
    }
    return sum;
}

bool ValidCorner(int32_t v, size_t count)
{
    return v >= 0 && size_t(v) < count;
}
} // namespace

bool Pattern::InterpolateFromOldTriangle(const Mesh2D::TriangleBox& record, const Vector2& point,
                                         const std::vector<Vector3>& oldPositions3D,
                                         const std::vector<Vector2>& oldPositions2D, Vector3& out)
{
    const size_t count = std::min(oldPositions3D.size(), oldPositions2D.size());
    for (int32_t v : record.vertices)
        if (!ValidCorner(v, count))
            return false;
    float w[3];
    if (!BarycentricInTriangle2D(oldPositions2D[record.vertices[0]], oldPositions2D[record.vertices[1]],
                                 oldPositions2D[record.vertices[2]], point, w))
        return false;
    out = oldPositions3D[record.vertices[0]] * w[0] + oldPositions3D[record.vertices[1]] * w[1]
        + oldPositions3D[record.vertices[2]] * w[2];
    return true;
}

Vector3 Pattern::ExtrapolateFromReferenceTriangles(uint32_t vertex, const std::set<uint32_t>& referenceSet) const
{
    ktAssert(!referenceSet.empty(), kSource, __LINE__);
    Vector3 sum { 0.0f, 0.0f, 0.0f };
    int count = 0;
    const Vector2& x = Mesh2D::positions[vertex];
    for (uint32_t t : referenceSet) {
        Vector3 corners3D[3];
        Vector2 corners2D[3];
        for (int k = 0; k < 3; ++k) {
            const uint32_t c = triangles[size_t(t) * 3 + k];
            corners3D[k] = Mesh3D::positions[c];
            corners2D[k] = Mesh2D::positions[c];
        }
        float w[3];
        if (!BarycentricInTriangle2D(corners2D[0], corners2D[1], corners2D[2], x, w))
            continue;
        sum = sum + PlacePointFromTriangle3D(corners3D, corners2D, x, w);
        ++count;
    }
    if (count > 0)
        return sum * (1.0f / float(count));
    if (referenceSet.empty())
        return Mesh3D::positions[vertex];
    return Mesh3D::positions[triangles[size_t(*referenceSet.begin()) * 3]];
}

void Pattern::TransferShapeToNewMesh(const std::vector<Vector3>& oldPositions3D,
                                     const std::vector<Vector2>& oldPositions2D)
{
    const uint32_t vertexCount = Mesh2D::vertexCount;
    const uint32_t triangleCount = Mesh2D::triangleCount;
    if (Mesh2D::positions.size() < vertexCount || triangles.size() < size_t(triangleCount) * 3)
        return;
    // Unreached vertices still need a defined position: they start where the flat placement puts them.
    Reset3DPosition(true);
    Mesh3D::positions.resize(vertexCount);

    std::vector<uint8_t> placed(vertexCount, 0);
    const size_t oldCount = std::min(oldPositions3D.size(), oldPositions2D.size());
    const Box2D newBox = BoxOf(Mesh2D::positions, vertexCount);
    const Box2D oldBox = BoxOf(oldPositions2D, oldCount);
    Vector2 shift { 0.0f, 0.0f };
    if (!Contains(newBox, oldBox) && !Contains(oldBox, newBox)) {
        shift.x = SmallerShift(oldBox.minX - newBox.minX, oldBox.maxX - newBox.maxX);
        shift.y = SmallerShift(oldBox.minY - newBox.minY, oldBox.maxY - newBox.maxY);
    }

    // Location over the old triangles' grid; each thread writes only its own vertices.
    const Voxel& grid = triangleGrid;
    const bool haveGrid = grid.cellCount > 0 && grid.cells && grid.cellCounts && !triangleBoxes.empty();
    if (haveGrid) {
#pragma omp parallel
        {
            const int threads = omp_get_num_threads();
            const int thread = omp_get_thread_num();
            for (int64_t v = thread; v < int64_t(vertexCount); v += threads) {
                const Vector2 p = Mesh2D::positions[size_t(v)] + shift;
                const uint32_t cell = grid.CellOf2D(p);
                const int* items = grid.cells[cell].get();
                for (uint32_t k = 0; k < grid.cellCounts[cell]; ++k) {
                    const int index = items[k];
                    if (index < 0 || size_t(index) >= triangleBoxes.size())
                        continue;
                    const TriangleBox& box = triangleBoxes[size_t(index)];
                    if (!(box.minX <= p.x && p.x <= box.maxX && box.minY <= p.y && p.y <= box.maxY))
                        continue;
                    bool valid = true;
                    for (int32_t c : box.vertices)
                        valid = valid && ValidCorner(c, oldCount);
                    if (!valid)
                        continue;
                    float w[3];
                    if (!BarycentricInTriangle2D(oldPositions2D[box.vertices[0]], oldPositions2D[box.vertices[1]],
                                                 oldPositions2D[box.vertices[2]], p, w))
                        continue;
                    if (w[0] > -0.01f && w[1] > -0.01f && w[2] > -0.01f) {
                        Mesh3D::positions[size_t(v)] = oldPositions3D[box.vertices[0]] * w[0]
                            + oldPositions3D[box.vertices[1]] * w[1] + oldPositions3D[box.vertices[2]] * w[2];
                        placed[size_t(v)] = 1;
                        break;
                    }
                }
            }
        }
    }

    const auto corner = [&](uint32_t t, int k) {
        return triangles[size_t(t) * 3 + k];
    };
    const auto complete = [&](uint32_t t) {
        return placed[corner(t, 0)] && placed[corner(t, 1)] && placed[corner(t, 2)];
    };
    for (uint32_t t = 0; t < triangleCount; ++t)
        for (int k = 0; k < 3; ++k)
            if (corner(t, k) >= vertexCount)
                return;

    bool anyComplete = false;
    for (uint32_t t = 0; t < triangleCount && !anyComplete; ++t)
        anyComplete = complete(t);
    if (!anyComplete && triangleCount > 0) {
        // No overlap: the first non-degenerate old triangle's affine map seeds triangle 0.
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = corner(0, k);
            const Vector2 p = Mesh2D::positions[v] + shift;
            for (const TriangleBox& record : triangleBoxes) {
                Vector3 position;
                if (InterpolateFromOldTriangle(record, p, oldPositions3D, oldPositions2D, position)) {
                    Mesh3D::positions[v] = position;
                    break;
                }
            }
            // Without any usable old triangle the flat position stands.
            placed[v] = 1;
        }
    }

    // Spreading outwards from the complete triangles.
    std::vector<std::vector<uint32_t>> trianglesOfVertex(vertexCount);
    for (uint32_t t = 0; t < triangleCount; ++t)
        for (int k = 0; k < 3; ++k)
            trianglesOfVertex[corner(t, k)].push_back(t);
    std::vector<bool> reached(triangleCount, false);
    for (uint32_t t = 0; t < triangleCount; ++t)
        reached[t] = complete(t);
    std::vector<std::set<uint32_t>> references(triangleCount);
    std::deque<uint32_t> queue;
    for (uint32_t l = 0; l < triangleCount; ++l) {
        if (reached[l])
            continue;
        for (int k = 0; k < 3; ++k) {
            for (uint32_t t : trianglesOfVertex[corner(l, k)])
                if (t != l && complete(t))
                    references[l].insert(t);
            if (!references[l].empty()) {
                reached[l] = true;
                queue.push_back(l);
                break;
            }
        }
    }
    while (!queue.empty()) {
        const uint32_t n = queue.front();
        queue.pop_front();
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = corner(n, k);
            if (placed[v])
                continue;
            Mesh3D::positions[v] = ExtrapolateFromReferenceTriangles(v, references[n]);
            placed[v] = 1;
        }
        for (int k = 0; k < 3; ++k) {
            for (uint32_t t : trianglesOfVertex[corner(n, k)]) {
                if (reached[t])
                    continue;
                queue.push_back(t);
                reached[t] = true;
                references[t] = references[n];
            }
        }
    }
}

} // namespace Tessaly
