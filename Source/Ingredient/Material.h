#pragma once

#include "Ingredient/Element.h"

#include <vector>

namespace Tessaly {

class Texture;

// The visual description of one face of a fabric.
class Material : public Element
{
public:
    Material() { type = 38; }

    std::vector<Texture*> textures;
};

} // namespace Tessaly
