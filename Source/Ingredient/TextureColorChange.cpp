#include "Ingredient/TextureColorChange.h"

#include "Common/AssetFolder.h"

#include <FreeImage.h>

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Tessaly {

namespace {

constexpr int kWorkSide = 1024;
constexpr int kWorkPitch = kWorkSide * 3;

FIBITMAP* loadMask(const QString& relativePath)
{
    const QByteArray path = QFile::encodeName(GetAssetFolder() + relativePath);
    return FreeImage_Load(FIF_PNG, path.constData(), 0);
}

unsigned char clampByte(int value)
{
    return static_cast<unsigned char>(std::clamp(value, 0, 255));
}

} // namespace

HSLColor ConvertRGBtoHSL(int r, int g, int b)
{
    const int mn = std::min({ r, g, b });
    const int mx = std::max({ r, g, b });
    const double d = double(mx - mn);
    HSLColor out;
    out.lightness = double(mx + mn) * 0.5;
    const double l = out.lightness;
    if (l > 0.0 && l < 1.0)
        out.saturation = d / (l < 0.5 ? 2.0 * l : 2.0 - 2.0 * l);
    double h = 0.0;
    if (d > 0.0) {
        if (mx == r && mx != g)
            h = double(g - b) / d;
        if (mx == g && mx != b)
            h = h + 2.0 + double(b - r) / d;
        if (mx == b && mx != r)
            h = h + 4.0 + double(r - g) / d;
        h *= 60.0;
    }
    out.hue = h;
    return out;
}

void ConvertHSLtoRGB(const HSLColor& colour, int& red, int& green, int& blue)
{
    double h = colour.hue;
    if (!std::isfinite(h))
        h = 0.0;
    h = std::fmod(h, 360.0);
    while (h < 0.0)
        h += 360.0;
    int wr = 0;
    int wg = 0;
    int wb = 0;
    if (h < 120.0) {
        wr = int((120.0 - h) / 60.0);
        wg = int(h / 60.0);
    } else if (h < 240.0) {
        wg = int((240.0 - h) / 60.0);
        wb = int((h - 120.0) / 60.0);
    } else {
        wr = int((h - 240.0) / 60.0);
        wb = int((360.0 - h) / 60.0);
    }
    const double s = colour.saturation;
    const double l = colour.lightness;
    const auto channel = [s, l](int weight) {
        const int t = int(double(std::min(weight, 1)) * 2.0 * s + (1.0 - s));
        return l < 0.5 ? int(double(t) * l) : int(double(t) * (1.0 - l) + 2.0 * l - 1.0);
    };
    red = channel(wr);
    green = channel(wg);
    blue = channel(wb);
}

TextureColorChangeHelper::TextureColorChangeHelper(const unsigned char* source, unsigned char* destination,
                                                   int destinationSize, int width, int height, int pitch,
                                                   int bitsPerPixel)
{
    if (!destination) {
        std::fputs("Failed to initialize TextureColorChanagerHelper. dst_data memory is not allocated.\n", stderr);
        return;
    }
    if (width <= 0 || height <= 0 || pitch <= 0 || int64_t(destinationSize) != int64_t(height) * pitch
        || int64_t(width) * (bitsPerPixel / 8) > pitch) {
        std::fputs("Failed to initialize TextureColorChanagerHelper. dst_data size is not valid.\n", stderr);
        return;
    }
    m_source = source ? source : destination;
    m_destination = destination;
    m_destinationSize = destinationSize;
    m_width = width;
    m_height = height;
    m_pitch = pitch;
    m_bitsPerPixel = bitsPerPixel;
    m_valid = true;
}

TextureColorChangeHelper::~TextureColorChangeHelper() = default;

void TextureColorChangeHelper::DeSaturation(const unsigned char* source, unsigned char* destination)
{
    if (!HasColourChannels()) {
        std::fputs("Failed to run DeSaturation in TextureColorChanagerHelper. Number of channel is not applicable for "
                   "this function.\n",
                   stderr);
        return;
    }
    const int channels = Channels();
#pragma omp parallel for schedule(static, 1)
    for (int row = 0; row < m_height; ++row) {
        const unsigned char* in = source + size_t(row) * size_t(m_pitch);
        unsigned char* out = destination + size_t(row) * size_t(m_pitch);
        for (int x = 0; x < m_width; ++x) {
            const unsigned char* p = in + size_t(x) * channels;
            HSLColor hsl = ConvertRGBtoHSL(p[2], p[1], p[0]);
            hsl.saturation = 0.0;
            int r = 0;
            int g = 0;
            int b = 0;
            ConvertHSLtoRGB(hsl, r, g, b);
            unsigned char* q = out + size_t(x) * channels;
            q[2] = clampByte(r);
            q[1] = clampByte(g);
            q[0] = clampByte(b);
        }
    }
}

void TextureColorChangeHelper::ConvertRGBtoGray(const unsigned char* colour, unsigned char* grey)
{
    if (!HasColourChannels()) {
        std::fputs("Failed to run ConvertRGBtoGray in TextureColorChanagerHelper. Number of channel is not applicable "
                   "for this function.\n",
                   stderr);
        return;
    }
    const int channels = Channels();
    for (int row = 0; row < m_height; ++row) {
        const unsigned char* in = colour + size_t(row) * size_t(m_pitch);
        unsigned char* out = grey + size_t(row) * size_t(m_width);
        for (int x = 0; x < m_width; ++x) {
            const unsigned char* p = in + size_t(x) * channels;
            out[x] = clampByte(int(float(p[0] + p[1] + p[2]) / 3.0f));
        }
    }
}

void TextureColorChangeHelper::EqualizeHistogram(unsigned char* grey)
{
    uint64_t cdf[256] = {};
    const size_t count = size_t(m_width) * size_t(m_height);
    for (size_t i = 0; i < count; ++i)
        ++cdf[grey[i]];
    for (int k = 1; k < 256; ++k)
        cdf[k] += cdf[k - 1];
    if (cdf[255] == 0)
        return;
    const float scale = 255.0f / float(cdf[255]);
    for (size_t i = 0; i < count; ++i)
        grey[i] = clampByte(int(float(cdf[grey[i]]) * scale));
}

void TextureColorChangeHelper::ApplyContrastGamma(unsigned char* grey, int centre, float contrast, float gamma)
{
    const float exponent = 1.0f / gamma;
#pragma omp parallel for schedule(static, 1)
    for (int row = 0; row < m_height; ++row) {
        unsigned char* line = grey + size_t(row) * size_t(m_width);
        for (int x = 0; x < m_width; ++x) {
            const int t = int(float(int(line[x]) - centre) * contrast + float(centre)) & 0xFF;
            line[x] = clampByte(int(std::pow(float(t) / 255.0f, exponent) * 255.0f));
        }
    }
}

void TextureColorChangeHelper::ConvertGrayToBGR(const unsigned char* grey, unsigned char* colour)
{
    if (!HasColourChannels()) {
        std::fputs("Failed to run ConvertGrayToBGR in TextureColorChanagerHelper. Number of channel is not applicable "
                   "for this function.\n",
                   stderr);
        return;
    }
    const int channels = Channels();
    for (int row = 0; row < m_height; ++row) {
        const unsigned char* in = grey + size_t(row) * size_t(m_width);
        unsigned char* out = colour + size_t(row) * size_t(m_pitch);
        for (int x = 0; x < m_width; ++x) {
            unsigned char* q = out + size_t(x) * channels;
            q[0] = q[1] = q[2] = in[x];
        }
    }
}

void TextureColorChangeHelper::AdjustGray_ThirdFilter(unsigned char* colour, int value)
{
    if (!HasColourChannels()) {
        std::fputs("Failed to run AdjustGray_ThirdFilter in TextureColorChanagerHelper. Wrong number of channels in "
                   "_dst_img.\n",
                   stderr);
        return;
    }
    const int channels = Channels();
#pragma omp parallel for schedule(static, 1)
    for (int row = 0; row < m_height; ++row) {
        unsigned char* out = colour + size_t(row) * size_t(m_pitch);
        for (int x = 0; x < m_width; ++x) {
            unsigned char* q = out + size_t(x) * channels;
            for (int c = 0; c < 3; ++c)
                q[c] = clampByte(int(q[c]) - value);
        }
    }
}

bool TextureColorChangeHelper::ChangeColor(int intensity, int adjustGray)
{
    if (!m_valid)
        return false;
    std::vector<unsigned char> grey(size_t(m_width) * size_t(m_height));
    DeSaturation(m_source, m_destination);
    ConvertRGBtoGray(m_destination, grey.data());
    EqualizeHistogram(grey.data());
    const int centre = 100 - intensity;
    const float contrast = float(255 - centre) / 255.0f;
    const float gamma = float((100.0 - double(intensity + 50) * 0.5) / 10.0);
    ApplyContrastGamma(grey.data(), centre, contrast, gamma);
    ConvertGrayToBGR(grey.data(), m_destination);
    AdjustGray_ThirdFilter(m_destination, -adjustGray);
    return true;
}

bool TextureColorChangeHelper::ChangeColorAndTint(int red, int green, int blue, int intensity, int adjustGray)
{
    if (!ChangeColor(intensity, adjustGray))
        return false;
    if (!HasColourChannels())
        return true;
    const float fb = float(blue) / 255.0f;
    const float fg = float(green) / 255.0f;
    const float fr = float(red) / 255.0f;
    const int channels = Channels();
#pragma omp parallel for schedule(static, 1)
    for (int row = 0; row < m_height; ++row) {
        unsigned char* out = m_destination + size_t(row) * size_t(m_pitch);
        for (int x = 0; x < m_width; ++x) {
            unsigned char* q = out + size_t(x) * channels;
            q[0] = clampByte(int(float(q[0]) * fb));
            q[1] = clampByte(int(float(q[1]) * fg));
            q[2] = clampByte(int(float(q[2]) * fr));
        }
    }
    return true;
}

SeamlessTextureHelper::SeamlessTextureHelper()
{
    horizontalMask = loadMask(QStringLiteral("Preferences/Horizontal.png"));
    verticalMask = loadMask(QStringLiteral("Preferences/vertical.png"));
    // The blend reads the masks as 1024 x 1024 pixels of 3 bytes.
    for (FIBITMAP** mask : { &horizontalMask, &verticalMask }) {
        if (!*mask)
            continue;
        FIBITMAP* converted = FreeImage_ConvertTo24Bits(*mask);
        FreeImage_Unload(*mask);
        *mask = nullptr;
        if (converted && (FreeImage_GetWidth(converted) != kWorkSide || FreeImage_GetHeight(converted) != kWorkSide)) {
            FIBITMAP* scaled = FreeImage_Rescale(converted, kWorkSide, kWorkSide, FILTER_BILINEAR);
            FreeImage_Unload(converted);
            converted = scaled;
        }
        *mask = converted;
    }
}

SeamlessTextureHelper::~SeamlessTextureHelper()
{
    if (horizontalMask)
        FreeImage_Unload(horizontalMask);
    if (verticalMask)
        FreeImage_Unload(verticalMask);
}

bool SeamlessTextureHelper::MakeSeamless(int sourceWidth, int sourceHeight, int /*sourceBits*/,
                                         const unsigned char* source, int outputWidth, int outputHeight,
                                         int /*outputBits*/, unsigned char* output)
{
    if (!source || !output || !horizontalMask || !verticalMask || sourceWidth <= 0 || sourceHeight <= 0
        || outputWidth <= 0 || outputHeight <= 0)
        return false;
    FIBITMAP* wrapped = FreeImage_ConvertFromRawBits(const_cast<BYTE*>(source), sourceWidth, sourceHeight,
                                                     sourceWidth * 3, 24, 0xFF0000, 0x00FF00, 0x0000FF, FALSE);
    if (!wrapped)
        return false;
    FIBITMAP* a = FreeImage_Rescale(wrapped, kWorkSide, kWorkSide, FILTER_BILINEAR);
    FreeImage_Unload(wrapped);
    if (!a)
        return false;
    std::vector<unsigned char> b(size_t(kWorkPitch) * kWorkSide);
    for (int row = 0; row < kWorkSide; ++row) {
        const BYTE* in = FreeImage_GetScanLine(a, row);
        unsigned char* out = b.data() + size_t((row + kWorkSide / 2) % kWorkSide) * kWorkPitch;
        for (int column = 0; column < kWorkSide; ++column)
            std::memcpy(out + size_t((column + kWorkSide / 2) % kWorkSide) * 3, in + size_t(column) * 3, 3);
    }
    for (int row = 0; row < kWorkSide; ++row) {
        const BYTE* in = FreeImage_GetScanLine(a, row);
        const BYTE* h = FreeImage_GetScanLine(horizontalMask, row);
        const BYTE* v = FreeImage_GetScanLine(verticalMask, row);
        unsigned char* out = b.data() + size_t(row) * kWorkPitch;
        for (int column = 0; column < kWorkSide; ++column) {
            const double x = double(std::max(h[column * 3], v[column * 3])) / 255.0;
            for (int c = 0; c < 3; ++c) {
                unsigned char& value = out[column * 3 + c];
                value = clampByte(int(double(value) * (1.0 - x) + double(in[column * 3 + c]) * x));
            }
        }
    }
    FreeImage_Unload(a);
    FIBITMAP* blended = FreeImage_ConvertFromRawBits(b.data(), kWorkSide, kWorkSide, kWorkPitch, 24, 0xFF0000,
                                                     0x00FF00, 0x0000FF, FALSE);
    if (!blended)
        return false;
    FIBITMAP* result = FreeImage_Rescale(blended, outputWidth, outputHeight, FILTER_BILINEAR);
    FreeImage_Unload(blended);
    if (!result)
        return false;
    // Row by row, so output widths whose rows are padded in the bitmap come out right too.
    for (int row = 0; row < outputHeight; ++row)
        std::memcpy(output + size_t(row) * size_t(outputWidth) * 3, FreeImage_GetScanLine(result, row),
                    size_t(outputWidth) * 3);
    FreeImage_Unload(result);
    return true;
}

} // namespace Tessaly
