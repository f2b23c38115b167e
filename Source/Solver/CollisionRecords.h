#pragma once
// The findings of the collision mesh's detection passes: proximities, collisions during the step
// and crossings of the surface through itself.

#include "Solver/SolverTypes.h"

#include <cstdint>
#include <vector>

namespace Tessaly {

class Mesh;

class VertexTriangleProximity
{
public:
    virtual ~VertexTriangleProximity() = default;
    uint32_t triangle = 0;
    float weights[3] = { 1.f, 0.f, 0.f };
    float distance = 0.f;
    float thickness = 0.f;
    Vector3 normal;
    bool insideIntersection = false;
    bool active = true;
};

class EdgeEdgeProximity
{
public:
    virtual ~EdgeEdgeProximity() = default;
    uint32_t edge = 0;
    float ownerParameter = 0.f;
    float otherParameter = 0.f;
    Vector3 normal { 1.f, 0.f, 0.f };
    float distance = 0.f;
    float thickness = 0.f;
    bool insideIntersection = false;
    bool active = true;
};

class TriangleEdgeIntersection
{
public:
    virtual ~TriangleEdgeIntersection() = default;
    uint32_t edge = 0;
    float weights[3] = { 1.f, 0.f, 0.f };
    float edgeParameter = 0.f;
    Vector3 direction;
    float strength = 0.f;
    bool visited = false;
};

struct Intersection
{
    uint32_t triangle = 0;
    uint32_t index = 0;
};

class IntersectionPath : public std::vector<Intersection>
{
public:
    virtual ~IntersectionPath() = default;
    int32_t endKind[2] = { 0, 0 };
    int32_t sharedVertexCount = 0;
    int32_t sharedVertices[2] = { 0, 0 };
    bool pinched = false;
};

class VertexTriangleCollision
{
public:
    virtual ~VertexTriangleCollision() = default;
    uint32_t triangle = 0;
    float weights[3] = { 1.f, 0.f, 0.f };
    float time = kNoCollisionTime;
    Vector3 normal;
    bool ignored = false;
    bool frontSide = true;
};

class VertexSolidTriangleCollision : public VertexTriangleCollision
{
public:
    Mesh* mesh = nullptr;
};

class TriangleVertexCollision
{
public:
    virtual ~TriangleVertexCollision() = default;
    uint32_t vertex = 0;
    float weights[3] = { 1.f, 0.f, 0.f };
    float time = kNoCollisionTime;
    Vector3 normal;
};

class TriangleSolidVertexCollision : public TriangleVertexCollision
{
public:
    Mesh* mesh = nullptr;
};

class EdgeEdgeCollision
{
public:
    virtual ~EdgeEdgeCollision() = default;
    uint32_t edge = 0;
    float ownerParameter = 0.f;
    float otherParameter = 0.f;
    float time = kNoCollisionTime;
    Vector3 normal;
    bool ignored = false;
};

// The four moving points of one candidate pair and the cubic whose roots are the parameters at
// which they are coplanar. Made on the caller's stack; the search keeps no state.
class MovingTriangle
{
public:
    virtual ~MovingTriangle() = default;

    // The picks from the signs of c3, c2, c1 (a negative zero counts as negative).
    void SetPicks();
    double Evaluate(double u) const;
    // The earliest root in [a, b] (0 <= a <= b) to within the tolerance.
    bool FindEarliestRoot(double a, double b, float& out) const;
    // A root, then the weights of corners 1 and 2 of the moved point in the moved triangle:
    // out = (w1, w2, root - shift). False without a root or outside the triangle.
    bool FindContact(double a, double b, double shift, Vector3& out) const;

    bool lowerPick[3] = { false, false, false };
    bool upperPick[3] = { true, true, true };
    double coefficients[4] = { 0.0, 0.0, 0.0, 0.0 };
    double tolerance = 1e-6;
    Vector3 start[4];
    Vector3 motion[4];
};

// The same search for two moving edges: the points are the ends of the first edge, then of the
// second.
class MovingEdge : public MovingTriangle
{
};

} // namespace Tessaly
