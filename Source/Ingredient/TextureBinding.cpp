// GLEW only: Qt's OpenGL headers must not meet it in one file.
#include <GL/glew.h>

// A texture on an OpenGL texture unit, for drawing without shaders.

#include "Ingredient/Image.h"
#include "Ingredient/Texture.h"

namespace Tessaly {

namespace {

bool IsBoundWithoutShader(int32_t kind)
{
    switch (kind) {
    case Texture::ColorTexture:
    case Texture::DiffuseMap:
    case Texture::AmbientMap:
    case Texture::NormalMap:
    case Texture::OpacityMap:
        return true;
    default:
        return false;
    }
}

} // namespace

void Texture::Apply()
{
    if (!image) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    const GLuint name = image->EnsureTextureName();
    if (name == 0)
        return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, borderColor);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
}

void Texture::Bind(unsigned unit)
{
    if (!IsBoundWithoutShader(kind))
        return;
    glActiveTexture(GL_TEXTURE0 + unit);
    Apply();
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    // A zero repeat size would fill the matrix with infinities: that axis is left unscaled.
    glScalef(scaleX != 0.0f ? 1.0f / scaleX : 1.0f, scaleY != 0.0f ? 1.0f / scaleY : 1.0f, 1.0f);
    glRotatef(-rotation, 0.0f, 0.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

} // namespace Tessaly
