#include "Ingredient/SceneObject.h"

#include "Ingredient/Transformer.h"

namespace Tessaly {

// A copy starts outside the scene; its owner places it.
SceneObject::SceneObject(const SceneObject& other)
    : SymmetricElement(other)
{ }

SceneObject::~SceneObject()
{
    SceneObject::DetachFromParent();
}

void SceneObject::DetachFromParent()
{
    if (!sceneParent)
        return;
    Transformer3D* parent = sceneParent;
    sceneParent = nullptr;
    parent->RemoveSceneObject(this);
}

} // namespace Tessaly
