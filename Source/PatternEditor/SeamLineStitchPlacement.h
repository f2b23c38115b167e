#pragma once
// The arithmetic by which a top stitch along a sewn seam is laid on its two seam lines: where each
// side's stitch starts and ends on its own outline, how long the stitches of each side are drawn
// so both sides carry the same number, and which sides show stitch rows.

#include <cstdint>

namespace Tessaly {

class SeamLinePair;

// Lays every stitch of the sewing pair again on the outlines of its seam lines, after they moved.
void RefreshSeamLineStitches(SeamLinePair& pair);

// A stretch of an outline by outline fractions (0 to 1 along the whole outline).
struct OutlineStretch
{
    float start = 0.0f;
    float end = 0.0f;
};

// The stretch between the seam fractions a and b (in either order) of a seam line running from
// outline fraction s to e in its direction; each end is brought back into 0 to 1. A span of 0 is a
// full loop.
OutlineStretch StitchStretchOnSeamLine(float s, float e, bool forward, float a, float b);

// Stitch length scales of the two sides from their lengths: the longer side's stitches stretch so
// both sides show the same count. (1, 1) unless both lengths are positive.
struct LengthScales
{
    float first = 1.0f;
    float second = 1.0f;
};
LengthScales BalancedLengthScales(float firstLength, float secondLength);

// Which sides draw stitch rows for a stitch-style direction: 0 the first, 1 the second, else both.
struct StitchSides
{
    bool first = true;
    bool second = true;
};
StitchSides SidesShowingRows(int32_t direction);

} // namespace Tessaly
