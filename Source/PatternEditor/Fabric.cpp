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
// Physical blocks: a second buckling ratio and stiffness after these versions, the retired
// integer before them, the thickness after them.
constexpr unsigned kLastSingleBucklingFabVersion = 4;
constexpr unsigned kFirstFabWithoutRetiredValue = 2;
constexpr unsigned kLastFabWithoutThickness = 8;
constexpr unsigned kLastSingleBucklingStreamVersion = 224;
constexpr unsigned kFirstStreamWithoutRetiredValue = 207;
constexpr unsigned kLastStreamWithoutThickness = 265;

// The block's fields in stored order, read into a copy so a short block changes nothing.
bool readPhysicalFields(FILE* file, PatternPhysicalProperty& into, bool twoBucklingValues, bool retiredValue,
                        bool thickness)
{
    PatternPhysicalProperty read = into;
    int32_t kind = 0;
    float first[7];
    if (!ReadLengthPrefixedString(file, read.name) || !ReadValue(file, kind) || !ReadValues(file, first))
        return false;
    read.presetKind = kind;
    read.density = first[0];
    read.stretchWeft = first[1];
    read.stretchWarp = first[2];
    read.shear = first[3];
    read.bendingWeft = first[4];
    read.bendingWarp = first[5];
    read.internalDamping = first[6];
    const auto readPair = [&](float& weft, float& warp) {
        if (twoBucklingValues)
            return ReadF32(file, weft) && ReadF32(file, warp);
        if (!ReadF32(file, weft))
            return false;
        warp = weft;
        return true;
    };
    if (!readPair(read.bucklingRatioWeft, read.bucklingRatioWarp) || !ReadF32(file, read.friction)
        || !readPair(read.bucklingStiffnessWeft, read.bucklingStiffnessWarp))
        return false;
    if (retiredValue) {
        int32_t value = 0;
        if (!ReadValue(file, value))
            return false;
        read.retiredValue = float(value);
    }
    if (thickness && !ReadF32(file, read.thickness))
        return false;
    into = read;
    return true;
}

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


bool Fabric::WritePhysicalBlock(FILE* file) const
{
    const PatternPhysicalProperty& p = physicalProperty;
    const float values[] = { p.density,           p.stretchWeft,       p.stretchWarp,
                             p.shear,             p.bendingWeft,       p.bendingWarp,
                             p.internalDamping,   p.bucklingRatioWeft, p.bucklingRatioWarp,
                             p.friction,          p.bucklingStiffnessWeft, p.bucklingStiffnessWarp,
                             p.thickness };
    if (!file || !WriteLengthPrefixedString(file, p.name) || !WriteI32(file, int32_t(p.presetKind)))
        return false;
    for (float value : values)
        if (!WriteF32(file, value))
            return false;
    return true;
}

bool Fabric::ReadPhysicalBlock(FILE* file, const QString& fileName, unsigned version)
{
    if (!file || !readPhysicalFields(file, physicalProperty, version > kLastSingleBucklingFabVersion,
                                     version < kFirstFabWithoutRetiredValue, version > kLastFabWithoutThickness))
        return false;
    if (!fileName.isEmpty()) {
        // "Denim.fab" names the block "Denim", whatever separator the stored path uses.
        const QString last = fileName.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
        physicalProperty.name = last.section(QLatin1Char('.'), 0, 0);
    }
    return true;
}

bool Fabric::ReadStreamPhysicalBlock(FILE* file, unsigned streamVersion)
{
    return file
        && readPhysicalFields(file, physicalProperty, streamVersion > kLastSingleBucklingStreamVersion,
                              streamVersion < kFirstStreamWithoutRetiredValue,
                              streamVersion > kLastStreamWithoutThickness);
}

int FabricLibrary::IndexOfFabric(Fabric* fabric) const
{
    const uint32_t index = IndexOf(fabric);
    if (index == npos) {
        ktAssert(false, "..\\Source\\PatternEditor\\FabricLibrary", 45);
        return -1;
    }
    return int(index);
}

bool Fabric::WriteToStream(FILE* file, const std::map<QString, QString>* storedNames) const
{
    const uint8_t back = separateBack ? 1 : 0;
    const uint8_t side = separateSide ? 1 : 0;
    return WriteLengthPrefixedString(file, name) && WriteValue(file, back) && WriteValue(file, side)
        && WriteFaces(file, separateBack, separateSide, storedNames) && WritePhysicalBlock(file);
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
    PatternPhysicalProperty physical = physicalProperty;
    if (!readPhysicalFields(file, physical, version > kLastSingleBucklingStreamVersion,
                            version < kFirstStreamWithoutRetiredValue, version > kLastStreamWithoutThickness))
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
    physicalProperty = physical;
    UpdateMaterialNames();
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

} // namespace Tessaly
