#include "PatternEditor/Fabric.h"

#include "Common/BinaryFile.h"
#include "Common/KTMessage.h"
#include "Common/LengthPrefixedString.h"
#include "Ingredient/Library.h"
#include "Ingredient/Texture.h"

#include <cmath>

namespace Tessaly {

namespace {

constexpr unsigned kFirstNamedVersion = 202;
constexpr unsigned kFirstFlagVersion = 217;
constexpr unsigned kFirstTwoFlagVersion = 220;
constexpr unsigned kFirstLegacyTextureVersion = 206;
constexpr unsigned kLastLegacyTextureVersion = 216;

} // namespace

Fabric::Fabric()
    : ColorwayInfoList(0)
{
    InitDefaults();
}

Fabric::Fabric(const Fabric& other)
    : ColorwayInfoList(other.colorwayFlag)
    , Element()
{
    InitDefaults();
    *this = other;
}

Fabric& Fabric::operator=(const Fabric& other)
{
    if (&other == this)
        return *this;
    Element::operator=(other);
    CopyFrom(other, false);
    physicalProperty = other.physicalProperty;
    isDefaultFabric = other.isDefaultFabric;
    rollWidth = other.rollWidth;
    rollLength = other.rollLength;
    rollWidthPreset = other.rollWidthPreset;
    UpdateMaterialNames();
    return *this;
}

unsigned Fabric::TheLibraryColorway()
{
    return TheLibrary().currentColorwayIndex;
}

void Fabric::InitDefaults()
{
    type = 34;
    sourcePath.clear();
    isDefaultFabric = false;
    ownedByShape = false;
    separateBack = false;
    separateSide = false;
    name = QStringLiteral("Fabric%1").arg(id);
    UpdateMaterialNames();
    rollWidth = 1117.6f;
    rollLength = 10000.0f;
    rollWidthPreset = 1;
}

FaceMaterial* Fabric::GetColorwayFace(unsigned colorway, int face) const
{
    if (colorway >= entries.size() || !entries[colorway] || !entries[colorway]->material)
        return nullptr;
    return entries[colorway]->material->GetFaceOrFront(face);
}

Material* Fabric::GetMaterial(unsigned* face)
{
    return GetColorwayFace(TheLibraryColorway(), face ? int(*face) : 0);
}

void Fabric::UpdateMaterialNames()
{
    const unsigned colorway = TheLibraryColorway();
    if (colorway >= entries.size() || !entries[colorway] || !entries[colorway]->material)
        return;
    FaceMaterial* const* faces = entries[colorway]->material->faces;
    const QString suffix = QStringLiteral("_%1").arg(id);
    if (faces[Material2D::Front])
        faces[Material2D::Front]->name = name + QStringLiteral("_FRONT") + suffix;
    if (separateBack && faces[Material2D::Back])
        faces[Material2D::Back]->name = name + QStringLiteral("_BACK") + suffix;
    if (separateSide && faces[Material2D::Side])
        faces[Material2D::Side]->name = name + QStringLiteral("_SIDE") + suffix;
}

void Fabric::CopyFrom(const Fabric& source, bool deep)
{
    if (&source == this)
        return;
    ownedByShape = source.ownedByShape;
    separateBack = source.separateBack;
    separateSide = source.separateSide;
    ColorwayInfoList::CopyFrom(source, deep);
    const PatternPhysicalProperty& from = source.physicalProperty;
    PatternPhysicalProperty& to = physicalProperty;
    to.name = from.name;
    to.density = from.density;
    to.stretchWeft = from.stretchWeft;
    to.stretchWarp = from.stretchWarp;
    to.shear = from.shear;
    to.bendingWeft = from.bendingWeft;
    to.bendingWarp = from.bendingWarp;
    to.bucklingRatioWeft = from.bucklingRatioWeft;
    to.bucklingRatioWarp = from.bucklingRatioWarp;
    to.internalDamping = from.internalDamping;
    to.friction = from.friction;
    to.bucklingStiffnessWeft = from.bucklingStiffnessWeft;
    to.bucklingStiffnessWarp = from.bucklingStiffnessWarp;
    sourcePath = source.sourcePath;
}

bool Fabric::IsEquivalent(const Fabric& other) const
{
    if (&other == this)
        return true;
    if (entries.size() != other.entries.size() || !ColorwayInfoList::IsEqual(*this, other)
        || !physicalProperty.HasSameValues(other.physicalProperty))
        return false;
    return isDefaultFabric || sourcePath == other.sourcePath;
}

void Fabric::CollectImages(std::set<Image*>& images) const
{
    ColorwayInfoList::CollectImages(images);
}

// The previews and the fabric panel's thumbnail are drawn by the panel from the front materials.
void Fabric::Rebuild() { }

int FabricLibrary::IndexOfFabric(Fabric* fabric) const
{
    const uint32_t index = IndexOf(fabric);
    if (index == npos) {
        ktAssert(false, "..\\Source\\PatternEditor\\FabricLibrary", 45);
        return -1;
    }
    return int(index);
}

bool Fabric::WriteToStream(FILE* file) const
{
    const uint8_t back = separateBack ? 1 : 0;
    const uint8_t side = separateSide ? 1 : 0;
    return WriteLengthPrefixedString(file, name) && WriteValue(file, back) && WriteValue(file, side)
        && WriteFaces(file, separateBack, separateSide) && physicalProperty.WriteBinary(file);
}

bool Fabric::ReadFromStream(FILE* file, const QString& folder, unsigned version)
{
    if (!file)
        return false;
    QString readName = QStringLiteral("Fabric%1").arg(id);
    bool back = false;
    bool side = false;
    bool frontLock = false;
    bool hasFrontLock = false;
    if (version >= kFirstNamedVersion) {
        if (!ReadLengthPrefixedString(file, readName))
            return false;
        uint8_t first = 0;
        uint8_t second = 0;
        if (!ReadValue(file, first))
            return false;
        if (version < kFirstFlagVersion) {
            hasFrontLock = true;
            frontLock = first != 0;
        } else if (version < kFirstTwoFlagVersion) {
            back = side = first != 0;
        } else {
            if (!ReadValue(file, second))
                return false;
            back = first != 0;
            side = second != 0;
        }
    }
    ColorwayInfoList faces(colorwayFlag);
    if (!faces.ReadFromStream(file, folder, version, back, side))
        return false;
    PatternPhysicalProperty readPhysical = physicalProperty;
    if (!readPhysical.Read(file, QString(), true))
        return false;
    float legacyTexture[3] = { 1.0f, 1.0f, 0.0f };
    const bool hasLegacyTexture = version >= kFirstLegacyTextureVersion && version <= kLastLegacyTextureVersion;
    if (hasLegacyTexture) {
        for (float& value : legacyTexture)
            if (!ReadF32(file, value))
                return false;
        if (!std::isfinite(legacyTexture[2]))
            return false;
    }

    InitDefaults();
    name = readName;
    separateBack = back;
    separateSide = side;
    ColorwayInfoList::Clear();
    entries.swap(faces.entries);
    ownedEntries.swap(faces.ownedEntries);
    physicalProperty = readPhysical;
    FaceMaterial* front = GetColorwayFace(TheLibraryColorway(), Material2D::Front);
    if (hasFrontLock && front)
        front->lockAspectRatio = frontLock;
    if (hasLegacyTexture && front) {
        if (Texture* texture = front->FindTexture(Texture::ColorTexture)) {
            texture->scaleX = legacyTexture[0];
            texture->scaleY = legacyTexture[1];
            texture->SetRotation(legacyTexture[2]);
        }
    }
    return true;
}

void Fabric::SetFusibleRigid()
{
    physicalProperty.name = QStringLiteral("Fusible_Rigid");
    physicalProperty.density = 3e-4f;
    physicalProperty.stretchWeft = 1.7e6f;
    physicalProperty.stretchWarp = 1.7e6f;
    physicalProperty.shear = 1.7e6f;
    physicalProperty.bendingWeft = 2e4f;
    physicalProperty.bendingWarp = 2e4f;
    physicalProperty.bucklingRatioWeft = 0.8f;
    physicalProperty.bucklingRatioWarp = 0.8f;
    physicalProperty.bucklingStiffnessWeft = 0.8f;
    physicalProperty.bucklingStiffnessWarp = 0.8f;
    physicalProperty.friction = 0.03f;
}

} // namespace Tessaly
