#pragma once
// The cloth solver: one deformable triangle mesh with its elements, vertex constraints and the
// linear system of the implicit step.

#include "Geometry/DeforTessalSpring.h"
#include "Solver/DeforTessalProperty.h"
#include "Solver/InteractiveMesh.h"
#include "Solver/PhysicalProperty.h"
#include "Solver/SolverTypes.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace Tessaly {

// Constraint states of a solver vertex, the values of `vertexStates`.
inline constexpr int kVertexFree = 0;
// On a body: moves only in the plane normal to its constraint normal.
inline constexpr int kVertexSliding = 1;
// On a line pin: moves only along its constraint normal.
inline constexpr int kVertexOnLine = 2;
// Stuck on a body and held with it.
inline constexpr int kVertexStuck = 4;
// Held in place: pinned, attached to a body or not simulated.
inline constexpr int kVertexFixed = 12;
// The bit both held states carry; the solve leaves such vertices out.
inline constexpr int kVertexHeldBit = 4;

// The dynamic springs are stored in whole blocks of this many records.
inline constexpr int kDynamicSpringBlock = 5000;

// Rows per chunk of the solve's loops; dot products are summed per chunk, then over the chunks in
// order, so they come out the same for every thread count.
inline constexpr int kSolveChunk = 256;

class DeforTessalTriangle : public PhysicalProperty
{
public:
    // The rest shape of the flat triangle, its grain direction rotated onto the x axis.
    void SetRestShape(const Vector3& p0, const Vector3& p1, const Vector3& p2, float angleDegrees);
    // The record of garment files before version 200; false on a short or unreadable one.
    bool Read(FILE* file, int version);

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
    // The record of garment files before version 200; false on a short or unreadable one.
    bool Read(FILE* file, int version);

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

// Ordered layers: first layer -> (second layer, orientation flag). A layer may be ordered against
// several others, so one key can hold several entries.
using LayerPairMap = std::multimap<int, std::pair<int, bool>>;

// What a layer relation test finds: whether the two elements lie on ordered layers, whether the
// first of them holds the first layer of the pair, and the direction in which that layer lies over
// the other.
struct LayerRelation
{
    bool related = false;
    bool upperIsX = false;
    Vector3 direction;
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
    // The spring whose block each position holds; -1 for the diagonal and for entries without a slot.
    std::vector<int> springOf;
};

// Elements cut into chunks of consecutive indices, the chunks grouped into colours so that no two
// chunks of one colour touch the same vertex or spring. A colour's chunks run in parallel without
// atomics, and every sum is taken in an order that does not depend on the thread count.
struct ElementColouring
{
    static constexpr int kChunk = 64;

    int colourCount() const { return colourStarts.empty() ? 0 : int(colourStarts.size()) - 1; }

    // Chunk indices of colour c are chunks[colourStarts[c]] .. chunks[colourStarts[c + 1] - 1].
    std::vector<int> colourStarts;
    std::vector<int> chunks;
    int elementCount = 0;
};

// What DeforTessal::Prepare builds the solver from: the merged cloth mesh, its flat pattern shape
// and the garment builder's elements. The wing and tack arrays are moved into the solver; the
// rest is copied or only read.
struct DeforTessalPrepareInput
{
    uint32_t clothVertexCount = 0;
    uint32_t vertexCount = 0;
    const Vector3* positions = nullptr;
    uint32_t flatVertexCount = 0;
    // (x, y, 1) per flat vertex; without them the positions stand in.
    const Vector3* flatPoints = nullptr;
    uint32_t clothTriangleCount = 0;
    uint32_t triangleCount = 0;
    const uint32_t* corners = nullptr;
    // The flat vertex of each triangle corner; without it the corners stand in.
    const uint32_t* flatTriangles = nullptr;
    // The grain angle in degrees of each flat vertex; without it 0.
    const float* flatAngles = nullptr;
    std::vector<BendingWing> wings;
    uint32_t pairCount3 = 0;
    const uint32_t* pairs3 = nullptr;
    const float* restLengths3 = nullptr;
    uint32_t pairCount5 = 0;
    const uint32_t* pairs5 = nullptr;
    const float* restLengths5 = nullptr;
    // One per cloth triangle; without them every triangle has one ply.
    const unsigned* plyCounts = nullptr;
    std::vector<TackSpring> tackSprings;
    std::vector<SolidTackSpring> solidTackSprings;
    std::vector<Mesh*> collisionBodies;
    std::vector<std::vector<SolidPointOnTriangle>> measurePointLists;
    std::vector<LinePinPair> linePinPairs;
    DeforTessalProperty settings;
    uint32_t threadCount = 1;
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
    void AssignLayers(const LayerPairMap& pairs, const std::vector<uint32_t>& patternTriangleCounts,
                      const std::map<uint64_t, int>& clothTriangleOf);

    // The solver state of garment files before version 200. False on a damaged or truncated block;
    // what was read so far is then of no use.
    bool ReadText(FILE* file, int version, const std::vector<Mesh*>& bodies, const DeforTessalProperty* settings,
                  uint32_t threads);

    // Set-up from the merged cloth mesh. The wing and tack arrays become the solver's.
    void Prepare(DeforTessalPrepareInput input);
    // Reads the flat and pair fields of the input; the wings are the solver's already.
    void BuildElements(const DeforTessalPrepareInput& input);
    void SetUpSystem(uint32_t threads);
    void AllocateVertexArrays(uint32_t threads);
    void BuildRowLists();
    // Colours the cloth triangles and the wings for the parallel element loops.
    void ColourElements();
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
    // Empties the body records of the cloth vertices that are neither stuck nor fixed and of every
    // cloth triangle.
    void ClearBodyCollisionRecords();
    // One body contact per cloth vertex from the records of the body pass.
    void ResolveBodyContacts();
    // The contacts the cloth starts with, before the first step after a build.
    void DetectInitialBodyContacts();
    // Every ground plane among the bodies takes the collision flag and height of the settings.
    void ApplyGroundSettings();
    void DetectSelfCollisions();
    // Where a ray in a triangle's plane passes the edge: (s along the ray, t along the edge).
    bool IntersectEdgeWithRay(uint32_t edge, const Vector3& origin, const Vector3& direction, float out[2]) const;
    void MarkIgnoredCollisions();
    void RespondToSelfCollisions();
    void DetectProximities();
    void DetectIntersections();
    void AddProximitySprings();
    void AddIntersectionSprings(int mode);
    // Constraint-weighted masses of the self-collision response.
    void ComputeConstraintMasses();

    // The layer relation tests of ordered pieces.
    LayerRelation RelateVertexVertexLayers(uint32_t a, uint32_t b) const;
    LayerRelation RelateVertexTriangleLayers(uint32_t vertex, uint32_t triangle) const;
    LayerRelation RelateEdgeTriangleLayers(uint32_t edge, uint32_t triangle) const;
    LayerRelation RelateEdgeEdgeLayers(uint32_t edge, uint32_t other) const;
    // The push direction and gap of a proximity record (m, d, w) by the layer rules.
    void ChooseProximitySide(const LayerRelation& relation, int layerX, int layerY, const Vector3& normalX,
                             const Vector3& normalY, const Vector3& m, float d, float w, bool inside, Vector3& N,
                             float& g) const;
    void StoreDisplacement();
    void ApplyDisplacement();
    void UpdateMaxSpeed();

    int AddDynamicSpring(uint32_t a, uint32_t b, float k, const Vector3& n, float rest, bool outer, float ratio);
    void GrowDynamicSprings();
    // Cuts the dynamic springs back to count and forgets the cut ones in the per-vertex lists.
    void TruncateDynamicSprings(int count);

    // The iterations of the last solve (for measurements).
    int lastIterationCount = 0;

    std::vector<DeforTessalTriangle> solverTriangles;
    std::vector<DeforTessalVertex> solverVertices;
    std::vector<DeforTessalEdge> solverEdges;
    uint32_t wingCount = 0;
    std::vector<BendingWing> wings;
    int springCount = 0;
    std::vector<DeforTessalSpring> springs;
    std::vector<int> vertexStates;
    std::vector<Mesh*> collisionBodies;
    std::vector<Vector3> previousSolution;
    std::vector<Vector3> previousVelocities;
    std::vector<float> masses;
    std::vector<Vector3> constraintNormals;
    float maxSpeed = 0.f;
    std::vector<std::vector<int>> vertexSpringLists;
    uint32_t staticDynamicSpringCount = 0;
    uint32_t tackSpringCount = 0;
    std::vector<TackSpring> tackSprings;
    uint32_t solidTackSpringCount = 0;
    std::vector<SolidTackSpring> solidTackSprings;
    LayerPairMap layerPairs;
    int threadCount = -1;
    std::vector<Vector3> rightHandSide;
    std::vector<Vector3> measuredForces;
    std::vector<float> constraintMasses;
    int dynamicSpringCount = 0;
    // Its size is the capacity, whole blocks of kDynamicSpringBlock; the first dynamicSpringCount are in use.
    std::vector<DeforTessalSpring> dynamicSprings;
    std::vector<Block> diagonalBlocks;
    int blockCount = 0;
    int matrixBlockCount = 0;
    BlockSparseMatrix matrix;
    std::vector<std::vector<uint64_t>> rowLists;
    std::vector<Block> preconditionerBlocks;
    std::vector<Vector3> preconditionedResidual;
    std::vector<Vector3> searchDirection;
    std::vector<Vector3> productVector;
    std::vector<Vector3> residual;
    std::vector<Vector3> solution;
    std::vector<std::vector<SolidPointOnTriangle>> measurePointLists;
    std::vector<LinePinPair> linePinPairs;

    // The static row lists in compressed form: row i's entries are staticColumns/staticSprings
    // [staticRowStart[i], staticRowStart[i + 1]), the diagonal first.
    std::vector<int> staticRowStart;
    std::vector<int> staticColumns;
    std::vector<int> staticSprings;
    // The matrix layout is kept across steps while the dynamic springs join the same vertex pairs
    // in the same order; these record the pairs and slots it was laid out for.
    bool layoutValid = false;
    int layoutDynamicCount = 0;
    std::vector<uint64_t> layoutDynamicPairs;
    std::vector<std::pair<int, int>> layoutDynamicSlots;
    std::vector<int> rowCursor;
    ElementColouring triangleColours;
    ElementColouring wingColours;
    // Shared buffers of the element loops, one entry per vertex or static spring.
    std::vector<Vector3> elementForces;
    std::vector<Block> elementBlocks;
    std::vector<Block> elementBlocks2;
    std::vector<Vector3> springHistory;
    std::vector<unsigned char> seamMarks;
    // Per-chunk partial sums of the solve, added in chunk order.
    std::vector<float> chunkSums;
    std::vector<float> chunkSums2;
    // Scratch of the step kept between steps so that a step allocates nothing.
    std::vector<Vector3> pathPoints;
    std::vector<Vector3> savedRightHandSide;
    std::vector<int> savedStates;

private:
    bool FindLayerPair(int first, int second, bool& flag) const;
    template<class HoldsX, class HoldsY>
    LayerRelation RelateLayers(const std::vector<int>& layersX, const std::vector<int>& layersY,
                               const Vector3& normalX, const Vector3& normalY, HoldsX holdsX, HoldsY holdsY) const;
    // The collision grids get cells the first time a pass needs them.
    void EnsureCollisionGrids();
    // Frees a vertex that is not fixed from its contact.
    void ReleaseVertex(uint32_t vertex);

    // Empties every array the solver owns and zeroes their counts.
    void FreeSolverArrays();
    // Motion of one vertex back to rest where it stands.
    void ZeroMotion(uint32_t vertex);
    // A vertex not fixed becomes free and loses its body.
    void FreeUnlessFixed(uint32_t vertex);
    // The matrix product as a work-shared loop of the enclosing parallel region.
    void MultiplyRows(const Vector3* v);
    // Row i of the product.
    Vector3 MultiplyRow(int i, const Vector3* v) const;
    // Work-shared parts of the assembly, called inside its parallel region.
    bool LayoutFitsDynamicSprings();
    void LayOutRows();
    // Face and vertex normals as Mesh::ComputeNormals gives them, gathered per vertex in parallel.
    void ComputeNormalsInParallel();

    void ComputeSeamSprings(float c1, float c2);
    void ComputeTackSprings(float c1);
    void ComputeTriangleForces(uint32_t t, float c1, float c2, Vector3* force, Block* blocks, Block* blocks2) const;
    void ComputeWingForces(uint32_t w, float c1, float c2, Vector3* force, Block* blocks, Block* blocks2) const;
    DeforTessalSpring& SpringAt(int index)
    {
        return index < springCount ? springs[size_t(index)] : dynamicSprings[size_t(index - springCount)];
    }
};

} // namespace Tessaly
