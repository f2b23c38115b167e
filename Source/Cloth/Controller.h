#pragma once
// The base of the scene's stepped objects: garment cloth, skinning, wind and animation.

#include "Ingredient/SceneObject.h"

namespace Tessaly {

class DeforTessalProperty;

class Controller : public SceneObject
{
public:
    Controller() = default;
    ~Controller() override = default;

    // One step of length dt; the garment cloth receives the solver parameters, the others null.
    virtual bool Simulate(float dt, const DeforTessalProperty* parameters);
    virtual void SetActive(bool value) { active = value; }
    bool IsActive() const { return active; }

    bool active = false;
};

} // namespace Tessaly
