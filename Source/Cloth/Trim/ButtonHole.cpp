#include "Cloth/Trim/ButtonBase.h"
#include "Cloth/Trim/ButtonStyle.h"
#include "Common/BinaryFile.h"
#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "Ingredient/Library.h"

#include <algorithm>
#include <array>

namespace Tessaly {

namespace {
constexpr float kInsideTolerance = 1e-6f;
} // namespace

ButtonHole::ButtonHole()
    : PrintTexture(true)
{
    name = QStringLiteral("ButtonHole_%1").arg(id);
    fabric = nullptr;
}

ButtonHole::ButtonHole(ButtonHole& other)
    : PrintTexture(other, Vector2 {}, false, true)
{
    name = QStringLiteral("ButtonHole_%1").arg(id);
    fabric = nullptr;
    fastened = other.fastened;
    undoPlacement = other.undoPlacement;
    label = other.label;
    // The copied outline carries the source's rotation, so the copy keeps its angle too.
    angle = other.angle;
    buttonPosition = other.buttonPosition;
    SetStyle(other.GetStyle());
    ButtonBase::points = other.ButtonBase::points;
}

std::vector<ButtonHole*> ButtonHole::savedButtonHoles;
std::vector<ButtonHole*> ButtonHole::loadedButtonHoles;

ButtonHole::~ButtonHole()
{
    std::replace(savedButtonHoles.begin(), savedButtonHoles.end(), this, static_cast<ButtonHole*>(nullptr));
    std::replace(loadedButtonHoles.begin(), loadedButtonHoles.end(), this, static_cast<ButtonHole*>(nullptr));
    // The fabric is the style's.
    fabric = nullptr;
}

void ButtonHole::SetStyle(ButtonHoleStyle* newStyle)
{
    SetStyleReference(newStyle);
    fabric = newStyle ? newStyle->fabric : nullptr;
}

ButtonHoleStyle* ButtonHole::GetStyle() const
{
    return dynamic_cast<ButtonHoleStyle*>(style);
}

Vector2 ButtonHole::GetSlitPoint(float percent) const
{
    const PointList& corners = Shape2D::points;
    KT_ASSERT(corners.size() >= 4);
    if (corners.size() < 4 || !corners[0] || !corners[1] || !corners[3])
        return {};
    const Matrix3 world = GetWorldMatrix();
    const Vector2 c0 = TransformPoint2D(world, corners[0]->position);
    const Vector2 c1 = TransformPoint2D(world, corners[1]->position);
    const Vector2 c3 = TransformPoint2D(world, corners[3]->position);
    const float t = percent / 100.0f;
    return { c0.x + t * (c1.x - c0.x) + (c3.x - c0.x) / 2.0f, c0.y + t * (c1.y - c0.y) + (c3.y - c0.y) / 2.0f };
}

ParametricPoint ButtonHole::LocateOnPattern(const Vector2& q) const
{
    ParametricPoint result;
    if (ButtonBase::points.empty() || !ButtonBase::points[0].point.pattern)
        return result;
    Pattern* pattern = ButtonBase::points[0].point.pattern;
    const uint32_t count = pattern->GetTriangleCount();
    const std::vector<uint32_t>& corners = pattern->Mesh2D::triangles;
    const std::vector<Vector2>& positions = pattern->Mesh2D::positions;
    for (uint32_t t = 0; t < count && size_t(t) * 3 + 2 < corners.size(); ++t) {
        const uint32_t* c = &corners[size_t(t) * 3];
        if (c[0] >= positions.size() || c[1] >= positions.size() || c[2] >= positions.size())
            continue;
        float weights[3];
        if (!BarycentricInTriangle2D(positions[c[0]], positions[c[1]], positions[c[2]], q, weights))
            continue;
        if (weights[0] >= -kInsideTolerance && weights[1] >= -kInsideTolerance && weights[2] >= -kInsideTolerance
            && weights[0] + weights[1] + weights[2] <= 1.000001f) {
            result.pattern = pattern;
            result.triangleIndex = int32_t(t);
            for (int k = 0; k < 3; ++k)
                result.barycentric[k] = weights[k];
            result.localPosition = TransformPoint2D(pattern->GetInverseWorldMatrix(), q);
            return result;
        }
    }
    return result;
}

void ButtonHole::UpdatePlacement()
{
    const ParametricPoint q = GetSlitParametricPoint(buttonPosition);
    lockPoint = q;
    // Carrying the lock point through the layers needs the 3D ray test of the head's placement;
    // until then the back lock point stays on the slit.
    backLockPoint = q;
}

bool ButtonHole::IsHolePlaced() const
{
    const auto valid = [](const ParametricPoint& p) {
        return p.pattern && p.triangleIndex >= 0 && uint32_t(p.triangleIndex) < p.pattern->GetTriangleCount();
    };
    return IsPlaced() && valid(lockPoint) && valid(backLockPoint);
}

void ButtonHole::UpdatePoints()
{
    // Re-locating points after a re-mesh needs the mesh's point location; until then the lock
    // points are put back on the slit.
    UpdatePlacement();
}

void ButtonHole::ResolveAfterLoad(unsigned version)
{
    ButtonBase::ResolveAfterLoad(version);
    UpdatePlacement();
}

bool ButtonHole::Save(FILE* file)
{
    if (!file)
        return false;
    Library& library = TheLibrary();
    savedButtonHoles.push_back(this);
    const uint32_t found = library.buttonHoleStyleLibrary.IndexOf(GetStyle());
    const int32_t styleIndex = found < library.buttonHoleStyleLibrary.size() ? int32_t(found) : -1;
    KT_ASSERT(styleIndex >= 0);
    return WriteI32(file, styleIndex) && PrintTexture::WriteBinary(file) && ButtonBase::WriteBinary(file);
}

bool ButtonHole::Load(FILE* file, unsigned version, int32_t patternIndexOffset, int32_t styleIndexOffset,
                      Pattern* owner, const QString& folder, int32_t shapeIndexBase, int32_t fabricIndexBase)
{
    if (!file)
        return false;
    Library& library = TheLibrary();
    int32_t styleIndex = 0;
    if (!ReadI32(file, styleIndex))
        return false;
    // The print part reads no fabric of its own: a hole shows its style's.
    ButtonHoleStyle* holeStyle
        = library.buttonHoleStyleLibrary.empty() ? nullptr : GetButtonHoleStyle(styleIndex + styleIndexOffset);
    SetStyle(holeStyle);
    if (!PrintTexture::ReadBinary(file, version, owner, folder, shapeIndexBase, fabricIndexBase)
        || !ButtonBase::ReadBinary(file, version, patternIndexOffset))
        return false;
    loadedButtonHoles.push_back(this);
    return true;
}

} // namespace Tessaly
