#pragma once

#include "Ingredient/ElementVector.h"

struct FIBITMAP;

namespace Tessaly {

// A loaded picture shared by textures, thumbnails and the background.
class Image : public Element
{
public:
    Image() = default;

    QString filePath;
    bool isLoaded = false;
};

class ImageLibrary : public ElementVector<Image*>
{
public:
    using ElementVector<Image*>::ElementVector;
};

// Shrinks a bitmap whose width or height exceeds 4096 pixels so that its longer side is 4096,
// keeping the aspect ratio, with the given FreeImage filter; the input is released and the scale
// (4096 / longer side, or 1) reported. Gives the input itself when it fits; null when rescaling
// fails, with the input left alone.
FIBITMAP* LimitImageSize(FIBITMAP* bitmap, float& scale, int filter);

} // namespace Tessaly
