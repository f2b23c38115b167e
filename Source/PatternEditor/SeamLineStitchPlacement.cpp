#include "PatternEditor/SeamLineStitchPlacement.h"

#include <algorithm>

namespace Tessaly {

namespace {

float Wrap(float fraction)
{
    if (fraction > 1.0f)
        return fraction - 1.0f;
    if (fraction < 0.0f)
        return fraction + 1.0f;
    return fraction;
}

} // namespace

OutlineStretch StitchStretchOnSeamLine(float s, float e, bool forward, float a, float b)
{
    const float start = std::min(a, b);
    const float end = std::max(a, b);
    float span = forward ? e - s : s - e;
    if (span < 0.0f)
        span += 1.0f;
    if (span == 0.0f)
        span = 1.0f;
    if (forward)
        return { Wrap(s + span * start), Wrap(s + span * end) };
    return { Wrap(s - span * start), Wrap(s - span * end) };
}

LengthScales BalancedLengthScales(float firstLength, float secondLength)
{
    if (!(firstLength > 0.0f) || !(secondLength > 0.0f))
        return {};
    if (secondLength > firstLength)
        return { 1.0f, secondLength / firstLength };
    return { firstLength / secondLength, 1.0f };
}

StitchSides SidesShowingRows(int32_t direction)
{
    if (direction == 0)
        return { true, false };
    if (direction == 1)
        return { false, true };
    return { true, true };
}

} // namespace Tessaly
