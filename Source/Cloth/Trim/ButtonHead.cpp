#include "Cloth/Trim/ButtonBase.h"
#include "Cloth/Trim/ButtonStyle.h"
#include "Common/BinaryFile.h"
#include "Common/KTMessage.h"
#include "Ingredient/Library.h"

#include <algorithm>

namespace Tessaly {

namespace {
constexpr int kFirstThreadLengthVersion = 244;
constexpr int kFirstStoredMeshVersion = 255;
} // namespace

ButtonHead::ButtonHead()
    : CurvedPattern(1)
{
    type = 15;
    name = QStringLiteral("ButtonHead_%1").arg(id);
}

std::vector<ButtonHead*> ButtonHead::savedButtonHeads;
std::vector<ButtonHead*> ButtonHead::loadedButtonHeads;

ButtonHead::~ButtonHead()
{
    std::replace(savedButtonHeads.begin(), savedButtonHeads.end(), this, static_cast<ButtonHead*>(nullptr));
    std::replace(loadedButtonHeads.begin(), loadedButtonHeads.end(), this, static_cast<ButtonHead*>(nullptr));
}

void ButtonHead::SetStyle(ButtonHeadStyle* newStyle)
{
    SetStyleReference(newStyle);
}

ButtonHeadStyle* ButtonHead::GetStyle() const
{
    return dynamic_cast<ButtonHeadStyle*>(style);
}

bool ButtonHead::IsOnFullySelectedPattern(bool withTwin) const
{
    Pattern* pattern = GetAttachedPattern(0);
    if (!pattern || dynamic_cast<ButtonHead*>(pattern))
        return false;
    if (pattern->IsFullySelected(false))
        return true;
    auto* twin = withTwin ? dynamic_cast<Pattern*>(pattern->twin) : nullptr;
    return twin && twin->IsFullySelected(false);
}

bool ButtonHead::Save(FILE* file)
{
    if (!file || Mesh3D::positions.size() < Mesh3D::vertexCount)
        return false;
    Library& library = TheLibrary();
    savedButtonHeads.push_back(this);
    const uint32_t found = library.buttonHeadStyleLibrary.IndexOf(GetStyle());
    const int32_t styleIndex = found < library.buttonHeadStyleLibrary.size() ? int32_t(found) : -1;
    KT_ASSERT(styleIndex >= 0);
    bool ok = WriteI32(file, styleIndex) && ButtonBase::WriteBinary(file) && WriteF32(file, threadLength)
        && WriteI32(file, int32_t(Mesh3D::vertexCount));
    for (uint32_t i = 0; ok && i < Mesh3D::vertexCount; ++i) {
        const Vector3& p = Mesh3D::positions[i];
        ok = WriteF32(file, p.x) && WriteF32(file, p.y) && WriteF32(file, p.z);
    }
    for (int k = 0; ok && k < 16; ++k)
        ok = WriteF32(file, arrangementMatrix.m[k]);
    return ok;
}

bool ButtonHead::Load(FILE* file, int version, const QString& /*garmentPath*/, int32_t startIndex, bool /*passThrough*/,
                      std::vector<Fabric*>& /*fabrics*/, int32_t /*fabricOffset*/, int32_t buttonStyleOffset,
                      int32_t /*buttonholeStyleOffset*/, int32_t /*redundantFabricAnswer*/, bool /*merge*/)
{
    if (!file || version < 0)
        return false;
    Library& library = TheLibrary();
    int32_t styleIndex = 0;
    if (!ReadI32(file, styleIndex))
        return false;
    // Read aside: a record that ends early leaves the head as it was.
    ButtonBase base;
    base.angle = angle;
    if (!base.ReadBinary(file, unsigned(version), startIndex))
        return false;
    float thread = threadLength;
    std::vector<Vector3> vertices;
    bool hasMesh = false;
    Matrix4 placement = arrangementMatrix;
    if (version >= kFirstThreadLengthVersion) {
        int32_t vertexCount = 0;
        if (!ReadF32(file, thread) || !ReadI32(file, vertexCount))
            return false;
        if (version >= kFirstStoredMeshVersion) {
            if (vertexCount < 0 || !CountFits(file, uint64_t(vertexCount), 12))
                return false;
            vertices.resize(size_t(vertexCount));
            for (Vector3& p : vertices)
                if (!ReadF32(file, p.x) || !ReadF32(file, p.y) || !ReadF32(file, p.z))
                    return false;
            for (float& value : placement.m)
                if (!ReadF32(file, value))
                    return false;
            hasMesh = true;
        }
    }
    // Everything is read: the head takes it.
    // A garment written without styles has none to give.
    SetStyle(library.buttonHeadStyleLibrary.empty() ? nullptr : GetButtonHeadStyle(styleIndex + buttonStyleOffset));
    label = base.label;
    fastened = base.fastened;
    undoPlacement = base.undoPlacement;
    angle = base.angle;
    ButtonBase::points = std::move(base.points);
    threadLength = thread;
    if (hasMesh) {
        Mesh3D::vertexCount = uint32_t(vertices.size());
        Mesh3D::positions = std::move(vertices);
        arrangementMatrix = placement;
    }
    loadedButtonHeads.push_back(this);
    return true;
}

} // namespace Tessaly
