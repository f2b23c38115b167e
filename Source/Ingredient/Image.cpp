#include "Ingredient/Image.h"

#include "Common/AssetFolder.h"
#include "Common/KTMessage.h"
#include "Common/PixmapLoader.h"
#include "Common/TempFolder.h"
#include "Ingredient/TextureColorChange.h"
#include "Renderer/NormalMapHelper.h"

#include <FreeImage.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Tessaly {

namespace {

constexpr int kMaximumSide = 4096;
// 96 dots per inch, the last fallback for a picture without resolution.
constexpr float kFallbackDotsPerMetre = 3779.3308f;
constexpr uint32_t kDotsPerMetreAt72 = 2834;
constexpr uint32_t kDotsPerMetreAt96 = 3779;
constexpr uint32_t kResetResolution = 72;

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

qint64 modificationTimeOf(const QFileInfo& info)
{
    return info.lastModified().toMSecsSinceEpoch();
}

// The file type from the contents, else (when allowed) from the name.
FREE_IMAGE_FORMAT fileTypeOf(const QByteArray& path, bool byNameToo)
{
    FREE_IMAGE_FORMAT type = FreeImage_GetFileType(path.constData(), 0);
    if (type == FIF_UNKNOWN && byNameToo)
        type = FreeImage_GetFIFFromFilename(path.constData());
    return type;
}

// The text after the last ".", case kept.
QString extensionOf(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : path.mid(dot + 1);
}

bool isTransparentPalettePng(FIBITMAP* bitmap, const QString& path)
{
    const QString extension = extensionOf(path);
    return FreeImage_GetBPP(bitmap) == 8 && (extension == QLatin1String("png") || extension == QLatin1String("PNG"))
        && FreeImage_IsTransparent(bitmap);
}

FIBITMAP* replaceBitmap(FIBITMAP* old, FIBITMAP* made)
{
    if (made && made != old)
        FreeImage_Unload(old);
    return made ? made : old;
}

bool readRational(FIBITMAP* bitmap, const char* key, uint32_t& numerator, uint32_t& denominator)
{
    FITAG* tag = nullptr;
    if (!FreeImage_GetMetadata(FIMD_EXIF_MAIN, bitmap, key, &tag) || !tag)
        return false;
    if (FreeImage_GetTagType(tag) != FIDT_RATIONAL || FreeImage_GetTagCount(tag) < 1
        || FreeImage_GetTagLength(tag) < 8 || !FreeImage_GetTagValue(tag))
        return false;
    const auto* values = static_cast<const DWORD*>(FreeImage_GetTagValue(tag));
    numerator = values[0];
    denominator = values[1];
    return true;
}

bool readUnit(FIBITMAP* bitmap, uint16_t& unit)
{
    FITAG* tag = nullptr;
    if (!FreeImage_GetMetadata(FIMD_EXIF_MAIN, bitmap, "ResolutionUnit", &tag) || !tag)
        return false;
    if (FreeImage_GetTagType(tag) != FIDT_SHORT || FreeImage_GetTagLength(tag) < 2 || !FreeImage_GetTagValue(tag))
        return false;
    unit = *static_cast<const WORD*>(FreeImage_GetTagValue(tag));
    return true;
}

uint32_t dotsPerMetre(uint32_t n, uint32_t d, uint16_t unit)
{
    // A zero denominator gives no resolution, which the callers replace.
    if (d == 0)
        return 0;
    if (unit == 2) {
        const double value = std::trunc((double(n) - 0.005) * 100.0 / 2.54 / double(d));
        return value > 0.0 && value < 4294967295.0 ? uint32_t(value) : 0;
    }
    if (unit == 3)
        return uint32_t(n * 100u) / d;
    return n / d;
}

// The EXIF resolution; false when a tag is missing.
bool exifResolution(FIBITMAP* bitmap, uint32_t& x, uint32_t& y)
{
    uint32_t xn = 0;
    uint32_t xd = 0;
    uint32_t yn = 0;
    uint32_t yd = 0;
    uint16_t unit = 0;
    if (!readRational(bitmap, "XResolution", xn, xd) || !readRational(bitmap, "YResolution", yn, yd)
        || !readUnit(bitmap, unit))
        return false;
    x = dotsPerMetre(xn, xd, unit);
    y = dotsPerMetre(yn, yd, unit);
    return true;
}

struct Decoded
{
    FIBITMAP* shown = nullptr;  // the pixels used, 24 or 32 bits
    FIBITMAP* geometry = nullptr; // the bitmap geometry and resolution come from (may be shown)
    float scale = 1.0f;
};

void unloadDecoded(Decoded& decoded)
{
    if (decoded.geometry && decoded.geometry != decoded.shown)
        FreeImage_Unload(decoded.geometry);
    if (decoded.shown)
        FreeImage_Unload(decoded.shown);
    decoded = Decoded();
}

// The pixels of the file for a variant; report says whether failures are told to the user.
bool decodeFile(const QString& path, int variant, int first, int second, bool report, Decoded& out)
{
    const QByteArray native = nativePath(path);
    const char* operation = variant == Image::NormalMapped ? "Image::SetNormalMap" : "Image::SetTextureColor";
    const FREE_IMAGE_FORMAT type = fileTypeOf(native, variant != Image::Plain);
    if (type == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(type)) {
        if (variant != Image::Plain && report)
            std::fprintf(stderr, "%s: Unsupported Image File Type (%s)\n", operation, native.constData());
        return false;
    }
    FIBITMAP* bitmap = FreeImage_Load(type, native.constData(), 0);
    if (!bitmap || !FreeImage_HasPixels(bitmap) || FreeImage_GetImageType(bitmap) == FIT_UNKNOWN) {
        if (bitmap)
            FreeImage_Unload(bitmap);
        if (variant != Image::Plain && report)
            std::fprintf(stderr, "%s: Image Loading Error!!\n", operation);
        return false;
    }
    // 16-bit-per-channel and floating-point pictures are not standard bitmaps.
    const unsigned bpp = FreeImage_GetImageType(bitmap) == FIT_BITMAP ? FreeImage_GetBPP(bitmap) : 48u;
    bitmap = LimitImageSize(bitmap, out.scale);

    if (variant == Image::NormalMapped) {
        FIBITMAP* converted = FreeImage_ConvertTo32Bits(bitmap);
        if (!converted) {
            FreeImage_Unload(bitmap);
            return false;
        }
        NormalMapHelper helper;
        helper.ApplyToBitmap(1, converted, first != 0 ? 1 : 0);
        out.geometry = bitmap;
        out.shown = converted;
        return true;
    }

    if (isTransparentPalettePng(bitmap, path))
        bitmap = replaceBitmap(bitmap, FreeImage_ConvertTo32Bits(bitmap));
    const unsigned depth = FreeImage_GetImageType(bitmap) == FIT_BITMAP ? FreeImage_GetBPP(bitmap) : bpp;
    const bool convertible = variant == Image::Plain ? (depth == 1 || depth == 4 || depth == 8 || depth == 16)
                                                     : (depth == 8 || depth == 16);
    if (convertible) {
        bitmap = replaceBitmap(bitmap, FreeImage_ConvertTo24Bits(bitmap));
    } else if (depth != 24 && depth != 32) {
        FreeImage_Unload(bitmap);
        if (report) {
            if (variant == Image::Plain)
                ShowMessageBox(QCoreApplication::translate(
                    "Image", "Failed to load the image file. Unsupported image bits (48-bit or 64-bit color)."));
            std::fprintf(stderr, "Image::SetTextureColor: m_BPP(=%d) is not applicable !!\n", int(depth));
        }
        return false;
    }
    if (FreeImage_GetBPP(bitmap) != 24 && FreeImage_GetBPP(bitmap) != 32) {
        FreeImage_Unload(bitmap);
        return false;
    }
    if (variant == Image::ColorChanged) {
        const int height = int(FreeImage_GetHeight(bitmap));
        const int pitch = int(FreeImage_GetPitch(bitmap));
        BYTE* bits = FreeImage_GetBits(bitmap);
        TextureColorChangeHelper helper(bits, bits, height * pitch, int(FreeImage_GetWidth(bitmap)), height, pitch,
                                        int(FreeImage_GetBPP(bitmap)));
        helper.ChangeColor(first, second);
    }
    out.shown = bitmap;
    out.geometry = bitmap;
    return true;
}

} // namespace

FIBITMAP* LimitImageSize(FIBITMAP* bitmap, float& scale)
{
    // The image code always shrinks bilinearly; a failed rescale keeps the picture as it is.
    scale = 1.0f;
    if (!bitmap)
        return bitmap;
    FIBITMAP* limited = LimitImageSize(bitmap, scale, FILTER_BILINEAR);
    if (!limited) {
        scale = 1.0f;
        return bitmap;
    }
    return limited;
}

void ReadBitmapResolution(FIBITMAP* bitmap, uint32_t& x, uint32_t& y, bool withFallbacks)
{
    x = y = 0;
    if (!bitmap)
        return;
    const uint32_t ownX = FreeImage_GetDotsPerMeterX(bitmap);
    const uint32_t ownY = FreeImage_GetDotsPerMeterY(bitmap);
    uint32_t exifX = 0;
    uint32_t exifY = 0;
    FITAG* probe = nullptr;
    const bool hasX = FreeImage_GetMetadata(FIMD_EXIF_MAIN, bitmap, "XResolution", &probe) && probe;
    if (hasX && exifResolution(bitmap, exifX, exifY) && (!withFallbacks || (exifX != 0 && exifY != 0))) {
        x = exifX;
        y = exifY;
    } else if (hasX || !withFallbacks) {
        x = ownX;
        y = ownY;
    } else {
        x = ownX != 0 ? ownX : kDotsPerMetreAt72;
        y = ownY != 0 ? ownY : kDotsPerMetreAt72;
    }
    if (withFallbacks && (x == 0 || y == 0))
        x = y = kDotsPerMetreAt96;
}

QImage MakeBitmapThumbnail(FIBITMAP* bitmap)
{
    if (!bitmap)
        return QImage();
    FIBITMAP* small = FreeImage_Rescale(bitmap, 75, 37, FILTER_BILINEAR);
    if (!small)
        return QImage();
    const bool alpha = FreeImage_GetBPP(small) == 32;
    const QImage wrapped(FreeImage_GetBits(small), 75, 37, int(FreeImage_GetPitch(small)),
                         alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    QImage picture = alpha ? wrapped.copy() : wrapped.rgbSwapped();
    FreeImage_Unload(small);
    // The bitmap's first row is the bottom one.
    return picture.mirrored(false, true);
}

// ---- Image ----

Image::Image()
{
    Reset();
    filePath = GetAppFolder() + QStringLiteral("Texture%1.png").arg(id);
}

Image::Image(const QString& path)
{
    Load(path);
}

Image::Image(const QString& path, int variant, int first, int second)
{
    if (variant == ColorChanged) {
        filePath = path;
        SetTextureColor(first, second);
    } else if (variant == NormalMapped) {
        filePath = path;
        SetNormalMap(first);
    } else {
        Load(path);
    }
}

Image::~Image()
{
    ReleaseResources();
}

void Image::Reset()
{
    ReleaseResources();
    isLoaded = false;
    width = height = bitsPerPixel = pitch = 0;
    resolution = verticalResolution = kResetResolution;
    loadScale = 1.0f;
    colorChanged = false;
    normalMap = false;
    colorIntensity = colorAdjustGray = normalMapIntensity = 0;
}

void Image::ReleaseResources()
{
    if (textureName != 0) {
        if (QOpenGLContext* context = QOpenGLContext::currentContext()) {
            QOpenGLFunctions* gl = context->functions();
            gl->glBindTexture(GL_TEXTURE_2D, 0);
            gl->glDeleteTextures(1, &textureName);
            gl->glFinish();
        }
        textureName = 0;
    }
    livePixels = nullptr;
    thumbnail = QImage();
}

void Image::TakeGeometry(FIBITMAP* bitmap)
{
    width = int(FreeImage_GetWidth(bitmap));
    height = int(FreeImage_GetHeight(bitmap));
    bitsPerPixel = int(FreeImage_GetBPP(bitmap));
    pitch = int(FreeImage_GetPitch(bitmap));
    ReadBitmapResolution(bitmap, resolution, verticalResolution, true);
}

bool Image::Load(const QString& path)
{
    Reset();
    if (path.isEmpty()) {
        std::fputs("Image Load:: error. fileName is NULL-string\n", stderr);
        return false;
    }
    if (extensionOf(path) == QLatin1String("ai")) {
        std::fputs("Image Load:: error. trying to use ai file format\n", stderr);
        return false;
    }
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    filePath = info.absoluteFilePath();
    modifiedTime = modificationTimeOf(info);
    return Reload(Plain, 0, 0);
}

bool Image::Reload(Variant variant, int first, int second)
{
    Decoded decoded;
    if (!decodeFile(filePath, variant, first, second, true, decoded))
        return false;
    TakeGeometry(decoded.geometry);
    loadScale = decoded.scale;
    thumbnail = MakeBitmapThumbnail(decoded.shown);
    unloadDecoded(decoded);
    colorChanged = variant == ColorChanged;
    colorIntensity = variant == ColorChanged ? first : 0;
    colorAdjustGray = variant == ColorChanged ? second : 0;
    normalMap = variant == NormalMapped;
    normalMapIntensity = variant == NormalMapped ? first : 0;
    isLoaded = true;
    return true;
}

bool Image::ReloadSameFileAs(Variant variant, int first, int second)
{
    const QString path = filePath;
    const qint64 time = modifiedTime;
    Reset();
    filePath = path;
    modifiedTime = time;
    if (filePath.isEmpty()) {
        std::fputs("Image Load:: error. m_FilePath is NULL-string\n", stderr);
        return false;
    }
    const QFileInfo info(filePath);
    if (!info.isFile())
        return false;
    filePath = info.absoluteFilePath();
    modifiedTime = modificationTimeOf(info);
    return Reload(variant, first, second);
}

bool Image::SetTextureColor(int intensity, int adjustGray)
{
    return ReloadSameFileAs(ColorChanged, intensity, adjustGray);
}

bool Image::SetNormalMap(int intensity)
{
    return ReloadSameFileAs(NormalMapped, intensity, 0);
}

bool Image::IsModified() const
{
    if (filePath.isEmpty()) {
        std::fputs("Image Load:: error. m_FilePath is NULL-string\n", stderr);
        return false;
    }
    const QFileInfo info(filePath);
    return info.isFile() && modificationTimeOf(info) != modifiedTime;
}

void Image::SetLivePixels(const unsigned char* pixels, int pixelWidth, int pixelHeight)
{
    ReleaseResources();
    width = pixelWidth;
    height = pixelHeight;
    bitsPerPixel = 24;
    pitch = pixelWidth * 3;
    livePixels = pixels;
    isLoaded = pixels != nullptr && pixelWidth > 0 && pixelHeight > 0;
}

FIBITMAP* Image::DecodePixels() const
{
    if (!isLoaded || filePath.isEmpty())
        return nullptr;
    const int variant = colorChanged ? ColorChanged : (normalMap ? NormalMapped : Plain);
    Decoded decoded;
    if (!decodeFile(filePath, variant, normalMap ? normalMapIntensity : colorIntensity, colorAdjustGray, false,
                    decoded))
        return nullptr;
    FIBITMAP* shown = decoded.shown;
    if (decoded.geometry != shown)
        FreeImage_Unload(decoded.geometry);
    return shown;
}

float Image::GetWidthMM() const
{
    uint32_t dots = uint32_t(std::trunc(float(resolution) * loadScale));
    const float perMillimetre = (dots == 0 ? kFallbackDotsPerMetre : float(dots)) / 1000.0f;
    return float(width) / perMillimetre;
}

float Image::GetHeightMM() const
{
    uint32_t dots = uint32_t(std::trunc(float(resolution) * loadScale));
    const float perMillimetre = (dots == 0 ? kFallbackDotsPerMetre : float(dots)) / 1000.0f;
    return float(height) / perMillimetre;
}

// ---- ImageLibrary ----

int ImageLibrary::Find(const QString& path, int variant, const int (&parameters)[2]) const
{
    if (path.isEmpty()) {
        std::fputs("ImageLibrary::Find:: error. fileName is NULL-string\n", stderr);
        return -1;
    }
    const QFileInfo info(path);
    if (!info.isFile())
        return -1;
    const QString absolute = info.absoluteFilePath();
    const qint64 modified = modificationTimeOf(info);
    for (size_t i = 0; i < size(); ++i) {
        const Image* image = (*this)[i];
        if (!image || !image->isLoaded || image->modifiedTime != modified || image->filePath != absolute)
            continue;
        if (variant == Image::ColorChanged && image->colorChanged && image->colorIntensity == parameters[0]
            && image->colorAdjustGray == parameters[1])
            return int(i);
        if (variant == Image::NormalMapped && image->normalMap
            && ((parameters[0] != 0) == (image->normalMapIntensity != 0)))
            return int(i);
    }
    return -1;
}

int ImageLibrary::FindOrLoad(const QString& path, bool forceNew)
{
    if (path.isEmpty()) {
        std::fputs("Image Load:: error. fileName is NULL-string\n", stderr);
        return -1;
    }
    const QFileInfo info(path);
    if (!info.isFile())
        return -1;
    const QString absolute = info.absoluteFilePath();
    const qint64 modified = modificationTimeOf(info);
    if (!forceNew) {
        for (size_t i = 0; i < size(); ++i) {
            const Image* image = (*this)[i];
            // Paths compare exactly: on this system names differing in case are two files.
            if (image && image->isLoaded && !image->colorChanged && !image->normalMap && !image->livePixels
                && image->modifiedTime == modified && image->filePath == absolute)
                return int(i);
        }
    }
    auto* image = new Image(absolute);
    if (!image->isLoaded) {
        delete image;
        return -1;
    }
    push_back(image);
    return int(size() - 1);
}

int ImageLibrary::AddImage(const QString& path, int variant, const int (&parameters)[2])
{
    auto* image = new Image(path, variant, parameters[0], parameters[1]);
    if (!image->isLoaded) {
        delete image;
        return -1;
    }
    push_back(image);
    return int(size() - 1);
}

int ImageLibrary::AddBlankImage()
{
    auto* image = new Image();
    image->PlusRefer();
    push_back(image);
    return int(size() - 1);
}

void ImageLibrary::RefreshModifiedImages(std::vector<Image*>& out)
{
    for (Image* image : *this) {
        if (!image || image->livePixels || !image->IsModified())
            continue;
        image->ReleaseResources();
        image->Load(image->filePath);
        out.push_back(image);
    }
}

QString ImageLibrary::GenerateNewFileName(const QString& sourcePath, float length, float space, float thickness)
{
    if (sourcePath.isEmpty()) {
        std::fputs("ImageLibrary::GenerateNewFileName:: error. sFileName is NULL-string\n", stderr);
        return QString();
    }
    const QFileInfo source(sourcePath);
    if (source.fileName() == QLatin1String(kNoStitchPicture))
        return sourcePath;
    // Generated pictures live in the per-user cache, one folder per source folder, never beside
    // a picture that a file names.
    const QByteArray folderKey
        = QCryptographicHash::hash(source.absolutePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Generated/")
        + QString::fromLatin1(folderKey) + QLatin1Char('/');
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        if (!GetWritableTempFolder(folder))
            return QString();
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
    }
    return folder + source.completeBaseName() + QStringLiteral("_L%1_S%2_T%3.")
                                                    .arg(qint64(std::trunc(length * 1000.0f)))
                                                    .arg(qint64(std::trunc(space * 1000.0f)))
                                                    .arg(qint64(std::trunc(thickness * 1000.0f)))
        + source.suffix();
}

bool ImageLibrary::GenerateStitchImage(const QString& sourcePath, const QString& targetPath, float length, float space,
                                       float thickness)
{
    if (!(length > 0.0f) || !(space >= 0.0f) || !(thickness > 0.0f)) {
        ShowMessageBox(QStringLiteral("ImageLibrary::GenerateStitchImage: Invalid Arguments. "
                                      "[StitchLength:%1][StitchSpace:%2][StitchThickness:%3] for FileName: %4")
                           .arg(QString::number(double(length * 1000.0f), 'g', 6),
                                QString::number(double(space * 1000.0f), 'g', 6),
                                QString::number(double(thickness * 1000.0f), 'g', 6), targetPath));
        return false;
    }
    if (sourcePath.isEmpty()) {
        std::fputs("ImageLibrary::GenerateStitchImage:: error. srcName is NULL-string\n", stderr);
        ShowMessageBox(QStringLiteral("ImageLibrary::GenerateStitchImage:: error. srcName is NULL-string."));
        return false;
    }
    const QFileInfo info(sourcePath);
    if (!info.isFile()) {
        ShowMessageBox(QStringLiteral("ImageLibrary::GenerateStitchImage: Invalid Image File Path."));
        return false;
    }
    const QByteArray native = nativePath(info.absoluteFilePath());
    const FREE_IMAGE_FORMAT type = fileTypeOf(native, true);
    if (type == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(type)) {
        std::fprintf(stderr, "ImageLibrary::GenerateStitchImage:: Unsupported Image File Type (%s)\n",
                     native.constData());
        ShowMessageBox(QStringLiteral("ImageLibrary::GenerateStitchImage:: Unsupported Image File Type."));
        return false;
    }
    FIBITMAP* bitmap = FreeImage_Load(type, native.constData(), 0);
    if (!bitmap || FreeImage_GetImageType(bitmap) != FIT_BITMAP) {
        if (bitmap)
            FreeImage_Unload(bitmap);
        std::fputs("ImageLibrary::GenerateStitchImage: Image Loading Error!!\n", stderr);
        ShowMessageBox(QStringLiteral("ImageLibrary::GenerateStitchImage: Image Loading Error!!"));
        return false;
    }
    float scale = 1.0f;
    bitmap = LimitImageSize(bitmap, scale);
    uint32_t dx = 0;
    uint32_t dy = 0;
    ReadBitmapResolution(bitmap, dx, dy, false);
    const unsigned sourceBits = FreeImage_GetBPP(bitmap);

    const int w = int((length / 1000.0f) * float(dx) + 0.5f);
    const int h = int((thickness / 1000.0f) * float(dy) + 0.5f);
    FIBITMAP* scaled = w > 0 && h > 0 && w <= kMaximumSide * 4 && h <= kMaximumSide * 4
        ? FreeImage_Rescale(bitmap, w, h, FILTER_BILINEAR)
        : nullptr;
    FreeImage_Unload(bitmap);
    if (!scaled) {
        ShowMessageBox(
            QStringLiteral("ImageLibrary::GenerateStitchImage: Failed to create the rescaled target image instance!!"));
        return false;
    }
    if (sourceBits == 8 || sourceBits == 16) {
        scaled = replaceBitmap(scaled, FreeImage_ConvertTo24Bits(scaled));
    } else if (sourceBits != 24 && sourceBits != 32) {
        FreeImage_Unload(scaled);
        std::fprintf(stderr, "ImageLibrary::GenerateStitchImage: m_BPP(=%d) is not applicable !!\n", int(sourceBits));
        ShowMessageBox(QStringLiteral("ImageLibrary::GenerateStitchImage: m_BPP is not applicable !!"));
        return false;
    }
    const int bytesPerPixel = int(FreeImage_GetBPP(scaled)) / 8;
    const double gapValue = std::trunc(double((space / 1000.0f) * float(dx)));
    const int gap = gapValue < double(kMaximumSide * 4) ? int(gapValue) : -1;
    if (gap < 0 || (bytesPerPixel != 3 && bytesPerPixel != 4)) {
        FreeImage_Unload(scaled);
        ShowMessageBox(
            QStringLiteral("ImageLibrary::GenerateStitchImage: Failed to create the rescaled target image instance!!"));
        return false;
    }
    const int outWidth = gap + w;
    const size_t rowBytes = size_t(outWidth) * size_t(bytesPerPixel);
    std::vector<unsigned char> pixels(rowBytes * size_t(h), 0);
    for (int row = 0; row < h; ++row)
        std::memcpy(pixels.data() + size_t(row) * rowBytes + size_t(gap) * size_t(bytesPerPixel),
                    FreeImage_GetScanLine(scaled, row), size_t(w) * size_t(bytesPerPixel));
    FreeImage_Unload(scaled);
    FIBITMAP* out = FreeImage_ConvertFromRawBits(pixels.data(), outWidth, h, int(rowBytes), unsigned(bytesPerPixel * 8),
                                                 0xFF0000, 0x00FF00, 0x0000FF, FALSE);
    bool saved = false;
    if (out) {
        QDir().mkpath(QFileInfo(targetPath).absolutePath());
        saved = FreeImage_Save(FIF_PNG, out, nativePath(targetPath).constData(), 0) != FALSE;
        FreeImage_Unload(out);
    }
    if (!saved) {
        std::fputs("ImageLibrary::GenerateStitchImage: Failed to save the generated image. !!\n", stderr);
        ShowMessageBox(QStringLiteral("ImageLibrary::GenerateStitchImage: Failed to save the generated image. !!"));
    }
    return saved;
}

} // namespace Tessaly
