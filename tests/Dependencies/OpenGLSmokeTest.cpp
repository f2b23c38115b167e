#include "Support/GLTestContext.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <gtest/gtest.h>

using Tessaly::Test::GLTestContext;

TEST(OpenGLSmoke, ContextIsAtLeastVersion13WithGlewLoaded)
{
    GLTestContext gl;
    TESSALYNE_REQUIRE_GL(gl);

    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    int major = 0, minor = 0;
    ASSERT_EQ(sscanf(version, "%d.%d", &major, &minor), 2) << version;
    EXPECT_TRUE(major > 1 || (major == 1 && minor >= 3)) << version;
    EXPECT_TRUE(GLEW_VERSION_1_3);
    EXPECT_NE(glGenBuffers, nullptr);
}

TEST(OpenGLSmoke, FixedFunctionDrawingReachesAFramebuffer)
{
    GLTestContext gl;
    TESSALYNE_REQUIRE_GL(gl);

    ASSERT_TRUE(GLEW_EXT_framebuffer_object || GLEW_VERSION_3_0);
    GLuint framebuffer = 0, colour = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 16, 16);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));

    glViewport(0, 0, 16, 16);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, 1, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1.f, 0.f, 0.f);
    glBegin(GL_QUADS);
    glVertex2f(0.f, 0.f);
    glVertex2f(1.f, 0.f);
    glVertex2f(1.f, 1.f);
    glVertex2f(0.f, 1.f);
    glEnd();
    unsigned char pixel[4] = {};
    glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &colour);
    glDeleteFramebuffers(1, &framebuffer);
}
