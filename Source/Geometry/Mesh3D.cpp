#include "Geometry/Mesh3D.h"

#include "Common/KTMessage.h"

#include <algorithm>

namespace Tessaly {

bool Mesh3D::IsConsistent() const
{
    return positions.size() == vertexCount && indices.size() == size_t(triangleCount) * 3
        && std::all_of(indices.begin(), indices.end(), [&](uint32_t i) { return i < vertexCount; });
}

void Mesh3D::CopyFrom(const Mesh3D& source)
{
    mesh3DFlag = true;
    auxValues.clear();
    positions.clear();
    indices.clear();
    vertexCount = 0;
    triangleCount = 0;
    const uint32_t vertices = source.GetCountA();
    const uint32_t triangles = source.GetCountB();
    const bool ok = source.positions.size() == vertices && source.indices.size() == size_t(triangles) * 3;
    KT_ASSERT(ok);
    if (!ok)
        return;
    vertexCount = vertices;
    triangleCount = triangles;
    positions = source.positions;
    indices = source.indices;
}

} // namespace Tessaly
