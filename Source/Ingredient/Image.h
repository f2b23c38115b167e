#pragma once

#include "Ingredient/ElementVector.h"

#include <QImage>
#include <QString>

#include <vector>

struct FIBITMAP;

namespace Tessaly {

// The shipped stitch pictures' folder (below the asset folder) and its picture of no stitch.
inline constexpr char kStitchPictureFolder[] = "Preset/Sewing/Topstitch_Image/";
inline constexpr char kNoStitchPicture[] = "None_0956821e_kiz.png";

// A loaded picture shared by textures, thumbnails and the background: a plain file image, or one
// of its two variants (the colour-changed grey picture of the desaturated look, or a normal map
// made from it).
class Image : public Element
{
public:
    enum Variant { Plain = 0, ColorChanged = 1, NormalMapped = 2 };

    // A blank image named after its id in the program's folder, filled by SetLivePixels.
    Image();
    explicit Image(const QString& path);
    // Variant 1 stores the path and runs SetTextureColor(first, second), variant 2
    // SetNormalMap(first); any other variant loads the plain picture.
    Image(const QString& path, int variant, int first, int second);
    ~Image() override;

    // Reads the picture file through FreeImage (its type from the contents only); false when it
    // is missing, unreadable or of an unsupported depth. A plain image again afterwards.
    bool Load(const QString& path);
    // Reloads the file as the grey picture of the desaturated look with these parameters.
    bool SetTextureColor(int intensity, int adjustGray);
    // Reloads the file as a normal map; only whether intensity is zero changes the pixels.
    bool SetNormalMap(int intensity);
    // The file exists and its modification time differs from the one loaded.
    bool IsModified() const;
    // Shows a caller-owned 24-bit frame (blue, green, red, bottom row first) as the texture.
    void SetLivePixels(const unsigned char* pixels, int pixelWidth, int pixelHeight);
    // The texture object, the live pixels and the thumbnail go.
    void ReleaseResources();

    // Real-world size of the picture: width and height over the horizontal resolution.
    float GetWidthMM() const;
    float GetHeightMM() const;

    QString filePath;
    bool isLoaded = false;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int pitch = 0;
    // Dots per metre, horizontal and vertical.
    uint32_t resolution = 2834;
    uint32_t verticalResolution = 2834;
    // The factor by which an oversized picture was shrunk on loading.
    float loadScale = 1.0f;
    // Modification time of the file when it was read, in milliseconds since the epoch.
    qint64 modifiedTime = 0;
    bool colorChanged = false;
    int colorIntensity = 0;
    int colorAdjustGray = 0;
    bool normalMap = false;
    int normalMapIntensity = 0;
    const unsigned char* livePixels = nullptr;
    // 75 x 37, made once per load; null without pixels.
    QImage thumbnail;

    // ---- OpenGL texture object ----
    // The picture as a mipmapped 2D texture of the current context. Pictures are read before any
    // context exists, so the upload happens on first use (and again when the context no longer
    // knows the name). 0 when it cannot be made.
    unsigned EnsureTextureName();
    unsigned textureName = 0;

    // The pixels this image shows (its variant applied): a 24- or 32-bit bitmap the caller
    // unloads, or null when the file no longer gives one.
    FIBITMAP* DecodePixels() const;

    // ---- derived files, made from the file rather than the texture ----
    // The grey picture of the desaturated look tinted by the colour (0-1 each; white leaves it
    // untinted), written as PNG at the file's own size. False when nothing was written.
    bool SaveDesaturationImage(const QString& outputPath, float red, float green, float blue);
    // The picture multiplied by the colour, written as PNG at the file's own size.
    bool SaveDiffsueCombinedImage(const QString& outputPath, float red, float green, float blue);
    // The live camera frame (320 x 240) as PNG; nothing without one.
    bool SaveLiveSnapshot(const QString& path);
    // 24-bit pixels of the file (rows of width x 3 bytes), or empty.
    std::vector<unsigned char> LoadPixelsRGB(const QString& path);
    // The normal map of those pixels, or empty.
    std::vector<unsigned char> MakeNormalMapPixels(const QString& path, int strength);

private:
    void Reset();
    // Takes geometry, resolution and thumbnail from the bitmap whose pixels are used.
    void TakeGeometry(FIBITMAP* bitmap);
    bool Reload(Variant variant, int first, int second);
    // Reloads the file this image was read from as the variant.
    bool ReloadSameFileAs(Variant variant, int first, int second);
};

// Shrinks a bitmap larger than 4096 pixels a side, keeping its aspect; the old bitmap is unloaded
// when a new one is made. scale is the factor applied (1 when unchanged).
FIBITMAP* LimitImageSize(FIBITMAP* bitmap, float& scale);
// Dots per metre of a bitmap from its EXIF resolution tags, else its own fields; with fallbacks
// the 72 and 96 dots-per-inch defaults replace zeros.
void ReadBitmapResolution(FIBITMAP* bitmap, uint32_t& x, uint32_t& y, bool withFallbacks);
// The bitmap's 75 x 37 picture, top row first.
QImage MakeBitmapThumbnail(FIBITMAP* bitmap);
// Writes a bitmap as PNG through a temporary file renamed into place; false, leaving no file of
// that name changed, when anything fails.
bool SaveBitmapAsPng(FIBITMAP* bitmap, const QString& path);
// Copies a picture, or its central 200 x 200 pixels when it is larger.
void SaveCentreCrop(const QString& sourcePath, const QString& targetPath);
// Copies the images' files into the folder (cropped previews when asked), reporting progress.
bool CopySurfaceTextureFiles(const QString& folder, const std::vector<Image*>& images, bool croppedPreviews);

class ImageLibrary : public ElementVector<Image*>
{
public:
    using ElementVector<Image*>::ElementVector;

    // The variant image of the file made with these parameters (variant 1: intensity and grey
    // offset; variant 2: whether the normal-map intensity is zero), or -1. Paths compare exactly.
    int Find(const QString& path, int variant, const int (&parameters)[2]) const;
    // The plain image already loaded from the file with its current modification time, else a
    // newly loaded and appended one; -1 when the file cannot be read.
    int FindOrLoad(const QString& path, bool forceNew = false);
    // A new variant image of the file, appended; -1 when it cannot be made.
    int AddImage(const QString& path, int variant, const int (&parameters)[2]);
    // A blank image for the live camera picture, appended.
    int AddBlankImage();
    // Reloads every image whose file changed on disk (as a plain image) and lists them.
    void RefreshModifiedImages(std::vector<Image*>& out);

    // Where the stitch image of a source picture at these sizes (millimetres) is kept: the
    // per-user cache of generated images, under <base>_L<um>_S<um>_T<um>.<extension>. The default
    // topstitch picture is its own stitch image. Empty when no such folder can be made.
    static QString GenerateNewFileName(const QString& sourcePath, float length, float space, float thickness);
    // Writes the stitch picture: the source scaled to length x thickness at its resolution, after
    // a transparent gap of the space. Failures are shown in a message box.
    static bool GenerateStitchImage(const QString& sourcePath, const QString& targetPath, float length, float space,
                                    float thickness);
};

} // namespace Tessaly
