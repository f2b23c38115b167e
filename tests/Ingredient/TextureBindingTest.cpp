#include <GL/glew.h>

#include "Ingredient/Image.h"
#include "Ingredient/Texture.h"
#include "Support/GLTestContext.h"
#include "Support/LibraryFixture.h"
#include "Support/PictureFolder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

class TextureBindingTest : public LibraryFixture
{
protected:
    // The texture matrix of unit 0 applied to (x, y, 0, 1).
    static std::array<float, 2> TextureMatrixTimes(float x, float y)
    {
        glActiveTexture(GL_TEXTURE0);
        GLfloat m[16] = {};
        glGetFloatv(GL_TEXTURE_MATRIX, m);
        return { m[0] * x + m[4] * y + m[12], m[1] * x + m[5] * y + m[13] };
    }

    PictureFolder pictures;
};

TEST_F(TextureBindingTest, BindingLoadsTheRepeatSizeAndAngleIntoTheTextureMatrix)
{
    GLTestContext gl;
    TESSALYNE_REQUIRE_GL(gl);
    struct Case
    {
        int kind;
        bool bound;
    };
    for (const Case c : { Case { Texture::ColorTexture, true }, Case { Texture::OpacityMap, true },
                          Case { Texture::SpecularMap, false }, Case { Texture::EmissionMap, false } }) {
        SCOPED_TRACE(c.kind);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glBindTexture(GL_TEXTURE_2D, 0);
        Texture texture(pictures.Add(QStringLiteral("silk.png")), QString());
        ASSERT_NE(texture.image, nullptr);
        texture.kind = c.kind;
        texture.scaleX = 20.0f;
        texture.scaleY = 10.0f;
        texture.SetRotation(90.0f);
        texture.Bind(0);
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        const std::array<float, 2> p = TextureMatrixTimes(0.0f, 20.0f);
        if (c.bound) {
            EXPECT_NE(bound, 0);
            EXPECT_EQ(GLuint(bound), texture.image->textureName);
            EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_TRUE);
            // Turned back by 90 degrees, then divided by the repeat: 20 along y is one repeat in x.
            EXPECT_NEAR(p[0], 1.0f, 1e-6f);
            EXPECT_NEAR(p[1], 0.0f, 1e-6f);
        } else {
            EXPECT_EQ(bound, 0);
            EXPECT_NEAR(p[0], 0.0f, 1e-6f);
            EXPECT_NEAR(p[1], 20.0f, 1e-6f);
        }
        glDisable(GL_TEXTURE_2D);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(TextureBindingTest, AZeroRepeatSizeLeavesTheMatrixFinite)
{
    GLTestContext gl;
    TESSALYNE_REQUIRE_GL(gl);
    Texture texture(pictures.Add(QStringLiteral("flat.png")), QString());
    texture.scaleX = 0.0f;
    texture.scaleY = 4.0f;
    texture.Bind(0);
    const std::array<float, 2> p = TextureMatrixTimes(3.0f, 8.0f);
    EXPECT_TRUE(std::isfinite(p[0]));
    EXPECT_NEAR(p[0], 3.0f, 1e-6f);
    EXPECT_NEAR(p[1], 2.0f, 1e-6f);
    glDisable(GL_TEXTURE_2D);
}

} // namespace
