#include "Cloth/ClothController.h"

#include "PatternEditor/Pattern.h"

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
    return !vertexPositions.empty() && !patterns.patternToClothVertex.empty() && !patterns.clothToPatternVertex.empty();
}

} // namespace Tessaly
