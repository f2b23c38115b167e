#pragma once

#include "Ingredient/Element.h"

namespace Tessaly {

class Pattern;

// A piping trim along a garment edge.
class Piping : public Element
{
public:
    Piping() { type = 49; }

    bool hidden = false;
    // The piece the piping is drawn and picked as; not owned.
    Pattern* pattern = nullptr;
};

inline bool GetPipingHidden(const Piping* piping)
{
    return piping->hidden;
}

} // namespace Tessaly
