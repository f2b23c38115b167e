#pragma once
// Meshes the cloth collides with; the scene step keeps their moving flags and velocities.

#include <vector>

namespace Tessaly {

class InteractiveMesh
{
public:
    virtual ~InteractiveMesh() = default;

    virtual void ResetMovingFlag() { isMoving = false; }
    virtual void CommitMovingFlag() { wasMoving = isMoving; }

    bool isMoving = false;
    bool wasMoving = false;
};

class SkinMesh : public InteractiveMesh
{
public:
    // When the mesh moves now or moved in the previous step, the current positions become the previous ones.
    virtual void SavePreviousPositions()
    {
        if (isMoving || wasMoving)
            previousPositions = positions;
    }
    // Vertex velocities of the step from the two position sets.
    virtual void UpdateMotion(float dt)
    {
        velocities.assign(positions.size(), 0.0f);
        if (!(isMoving || wasMoving) || dt <= 0.0f || previousPositions.size() != positions.size())
            return;
        for (size_t i = 0; i < positions.size(); ++i)
            velocities[i] = (positions[i] - previousPositions[i]) / dt;
    }

    std::vector<float> positions;
    std::vector<float> previousPositions;
    std::vector<float> velocities;
};

} // namespace Tessaly
