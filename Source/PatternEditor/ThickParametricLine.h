#pragma once
// Lines with a width that run along an outline: top-stitches, hems and seam allowances.

#include "Ingredient/ElementVector.h"

#include <cstdint>

namespace Tessaly {

class ThickParametricLine : public Element
{
public:
    ThickParametricLine() = default;

    // 1 hem, 3 stitch, 4 seam allowance, 5 seam-line stitch.
    int32_t kind = 3;
};

class ThickParametricLineList : public SuperVector<ThickParametricLine*>
{
public:
    using SuperVector<ThickParametricLine*>::SuperVector;
};

} // namespace Tessaly
