#pragma once

#include "Ingredient/ElementVector.h"

namespace Tessaly {

// A pin holding a pattern point in place.
class Pin : public Element
{
public:
    Pin() { type = 35; }

    int groupNumber = 0;
};

using PinList = SuperVector<Pin*>;

} // namespace Tessaly
