#include "Ingredient/Library.h"

#include "Common/KTMessage.h"
#include "Common/PixmapLoader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>

#include <algorithm>

namespace Tessaly {

QPixmap* Library::MakeStitchThumbnail(const QString& path, const float colour[3], bool /*colorChange*/)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    QImage image;
    bool unknownType = false;
    if (!LoadImageArgb(path, image, &unknownType)) {
        if (unknownType)
            KT_REPORT_ERROR(QStringLiteral("Unsupported Image File Type : ") + path, QStringLiteral("E12005"));
        else
            KT_REPORT_ERROR(QCoreApplication::translate("Library", "Image Loading Error"), QStringLiteral("E12006"));
        return nullptr;
    }
    int width = image.width();
    int height = image.height();
    if (width > 10 && height > 10) {
        width /= 10;
        height /= 10;
    }
    const QImage small = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                             .convertToFormat(QImage::Format_ARGB32);
    int tint[3];
    for (int k = 0; k < 3; ++k)
        tint[k] = int(colour[k] * 255.0f);
    QImage strip(width * 10, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(small.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb s = in[x];
            QRgb tinted = 0;
            if (qAlpha(s) != 0) {
                const int r = std::clamp(tint[0] * qRed(s) / 255, 0, 255);
                const int g = std::clamp(tint[1] * qGreen(s) / 255, 0, 255);
                const int b = std::clamp(tint[2] * qBlue(s) / 255, 0, 255);
                tinted = qRgba(r, g, b, qAlpha(s));
            }
            for (int copy = 0; copy < 10; ++copy)
                out[copy * width + x] = tinted;
        }
    }
    return new QPixmap(QPixmap::fromImage(strip));
}

} // namespace Tessaly
