#pragma once

#include "PatternEditor/FabricShape2D.h"

namespace Tessaly {

// A print (graphic) placed on a pattern.
class PrintTexture : public FabricShape2D
{
public:
    PrintTexture() { Init(false, 24); }

    // The face of the piece the print lies on (1 or 2); turning the piece over swaps them.
    int32_t side = 0;
};

} // namespace Tessaly
