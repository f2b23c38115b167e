#pragma once
// A small offscreen frame for the drawing tests of the pattern marks.

#include <GL/glew.h>

#include "Support/GLTestContext.h"
#include "Support/OffscreenFrame.h"

#include <array>
#include <memory>

#include <gtest/gtest.h>

namespace Tessaly::Test {

// Pixel units in a 32 x 32 frame; the current colour is green and the line width 7 before a draw,
// so a draw that leaks either is caught.
class MarkDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (GLTestContext::noDisplay())
            GTEST_SKIP() << "no display: run through scripts/test for the OpenGL tests";
        gl = std::make_unique<GLTestContext>();
        ASSERT_TRUE(gl->isValid()) << gl->error().toStdString();
        frame = std::make_unique<Tessaly::Test::OffscreenFrame>(kSize);
        ASSERT_TRUE(frame->IsComplete());
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, kSize, 0.0, kSize, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor3f(0.0f, 1.0f, 0.0f);
        glLineWidth(7.0f);
    }
    void TearDown() override { frame.reset(); }

    // R, G, B of the pixel whose lower-left corner is (x, y).
    std::array<int, 3> Pixel(int x, int y) const
    {
        unsigned char rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return { rgba[0], rgba[1], rgba[2] };
    }
    void ExpectStateRestored() const
    {
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, 1);
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, 0);
        float colour[4] = {};
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(colour[1], 1.0f);
        float width = 0.0f;
        glGetFloatv(GL_LINE_WIDTH, &width);
        EXPECT_EQ(width, 7.0f);
    }

    static constexpr int kSize = 32;
    std::unique_ptr<GLTestContext> gl;
    std::unique_ptr<Tessaly::Test::OffscreenFrame> frame;
};

} // namespace Tessaly::Test
