#pragma once

#include <QString>

#include <memory>

class QOpenGLContext;
class QOffscreenSurface;

namespace Tessaly::Test {

// A current OpenGL context (compatibility profile, as the program's views use) on the virtual
// display, with GLEW initialised. Construct it at the top of a test and check isValid().
class GLTestContext
{
public:
    GLTestContext();
    ~GLTestContext();

    bool isValid() const { return m_valid; }
    QString error() const { return m_error; }
    QOpenGLContext* context() const { return m_context.get(); }

    // True when the run has no display at all (offscreen platform): OpenGL tests skip then.
    static bool noDisplay();

private:
    std::unique_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QOpenGLContext> m_context;
    bool m_valid = false;
    QString m_error;
};

} // namespace Tessaly::Test

// Skips the test without a display; fails it when a display is there but no context can be made.
#define TESSALYNE_REQUIRE_GL(ctx)                                                                  \
    do {                                                                                           \
        if (::Tessaly::Test::GLTestContext::noDisplay())                                           \
            GTEST_SKIP() << "no display: run through scripts/test for the OpenGL tests";           \
        ASSERT_TRUE((ctx).isValid()) << (ctx).error().toStdString();                               \
    } while (0)
