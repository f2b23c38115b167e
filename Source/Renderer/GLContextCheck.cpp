// Kept apart from the GLEW users: Qt's OpenGL headers must not follow glew.h.
#include <QOpenGLContext>

#include "Renderer/GraphicOptions.h"

namespace Tessaly {

bool IsGLContextCurrent()
{
    return QOpenGLContext::currentContext() != nullptr;
}

} // namespace Tessaly
