#include "Solver/DeforTessal.h"

#include "Common/VectorMath.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tessaly {

namespace {

// The array becomes count fresh records (zeros for plain values), whatever it held before.
template<class T> void Renew(std::vector<T>& array, size_t count)
{
    array.clear();
    array.resize(count);
}

template<class... T> void Empty(std::vector<T>&... arrays)
{
    ((arrays = std::vector<T>()), ...);
}

// Side d of a wing triangle that lies on the hinge (h, h + 1 mod 3).
int HingeSide(const uint32_t* corners, int hingeA, int hingeB)
{
    const auto onHinge = [&](uint32_t v) {
        return int(v) == hingeA || int(v) == hingeB;
    };
    if (!onHinge(corners[0]))
        return 1;
    return onHinge(corners[1]) ? 0 : 2;
}

} // namespace

void BlockSparseMatrix::Reset(int rows, int count)
{
    rowCount = rows;
    storedCount = count;
    rowStart.assign(size_t(rows) + 1, 0);
    columns.assign(size_t(count), 0);
    blocks.assign(size_t(count), Block {});
    springOf.assign(size_t(count), -1);
}

void DeforTessalTriangle::SetRestShape(const Vector3& p0, const Vector3& p1, const Vector3& p2, float angleDegrees)
{
    const float theta = -angleDegrees * kPi / 180.f;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    const auto rx = [&](const Vector3& p) {
        return p.x * c - p.y * s;
    };
    const auto ry = [&](const Vector3& p) {
        return p.y * c + p.x * s;
    };
    const float dx1 = rx(p1) - rx(p0);
    const float dy1 = ry(p1) - ry(p0);
    const float dx2 = rx(p2) - rx(p0);
    const float dy2 = ry(p2) - ry(p0);
    const float det = dx1 * dy2 - dx2 * dy1;
    restInverse[0] = dy2 / det;
    restInverse[1] = -dy1 / det;
    restInverse[2] = -dx2 / det;
    restInverse[3] = dx1 / det;
}

void BendingWing::ComputeWeftShare(const Vector3* flatPoints, uint32_t i, uint32_t j, float angleDegrees)
{
    const float theta = -angleDegrees * kPi / 180.f;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    const Vector3& a = flatPoints[i];
    const Vector3& b = flatPoints[j];
    const float dx = (b.x * c - b.y * s) - (a.x * c - a.y * s);
    const float dy = (b.y * c + b.x * s) - (a.y * c + a.x * s);
    weftShare = std::fabs(dy) / (std::fabs(dx) + std::fabs(dy));
}

Vector3 SolidPointOnTriangle::Evaluate(const std::vector<Mesh*>& bodies, float offset) const
{
    Vector3 out;
    bodies[size_t(body)]->ProjectToTriangle(out, uint32_t(triangle), weights, offset);
    return out;
}

Vector3 SolidPointOnTriangle::PointOnPath(const std::vector<SolidPointOnTriangle>& path, const std::vector<Mesh*>& bodies,
                                        float offset) const
{
    const Vector3 a = path[size_t(segment)].Evaluate(bodies, offset);
    const Vector3 b = path[size_t(segment) + 1].Evaluate(bodies, offset);
    return a + (b - a) * parameter;
}

DeforTessal::DeforTessal()
{
    ClearState();
}

DeforTessal::~DeforTessal() = default;

void DeforTessal::FreeSolverArrays()
{
    Empty(solverTriangles, solverVertices, solverEdges, wings, springs, vertexStates, previousVelocities,
          previousSolution, masses, constraintNormals, rightHandSide, measuredForces, constraintMasses, dynamicSprings,
          vertexSpringLists, tackSprings, solidTackSprings, diagonalBlocks, preconditionerBlocks,
          preconditionedResidual, searchDirection, productVector, residual, solution, rowLists,
          staticRowStart, staticColumns, staticSprings, layoutDynamicPairs, layoutDynamicSlots, rowCursor,
          elementForces, elementBlocks, elementBlocks2, springHistory, seamMarks, chunkSums, chunkSums2, pathPoints,
          savedRightHandSide, savedStates);
    matrix = BlockSparseMatrix();
    triangleColours = ElementColouring();
    wingColours = ElementColouring();
    layoutValid = false;
    layoutDynamicCount = 0;
    wingCount = 0;
    springCount = 0;
    dynamicSpringCount = 0;
    staticDynamicSpringCount = 0;
    tackSpringCount = 0;
    solidTackSpringCount = 0;
    blockCount = 0;
    matrixBlockCount = 0;
}

void DeforTessal::ClearState()
{
    FreeSolverArrays();
    maxSpeed = 0.f;
    threadCount = -1;
}

void DeforTessal::Clear()
{
    FreeSolverArrays();
    layerPairs.clear();
}

void DeforTessal::ResetToDefaults()
{
    DeforTessalProperty::SetDefaults();
    ForgetArrays();
    ReleaseArrays();
    vertexCount = 0;
    triangleCount = 0;
    meshFlag = false;
    collisionEnabled = true;
    meshParamA = 0.8f;
    meshParamB = 0.05f;
    rangeMode = 0;
    rangeLimit = FLT_MAX;
    ClearState();
}

void DeforTessal::CopySettings(const DeforTessalProperty& settings)
{
    DeforTessalProperty::CopyFrom(settings);
    ApplyGroundSettings();
}

void DeforTessal::ZeroMotion(uint32_t vertex)
{
    previousPositions[vertex] = positions[vertex];
    velocities[vertex] = {};
    if (vertex < previousVelocities.size())
        previousVelocities[vertex] = {};
    if (vertex < previousSolution.size())
        previousSolution[vertex] = {};
}

void DeforTessal::FreeUnlessFixed(uint32_t vertex)
{
    if (vertex >= vertexStates.size() || vertexStates[vertex] == kVertexFixed)
        return;
    vertexStates[vertex] = kVertexFree;
    if (vertex < solverVertices.size())
        solverVertices[vertex].solid = nullptr;
}

void DeforTessal::ResetMotion()
{
    if (!positions)
        return;
    for (uint32_t v = 0; v < vertexCount; ++v) {
        FreeUnlessFixed(v);
        ZeroMotion(v);
    }
}

void DeforTessal::SetThreadCount(uint32_t count)
{
    InteractiveMesh::SetThreadCount(count);
    omp_set_num_threads(int(std::max(count, 1u)));
    threadCount = omp_get_max_threads();
    for (Mesh* body : collisionBodies)
        body->SetThreadCount(uint32_t(threadCount));
}

void DeforTessal::RebuildVoxelGrids()
{
    triangleGrid.Clear();
    triangleGrid.Allocate(int(2 * triangleCount), 20);
    vertexGrid.Clear();
    vertexGrid.Allocate(int(2 * vertexCount), 40);
    edgeGrid.Clear();
    edgeGrid.Allocate(int(2 * edgeCount), 40);
}

void DeforTessal::ResetVertexMotion(uint32_t vertex)
{
    if (int(vertex) >= clothVertexCount || !positions)
        return;
    ZeroMotion(vertex);
}

void DeforTessal::ResetVertex(uint32_t vertex, bool clearState)
{
    if (!positions)
        return;
    ZeroMotion(vertex);
    if (clearState)
        FreeUnlessFixed(vertex);
}

void DeforTessal::AttachVertexToSolid(Mesh* body, int vertex, uint32_t bodyTriangle, const float weights[3])
{
    if (!body || !positions || !vertexRecords || vertex < 0 || size_t(vertex) >= vertexStates.size()
        || size_t(vertex) >= solverVertices.size())
        return;
    vertexStates[vertex] = kVertexFixed;
    InteractiveVertex& record = vertexRecords[vertex];
    record.bodyContacts.clear();
    VertexSolidTriangleCollision contact;
    contact.triangle = bodyTriangle;
    for (int k = 0; k < 3; ++k)
        contact.weights[k] = weights[k];
    contact.time = 0.f;
    contact.normal = body->faceNormals[bodyTriangle];
    contact.ignored = false;
    contact.frontSide = true;
    contact.mesh = body;
    record.bodyContacts.push_back(contact);
    solverVertices[vertex].solid = body;
    solverVertices[vertex].onBodyTriangle = true;
    solverVertices[vertex].bodyElement = int(bodyTriangle);
    ResetVertexMotion(uint32_t(vertex));
}

void DeforTessal::ReleaseSolidAttachments()
{
    const size_t count
        = std::min({ size_t(std::max(clothVertexCount, 0)), vertexStates.size(), solverVertices.size() });
    for (size_t v = 0; v < count; ++v) {
        if (vertexStates[v] == kVertexFixed) {
            vertexStates[v] = kVertexFree;
            solverVertices[v].solid = nullptr;
        }
    }
}

void DeforTessal::RemoveCollisionBody(Mesh* body)
{
    if (solverVertices.size() >= vertexCount && triangleRecords) {
        for (uint32_t t = 0; t < triangleCount; ++t) {
            const uint32_t* c = Corners(t);
            if (solverVertices[c[0]].solid == body || solverVertices[c[1]].solid == body
                || solverVertices[c[2]].solid == body) {
                triangleRecords[t].bodyContacts.clear();
                if (t < solverTriangles.size() && int(t) < clothTriangleCount)
                    solverTriangles[t].solidContact = false;
            }
        }
    }
    if (vertexRecords) {
        for (uint32_t v = 0; v < vertexCount; ++v) {
            auto& contacts = vertexRecords[v].bodyContacts;
            const bool touches = std::any_of(contacts.begin(), contacts.end(),
                                             [body](const VertexSolidTriangleCollision& c) { return c.mesh == body; });
            if (!touches)
                continue;
            contacts.clear();
            if (v < solverVertices.size())
                solverVertices[v].solid = nullptr;
            FreeUnlessFixed(v);
        }
    }
    collisionBodies.erase(std::remove(collisionBodies.begin(), collisionBodies.end(), body), collisionBodies.end());
}

void DeforTessal::AssignLayers(const LayerPairMap& pairs,
                               const std::vector<uint32_t>& patternTriangleCounts,
                               const std::map<uint64_t, int>& clothTriangleOf)
{
    if (&pairs != &layerPairs)
        layerPairs = pairs;
    std::vector<bool> ordered(patternTriangleCounts.size(), false);
    for (const auto& [first, partner] : layerPairs) {
        for (int pattern : { first, partner.first }) {
            if (pattern >= 0 && size_t(pattern) < ordered.size())
                ordered[size_t(pattern)] = true;
        }
    }
    for (size_t p = 0; p < patternTriangleCounts.size(); ++p) {
        for (uint32_t j = 0; j < patternTriangleCounts[p]; ++j) {
            const auto found = clothTriangleOf.find(uint64_t(j) << 32 | uint32_t(p));
            if (found == clothTriangleOf.end() || found->second < 0 || uint32_t(found->second) >= triangleCount)
                continue;
            triangleRecords[found->second].layerIndex = ordered[p] ? int(p) : -1;
        }
    }
    for (uint32_t v = 0; v < vertexCount; ++v)
        vertexRecords[v].layers.clear();
    for (uint32_t e = 0; e < edgeCount; ++e)
        edgeRecords[e].layers.clear();
    for (uint32_t t = 0; t < triangleCount; ++t) {
        const int layer = triangleRecords[t].layerIndex;
        if (layer < 0)
            continue;
        const uint32_t* c = Corners(t);
        for (int k = 0; k < 3; ++k) {
            edgeRecords[triangleRecords[t].edgeIds[k]].layers.push_back(layer);
            vertexRecords[c[k]].layers.push_back(layer);
        }
    }
}

// --- set-up ---

void DeforTessal::Prepare(DeforTessalPrepareInput input)
{
    ClearState();
    collisionBodies = std::move(input.collisionBodies);
    measurePointLists = std::move(input.measurePointLists);
    linePinPairs = std::move(input.linePinPairs);
    CopySettings(input.settings);
    Build(input.vertexCount, input.positions, input.triangleCount, input.corners, input.threadCount);
    clothTriangleCount = int(input.clothTriangleCount);
    clothVertexCount = int(input.clothVertexCount);
    wings = std::move(input.wings);
    wingCount = uint32_t(wings.size());
    for (uint32_t v = 0; v < vertexCount; ++v)
        vertexRecords[v].seamHinge = false;
    for (const BendingWing& wing : wings) {
        if (wing.flipped) {
            vertexRecords[wing.hingeA].seamHinge = true;
            vertexRecords[wing.hingeB].seamHinge = true;
        }
    }
    // The neighbour lists leave out what meets only at a hinge, so they follow the marks.
    BuildAdjacency();
    BuildElements(input);
    vertexStates.assign(vertexCount, kVertexFree);
    Renew(constraintNormals, vertexCount);
    for (uint32_t v = 0; v < vertexCount; ++v) {
        if (int(v) >= clothVertexCount)
            vertexStates[v] = kVertexFixed;
        solverVertices[v].solid = nullptr;
    }
    tackSprings = std::move(input.tackSprings);
    tackSpringCount = uint32_t(tackSprings.size());
    solidTackSprings = std::move(input.solidTackSprings);
    solidTackSpringCount = uint32_t(solidTackSprings.size());
    SetUpSystem(input.threadCount);
    for (TackSpring& tack : tackSprings) {
        const uint32_t* a = Corners(uint32_t(tack.triangleA));
        const uint32_t* b = Corners(uint32_t(tack.triangleB));
        for (int k = 0; k < 3; ++k) {
            for (int l = 0; l < 3; ++l) {
                tack.springSlots[3 * k + l]
                    = a[k] == b[l] ? -1 : AddDynamicSpring(a[k], b[l], 0.f, Vector3 { 1.f, 0.f, 0.f }, 0.f, false, 0.f);
            }
        }
    }
    staticDynamicSpringCount = uint32_t(dynamicSpringCount);
}

void DeforTessal::BuildElements(const DeforTessalPrepareInput& input)
{
    Renew(solverVertices, vertexCount);
    Renew(solverEdges, edgeCount);
    Renew(solverTriangles, triangleCount);

    const uint32_t* flatTriangles = input.flatTriangles;
    const float* flatAngles = input.flatAngles;
    std::vector<Vector3> flat;
    if (input.flatPoints)
        flat.assign(input.flatPoints, input.flatPoints + input.flatVertexCount);
    else
        flat.assign(positions.get(), positions.get() + vertexCount);
    const auto angleOf = [&](uint32_t flatVertex) {
        return flatAngles ? flatAngles[flatVertex] : 0.f;
    };

    std::vector<uint32_t> clothEdges;
    for (uint32_t e = 0; e < edgeCount; ++e) {
        if (int(edgeRecords[e].vertexA) < clothVertexCount && int(edgeRecords[e].vertexB) < clothVertexCount)
            clothEdges.push_back(e);
    }
    springCount = int(input.pairCount3 + clothEdges.size() + input.pairCount5 + wingCount);
    Renew(springs, size_t(springCount));
    std::vector<int> edgeSpring(edgeCount);
    int next = 0;
    {
        size_t c = 0;
        for (uint32_t e = 0; e < edgeCount; ++e) {
            edgeSpring[e] = next;
            if (c < clothEdges.size() && clothEdges[c] == e) {
                DeforTessalSpring& spring = springs[next++];
                spring.type = 0;
                spring.vertexA = int(edgeRecords[e].vertexA);
                spring.vertexB = int(edgeRecords[e].vertexB);
                spring.stiffness = 100000.f;
                spring.damping = 0.0001f;
                ++c;
            }
        }
    }
    for (uint32_t w = 0; w < wingCount; ++w) {
        DeforTessalSpring& spring = springs[next++];
        spring.type = 2;
        spring.vertexA = wings[w].tipA;
        spring.vertexB = wings[w].tipB;
        spring.stiffness = 100000.f;
        spring.damping = 0.0001f;
    }
    const auto addPairs = [&](int type, uint32_t count, const uint32_t* pairs, const float* rest) {
        for (uint32_t p = 0; p < count; ++p) {
            DeforTessalSpring& spring = springs[next++];
            spring.type = type;
            spring.vertexA = int(pairs[2 * p]);
            spring.vertexB = int(pairs[2 * p + 1]);
            spring.stiffness = 500000.f;
            spring.damping = 0.0001f;
            spring.restLength = rest[p];
        }
    };
    addPairs(3, input.pairCount3, input.pairs3, input.restLengths3);
    addPairs(5, input.pairCount5, input.pairs5, input.restLengths5);

    for (int t = 0; t < clothTriangleCount && input.plyCounts; ++t)
        solverTriangles[t].plyCount = input.plyCounts[t];

    for (uint32_t t = 0; t < triangleCount; ++t) {
        DeforTessalTriangle& triangle = solverTriangles[t];
        const uint32_t* f = flatTriangles ? flatTriangles + 3 * size_t(t) : Corners(t);
        const Vector3& p0 = flat[f[0]];
        const Vector3& p1 = flat[f[1]];
        const Vector3& p2 = flat[f[2]];
        const float area = Length(Cross(p1 - p0, p2 - p0)) / 2.f;
        triangle.restArea = area;
        const float sides[3] = { Length(p1 - p0), Length(p2 - p0), Length(p2 - p1) };
        bool degenerate = area < 0.1f;
        for (float side : sides)
            degenerate = degenerate || side < 0.1f || 2.f * area / side < 0.1f;
        if (degenerate)
            triangle.restArea = 0.f;
        if (int(t) < clothTriangleCount) {
            triangle.SetRestShape(p0, p1, p2, angleOf(f[0]));
            for (int k = 0; k < 3; ++k)
                triangle.edgeSprings[k] = edgeSpring[triangleRecords[t].edgeIds[k]];
        }
    }

    const int clothEdgeCount = int(clothEdges.size());
    for (uint32_t w = 0; w < wingCount; ++w) {
        BendingWing& wing = wings[w];
        const uint32_t A = uint32_t(wing.triangleA);
        const uint32_t B = uint32_t(wing.triangleB);
        wing.springSlots[0] = FindTriangleSpring(A, wing.tipA, wing.hingeA);
        wing.springSlots[1] = FindTriangleSpring(A, wing.tipA, wing.hingeB);
        wing.springSlots[2] = FindTriangleSpring(A, wing.hingeB, wing.hingeA);
        wing.springSlots[3] = FindTriangleSpring(B, wing.tipB, wing.hingeA);
        wing.springSlots[4] = FindTriangleSpring(B, wing.tipB, wing.hingeB);
        wing.tipSpring = clothEdgeCount + int(w);
        const int d = HingeSide(Corners(A), wing.hingeA, wing.hingeB);
        const int c = HingeSide(Corners(B), wing.hingeA, wing.hingeB);
        const uint32_t* fa = flatTriangles ? flatTriangles + 3 * size_t(A) : Corners(A);
        const uint32_t* fb = flatTriangles ? flatTriangles + 3 * size_t(B) : Corners(B);
        const uint32_t h1 = fa[d];
        const uint32_t h2 = fa[(d + 1) % 3];
        const uint32_t tA = fa[(d + 2) % 3];
        const uint32_t tB = fb[(c + 2) % 3];
        uint32_t gB = fb[c];
        uint32_t fB = fb[(c + 1) % 3];
        if (wing.flipped)
            std::swap(gB, fB);
        wing.ComputeWeftShare(flat.data(), h2, h1, angleOf(h2));

        const float HA = solverTriangles[A].restArea;
        const float HB = solverTriangles[B].restArea;
        const float K = Length(flat[h1] - flat[h2]);
        const float L = Length(flat[fB] - flat[gB]);
        std::fill(std::begin(wing.coefficients), std::end(wing.coefficients), 0.f);
        if (HA < 0.1f || HB < 0.1f || K < 0.000001f || L < 0.000001f)
            continue;
        const float Lp = L * L / (2.f * HB) + K * K / (2.f * HA);
        const float aA = HA / K;
        const float aB = HB / L;
        const Vector3 eA = (flat[h1] - flat[h2]) / HA;
        const Vector3 eB = (flat[fB] - flat[gB]) / HB;
        const Vector3 a1 = (flat[tA] - flat[h1]) / HA;
        const Vector3 a2 = (flat[tA] - flat[h2]) / HA;
        const Vector3 b1 = (flat[tB] - flat[fB]) / HB;
        const Vector3 b2 = (flat[tB] - flat[gB]) / HB;
        const float a1e = Dot(a1, eA);
        const float a2e = Dot(a2, eA);
        const float b1e = Dot(b1, eB);
        const float b2e = Dot(b2, eB);
        const float eB2 = Dot(eB, eB);
        float* k = wing.coefficients;
        k[0] = -Lp / aA;
        k[1] = -Lp / aB;
        k[2] = -aA * Lp * a1e;
        k[3] = -aB * Lp * b1e;
        k[4] = aA * Lp * a2e;
        k[5] = aB * Lp * b2e;
        k[6] = -Lp * a1e;
        k[7] = Lp * a2e;
        k[8] = aA * aA * Lp * a1e * a2e;
        k[9] = aB * aB * Lp * b1e * b2e;
        k[10] = -aB * aB * eB2 * Lp * b1e;
        k[11] = aB * aB * eB2 * Lp * b2e;
    }
}

int DeforTessal::FindTriangleSpring(uint32_t triangle, uint32_t u, uint32_t v) const
{
    const int* candidates = solverTriangles[triangle].edgeSprings;
    for (int k = 0; k < 3; ++k) {
        const DeforTessalSpring& s = springs[candidates[k]];
        if ((uint32_t(s.vertexA) == u && uint32_t(s.vertexB) == v)
            || (uint32_t(s.vertexA) == v && uint32_t(s.vertexB) == u))
            return candidates[k];
    }
    return candidates[0];
}

void DeforTessal::UpdateWingWeights(uint32_t, const Vector3* flatPoints, const uint32_t* flatTriangles,
                                    const float* flatAngles)
{
    for (uint32_t w = 0; w < wingCount; ++w) {
        BendingWing& wing = wings[w];
        const int d = HingeSide(Corners(uint32_t(wing.triangleA)), wing.hingeA, wing.hingeB);
        const uint32_t* fa = flatTriangles + 3 * size_t(wing.triangleA);
        const uint32_t i = fa[(d + 1) % 3];
        wing.ComputeWeftShare(flatPoints, i, fa[d], flatAngles[i]);
    }
}

void DeforTessal::SetUpSystem(uint32_t threads)
{
    Renew(previousVelocities, vertexCount);
    Renew(previousSolution, vertexCount);
    AllocateVertexArrays(threads);
    BuildRowLists();
    ColourElements();
}

void DeforTessal::AllocateVertexArrays(uint32_t threads)
{
    ComputeMasses();
    Renew(constraintMasses, vertexCount);
    Renew(rightHandSide, vertexCount);
    Renew(measuredForces, vertexCount);
    Renew(diagonalBlocks, vertexCount);
    Renew(preconditionerBlocks, vertexCount);
    for (std::vector<Vector3>* work :
         { &preconditionedResidual, &searchDirection, &productVector, &residual, &solution })
        Renew(*work, vertexCount);
    SetThreadCount(threads);
    Renew(dynamicSprings, kDynamicSpringBlock);
    dynamicSpringCount = 0;
    Renew(vertexSpringLists, vertexCount);
    Renew(elementForces, vertexCount);
    Renew(rowCursor, vertexCount);
    Renew(savedRightHandSide, vertexCount);
    Renew(savedStates, vertexCount);
    const size_t chunks = (size_t(vertexCount) + kSolveChunk - 1) / kSolveChunk;
    Renew(chunkSums, chunks);
    Renew(chunkSums2, chunks);
}

void DeforTessal::ComputeMasses()
{
    masses.assign(vertexCount, 0.f);
    for (uint32_t t = 0; t < triangleCount; ++t) {
        const DeforTessalTriangle& triangle = solverTriangles[t];
        const float m = triangle.density * 0.33333334f * triangle.restArea * float(triangle.plyCount);
        const uint32_t* c = Corners(t);
        for (int k = 0; k < 3; ++k)
            masses[c[k]] += m;
    }
    for (uint32_t v = 0; v < vertexCount; ++v) {
        if (masses[v] < 0.00001f)
            masses[v] = 1.f;
    }
}

void DeforTessal::BuildRowLists()
{
    rowLists.assign(vertexCount, {});
    const int n = int(vertexCount);
#pragma omp parallel for schedule(static) num_threads(std::max(threadCount, 1))
    for (int i = 0; i < n; ++i)
        rowLists[size_t(i)].push_back(uint64_t(uint32_t(i)) << 32 | uint32_t(i));
    blockCount = int(vertexCount);
    for (int s = 0; s < springCount; ++s) {
        const int a = springs[s].vertexA;
        const int b = springs[s].vertexB;
        if (a == b)
            continue;
        rowLists[size_t(a)].push_back(uint64_t(uint32_t(b)) << 32 | uint32_t(s));
        rowLists[size_t(b)].push_back(uint64_t(uint32_t(a)) << 32 | uint32_t(s));
        blockCount += 2;
    }
    staticRowStart.assign(size_t(n) + 1, 0);
    staticColumns.resize(size_t(blockCount));
    staticSprings.resize(size_t(blockCount));
    for (int i = 0; i < n; ++i) {
        int l = staticRowStart[size_t(i)];
        for (uint64_t entry : rowLists[size_t(i)]) {
            staticColumns[size_t(l)] = int(entry >> 32);
            staticSprings[size_t(l)] = int(uint32_t(entry));
            ++l;
        }
        staticRowStart[size_t(i) + 1] = l;
    }
    Renew(elementBlocks, size_t(springCount));
    Renew(elementBlocks2, size_t(springCount));
    Renew(springHistory, size_t(springCount));
    Renew(seamMarks, size_t(springCount));
    // Room for the static layout and every dynamic spring the current capacity holds.
    const size_t capacity = size_t(blockCount) + 2 * dynamicSprings.size();
    matrix.Reset(n, 0);
    matrix.columns.reserve(capacity);
    matrix.blocks.reserve(capacity);
    matrix.springOf.reserve(capacity);
    layoutDynamicPairs.resize(dynamicSprings.size());
    layoutDynamicSlots.resize(dynamicSprings.size());
    layoutValid = false;
}

namespace {

// Greedy colouring of chunks of consecutive elements: colour c takes, in index order, every chunk
// not yet coloured whose resources (vertices and springs) no earlier chunk of colour c uses.
template<class Resources>
void ColourChunks(int elementCount, int resourceCount, Resources resourcesOf, ElementColouring& out)
{
    const int chunkSize = ElementColouring::kChunk;
    const int chunkCount = (elementCount + chunkSize - 1) / chunkSize;
    out.elementCount = elementCount;
    out.chunks.clear();
    out.colourStarts.assign(1, 0);
    std::vector<int> stamp(size_t(resourceCount), -1);
    std::vector<char> coloured(size_t(chunkCount), 0);
    int remaining = chunkCount;
    for (int colour = 0; remaining > 0; ++colour) {
        for (int chunk = 0; chunk < chunkCount; ++chunk) {
            if (coloured[size_t(chunk)])
                continue;
            const int end = std::min(elementCount, (chunk + 1) * chunkSize);
            bool available = true;
            for (int e = chunk * chunkSize; e < end && available; ++e)
                resourcesOf(e, [&](int r) { available = available && stamp[size_t(r)] != colour; });
            if (!available)
                continue;
            for (int e = chunk * chunkSize; e < end; ++e)
                resourcesOf(e, [&](int r) { stamp[size_t(r)] = colour; });
            coloured[size_t(chunk)] = 1;
            out.chunks.push_back(chunk);
            --remaining;
        }
        out.colourStarts.push_back(int(out.chunks.size()));
    }
}

} // namespace

void DeforTessal::ColourElements()
{
    const int nv = int(vertexCount);
    const int resources = nv + springCount;
    // Out-of-range indices are left out; they are never written by the element loops either.
    const auto vertex = [nv](int v, auto& use) {
        if (v >= 0 && v < nv)
            use(v);
    };
    const auto spring = [nv, this](int s, auto& use) {
        if (s >= 0 && s < springCount)
            use(nv + s);
    };
    ColourChunks(clothTriangleCount, resources, [&](int t, auto use) {
        const uint32_t* c = Corners(uint32_t(t));
        for (int k = 0; k < 3; ++k) {
            vertex(int(c[k]), use);
            spring(solverTriangles[size_t(t)].edgeSprings[k], use);
        }
    }, triangleColours);
    ColourChunks(int(wingCount), resources, [&](int w, auto use) {
        const BendingWing& wing = wings[size_t(w)];
        for (int v : { wing.tipA, wing.tipB, wing.hingeA, wing.hingeB })
            vertex(v, use);
        for (int s : wing.springSlots)
            spring(s, use);
    }, wingColours);
}

// --- per-pattern material values ---

namespace {

template<class Apply>
void ForListed(std::vector<DeforTessalTriangle>& triangles, uint32_t count, const uint32_t* list, Apply apply)
{
    for (uint32_t k = 0; k < count; ++k)
        apply(triangles[list[k]]);
}

float AddClamped(float field, float increment, float lower, float upper)
{
    float value = field + increment;
    if (value < lower)
        value = lower;
    if (value > upper)
        value = upper;
    return value;
}

float BucklingRatio(float value)
{
    return value >= 1.f ? 0.999f : value;
}

} // namespace

#define TESSALYNE_SOLVER_SETTER(Name, field)                                                                           \
    void DeforTessal::Name(uint32_t count, const uint32_t* list, float value)                                          \
    {                                                                                                                  \
        ForListed(solverTriangles, count, list, [value](DeforTessalTriangle& t) { t.field = value; });                 \
    }
TESSALYNE_SOLVER_SETTER(SetStretchWeft, stretchWeft)
TESSALYNE_SOLVER_SETTER(SetStretchWarp, stretchWarp)
TESSALYNE_SOLVER_SETTER(SetShear, shear)
TESSALYNE_SOLVER_SETTER(SetBendingWeft, bendingWeft)
TESSALYNE_SOLVER_SETTER(SetBendingWarp, bendingWarp)
TESSALYNE_SOLVER_SETTER(SetInternalDamping, internalDamping)
TESSALYNE_SOLVER_SETTER(SetFriction, friction)
TESSALYNE_SOLVER_SETTER(SetPressure, pressure)
TESSALYNE_SOLVER_SETTER(SetBucklingStiffnessWeft, bucklingStiffnessWeft)
TESSALYNE_SOLVER_SETTER(SetBucklingStiffnessWarp, bucklingStiffnessWarp)
TESSALYNE_SOLVER_SETTER(SetRestScaleWeft, restScaleWeft)
TESSALYNE_SOLVER_SETTER(SetRestScaleWarp, restScaleWarp)
#undef TESSALYNE_SOLVER_SETTER

void DeforTessal::SetBucklingRatioWeft(uint32_t count, const uint32_t* list, float value)
{
    ForListed(solverTriangles, count, list,
              [value](DeforTessalTriangle& t) { t.bucklingRatioWeft = BucklingRatio(value); });
}

void DeforTessal::SetBucklingRatioWarp(uint32_t count, const uint32_t* list, float value)
{
    ForListed(solverTriangles, count, list,
              [value](DeforTessalTriangle& t) { t.bucklingRatioWarp = BucklingRatio(value); });
}

void DeforTessal::SetDensity(uint32_t count, const uint32_t* list, float value)
{
    ForListed(solverTriangles, count, list, [value](DeforTessalTriangle& t) { t.density = value; });
    ComputeMasses();
}

#define TESSALYNE_SOLVER_ADDER(Name, field)                                                                            \
    void DeforTessal::Name(uint32_t count, const uint32_t* list, float increment, float lower, float upper)            \
    {                                                                                                                  \
        ForListed(solverTriangles, count, list,                                                                        \
                  [=](DeforTessalTriangle& t) { t.field = AddClamped(t.field, increment, lower, upper); });            \
    }
TESSALYNE_SOLVER_ADDER(AddStretchWeft, stretchWeft)
TESSALYNE_SOLVER_ADDER(AddStretchWarp, stretchWarp)
TESSALYNE_SOLVER_ADDER(AddBendingWeft, bendingWeft)
TESSALYNE_SOLVER_ADDER(AddBendingWarp, bendingWarp)
TESSALYNE_SOLVER_ADDER(AddShear, shear)
TESSALYNE_SOLVER_ADDER(AddDensity, density)
#undef TESSALYNE_SOLVER_ADDER

float DeforTessal::ComputeBend(uint32_t index) const
{
    const BendingWing& wing = wings[index];
    const auto normalOf = [&](int triangle) {
        const uint32_t* c = Corners(uint32_t(triangle));
        Vector3 n = Cross(positions[c[1]] - positions[c[0]], positions[c[2]] - positions[c[0]]);
        if (Length(n) < 0.00001f)
            return Vector3 { 1.f, 0.f, 0.f };
        return n / Length(n);
    };
    const Vector3 nA = normalOf(wing.triangleA);
    Vector3 nB = normalOf(wing.triangleB);
    if (wing.flipped)
        nB = -nB;
    const float H = 1.f - Dot(nA, nB);
    const float magnitude = H < 0.f ? 0.f : std::sqrt(H / 2.f);
    const float side = Dot(Cross(nA, nB), positions[wing.hingeB] - positions[wing.hingeA]);
    return side < 0.f ? -magnitude : magnitude;
}

void DeforTessal::SetRestBendFromCurrent(uint32_t count, const uint32_t* list)
{
    std::vector<unsigned char> listed(triangleCount, 0);
    for (uint32_t k = 0; k < count; ++k) {
        if (int(list[k]) < clothTriangleCount)
            listed[list[k]] = 1;
    }
    for (uint32_t w = 0; w < wingCount; ++w) {
        if (listed[size_t(wings[w].triangleA)] && listed[size_t(wings[w].triangleB)])
            wings[w].restBend = ComputeBend(w);
    }
}

} // namespace Tessaly
