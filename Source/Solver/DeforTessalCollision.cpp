// The cloth against its collision bodies: the avatar's offset surface and the ground plane.

#include "Common/VectorMath.h"
#include "Geometry/GroundTriangle.h"
#include "Solver/DeforTessal.h"

#include <algorithm>

namespace Tessaly {

namespace {

// Stands for "no triangle candidate"; any real depth is above it.
constexpr float kNoDepth = -10000000.f;

Vector3 UnitNormal(const Vector3& a, const Vector3& b, const Vector3& c)
{
    Vector3 n = Cross(b - a, c - a);
    Normalize3(n);
    return n;
}

} // namespace

void DeforTessal::ApplyGroundSettings()
{
    for (Mesh* body : collisionBodies) {
        auto* ground = dynamic_cast<GroundTriangle*>(body);
        if (!ground)
            continue;
        ground->collisionEnabled = groundCollision;
        ground->SetHeight(groundHeight);
    }
}

void DeforTessal::ClearBodyCollisionRecords()
{
    if (!vertexRecords || !triangleRecords)
        return;
    const int nv = std::min<int>(clothVertexCount, int(vertexStates.size()));
    for (int i = 0; i < nv; ++i) {
        if ((vertexStates[size_t(i)] & kVertexHeldBit) == 0)
            vertexRecords[i].bodyContacts.clear();
    }
    for (int t = 0; t < clothTriangleCount; ++t)
        triangleRecords[t].bodyContacts.clear();
}

void DeforTessal::CollideWithBodies()
{
    if (collisionBodies.empty() || !(avatarTriangleVertex || avatarVertexTriangle) || !vertexRecords)
        return;
    ComputeThickSweptTriangleBoxes(0.3f);
    ComputeThickSweptVertexBoxes(0.3f);
    ClearBodyCollisionRecords();
    for (Mesh* body : collisionBodies)
        body->CollideVertices(*this, avatarTriangleVertex, avatarVertexTriangle, false);
    ResolveBodyContacts();
}

void DeforTessal::DetectInitialBodyContacts()
{
    if (collisionBodies.empty() || !(avatarTriangleVertex || avatarVertexTriangle) || !vertexRecords)
        return;
    ComputeThickSweptTriangleBoxes(0.3f);
    ComputeThickSweptVertexBoxes(0.3f);
    ClearBodyCollisionRecords();
    for (Mesh* body : collisionBodies)
        body->CollideVertices(*this, avatarTriangleVertex, false, true);
    const int nv = std::min<int>(clothVertexCount, int(vertexStates.size()));
    for (int i = 0; i < nv; ++i) {
        int& state = vertexStates[size_t(i)];
        if (state == kVertexOnLine || (state & kVertexHeldBit) != 0)
            continue;
        DeforTessalVertex& sv = solverVertices[size_t(i)];
        const std::vector<VertexSolidTriangleCollision>& list = vertexRecords[i].bodyContacts;
        if (list.empty()) {
            sv.solid = nullptr;
            state = kVertexFree;
            continue;
        }
        const VertexSolidTriangleCollision& c = list.front();
        sv.solid = c.mesh;
        state = kVertexSliding;
        constraintNormals[size_t(i)] = c.mesh->faceNormals[c.triangle];
        sv.onBodyTriangle = true;
        sv.bodyElement = int(c.triangle);
    }
}

void DeforTessal::ResolveBodyContacts()
{
    // Part 1: the push that puts each hit cloth triangle at its thickness beyond the body vertex.
    for (int t = 0; t < clothTriangleCount; ++t) {
        std::vector<TriangleSolidVertexCollision>& list = triangleRecords[t].bodyContacts;
        if (list.empty())
            continue;
        TriangleSolidVertexCollision& r = list.front();
        const uint32_t* c = Corners(uint32_t(t));
        const float tau = r.time;
        Vector3 y[3];
        for (int k = 0; k < 3; ++k)
            y[k] = previousPositions[c[k]] * (1.f - tau) + positions[c[k]] * tau;
        Vector3 n = UnitNormal(y[0], y[1], y[2]);
        if (Dot(n, r.mesh->vertexNormals[r.vertex]) < 0.f)
            n = -n;
        Vector3 p;
        r.mesh->GetVertexPosition(r.vertex, p);
        r.normal
            = p + n * triangleRecords[t].thickness - (y[0] * r.weights[0] + y[1] * r.weights[1] + y[2] * r.weights[2]);
        solverTriangles[size_t(t)].solidContact = true;
    }

    // Part 2: one contact per vertex, the deeper of a triangle and a vertex candidate.
    const int nv = std::min<int>(clothVertexCount, int(vertexStates.size()));
    for (int i = 0; i < nv; ++i) {
        int& state = vertexStates[size_t(i)];
        InteractiveVertex& vertex = vertexRecords[i];
        if ((state & kVertexHeldBit) != 0 || vertex.adjacentTriangles.empty())
            continue;
        DeforTessalVertex& sv = solverVertices[size_t(i)];
        const float h = vertex.thickness;
        const Vector3 x0 = previousPositions[i];
        Vector3 a;
        if (!vertex.bodyContacts.empty()) {
            const VertexSolidTriangleCollision& c = vertex.bodyContacts.front();
            a += c.mesh->faceNormals[c.triangle];
        }
        for (uint32_t t : vertex.adjacentTriangles) {
            const std::vector<TriangleSolidVertexCollision>& list = triangleRecords[t].bodyContacts;
            if (!list.empty())
                a += list.front().mesh->vertexNormals[list.front().vertex];
        }
        const bool wasVertexContact = sv.solid && !sv.onBodyTriangle;
        const int oldElement = sv.bodyElement;
        sv.solid = nullptr;

        float best = kNoDepth;
        const VertexSolidTriangleCollision* triangleContact = nullptr;
        if (!vertex.bodyContacts.empty()) {
            const VertexSolidTriangleCollision& c = vertex.bodyContacts.front();
            Vector3 P;
            c.mesh->ProjectToTriangle(P, c.triangle, c.weights, h);
            const float depth = Dot(P - x0, a);
            if (depth > kNoDepth) {
                sv.solid = c.mesh;
                sv.onBodyTriangle = true;
                sv.bodyElement = int(c.triangle);
                best = depth;
                triangleContact = &c;
            }
        }
        const TriangleSolidVertexCollision* vertexContact = nullptr;
        uint32_t vertexTriangle = 0;
        for (uint32_t t : vertex.adjacentTriangles) {
            const std::vector<TriangleSolidVertexCollision>& list = triangleRecords[t].bodyContacts;
            if (!list.empty() && (!vertexContact || list.front().time < vertexContact->time)) {
                vertexContact = &list.front();
                vertexTriangle = t;
            }
        }
        bool sameVertex = false;
        if (vertexContact) {
            const float tau = vertexContact->time;
            sameVertex = wasVertexContact && oldElement == int(vertexContact->vertex);
            const float depth = sameVertex ? Dot(positions[i] - x0, a)
                                           : Dot(x0 * (1.f - tau) + positions[i] * tau + vertexContact->normal - x0, a);
            if (depth > best) {
                sv.solid = vertexContact->mesh;
                sv.onBodyTriangle = false;
                sv.bodyElement = int(vertexContact->vertex);
                sv.clothTriangle = int(vertexTriangle);
                triangleContact = nullptr;
            } else {
                vertexContact = nullptr;
            }
        }
        if (!sv.solid) {
            state = kVertexFree;
            continue;
        }
        state = kVertexSliding;
        Mesh* body = sv.solid;
        if (triangleContact) {
            constraintNormals[size_t(i)] = body->faceNormals[triangleContact->triangle];
            body->ProjectToTriangle(positions[i], triangleContact->triangle, triangleContact->weights, h);
            body->RemoveFaceTangentialVelocity(velocities[i], triangleContact->triangle, triangleContact->weights);
            continue;
        }
        const uint32_t k = uint32_t(sv.bodyElement);
        Vector3 t1, nb, t2;
        body->GetVertexFrame(k, t1, nb, t2);
        const Vector3 pb = body->positions[k];
        if (sameVertex) {
            Vector3 p;
            body->GetVertexPosition(k, p);
            const Vector3 n = constraintNormals[size_t(i)];
            positions[i] = positions[i] - n * Dot(positions[i] - p, n) + n * h;
            body->RemoveVertexTangentialVelocity(velocities[i], k);
        } else {
            const float tau = vertexContact->time;
            const uint32_t* c = Corners(vertexTriangle);
            Vector3 y[3];
            for (int j = 0; j < 3; ++j)
                y[j] = previousPositions[c[j]] * (1.f - tau) + positions[c[j]] * tau;
            Vector3 n = UnitNormal(y[0], y[1], y[2]);
            if (Dot(n, body->vertexNormals[k]) < 0.f)
                n = -n;
            constraintNormals[size_t(i)] = n;
            positions[i] = positions[i] * tau + x0 * (1.f - tau) + vertexContact->normal;
            body->RemoveVertexTangentialVelocity(velocities[i], k);
            sv.contactNormal = { Dot(n, t1), Dot(n, nb), Dot(n, t2) };
        }
        const Vector3 d = positions[i] - pb;
        sv.contactOffset = { Dot(d, t1), Dot(d, nb), Dot(d, t2) };
    }

    // Part 3: stuck vertices whose body vertex left their cloth triangle.
    for (int i = 0; i < nv; ++i) {
        int& state = vertexStates[size_t(i)];
        DeforTessalVertex& sv = solverVertices[size_t(i)];
        if (state != kVertexStuck || !sv.solid || sv.onBodyTriangle)
            continue;
        if (sv.clothTriangle < 0 || sv.clothTriangle >= clothTriangleCount)
            continue;
        const std::vector<TriangleSolidVertexCollision>& list = triangleRecords[sv.clothTriangle].bodyContacts;
        if (list.empty())
            state = kVertexFree;
        else if (int(list.front().vertex) != sv.bodyElement)
            state = kVertexSliding;
    }
}

} // namespace Tessaly
