#include "Cloth/ClothController.h"

#include "PatternEditor/Pattern.h"
#include "Solver/DeforTessal.h"

namespace Tessaly {

ClothController::ClothController()
{
    type = 8;
}

void ClothController::PrepareSimulation(bool force)
{
    if (isPrepared && !force)
        return;
    isPrepared = true;
}

int ClothController::IndexOfPattern(const Pattern* pattern) const
{
    for (size_t i = 0; i < patterns.size(); ++i)
        if (patterns[i] == pattern)
            return static_cast<int>(i);
    return -1;
}

void ClothController::ResetPickState()
{
    for (Pattern* pattern : patterns) {
        if (pattern)
            pattern->ResetPickState();
    }
    pickedIndex = -1;
    hoveredIndex = -1;
    isDragging = false;
    isDragStarted = false;
}

bool ClothController::IsBuilt() const
{
    return !vertexPositions.empty() && !patterns.clothVertexTable.empty() && !patterns.clothTriangleTable.empty();
}

bool ClothController::IsSimulationReady() const
{
    return solver && solver->positions && !patterns.clothVertexTable.empty() && !patterns.clothTriangleTable.empty();
}

} // namespace Tessaly
