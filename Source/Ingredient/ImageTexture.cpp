// GLEW only: Qt's OpenGL headers must not meet it in one file.
#include <GL/glew.h>

// The upload of a picture into an OpenGL texture object.

#include "Ingredient/Image.h"

#include <QImage>
#include <QImageReader>

namespace Tessaly {

unsigned Image::EnsureTextureName()
{
    if (textureName != 0 && glIsTexture(textureName))
        return textureName;
    // A name of another (or a lost) context is not ours to delete.
    textureName = 0;
    if (!isLoaded || filePath.isEmpty() || width <= 0 || height <= 0)
        return 0;
    QImageReader reader(filePath);
    reader.setAutoTransform(false);
    QImage picture = reader.read();
    if (picture.isNull())
        return 0;
    if (picture.width() != width || picture.height() != height)
        picture = picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Row 0 of a texture is the bottom of the picture.
    picture = picture.convertToFormat(QImage::Format_RGBA8888).mirrored(false, true);

    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0)
        return 0;
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.constBits());
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    textureName = name;
    return textureName;
}

} // namespace Tessaly
