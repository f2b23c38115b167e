#include "Avatar/Avatar.h"

#include "Avatar/SkinMesh.h"

#include <algorithm>
#include <cfloat>

namespace Tessaly {

Vector3 Avatar::GetCenter() const
{
    Vector3 low { FLT_MAX, FLT_MAX, FLT_MAX };
    Vector3 high { -FLT_MAX, -FLT_MAX, -FLT_MAX };
    bool any = false;
    for (const SkinMesh* mesh : skinMeshes) {
        if (!mesh)
            continue;
        for (uint32_t i = 0; i < mesh->vertexCount && mesh->positions; ++i) {
            const Vector3& p = mesh->positions[i];
            for (int a = 0; a < 3; ++a) {
                low[a] = std::min(low[a], p[a]);
                high[a] = std::max(high[a], p[a]);
            }
            any = true;
        }
    }
    if (!any)
        return { 0.0f, 0.0f, 0.0f };
    return (low + high) * 0.5f;
}

} // namespace Tessaly
