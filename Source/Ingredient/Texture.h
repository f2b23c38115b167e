#pragma once

#include "Ingredient/Element.h"

#include <QString>

#include <cstdio>
#include <map>
#include <set>

class QImage;

namespace Tessaly {

class Image;

// One use of an image: its role in a material, how it is sampled and how it is placed (the size of
// one repeat and a rotation). Holds one reference on its image.
class Texture : public Element
{
public:
    // The roles a texture plays in a material.
    enum Kind : int32_t {
        ColorTexture = 0,
        DiffuseMap = 1,
        AmbientMap = 2,
        SpecularMap = 3,
        NormalMap = 4,
        OpacityMap = 6,
        EmissionMap = 8,
    };

    Texture();
    // Loads the picture at path, or the file of that name in folder when path holds none.
    Texture(const QString& path, const QString& folder);
    // Shares the other's image and copies its settings.
    explicit Texture(const Texture& other);
    // A normal map of the other's picture at this strength, with the other's settings; without
    // image when none can be made.
    Texture(const Texture& other, int normalMapIntensity);
    Texture& operator=(const Texture&) = delete;
    ~Texture() override;

    void Init();
    // False, with the texture unchanged, when no readable picture is found.
    bool LoadImage(const QString& path, const QString& folder);
    void AttachImage(Image* newImage);
    // Everything but the image and the target kind; the rotation goes through SetRotation.
    void CopySettings(const Texture& other);
    // A negative angle gets one turn added, then whole turns are removed: 365 gives 5, -10 gives
    // 350, -400 gives -40.
    void SetRotation(float degrees);
    QString GetFilePath() const;
    // The image's 75 x 37 picture; null without image.
    QImage GetThumbnail() const;

    // Picture variants, shared through the image library. False (with a standard-error line for
    // out-of-range values) leaves the texture as it was.
    // Intensity in [-20, 20]; the texture becomes a normal map.
    bool SetNormalMap(int intensity);
    // Both in [-50, 50]: the grey picture of the desaturated look.
    bool SetTextureColor(int intensity, int adjustGray);
    // Back to the plain picture of the same file.
    bool SetTextureDefault();

    // The texture's lines of an MTL material block. Paths written are added to files; with bake
    // the colour is multiplied into a written copy of the picture. A picture that cannot be
    // written is named as it is.
    void WriteMtlMaps(FILE* file, bool bumpLines, bool fileNamesOnly, bool bake, const float (&colour)[4],
                      std::set<QString>& files) const;
    void WriteBumpMapLine(FILE* file, bool fileNamesOnly, std::set<QString>& files) const;
    // Width and height of the picture in millimetres; (0, 0) without image.
    void GetImageSizeMM(float& widthMM, float& heightMM) const;

    // The record inside material records: path, kind, sampling, border colour, auxiliary pair,
    // scale and rotation. Stored paths name files of the record's folder.
    // storedNames maps picture paths to the names they are stored under beside the record (the
    // members of a fabric archive); other paths are written as they are.
    bool WriteRecord(FILE* file, const std::map<QString, QString>* storedNames = nullptr) const;
    // Text form below version 50, binary from it. False on a short or damaged record; the picture
    // is looked up in folder by its file name and a missing one leaves the texture without image.
    bool ReadRecord(FILE* file, const QString& folder, unsigned version);
    bool ReadRecordBinary(FILE* file, const QString& folder);

    Image* image = nullptr;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    int32_t targetKind = 0;
    int32_t kind = ColorTexture;
    int32_t wrapS = 0x2901; // GL_REPEAT
    int32_t wrapT = 0x2901; // GL_REPEAT
    int32_t minFilter = 0x2703; // GL_LINEAR_MIPMAP_LINEAR
    int32_t magFilter = 0x2601; // GL_LINEAR
    float borderColor[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    // The texture-coordinate set an imported scene names; not part of the stored records.
    QString texCoordSetName;
    // The placement offset of old records; stored, copied and saved only.
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float rotation = 0.0f;

    // ---- OpenGL binding ----
    // Sampling of the image on the active unit: texturing on and the image bound with this
    // texture's wraps, filters and border colour; texturing off without an image.
    void Apply();
    // Kinds 0, 1, 2, 4 and 6 only: makes the unit active, applies the texture there, loads the
    // texture matrix with the scale by 1 / (scale x, scale y) and the rotation by -rotation
    // degrees, returns to the model-view matrix and sets the environment to modulate.
    void Bind(unsigned unit);

private:
    // Takes the read fields (kind, wraps, filters; border colour, offset, scale, rotation), applies the rotation rule and loads
    // the picture from the recorded name. False, taking nothing, for a rotation that is not finite.
    bool FinishRecord(const QString& path, const QString& folder, const int32_t (&values)[5], const float (&numbers)[9]);
};

// The texture rotation rule as a plain function.
float NormalizeTextureAngle(float degrees);

// The file a name recorded in a file stands for: its last path section inside folder, else in the
// program's own topstitch images. Empty when the name is unusable or no such file exists.
QString ResolveRecordedImagePath(const QString& recordedPath, const QString& folder);

} // namespace Tessaly
