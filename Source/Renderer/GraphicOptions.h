#pragma once
// The user's graphics choices, one record for the whole process. Filled at start-up from the
// "Graphic Option" settings before the main window exists; the renderer and the 3D window's
// OpenGL format read it.

#include <cstdint>

namespace Tessaly {

class GraphicOptions
{
public:
    // Made on first use with everything off and 0 samples; never freed.
    static GraphicOptions& Instance();

    bool viewShadow = false;
    bool useShader = false;
    bool useVBOs = false;
    bool useNormalBump = false;
    // Anti-aliasing samples: 0, 2, 4, 8, 16 or 32.
    std::int32_t samples = 0;
    // The user asked not to see the graphic-options dialog at start-up.
    bool turnOffOption = false;
};

} // namespace Tessaly
