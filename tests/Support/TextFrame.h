#pragma once
// An offscreen frame for the text and label drawing tests: 128 x 128 pixels, one world unit per
// pixel, cleared white, with a green current colour that a draw must not leak.

#include <GL/glew.h>

#include "Ingredient/Library.h"
#include "Support/GLTestContext.h"
#include "Support/OffscreenFrame.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace Tessaly::Test {

class TextFrameTest : public ::testing::Test
{
protected:
    static constexpr int kSize = 128;
    using Image = std::vector<unsigned char>;

    void SetUp() override
    {
        if (GLTestContext::noDisplay())
            GTEST_SKIP() << "no display: run through scripts/test for the OpenGL tests";
        gl = std::make_unique<GLTestContext>();
        ASSERT_TRUE(gl->isValid()) << gl->error().toStdString();
        frame = std::make_unique<Tessaly::Test::OffscreenFrame>(kSize);
        ASSERT_TRUE(frame->IsComplete());
        Ortho();
        Clear();
    }
    void TearDown() override { frame.reset(); }

    static void Ortho()
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, kSize, 0.0, kSize, -10.0, 10.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    static void Clear()
    {
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(0.0f, 1.0f, 0.0f);
        // Reading the colour makes Mesa store it where an attribute push looks; otherwise a push
        // right after it saves the colour before.
        float colour[4] = {};
        glGetFloatv(GL_CURRENT_COLOR, colour);
    }

    static Image Grab()
    {
        Image pixels(size_t(kSize * kSize * 4));
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    static std::array<int, 3> At(const Image& image, int x, int y)
    {
        const size_t i = size_t((y * kSize + x) * 4);
        return { image[i], image[i + 1], image[i + 2] };
    }
    // Pixels that are not the white background, within [x0, x1) x [y0, y1).
    static int Marked(const Image& image, int x0, int y0, int x1, int y1)
    {
        int marked = 0;
        for (int y = std::max(0, y0); y < std::min(kSize, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(kSize, x1); ++x) {
                const auto p = At(image, x, y);
                marked += (p[0] != 255 || p[1] != 255 || p[2] != 255) ? 1 : 0;
            }
        return marked;
    }
    static int Marked(const Image& image) { return Marked(image, 0, 0, kSize, kSize); }

    // The current colour is the green of Clear() and the stacks are back where they were.
    static void ExpectStateKept()
    {
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, 1);
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, 0);
        float colour[4] = {};
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(colour[0], 0.0f);
        EXPECT_EQ(colour[1], 1.0f);
    }

    std::unique_ptr<GLTestContext> gl;
    std::unique_ptr<Tessaly::Test::OffscreenFrame> frame;
};

// The frame with the Library's label fonts loaded and lengths shown in unit 3; both are put back
// afterwards, as a test may break the fonts.
class LabelFrameTest : public TextFrameTest
{
protected:
    void SetUp() override
    {
        TextFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TheLibrary().CreateTextObjects();
        TheLibrary().lengthUnit = 3;
    }
    void TearDown() override
    {
        TheLibrary().lengthUnit = 4;
        TheLibrary().CreateTextObjects();
        TextFrameTest::TearDown();
    }
};

} // namespace Tessaly::Test
