// Lines mapped onto a piece's mesh and the lookups between its geometry and its meshes. Failed
// lookups answer -1 (0 is a valid vertex and triangle), and callers skip them.

#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PatternMeshAccess.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tessaly {

using namespace MeshAccess;

namespace {

// The corner of c that is neither a nor b, -1 when a and b are not two distinct corners.
int32_t ThirdCorner(const uint32_t c[3], uint32_t a, uint32_t b)
{
    for (int k = 0; k < 3; ++k) {
        const uint32_t x = c[(k + 1) % 3];
        const uint32_t y = c[(k + 2) % 3];
        if ((x == a && y == b) || (x == b && y == a))
            return int32_t(c[k]);
    }
    return -1;
}

} // namespace

void Pattern::MapLinesToMesh()
{
    const Matrix3 own = GetWorldMatrix();
    for (Line* line : lines)
        if (line)
            line->MapMeshPoints(Mesh3D::positions, Mesh2D::positions, own);
    for (Shape2D* shape : internalShapes) {
        if (!shape)
            continue;
        const Matrix3 matrix = shape->GetWorldMatrix();
        for (Line* line : shape->lines)
            if (line)
                line->MapMeshPoints(Mesh3D::positions, Mesh2D::positions, matrix);
    }
}

int32_t Pattern::GetThirdVertex2D(uint32_t triangle, uint32_t a, uint32_t b) const
{
    uint32_t c[3];
    const int32_t result = Corners2D(*this, triangle, c) ? ThirdCorner(c, a, b) : -1;
    KT_ASSERT(result >= 0);
    return result;
}

int32_t Pattern::GetNextVertex2D(uint32_t triangle, uint32_t vertex) const
{
    uint32_t c[3];
    const int s = Corners2D(*this, triangle, c) ? SlotOf(c, vertex) : -1;
    KT_ASSERT(s >= 0);
    return s < 0 ? -1 : int32_t(c[(s + 1) % 3]);
}

int32_t Pattern::GetThirdVertex3D(uint32_t triangle, uint32_t a, uint32_t b) const
{
    uint32_t c[3];
    int32_t result = -1;
    if (Corners3D(*this, triangle, c)) {
        for (uint32_t& corner : c)
            corner = GetWeldedVertex(corner);
        result = ThirdCorner(c, GetWeldedVertex(a), GetWeldedVertex(b));
    }
    KT_ASSERT(result >= 0);
    return result;
}

int32_t Pattern::GetNextVertex3D(uint32_t triangle, uint32_t vertex) const
{
    uint32_t c[3];
    if (!Corners3D(*this, triangle, c)) {
        KT_ASSERT(false);
        return -1;
    }
    const uint32_t v = GetWeldedVertex(vertex);
    for (int k = 0; k < 3; ++k)
        if (GetWeldedVertex(c[k]) == v)
            return int32_t(GetWeldedVertex(c[(k + 1) % 3]));
    return int32_t(GetWeldedVertex(c[0]));
}

int32_t Pattern::FindCommonTriangle(uint32_t a, uint32_t b) const
{
    if (a < vertexTriangles.size() && b < vertexTriangles.size()) {
        const std::vector<uint32_t>& other = vertexTriangles[b];
        for (uint32_t t : vertexTriangles[a])
            if (std::find(other.begin(), other.end(), t) != other.end())
                return int32_t(t);
    }
    KT_ASSERT(false);
    return -1;
}

int32_t Pattern::PickNearestMeshVertex3D(const Vector3& rayStart, const Vector3& rayEnd)
{
    Vector3 direction { rayEnd.x - rayStart.x, rayEnd.y - rayStart.y, rayEnd.z - rayStart.z };
    Normalize3(direction);
    Vector3 hit;
    const int32_t triangle = PickTriangle(rayStart, direction, hit);
    uint32_t c[3];
    if (triangle < 0 || !Corners3D(*this, uint32_t(triangle), c))
        return -1;
    const float w0 = 1.0f - hit.x - hit.y;
    const float w1 = hit.x;
    const float w2 = hit.y;
    if (w1 < w0 && w2 < w0)
        return int32_t(c[0]);
    if (w1 >= w0 && w1 > w2)
        return int32_t(c[1]);
    return int32_t(c[2]);
}

int32_t Pattern::FindNearestMeshVertex2D(const Vector2& point) const
{
    const size_t count = std::min<size_t>(Mesh2D::vertexCount, Mesh2D::positions.size());
    float best = std::numeric_limits<float>::max();
    int32_t nearest = -1;
    for (size_t v = 0; v < count; ++v) {
        const float distance = Length(Mesh2D::positions[v] - point);
        if (distance < best) {
            best = distance;
            nearest = int32_t(v);
        }
    }
    return nearest;
}

void Pattern::RebuildTriangleSearchGrid()
{
    if (Mesh2D::vertexCount == 0)
        return;
    BuildPointLocation(Mesh2D::positions);
}

Shape2D* Pattern::FindShapeOfLine(const Line* line)
{
    if (!line)
        return nullptr;
    if (std::find(lines.begin(), lines.end(), line) != lines.end())
        return this;
    for (Shape2D* shape : internalShapes)
        if (shape && std::find(shape->lines.begin(), shape->lines.end(), line) != shape->lines.end())
            return shape;
    return nullptr;
}

int32_t Pattern::IndexOfInternalShape(const Shape2D* shape) const
{
    const auto it = std::find(internalShapes.begin(), internalShapes.end(), shape);
    return it == internalShapes.end() ? -1 : int32_t(it - internalShapes.begin());
}

} // namespace Tessaly
