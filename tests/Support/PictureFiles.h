#pragma once
// Pictures with the traits the image code reads: sizes, depths, resolutions in EXIF tags.

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdint>

namespace Tessaly::Test {

// A JPEG of the picture whose EXIF block gives the resolution: numerator / denominator per unit
// (2 inch, 3 centimetre).
inline bool SaveJpegWithExifResolution(const QImage& picture, const QString& path, uint32_t numerator,
                                       uint32_t denominator, uint16_t unit)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "JPEG", 95) || jpeg.size() < 2)
        return false;
    QByteArray tiff("II*\0", 4);
    const auto u16 = [&tiff](uint16_t v) {
        tiff.append(char(v & 0xFF));
        tiff.append(char(v >> 8));
    };
    const auto u32 = [&tiff](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            tiff.append(char((v >> (8 * i)) & 0xFF));
    };
    u32(8);
    u16(3);
    const uint32_t data = 8 + 2 + 3 * 12 + 4;
    u16(0x011A); u16(5); u32(1); u32(data);
    u16(0x011B); u16(5); u32(1); u32(data + 8);
    u16(0x0128); u16(3); u32(1); u16(unit); u16(0);
    u32(0);
    u32(numerator); u32(denominator);
    u32(numerator); u32(denominator);
    QByteArray app1("Exif\0\0", 6);
    app1 += tiff;
    const int length = int(app1.size()) + 2;
    QByteArray segment;
    segment.append(char(0xFF));
    segment.append(char(0xE1));
    segment.append(char((length >> 8) & 0xFF));
    segment.append(char(length & 0xFF));
    segment += app1;
    jpeg.insert(2, segment);
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(jpeg) == jpeg.size();
}

// A picture of gradient stripes, so scaling and colour work have something to show.
inline QImage StripedPicture(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    QImage picture(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgba((x * 7) % 256, (y * 5) % 256, ((x + y) * 3) % 256, 255));
    return picture;
}

} // namespace Tessaly::Test
