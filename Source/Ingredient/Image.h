#pragma once

#include "Ingredient/ElementVector.h"

#include <QString>

struct FIBITMAP;

namespace Tessaly {

// A loaded picture shared by textures, thumbnails and the background.
class Image : public Element
{
public:
    Image() = default;

    // Reads the picture file (decoded by the image readers, never run); false when it is missing or
    // unreadable, with the image left as it was.
    bool Load(const QString& path);
    // Real-world size of the picture: width and height over the horizontal resolution.
    float GetWidthMM() const;
    float GetHeightMM() const;

    QString filePath;
    bool isLoaded = false;
    int width = 0;
    int height = 0;
    // Dots per metre; 0 when the file tells none.
    uint32_t resolution = 0;
    // The factor by which an oversized picture was shrunk on loading.
    float loadScale = 1.0f;
    // Modification time of the file when it was read, in milliseconds since the epoch.
    qint64 modifiedTime = 0;

    // ---- OpenGL texture object ----
    // Deletes the texture object when a context is current.
    ~Image() override;
    // The picture as a mipmapped 2D texture of the current context. Pictures are read before any
    // context exists, so the upload happens on first use (and again when the context no longer
    // knows the name). 0 when it cannot be made.
    unsigned EnsureTextureName();
    unsigned textureName = 0;
};

class ImageLibrary : public ElementVector<Image*>
{
public:
    using ElementVector<Image*>::ElementVector;

    // The image already loaded from path (compared ignoring case, with the same modification time),
    // else a newly loaded and appended one; -1 when the file cannot be read.
    int FindOrLoad(const QString& path, bool forceNew = false);
};

} // namespace Tessaly
