#pragma once
// The 2D editor base: a garment's contents and a node of the 2D scene.

#include "Common/ClothItems.h"
#include "Ingredient/Transformer.h"

namespace Tessaly {

class Editor2D : public ClothItems, public Transformer2D
{
public:
    Editor2D() = default;

    int toolMode = 0;
};

class PatternEditor : public Editor2D
{
public:
    PatternEditor() { type = 1; }

    // Mouse-drag state of the 2D view's press, move and release handlers.
    bool isMousePressed = false;
    bool isDragging = false;
};

} // namespace Tessaly
