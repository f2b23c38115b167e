#pragma once
// A point bound to a triangle of a pattern piece's 2D mesh by barycentric weights, with its place
// in the piece's own frame.

#include "Common/Vector.h"

#include <cstdint>

namespace Tessaly {

class Pattern;

class ParametricPoint
{
public:
    virtual ~ParametricPoint() = default;

    // Shared, never owned.
    Pattern* pattern = nullptr;
    Vector2 localPosition;
    // -1 for none.
    int32_t triangleIndex = -1;
    float barycentric[3] = { 0.0f, 0.0f, 0.0f };
};

} // namespace Tessaly
