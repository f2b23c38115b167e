// Parameters of the mesh vertices that lie along a line.

#include "Common/VectorMath.h"
#include "PatternEditor/Line.h"

#include <cmath>

namespace Tessaly {

void Line::MapMeshPoints(const std::vector<Vector3>& positions3D, const std::vector<Vector2>& positions2D,
                         const Matrix3& matrix)
{
    meshArcParameters.clear();
    meshPointParameters.clear();
    const std::vector<uint32_t>& vertices = meshPointIndices;
    bool all3D = vertices.size() >= 2;
    for (uint32_t v : vertices)
        all3D = all3D && v < positions3D.size();
    if (all3D) {
        std::vector<float> running(1, 0.0f);
        float total = 0.0f;
        for (size_t k = 1; k < vertices.size(); ++k) {
            const Vector3& a = positions3D[vertices[k - 1]];
            const Vector3& b = positions3D[vertices[k]];
            const float dx = b.x - a.x;
            const float dy = b.y - a.y;
            const float dz = b.z - a.z;
            total += std::sqrt(dx * dx + dy * dy + dz * dz);
            running.push_back(total);
        }
        if (total > 1e-5f)
            for (float length : running)
                meshArcParameters.push_back(length / total);
    }
    const Matrix3 inverse = InvertMatrix3(matrix);
    for (uint32_t v : vertices) {
        if (v >= positions2D.size())
            continue;
        Vector2 nearest;
        float t = 0.0f;
        FindNearestPoint(TransformPoint2D(inverse, positions2D[v]), nearest, t);
        meshPointParameters.push_back(t);
    }
}

} // namespace Tessaly
