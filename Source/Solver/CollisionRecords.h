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

} // namespace Tessaly
