#pragma once

#include "Ingredient/Element.h"

namespace Tessaly {

// A body measure or tape of the avatar.
class Measure : public Element
{
public:
    Measure() = default;

    bool shown = true;
};

inline bool GetMeasureShown(const Measure* measure)
{
    return measure->shown;
}

inline void SetMeasureShown(Measure* measure, bool value)
{
    measure->shown = value;
}

} // namespace Tessaly
