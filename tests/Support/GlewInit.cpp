#include <GL/glew.h>

#include <QString>

namespace Tessaly::Test {

QString initialiseGlew()
{
    glewExperimental = GL_TRUE;
    const GLenum result = glewInit();
    // GLEW loads the core entry points before it looks for GLX, so a missing GLX display is not fatal.
    if (result != GLEW_OK && result != GLEW_ERROR_NO_GLX_DISPLAY)
        return QString("glewInit failed: %1").arg(reinterpret_cast<const char*>(glewGetErrorString(result)));
    return QString();
}

} // namespace Tessaly::Test
