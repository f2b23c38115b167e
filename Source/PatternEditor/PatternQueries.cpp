// Geometry of a piece's 3D mesh: centre, normal and radius, vertex transforms of the roll-up
// command and the small triangle tests of the sewing set-up.

#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PatternMeshAccess.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tessaly {

using namespace MeshAccess;

namespace {

constexpr float kTinyArea = 0.1f;
constexpr float kCollapseDistance = 0.1f;

Vector3 Apply(const Matrix4& m, const Vector3& p)
{
    return { p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + m.m[12], p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + m.m[13],
             p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10] + m.m[14] };
}

// Distance of p from the line through a and b; the distance to a when a and b coincide.
float DistanceFromLine(const Vector2& p, const Vector2& a, const Vector2& b)
{
    const float length = Length(b - a);
    if (length <= 0.0f)
        return Length(p - a);
    return std::fabs(Cross(b - a, p - a)) / length;
}

} // namespace

Vector3 Pattern::GetCenter() const
{
    const auto& p = Mesh3D::positions;
    if (p.empty()) {
        const Vector2 centre = const_cast<Pattern*>(this)->GetBoundingBoxCenter();
        return { centre.x, centre.y, 1.0f };
    }
    double sum[3] = {};
    for (const Vector3& q : p) {
        sum[0] += q.x;
        sum[1] += q.y;
        sum[2] += q.z;
    }
    const double n = double(p.size());
    return { float(sum[0] / n), float(sum[1] / n), float(sum[2] / n) };
}

Vector3 Pattern::GetNormal() const
{
    Vector3 sum;
    const uint32_t count = GetTriangleCount();
    for (uint32_t t = 0; t < count; ++t) {
        uint32_t c[3];
        if (!Corners3D(*this, t, c) || !Has3D(*this, c[0]) || !Has3D(*this, c[1]) || !Has3D(*this, c[2]))
            continue;
        const auto& p = Mesh3D::positions;
        const Vector3 e1 { p[c[1]].x - p[c[0]].x, p[c[1]].y - p[c[0]].y, p[c[1]].z - p[c[0]].z };
        const Vector3 e2 { p[c[2]].x - p[c[0]].x, p[c[2]].y - p[c[0]].y, p[c[2]].z - p[c[0]].z };
        Vector3 n { e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x };
        Normalize3(n);
        sum = { sum.x + n.x, sum.y + n.y, sum.z + n.z };
    }
    Normalize3(sum);
    return sum;
}

float Pattern::GetRadius() const
{
    if (Mesh3D::positions.empty())
        return 0.0f;
    const Vector3 centre = GetCenter();
    float radius = 0.0f;
    for (const Vector3& p : Mesh3D::positions) {
        const float dx = p.x - centre.x;
        const float dy = p.y - centre.y;
        const float dz = p.z - centre.z;
        radius = std::max(radius, std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    return radius;
}

Vector3 Pattern::GetBoundingBoxCentre3D() const
{
    const auto& p = Mesh3D::positions;
    if (p.empty())
        return {};
    Vector3 lo = p.front();
    Vector3 hi = p.front();
    for (const Vector3& q : p) {
        lo = { std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z) };
        hi = { std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z) };
    }
    return { (lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f };
}

void Pattern::TransformVertex3D(uint32_t vertex, const Matrix4& matrix)
{
    if (!Has3D(*this, vertex)) {
        KT_ASSERT(false);
        return;
    }
    Mesh3D::positions[vertex] = Apply(matrix, Mesh3D::positions[vertex]);
}

void Pattern::TransformAllVertices3D(const Matrix4& matrix)
{
    for (Vector3& p : Mesh3D::positions)
        p = Apply(matrix, p);
}

void Pattern::TransformClothWindowVertices(const Matrix4& matrix)
{
    for (uint32_t vertex : clothWindowSelection)
        TransformVertex3D(vertex, matrix);
}

void Pattern::RollUpClothWindowVertices(const Matrix4& rotation, const Vector3& planeNormal, const Vector3& centre)
{
    // Move by -c, turn, move back: the turn's own part with the translation R(-c) + t + c.
    Matrix4 m = rotation;
    const Vector3 shift = Apply(rotation, { -centre.x, -centre.y, -centre.z });
    m.m[12] = shift.x + centre.x;
    m.m[13] = shift.y + centre.y;
    m.m[14] = shift.z + centre.z;
    if (clothController)
        TransformClothWindowVertices(m);
    const Vector3& n = planeNormal;
    const float nn = n.x * n.x + n.y * n.y + n.z * n.z;
    if (nn <= 0.0f)
        return;
    for (uint32_t vertex : clothWindowSelection) {
        if (!Has3D(*this, vertex))
            continue;
        Vector3& p = Mesh3D::positions[vertex];
        const float k = 2.0f * (n.x * (p.x - centre.x) + n.y * (p.y - centre.y) + n.z * (p.z - centre.z)) / nn;
        p = { p.x - k * n.x, p.y - k * n.y, p.z - k * n.z };
    }
}

bool Pattern::IsTinyTriangle2D(uint32_t triangle) const
{
    uint32_t c[3];
    if (!Corners2D(*this, triangle, c) || !Has2D(*this, c[0]) || !Has2D(*this, c[1]) || !Has2D(*this, c[2])) {
        KT_ASSERT(false);
        return false;
    }
    const auto& p = Mesh2D::positions;
    return 0.5f * std::fabs(Cross(p[c[1]] - p[c[0]], p[c[2]] - p[c[0]])) < kTinyArea;
}

bool Pattern::FindCollapsingEdge(uint32_t triangle, uint32_t& a, uint32_t& b) const
{
    uint32_t c[3];
    if (!Corners2D(*this, triangle, c) || !Has2D(*this, c[0]) || !Has2D(*this, c[1]) || !Has2D(*this, c[2])) {
        KT_ASSERT(false);
        return false;
    }
    const auto& p = Mesh2D::positions;
    const Vector2 &p0 = p[c[0]], &p1 = p[c[1]], &p2 = p[c[2]];
    const float d01 = Length(p1 - p0);
    const float d12 = Length(p2 - p1);
    const float d02 = Length(p2 - p0);
    const float h0 = DistanceFromLine(p0, p1, p2);
    const float h1 = DistanceFromLine(p1, p0, p2);
    const float h2 = DistanceFromLine(p2, p0, p1);
    uint32_t corners3D[3];
    // The vertex numbers handed out are those of the triangle as GetData stores it.
    const uint32_t* v = Corners3D(*this, triangle, corners3D) ? corners3D : c;
    if (d01 < kCollapseDistance || h0 < kCollapseDistance) {
        a = v[1], b = v[0];
        return true;
    }
    if (d12 < kCollapseDistance || h1 < kCollapseDistance) {
        a = v[1], b = v[2];
        return true;
    }
    if (d02 < kCollapseDistance || h2 < kCollapseDistance) {
        a = v[0], b = v[2];
        return true;
    }
    return false;
}

bool Pattern::HasDirectedEdge(uint32_t triangle, uint32_t a, uint32_t b) const
{
    uint32_t c[3];
    if (!Corners2D(*this, triangle, c))
        return false;
    for (int k = 0; k < 3; ++k) {
        if (c[k] == a)
            return c[(k + 1) % 3] == b;
        if (c[k] == b)
            return c[(k + 2) % 3] == a;
    }
    return false;
}

} // namespace Tessaly
