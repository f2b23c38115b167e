#pragma once
// The process-wide record of the user's graphics choices; every drawing path reads it.

#include <cstdint>

namespace Tessaly {

class GraphicOptions
{
public:
    // Made on first use with every field clear; never freed.
    static GraphicOptions& Instance();

    bool viewShadow = false;
    bool useShader = false;
    // Render meshes make vertex and index buffer objects; otherwise they draw from client memory.
    bool useVBOs = false;
    bool useNormalBump = false;
    int32_t samples = 0;
    bool turnOffOption = false;
};

} // namespace Tessaly
