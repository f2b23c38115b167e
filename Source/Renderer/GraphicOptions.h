#pragma once
// The user's graphics choices, one record for the whole process. Filled at start-up from the
// "Graphic Option" settings before the main window exists; the renderer and the 3D window's
// OpenGL format read it.

#include <QByteArray>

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

// ---- OpenGL capabilities, known once a context is current ----
// The extension loader is initialised.
extern bool glExtensionsReady;
// Vertex shaders, fragment shaders and shader objects are all supported.
extern bool glslAvailable;
extern bool geometryShader4Available;
extern bool gpuShader4Available;

// Initialises the extension loader once and prints the driver's identity; true when it is ready.
// Needs a current context.
bool InitializeGLExtensions();
// Whether the OpenGL Shading Language can be used, printing what is missing. Needs a current context.
bool CheckGLSLSupport();
// The driver's renderer string as the report printed it ("" before the report): the graphics card
// name of the crash and error reports.
QByteArray GLRendererName();
// Whether an OpenGL context is current on this thread.
bool IsGLContextCurrent();
// Whether one blank-separated word of the extension string equals the name.
bool IsExtensionListed(const char* extensions, const char* name);

} // namespace Tessaly
