#pragma once
// The cloth solver: one deformable triangle mesh with its elements, vertex constraints and the
// linear system of the implicit step.

#include "Geometry/DeforTessalSpring.h"
#include "Solver/DeforTessalProperty.h"
#include "Solver/InteractiveMesh.h"
#include "Solver/PhysicalProperty.h"
#include "Solver/SolverTypes.h"

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace Tessaly {

class DeforTessalTriangle : public PhysicalProperty
{
public:
    // The rest shape of the flat triangle, its grain direction rotated onto the x axis.
    void SetRestShape(const Vector3& p0, const Vector3& p1, const Vector3& p2, float angleDegrees);

    float restScaleWeft = 1.f;
    float restScaleWarp = 1.f;
    bool unusedFlag = false;
    int storedValue = 0;
    float unusedValue = 3.f;
    float pressure = 0.f;
    int edgeSprings[3] = { 0, 0, 0 };
    float restArea = 0.f;
    float restInverse[4] = { 0.f, 0.f, 0.f, 0.f };
    bool solidContact = false;
    unsigned plyCount = 1;
};

class DeforTessalVertex
{
public:
    virtual ~DeforTessalVertex() = default;

    Mesh* solid = nullptr;
    bool onBodyTriangle = false;
    int bodyElement = 0;
    int clothTriangle = 0;
    Vector3 contactOffset;
    Vector3 contactNormal;
    float responseTime = FLT_MAX;
};

class DeforTessalEdge
{
public:
    virtual ~DeforTessalEdge() = default;
};

class BendingWing
{
public:
    virtual ~BendingWing() = default;

    // The hinge's share of the weft direction in the grain frame.
    void ComputeWeftShare(const Vector3* flatPoints, uint32_t i, uint32_t j, float angleDegrees);

    float restBend = 0.f;
    float bendScale = 1.f;
    float weftShare = 1.f;
    int unused = 0;
    int tipA = 0;
    int tipB = 0;
    int hingeA = 0;
    int hingeB = 0;
    int triangleA = 0;
    int triangleB = 0;
    int springSlots[5] = { 0, 0, 0, 0, 0 };
    int tipSpring = 0;
    float coefficients[13] = {};
    bool flipped = false;
};

// A point on a collision body: body index into the solver's bodies, body triangle and weights.
class SolidPointOnTriangle
{
public:
    virtual ~SolidPointOnTriangle() = default;

    // A + (B - A) t for the path points s and s + 1, each on its own body at the offset.
    Vector3 PointOnPath(const std::vector<SolidPointOnTriangle>& path, const std::vector<Mesh*>& bodies,
                      float offset) const;
    Vector3 Evaluate(const std::vector<Mesh*>& bodies, float offset) const;

    int body = 0;
    int triangle = 0;
    float weights[3] = { 1.f, 0.f, 0.f };
    int segment = 0;
    float parameter = 0.f;
};

// Holds a point of one cloth triangle at a distance from a point of another.
class TackSpring
{
public:
    virtual ~TackSpring() = default;
    int triangleA = 0;
    float weightsA[3] = { 1.f, 0.f, 0.f };
    int triangleB = 0;
    float weightsB[3] = { 1.f, 0.f, 0.f };
    int springSlots[9] = { -1, -1, -1, -1, -1, -1, -1, -1, -1 };
    float restOffset = 0.f;
};

// Ties a point of the cloth to a point on the avatar or on one of its tapes.
class SolidTackSpring
{
public:
    virtual ~SolidTackSpring() = default;
    SolidPointOnTriangle avatarEnd;
    bool onPath = false;
    int pathIndex = 0;
    int clothTriangle = 0;
    float weights[3] = { 1.f, 0.f, 0.f };
    float restLength = 0.f;
};

struct LinePinPair
{
    int vertex = 0;
    int path = 0;
};

// Compressed rows of 3x3 blocks; the first block of a row is its diagonal.
class BlockSparseMatrix
{
public:
    void Reset(int rows, int blockCount);

    int rowCount = 0;
    int storedCount = 0;
    std::vector<int> rowStart;
    std::vector<int> columns;
    std::vector<Block> blocks;
};

class DeforTessal : public DeforTessalProperty, public InteractiveMesh
{
public:
    DeforTessal();
    ~DeforTessal() override;

    virtual void ResetMotion();
    void SetThreadCount(uint32_t count) override;
    void RebuildVoxelGrids() override;

    void ClearState();
    void Clear();
    void ResetToDefaults();
    void CopySettings(const DeforTessalProperty& settings);

    void ResetVertexMotion(uint32_t vertex);
    void ResetVertex(uint32_t vertex, bool clearState);
    void AttachVertexToSolid(Mesh* body, int vertex, uint32_t bodyTriangle, const float weights[3]);
    void ReleaseSolidAttachments();
    void RemoveCollisionBody(Mesh* body);
    // Ordered layers: the patterns named in the pairs give their triangles a layer index.
    // Triangle keys are local triangle << 32 | pattern index.
    void AssignLayers(const std::set<std::pair<int, int>>& pairs, const std::vector<uint32_t>& patternTriangleCounts,
                      const std::map<uint64_t, int>& clothTriangleOf);

    // Set-up from the merged cloth mesh. The wing and tack arrays become the solver's.
    void Prepare(uint32_t clothVertices, uint32_t vertices, const Vector3* points, uint32_t flatVertexCount,
                 const Vector3* flatPoints, uint32_t clothTriangles, uint32_t triangles, const uint32_t* corners,
                 const uint32_t* flatTriangles, const float* flatAngles, uint32_t wingCountIn, BendingWing* wingsIn,
                 uint32_t pairCount3, const uint32_t* pairs3, const float* restLengths3, uint32_t pairCount5,
                 const uint32_t* pairs5, const float* restLengths5, const unsigned* plyCounts, uint32_t tackCount,
                 TackSpring* tacks, uint32_t solidTackCount, SolidTackSpring* solidTacks,
                 const std::vector<Mesh*>& bodies, const std::vector<std::vector<SolidPointOnTriangle>>& measurePoints,
                 const std::vector<LinePinPair>& linePins, const DeforTessalProperty& settings, uint32_t threads);
    void BuildElements(uint32_t flatVertexCount, const Vector3* flatPoints, const uint32_t* flatTriangles,
                       const float* flatAngles, uint32_t pairCount3, const uint32_t* pairs3, const float* restLengths3,
                       uint32_t pairCount5, const uint32_t* pairs5, const float* restLengths5,
                       const unsigned* plyCounts);
    void SetUpSystem(uint32_t threads);
    void AllocateVertexArrays(uint32_t threads);
    void BuildRowLists();
    void ComputeMasses();
    int FindTriangleSpring(uint32_t triangle, uint32_t u, uint32_t v) const;
    void UpdateWingWeights(uint32_t flatCount, const Vector3* flatPoints, const uint32_t* flatTriangles,
                           const float* flatAngles);

    // Per-pattern material values of listed cloth triangles.
    void SetStretchWeft(uint32_t count, const uint32_t* list, float value);
    void SetStretchWarp(uint32_t count, const uint32_t* list, float value);
    void SetShear(uint32_t count, const uint32_t* list, float value);
    void SetBendingWeft(uint32_t count, const uint32_t* list, float value);
    void SetBendingWarp(uint32_t count, const uint32_t* list, float value);
    void SetInternalDamping(uint32_t count, const uint32_t* list, float value);
    void SetFriction(uint32_t count, const uint32_t* list, float value);
    void SetPressure(uint32_t count, const uint32_t* list, float value);
    void SetBucklingStiffnessWeft(uint32_t count, const uint32_t* list, float value);
    void SetBucklingStiffnessWarp(uint32_t count, const uint32_t* list, float value);
    void SetBucklingRatioWeft(uint32_t count, const uint32_t* list, float value);
    void SetBucklingRatioWarp(uint32_t count, const uint32_t* list, float value);
    void SetRestScaleWeft(uint32_t count, const uint32_t* list, float value);
    void SetRestScaleWarp(uint32_t count, const uint32_t* list, float value);
    void SetDensity(uint32_t count, const uint32_t* list, float value);
    void AddStretchWeft(uint32_t count, const uint32_t* list, float increment, float lower, float upper);
    void AddStretchWarp(uint32_t count, const uint32_t* list, float increment, float lower, float upper);
    void AddBendingWeft(uint32_t count, const uint32_t* list, float increment, float lower, float upper);
    void AddBendingWarp(uint32_t count, const uint32_t* list, float increment, float lower, float upper);
    void AddShear(uint32_t count, const uint32_t* list, float increment, float lower, float upper);
    void AddDensity(uint32_t count, const uint32_t* list, float increment, float lower, float upper);
    float ComputeBend(uint32_t wing) const;
    void SetRestBendFromCurrent(uint32_t count, const uint32_t* list);

    // The step and its phases.
    void Step(int mode);
    void RunProximityPhase();
    void AdjustSeamProximities();
    void FilterProximityVelocities();
    void MarkPinchedPaths();
    void ApplyPositionConstraints();
    void SetUpForces(bool gravityOn);
    void ComputeMeasuredForces();
    void AssembleSystem();
    void BuildMatrixPattern();
    void SolveCG(int iterationCount, float tolerance, int finishMode);
    void MultiplyMatrix(const Vector3* v);
    void UpdatePositionsAndVelocities();
    void UpdateContactStates();
    void CollideWithBodies();
    void DetectSelfCollisions();
    void MarkIgnoredCollisions();
    void RespondToSelfCollisions();
    void DetectProximities();
    void DetectIntersections();
    void AddProximitySprings();
    void AddIntersectionSprings(int mode);
    void StoreDisplacement();
    void ApplyDisplacement();
    void UpdateMaxSpeed();

    int AddDynamicSpring(uint32_t a, uint32_t b, float k, const Vector3& n, float rest, bool outer, float ratio);
    void GrowDynamicSprings();
    // Cuts the dynamic springs back to count and forgets the cut ones in the per-vertex lists.
    void TruncateDynamicSprings(int count);

    // The iterations of the last solve (for measurements).
    int lastIterationCount = 0;

    DeforTessalTriangle* solverTriangles = nullptr;
    DeforTessalVertex* solverVertices = nullptr;
    DeforTessalEdge* solverEdges = nullptr;
    uint32_t wingCount = 0;
    BendingWing* wings = nullptr;
    int springCount = 0;
    DeforTessalSpring* springs = nullptr;
    int* vertexStates = nullptr;
    std::vector<Mesh*> collisionBodies;
    Vector3* previousSolution = nullptr;
    Vector3* previousVelocities = nullptr;
    float* masses = nullptr;
    Vector3* constraintNormals = nullptr;
    float maxSpeed = 0.f;
    std::vector<int>* vertexSpringLists = nullptr;
    uint32_t staticDynamicSpringCount = 0;
    uint32_t tackSpringCount = 0;
    TackSpring* tackSprings = nullptr;
    uint32_t solidTackSpringCount = 0;
    SolidTackSpring* solidTackSprings = nullptr;
    std::set<std::pair<int, int>> layerPairs;
    int threadCount = -1;
    Vector3* rightHandSide = nullptr;
    Vector3* measuredForces = nullptr;
    float* constraintMasses = nullptr;
    int dynamicSpringCount = 0;
    int dynamicSpringCapacity = 0;
    DeforTessalSpring* dynamicSprings = nullptr;
    Block* diagonalBlocks = nullptr;
    int blockCount = 0;
    int matrixBlockCount = 0;
    BlockSparseMatrix matrix;
    std::vector<std::vector<uint64_t>> rowLists;
    std::vector<std::vector<uint64_t>> rowListsWork;
    Block* preconditionerBlocks = nullptr;
    Vector3* preconditionedResidual = nullptr;
    Vector3* searchDirection = nullptr;
    Vector3* productVector = nullptr;
    Vector3* residual = nullptr;
    Vector3* solution = nullptr;
    Vector3** threadVectors = nullptr;
    Block** threadBlocks = nullptr;
    Block** threadBlocks2 = nullptr;
    std::vector<std::vector<SolidPointOnTriangle>> measurePointLists;
    std::vector<LinePinPair> linePinPairs;

private:
    void FreeThreadBuffers();
    // The matrix product as a work-shared loop of the enclosing parallel region.
    void MultiplyRows(const Vector3* v);
    void ComputeSeamSprings(float c1, float c2);
    void ComputeTackSprings(float c1);
    void ComputeTriangleForces(uint32_t t, float c1, float c2, Vector3* force, Block* blocks, Block* blocks2) const;
    void ComputeWingForces(uint32_t w, float c1, float c2, Vector3* force, Block* blocks, Block* blocks2) const;
    DeforTessalSpring& SpringAt(int index)
    {
        return index < springCount ? springs[index] : dynamicSprings[index - springCount];
    }
    // The number of vertices the state arrays were made for.
    uint32_t solverVertexCount = 0;
};

} // namespace Tessaly
