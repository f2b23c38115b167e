#pragma once
// Small value types of the cloth solver: its points are the system's Vector3, a block is a 3x3
// float matrix stored row by row.

#include "Common/Vector.h"

#include <array>
#include <cfloat>

namespace Tessaly {

using Block = std::array<float, 9>;

// Time of a collision record that found nothing.
inline constexpr float kNoCollisionTime = 1.00001f;

// The seven-digit step factors of the second-order implicit scheme.
inline constexpr float kStiffnessFactor = 0.4444444f;
inline constexpr float kDampingFactor = 0.6666666f;

inline void ZeroBlock(Block& b)
{
    b.fill(0.f);
}

inline void AddBlock(Block& b, const Block& a)
{
    for (int k = 0; k < 9; ++k)
        b[k] += a[k];
}

inline void SubtractBlock(Block& b, const Block& a)
{
    for (int k = 0; k < 9; ++k)
        b[k] -= a[k];
}

// b += s * n n^T
inline void AddOuter(Block& b, const Vector3& n, float s)
{
    const float v[3] = { n.x, n.y, n.z };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            b[3 * r + c] += s * v[r] * v[c];
}

inline void AddIdentity(Block& b, float s)
{
    b[0] += s;
    b[4] += s;
    b[8] += s;
}

// Blocks are applied column by column, y_k = sum_m B[3m + k] v_m; for the symmetric blocks the
// solver builds this is B v.
inline Vector3 ApplyBlock(const Block& b, const Vector3& v)
{
    return { b[0] * v.x + b[3] * v.y + b[6] * v.z, b[1] * v.x + b[4] * v.y + b[7] * v.z,
             b[2] * v.x + b[5] * v.y + b[8] * v.z };
}

// The inverse by cofactors divided by the determinant; a singular block gives non-finite entries.
inline Block InvertBlock(const Block& m)
{
    const float c00 = m[4] * m[8] - m[5] * m[7];
    const float c01 = m[5] * m[6] - m[3] * m[8];
    const float c02 = m[3] * m[7] - m[4] * m[6];
    const float det = m[0] * c00 + m[1] * c01 + m[2] * c02;
    const float inv = 1.f / det;
    return { c00 * inv, (m[2] * m[7] - m[1] * m[8]) * inv, (m[1] * m[5] - m[2] * m[4]) * inv,
             c01 * inv, (m[0] * m[8] - m[2] * m[6]) * inv, (m[2] * m[3] - m[0] * m[5]) * inv,
             c02 * inv, (m[1] * m[6] - m[0] * m[7]) * inv, (m[0] * m[4] - m[1] * m[3]) * inv };
}

} // namespace Tessaly
