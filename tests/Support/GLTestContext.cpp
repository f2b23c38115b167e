#include "Support/GLTestContext.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>

namespace Tessaly::Test {

// In a file of its own: GLEW and Qt's OpenGL headers do not mix in one translation unit.
QString initialiseGlew();

GLTestContext::GLTestContext()
{
    if (noDisplay()) {
        m_error = "no display";
        return;
    }
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);

    m_surface = std::make_unique<QOffscreenSurface>();
    m_surface->setFormat(format);
    m_surface->create();
    if (!m_surface->isValid()) {
        m_error = "cannot create an offscreen surface";
        return;
    }
    m_context = std::make_unique<QOpenGLContext>();
    m_context->setFormat(format);
    if (!m_context->create()) {
        m_error = "cannot create an OpenGL context";
        return;
    }
    if (!m_context->makeCurrent(m_surface.get())) {
        m_error = "cannot make the OpenGL context current";
        return;
    }
    m_error = initialiseGlew();
    if (!m_error.isEmpty())
        return;
    m_valid = true;
}

GLTestContext::~GLTestContext()
{
    if (m_context && m_valid)
        m_context->doneCurrent();
}

bool GLTestContext::noDisplay()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen")
        || QGuiApplication::platformName() == QLatin1String("minimal");
}

} // namespace Tessaly::Test
