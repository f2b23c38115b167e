#pragma once
// A triangle mesh that takes part in collision handling: positions at the start of the step,
// velocities, per-element detection records, spatial grids and per-thread marks.

#include "Geometry/Mesh.h"
#include "Geometry/Voxel.h"
#include "Solver/CollisionRecords.h"
#include "Solver/SolverTypes.h"

#include <cstdint>
#include <list>
#include <vector>

namespace Tessaly {

class InteractiveVertex
{
public:
    InteractiveVertex();
    virtual ~InteractiveVertex() = default;

    float thickness = 1.5f;
    std::vector<uint32_t> adjacentEdges;
    std::vector<uint32_t> adjacentTriangles;
    float box[6] = {};
    VertexTriangleCollision collision;
    std::vector<VertexSolidTriangleCollision> bodyContacts;
    std::vector<VertexTriangleProximity> proximities;
    int mark = -1;
    bool pinched = false;
    int layer = 0;
    bool seamHinge = false;
    std::vector<int> layers;
};

class InteractiveEdge
{
public:
    InteractiveEdge();
    virtual ~InteractiveEdge() = default;

    // Clears `active` on the first proximity record to the other edge.
    void DeactivateProximity(uint32_t otherEdge);

    uint32_t vertexA = 0;
    uint32_t vertexB = 0;
    std::vector<uint32_t> adjacentTriangles;
    float thickness = 1.5f;
    int layer = 0;
    float box[6] = {};
    std::vector<EdgeEdgeProximity> proximities;
    EdgeEdgeCollision collision;
    int mark = -1;
    std::vector<int> layers;
};

class InteractiveTriangle
{
public:
    virtual ~InteractiveTriangle() = default;

    // The terms of the offset cubic from the corners and their vertex normals: a3, a2, a1, then
    // the vectors B1, A, Q, B2.
    void ComputeOffsetTerms(const Vector3& x0, const Vector3& x1, const Vector3& x2, const Vector3& N0,
                            const Vector3& N1, const Vector3& N2);

    bool degenerate = false;
    uint32_t edgeIds[3] = { 0, 0, 0 };
    float thickness = 1.5f;
    bool ownsVertex[3] = { false, false, false };
    bool ownsEdge[3] = { false, false, false };
    uint32_t intersectionAge = 1;
    int layer = 0;
    int layerIndex = -1;
    std::vector<uint32_t> neighbours;
    int unused = 0;
    float box[6] = {};
    int contactSlot = -1;
    std::vector<TriangleEdgeIntersection> intersections;
    TriangleVertexCollision collision;
    std::vector<TriangleSolidVertexCollision> bodyContacts;
    std::vector<float> offsetTerms;
};

// Closest points of two segments: positions (0 to 1) on each, the unit separation from q towards p
// and its length. Fails for nearly parallel or short (< 0.1) segments and for closest points of
// the lines outside either segment.
bool ClosestPointsOfSegments(const Vector3& p0, const Vector3& p1, const Vector3& q0, const Vector3& q1, float& sP,
                             float& sQ, Vector3& normal, float& distance);
bool SegmentParametersAtClosestPoints(const Vector3& p0, const Vector3& p1, const Vector3& q0, const Vector3& q1,
                                      float& sP, float& sQ);
// The crossing of segment p-q through the triangle: weights of corners 1 and 2 and the segment parameter.
bool IntersectSegmentTriangle(const Vector3& x0, const Vector3& x1, const Vector3& x2, const Vector3& n,
                              const Vector3& p, const Vector3& q, float& w1, float& w2, float& t);

class InteractiveMesh : public Mesh
{
public:
    InteractiveMesh();
    ~InteractiveMesh() override;

    void SetThreadCount(uint32_t count) override;
    void ResetMovingFlag() override { movingNext = false; }
    void CommitMovingFlag() override { moving = movingNext; }
    void GetVertexFrame(uint32_t vertex, Vector3& tangent, Vector3& normal, Vector3& bitangent) override;
    void ResetContactCache() override;
    void GetVertexVelocity(uint32_t index, Vector3& out) const override;
    virtual uint32_t GetVertexCount() const { return vertexCount; }
    virtual void SetRangeLimit(int /*mode*/, float /*limit*/) { }

    // Frees the own arrays; with clearGrids also the intersection paths and the five grids.
    void FreeArrays(bool clearGrids);
    // Sets up the mesh from copies of the arrays and builds the records. Expects the own arrays
    // freed (or never allocated).
    void Build(uint32_t vertexCount, const Vector3* positions, uint32_t triangleCount, const uint32_t* corners,
               uint32_t threadCount);
    void BuildRecords(uint32_t threadCount);
    // The mesh block of old garment files with, in some versions, its thickness block; false when
    // either cannot be read.
    bool ReadText(FILE* file, int version, uint32_t threadCount);
    void BuildEdges();
    void BuildAdjacency();
    void AssignOwnership();
    void ResetVertexMarks();
    void ResetEdgeMarks();
    void AppendIntersection(IntersectionPath& path, uint32_t triangle, uint32_t index);

    // Box builders; those that return a value give the mean box extent (10 without elements).
    void ComputeVertexBoxes(float margin);
    void ComputeEdgeBoxes(float margin);
    float ComputeTriangleBoxes(float margin);
    void ComputeSweptVertexBoxes(float margin);
    float ComputeSweptTriangleBoxes(float margin);
    float ComputeSweptEdgeBoxes(float margin);
    void ComputeThickSweptVertexBoxes(float margin);
    void ComputeThickSweptTriangleBoxes(float margin);

    void BuildEdgeGrid();
    void BuildIntersectionGrid();

    // Proximities and crossings of this mesh against itself; the edge-edge owner ends are read
    // from the other mesh's positions. Ends with the path building.
    void DetectProximities(InteractiveMesh& other, bool vertexTriangle, bool edgeEdge, bool intersections);
    // Crossings of this mesh's edges through the other mesh's triangles, then the path building.
    void DetectIntersections(InteractiveMesh& other);
    // The continuous pass of one kind: 2 vertex against triangle, 1 edge against edge.
    void DetectCollisions(int kind);
    bool DirectionClearsEdgeFaces(uint32_t edge, const Vector3& direction) const;
    void BuildIntersectionPaths();
    void TracePath(uint32_t startTriangle, uint32_t startCrossing, uint32_t firstTriangle, IntersectionPath& pathA,
                   IntersectionPath& pathB, int endIndex);
    void AveragePathDirections();
    void MarkIntersectionRegions();
    void LinkIntersectingEdges();
    void MarkIgnoredCollisions();
    uint32_t NeighbourVertex(uint32_t vertex, uint32_t k) const;

    // Half the value becomes the collision thickness of each listed triangle, its edges and corners.
    // Indices without a record are skipped.
    void SetTrianglesThickness(uint32_t count, const uint32_t* triangles, float value);
    // The triangle, its edges and its corners take the layer; nothing for an index without a record.
    void SetTriangleLayer(uint32_t triangle, int layer);
    // Face normals of the triangles at the vertex and vertex normals of their corners, from the
    // positions; nothing for an index out of range.
    void UpdateNormalsAroundVertex(uint32_t vertex);
    // The vertex's position becomes a + (b - a) s.
    virtual void SetVertexBetween(uint32_t vertex, const Vector3& a, const Vector3& b, float s);

    const uint32_t* Corners(uint32_t triangle) const { return indices.get() + 3 * size_t(triangle); }

    Vector3* previousPositions = nullptr;
    Vector3* velocities = nullptr;
    Vector3* previousFaceNormals = nullptr;
    InteractiveVertex* vertexRecords = nullptr;
    uint32_t edgeCount = 0;
    InteractiveEdge* edgeRecords = nullptr;
    InteractiveTriangle* triangleRecords = nullptr;
    bool moving = false;
    bool movingNext = false;
    std::list<IntersectionPath> intersectionPaths;
    Voxel triangleGrid;
    Voxel secondGrid;
    Voxel intersectionGrid;
    Voxel vertexGrid;
    Voxel edgeGrid;
    int** threadMarks = nullptr;
    int rangeMode = 0;
    float rangeLimit = FLT_MAX;
    int clothVertexCount = 0;
    int clothTriangleCount = 0;
    int threadCount = -1;

protected:
    void TestVertexProximity(uint32_t vertex, uint32_t triangle);
    void TestEdgeProximity(const InteractiveMesh& other, uint32_t owner, uint32_t edge);
    void TestEdgeThroughTriangle(uint32_t edge, uint32_t triangle);
    // The direction in which the crossing contour of the edge through a plane of normal n shrinks.
    bool ContourDirection(uint32_t edge, const Vector3& X, const Vector3& n, const InteractiveMesh& edges,
                          Vector3& direction, float& strength) const;

    // Runs item(i) for every i below count in parallel and sums its results in a fixed order.
    template<class Item> float SumOverChunks(uint32_t count, Item item) const;
    // edgeMask[e] = 1 where edge e is long enough to enter an edge grid.
    void MarkLongEdges();
    std::vector<unsigned char> edgeMask;
    // Forgets the own arrays without freeing them.
    void ForgetArrays();
    void FreeThreadMarks();
    uint32_t MarkLength() const;
};

} // namespace Tessaly
