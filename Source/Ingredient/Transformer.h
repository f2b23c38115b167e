#pragma once
// Scene tree nodes: the 2D editors and shapes, and the 3D nodes of avatars, cameras and lights.

#include "Ingredient/ElementVector.h"
#include "Ingredient/SceneObject.h"

#include <QTransform>

#include <vector>

namespace Tessaly {

class Transformer : public SceneObject
{
public:
    Transformer();
    Transformer(const Transformer& other);
    ~Transformer() override;

    Element* FindById(uint32_t id) override;
    void DetachFromParent() override;

    // Nothing happens for null; the child leaves any earlier parent first.
    void AddChild(Transformer* child);
    // Removes the first occurrence of the child and clears its parent; nothing when absent.
    void RemoveChild(Transformer* child);
    virtual void UpdateWorldTransform() { }

    Transformer* parent = nullptr;
    std::vector<Transformer*> children;
};

class Transformer2D : public Transformer
{
public:
    Transformer2D() = default;
    QTransform localMatrix;
};

class Transformer3D : public Transformer
{
public:
    Transformer3D() = default;
    ~Transformer3D() override;

    // The entry at index of the node's scene objects, or null when index is not below the count.
    SceneObject* GetSceneObject(unsigned index) const;
    void AddSceneObject(SceneObject* object);
    void RemoveSceneObject(SceneObject* object);

    QMatrix4x4 localMatrix;
    QMatrix4x4 worldMatrix;
    std::vector<SceneObject*> sceneObjects;
};

} // namespace Tessaly
