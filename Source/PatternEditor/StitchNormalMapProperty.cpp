#include "PatternEditor/StitchNormalMapProperty.h"

#include "Common/BinaryFile.h"
#include "Common/KTMessage.h"
#include "Common/LengthPrefixedString.h"
#include "Ingredient/Texture.h"
#include "PatternEditor/Material2D.h"
#include "PatternEditor/StitchPresetArchive.h"
#include "PatternEditor/StitchProperty.h"

namespace Tessaly {

namespace {

constexpr unsigned kFirstNormalMapVersion = 268;
const char* const kSource = "..\\Source\\PatternEditor\\StitchNormalMapProperty";

} // namespace

StitchNormalMapProperty::StitchNormalMapProperty()
{
    type = kKind;
    SetImage(StitchAssetPath(QStringLiteral("Preset/Sewing/Stitch_NormalMap/Default_normal.png")));
}

StitchNormalMapProperty::StitchNormalMapProperty(const StitchNormalMapProperty& other)
    : StitchNormalMapProperty()
{
    CopyFrom(other);
}

StitchNormalMapProperty::StitchNormalMapProperty(StitchProperty* newOwner, const QString& imageName)
{
    type = kKind;
    SetImage(StitchAssetPath(imageName));
    owner = newOwner;
}

StitchNormalMapProperty::~StitchNormalMapProperty()
{
    imagePath.clear();
    owner = nullptr;
    if (material)
        material->MinusRefer();
    material = nullptr;
    texture = nullptr;
}

void StitchNormalMapProperty::SetImage(const QString& path)
{
    imagePath = path;
    if (material)
        material->MinusRefer();
    material = new FaceMaterial();
    material->PlusRefer();
    texture = nullptr;
    if (Texture* loaded = AddLibraryTexture(path)) {
        material->SetTexture(loaded);
        texture = loaded;
    }
}

void StitchNormalMapProperty::CopyFrom(const StitchNormalMapProperty& source)
{
    if (&source != this) {
        imagePath = source.imagePath;
        owner = source.owner;
        intensity = source.intensity;
        width = source.width;
        if (!material) {
            material = new FaceMaterial();
            material->PlusRefer();
        }
        if (source.material) {
            material->Assign(*source.material);
            material->lockAspectRatio = source.material->lockAspectRatio;
        }
    }
    texture = ColorTextureOf(material);
}

bool StitchNormalMapProperty::IsEqual(const StitchNormalMapProperty& other) const
{
    if (imagePath != other.imagePath || intensity != other.intensity || !(width == other.width))
        return false;
    if (!material || !other.material)
        return material == other.material;
    return material->IsEqual(*other.material);
}

bool StitchNormalMapProperty::WriteRecord(FILE* file) const
{
    if (!WriteLengthPrefixedString(file, imagePath) || !WriteI32(file, intensity) || !WriteF32(file, width)
        || !WriteI32(file, material ? 1 : 0))
        return false;
    if (!material)
        return true;
    return WriteFlag(file, material->lockAspectRatio) && material->WriteToStream(file);
}

bool StitchNormalMapProperty::ReadRecord(FILE* file, const QString& folder, unsigned version)
{
    if (version >= kFirstNormalMapVersion) {
        QString path;
        int32_t hasMaterial = 0;
        if (!ReadLengthPrefixedString(file, path) || !ReadI32(file, intensity) || !ReadF32(file, width)
            || !ReadI32(file, hasMaterial))
            return false;
        const QString found = ResolveStitchImageName(path, folder);
        imagePath = found.isEmpty() ? path : found;
        if (hasMaterial != 0) {
            if (!material) {
                material = new FaceMaterial();
                material->PlusRefer();
            }
            material->ReleaseTextures();
            material->InitDefaults();
            material->type = 39;
            if (!material->ReadFromStream(file, folder, version))
                return false;
        }
    }
    texture = ColorTextureOf(material);
    return true;
}

Texture* StitchNormalMapProperty::GetTexture() const
{
    return ColorTextureOf(material);
}

void StitchNormalMapProperty::SetTexture(Texture* value)
{
    if (material)
        material->SetTexture(value);
    texture = ColorTextureOf(material);
}

float StitchNormalMapProperty::GetStitchPeriod() const
{
    ktAssert(owner != nullptr, kSource, 327);
    return owner ? owner->stitchPeriod : 0.0f;
}

int32_t StitchNormalMapProperty::GetOwnerFace() const
{
    ktAssert(owner != nullptr, kSource, 333);
    return owner ? owner->face : 0;
}

float StitchNormalMapProperty::GetOwnerOffset() const
{
    ktAssert(owner != nullptr, kSource, 345);
    return owner ? owner->offset : 0.0f;
}

float StitchNormalMapProperty::GetOwnerDistance() const
{
    ktAssert(owner != nullptr, kSource, 351);
    return owner ? owner->distance : 0.0f;
}

} // namespace Tessaly
