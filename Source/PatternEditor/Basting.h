#pragma once

#include "Ingredient/Element.h"

namespace Tessaly {

// A tack joining two garment points (or a garment point and the avatar).
class Basting : public Element
{
public:
    Basting() = default;
};

class Tack : public Basting
{
public:
    Tack() = default;
};

} // namespace Tessaly
