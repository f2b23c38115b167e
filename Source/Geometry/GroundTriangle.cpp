#include "Geometry/GroundTriangle.h"

#include "Solver/DeforTessal.h"

namespace Tessaly {

namespace {

// The triangle spans the plane's two horizontal directions; a point (x, h, z) of the plane has
// the weights (1 - x + z, x, -z).
constexpr uint32_t kCorners[3] = { 0, 1, 2 };

} // namespace

GroundTriangle::GroundTriangle()
{
    const Vector3 points[3] = { { 0.f, 0.f, 0.f }, { 1.f, 0.f, 0.f }, { 0.f, 0.f, -1.f } };
    InitFromArrays(3, points, 1, kCorners);
}

void GroundTriangle::SetHeight(float h)
{
    height = h;
    positions[0] = { 0.f, h, 0.f };
    positions[1] = { 1.f, h, 0.f };
    positions[2] = { 0.f, h, -1.f };
    ComputeNormals();
}

void GroundTriangle::CollideVertices(DeforTessal& solver, bool, bool, bool)
{
    if (!collisionEnabled || !solver.positions || !solver.previousPositions || !solver.vertexRecords)
        return;
    const int count = std::min<int>(solver.clothVertexCount, int(solver.vertexStates.size()));
    for (int i = 0; i < count; ++i) {
        const int state = solver.vertexStates[size_t(i)];
        if ((state & kVertexHeldBit) != 0 || state == kVertexOnLine)
            continue;
        InteractiveVertex& record = solver.vertexRecords[i];
        const bool inContact = size_t(i) < solver.solverVertices.size() && solver.solverVertices[size_t(i)].solid;
        CollideVertex(uint32_t(i), solver.positions[i], solver.previousPositions[i], inContact, record.thickness,
                      record.bodyContacts);
    }
}

void GroundTriangle::CollideVertex(uint32_t, const Vector3& X, const Vector3& X0, bool inContact, float thickness,
                                   std::vector<VertexSolidTriangleCollision>& contacts)
{
    const float h = height;
    bool touches = inContact ? X.y <= h + thickness + 0.1f : (X.y <= h + thickness - 0.1f && X.y - X0.y < 0.f);
    touches = touches || X.y <= h;
    if (!touches)
        return;
    const float d0 = X0.y - h;
    const float d1 = X.y - h;
    Vector3 Y = X;
    float time = 0.f;
    if (d0 > 0.f && d1 <= 0.f) {
        time = d0 / (d0 - d1);
        Y = X * time + X0 * (1.f - time);
    } else {
        time = d0 > 0.f && !inContact ? 1.f : 0.f;
    }
    VertexSolidTriangleCollision contact;
    contact.triangle = 0;
    contact.weights[0] = 1.f - Y.x + Y.z;
    contact.weights[1] = Y.x;
    contact.weights[2] = -Y.z;
    contact.time = time;
    contact.normal = faceNormals[0];
    contact.ignored = false;
    contact.frontSide = true;
    contact.mesh = this;
    if (contacts.empty() || time < contacts.front().time)
        contacts.insert(contacts.begin(), contact);
    else
        contacts.push_back(contact);
}

} // namespace Tessaly
