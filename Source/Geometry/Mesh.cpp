#include "Geometry/Mesh.h"

#include "Common/BinaryFile.h"
#include "Common/GarmentFileVersion.h"
#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "Geometry/GarmentRecordText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tessaly {

void TriangleNormal(Vector3& out, const Vector3& a, const Vector3& b, const Vector3& c)
{
    out = Cross(b - a, c - a);
}

Mesh::Mesh() = default;

Mesh::~Mesh()
{
    ReleaseArrays();
    vertexTriangles.clear();
    triangleEdges.clear();
    edgeTriangles.clear();
    edgeTable.Clear();
}

void Mesh::ResetScalars()
{
    meshFlag = false;
    meshParamA = 0.8f;
    meshParamB = 0.05f;
    collisionEnabled = true;
    collisionReady = false;
}

bool Mesh::InitFromArrays(uint32_t newVertexCount, const Vector3* newPositions, uint32_t newTriangleCount,
                          const uint32_t* newIndices)
{
    if ((newVertexCount > 0 && !newPositions) || (newTriangleCount > 0 && !newIndices))
        return false;
    const size_t indexCount = 3 * size_t(newTriangleCount);
    if (!std::all_of(newIndices, newIndices + indexCount, [&](uint32_t i) { return i < newVertexCount; }))
        return false;

    ResetScalars();
    vertexCount = newVertexCount;
    triangleCount = newTriangleCount;
    positions = vertexCount ? std::make_unique<Vector3[]>(vertexCount) : nullptr;
    std::copy(newPositions, newPositions + vertexCount, positions.get());
    indices = indexCount ? std::make_unique<uint32_t[]>(indexCount) : nullptr;
    std::copy(newIndices, newIndices + indexCount, indices.get());
    AllocateNormals();
    return true;
}

bool Mesh::InitFromVectors(const std::vector<Vector3>& points, std::vector<uint32_t>&& newIndices)
{
    std::vector<uint32_t> consumed = std::move(newIndices);
    if (consumed.size() % 3 != 0 || points.size() > UINT32_MAX || consumed.size() / 3 > UINT32_MAX)
        return false;
    return InitFromArrays(static_cast<uint32_t>(points.size()), points.data(),
                          static_cast<uint32_t>(consumed.size() / 3), consumed.data());
}

bool Mesh::ReadFromFile(FILE* file, int version)
{
    // Read aside: the mesh changes only once the whole record is good.
    if (!file)
        return false;

    std::vector<Vector3> points;
    std::vector<uint32_t> corners;
    const long long left = BytesLeft(file);
    if (version >= kFirstBinaryVersion) {
        uint32_t count = 0;
        if (!ReadU32(file, count) || !CountFits(file, count, 12))
            return false;
        points.resize(count);
        for (Vector3& p : points) {
            float xyz[3];
            if (!ReadValues(file, xyz))
                return false;
            p = Vector3 { xyz[0], xyz[1], xyz[2] };
        }
        if (!ReadU32(file, count) || !CountFits(file, count, 12))
            return false;
        corners.resize(size_t(count) * 3);
        for (uint32_t& corner : corners)
            if (!ReadU32(file, corner))
                return false;
    } else {
        // Each text number takes at least two bytes with its separator.
        int32_t count = 0;
        if (!ReadTextLabelledInt(file, "VertexCount:", count) || count < 0 || left < 0
            || (long long)count * 6 > left + 2)
            return false;
        points.resize(size_t(count));
        for (Vector3& p : points) {
            float x = 0.f, y = 0.f, z = 0.f;
            if (!ReadTextFloat(file, x) || !ReadTextFloat(file, y) || !ReadTextFloat(file, z))
                return false;
            p = Vector3 { x, y, z };
        }
        if (!ReadTextLabelledInt(file, "TriangleCount:", count) || count < 0 || (long long)count * 6 > left + 2)
            return false;
        corners.resize(size_t(count) * 3);
        for (uint32_t& corner : corners) {
            int32_t index = 0;
            if (!ReadTextInt(file, index) || index < 0)
                return false;
            corner = uint32_t(index);
        }
        // The record ends with a line break; consume it so the next record starts clean.
        int c = std::fgetc(file);
        while (c == ' ' || c == '\t' || c == '\r')
            c = std::fgetc(file);
        if (c != '\n' && c != EOF)
            std::ungetc(c, file);
    }
    for (uint32_t corner : corners)
        if (corner >= points.size())
            return false;
    if (!InitFromVectors(points, std::move(corners)))
        return false;
    // The old topology does not fit the new mesh.
    edgeTable.Clear();
    edgeTriangles.clear();
    triangleEdges.clear();
    vertexTriangles.clear();
    return true;
}

void Mesh::AllocateNormals()
{
    vertexNormals = vertexCount ? std::make_unique<Vector3[]>(vertexCount) : nullptr;
    faceNormals = triangleCount ? std::make_unique<Vector3[]>(triangleCount) : nullptr;
    ComputeNormals();
}

void Mesh::ReleaseArrays()
{
    positions.reset();
    vertexNormals.reset();
    indices.reset();
    faceNormals.reset();
}

bool Mesh::HasValidIndices() const
{
    if ((vertexCount > 0 && !positions) || (triangleCount > 0 && !indices))
        return false;
    const uint32_t* begin = indices.get();
    return std::all_of(begin, begin + 3 * size_t(triangleCount), [&](uint32_t i) { return i < vertexCount; });
}

void Mesh::ComputeNormals()
{
    Vector3* normals = vertexNormals.get();
    for (uint32_t v = 0; v < vertexCount; ++v)
        normals[v] = {};
    for (uint32_t k = 0; k < triangleCount; ++k) {
        const uint32_t* t = Triangle(k);
        if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) {
            faceNormals[k] = { 0.0f, 0.0f, 1.0f };
            continue;
        }
        Vector3 n;
        TriangleNormal(n, positions[t[0]], positions[t[1]], positions[t[2]]);
        normals[t[0]] += n;
        normals[t[1]] += n;
        normals[t[2]] += n;
        Normalize3(n);
        faceNormals[k] = n;
    }
    const int64_t count = vertexCount;
#pragma omp parallel for schedule(static)
    for (int64_t v = 0; v < count; ++v)
        Normalize3(normals[v]);
    OnNormalsUpdated();
}

Vector3 Mesh::GetPointFromBarycentric(uint32_t triangle, const float weights[3]) const
{
    const uint32_t* t = Triangle(triangle);
    return weights[0] * positions[t[0]] + weights[1] * positions[t[1]] + weights[2] * positions[t[2]];
}

void Mesh::ProjectToTriangle(Vector3& out, uint32_t triangle, const float weights[3], float offset) const
{
    out = GetPointFromBarycentric(triangle, weights) + offset * faceNormals[triangle];
}

void Mesh::RemoveFaceNormalComponent(Vector3& v, uint32_t triangle) const
{
    const Vector3& n = faceNormals[triangle];
    v -= Dot(v, n) * n;
}

void Mesh::RemoveFaceTangentialVelocity(Vector3& v, uint32_t triangle, const float weights[3]) const
{
    Vector3 body;
    GetTriangleVelocity(body, triangle, weights);
    const Vector3& n = faceNormals[triangle];
    v = body + Dot(v - body, n) * n;
}

void Mesh::RemoveVertexTangentialVelocity(Vector3& v, uint32_t vertex) const
{
    Vector3 body;
    GetVertexVelocity(vertex, body);
    const Vector3& n = vertexNormals[vertex];
    v = body + Dot(v - body, n) * n;
}

void Mesh::RemoveVertexNormalComponent(Vector3& v, uint32_t vertex) const
{
    const Vector3& n = vertexNormals[vertex];
    v -= Dot(v, n) * n;
}

uint32_t Mesh::PickTriangle(const Vector3& origin, const Vector3& direction, Vector3& hit) const
{
    hit.z = kNoResult;
    uint32_t best = kNoTriangle;
    for (uint32_t k = 0; k < triangleCount; ++k) {
        const uint32_t* t = Triangle(k);
        Vector3 candidate;
        if (IntersectRayTriangle(positions[t[0]], positions[t[1]], positions[t[2]], origin, direction, candidate)
            && candidate.z < hit.z) {
            hit = candidate;
            best = k;
        }
    }
    return best;
}

float Mesh::DistanceToTriangle(uint32_t triangle, const Vector3& x, float weights[2]) const
{
    const uint32_t* t = Triangle(triangle);
    const Vector3& p0 = positions[t[0]];
    const Vector3& p1 = positions[t[1]];
    const Vector3& p2 = positions[t[2]];
    Vector3 d1 = p1 - p0;
    Vector3 d2 = p2 - p0;
    const float u = Normalize3(d1);
    const float v = Normalize3(d2);
    if (u < 1e-6f || v < 1e-6f)
        return kNoResult;
    const float c = Dot(d1, d2);
    const float denominator = 1.0f - c * c;
    if (std::fabs(denominator) < 1e-4f)
        return kNoResult;
    const Vector3 r = x - p0;
    const float h = Dot(d1, r);
    const float i = Dot(d2, r);
    const float j = (h - i * c) / denominator / u;
    if (j <= 0.0f) {
        weights[0] = 0.0f;
        if (i <= 0.0f) {
            weights[1] = 0.0f;
            return Length(r);
        }
        if (i < v) {
            weights[1] = i / v;
            return Length(r - i * d2);
        }
        weights[1] = 1.0f;
        return Length(x - p2);
    }
    const float k = (i - h * c) / denominator / v;
    if (k <= 0.0f) {
        weights[1] = 0.0f;
        if (h <= 0.0f) {
            weights[0] = 0.0f;
            return Length(r);
        }
        if (h < u) {
            weights[0] = h / u;
            return Length(r - h * d1);
        }
        weights[0] = 1.0f;
        return Length(x - p1);
    }
    if (j + k >= 1.0f) {
        Vector3 e3 = p2 - p1;
        const float n = Normalize3(e3);
        const float along = Dot(e3, x - p1);
        if (along <= 0.0f) {
            weights[0] = 1.0f;
            weights[1] = 0.0f;
            return Length(x - p1);
        }
        if (along < n) {
            weights[1] = along / n;
            weights[0] = 1.0f - along / n;
            return Length(x - p1 - along * e3);
        }
        weights[0] = 0.0f;
        weights[1] = 1.0f;
        return Length(x - p2);
    }
    weights[0] = j;
    weights[1] = k;
    Vector3 normal = Cross(p1 - p0, p2 - p0);
    Normalize3(normal);
    return std::fabs(Dot(r, normal));
}

void Mesh::BuildEdgeTable()
{
    KT_ASSERT(HasValidIndices());
    if (!HasValidIndices())
        return;
    edgeTable.Clear();
    edgeTable.SetBucketCount(3 * triangleCount);

    int32_t counter = 0;
    ElementInfo found;
    for (uint32_t k = 0; k < triangleCount; ++k) {
        const uint32_t* t = Triangle(k);
        const uint32_t pairs[3][2] = { { t[1], t[0] }, { t[1], t[2] }, { t[2], t[0] } };
        for (const auto& pair : pairs)
            if (pair[0] != pair[1] && !edgeTable.Find(pair[0], pair[1], found))
                edgeTable.Insert(pair[0], pair[1], counter++);
    }

    edgeTriangles.assign(edgeTable.GetEntryCount(), {});
    triangleEdges.assign(triangleCount, std::vector<int>(3, 0));
    for (uint32_t k = 0; k < triangleCount; ++k) {
        const uint32_t* t = Triangle(k);
        for (int j = 0; j < 3; ++j)
            if (edgeTable.Find(t[j], t[(j + 1) % 3], found)) {
                edgeTriangles[found.value].push_back(static_cast<int>(k));
                triangleEdges[k][j] = found.value;
            }
    }

    vertexTriangles.assign(vertexCount, {});
    for (uint32_t k = 0; k < triangleCount; ++k) {
        const uint32_t* t = Triangle(k);
        for (int j = 0; j < 3; ++j)
            vertexTriangles[t[j]].push_back(static_cast<int>(k));
    }
}

} // namespace Tessaly
