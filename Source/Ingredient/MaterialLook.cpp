// What a material derives from its colour texture (the generated normal map, the desaturated
// look, stitch pictures), its preview swatch, and how its changes reach the fabrics using it.

#include "Common/KTMessage.h"
#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Image.h"
#include "Ingredient/Library.h"
#include "Ingredient/Material.h"
#include "Ingredient/Texture.h"
#include "PatternEditor/Fabric.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <set>

namespace Tessaly {

namespace {

// Every fabric of the Library's lists, each once, in list order.
std::vector<Fabric*> allFabrics()
{
    Library& library = TheLibrary();
    std::vector<Fabric*> out;
    std::set<Fabric*> seen;
    for (const FabricLibrary* list :
         { &library.fabricList, &library.visibleFabricList, &library.savedFabricList, &library.wizardFabricList })
        for (Fabric* fabric : *list)
            if (fabric && seen.insert(fabric).second)
                out.push_back(fabric);
    return out;
}

// The first fabric showing the material on a face of the current colourway.
Fabric* owningFabric(const Material* material)
{
    for (Fabric* fabric : allFabrics())
        for (unsigned face = 0; face < 3; ++face)
            if (fabric->GetMaterial(&face) == material)
                return fabric;
    return nullptr;
}

void refreshColorwayList()
{
    if (g_mainFrame)
        g_mainFrame->RefreshColorwayList();
}

} // namespace

void Material::NotifyFabrics()
{
    for (Fabric* fabric : allFabrics()) {
        bool uses = false;
        for (const ColorwayInfo* entry : fabric->entries)
            if (entry && entry->material)
                for (const FaceMaterial* face : entry->material->faces)
                    uses = uses || face == this;
        if (uses)
            fabric->ApplyProperties();
    }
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
    if (Fabric* fabric = owningFabric(this))
        fabric->Rebuild();
    refreshColorwayList();
}

void Material::SetTextureAndApply(Texture* texture, int kind)
{
    if (!texture) {
        RemoveTexture(kind);
        return;
    }
    SetTexture(texture);
    if (Fabric* fabric = owningFabric(this))
        fabric->ApplyMaterialsToPatterns();
}

void Material::UpdateNormalMap(int intensity, bool silent)
{
    Texture* colour = FindTexture(Texture::ColorTexture);
    if (!colour) {
        normalMapMode = 1;
        normalMapIntensity = intensity;
        return;
    }
    if (normalMapMode == 1 && intensity == 0) {
        RemoveTexture(Texture::NormalMap);
        normalMapIntensity = 0;
        if (!silent)
            NotifyFabrics();
        return;
    }
    if (Texture* normal = FindTexture(Texture::NormalMap)) {
        const bool generated = normal->GetFilePath() == colour->GetFilePath();
        const bool firstIsNormal = !textures.empty() && textures.front() && textures.front()->kind == Texture::NormalMap;
        if (generated && !firstIsNormal && normal->image && normal->image->normalMap) {
            if (normal->SetNormalMap(intensity)) {
                normalMapMode = 1;
                normalMapIntensity = intensity;
            } else {
                RemoveTexture(Texture::NormalMap);
                if (!silent)
                    NotifyFabrics();
            }
            return;
        }
        normalMapMode = 1;
        normalMapIntensity = 0;
        RemoveTexture(Texture::NormalMap);
        colour = FindTexture(Texture::ColorTexture);
        if (!colour)
            return;
    }
    if (intensity == 0)
        return;
    auto* made = new Texture(*colour, intensity);
    if (!made->image) {
        delete made;
        return;
    }
    TheLibrary().textureList.push_back(made);
    SetTexture(made);
    if (!silent)
        NotifyFabrics();
    normalMapMode = 1;
    normalMapIntensity = intensity;
}

void Material::SetNormalMapIntensity(int value)
{
    normalMapIntensity = value;
    if (normalMapMode == 1)
        UpdateNormalMap(value, false);
}

void Material::RemoveNormalMap()
{
    if (FindTexture(Texture::ColorTexture)) {
        std::vector<Texture*> kept;
        for (Texture* texture : textures) {
            if (texture && texture->kind == Texture::NormalMap)
                texture->MinusRefer();
            else
                kept.push_back(texture);
        }
        textures = std::move(kept);
        normalMapMode = 1;
        normalMapIntensity = 0;
        NotifyFabrics();
        return;
    }
    normalMapMode = 1;
    normalMapIntensity = 0;
}

void Material::UseGeneratedNormalMap()
{
    if (!FindTexture(Texture::ColorTexture))
        return;
    if (const Texture* normal = FindTexture(Texture::NormalMap)) {
        savedNormalMapPath = normal->GetFilePath();
        if (normalMapMode == 2) {
            savedNormalMapSize[0] = normal->scaleX;
            savedNormalMapSize[1] = normal->scaleY;
            savedNormalMapAngle = normal->rotation;
        }
    } else {
        savedNormalMapPath.clear();
    }
    normalMapMode = 1;
    RefreshDerivedTextures();
}

void Material::UseImageNormalMap()
{
    const Texture* colour = FindTexture(Texture::ColorTexture);
    if (!colour)
        return;
    const QString colourPath = colour->GetFilePath();
    RemoveTexture(Texture::NormalMap);
    normalMapMode = 2;
    RefreshDerivedTextures();
    if (savedNormalMapPath.isEmpty() || savedNormalMapPath == colourPath)
        return;
    auto* texture = new Texture();
    if (!texture->LoadImage(savedNormalMapPath, QString())) {
        delete texture;
        return;
    }
    TheLibrary().textureList.push_back(texture);
    texture->kind = Texture::NormalMap;
    SetTexture(texture);
    texture->scaleX = savedNormalMapSize[0];
    texture->scaleY = savedNormalMapSize[1];
    texture->SetRotation(savedNormalMapAngle);
}

void Material::RefreshDerivedTextures()
{
    if (desaturation)
        EnableDesaturation(shadowIntensity, shadowBrightness);
    if (normalMapMode == 1)
        UpdateNormalMap(normalMapIntensity, false);
}

void Material::EnableDesaturation(int intensity, int brightness)
{
    if (Texture* colour = FindTexture(Texture::ColorTexture))
        colour->SetTextureColor(intensity, brightness);
    shadowIntensity = intensity;
    shadowBrightness = brightness;
    desaturation = true;
}

void Material::DisableDesaturation(int intensity, int brightness)
{
    if (Texture* colour = FindTexture(Texture::ColorTexture))
        colour->SetTextureDefault();
    shadowIntensity = intensity;
    shadowBrightness = brightness;
    desaturation = false;
}

void Material::SetDesaturation(bool on)
{
    if (!FindTexture(Texture::ColorTexture)) {
        desaturation = on;
        return;
    }
    if (on)
        EnableDesaturation(shadowIntensity, shadowBrightness);
    else
        DisableDesaturation(shadowIntensity, shadowBrightness);
    if (Fabric* fabric = owningFabric(this))
        fabric->Rebuild();
    refreshColorwayList();
}

void Material::SetShadowIntensity(int value)
{
    shadowIntensity = value;
    if (desaturation && FindTexture(Texture::ColorTexture))
        EnableDesaturation(shadowIntensity, shadowBrightness);
}

void Material::SetShadowBrightness(int value)
{
    shadowBrightness = value;
    if (desaturation && FindTexture(Texture::ColorTexture))
        EnableDesaturation(shadowIntensity, shadowBrightness);
}

void Material::SetStitchImage(const QString& sourcePath, float space, float length, float thickness)
{
    Texture* colour = FindTexture(Texture::ColorTexture);
    if (!colour || !QFileInfo(sourcePath).isFile())
        return;
    const QString generated = ImageLibrary::GenerateNewFileName(sourcePath, length, space, thickness);
    if (generated.isEmpty())
        return;
    if (!QFileInfo(generated).isFile()
        && !ImageLibrary::GenerateStitchImage(sourcePath, generated, length, space, thickness))
        return;
    ImageLibrary& images = TheLibrary().imageLibrary;
    const int index = images.FindOrLoad(generated);
    if (index < 0)
        return;
    colour->AttachImage(images[size_t(index)]);
    RefreshDerivedTextures();
}

void Material::UpdatePreviewPixmap(bool useDiffuseMap)
{
    delete previewPixmap;
    previewPixmap = nullptr;
    const Texture* texture = FindTexture(useDiffuseMap ? Texture::DiffuseMap : Texture::ColorTexture);
    const float* colour = useDiffuseMap ? frontDiffuse : baseColor;
    QImage swatch(30, 15, QImage::Format_ARGB32);
    QImage texels;
    if (texture && texture->image && !texture->image->thumbnail.isNull())
        texels = texture->image->thumbnail.scaled(30, 15, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                     .convertToFormat(QImage::Format_ARGB32);
    const int base[3] = { int(colour[0] * 255.0f), int(colour[1] * 255.0f), int(colour[2] * 255.0f) };
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 30; ++x) {
            int rgb[3] = { base[0], base[1], base[2] };
            if (!texels.isNull()) {
                const QRgb texel = texels.pixel(x, y);
                const int channels[3] = { qRed(texel), qGreen(texel), qBlue(texel) };
                for (int c = 0; c < 3; ++c)
                    rgb[c] = base[c] * channels[c] / 255;
            }
            swatch.setPixel(x, y, qRgba(std::clamp(rgb[0], 0, 255), std::clamp(rgb[1], 0, 255),
                                        std::clamp(rgb[2], 0, 255), 255));
        }
    }
    // Pixmaps need the GUI application; a headless run keeps no swatch.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        previewPixmap = new QPixmap(QPixmap::fromImage(swatch));
}

} // namespace Tessaly
