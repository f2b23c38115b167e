#pragma once

#include "Ingredient/ElementVector.h"

namespace Tessaly {

// A pin holding a pattern point in place.
class Pin : public Element
{
public:
    Pin() { type = 35; }

    // Selects every pin of the garment cloth's patterns that carries this pin's group number.
    void SelectPinGroup();

    int groupNumber = 0;
};

using PinList = SuperVector<Pin*>;

} // namespace Tessaly
