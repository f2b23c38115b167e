#pragma once

#include "Ingredient/SymmetricElement.h"

namespace Tessaly {

class Transformer3D;

// A model object that can take part in the 3D scene, held by one scene node.
class SceneObject : public SymmetricElement
{
public:
    SceneObject() = default;
    SceneObject(const SceneObject& other);
    ~SceneObject() override;

    virtual void DetachFromParent();

    Transformer3D* sceneParent = nullptr;
};

} // namespace Tessaly
