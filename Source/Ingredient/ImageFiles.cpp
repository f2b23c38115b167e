// Picture files and pixel buffers derived from an image's source file, for exports that cannot
// use the OpenGL texture.

#include "Common/KTMessage.h"
#include "Common/KTProgressManager.h"
#include "Ingredient/Image.h"
#include "Ingredient/TextureColorChange.h"
#include "Renderer/NormalMapHelper.h"

#include <FreeImage.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace Tessaly {

namespace {

constexpr int kLiveWidth = 320;
constexpr int kLiveHeight = 240;

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

bool isTransparentPalettePng(FIBITMAP* bitmap, const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : path.mid(dot + 1);
    return FreeImage_GetBPP(bitmap) == 8 && (extension == QLatin1String("png") || extension == QLatin1String("PNG"))
        && FreeImage_IsTransparent(bitmap);
}

// A buffer of the given size, or empty with the allocator's reason on standard error.
bool allocateOrNull(std::vector<unsigned char>& buffer, size_t bytes)
{
    try {
        buffer.assign(bytes, 0);
        return true;
    } catch (const std::bad_alloc& failure) {
        std::fprintf(stderr, "bad_alloc caught: %s", failure.what());
        buffer.clear();
        return false;
    }
}

// The common steps of the two colour files: the file as a 24-bit bitmap at most 4096 pixels a
// side, with the alpha plane of a 32-bit source kept aside.
struct ColourSource
{
    FIBITMAP* bitmap = nullptr;
    std::vector<unsigned char> alpha;
    bool hadAlpha = false;
    ~ColourSource()
    {
        if (bitmap)
            FreeImage_Unload(bitmap);
    }
};

bool loadColourSource(Image& image, const char* typeMessage, const char* loadMessage, ColourSource& out)
{
    if (image.filePath.isEmpty()) {
        std::fputs("Image Load:: error. m_FilePath is NULL-string\n", stderr);
        return false;
    }
    const QFileInfo info(image.filePath);
    if (!info.isFile())
        return false;
    image.filePath = info.absoluteFilePath();
    image.modifiedTime = info.lastModified().toMSecsSinceEpoch();
    const QByteArray native = nativePath(image.filePath);
    FREE_IMAGE_FORMAT type = FreeImage_GetFileType(native.constData(), 0);
    if (type == FIF_UNKNOWN)
        type = FreeImage_GetFIFFromFilename(native.constData());
    if (type == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(type)) {
        std::fprintf(stderr, typeMessage, native.constData());
        return false;
    }
    FIBITMAP* bitmap = FreeImage_Load(type, native.constData(), 0);
    if (!bitmap || FreeImage_GetImageType(bitmap) != FIT_BITMAP) {
        if (bitmap)
            FreeImage_Unload(bitmap);
        std::fputs(loadMessage, stderr);
        return false;
    }
    bitmap = LimitImageSize(bitmap, image.loadScale);
    if (isTransparentPalettePng(bitmap, image.filePath)) {
        FIBITMAP* converted = FreeImage_ConvertTo32Bits(bitmap);
        FreeImage_Unload(bitmap);
        bitmap = converted;
        if (!bitmap)
            return false;
    }
    const int width = int(FreeImage_GetWidth(bitmap));
    const int height = int(FreeImage_GetHeight(bitmap));
    if (FreeImage_GetBPP(bitmap) == 32) {
        out.hadAlpha = true;
        if (!allocateOrNull(out.alpha, size_t(width) * size_t(height))) {
            FreeImage_Unload(bitmap);
            ShowMessageBox(QCoreApplication::translate("Image", "Failed to change texture color - not enough memory."));
            return false;
        }
        for (int row = 0; row < height; ++row) {
            const BYTE* line = FreeImage_GetScanLine(bitmap, row);
            for (int x = 0; x < width; ++x)
                out.alpha[size_t(row) * size_t(width) + size_t(x)] = line[x * 4 + 3];
        }
    }
    FIBITMAP* rgb = FreeImage_ConvertTo24Bits(bitmap);
    FreeImage_Unload(bitmap);
    if (!rgb)
        return false;
    out.bitmap = rgb;
    return true;
}

// Wraps the 24-bit destination, puts the alpha back, returns the picture to the file's size and
// saves it as PNG.
bool writeColourResult(const Image& image, const ColourSource& source, std::vector<unsigned char>& destination,
                       const QString& outputPath)
{
    const int width = int(FreeImage_GetWidth(source.bitmap));
    const int height = int(FreeImage_GetHeight(source.bitmap));
    const int pitch = int(FreeImage_GetPitch(source.bitmap));
    FIBITMAP* out = FreeImage_ConvertFromRawBits(destination.data(), width, height, pitch, 24, 0xFF0000, 0x00FF00,
                                                 0x0000FF, FALSE);
    if (!out)
        return false;
    if (source.hadAlpha) {
        FIBITMAP* withAlpha = FreeImage_ConvertTo32Bits(out);
        FreeImage_Unload(out);
        out = withAlpha;
        if (!out)
            return false;
        for (int row = 0; row < height; ++row) {
            BYTE* line = FreeImage_GetScanLine(out, row);
            for (int x = 0; x < width; ++x)
                line[x * 4 + 3] = source.alpha[size_t(row) * size_t(width) + size_t(x)];
        }
    }
    if (image.loadScale != 1.0f) {
        FIBITMAP* full = FreeImage_Rescale(out, int(float(width) / image.loadScale),
                                           int(float(height) / image.loadScale), FILTER_BILINEAR);
        FreeImage_Unload(out);
        out = full;
        if (!out)
            return false;
    }
    const bool saved = SaveBitmapAsPng(out, outputPath);
    FreeImage_Unload(out);
    return saved;
}

} // namespace

bool SaveBitmapAsPng(FIBITMAP* bitmap, const QString& path)
{
    if (!bitmap || path.isEmpty())
        return false;
    const QString partial = path + QStringLiteral(".part");
    const QByteArray nativePartial = nativePath(partial);
    if (!FreeImage_Save(FIF_PNG, bitmap, nativePartial.constData(), 0)) {
        QFile::remove(partial);
        return false;
    }
    if (std::rename(nativePartial.constData(), nativePath(path).constData()) != 0) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

bool Image::SaveDesaturationImage(const QString& outputPath, float red, float green, float blue)
{
    ColourSource source;
    if (!loadColourSource(*this, "Image::SetTextureColor: Unsupported Image File Type (%s)\n",
                          "Image::SaveDesaturationImage: Image Loading Error!!\n", source))
        return false;
    const int width = int(FreeImage_GetWidth(source.bitmap));
    const int height = int(FreeImage_GetHeight(source.bitmap));
    const int pitch = int(FreeImage_GetPitch(source.bitmap));
    std::vector<unsigned char> destination;
    if (!allocateOrNull(destination, size_t(height) * size_t(pitch))) {
        ShowMessageBox(QCoreApplication::translate("Image", "Failed to change texture color - not enough memory."));
        return false;
    }
    const int r = int(red * 255.0f);
    const int g = int(green * 255.0f);
    const int b = int(blue * 255.0f);
    TextureColorChangeHelper helper(FreeImage_GetBits(source.bitmap), destination.data(), height * pitch, width, height,
                                    pitch, 24);
    const bool changed = r == 255 && g == 255 && b == 255
        ? helper.ChangeColor(colorIntensity, colorAdjustGray)
        : helper.ChangeColorAndTint(r, g, b, colorIntensity, colorAdjustGray);
    return changed && writeColourResult(*this, source, destination, outputPath);
}

bool Image::SaveDiffsueCombinedImage(const QString& outputPath, float red, float green, float blue)
{
    ColourSource source;
    if (!loadColourSource(*this, "Image::SaveDiffsueCombinedImage: Unsupported Image File Type (%s)\n",
                          "Image::SetTextureColor: Image Loading Error!!\n", source))
        return false;
    const int width = int(FreeImage_GetWidth(source.bitmap));
    const int height = int(FreeImage_GetHeight(source.bitmap));
    const int pitch = int(FreeImage_GetPitch(source.bitmap));
    std::vector<unsigned char> destination;
    if (!allocateOrNull(destination, size_t(height) * size_t(pitch))) {
        ShowMessageBox(QCoreApplication::translate("Image", "Failed to change texture color - not enough memory."));
        return false;
    }
    for (int row = 0; row < height; ++row) {
        const BYTE* in = FreeImage_GetScanLine(source.bitmap, row);
        unsigned char* out = destination.data() + size_t(row) * size_t(pitch);
        for (int x = 0; x < width; ++x) {
            out[x * 3 + 0] = static_cast<unsigned char>(int(float(in[x * 3 + 0]) * blue));
            out[x * 3 + 1] = static_cast<unsigned char>(int(float(in[x * 3 + 1]) * green));
            out[x * 3 + 2] = static_cast<unsigned char>(int(float(in[x * 3 + 2]) * red));
        }
    }
    return writeColourResult(*this, source, destination, outputPath);
}

bool Image::SaveLiveSnapshot(const QString& path)
{
    if (!livePixels)
        return false;
    FIBITMAP* frame = FreeImage_ConvertFromRawBits(const_cast<BYTE*>(livePixels), kLiveWidth, kLiveHeight,
                                                   kLiveWidth * 3, 24, 0xFF0000, 0x00FF00, 0x0000FF, FALSE);
    const bool saved = SaveBitmapAsPng(frame, path);
    if (frame)
        FreeImage_Unload(frame);
    return saved;
}

std::vector<unsigned char> Image::LoadPixelsRGB(const QString& path)
{
    if (path.isEmpty()) {
        std::fputs("Image Load:: error. fileName is NULL-string\n", stderr);
        return {};
    }
    if (path.endsWith(QLatin1String(".ai"))) {
        std::fputs("Image Load:: error. trying to use ai file format\n", stderr);
        return {};
    }
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    const QByteArray native = nativePath(info.absoluteFilePath());
    const FREE_IMAGE_FORMAT type = FreeImage_GetFileType(native.constData(), 0);
    if (type == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(type))
        return {};
    FIBITMAP* bitmap = FreeImage_Load(type, native.constData(), 0);
    if (!bitmap)
        return {};
    filePath = info.absoluteFilePath();
    modifiedTime = info.lastModified().toMSecsSinceEpoch();
    bitmap = LimitImageSize(bitmap, loadScale);
    const unsigned depth = FreeImage_GetImageType(bitmap) == FIT_BITMAP ? FreeImage_GetBPP(bitmap) : 48u;
    if (depth != 24) {
        FIBITMAP* converted = depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 32
            ? FreeImage_ConvertTo24Bits(bitmap)
            : nullptr;
        FreeImage_Unload(bitmap);
        if (!converted) {
            ShowMessageBox(QCoreApplication::translate(
                "Image", "Failed to load the image file. Unsupported image bits (48-bit or 64-bit color)."));
            std::fprintf(stderr, "Image::SetTextureColor: m_BPP(=%d) is not applicable !!\n", int(depth));
            return {};
        }
        bitmap = converted;
    }
    width = int(FreeImage_GetWidth(bitmap));
    height = int(FreeImage_GetHeight(bitmap));
    bitsPerPixel = 24;
    pitch = int(FreeImage_GetPitch(bitmap));
    ReadBitmapResolution(bitmap, resolution, verticalResolution, true);
    std::vector<unsigned char> pixels;
    if (allocateOrNull(pixels, size_t(width) * size_t(height) * 3)) {
        for (int row = 0; row < height; ++row)
            std::memcpy(pixels.data() + size_t(row) * size_t(width) * 3, FreeImage_GetScanLine(bitmap, row),
                        size_t(width) * 3);
    }
    FreeImage_Unload(bitmap);
    return pixels;
}

std::vector<unsigned char> Image::MakeNormalMapPixels(const QString& path, int strength)
{
    const std::vector<unsigned char> pixels = LoadPixelsRGB(path);
    if (pixels.empty())
        return {};
    NormalMapHelper helper;
    unsigned char* made = helper.Generate(1, pixels.data(), strength != 0 ? 1 : 0, width, height, 24, width * 3);
    if (!made)
        return {};
    std::vector<unsigned char> out(made, made + size_t(width) * size_t(height) * 3);
    delete[] made;
    return out;
}

void SaveCentreCrop(const QString& sourcePath, const QString& targetPath)
{
    const QFileInfo info(sourcePath);
    if (!info.isFile())
        return;
    const QByteArray native = nativePath(sourcePath);
    const FREE_IMAGE_FORMAT type = FreeImage_GetFileType(native.constData(), 0);
    if (type == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(type))
        return;
    FIBITMAP* bitmap = FreeImage_Load(type, native.constData(), 0);
    if (!bitmap)
        return;
    const int width = int(FreeImage_GetWidth(bitmap));
    const int height = int(FreeImage_GetHeight(bitmap));
    if (width < 201 || height < 201) {
        FreeImage_Unload(bitmap);
        QFile::copy(sourcePath, targetPath);
        return;
    }
    FIBITMAP* crop
        = FreeImage_Copy(bitmap, (width - 200) / 2, (height - 200) / 2, (width + 200) / 2, (height + 200) / 2);
    FreeImage_Unload(bitmap);
    if (!crop)
        return;
    FreeImage_Save(type, crop, nativePath(targetPath).constData(), 0);
    FreeImage_Unload(crop);
}

bool CopySurfaceTextureFiles(const QString& folder, const std::vector<Image*>& images, bool croppedPreviews)
{
    if (images.empty())
        return true;
    if (!QDir().mkpath(folder))
        return false;
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    const size_t n = images.size();
    size_t handled = 0;
    for (const Image* image : images) {
        if (image && QFileInfo(image->filePath).isFile()) {
            const QString target = absolute + QLatin1Char('/') + QFileInfo(image->filePath).fileName();
            if (croppedPreviews)
                SaveCentreCrop(image->filePath, target);
            else
                QFile::copy(image->filePath, target);
        }
        if (g_progressManager) {
            const int percent = std::min(100, int(double(handled) * (100.0 / double(n))));
            g_progressManager->SetProgressText(QCoreApplication::translate("Image", "Saving Surface Textures..."),
                                               percent);
        }
        ++handled;
    }
    if (g_progressManager)
        g_progressManager->SetProgress(100);
    return true;
}

} // namespace Tessaly
