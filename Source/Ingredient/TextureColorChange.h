#pragma once
// Pixel work on caller-owned 8-bit-per-channel buffers (blue, green, red[, alpha] per pixel):
// the grey pipeline of the desaturated fabric look, its tint, the RGB/HSL conversions, and the
// seamless tiling of camera frames.

#include <cstdint>

struct FIBITMAP;

namespace Tessaly {

struct HSLColor
{
    double hue = 0.0;
    double lightness = 0.0;
    double saturation = 0.0;
};

HSLColor ConvertRGBtoHSL(int red, int green, int blue);
void ConvertHSLtoRGB(const HSLColor& colour, int& red, int& green, int& blue);

class TextureColorChangeHelper
{
public:
    // Valid only with a destination of exactly height x pitch bytes; source may equal destination.
    TextureColorChangeHelper(const unsigned char* source, unsigned char* destination, int destinationSize,
                             int width, int height, int pitch, int bitsPerPixel);
    virtual ~TextureColorChangeHelper();
    TextureColorChangeHelper(const TextureColorChangeHelper&) = delete;
    TextureColorChangeHelper& operator=(const TextureColorChangeHelper&) = delete;

    bool IsValid() const { return m_valid; }
    // The grey pipeline into the destination; false only for an invalid helper.
    bool ChangeColor(int intensity, int adjustGray);
    // ChangeColor, then every pixel multiplied by the colour (0-255 each).
    bool ChangeColorAndTint(int red, int green, int blue, int intensity, int adjustGray);

    void DeSaturation(const unsigned char* source, unsigned char* destination);
    void ConvertRGBtoGray(const unsigned char* colour, unsigned char* grey);
    void EqualizeHistogram(unsigned char* grey);
    void ApplyContrastGamma(unsigned char* grey, int centre, float contrast, float gamma);
    void ConvertGrayToBGR(const unsigned char* grey, unsigned char* colour);
    void AdjustGray_ThirdFilter(unsigned char* colour, int value);

private:
    int Channels() const { return m_bitsPerPixel / 8; }
    bool HasColourChannels() const { return Channels() == 3 || Channels() == 4; }

    const unsigned char* m_source = nullptr;
    unsigned char* m_destination = nullptr;
    int m_destinationSize = 0;
    int m_width = 0;
    int m_height = 0;
    int m_bitsPerPixel = 0;
    int m_pitch = 0;
    bool m_valid = false;
};

// Makes camera frames tileable: the frame shifted by half its size, blended with the unshifted one
// under the two shipped masks.
class SeamlessTextureHelper
{
public:
    SeamlessTextureHelper();
    virtual ~SeamlessTextureHelper();
    SeamlessTextureHelper(const SeamlessTextureHelper&) = delete;
    SeamlessTextureHelper& operator=(const SeamlessTextureHelper&) = delete;

    // Source and output are 24-bit buffers with rows of exactly width x 3 bytes; they may be the
    // same buffer. False, with the output untouched, without source or masks.
    bool MakeSeamless(int sourceWidth, int sourceHeight, int sourceBits, const unsigned char* source, int outputWidth,
                      int outputHeight, int outputBits, unsigned char* output);

    FIBITMAP* horizontalMask = nullptr;
    FIBITMAP* verticalMask = nullptr;
};

} // namespace Tessaly
