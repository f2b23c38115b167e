#include "Avatar/SkinMesh.h"

namespace Tessaly {

void SkinMesh::SavePreviousPositions()
{
    if (!(movingNext || moving) || !previousPositions || !positions)
        return;
    for (uint32_t i = 0; i < vertexCount; ++i)
        previousPositions[i] = positions[i];
}

void SkinMesh::UpdateMotion(float dt)
{
    if (!velocities)
        return;
    const bool inMotion = (movingNext || moving) && dt > 0.0f && previousPositions && positions;
    for (uint32_t i = 0; i < vertexCount; ++i)
        velocities[i] = inMotion ? (positions[i] - previousPositions[i]) / dt : Vector3 {};
}

} // namespace Tessaly
