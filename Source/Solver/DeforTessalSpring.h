#pragma once
// One spring of the cloth solver between two vertices.

#include "Solver/SolverTypes.h"

#include <cstdint>

namespace Tessaly {

class DeforTessalSpring
{
public:
    virtual ~DeforTessalSpring() = default;

    int32_t type = 0;
    int32_t vertexA = 0;
    int32_t vertexB = 0;
    // Matrix positions of the blocks (row vertexA, column vertexB) and (row vertexB, column vertexA).
    int32_t blockAB = 0;
    int32_t blockBA = 0;
    float stiffness = 0.f;
    float damping = 0.f;
    float restLength = 0.f;
    Block forceJacobian {};
    Block dampingJacobian {};
    bool useScaledRest = false;
    bool useScaledRest2 = false;
    float springLimit = 10000000.f;
    float restScale = 0.8f;
};

} // namespace Tessaly
