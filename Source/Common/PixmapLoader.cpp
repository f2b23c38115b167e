#include "Common/PixmapLoader.h"

#include "Common/FilePath.h"
#include "Common/KTMessage.h"

#include <QCoreApplication>
#include <QImage>
#include <QFile>

#include <FreeImage.h>

#include <algorithm>

namespace Tessaly {

FIBITMAP* LimitImageSize(FIBITMAP* bitmap, float& scale, int filter)
{
    constexpr int limit = 4096;
    scale = 1.0f;
    const int width = int(FreeImage_GetWidth(bitmap));
    const int height = int(FreeImage_GetHeight(bitmap));
    if (width <= limit && height <= limit)
        return bitmap;
    const float ratio = float(height) / float(width);
    int newWidth = limit;
    int newHeight = limit;
    float newScale = 1.0f;
    if (width < height) {
        newScale = float(limit) / float(height);
        newWidth = int(float(limit) / ratio);
    } else {
        newScale = float(limit) / float(width);
        newHeight = int(ratio * float(limit));
    }
    FIBITMAP* rescaled
        = FreeImage_Rescale(bitmap, std::max(newWidth, 1), std::max(newHeight, 1), FREE_IMAGE_FILTER(filter));
    if (!rescaled)
        return nullptr;
    FreeImage_Unload(bitmap);
    scale = newScale;
    return rescaled;
}

bool LoadImageAsPixmap(QPixmap& pixmap, const QString& path)
{
    if (GetFileExtension(path) == QLatin1String("xtex"))
        return false;
    const QByteArray encoded = QFile::encodeName(path);
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(encoded.constData(), 0);
    if (format == FIF_UNKNOWN) {
        ShowMessageBox(QStringLiteral("Unsupported Image file type : ") + path);
        return false;
    }
    FIBITMAP* loaded = FreeImage_Load(format, encoded.constData(), 0);
    float scale = 1.0f;
    FIBITMAP* limited = loaded ? LimitImageSize(loaded, scale, FILTER_BICUBIC) : nullptr;
    if (!limited) {
        if (loaded)
            FreeImage_Unload(loaded);
        KT_REPORT_ERROR(QCoreApplication::translate("PixmapLoader", "Image Loading Error"), QStringLiteral("E12004"));
        return false;
    }
    FIBITMAP* pixels = FreeImage_ConvertTo32Bits(limited);
    FreeImage_Unload(limited);
    if (!pixels) {
        KT_REPORT_ERROR(QCoreApplication::translate("PixmapLoader", "Image Loading Error"), QStringLiteral("E12004"));
        return false;
    }
    // FreeImage's 32-bit pixels are laid out as ARGB32 words, bottom row first.
    const QImage image(FreeImage_GetBits(pixels), int(FreeImage_GetWidth(pixels)), int(FreeImage_GetHeight(pixels)),
                       int(FreeImage_GetPitch(pixels)), QImage::Format_ARGB32);
    pixmap = QPixmap::fromImage(image.mirrored(false, true), Qt::AutoColor);
    FreeImage_Unload(pixels);
    return true;
}

bool LoadImageArgb(const QString& path, QImage& out, bool* unknownType)
{
    if (unknownType)
        *unknownType = false;
    const QByteArray encoded = QFile::encodeName(path);
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(encoded.constData(), 0);
    if (format == FIF_UNKNOWN) {
        if (unknownType)
            *unknownType = true;
        return false;
    }
    FIBITMAP* loaded = FreeImage_Load(format, encoded.constData(), 0);
    if (!loaded)
        return false;
    float scale = 1.0f;
    FIBITMAP* limited = LimitImageSize(loaded, scale, FILTER_BICUBIC);
    if (!limited) {
        FreeImage_Unload(loaded);
        return false;
    }
    FIBITMAP* pixels = FreeImage_ConvertTo32Bits(limited);
    FreeImage_Unload(limited);
    if (!pixels)
        return false;
    // FreeImage's 32-bit pixels are ARGB32 words, bottom row first.
    const QImage image(FreeImage_GetBits(pixels), int(FreeImage_GetWidth(pixels)), int(FreeImage_GetHeight(pixels)),
                       int(FreeImage_GetPitch(pixels)), QImage::Format_ARGB32);
    out = image.mirrored(false, true);
    FreeImage_Unload(pixels);
    return !out.isNull();
}

} // namespace Tessaly
