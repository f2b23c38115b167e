#pragma once

#include "Ingredient/SymmetricElement.h"

namespace Tessaly {

class Transformer3D;
class glShader;

// A model object that can take part in the 3D scene, held by one scene node.
class SceneObject : public SymmetricElement
{
public:
    SceneObject() = default;
    SceneObject(const SceneObject& other);
    ~SceneObject() override;

    virtual void DetachFromParent();
    // Drawing at the holding node's world matrix; the pass numbers belong to the scene render.
    virtual void Draw(int32_t /*pass*/, glShader* /*program*/) { }
    virtual void DrawForPicking(bool /*inWorld*/, bool /*skipPatternQuads*/) { }

    Transformer3D* sceneParent = nullptr;
};

} // namespace Tessaly
