#include "Renderer/NormalMapHelper.h"

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace Tessaly {

namespace {

// Writes the normals of a height field of width x height into rows of bytes (blue, green, red at
// the given pixel step), leaving other bytes of a pixel alone.
void writeNormals(const std::vector<float>& heights, int width, int height, int strength, unsigned char* out,
                  int pitch, int step)
{
    const float scale = strength != 0 ? 4.0f : 2.0f;
    const auto at = [&](int x, int y) {
        x = (x + width) % width;
        y = (y + height) % height;
        return heights[size_t(y) * size_t(width) + size_t(x)];
    };
    for (int y = 0; y < height; ++y) {
        unsigned char* row = out + size_t(y) * size_t(pitch);
        for (int x = 0; x < width; ++x) {
            // Sobel slopes; the picture tiles, so the edges wrap.
            const float dx = (at(x + 1, y - 1) + 2.0f * at(x + 1, y) + at(x + 1, y + 1))
                - (at(x - 1, y - 1) + 2.0f * at(x - 1, y) + at(x - 1, y + 1));
            const float dy = (at(x - 1, y + 1) + 2.0f * at(x, y + 1) + at(x + 1, y + 1))
                - (at(x - 1, y - 1) + 2.0f * at(x, y - 1) + at(x + 1, y - 1));
            float nx = -dx * scale;
            float ny = -dy * scale;
            float nz = 1.0f;
            const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
            nx /= length;
            ny /= length;
            nz /= length;
            unsigned char* p = row + size_t(x) * size_t(step);
            p[2] = static_cast<unsigned char>(std::clamp(int((nx * 0.5f + 0.5f) * 255.0f), 0, 255));
            p[1] = static_cast<unsigned char>(std::clamp(int((ny * 0.5f + 0.5f) * 255.0f), 0, 255));
            p[0] = static_cast<unsigned char>(std::clamp(int((nz * 0.5f + 0.5f) * 255.0f), 0, 255));
        }
    }
}

std::vector<float> heightsOf(const unsigned char* pixels, int width, int height, int pitch, int step)
{
    std::vector<float> heights(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = pixels + size_t(y) * size_t(pitch);
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = row + size_t(x) * size_t(step);
            heights[size_t(y) * size_t(width) + size_t(x)] = (0.114f * p[0] + 0.587f * p[1] + 0.299f * p[2]) / 255.0f;
        }
    }
    return heights;
}

} // namespace

NormalMapHelper::~NormalMapHelper()
{
    delete[] buffer;
}

void NormalMapHelper::ApplyToBitmap(int /*mode*/, FIBITMAP* bitmap, int strength)
{
    if (!bitmap) {
        std::fputs("Error occurs. NormalMapGenerator. _src_img is NULL!!!\n", stderr);
        return;
    }
    const int width = int(FreeImage_GetWidth(bitmap));
    const int height = int(FreeImage_GetHeight(bitmap));
    if (width < 2 || height < 2 || FreeImage_GetBPP(bitmap) != 32) {
        std::fputs("Error occurs, while generating the normal map on the NormalMapHelper!!! image width or height is "
                   "too small\n",
                   stderr);
        return;
    }
    const int pitch = int(FreeImage_GetPitch(bitmap));
    unsigned char* bits = FreeImage_GetBits(bitmap);
    const std::vector<float> heights = heightsOf(bits, width, height, pitch, 4);
    writeNormals(heights, width, height, strength, bits, pitch, 4);
}

unsigned char* NormalMapHelper::Generate(int /*mode*/, const unsigned char* pixels, int strength, int width,
                                         int height, int bits, int pitch)
{
    if (!pixels) {
        std::fputs("Error occurs. NormalMapGenerator. _src_img is NULL!!!\n", stderr);
        return nullptr;
    }
    const int step = bits / 8;
    if (width < 2 || height < 2 || step < 3 || pitch < width * step) {
        std::fputs("Error occurs, while generating the normal map on the NormalMapHelper!!! image width or height is "
                   "too small\n",
                   stderr);
        return nullptr;
    }
    delete[] buffer;
    buffer = new unsigned char[size_t(width) * size_t(height) * 3];
    const std::vector<float> heights = heightsOf(pixels, width, height, pitch, step);
    writeNormals(heights, width, height, strength, buffer, width * 3, 3);
    unsigned char* out = buffer;
    buffer = nullptr;
    return out;
}

} // namespace Tessaly
