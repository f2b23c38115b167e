#include "Ingredient/Material.h"

#include "Common/BinaryFile.h"
#include "Common/ColorAndStyle.h"
#include "Common/KTMessage.h"
#include "Common/TempFolder.h"
#include "Geometry/GarmentRecordText.h"
#include "Ingredient/Image.h"
#include "Ingredient/Library.h"
#include "Ingredient/Texture.h"

#include <QFileInfo>
#include <QPixmap>

#include <algorithm>
#include <cstring>
#include <string>

namespace Tessaly {

namespace {

constexpr unsigned kFirstBinaryVersion = 50;
constexpr unsigned kFirstBaseColorVersion = 74;
constexpr unsigned kLastIntensityResetVersion = 270;
constexpr unsigned kFirstTrailerVersion = 203;
constexpr unsigned kLastTransparencyInAlphaVersion = 42;
constexpr unsigned kLastGreyDiffuseVersion = 45;
constexpr unsigned kLastFabricIntensityResetVersion = 10;
constexpr float kDefaultBase = 209.0f / 255.0f;
constexpr float kDefaultAmbientIntensity = 80.0f / 255.0f;
// Texture records hold at least their path count and 60 bytes of settings.
constexpr uint64_t kSmallestTextureRecord = 64;

void SetColour(float (&colour)[4], float r, float g, float b, float a)
{
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
    colour[3] = a;
}

bool ReadColour(FILE* file, float (&colour)[4])
{
    float read[4];
    for (float& c : read)
        if (!ReadF32(file, c))
            return false;
    std::copy(read, read + 4, colour);
    return true;
}

bool WriteColour(FILE* file, const float (&colour)[4])
{
    for (float c : colour)
        if (!WriteF32(file, c))
            return false;
    return true;
}

bool ReadTextColour(FILE* file, float (&colour)[4])
{
    float read[4];
    for (float& c : read)
        if (!ReadTextFloat(file, c))
            return false;
    std::copy(read, read + 4, colour);
    return true;
}

bool Equal4(const float (&a)[4], const float (&b)[4])
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

// Two texture paths name the same picture; copies in different temporary folders match by name.
bool SamePicture(const QString& mine, const QString& theirs)
{
    if (mine.isEmpty())
        return theirs.isEmpty();
    const QString a = QFileInfo(mine).absoluteFilePath();
    const QString b = QFileInfo(theirs).absoluteFilePath();
    const QString temp = GetTempFolder();
    if (!temp.isEmpty() && a.startsWith(temp) && b.startsWith(temp))
        return QFileInfo(a).fileName() == QFileInfo(b).fileName();
    return a == b;
}

void PurgeTexturesAndImages()
{
    Library& library = TheLibrary();
    library.textureList.DeleteUnreferenced();
    library.imageLibrary.DeleteUnreferenced();
}

} // namespace

Material::Material()
{
    InitDefaults();
}

Material::Material(const Material& other)
    : Element()
{
    InitDefaults();
    if (&other != this)
        CopyProperties(other);
}

Material& Material::operator=(const Material& other)
{
    return Assign(other);
}

Material::~Material()
{
    ReleaseTextures();
}

Material* Material::GetMaterial(unsigned* /*face*/)
{
    return this;
}

void Material::InitDefaults()
{
    name = QStringLiteral("Material%1").arg(id);
    type = 38;
    baseColor[0] = baseColor[1] = baseColor[2] = kDefaultBase;
    ambientIntensity = kDefaultAmbientIntensity;
    diffuseIntensity = 1.0f;
    const float ambient = kDefaultBase * kDefaultAmbientIntensity;
    SetColour(frontAmbient, ambient, ambient, ambient, 1.0f);
    SetColour(backAmbient, ambient, ambient, ambient, 1.0f);
    SetColour(frontDiffuse, kDefaultBase, kDefaultBase, kDefaultBase, 1.0f);
    SetColour(backDiffuse, kDefaultBase, kDefaultBase, kDefaultBase, 1.0f);
    SetColour(frontSpecular, 0.0f, 0.0f, 0.0f, 1.0f);
    SetColour(backSpecular, 0.0f, 0.0f, 0.0f, 1.0f);
    SetColour(frontEmission, 0.0f, 0.0f, 0.0f, 1.0f);
    SetColour(backEmission, 0.0f, 0.0f, 0.0f, 1.0f);
    std::copy(ColorAndStyle::AVATAR_SELECTED_AMBIENT, ColorAndStyle::AVATAR_SELECTED_AMBIENT + 4, selectedAmbient);
    std::copy(ColorAndStyle::AVATAR_SELECTED_DIFFUSE, ColorAndStyle::AVATAR_SELECTED_DIFFUSE + 4, selectedDiffuse);
    frontShininess = 5.0f;
    backShininess = 5.0f;
    blendSource = 770;
    blendDestination = 771;
    SetColour(transparentColor, 0.0f, 0.0f, 0.0f, 1.0f);
    transparencyMode = 0;
    previewPixmap = nullptr;
    sourceMaterial = this;
    opacitySet = false;
    spareText.clear();
    normalMapMode = 1;
    normalMapIntensity = 0;
    desaturation = false;
    shadowIntensity = 0;
    shadowBrightness = 0;
}

void Material::CopyFields(const Material& other)
{
    std::copy(other.baseColor, other.baseColor + 3, baseColor);
    std::copy(other.frontAmbient, other.frontAmbient + 4, frontAmbient);
    std::copy(other.backAmbient, other.backAmbient + 4, backAmbient);
    ambientIntensity = other.ambientIntensity;
    std::copy(other.frontDiffuse, other.frontDiffuse + 4, frontDiffuse);
    std::copy(other.backDiffuse, other.backDiffuse + 4, backDiffuse);
    diffuseIntensity = other.diffuseIntensity;
    std::copy(other.frontSpecular, other.frontSpecular + 4, frontSpecular);
    std::copy(other.backSpecular, other.backSpecular + 4, backSpecular);
    std::copy(other.frontEmission, other.frontEmission + 4, frontEmission);
    std::copy(other.backEmission, other.backEmission + 4, backEmission);
    frontShininess = other.frontShininess;
    backShininess = other.backShininess;
    blendSource = other.blendSource;
    blendDestination = other.blendDestination;
    std::copy(other.transparentColor, other.transparentColor + 4, transparentColor);
    transparencyMode = other.transparencyMode;
    normalMapMode = other.normalMapMode;
    normalMapIntensity = other.normalMapIntensity;
    desaturation = other.desaturation;
    shadowIntensity = other.shadowIntensity;
    shadowBrightness = other.shadowBrightness;
}

void Material::CopyProperties(const Material& other)
{
    if (&other == this)
        return;
    CopyFields(other);
    ReleaseTextures();
    for (Texture* texture : other.textures) {
        if (!texture)
            continue;
        texture->PlusRefer();
        textures.push_back(texture);
    }
}

Material& Material::Assign(const Material& other)
{
    if (&other == this)
        return *this;
    CopyFields(other);
    ReleaseTextures();
    for (const Texture* texture : other.textures) {
        if (!texture || !texture->image || !texture->image->isLoaded)
            continue;
        auto* copy = new Texture(*texture);
        TheLibrary().textureList.push_back(copy);
        copy->PlusRefer();
        textures.push_back(copy);
    }
    return *this;
}

bool Material::IsEqual(const Material& other) const
{
    if (baseColor[0] != other.baseColor[0] || baseColor[1] != other.baseColor[1] || baseColor[2] != other.baseColor[2]
        || !Equal4(frontAmbient, other.frontAmbient) || ambientIntensity != other.ambientIntensity)
        return false;
    if (!Equal4(backAmbient, other.backAmbient) || !Equal4(frontDiffuse, other.frontDiffuse)
        || diffuseIntensity != other.diffuseIntensity || !Equal4(backDiffuse, other.backDiffuse)
        || !Equal4(frontSpecular, other.frontSpecular) || !Equal4(backSpecular, other.backSpecular)
        || !Equal4(frontEmission, other.frontEmission) || !Equal4(backEmission, other.backEmission))
        return false;
    if (frontShininess != other.frontShininess || backShininess != other.backShininess
        || blendSource != other.blendSource || blendDestination != other.blendDestination
        || !Equal4(transparentColor, other.transparentColor) || transparencyMode != other.transparencyMode)
        return false;
    if (textures.size() != other.textures.size() || normalMapIntensity != other.normalMapIntensity
        || normalMapMode != other.normalMapMode)
        return false;
    for (size_t i = 0; i < textures.size(); ++i) {
        const Texture* mine = textures[i];
        const Texture* theirs = other.textures[i];
        if (!mine || !theirs)
            return mine == theirs;
        if (!SamePicture(mine->GetFilePath(), theirs->GetFilePath()) || mine->kind != theirs->kind)
            return false;
    }
    return true;
}

Texture* Material::FindTexture(int kind) const
{
    for (Texture* texture : textures)
        if (texture && texture->kind == kind)
            return texture;
    return nullptr;
}

void Material::DropTexture(Texture* texture)
{
    if (texture)
        texture->MinusRefer();
}

void Material::SetTexture(Texture* texture)
{
    if (!texture)
        return;
    bool placed = false;
    for (Texture*& slot : textures) {
        if (slot == texture)
            return;
        if (slot && slot->kind == texture->kind) {
            texture->PlusRefer();
            DropTexture(slot);
            slot = texture;
            PurgeTexturesAndImages();
            placed = true;
            break;
        }
    }
    if (!placed) {
        texture->PlusRefer();
        textures.push_back(texture);
    }
    if (texture->kind == Texture::NormalMap)
        normalMapMode = 2;
}

void Material::RemoveAllTextures()
{
    for (Texture* texture : textures)
        DropTexture(texture);
    textures.clear();
    PurgeTexturesAndImages();
}

void Material::RemoveTexture(int kind)
{
    if (kind == Texture::ColorTexture) {
        RemoveAllTextures();
    } else {
        std::vector<Texture*> kept;
        for (Texture* texture : textures) {
            if (texture && texture->kind == kind)
                DropTexture(texture);
            else
                kept.push_back(texture);
        }
        textures = std::move(kept);
        PurgeTexturesAndImages();
    }
    if (!FindTexture(Texture::NormalMap)) {
        normalMapMode = 1;
        normalMapIntensity = 0;
    }
}

void Material::ReleaseTextures()
{
    for (Texture* texture : textures)
        DropTexture(texture);
    textures.clear();
    delete previewPixmap;
    previewPixmap = nullptr;
}

void Material::SetTextureAngle(float angle, int kind)
{
    Texture* texture = FindTexture(kind);
    if (!texture)
        return;
    texture->SetRotation(angle);
    if (normalMapMode == 1 && kind == Texture::ColorTexture) {
        if (Texture* normal = FindTexture(Texture::NormalMap))
            normal->SetRotation(angle);
        if (Texture* specular = FindTexture(Texture::SpecularMap))
            specular->SetRotation(angle);
    }
}

void Material::CollectImages(std::set<Image*>& images) const
{
    for (int kind : { 0, 4, 1, 2, 3 })
        if (const Texture* texture = FindTexture(kind); texture && texture->image)
            images.insert(texture->image);
}

QString Material::GetTexturePath() const
{
    KT_ASSERT(!textures.empty());
    for (auto it = textures.rbegin(); it != textures.rend(); ++it)
        if (*it && (*it)->kind < 9)
            return (*it)->GetFilePath();
    return QString();
}

void Material::SetBaseColor(const float rgb[3])
{
    std::copy(rgb, rgb + 3, baseColor);
    ambientIntensity = std::clamp(ambientIntensity, 0.0f, 1.0f);
    diffuseIntensity = std::clamp(diffuseIntensity, 0.0f, 1.0f);
    for (int i = 0; i < 3; ++i) {
        frontAmbient[i] = rgb[i] * ambientIntensity;
        frontDiffuse[i] = rgb[i] * diffuseIntensity;
    }
}

void Material::SetAmbientIntensity(float value)
{
    ambientIntensity = std::clamp(value, 0.0f, 1.0f);
    for (int i = 0; i < 3; ++i)
        frontAmbient[i] = baseColor[i] * ambientIntensity;
}

void Material::SetDiffuseIntensity(float value)
{
    diffuseIntensity = std::clamp(value, 0.0f, 1.0f);
    for (int i = 0; i < 3; ++i)
        frontDiffuse[i] = baseColor[i] * diffuseIntensity;
}

void Material::SetShininess(int value)
{
    const float clamped = value <= 0 ? 1.0f : (value >= 128 ? 128.0f : float(value));
    frontShininess = clamped;
    backShininess = clamped;
}

void Material::SetOpacityPercent(float value)
{
    frontDiffuse[3] = value * 0.01f;
    opacitySet = true;
}

// The shaded picture itself is made by the image layer; the material keeps the settings.
void Material::EnableDesaturation(int intensity, int brightness)
{
    desaturation = true;
    shadowIntensity = intensity;
    shadowBrightness = brightness;
}

void Material::UpdateNormalMap(int intensity, bool /*silent*/)
{
    normalMapIntensity = intensity;
}

bool Material::WriteToStream(FILE* file) const
{
    if (!file)
        return false;
    bool ok = WriteColour(file, frontAmbient) && WriteColour(file, backAmbient) && WriteColour(file, frontDiffuse)
        && WriteColour(file, backDiffuse) && WriteColour(file, frontSpecular) && WriteColour(file, backSpecular)
        && WriteColour(file, frontEmission) && WriteColour(file, backEmission) && WriteF32(file, frontShininess)
        && WriteF32(file, backShininess) && WriteI32(file, blendSource) && WriteI32(file, blendDestination)
        && WriteColour(file, transparentColor) && WriteI32(file, transparencyMode) && WriteF32(file, baseColor[0])
        && WriteF32(file, baseColor[1]) && WriteF32(file, baseColor[2]) && WriteF32(file, ambientIntensity)
        && WriteF32(file, diffuseIntensity) && WriteF32(file, 0.0f) && WriteI32(file, int32_t(textures.size()));
    for (const Texture* texture : textures)
        ok = ok && texture && texture->WriteRecord(file);
    const float mode = normalMapMode == 1 ? 1.0f : (normalMapMode == 2 ? 2.0f : 0.0f);
    return ok && WriteF32(file, desaturation ? 1.0f : 0.0f) && WriteI32(file, normalMapIntensity)
        && WriteI32(file, shadowIntensity) && WriteI32(file, shadowBrightness) && WriteF32(file, mode);
}

bool Material::ReadTextures(FILE* file, const QString& folder, unsigned version, bool binaryOnly)
{
    int32_t count = 0;
    if (binaryOnly || version >= kFirstBinaryVersion) {
        if (!ReadValue(file, count))
            return false;
        if (count > 0 && !CountFits(file, uint64_t(count), kSmallestTextureRecord))
            return false;
    } else if (!ReadTextLabelledInt(file, "TextureCount:", count)) {
        return false;
    }
    ReleaseTextures();
    for (int32_t i = 0; i < count; ++i) {
        auto* texture = new Texture();
        const bool read
            = binaryOnly ? texture->ReadRecordBinary(file, folder) : texture->ReadRecord(file, folder, version);
        if (!read) {
            delete texture;
            ReleaseTextures();
            return false;
        }
        if (texture->image && texture->image->isLoaded) {
            TheLibrary().textureList.push_back(texture);
            texture->PlusRefer();
            textures.push_back(texture);
        } else {
            delete texture;
        }
    }
    return true;
}

bool Material::ReadTrailer(FILE* file, float& desaturationValue, float& modeValue)
{
    int32_t values[3];
    if (!ReadF32(file, desaturationValue) || !ReadValue(file, values[0]) || !ReadValue(file, values[1])
        || !ReadValue(file, values[2]) || !ReadF32(file, modeValue))
        return false;
    normalMapIntensity = values[0];
    shadowIntensity = values[1];
    shadowBrightness = values[2];
    return true;
}

bool Material::ReadTextForm(FILE* file, const QString& folder, unsigned version)
{
    std::string label;
    if (!ReadTextWord(file, label) || label != "Material:")
        return false;
    float colours[8][4];
    for (auto& colour : colours)
        if (!ReadTextColour(file, colour))
            return false;
    float shininess[2];
    int32_t blend[2];
    float transparent[4];
    int32_t mode = 0;
    if (!ReadTextFloat(file, shininess[0]) || !ReadTextFloat(file, shininess[1]) || !ReadTextInt(file, blend[0])
        || !ReadTextInt(file, blend[1]) || !ReadTextColour(file, transparent) || !ReadTextInt(file, mode))
        return false;
    ApplyColourFields(colours, shininess, blend, transparent, mode);
    if (version <= kLastTransparencyInAlphaVersion) {
        frontDiffuse[3] = transparentColor[3];
        transparentColor[3] = 1.0f;
        blendSource = 770;
        blendDestination = 771;
    }
    if (version <= kLastGreyDiffuseVersion && frontAmbient[0] == 0.4f && frontAmbient[1] == 0.4f
        && frontAmbient[2] == 0.4f && frontDiffuse[0] == 0.65f && frontDiffuse[1] == 0.65f && frontDiffuse[2] == 0.65f)
        frontDiffuse[0] = frontDiffuse[1] = frontDiffuse[2] = 0.85f;
    return ReadTextures(file, folder, version, false);
}

bool Material::ReadFromStream(FILE* file, const QString& folder, unsigned version)
{
    if (!file)
        return false;
    if (version < kFirstBinaryVersion)
        return ReadTextForm(file, folder, version);

    float colours[8][4];
    for (auto& colour : colours)
        if (!ReadColour(file, colour))
            return false;
    float shininess[2];
    int32_t blend[2];
    float transparent[4];
    int32_t mode = 0;
    if (!ReadF32(file, shininess[0]) || !ReadF32(file, shininess[1]) || !ReadValue(file, blend[0])
        || !ReadValue(file, blend[1]) || !ReadColour(file, transparent) || !ReadValue(file, mode))
        return false;
    float base[3] = { baseColor[0], baseColor[1], baseColor[2] };
    float intensities[3] = { ambientIntensity, diffuseIntensity, 0.0f };
    if (version >= kFirstBaseColorVersion) {
        if (!ReadF32(file, base[0]) || !ReadF32(file, base[1]) || !ReadF32(file, base[2])
            || !ReadF32(file, intensities[0]) || !ReadF32(file, intensities[1]) || !ReadF32(file, intensities[2]))
            return false;
    }
    ApplyColourFields(colours, shininess, blend, transparent, mode);
    if (version >= kFirstBaseColorVersion) {
        std::copy(base, base + 3, baseColor);
        ambientIntensity = intensities[0];
        diffuseIntensity = intensities[1];
        if (version <= kLastIntensityResetVersion) {
            SetAmbientIntensity(kDefaultAmbientIntensity);
            SetDiffuseIntensity(1.0f);
        }
    }
    if (!ReadTextures(file, folder, version, false))
        return false;
    if (version < kFirstTrailerVersion)
        return true;
    float desaturationValue = 0.0f;
    float modeValue = 0.0f;
    if (!ReadTrailer(file, desaturationValue, modeValue))
        return false;
    if (desaturationValue == 1.0f)
        EnableDesaturation(shadowIntensity, shadowBrightness);
    else
        desaturation = false;
    if (modeValue == 0.0f) {
        normalMapMode = 1;
        normalMapIntensity = 0;
        UpdateNormalMap(0, true);
    } else if (modeValue == 1.0f) {
        normalMapMode = 1;
        UpdateNormalMap(normalMapIntensity, true);
    } else {
        normalMapMode = 2;
        if (const Texture* normal = FindTexture(Texture::NormalMap))
            savedNormalMapPath = normal->GetFilePath();
    }
    return true;
}

void Material::ApplyColourFields(const float (&colours)[8][4], const float (&shininess)[2], const int32_t (&blend)[2],
                                 const float (&transparent)[4], int32_t mode)
{
    float* targets[8] = { frontAmbient,  backAmbient,  frontDiffuse,  backDiffuse,
                          frontSpecular, backSpecular, frontEmission, backEmission };
    for (int i = 0; i < 8; ++i)
        std::copy(colours[i], colours[i] + 4, targets[i]);
    frontShininess = shininess[0];
    backShininess = shininess[1];
    blendSource = blend[0];
    blendDestination = blend[1];
    std::copy(transparent, transparent + 4, transparentColor);
    transparencyMode = mode;
}

bool Material::ReadFromFabricStream(FILE* file, const QString& folder, unsigned version, bool keepIntensities)
{
    if (!file)
        return false;
    float colours[8][4];
    for (auto& colour : colours)
        if (!ReadColour(file, colour))
            return false;
    float shininess[2];
    int32_t blend[2];
    float transparent[4];
    int32_t mode = 0;
    float base[3];
    float intensities[3];
    if (!ReadF32(file, shininess[0]) || !ReadF32(file, shininess[1]) || !ReadValue(file, blend[0])
        || !ReadValue(file, blend[1]) || !ReadColour(file, transparent) || !ReadValue(file, mode)
        || !ReadF32(file, base[0]) || !ReadF32(file, base[1]) || !ReadF32(file, base[2])
        || !ReadF32(file, intensities[0]) || !ReadF32(file, intensities[1]) || !ReadF32(file, intensities[2]))
        return false;
    ApplyColourFields(colours, shininess, blend, transparent, mode);
    std::copy(base, base + 3, baseColor);
    ambientIntensity = intensities[0];
    diffuseIntensity = intensities[1];
    if (version <= kLastFabricIntensityResetVersion && !keepIntensities) {
        for (int i = 0; i < 3; ++i) {
            frontAmbient[i] = baseColor[i] * kDefaultAmbientIntensity;
            frontDiffuse[i] = baseColor[i];
        }
        ambientIntensity = kDefaultAmbientIntensity;
        diffuseIntensity = 1.0f;
    }
    if (!ReadTextures(file, folder, version, true))
        return false;
    float desaturationValue = 0.0f;
    float modeValue = 0.0f;
    if (!ReadTrailer(file, desaturationValue, modeValue))
        return false;
    desaturation = desaturationValue == 1.0f;
    if (modeValue == 0.0f) {
        normalMapMode = 1;
        normalMapIntensity = 0;
    } else if (modeValue == 1.0f) {
        normalMapMode = 1;
        UpdateNormalMap(normalMapIntensity, true);
    } else {
        normalMapMode = 2;
        if (const Texture* normal = FindTexture(Texture::NormalMap))
            savedNormalMapPath = normal->GetFilePath();
    }
    return true;
}

} // namespace Tessaly
