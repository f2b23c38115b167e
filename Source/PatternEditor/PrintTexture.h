#pragma once

#include "PatternEditor/FabricShape2D.h"

namespace Tessaly {

// A print (graphic) placed on a pattern.
class PrintTexture : public FabricShape2D
{
public:
    PrintTexture() { Init(false, 24); }
};

} // namespace Tessaly
