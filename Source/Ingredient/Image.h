#pragma once

#include "Ingredient/ElementVector.h"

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

} // namespace Tessaly
