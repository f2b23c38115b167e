#pragma once
// A point of a chalk shape laid on a 3D pattern: a pattern point that also knows the pattern it
// belongs to, the mesh segment it lies on (-1 for none) and its parameters along that segment.

#include "PatternEditor/Point.h"

namespace Tessaly {

class Pattern;

class ParametricChalkPoint : public Point
{
public:
    ParametricChalkPoint() { pointKind = 2; }
    ParametricChalkPoint(Pattern* ownerPattern, const Vector2& at, int32_t segment, float p0, float p1, float p2)
        : Point(at, false, 2)
        , owner(ownerPattern)
        , segmentIndex(segment)
        , parameters { p0, p1, p2 }
    { }

    Pattern* GetOwner() const { return owner; }

    Pattern* owner = nullptr;
    int32_t segmentIndex = -1;
    float parameters[3] = { 0.0f, 0.0f, 0.0f };
};

} // namespace Tessaly
