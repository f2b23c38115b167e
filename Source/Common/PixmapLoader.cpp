#include "Common/PixmapLoader.h"

#include "Common/FilePath.h"
#include "Common/KTMessage.h"
#include "Ingredient/Image.h"

#include <QCoreApplication>
#include <QImage>

#include <FreeImage.h>

namespace Tessaly {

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

} // namespace Tessaly
