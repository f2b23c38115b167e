// GLEW only: Qt's OpenGL headers must not meet it in one file.
#include <GL/glew.h>

// The upload of a picture into an OpenGL texture object.

#include "Ingredient/Image.h"

#include <FreeImage.h>

namespace Tessaly {

unsigned Image::EnsureTextureName()
{
    if (textureName != 0 && glIsTexture(textureName))
        return textureName;
    // A name of another (or a lost) context is not ours to delete.
    textureName = 0;
    if (!isLoaded || width <= 0 || height <= 0)
        return 0;

    FIBITMAP* bitmap = nullptr;
    const void* pixels = livePixels;
    GLenum format = GL_BGR;
    GLint internal = GL_RGB8;
    int uploadWidth = width;
    int uploadHeight = height;
    GLint alignment = 1;
    if (!pixels) {
        bitmap = DecodePixels();
        if (!bitmap)
            return 0;
        pixels = FreeImage_GetBits(bitmap);
        uploadWidth = int(FreeImage_GetWidth(bitmap));
        uploadHeight = int(FreeImage_GetHeight(bitmap));
        // Rows of FreeImage bitmaps start on 4-byte boundaries.
        alignment = 4;
        if (FreeImage_GetBPP(bitmap) == 32) {
            format = GL_BGRA;
            internal = GL_RGBA8;
        }
    }

    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name != 0) {
        glBindTexture(GL_TEXTURE_2D, name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        glTexImage2D(GL_TEXTURE_2D, 0, internal, uploadWidth, uploadHeight, 0, format, GL_UNSIGNED_BYTE, pixels);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    }
    if (bitmap)
        FreeImage_Unload(bitmap);
    textureName = name;
    return textureName;
}

} // namespace Tessaly
