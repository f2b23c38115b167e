#pragma once
// One spring of the cloth solver between two vertices, and its record in older garment files.

#include <array>
#include <cstdint>
#include <cstdio>

namespace Tessaly {

class DeforTessalSpring
{
public:
    virtual ~DeforTessalSpring() = default;

    // Reads one record of a file of the given version; fields the version does not store keep
    // their values. False on a short or malformed record (the spring may then be partly read).
    bool ReadFromFile(FILE* file, int version);

    int32_t type = 0;
    int32_t vertexA = 0;
    int32_t vertexB = 0;
    // Matrix positions of the blocks (row vertexA, column vertexB) and (row vertexB, column vertexA).
    int32_t blockAB = 0;
    int32_t blockBA = 0;
    float stiffness = 0.f;
    float damping = 0.f;
    float restLength = 0.f;
    // 3x3 row by row, the solver's Block.
    std::array<float, 9> forceJacobian {};
    std::array<float, 9> dampingJacobian {};
    bool useScaledRest = false;
    bool useScaledRest2 = false;
    float springLimit = 10000000.f;
    float restScale = 0.8f;
};

} // namespace Tessaly
