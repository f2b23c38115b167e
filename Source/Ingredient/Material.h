#pragma once
// The visual description of a surface: OpenGL-style front and back colours, blending and
// transparency, reference-counted textures told apart by their kind, the normal-map and
// desaturation settings and a small preview picture.

#include "Ingredient/Element.h"

#include <QString>

#include <cstdio>
#include <map>
#include <set>
#include <vector>

class QPixmap;

namespace Tessaly {

class Image;
class Texture;

// What an OBJ export asks of the MTL blocks it gathers.
struct MtlExportOptions
{
    bool omitAmbient = false;
    // The diffuse colour is baked into the exported texture pictures.
    bool combinedDiffuse = false;
    bool exportNormalMap = false;
    bool fileNamesOnly = false;
    bool specularFromTextures = false;
    bool alphaFromTextures = false;
};

class Material : public Element
{
public:
    Material();
    Material(const Material& other);
    // The deep copy: fresh copies of the other's textures.
    Material& operator=(const Material& other);
    ~Material() override;

    Material* GetMaterial(unsigned* face) override;

    // Name "Material<id>", kind 38 and every default value. The texture list and the saved
    // normal-map values are left alone, and the preview is forgotten without being deleted, so a
    // used material runs ReleaseTextures first.
    void InitDefaults();
    // The colours and settings of other, and other's textures shared (one more reference each).
    void CopyProperties(const Material& other);
    Material& Assign(const Material& other);
    bool IsEqual(const Material& other) const;

    // Textures
    // The first texture of the kind in list order, or null.
    Texture* FindTexture(int kind) const;
    // Replaces the texture of the same kind in place, else appends; a normal map switches the
    // normal-map mode to the user's image.
    void SetTexture(Texture* texture);
    // SetTexture, then the texture measures its picture's real size in millimetres.
    void SetTextureAtImageSize(Texture* texture);
    // With a texture SetTexture and the owning fabric re-binds its pieces; null removes the kind.
    void SetTextureAndApply(Texture* texture, int kind);
    // A diffuse map's picture also serves as ambient map (scene imports); nothing without one or
    // when an ambient map is already there.
    void DeriveAmbientMap();
    // Kind 0 removes every texture: a material without colour texture keeps no other.
    void RemoveTexture(int kind);
    void RemoveAllTextures();
    // Drops every texture reference and the preview; the Library is not purged.
    void ReleaseTextures();
    void SetTextureAngle(float angle, int kind);
    void CollectImages(std::set<Image*>& images) const;
    QString GetTexturePath() const;

    // Colours
    void SetBaseColor(const float rgb[3]);
    void SetAmbientIntensity(float value);
    void SetDiffuseIntensity(float value);
    void SetShininess(int value);
    void SetOpacityPercent(float value);
    void SetDiffuseColor(const float rgb[3]);
    // Face 1029 (back) sets the back ambient, 1032 (front and back) both; others nothing.
    void SetAmbientColor(int face, const float (&colour)[4]);
    void SetSpecularColor(const float rgb[3]);
    void SetEmissionColor(const float rgb[3]);
    void SetEmission(const float (&colour)[4]);

    // ---- normal map and desaturation ----
    // Brings the generated normal map (mode 1) in line with the intensity; silent leaves the
    // fabrics using the material alone.
    void UpdateNormalMap(int intensity, bool silent);
    void SetNormalMapIntensity(int value);
    void RemoveNormalMap();
    // Mode 1, remembering the user's normal map; mode 2, bringing it back.
    void UseGeneratedNormalMap();
    void UseImageNormalMap();
    // Desaturation and generated normal map follow a changed colour texture.
    void RefreshDerivedTextures();
    void EnableDesaturation(int intensity, int brightness);
    void DisableDesaturation(int intensity, int brightness);
    void SetDesaturation(bool on);
    void SetShadowIntensity(int value);
    void SetShadowBrightness(int value);
    // The colour texture shows the stitch picture of the source at these sizes (millimetres),
    // generated once into the cache of generated pictures.
    void SetStitchImage(const QString& sourcePath, float space, float length, float thickness);

    // ---- preview and notifications ----
    // The 30 x 15 swatch from the colour texture (or the diffuse map) and the colour.
    void UpdatePreviewPixmap(bool useDiffuseMap);
    // Every fabric whose face materials include this one re-binds its pieces.
    void NotifyFabrics();

    // The material's block of an MTL file; texture files it names are added to files.
    void WriteMtl(FILE* file, std::set<QString>& files, const MtlExportOptions& options) const;

    // Records. The writer gives the current binary record; ReadFromStream reads garment and project
    // streams of the given version (the text form below 50), ReadFromFabricStream the face
    // materials of fabric records. Textures are looked up in folder. False on a short or damaged
    // record; the fields read so far stay, as the callers reset the material before reading.
    bool WriteToStream(FILE* file, const std::map<QString, QString>* storedNames = nullptr) const;
    bool ReadFromStream(FILE* file, const QString& folder, unsigned version);
    bool ReadFromFabricStream(FILE* file, const QString& folder, unsigned version, bool keepIntensities);

    float baseColor[3];
    float frontAmbient[4];
    float backAmbient[4];
    float ambientIntensity = 0.0f;
    float frontDiffuse[4];
    float backDiffuse[4];
    float diffuseIntensity = 0.0f;
    float frontSpecular[4];
    float backSpecular[4];
    float frontEmission[4];
    float backEmission[4];
    float selectedAmbient[4];
    float selectedDiffuse[4];
    float frontShininess = 5.0f;
    float backShininess = 5.0f;
    int32_t blendSource = 770;
    int32_t blendDestination = 771;
    float transparentColor[4];
    int32_t transparencyMode = 0;
    std::vector<Texture*> textures;
    QString savedNormalMapPath;
    float savedNormalMapSize[2] = { 1.0f, 1.0f };
    float savedNormalMapAngle = 0.0f;
    QPixmap* previewPixmap = nullptr;
    Material* sourceMaterial = nullptr;
    bool opacitySet = false;
    QString spareText;
    int32_t normalMapMode = 1;
    int32_t normalMapIntensity = 0;
    bool desaturation = false;
    int32_t shadowIntensity = 0;
    int32_t shadowBrightness = 0;

private:
    void CopyFields(const Material& other);
    // Count, then the texture records; textures whose picture is missing are dropped.
    bool ReadTextures(FILE* file, const QString& folder, unsigned version, bool binaryOnly);
    bool ReadTextForm(FILE* file, const QString& folder, unsigned version);
    // The five trailing fields in their raw form.
    bool ReadTrailer(FILE* file, float& desaturationValue, float& modeValue);
    // The fields before the texture count, in their stored order; one list for every reader and the writer.
    struct StoredFields;
    StoredFields GetStoredFields() const;
    void ApplyStoredFields(const StoredFields& fields, bool withBase);
    void DropTexture(Texture* texture);
};

} // namespace Tessaly
