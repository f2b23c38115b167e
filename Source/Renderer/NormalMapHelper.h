#pragma once
// The normal-map filter: turns a picture's brightness into surface normals (blue-ish pictures
// whose red and green carry the slope), for the generated normal maps of fabric textures.

#include <cstdint>

struct FIBITMAP;

namespace Tessaly {

class NormalMapHelper
{
public:
    NormalMapHelper() = default;
    virtual ~NormalMapHelper();
    NormalMapHelper(const NormalMapHelper&) = delete;
    NormalMapHelper& operator=(const NormalMapHelper&) = delete;

    // Mode 1 on a 32-bit bitmap, in place; strength 1 gives steeper slopes than 0. Alpha stays.
    void ApplyToBitmap(int mode, FIBITMAP* bitmap, int strength);
    // The normal map of 24-bit pixels into a new width x height x 3 buffer that the caller takes
    // over (delete[]); null on a missing source or a picture smaller than 2 x 2.
    unsigned char* Generate(int mode, const unsigned char* pixels, int strength, int width, int height, int bits,
                            int pitch);

    unsigned char* buffer = nullptr;
    int mode = 0;
    int filter = 3;
};

} // namespace Tessaly
