#pragma once
// The current simulation settings: step time, sub-steps and the solver parameters.

#include "Ingredient/Element.h"
#include "Solver/DeforTessalProperty.h"

namespace Tessaly {

class SimulationProperties : public Element
{
public:
    SimulationProperties() = default;

    float stepTime = 0.033333335f;
    unsigned subStepCount = 1;
    DeforTessalProperty solverParameters;
};

} // namespace Tessaly
