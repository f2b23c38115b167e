#include "Ingredient/Transformer.h"

#include <algorithm>

namespace Tessaly {

Transformer::Transformer()
{
    type = 3;
}

// A copy is a new node outside any tree.
Transformer::Transformer(const Transformer& other)
    : SceneObject(other)
{ }

Transformer::~Transformer()
{
    Transformer::DetachFromParent();
    for (Transformer* child : children)
        child->parent = nullptr;
}

Element* Transformer::FindById(uint32_t wanted)
{
    if (wanted == id)
        return this;
    for (Transformer* child : children) {
        if (Element* found = child->FindById(wanted))
            return found;
    }
    return nullptr;
}

void Transformer::DetachFromParent()
{
    if (parent)
        parent->RemoveChild(this);
    SceneObject::DetachFromParent();
}

void Transformer::AddChild(Transformer* child)
{
    if (!child || child == this)
        return;
    if (child->parent)
        child->parent->RemoveChild(child);
    children.push_back(child);
    child->parent = this;
    child->UpdateWorldTransform();
}

void Transformer::RemoveChild(Transformer* child)
{
    const auto found = std::find(children.begin(), children.end(), child);
    if (found == children.end())
        return;
    children.erase(found);
    child->parent = nullptr;
}

Transformer3D::~Transformer3D()
{
    for (SceneObject* object : sceneObjects)
        object->sceneParent = nullptr;
}

SceneObject* Transformer3D::GetSceneObject(unsigned index) const
{
    return index < sceneObjects.size() ? sceneObjects[index] : nullptr;
}

void Transformer3D::AddSceneObject(SceneObject* object)
{
    if (!object)
        return;
    object->DetachFromParent();
    sceneObjects.push_back(object);
    object->sceneParent = this;
}

void Transformer3D::RemoveSceneObject(SceneObject* object)
{
    const auto found = std::find(sceneObjects.begin(), sceneObjects.end(), object);
    if (found == sceneObjects.end())
        return;
    sceneObjects.erase(found);
    object->sceneParent = nullptr;
}

} // namespace Tessaly
