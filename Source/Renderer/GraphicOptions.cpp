// GLEW before any OpenGL header.
#include <GL/glew.h>

#include "Renderer/GraphicOptions.h"

#include <cstdio>
#include <cstring>

namespace Tessaly {

bool glExtensionsReady = false;
bool glslAvailable = false;
bool geometryShader4Available = false;
bool gpuShader4Available = false;

namespace {

QByteArray& rendererName()
{
    static QByteArray* name = new QByteArray;
    return *name;
}

const char* glText(GLenum which)
{
    const GLubyte* text = glGetString(which);
    return text ? reinterpret_cast<const char*>(text) : "";
}

} // namespace

GraphicOptions& GraphicOptions::Instance()
{
    static GraphicOptions* options = new GraphicOptions;
    return *options;
}

bool IsExtensionListed(const char* extensions, const char* name)
{
    if (!extensions || !name || !*name)
        return false;
    const size_t length = std::strlen(name);
    for (const char* at = extensions; *at;) {
        while (*at == ' ')
            ++at;
        const char* end = at;
        while (*end && *end != ' ')
            ++end;
        if (size_t(end - at) == length && std::strncmp(at, name, length) == 0)
            return true;
        at = end;
    }
    return false;
}

bool InitializeGLExtensions()
{
    if (glExtensionsReady)
        return true;
    glExtensionsReady = true;
    glewExperimental = GL_TRUE;
    const GLenum result = glewInit();
    // GLEW loads the core entry points before it looks for GLX: a missing GLX display is not a failure.
    if (result != GLEW_OK && result != GLEW_ERROR_NO_GLX_DISPLAY) {
        std::printf("Error:%s\n", reinterpret_cast<const char*>(glewGetErrorString(result)));
        glExtensionsReady = false;
        return false;
    }
    rendererName() = QByteArray(glText(GL_RENDERER));
    std::printf("OpenGL Vendor: %s\n", glText(GL_VENDOR));
    std::printf("OpenGL Renderer: %s\n", glText(GL_RENDERER));
    std::printf("OpenGL Version: %s\n\n", glText(GL_VERSION));
    CheckGLSLSupport();
    return true;
}

bool CheckGLSLSupport()
{
    const char* extensions = glText(GL_EXTENSIONS);
    geometryShader4Available = IsExtensionListed(extensions, "GL_EXT_geometry_shader4");
    gpuShader4Available = IsExtensionListed(extensions, "GL_EXT_gpu_shader4");
    if (glslAvailable)
        return true;
    glslAvailable = true;
    if (!glExtensionsReady && !InitializeGLExtensions()) {
        glslAvailable = false;
        return false;
    }
    if (GLEW_VERSION_2_0)
        std::printf("OpenGL 2.0 (or higher) is available!\n");
    else if (GLEW_VERSION_1_5)
        std::printf("OpenGL 1.5 core functions are available\n");
    else if (GLEW_VERSION_1_4)
        std::printf("OpenGL 1.4 core functions are available\n");
    else if (GLEW_VERSION_1_3)
        std::printf("OpenGL 1.3 core functions are available\n");
    else if (GLEW_VERSION_1_2)
        std::printf("OpenGL 1.2 core functions are available\n");
    if (!IsExtensionListed(extensions, "GL_ARB_fragment_shader")) {
        std::printf("[WARNING] GL_ARB_fragment_shader extension is not available!\n");
        glslAvailable = false;
    }
    if (!IsExtensionListed(extensions, "GL_ARB_vertex_shader")) {
        std::printf("[WARNING] GL_ARB_vertex_shader extension is not available!\n");
        glslAvailable = false;
    }
    if (IsExtensionListed(extensions, "GL_ARB_shader_objects")) {
        std::printf(glslAvailable ? "[OK] OpenGL Shading Language is available!\n\n"
                                  : "[FAILED] OpenGL Shading Language is not available...\n\n");
    } else {
        std::printf("[WARNING] GL_ARB_shader_objects extension is not available!\n");
        glslAvailable = false;
        std::printf("[FAILED] OpenGL Shading Language is not available...\n\n");
    }
    std::fflush(stdout);
    return glslAvailable;
}

QByteArray GLRendererName()
{
    return rendererName();
}

} // namespace Tessaly
