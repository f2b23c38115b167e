#pragma once

#include "Ingredient/Element.h"

namespace Tessaly {

// A piping trim along a garment edge.
class Piping : public Element
{
public:
    Piping() { type = 49; }

    bool hidden = false;
};

inline bool GetPipingHidden(const Piping* piping)
{
    return piping->hidden;
}

} // namespace Tessaly
