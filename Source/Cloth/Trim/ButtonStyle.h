#pragma once
// Button-head and buttonhole styles.

#include "PatternEditor/FabricShape2D.h"

namespace Tessaly {

class ButtonStyleBase : public FabricShape2D
{
public:
    ButtonStyleBase() { type = 17; }

    bool isButtonHead = true;
};

class ButtonHeadStyle : public ButtonStyleBase
{
public:
    ButtonHeadStyle() { type = 51; }
};

class ButtonHoleStyle : public ButtonStyleBase
{
public:
    ButtonHoleStyle()
    {
        type = 52;
        isButtonHead = false;
    }
};

using ButtonHeadStyleLibrary = ElementVector<ButtonHeadStyle*>;
using ButtonHoleStyleLibrary = ElementVector<ButtonHoleStyle*>;

} // namespace Tessaly
