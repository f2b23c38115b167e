#pragma once
// A prop placed in the 3D scene: the import options it was loaded with and its scene node, which
// it owns once the loader has attached it.

#include "Ingredient/Transformer.h"

#include <algorithm>
#include <iterator>

namespace Tessaly {

class SceneProp : public ModelParameter
{
public:
    SceneProp()
    {
        scale = 1.0f;
        autoUnit = false;
        sourceAxis[0] = 0;
        sourceAxis[1] = 1;
        sourceAxis[2] = 2;
        negate[0] = negate[1] = negate[2] = false;
    }

    // The prop's placement: 16 floats, column-major, become its node's local matrix.
    void SetTransform(const float (&transform)[16])
    {
        if (!node)
            return;
        Matrix4 matrix;
        std::copy(std::begin(transform), std::end(transform), matrix.m);
        node->SetLocalMatrix(matrix);
        node->UpdateWorldTransform();
    }

    Transformer3D* node = nullptr;
};

} // namespace Tessaly
