#pragma once
// The avatar: the body the garment is draped on, made of skin meshes.

#include "Common/Vector.h"

#include <vector>

namespace Tessaly {

class SkinMesh;

class Avatar
{
public:
    // The centre of the bounding box of every skin mesh's vertices; (0, 0, 0) without vertices.
    Vector3 GetCenter() const;

    // Not owned.
    std::vector<SkinMesh*> skinMeshes;
};

} // namespace Tessaly
