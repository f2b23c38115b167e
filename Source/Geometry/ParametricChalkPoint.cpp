// GLEW first: Qt's OpenGL headers must not meet it in one file.
#include <GL/glew.h>

#include "Geometry/ParametricChalkPoint.h"

#include "Common/BinaryFile.h"
#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "PatternEditor/ParametricPoint.h"
#include "PatternEditor/Pattern.h"

namespace Tessaly {

namespace {
const char* const kSource = "ParametricChalkPoint.cpp";

// The owner's meshes as chalk points see them. The pattern's 2D and 3D meshes share one triangle
// numbering; a pattern with triangles counts as meshed.
bool IsMeshBuilt(const Pattern& pattern)
{
    return pattern.GetTriangleCount() > 0;
}

uint32_t TriangleCount(const Pattern& pattern)
{
    return pattern.GetTriangleCount();
}

// Only from the 3D mesh's own positions.
bool TriangleCorners3D(const Pattern& pattern, int32_t triangle, Vector3 corners[3])
{
    if (triangle < 0 || pattern.Mesh3D::positions.empty() || uint32_t(triangle) >= pattern.GetTriangleCount())
        return false;
    return pattern.GetTriangleCorners3D(uint32_t(triangle), corners);
}

bool LocatePoint2D(const Pattern& pattern, const Vector2& point, int32_t& triangle, float weights[3])
{
    int32_t found = triangle;
    pattern.LocatePoint(point, found, weights);
    triangle = found;
    return found >= 0;
}

// The fields after the point record; the reserved block exists only before version 272.
bool ReadChalkFields(FILE* file, unsigned version, int32_t& triangle, float weights[3])
{
    int32_t readTriangle = 0;
    float readWeights[3];
    if (!ReadI32(file, readTriangle))
        return false;
    if (version < 272) {
        char reserved[8];
        if (!ReadExactly(file, reserved, sizeof reserved))
            return false;
    }
    if (!ReadValues(file, readWeights))
        return false;
    triangle = readTriangle;
    std::copy(readWeights, readWeights + 3, weights);
    return true;
}
} // namespace

ParametricChalkPoint::ParametricChalkPoint(Pattern* ownerPattern, const Vector2& at, int32_t, const float* initial,
                                           bool, int32_t kind, const std::vector<Vector2>& sizePositions)
    : Point(at, false, kind, sizePositions)
    , owner(ownerPattern)
{
    if (initial)
        std::copy(initial, initial + 3, weights);
    UpdateNormalOffset();
}

ParametricChalkPoint::ParametricChalkPoint(const ParametricPoint& meshPoint, bool, int32_t)
    : Point(meshPoint.localPosition, true, 0)
    , owner(meshPoint.pattern)
    , triangle(meshPoint.triangleIndex)
{
    std::copy(meshPoint.barycentric, meshPoint.barycentric + 3, weights);
    UpdateNormalOffset();
}

ParametricChalkPoint::ParametricChalkPoint(FILE* file, unsigned version, const std::vector<Shape2D*>& shapes,
                                           uint32_t base)
{
    ReadFromList(file, version, shapes, base);
}

ParametricChalkPoint::ParametricChalkPoint(const ParametricChalkPoint& other)
    : Point(other)
    , owner(other.owner)
    , triangle(other.triangle)
    , normalOffset(other.normalOffset)
{
    std::copy(other.weights, other.weights + 3, weights);
}

bool ParametricChalkPoint::WriteBinary(FILE* file) const
{
    return Point::WriteBinary(file) && WriteI32(file, triangle) && WriteValues(file, weights);
}

bool ParametricChalkPoint::ReadBinary(FILE* file, unsigned version, Pattern* pattern)
{
    ParametricChalkPoint read(*this);
    if (!read.Point::ReadBinary(file, version, pattern) || !ReadChalkFields(file, version, read.triangle, read.weights))
        return false;
    *static_cast<Point*>(this) = read;
    owner = pattern;
    triangle = read.triangle;
    std::copy(read.weights, read.weights + 3, weights);
    UpdateNormalOffset();
    return true;
}

bool ParametricChalkPoint::ReadFromList(FILE* file, unsigned version, const std::vector<Shape2D*>& shapes,
                                        uint32_t base)
{
    ParametricChalkPoint read(*this);
    uint32_t index = 0;
    if (!read.Point::ReadBinary(file, version, nullptr) || !ReadU32(file, index)
        || !ReadChalkFields(file, version, read.triangle, read.weights))
        return false;
    *static_cast<Point*>(this) = read;
    Shape2D* shape = nullptr;
    if (!shapes.empty()) {
        const uint64_t at = uint64_t(base) + index;
        shape = at < shapes.size() ? shapes[size_t(at)] : shapes.back();
    }
    owner = dynamic_cast<Pattern*>(shape);
    triangle = read.triangle;
    std::copy(read.weights, read.weights + 3, weights);
    UpdateNormalOffset();
    return true;
}

void ParametricChalkPoint::UpdateNormalOffset()
{
    // A point on no triangle has nothing to offset from.
    if (triangle < 0)
        return;
    if (!owner) {
        ktAssert(false, kSource, __LINE__);
        return;
    }
    Vector3 corners[3];
    if (!TriangleCorners3D(*owner, triangle, corners))
        return;
    Vector3 normal = Cross(corners[1] - corners[0], corners[2] - corners[0]);
    Normalize3(normal);
    normalOffset = 0.5f * normal;
}

void ParametricChalkPoint::ApplyMatrix(const Matrix3& matrix)
{
    if (!owner)
        return;
    const Vector2 p = TransformPoint2D(matrix, position);
    int32_t found = triangle;
    float located[3] = { weights[0], weights[1], weights[2] };
    if (LocatePoint2D(*owner, p, found, located)) {
        triangle = found;
        std::copy(located, located + 3, weights);
    } else {
        triangle = -1;
    }
    UpdateNormalOffset();
}

bool ParametricChalkPoint::IsOnMesh() const
{
    return owner && IsMeshBuilt(*owner) && triangle >= 0 && uint32_t(triangle) < TriangleCount(*owner);
}

Vector2 ParametricChalkPoint::GetPosition2D() const
{
    return owner ? TransformPoint2D(owner->GetWorldMatrix(), position) : position;
}

Vector3 ParametricChalkPoint::GetPosition3D() const
{
    if (!owner || triangle < 0)
        return {};
    return owner->GetMeshPoint3D(uint32_t(triangle), weights[0], weights[1], weights[2]) + normalOffset;
}

void ParametricChalkPoint::EmitVertex2D() const
{
    if (!owner)
        return;
    const Vector2 p = GetPosition2D();
    glVertex2f(p.x, p.y);
}

void ParametricChalkPoint::EmitVertex3D() const
{
    if (!IsOnMesh())
        return;
    const Vector3 p = GetPosition3D() + normalOffset;
    glVertex3f(p.x, p.y, p.z);
}

} // namespace Tessaly
