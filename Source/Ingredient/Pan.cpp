#include "Ingredient/Pan.h"

#include "Common/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace Tessaly {

namespace {
Vector3 NormalisedOr(const Vector3& v, const Vector3& fallback)
{
    const float length = Length(v);
    return length < 1e-5f ? fallback : v * (1.0f / length);
}
} // namespace

Pan::Pan(const Pan& source)
    : Transformer3D()
    , radiusX(source.radiusX)
    , radiusZ(source.radiusZ)
    , height(source.height)
    , outline(source.outline)
    , arcLengths(source.arcLengths)
    , baseMatrix(source.baseMatrix)
    , jointMatrix(source.jointMatrix)
    , jointName(source.jointName)
    , avatarName(source.avatarName)
{
    name = source.name;
    Transformer3D::localMatrix = source.Transformer3D::localMatrix;
    worldMatrix = source.worldMatrix;
}

void Pan::RebuildOutline()
{
    outline.clear();
    arcLengths.clear();
    for (int k = 0; k < 50; ++k) {
        const float angle = kPi / 2.0f + float(k) * (2.0f * kPi / 50.0f);
        outline.push_back({ radiusX * std::cos(angle), radiusZ * std::sin(angle) });
    }
    outline.push_back({ 0.0f, radiusZ });
    float sum = 0.0f;
    arcLengths.push_back(0.0f);
    for (size_t i = 1; i < outline.size(); ++i) {
        sum += Length(outline[i] - outline[i - 1]);
        arcLengths.push_back(sum);
    }
}

Vector2 Pan::OutlinePointAt(float u) const
{
    const float perimeter = GetPerimeter();
    if (outline.size() < 2 || !(perimeter > 0.0f))
        return outline.empty() ? Vector2 {} : outline.front();
    float s = std::fmod(std::fabs(u), perimeter);
    if (u > 0.0f)
        s = perimeter - s;
    s = std::clamp(s, 0.0f, perimeter);
    const auto upper = std::upper_bound(arcLengths.begin(), arcLengths.end(), s);
    size_t i = size_t(std::max<ptrdiff_t>(1, upper - arcLengths.begin()));
    i = std::min(i, outline.size() - 1);
    const float from = arcLengths[i - 1];
    const float span = arcLengths[i] - from;
    const float t = span > 0.0f ? (s - from) / span : 0.0f;
    return outline[i - 1] * (1.0f - t) + outline[i] * t;
}

Vector3 Pan::GetWrappedSurfacePoint(const Vector2& uv, float reference) const
{
    Vector2 p = OutlinePointAt(uv.x);
    const float perimeter = GetPerimeter();
    const float length = Length(p);
    const Vector2 radial = length < 1e-5f ? Vector2 { 1.0f, 0.0f } : p * (1.0f / length);
    if (perimeter > 0.0f)
        p = p + radial * (-10.0f * std::fabs(uv.x - reference) / perimeter);
    return TransformPoint4(worldMatrix, { p.x, uv.y, p.y });
}

Matrix4 Pan::GetPlacementFrame(float u, float v) const
{
    const Vector2 p = OutlinePointAt(u);
    const Vector3 e = TransformPoint4(worldMatrix, { p.x, v, p.y });
    const Vector3 origin { worldMatrix.m[12], worldMatrix.m[13], worldMatrix.m[14] };
    const Vector3 up = NormalisedOr({ worldMatrix.m[4], worldMatrix.m[5], worldMatrix.m[6] }, { 1.0f, 0.0f, 0.0f });
    Vector3 outward = e - origin;
    const float along = outward.x * up.x + outward.y * up.y + outward.z * up.z;
    outward = NormalisedOr(outward - up * along, { 1.0f, 0.0f, 0.0f });
    const Vector3 tangent = NormalisedOr(Cross(up, outward), { 1.0f, 0.0f, 0.0f });
    Matrix4 frame;
    const Vector3 columns[4] = { tangent, up, outward, e };
    for (int c = 0; c < 4; ++c) {
        frame.m[4 * c] = columns[c].x;
        frame.m[4 * c + 1] = columns[c].y;
        frame.m[4 * c + 2] = columns[c].z;
        frame.m[4 * c + 3] = c == 3 ? 1.0f : 0.0f;
    }
    return frame;
}

} // namespace Tessaly
