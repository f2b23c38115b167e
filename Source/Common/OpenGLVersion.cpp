// GLEW only: Qt's OpenGL headers must not meet it in one file.
#include <GL/glew.h>

#include "Common/OpenGLVersion.h"

namespace Tessaly {

bool CheckOpenGLVersion()
{
    glewExperimental = GL_TRUE;
    const GLenum result = glewInit();
    // GLEW loads the core entry points before it looks for GLX: a missing GLX display is not a failure.
    if (result != GLEW_OK && result != GLEW_ERROR_NO_GLX_DISPLAY)
        return false;
    return GLEW_VERSION_1_1 && GLEW_VERSION_1_2 && GLEW_VERSION_1_3;
}

} // namespace Tessaly
