#pragma once

#include "Ingredient/Element.h"

namespace Tessaly {

// A pin holding a pattern point in place.
class Pin : public Element
{
public:
    Pin() { type = 35; }

    int groupNumber = 0;
};

} // namespace Tessaly
