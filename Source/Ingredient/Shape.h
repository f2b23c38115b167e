#pragma once

#include "Ingredient/SceneObject.h"

namespace Tessaly {

// A 3D shape of a scene prop.
class Shape : public SceneObject
{
public:
    Shape() { type = 21; }
};

// A render shape of the scene, drawn with a material.
class MatShape : public SceneObject
{
public:
    MatShape() { type = 22; }

    // The fabric shape this render shape draws; it clears the link when it goes.
    Element* drawnShape = nullptr;
};

} // namespace Tessaly
