#pragma once

#include "Ingredient/Element.h"

namespace Tessaly {

class Image;

// An image placed on a material (kind 0 colour, 4 normal map).
class Texture : public Element
{
public:
    Texture() = default;

    int kind = 0;
    QString filePath;
    Image* image = nullptr;
};

} // namespace Tessaly
