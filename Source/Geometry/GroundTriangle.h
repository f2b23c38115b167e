#pragma once
// The scene's ground: a horizontal plane at a height on the y axis, in the shape of a one-triangle
// collision body so that the cloth solver treats it like any other body.

#include "Geometry/Mesh.h"

namespace Tessaly {

class GroundTriangle : public Mesh
{
public:
    GroundTriangle();

    // Moves the plane and its three corners to y = h; the face normal stays (0, 1, 0).
    void SetHeight(float h);

    void CollideVertices(DeforTessal& solver, bool testTriangleVertex, bool testVertexTriangle,
                         bool forceStatic) override;
    void CollideVertex(uint32_t vertex, const Vector3& position, const Vector3& previousPosition, bool inContact,
                       float thickness, std::vector<VertexSolidTriangleCollision>& contacts) override;

    float height = 0.0f;
    // Whether the cloth collides with the ground.
    bool collision = true;
};

} // namespace Tessaly
