#pragma once
// The avatar's collision body: a mesh that moves with the skeleton and gives the cloth its velocities.

#include "Solver/InteractiveMesh.h"

namespace Tessaly {

class SkinMesh : public InteractiveMesh
{
public:
    // When the mesh moves in this step or moved in the previous one, its current positions
    // become the previous ones.
    void SavePreviousPositions() override;
    // Vertex velocities of the step from the two position sets; zero for a mesh at rest.
    void UpdateMotion(float dt) override;
    float GetSkinOffset() const override { return skinOffset; }

    // How far the collision surface stands out along the normals.
    float skinOffset = 0.3f;
};

} // namespace Tessaly
