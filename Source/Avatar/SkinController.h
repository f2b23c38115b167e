#pragma once
// The avatar's skinned collision body, moved by the skeleton.

#include "Cloth/Controller.h"

namespace Tessaly {

class SkinMesh;

class SkinController : public Controller
{
public:
    SkinController() { type = 7; }

    virtual bool IsSkeletonChanged() const { return skeletonChanged; }
    // Clears the change marks of the skeleton transforms.
    virtual void FinishStep() { skeletonChanged = false; }

    SkinMesh* collisionMesh = nullptr;
    bool skeletonChanged = false;
    bool updatedThisStep = false;
};

} // namespace Tessaly
