#include "Ingredient/Material.h"

#include "Common/BinaryFile.h"
#include "Common/ColorAndStyle.h"
#include "Common/GarmentFileVersion.h"
#include "Common/KTMessage.h"
#include "Common/TempFolder.h"
#include "Geometry/GarmentRecordText.h"
#include "Ingredient/Image.h"
#include "Ingredient/Library.h"
#include "Ingredient/Texture.h"

#include <QFileInfo>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace Tessaly {

namespace {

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

// Every field of the record, handed to field in stored order: the colour block, then the base colour
// block when the record has one. field returns false to stop.
template<typename Fields, typename Field> bool VisitStoredFields(Fields& fields, bool withBase, Field&& field)
{
    const auto all = [&field](auto& values) {
        return std::all_of(std::begin(values), std::end(values), [&field](auto& value) { return field(value); });
    };
    if (!std::all_of(std::begin(fields.colours), std::end(fields.colours), all) || !all(fields.shininess)
        || !all(fields.blend) || !all(fields.transparent) || !field(fields.mode))
        return false;
    return !withBase || (all(fields.base) && all(fields.intensities));
}

// The eight face colours in their stored order.
template<typename M> auto FaceColours(M& m) -> std::array<decltype(&m.frontAmbient[0]), 8>
{
    return { m.frontAmbient,  m.backAmbient,  m.frontDiffuse,  m.backDiffuse,
             m.frontSpecular, m.backSpecular, m.frontEmission, m.backEmission };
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
    const QString temp = GetProcessTempFolder();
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

struct Material::StoredFields
{
    // Front and back ambient, diffuse, specular and emission.
    float colours[8][4] = {};
    float shininess[2] = {};
    int32_t blend[2] = {};
    float transparent[4] = {};
    int32_t mode = 0;
    float base[3] = {};
    // Ambient and diffuse intensity, then a field that is written as zero and not used.
    float intensities[3] = {};
};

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
    if (texture->kind == Texture::ColorTexture)
        RefreshDerivedTextures();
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

void Material::SetDiffuseColor(const float rgb[3])
{
    for (int i = 0; i < 3; ++i) {
        frontDiffuse[i] = rgb[i];
        backDiffuse[i] = rgb[i];
    }
}

void Material::SetAmbientColor(int face, const float (&colour)[4])
{
    if (face == 1029) {
        std::copy(colour, colour + 4, backAmbient);
    } else if (face == 1032) {
        std::copy(colour, colour + 4, backAmbient);
        std::copy(colour, colour + 4, frontAmbient);
    }
}

void Material::SetSpecularColor(const float rgb[3])
{
    SetColour(frontSpecular, rgb[0], rgb[1], rgb[2], 1.0f);
    SetColour(backSpecular, rgb[0], rgb[1], rgb[2], 1.0f);
}

void Material::SetEmissionColor(const float rgb[3])
{
    SetColour(frontEmission, rgb[0], rgb[1], rgb[2], 1.0f);
    SetColour(backEmission, rgb[0], rgb[1], rgb[2], 1.0f);
}

void Material::SetEmission(const float (&colour)[4])
{
    std::copy(colour, colour + 4, frontEmission);
    std::copy(colour, colour + 4, backEmission);
}

void Material::SetTextureAtImageSize(Texture* texture)
{
    if (!texture)
        return;
    SetTexture(texture);
    texture->GetImageSizeMM(texture->scaleX, texture->scaleY);
}

void Material::DeriveAmbientMap()
{
    const Texture* diffuse = FindTexture(Texture::DiffuseMap);
    // One ambient map at most: a material that has one keeps it.
    if (!diffuse || !diffuse->image || FindTexture(Texture::AmbientMap))
        return;
    auto* ambient = new Texture(*diffuse);
    ambient->kind = Texture::AmbientMap;
    TheLibrary().textureList.push_back(ambient);
    ambient->PlusRefer();
    textures.push_back(ambient);
}

namespace {

void writeColourLine(FILE* file, const char* key, const float* rgb)
{
    std::fprintf(file, "%s %f %f %f\n", key, double(rgb[0]), double(rgb[1]), double(rgb[2]));
}

} // namespace

void Material::WriteMtl(FILE* file, std::set<QString>& files, const MtlExportOptions& options) const
{
    if (!file)
        return;
    std::fprintf(file, "newmtl %s\n", name.toLocal8Bit().constData());
    if (!options.omitAmbient)
        writeColourLine(file, "Ka", frontAmbient);
    const float white[3] = { 1.0f, 1.0f, 1.0f };
    const float* diffuse = frontDiffuse;
    if (options.combinedDiffuse && FindTexture(Texture::ColorTexture))
        diffuse = white;
    writeColourLine(file, "Kd", diffuse);
    writeColourLine(file, "Ks", frontSpecular);
    std::fprintf(file, "Ns %f\n", double(frontShininess));
    std::fputs("illum 2\n", file);
    if (transparencyMode == 0)
        std::fprintf(file, "d %f\n", double(frontDiffuse[3]));
    const bool bump = options.exportNormalMap && normalMapMode == 2;
    float colour[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
    if (options.combinedDiffuse)
        std::copy(frontDiffuse, frontDiffuse + 4, colour);
    for (const Texture* texture : textures)
        if (texture)
            texture->WriteMtlMaps(file, bump, options.fileNamesOnly, options.combinedDiffuse, colour, files);
    if (!options.specularFromTextures && !options.alphaFromTextures)
        return;
    std::set<QString> specular;
    std::set<QString> alpha;
    for (const Texture* texture : textures) {
        if (!texture)
            continue;
        if (options.specularFromTextures)
            specular.insert(texture->GetFilePath());
        if (options.alphaFromTextures && texture->image && texture->image->bitsPerPixel == 32)
            alpha.insert(texture->GetFilePath());
    }
    for (const Texture* texture : textures) {
        if (!texture)
            continue;
        if (texture->kind == Texture::SpecularMap)
            specular.erase(texture->GetFilePath());
        if (texture->kind == Texture::OpacityMap)
            alpha.erase(texture->GetFilePath());
    }
    const auto writeLines = [&](const std::set<QString>& paths, const char* key) {
        for (const QString& path : paths) {
            const QString shown = options.fileNamesOnly ? path.section(QLatin1Char('/'), -1) : path;
            files.insert(path);
            std::fprintf(file, "%s %s\n", key, shown.toLocal8Bit().constData());
        }
    };
    writeLines(specular, "map_Ks");
    writeLines(alpha, "map_d");
}

bool Material::WriteToStream(FILE* file, const std::map<QString, QString>* storedNames) const
{
    if (!file)
        return false;
    const StoredFields fields = GetStoredFields();
    bool ok = VisitStoredFields(fields, true, [file](const auto& value) { return WriteValue(file, value); })
        && WriteI32(file, int32_t(textures.size()));
    for (const Texture* texture : textures)
        ok = ok && texture && texture->WriteRecord(file, storedNames);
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
    if (!ReadF32(file, desaturationValue) || !ReadValues(file, values) || !ReadF32(file, modeValue))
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
    StoredFields fields;
    if (!VisitStoredFields(fields, false, [file](auto& value) { return ReadTextField(file, value); }))
        return false;
    ApplyStoredFields(fields, false);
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

    const bool withBase = version >= kFirstBaseColorVersion;
    StoredFields fields;
    if (!VisitStoredFields(fields, withBase, [file](auto& value) { return ReadValue(file, value); }))
        return false;
    ApplyStoredFields(fields, withBase);
    if (withBase && version <= kLastIntensityResetVersion) {
        SetAmbientIntensity(kDefaultAmbientIntensity);
        SetDiffuseIntensity(1.0f);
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

Material::StoredFields Material::GetStoredFields() const
{
    StoredFields fields;
    const auto sources = FaceColours(*this);
    for (size_t i = 0; i < sources.size(); ++i)
        std::copy(sources[i], sources[i] + 4, fields.colours[i]);
    fields.shininess[0] = frontShininess;
    fields.shininess[1] = backShininess;
    fields.blend[0] = blendSource;
    fields.blend[1] = blendDestination;
    std::copy(transparentColor, transparentColor + 4, fields.transparent);
    fields.mode = transparencyMode;
    std::copy(baseColor, baseColor + 3, fields.base);
    fields.intensities[0] = ambientIntensity;
    fields.intensities[1] = diffuseIntensity;
    return fields;
}

void Material::ApplyStoredFields(const StoredFields& fields, bool withBase)
{
    const auto targets = FaceColours(*this);
    for (size_t i = 0; i < targets.size(); ++i)
        std::copy(fields.colours[i], fields.colours[i] + 4, targets[i]);
    frontShininess = fields.shininess[0];
    backShininess = fields.shininess[1];
    blendSource = fields.blend[0];
    blendDestination = fields.blend[1];
    std::copy(fields.transparent, fields.transparent + 4, transparentColor);
    transparencyMode = fields.mode;
    if (!withBase)
        return;
    std::copy(fields.base, fields.base + 3, baseColor);
    ambientIntensity = fields.intensities[0];
    diffuseIntensity = fields.intensities[1];
}

bool Material::ReadFromFabricStream(FILE* file, const QString& folder, unsigned version, bool keepIntensities)
{
    if (!file)
        return false;
    StoredFields fields;
    if (!VisitStoredFields(fields, true, [file](auto& value) { return ReadValue(file, value); }))
        return false;
    ApplyStoredFields(fields, true);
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
    if (desaturationValue == 1.0f) {
        if (Texture* colour = FindTexture(Texture::ColorTexture))
            colour->SetTextureColor(shadowIntensity, shadowBrightness);
        desaturation = true;
    } else {
        desaturation = false;
    }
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
