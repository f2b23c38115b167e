#pragma once
// The cloth solver's parameter block, copied for every garment-cloth step.

#include "Ingredient/WindProperty.h"

#include <array>

namespace Tessaly {

class DeforTessalProperty
{
public:
    DeforTessalProperty() = default;
    DeforTessalProperty(const DeforTessalProperty&) = default;
    DeforTessalProperty& operator=(const DeforTessalProperty&) = default;
    virtual ~DeforTessalProperty() = default;

    std::array<float, 14> parameters {};
    std::array<bool, 8> flags {};
    int mode = 0;
    bool modeFlag = false;
    WindProperty wind;
    bool lastFlag = false;
    int lastValue = 0;
};

} // namespace Tessaly
