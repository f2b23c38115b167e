// Where a fabric's texture lies on a pattern piece: the texture matrices of its faces, the fitting
// of a newly assigned picture and the outline as seen on the fabric.

#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "Ingredient/Library.h"
#include "Ingredient/Texture.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Pattern.h"

#include <cmath>

namespace Tessaly {

namespace {

// A negative angle gets one turn added, then whole turns are removed.
float ReduceDegrees(float a)
{
    if (a < 0.0f)
        a += 360.0f;
    return a - 360.0f * std::trunc(a / 360.0f);
}

// The inverse of scale by (w, h), then rotation by the angle, then translation to origin: a
// point of the plane to texture repeats.
Matrix3 InverseTexturePlacement(float width, float height, float radians, const Vector2& origin)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    Matrix3 placement;
    placement.m[0] = width * c;
    placement.m[1] = width * s;
    placement.m[3] = -height * s;
    placement.m[4] = height * c;
    placement.m[6] = origin.x;
    placement.m[7] = origin.y;
    return InvertMatrix3(placement);
}

} // namespace

Texture* Pattern::GetFillTexture() const
{
    if (!fabric || fabric->entries.empty())
        return nullptr;
    const ColorwayInfo* info = fabric->GetColorwayInfo(TheLibrary().currentColorwayIndex);
    const Material* front = info && info->material ? info->material->faces[Material2D::Front] : nullptr;
    return front ? front->FindTexture(Texture::ColorTexture) : nullptr;
}

void Pattern::GetFaceTextureSize(unsigned face, int kind, float& width, float& height) const
{
    const FaceMaterial* material
        = fabric ? fabric->GetColorwayFace(TheLibrary().currentColorwayIndex, int(face)) : nullptr;
    KT_ASSERT(material);
    const Texture* texture = material ? material->FindTexture(kind) : nullptr;
    width = texture ? texture->scaleX : 1.0f;
    height = texture ? texture->scaleY : 1.0f;
    // A zero repeat size has no inverse; it stands as one millimetre.
    if (width == 0.0f)
        width = 1.0f;
    if (height == 0.0f)
        height = 1.0f;
}

Matrix3 Pattern::GetFaceTextureMatrix(unsigned face) const
{
    if (GetVertexCount() == 0)
        return Matrix3::Identity();
    const float textureAngle = fabric ? fabric->GetTextureAngle(face, Texture::ColorTexture) : 0.0f;
    const float angle = ReduceDegrees(GetWorldRotation() + textureAngle + GetGrainLineAngle());
    float width = 1.0f;
    float height = 1.0f;
    GetFaceTextureSize(face, Texture::ColorTexture, width, height);
    Vector2 offset;
    const unsigned colorway = TheLibrary().currentColorwayIndex;
    if (colorway < entries.size())
        offset = { entries[colorway].offsetX, entries[colorway].offsetY };
    const Vector2 origin = TransformPoint2D(GetWorldMatrix(), offset);
    return InverseTexturePlacement(width, height, angle * kDegreesToRadians, origin);
}

Matrix3 Pattern::GetGrainTextureMatrix(unsigned face) const
{
    const float angle = ReduceDegrees(GetGrainLineAngle());
    Vector2 offset;
    const unsigned colorway = GetGrainColorway();
    if (colorway < entries.size())
        offset = { entries[colorway].offsetX, entries[colorway].offsetY };
    const Vector2 origin = TransformPoint2D(GetInverseRigidWorldMatrix(), TransformPoint2D(GetWorldMatrix(), offset));
    float width = 1.0f;
    float height = 1.0f;
    GetFaceTextureSize(face, Texture::ColorTexture, width, height);
    return InverseTexturePlacement(width, height, angle * kDegreesToRadians, origin);
}

void Pattern::UpdateTextureCoordinates(unsigned face, Texture* texture)
{
    KT_ASSERT(fabric);
    KT_ASSERT(texture);
    if (!fabric || !texture)
        return;
    float widthMM = 0.0f;
    float heightMM = 0.0f;
    texture->GetImageSizeMM(widthMM, heightMM);
    // Without a picture there is no size to fit, and a zero repeat size would be singular.
    KT_ASSERT(widthMM > 0.0f && heightMM > 0.0f);
    if (widthMM > 0.0f && heightMM > 0.0f)
        fabric->SetTextureScale(face, widthMM, heightMM, texture->kind);

    // The back or side follows a picture the front already shows.
    if (face != 0) {
        const FaceMaterial* front = fabric->GetColorwayFace(TheLibrary().currentColorwayIndex, Material2D::Front);
        const Texture* shown = front ? front->FindTexture(texture->kind) : nullptr;
        if (shown && shown->image)
            return;
    }
    float width = 1.0f;
    float height = 1.0f;
    GetFaceTextureSize(face, texture->kind, width, height);
    const float phi = GetWorldRotation() * kDegreesToRadians;
    const float c = std::cos(phi);
    const float s = std::sin(phi);
    const Matrix3 world = GetWorldMatrix();
    const Vector2 corner { -0.5f * width, -0.5f * height };
    const Vector2 placed { corner.x * c - corner.y * s + world.m[6], corner.x * s + corner.y * c + world.m[7] };
    const Vector2 local = TransformPoint2D(GetInverseWorldMatrix(), placed);
    const unsigned colorway = GetGrainColorway();
    KT_ASSERT(colorway < entries.size());
    if (colorway >= entries.size())
        return;
    entries[colorway].offsetX = local.x;
    entries[colorway].offsetY = local.y;
}

std::unique_ptr<Vector2[]> Pattern::GetTransformedMeshVertices(unsigned face)
{
    if (GetVertexCount() == 0 || Mesh2D::positions.empty())
        return nullptr;
    const Matrix3 matrix = GetFaceTextureMatrix(face);
    auto out = std::make_unique<Vector2[]>(Mesh2D::positions.size());
    for (size_t i = 0; i < Mesh2D::positions.size(); ++i)
        out[i] = TransformPoint2D(matrix, Mesh2D::positions[i]);
    return out;
}

void Pattern::CollectOutlinePointsOnFabric(std::vector<Vector2>& out) const
{
    std::vector<Vector2> world;
    CollectOutlinePoints(world);
    Matrix3 grain;
    GetGrainLineMatrix(grain);
    const Matrix3 toFabric = Multiply(GetInverseRigidWorldMatrix(), InvertMatrix3(grain));
    out.reserve(out.size() + world.size());
    for (const Vector2& p : world)
        out.push_back(TransformPoint2D(toFabric, p));
}

} // namespace Tessaly
