// The arrangement page's offset and orientation fields.

#include "PatternEditor/Pattern.h"

namespace Tessaly {

void Pattern::SetArrangementOffset(float offset)
{
    arrangement.offset = offset;
    Draped = false;
    Reset3DPosition(false);
}

void Pattern::SetArrangementOrientation(float degrees)
{
    arrangement.orientation = degrees;
    Draped = false;
    Reset3DPosition(false);
}

int32_t Pattern::GetArrangementOrientationPageValue() const
{
    return int32_t(arrangement.orientation) + 180;
}

void Pattern::SetArrangementOrientationPageValue(float value)
{
    SetArrangementOrientation(value - 180.0f);
}

} // namespace Tessaly
