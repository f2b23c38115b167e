// The implicit step of the cloth solver: constraints, forces, assembly, the filtered
// conjugate-gradient solve and the update.
#include "Solver/DeforTessal.h"

#include "Common/VectorMath.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Tessaly {

namespace {

Vector3 Unit(Vector3 v)
{
    Normalize3(v);
    return v;
}

// T(n, L, l) = (L/l) n n^T + (1 - L/l) I
void AddTangentBlock(Block& b, const Vector3& n, float ratio, float s)
{
    AddOuter(b, n, s * ratio);
    AddIdentity(b, s * (1.f - ratio));
}

bool Excluded(int state)
{
    return (state & kVertexHeldBit) != 0;
}

uint64_t PairKey(int a, int b)
{
    return uint64_t(uint32_t(a)) << 32 | uint32_t(b);
}

float SumInOrder(const float* sums, int count)
{
    float total = 0.f;
    for (int k = 0; k < count; ++k)
        total += sums[k];
    return total;
}

// Runs kernel(element) over every element, colour after colour, as work-shared loops of the
// enclosing parallel region; the loop of each colour ends with a barrier.
template<class Kernel>
void RunColoured(const ElementColouring& colouring, Kernel kernel)
{
    const int chunkSize = ElementColouring::kChunk;
    for (int c = 0; c < colouring.colourCount(); ++c) {
        const int from = colouring.colourStarts[size_t(c)];
        const int to = colouring.colourStarts[size_t(c) + 1];
#pragma omp for schedule(dynamic, 1)
        for (int k = from; k < to; ++k) {
            const int first = colouring.chunks[size_t(k)] * chunkSize;
            const int last = std::min(colouring.elementCount, first + chunkSize);
            for (int e = first; e < last; ++e)
                kernel(e);
        }
    }
}

Vector3 Filter(int state, const Vector3& n, const Vector3& v)
{
    if (state == kVertexSliding)
        return v - n * Dot(n, v);
    if (state == kVertexOnLine)
        return n * Dot(n, v);
    return v;
}

} // namespace

// --- dynamic springs ---

void DeforTessal::GrowDynamicSprings()
{
    dynamicSprings.resize(dynamicSprings.size() + kDynamicSpringBlock);
    layoutDynamicPairs.resize(dynamicSprings.size());
    layoutDynamicSlots.resize(dynamicSprings.size());
    const size_t capacity = size_t(blockCount) + 2 * dynamicSprings.size();
    matrix.columns.reserve(capacity);
    matrix.blocks.reserve(capacity);
    matrix.springOf.reserve(capacity);
}

void DeforTessal::TruncateDynamicSprings(int count)
{
    if (dynamicSpringCount > count && !vertexSpringLists.empty()) {
        for (int j = count; j < dynamicSpringCount; ++j) {
            for (int v : { dynamicSprings[j].vertexA, dynamicSprings[j].vertexB }) {
                std::vector<int>& list = vertexSpringLists[v];
                list.erase(std::remove_if(list.begin(), list.end(), [count](int s) { return s >= count; }), list.end());
            }
        }
    }
    dynamicSpringCount = count;
}

int DeforTessal::AddDynamicSpring(uint32_t a, uint32_t b, float k, const Vector3& n, float rest, bool outer, float ratio)
{
    const uint32_t lo = std::min(a, b);
    const uint32_t hi = std::max(a, b);
    const float s = kStiffnessFactor * timeStep * timeStep * k;
    Block block {};
    if (outer) {
        AddOuter(block, n, s * s);
    } else {
        AddOuter(block, n, s - s * ratio);
        AddIdentity(block, s * ratio);
    }
    for (int index : vertexSpringLists[lo]) {
        if (uint32_t(dynamicSprings[index].vertexB) == hi) {
            AddBlock(dynamicSprings[index].forceJacobian, block);
            return index;
        }
    }
    if (size_t(dynamicSpringCount) >= dynamicSprings.size())
        GrowDynamicSprings();
    const int index = dynamicSpringCount;
    DeforTessalSpring& spring = dynamicSprings[index];
    spring = DeforTessalSpring();
    spring.type = 4;
    spring.vertexA = int(lo);
    spring.vertexB = int(hi);
    spring.stiffness = k;
    spring.restLength = rest;
    spring.damping = 0.0001f;
    spring.forceJacobian = block;
    vertexSpringLists[lo].push_back(index);
    if (hi != lo)
        vertexSpringLists[hi].push_back(index);
    ++dynamicSpringCount;
    return index;
}

// --- element forces ---

void DeforTessal::ComputeTriangleForces(uint32_t t, float c1, float c2, Vector3* force, Block* blocks,
                                        Block* blocks2) const
{
    const DeforTessalTriangle& tri = solverTriangles[t];
    if (tri.restArea < 1e-6f)
        return;
    const uint32_t* c = Corners(t);
    const float a = tri.restInverse[0], b = tri.restInverse[1], cc = tri.restInverse[2], d = tri.restInverse[3];
    const float u[3] = { -a - b, a, b };
    const float v[3] = { -cc - d, cc, d };
    const float ply = float(tri.plyCount);
    const float diagonalRest = std::sqrt(tri.restScaleWeft * tri.restScaleWeft + tri.restScaleWarp * tri.restScaleWarp);
    const float meanRatio = (tri.bucklingRatioWeft + tri.bucklingRatioWarp) / 2.f;
    for (int j = 0; j < 4; ++j) {
        float w[3];
        for (int k = 0; k < 3; ++k)
            w[k] = j == 0 ? u[k] : j == 1 ? v[k] : j == 2 ? u[k] + v[k] : u[k] - v[k];
        const float L = j == 0 ? tri.restScaleWeft : j == 1 ? tri.restScaleWarp : diagonalRest;
        float k = ply * (j == 0 ? tri.stretchWeft : j == 1 ? tri.stretchWarp : tri.shear);
        const float r = j == 0 ? tri.bucklingRatioWeft : j == 1 ? tri.bucklingRatioWarp : meanRatio;
        const Vector3 dj
            = previousPositions[c[0]] * w[0] + previousPositions[c[1]] * w[1] + previousPositions[c[2]] * w[2];
        const float l = Length(dj);
        if (l < 1e-6f)
            continue;
        if (l <= r * L)
            k = ply * ply * ply * tri.bendingWeft / tri.restArea * std::sqrt(1.f - (l / L) * (l / L));
        const float s = k * tri.restArea * (1.f - L / l);
        for (int q = 0; q < 3; ++q)
            force[c[q]] -= dj * (w[q] * s);
        const Vector3 n = dj / l;
        Block G {};
        if (l < L)
            AddOuter(G, n, c1 * tri.restArea * k);
        else
            AddTangentBlock(G, n, L / l, c1 * tri.restArea * k);
        Block D {};
        AddOuter(D, n, tri.restArea * k * tri.internalDamping);
        const int sides[3][2] = { { 0, 1 }, { 1, 2 }, { 0, 2 } };
        for (int side = 0; side < 3; ++side) {
            const float omega = -w[sides[side][0]] * w[sides[side][1]];
            Block& target = blocks[tri.edgeSprings[side]];
            Block& target2 = blocks2[tri.edgeSprings[side]];
            for (int e = 0; e < 9; ++e) {
                target[e] += omega * (G[e] + c2 * D[e]);
                target2[e] += omega * G[e];
            }
        }
    }
}

void DeforTessal::ComputeWingForces(uint32_t index, float c1, float c2, Vector3* force, Block* blocks,
                                    Block* blocks2) const
{
    const BendingWing& wing = wings[index];
    const DeforTessalTriangle& A = solverTriangles[wing.triangleA];
    const DeforTessalTriangle& B = solverTriangles[wing.triangleB];
    const Vector3 nA = faceNormals[wing.triangleA];
    Vector3 nB = faceNormals[wing.triangleB];
    if (wing.flipped)
        nB = -nB;
    const float H = 1.f - Dot(nA, nB);
    float S = H < 0.f ? 0.f : std::sqrt(H / 2.f);
    if (Dot(Cross(nA, nB), previousPositions[wing.hingeB] - previousPositions[wing.hingeA]) < 0.f)
        S = -S;
    const float s = wing.weftShare;
    const float pA3 = float(A.plyCount) * float(A.plyCount) * float(A.plyCount);
    const float pB3 = float(B.plyCount) * float(B.plyCount) * float(B.plyCount);
    float kb = 0.5f * wing.bendScale
        * ((1.f - s) * (pA3 * A.bendingWarp + pB3 * B.bendingWarp) + s * (pA3 * A.bendingWeft + pB3 * B.bendingWeft));
    const float rb = (1.f - s) * (A.bucklingRatioWarp + B.bucklingRatioWarp) / 2.f
        + s * (A.bucklingRatioWeft + B.bucklingRatioWeft) / 2.f;
    const float qb = (1.f - s) * (A.bucklingStiffnessWarp + B.bucklingStiffnessWarp) / 2.f
        + s * (A.bucklingStiffnessWeft + B.bucklingStiffnessWeft) / 2.f;
    if (std::fabs(S - wing.restBend) > 1.f - rb)
        kb *= qb;
    float delta = S - wing.restBend;
    if (wing.restBend < -0.9f && S > 0.9f)
        delta = S - wing.restBend + 2.f;
    else if (wing.restBend > 0.9f && S < -0.9f)
        delta = S - wing.restBend - 2.f;
    const float* g = wing.coefficients;
    const float phi = kPi * delta * kb;
    force[wing.tipA] += nA * (phi * g[0]);
    force[wing.tipB] += nB * (phi * g[1]);
    force[wing.hingeA] += (nA * g[2] + nB * g[3]) * phi;
    force[wing.hingeB] += (nA * g[4] + nB * g[5]) * phi;
    const float damping = (A.internalDamping + B.internalDamping) / 2.f;
    const float kappa = (c2 * damping + c1) * kb;
    const float deltaBlock = damping * kb;
    const float* h = wing.coefficients + 6;
    for (int pass = 0; pass < 2; ++pass) {
        Block* target = pass == 0 ? blocks : blocks2;
        const float f = pass == 0 ? kappa : deltaBlock;
        AddOuter(target[wing.springSlots[0]], nA, f * h[0]);
        AddOuter(target[wing.springSlots[1]], nA, f * h[1]);
        AddOuter(target[wing.springSlots[2]], nA, f * h[2]);
        AddOuter(target[wing.springSlots[2]], nB, f * h[3]);
        AddOuter(target[wing.springSlots[3]], nB, f * h[4]);
        AddOuter(target[wing.springSlots[4]], nB, f * h[5]);
    }
}

// Only the springs of seamMarks; the assembly zeroes the blocks of the others.
void DeforTessal::ComputeSeamSprings(float c1, float c2)
{
    for (int i = 0; i < springCount; ++i) {
        if (!seamMarks[size_t(i)])
            continue;
        DeforTessalSpring& spring = springs[i];
        ZeroBlock(spring.forceJacobian);
        ZeroBlock(spring.dampingJacobian);
        const bool flagged = spring.useScaledRest || spring.useScaledRest2;
        const int a = spring.vertexA;
        const int b = spring.vertexB;
        if (vertexRecords[a].adjacentTriangles.empty() || vertexRecords[b].adjacentTriangles.empty())
            continue;
        const Vector3 d = previousPositions[a] - previousPositions[b];
        const float l = Length(d);
        if (l < 1e-6f)
            continue;
        const Vector3 n = l >= 1e-5f ? d / l : Vector3 { 1.f, 0.f, 0.f };
        float L;
        float k;
        float e;
        if (flagged) {
            L = spring.restLength * spring.restScale;
            k = spring.springLimit;
            e = std::clamp(l - L, -1.f, 1.f);
        } else {
            L = spring.restLength;
            const DeforTessalTriangle& T = solverTriangles[vertexRecords[a].adjacentTriangles.front()];
            const DeforTessalTriangle& U = solverTriangles[vertexRecords[b].adjacentTriangles.front()];
            k = 2.5f * (float(T.plyCount) * T.stretchWeft + float(U.plyCount) * U.stretchWeft);
            e = std::clamp(l - L, -20.f, 20.f);
        }
        float ratio = L / l;
        // A seam of the second kind between ordered layers that points the wrong way is pulled
        // through as if it were twice its rest length.
        if (spring.type == 5 && layerBasedCollision) {
            const LayerRelation relation = RelateVertexVertexLayers(uint32_t(a), uint32_t(b));
            const float along = Dot(n, relation.direction);
            if (relation.related && ((relation.upperIsX && along > 0.f) || (!relation.upperIsX && along < 0.f))) {
                e = 0.3f * (vertexRecords[a].thickness + vertexRecords[b].thickness);
                ratio = 0.5f;
            }
        }
        rightHandSide[a] -= n * (k * e);
        rightHandSide[b] += n * (k * e);
        if (e < 0.f)
            AddOuter(spring.forceJacobian, n, c1 * k);
        else
            AddTangentBlock(spring.forceJacobian, n, ratio, c1 * k);
        AddOuter(spring.forceJacobian, n, c2 * k * spring.damping);
        AddOuter(spring.dampingJacobian, n, k * spring.damping);
    }
}

void DeforTessal::ComputeTackSprings(float c1)
{
    for (uint32_t j = 0; j < staticDynamicSpringCount; ++j) {
        ZeroBlock(dynamicSprings[j].forceJacobian);
        ZeroBlock(dynamicSprings[j].dampingJacobian);
    }
    for (uint32_t s = 0; s < tackSpringCount; ++s) {
        const TackSpring& tack = tackSprings[s];
        const uint32_t* A = Corners(uint32_t(tack.triangleA));
        const uint32_t* B = Corners(uint32_t(tack.triangleB));
        Vector3 pA, pB;
        for (int k = 0; k < 3; ++k) {
            pA += previousPositions[A[k]] * tack.weightsA[k];
            pB += previousPositions[B[k]] * tack.weightsB[k];
        }
        const Vector3 d = pA - pB;
        const float l = Length(d);
        const Vector3 n = l >= 1e-5f ? d / l : Vector3 { 1.f, 0.f, 0.f };
        const float e = std::clamp(l
                                       - (triangleRecords[tack.triangleA].thickness
                                          + triangleRecords[tack.triangleB].thickness + tack.restOffset),
                                   -20.f, 20.f);
        for (int k = 0; k < 3; ++k) {
            for (int m = 0; m < 3; ++m) {
                const int slot = tack.springSlots[3 * k + m];
                if (slot == -1)
                    continue;
                const float sigma = 500000.f * tack.weightsA[k] * tack.weightsB[m];
                rightHandSide[A[k]] -= n * (sigma * e);
                rightHandSide[B[m]] += n * (sigma * e);
                Block& J = dynamicSprings[slot].forceJacobian;
                AddOuter(J, n, c1 * sigma * 0.8f);
                AddIdentity(J, c1 * sigma * 0.2f);
            }
        }
    }
}

// --- assembly ---

// Element loops run colour by colour into shared buffers, and every per-vertex and per-block sum
// is gathered row by row in spring order, so the system is the same for every thread count.
void DeforTessal::AssembleSystem()
{
    const float h = timeStep;
    const float c1 = kStiffnessFactor * h * h;
    const float c2 = h * kDampingFactor;
    const float historyScale = -1.f / (2.f * h);
    const int threads = std::max(threadCount, 1);
    const int nc = clothVertexCount;
    const int nv = int(vertexCount);
    const int ns = springCount;
    Vector3* force = elementForces.data();
    Block* blocks = elementBlocks.data();
    Block* blocks2 = elementBlocks2.data();
    bool layoutFits = true;
#pragma omp parallel num_threads(threads)
    {
#pragma omp for schedule(static) nowait
        for (int i = 0; i < nc; ++i)
            force[i] = {};
#pragma omp for schedule(static)
        for (int s = 0; s < ns; ++s) {
            blocks[s] = {};
            blocks2[s] = {};
            const DeforTessalSpring& spring = springs[size_t(s)];
            seamMarks[size_t(s)]
                = spring.useScaledRest || spring.useScaledRest2 || spring.type == 3 || spring.type == 5;
        }
        // Seam and tack springs write the right-hand side and their own blocks, which the element
        // loops leave alone, so one thread does them while the others start on the elements.
#pragma omp single nowait
        {
            ComputeSeamSprings(c1, c2);
            ComputeTackSprings(c1);
            TruncateDynamicSprings(int(staticDynamicSpringCount));
        }
        RunColoured(triangleColours,
                    [&](int t) { ComputeTriangleForces(uint32_t(t), c1, c2, force, blocks, blocks2); });
        RunColoured(wingColours, [&](int w) { ComputeWingForces(uint32_t(w), c1, c2, force, blocks, blocks2); });
#pragma omp barrier
#pragma omp for schedule(static)
        for (int s = 0; s < ns; ++s) {
            DeforTessalSpring& spring = springs[size_t(s)];
            if (!seamMarks[size_t(s)]) {
                ZeroBlock(spring.forceJacobian);
                ZeroBlock(spring.dampingJacobian);
            }
            AddBlock(spring.forceJacobian, blocks[s]);
            AddBlock(spring.dampingJacobian, blocks2[s]);
            const Vector3 u = previousSolution[size_t(spring.vertexA)] - previousSolution[size_t(spring.vertexB)];
            springHistory[size_t(s)] = ApplyBlock(spring.dampingJacobian, u) * historyScale;
        }
#pragma omp single
        {
            if (proximityVertexTriangle || proximityEdgeEdge)
                AddProximitySprings();
            if (intersectionResolution)
                AddIntersectionSprings(1);
            layoutFits = LayoutFitsDynamicSprings();
        }
        if (!layoutFits)
            LayOutRows();
        const int* rowStart = matrix.rowStart.data();
        const int* springOf = matrix.springOf.data();
        Block* matrixBlocks = matrix.blocks.data();
#pragma omp for schedule(static)
        for (int i = 0; i < nv; ++i) {
            const int start = rowStart[i];
            const int end = rowStart[i + 1];
            if (i >= nc) {
                ZeroBlock(matrixBlocks[start]);
                for (int l = start + 1; l < end; ++l) {
                    ZeroBlock(matrixBlocks[l]);
                    if (springOf[l] >= 0)
                        SubtractBlock(matrixBlocks[l], SpringAt(springOf[l]).forceJacobian);
                }
                continue;
            }
            Vector3 f = force[i];
            for (int l = staticRowStart[size_t(i)] + 1; l < staticRowStart[size_t(i) + 1]; ++l) {
                const int s = staticSprings[size_t(l)];
                if (springs[size_t(s)].vertexA == i)
                    f -= springHistory[size_t(s)];
                else if (springs[size_t(s)].vertexB == i)
                    f += springHistory[size_t(s)];
            }
            rightHandSide[size_t(i)] = (rightHandSide[size_t(i)] + f) * c1;
            Block diagonal = diagonalBlocks[size_t(i)];
            for (int l = start + 1; l < end; ++l) {
                ZeroBlock(matrixBlocks[l]);
                if (springOf[l] < 0)
                    continue;
                const Block& J = SpringAt(springOf[l]).forceJacobian;
                AddBlock(diagonal, J);
                SubtractBlock(matrixBlocks[l], J);
            }
            matrixBlocks[start] = diagonal;
            preconditionerBlocks[size_t(i)] = InvertBlock(diagonal);
        }
    }
}

bool DeforTessal::LayoutFitsDynamicSprings()
{
    if (!layoutValid || layoutDynamicCount != dynamicSpringCount)
        return false;
    for (int j = 0; j < dynamicSpringCount; ++j) {
        const DeforTessalSpring& spring = dynamicSprings[size_t(j)];
        if (layoutDynamicPairs[size_t(j)] != PairKey(spring.vertexA, spring.vertexB))
            return false;
    }
    // Springs made anew this step get the slots of the ones they replace.
    for (int j = 0; j < dynamicSpringCount; ++j) {
        DeforTessalSpring& spring = dynamicSprings[size_t(j)];
        if (spring.vertexA == spring.vertexB)
            continue;
        spring.blockAB = layoutDynamicSlots[size_t(j)].first;
        spring.blockBA = layoutDynamicSlots[size_t(j)].second;
    }
    matrixBlockCount = matrix.storedCount;
    return true;
}

// Lays the rows out afresh: each row's static entries as set up, then its dynamic springs in spring
// order. Work-shared: called by every thread of a parallel region, or outside one.
void DeforTessal::LayOutRows()
{
    const int rows = int(vertexCount);
#pragma omp single
    {
        std::fill(rowCursor.begin(), rowCursor.end(), 0);
        matrixBlockCount = blockCount;
        for (int j = 0; j < dynamicSpringCount; ++j) {
            const DeforTessalSpring& spring = dynamicSprings[size_t(j)];
            if (spring.vertexA == spring.vertexB)
                continue;
            ++rowCursor[size_t(spring.vertexA)];
            ++rowCursor[size_t(spring.vertexB)];
            matrixBlockCount += 2;
        }
        int start = 0;
        for (int i = 0; i < rows; ++i) {
            matrix.rowStart[size_t(i)] = start;
            start += staticRowStart[size_t(i) + 1] - staticRowStart[size_t(i)] + rowCursor[size_t(i)];
        }
        matrix.rowStart[size_t(rows)] = matrixBlockCount;
        matrix.rowCount = rows;
        matrix.storedCount = matrixBlockCount;
        matrix.columns.resize(size_t(matrixBlockCount));
        matrix.blocks.resize(size_t(matrixBlockCount));
        matrix.springOf.resize(size_t(matrixBlockCount));
    }
#pragma omp for schedule(static)
    for (int i = 0; i < rows; ++i) {
        int l = matrix.rowStart[size_t(i)];
        for (int k = staticRowStart[size_t(i)]; k < staticRowStart[size_t(i) + 1]; ++k, ++l) {
            const int column = staticColumns[size_t(k)];
            const int s = staticSprings[size_t(k)];
            matrix.columns[size_t(l)] = column;
            matrix.springOf[size_t(l)] = -1;
            if (column == i)
                continue;
            DeforTessalSpring& spring = springs[size_t(s)];
            if (spring.vertexA == i && spring.vertexB == column)
                spring.blockAB = l;
            else if (spring.vertexB == i && spring.vertexA == column)
                spring.blockBA = l;
            else {
                std::printf("unexpected: %d %d %d %d %d  \n", i, column, spring.vertexA, spring.vertexB,
                            clothVertexCount);
                continue;
            }
            matrix.springOf[size_t(l)] = s;
        }
        rowCursor[size_t(i)] = l;
    }
#pragma omp single
    {
        for (int j = 0; j < dynamicSpringCount; ++j) {
            DeforTessalSpring& spring = dynamicSprings[size_t(j)];
            layoutDynamicPairs[size_t(j)] = PairKey(spring.vertexA, spring.vertexB);
            layoutDynamicSlots[size_t(j)] = { 0, 0 };
            if (spring.vertexA == spring.vertexB)
                continue;
            const int s = springCount + j;
            const int l = rowCursor[size_t(spring.vertexA)]++;
            matrix.columns[size_t(l)] = spring.vertexB;
            matrix.springOf[size_t(l)] = s;
            spring.blockAB = l;
            const int m = rowCursor[size_t(spring.vertexB)]++;
            matrix.columns[size_t(m)] = spring.vertexA;
            matrix.springOf[size_t(m)] = s;
            spring.blockBA = m;
            layoutDynamicSlots[size_t(j)] = { l, m };
        }
        layoutDynamicCount = dynamicSpringCount;
        layoutValid = true;
    }
}

void DeforTessal::BuildMatrixPattern()
{
    LayOutRows();
    std::fill(matrix.blocks.begin(), matrix.blocks.end(), Block {});
}

// --- solve ---

inline Vector3 DeforTessal::MultiplyRow(int i, const Vector3* v) const
{
    const int* rowStart = matrix.rowStart.data();
    const int* columns = matrix.columns.data();
    const Block* blocks = matrix.blocks.data();
    Vector3 q;
    for (int j = rowStart[i]; j < rowStart[i + 1]; ++j)
        q += ApplyBlock(blocks[j], v[columns[j]]);
    return q;
}

void DeforTessal::MultiplyRows(const Vector3* v)
{
    const int nc = clothVertexCount;
    const int chunks = (nc + kSolveChunk - 1) / kSolveChunk;
#pragma omp for schedule(static)
    for (int c = 0; c < chunks; ++c) {
        const int end = std::min(nc, (c + 1) * kSolveChunk);
        for (int i = c * kSolveChunk; i < end; ++i) {
            if (!Excluded(vertexStates[size_t(i)]))
                productVector[size_t(i)] = MultiplyRow(i, v);
        }
    }
}

void DeforTessal::MultiplyMatrix(const Vector3* v)
{
#pragma omp parallel num_threads(std::max(threadCount, 1))
    MultiplyRows(v);
}

// One parallel region for the whole solve with three barriers per iteration. Dot products are
// summed per chunk of rows and then over the chunks in order by every thread, so all threads take
// the same stop decisions and the result does not depend on the thread count.
void DeforTessal::SolveCG(int iterationCount, float tolerance, int finishMode)
{
    const int threads = std::max(threadCount, 1);
    const int nv = int(vertexCount);
    const int nc = clothVertexCount;
    Vector3* x = solution.data();
    Vector3* r = residual.data();
    Vector3* z = preconditionedResidual.data();
    Vector3* p = searchDirection.data();
    Vector3* q = productVector.data();
    const Vector3* b = rightHandSide.data();
    const Vector3* normals = constraintNormals.data();
    const Block* P = preconditionerBlocks.data();
    const int* states = vertexStates.data();
    float* sums = chunkSums.data();
    float* sums2 = chunkSums2.data();
    const int setUpChunks = (nv + kSolveChunk - 1) / kSolveChunk;
    const int chunks = (nc + kSolveChunk - 1) / kSolveChunk;
    lastIterationCount = 0;
    int iterations = 0;
#pragma omp parallel num_threads(threads)
    {
#pragma omp for schedule(static)
        for (int c = 0; c < setUpChunks; ++c) {
            const int end = std::min(nv, (c + 1) * kSolveChunk);
            float sum = 0.f;
            for (int i = c * kSolveChunk; i < end; ++i) {
                const int state = states[i];
                if (Excluded(state)) {
                    r[i] = {};
                    p[i] = {};
                    continue;
                }
                if (i < nc)
                    q[i] = MultiplyRow(i, x);
                const Vector3& n = normals[i];
                r[i] = Filter(state, n, b[i] - q[i]);
                z[i] = Filter(state, n, ApplyBlock(P[i], r[i]));
                p[i] = z[i];
                sum += Dot(r[i], z[i]);
            }
            sums[c] = sum;
        }
        float delta = SumInOrder(sums, setUpChunks);
        const float delta0 = delta;
        float beta = 0.f;
        int k = 0;
        // delta0 < 1e-7 delta0 only when it is negative or not a number.
        const bool run = !(delta0 < 1e-7f * delta0);
        while (run) {
            if (delta < 1e-7f || k > 1000)
                break;
            if (finishMode == 0 && k + 1 > iterationCount)
                break;
            if (finishMode == 1 && delta < tolerance * delta0 && k >= 10)
                break;
            if (finishMode != 0 && finishMode != 1)
                break;
            if (k >= 1) {
#pragma omp for schedule(static)
                for (int c = 0; c < chunks; ++c) {
                    const int end = std::min(nc, (c + 1) * kSolveChunk);
                    for (int i = c * kSolveChunk; i < end; ++i) {
                        const int state = states[i];
                        if (!Excluded(state))
                            p[i] = Filter(state, normals[i], z[i] + p[i] * beta);
                    }
                }
            }
#pragma omp for schedule(static)
            for (int c = 0; c < chunks; ++c) {
                const int end = std::min(nc, (c + 1) * kSolveChunk);
                float sum = 0.f;
                for (int i = c * kSolveChunk; i < end; ++i) {
                    const int state = states[i];
                    if (Excluded(state))
                        continue;
                    q[i] = Filter(state, normals[i], MultiplyRow(i, p));
                    sum += Dot(p[i], q[i]);
                }
                sums2[c] = sum;
            }
            const float alpha = delta / SumInOrder(sums2, chunks);
#pragma omp for schedule(static)
            for (int c = 0; c < chunks; ++c) {
                const int end = std::min(nc, (c + 1) * kSolveChunk);
                float sum = 0.f;
                for (int i = c * kSolveChunk; i < end; ++i) {
                    if (Excluded(states[i]))
                        continue;
                    x[i] += p[i] * alpha;
                    r[i] -= q[i] * alpha;
                    z[i] = ApplyBlock(P[i], r[i]);
                    sum += Dot(r[i], z[i]);
                }
                sums[c] = sum;
            }
            const float deltaNew = SumInOrder(sums, chunks);
            beta = deltaNew / delta;
            delta = deltaNew;
            ++k;
            if (delta < 1e-7f * delta0)
                break;
        }
        if (omp_get_thread_num() == 0)
            iterations = k;
    }
    lastIterationCount = iterations;
}

// --- constraints ---

void DeforTessal::ApplyPositionConstraints()
{
    const float h = timeStep;
    const int nc = clothVertexCount;
#pragma omp parallel for schedule(static) num_threads(std::max(threadCount, 1))
    for (int i = 0; i < nc; ++i) {
        const int state = vertexStates[i];
        const DeforTessalVertex& sv = solverVertices[i];
        if (state != kVertexFree && sv.solid) {
            if (sv.onBodyTriangle) {
                const VertexSolidTriangleCollision& c = vertexRecords[i].bodyContacts.front();
                constraintNormals[i] = sv.solid->faceNormals[c.triangle];
                sv.solid->ProjectToTriangle(positions[i], uint32_t(sv.bodyElement), c.weights,
                                                vertexRecords[i].thickness);
            } else {
                Vector3 t1, n, t2;
                sv.solid->GetVertexFrame(uint32_t(sv.bodyElement), t1, n, t2);
                const Vector3& N = sv.contactNormal;
                const Vector3& O = sv.contactOffset;
                constraintNormals[i] = t1 * N.x + n * N.y + t2 * N.z;
                positions[i] = sv.solid->positions[sv.bodyElement] + t1 * O.x + n * O.y + t2 * O.z;
            }
        }
        if (state != kVertexFree)
            solution[i] = positions[i] - previousPositions[i];
        else
            solution[i] = velocities[i] * (0.6666666f * h) + previousSolution[i] * 0.3333333f;
    }
    for (const LinePinPair& pin : linePinPairs) {
        const int i = pin.vertex;
        if (vertexStates[i] == kVertexFixed)
            continue;
        const std::vector<SolidPointOnTriangle>& path = measurePointLists[size_t(pin.path)];
        const size_t N = path.size();
        if (N < 2)
            continue;
        if (pathPoints.size() < N)
            pathPoints.resize(N);
        Vector3* Q = pathPoints.data();
        for (size_t j = 0; j < N; ++j)
            Q[j] = path[j].Evaluate(collisionBodies, vertexRecords[i].thickness);
        const Vector3 x = positions[i];
        float best = FLT_MAX;
        Vector3 bestPoint = x;
        Vector3 bestDirection { 1.f, 0.f, 0.f };
        const auto tryCandidate = [&](const Vector3& a, const Vector3& b, bool clampEnd) {
            Vector3 dir = b - a;
            const float length = Normalize3(dir);
            float t = Dot(x - a, dir);
            if (t < 0.f)
                t = 0.f;
            if (clampEnd && t > length)
                t = length;
            const Vector3 candidate = a + dir * t;
            const float distance = Length(x - candidate);
            if (distance < best) {
                best = distance;
                bestPoint = candidate;
                bestDirection = dir;
            }
        };
        if (Length(Q[0] - Q[N - 1]) < 0.1f) {
            for (size_t j = 0; j + 1 < N; ++j)
                tryCandidate(Q[j], Q[j + 1], true);
        } else {
            tryCandidate(Q[0], Q[1], false);
            for (size_t j = 1; j + 2 < N; ++j)
                tryCandidate(Q[j], Q[j + 1], true);
            if (N > 2)
                tryCandidate(Q[N - 2], Q[N - 1], false);
        }
        positions[i] = bestPoint;
        constraintNormals[i] = bestDirection;
        vertexStates[i] = kVertexOnLine;
        solution[i] = positions[i] - previousPositions[i];
        const Vector3& d = bestDirection;
        velocities[i] = d * Dot(velocities[i], d);
        previousVelocities[i] = d * Dot(previousVelocities[i], d);
        previousSolution[i] = d * Dot(previousSolution[i], d);
    }
}

void DeforTessal::UpdateContactStates()
{
    const int threads = std::max(threadCount, 1);
    const int nv = int(vertexCount);
    const int nc = clothVertexCount;
    Vector3* reaction = productVector.data();
    const int* rowStart = matrix.rowStart.data();
    const int* springOf = matrix.springOf.data();
#pragma omp parallel num_threads(threads)
    {
        // The spring forces at each vertex are gathered over its row in spring order.
#pragma omp for schedule(static)
        for (int i = 0; i < nv; ++i) {
            if (i >= nc) {
                reaction[i] = rightHandSide[size_t(i)];
                continue;
            }
            Vector3 springForce;
            for (int l = rowStart[i] + 1; l < rowStart[i + 1]; ++l) {
                if (springOf[l] < 0)
                    continue;
                const DeforTessalSpring& spring = SpringAt(springOf[l]);
                const Vector3 f = ApplyBlock(spring.forceJacobian,
                                             solution[size_t(spring.vertexA)] - solution[size_t(spring.vertexB)]);
                if (spring.vertexA == i)
                    springForce -= f;
                else
                    springForce += f;
            }
            reaction[i] = rightHandSide[size_t(i)] - ApplyBlock(diagonalBlocks[size_t(i)], solution[size_t(i)]);
            reaction[i] += springForce;
        }
#pragma omp for schedule(static)
        for (int i = 0; i < nc; ++i) {
            const int state = vertexStates[i];
            if (state == kVertexFixed)
                continue;
            DeforTessalVertex& sv = solverVertices[i];
            const Vector3& n = constraintNormals[i];
            const Vector3 bt = rightHandSide[i] - n * Dot(rightHandSide[i], n);
            const float rn = Dot(reaction[i], n);
            if (Excluded(state)) {
                if (sv.solid && Length(bt) > -rn * sv.solid->meshParamA)
                    vertexStates[i] = kVertexSliding;
            } else if (state == kVertexSliding) {
                if (rn > 0.f) {
                    sv.solid = nullptr;
                    vertexStates[i] = kVertexFree;
                } else if (sv.solid && !vertexRecords[i].adjacentTriangles.empty()) {
                    const float mu
                        = (solverTriangles[vertexRecords[i].adjacentTriangles.front()].friction + sv.solid->meshParamB)
                        * 0.5f;
                    if (-mu * rn > Length(bt))
                        vertexStates[i] = kVertexStuck;
                }
            }
        }
#pragma omp for schedule(static)
        for (int tri = 0; tri < clothTriangleCount; ++tri) {
            if (!solverTriangles[tri].solidContact)
                continue;
            const uint32_t* c = Corners(uint32_t(tri));
            if (vertexStates[c[0]] == kVertexFree || vertexStates[c[1]] == kVertexFree
                || vertexStates[c[2]] == kVertexFree)
                solverTriangles[tri].solidContact = false;
        }
    }
}

// --- step forces ---

void DeforTessal::SetUpForces(bool gravityOn)
{
    const float h = timeStep;
    const Vector3 g { gravity[0], gravity[1], gravity[2] };
    const Vector3 P { wind.windPosition[0], wind.windPosition[1], wind.windPosition[2] };
    const Vector3 e { wind.currentWindDirection[0], wind.currentWindDirection[1], wind.currentWindDirection[2] };
    const float S = wind.currentWindStrength;
    const float decay = wind.windDecay;
    const float c = airDamping;
    const int nc = clothVertexCount;
#pragma omp parallel for schedule(static) num_threads(std::max(threadCount, 1))
    for (int i = 0; i < nc; ++i) {
        const float m = masses[i];
        const Vector3& N = vertexNormals[i];
        Vector3 b = gravityOn ? g * m : Vector3 {};
        if (wind.windActivated) {
            Vector3 w;
            if (wind.windPlanar) {
                const float u = Dot(Unit(positions[i] - P), e);
                w = e * (S / (std::fabs(u) * decay * 0.001f + 1.f));
            } else {
                const Vector3 d = positions[i] - P;
                w = Unit(d) * (S / (Length(d) * decay * 0.001f + 1.f));
            }
            b += N * Dot(w, N);
        }
        b -= N * (Dot(velocities[i], N) * m * c);
        Block D {};
        AddIdentity(D, m);
        AddOuter(D, N, 0.6666666f * h * m * c);
        diagonalBlocks[i] = D;
        b += previousSolution[i] * (0.75f / (h * h) * m)
            + (velocities[i] * 4.f - previousVelocities[i]) * (0.5f / h * m);
        rightHandSide[i] = b;
    }
    // Pressure is rare: a parallel look for it first, the sums in triangle order only when found.
    bool pressed = false;
    const int nt = clothTriangleCount;
#pragma omp parallel for schedule(static) reduction(|| : pressed) num_threads(std::max(threadCount, 1))
    for (int t = 0; t < nt; ++t)
        pressed = pressed || solverTriangles[size_t(t)].restArea * solverTriangles[size_t(t)].pressure != 0.f;
    for (int t = 0; pressed && t < clothTriangleCount; ++t) {
        const DeforTessalTriangle& tri = solverTriangles[t];
        const float p = tri.restArea * tri.pressure;
        if (p == 0.f)
            continue;
        const uint32_t* corner = Corners(uint32_t(t));
        for (int k = 0; k < 3; ++k)
            rightHandSide[corner[k]] += faceNormals[t] * p;
    }
    for (uint32_t j = 0; j < solidTackSpringCount; ++j) {
        const SolidTackSpring& tack = solidTackSprings[j];
        const uint32_t* corner = Corners(uint32_t(tack.clothTriangle));
        Vector3 Pc;
        for (int k = 0; k < 3; ++k)
            Pc += previousPositions[corner[k]] * tack.weights[k];
        const float o = triangleRecords[tack.clothTriangle].thickness;
        const Vector3 Q = tack.onPath
            ? tack.avatarEnd.PointOnPath(measurePointLists[size_t(tack.pathIndex)], collisionBodies, o)
            : tack.avatarEnd.Evaluate(collisionBodies, o);
        const Vector3 d = Q - Pc;
        const float L = Length(d);
        const Vector3 u = L < 1e-5f ? Vector3 { 1.f, 0.f, 0.f } : d / L;
        const float F = (L - tack.restLength) * 5000000.f;
        for (int k = 0; k < 3; ++k) {
            rightHandSide[corner[k]] += u * (F * tack.weights[k]);
            const float Sk = tack.weights[k] * kStiffnessFactor * h * h * 5000000.f;
            AddOuter(diagonalBlocks[corner[k]], u, Sk - 0.4f * Sk);
            AddIdentity(diagonalBlocks[corner[k]], 0.4f * Sk);
        }
    }
}

void DeforTessal::ComputeMeasuredForces()
{
    const auto measure = [this](int t) {
        const DeforTessalTriangle& tri = solverTriangles[t];
        if (tri.restArea < 1e-6f)
            return;
        const uint32_t* c = Corners(uint32_t(t));
        const float Lu = tri.restScaleWeft;
        const float Lv = tri.restScaleWarp;
        const float Ld = std::sqrt(Lu * Lu + Lv * Lv);
        const float a1 = tri.restInverse[0], a2 = tri.restInverse[1], b1 = tri.restInverse[2], b2 = tri.restInverse[3];
        const float ms[4][2] = { { a1, a2 }, { b1, b2 }, { a1 + b1, a2 + b2 }, { a1 - b1, a2 - b2 } };
        for (int j = 0; j < 4; ++j) {
            const float m = ms[j][0];
            const float l = ms[j][1];
            const float o = -(m + l);
            const Vector3 w = previousPositions[c[0]] * o + previousPositions[c[1]] * m + previousPositions[c[2]] * l;
            const float length = Length(w);
            if (length < 1e-6f)
                continue;
            const float L = j == 0 ? Lu : j == 1 ? Lv : Ld;
            const float k = j == 0 ? tri.stretchWeft : j == 1 ? tri.stretchWarp : tri.shear;
            const float s = (1.f - L / length) * tri.restArea * k;
            measuredForces[c[0]] -= w * (s * o);
            measuredForces[c[1]] -= w * (s * m);
            measuredForces[c[2]] -= w * (s * l);
        }
    };
#pragma omp parallel num_threads(std::max(threadCount, 1))
    RunColoured(triangleColours, measure);
}

// --- collision phases ---

void DeforTessal::RunProximityPhase()
{
    EnsureCollisionGrids();
    ComputeVertexBoxes(0.02f);
    ComputeEdgeBoxes(0.02f);
    triangleGrid.cellSize = 2.f * ComputeTriangleBoxes(0.02f);
    triangleGrid.FillWithTriangles(triangleCount, triangleRecords);
    DetectProximities();
    AdjustSeamProximities();
}

void DeforTessal::AdjustSeamProximities()
{
    const auto hasCorner = [this](uint32_t triangle, int v) {
        const uint32_t* c = Corners(triangle);
        return int(c[0]) == v || int(c[1]) == v || int(c[2]) == v;
    };
    for (int s = 0; s < springCount; ++s) {
        const DeforTessalSpring& spring = springs[s];
        if (spring.type != 5)
            continue;
        const float L = spring.restLength;
        for (int pass = 0; pass < 2; ++pass) {
            const int a = pass == 0 ? spring.vertexA : spring.vertexB;
            const int b = pass == 0 ? spring.vertexB : spring.vertexA;
            for (VertexTriangleProximity& record : vertexRecords[a].proximities) {
                if (hasCorner(record.triangle, b) && record.thickness > L)
                    record.thickness = L;
            }
            for (uint32_t e : vertexRecords[a].adjacentEdges) {
                for (EdgeEdgeProximity& record : edgeRecords[e].proximities) {
                    const InteractiveEdge& other = edgeRecords[record.edge];
                    if ((int(other.vertexA) == b || int(other.vertexB) == b) && record.thickness > L)
                        record.thickness = L;
                }
            }
        }
    }
}

void DeforTessal::FilterProximityVelocities()
{
    Vector3* v = velocities;
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const InteractiveVertex& vertex = vertexRecords[i];
        if (vertex.adjacentTriangles.empty())
            continue;
        for (const VertexTriangleProximity& record : vertex.proximities) {
            if (!record.active)
                continue;
            const uint32_t* c = Corners(record.triangle);
            const float* w = record.weights;
            const Vector3& n = record.normal;
            const Vector3 rel = v[i] - (v[c[0]] * w[0] + v[c[1]] * w[1] + v[c[2]] * w[2]);
            const float vn = Dot(rel, n);
            if (!(vn < 0.f))
                continue;
            const Vector3 vt = rel - n * vn;
            const float k = (solverTriangles[vertex.adjacentTriangles.front()].friction
                             + solverTriangles[record.triangle].friction)
                * 0.5f;
            const float Mt = w[0] * masses[c[0]] + w[1] * masses[c[1]] + w[2] * masses[c[2]];
            const float d = masses[i] / (Mt + masses[i]);
            const float L = 1.f - d;
            v[i] -= vt * (k * L);
            for (int j = 0; j < 3; ++j)
                v[c[j]] += vt * (k * d * w[j]);
            v[i] -= n * (vn * L);
            for (int j = 0; j < 3; ++j)
                v[c[j]] += n * (vn * d * w[j]);
        }
    }
    for (uint32_t l = 0; l < edgeCount; ++l) {
        const InteractiveEdge& own = edgeRecords[l];
        for (const EdgeEdgeProximity& record : own.proximities) {
            const InteractiveEdge& other = edgeRecords[record.edge];
            if (!record.active || own.adjacentTriangles.empty() || other.adjacentTriangles.empty())
                continue;
            const float s = record.ownerParameter;
            const float t = record.otherParameter;
            const Vector3& n = record.normal;
            const Vector3 rel = (v[own.vertexA] * (1.f - s) + v[own.vertexB] * s)
                - (v[other.vertexA] * (1.f - t) + v[other.vertexB] * t);
            const float vn = Dot(rel, n);
            if (!(vn < 0.f))
                continue;
            const Vector3 vt = rel - n * vn;
            const float k = (solverTriangles[other.adjacentTriangles.front()].friction
                             + solverTriangles[own.adjacentTriangles.front()].friction)
                * 0.5f;
            const float Mq = (1.f - t) * masses[other.vertexA] + t * masses[other.vertexB];
            const float Ml = (1.f - s) * masses[own.vertexA] + s * masses[own.vertexB];
            const float b = Mq / (Ml + Mq);
            const float B = 1.f - b;
            for (const Vector3& change : { vt * k, n * vn }) {
                v[own.vertexA] -= change * (b * (1.f - s));
                v[own.vertexB] -= change * (b * s);
                v[other.vertexA] += change * (B * (1.f - t));
                v[other.vertexB] += change * (B * t);
            }
        }
    }
}

void DeforTessal::MarkPinchedPaths()
{
    for (uint32_t v = 0; v < vertexCount; ++v) {
        InteractiveVertex& vertex = vertexRecords[v];
        vertex.pinched = false;
        for (size_t k = 1; k < vertex.bodyContacts.size(); ++k) {
            if (Dot(vertex.bodyContacts[k].normal, vertex.bodyContacts.front().normal) < 0.f)
                vertex.pinched = true;
        }
    }
    const auto heldBy = [this](int v) {
        return vertexStates[v] != kVertexFree && solverVertices[v].solid;
    };
    for (IntersectionPath& path : intersectionPaths) {
        for (const Intersection& crossing : path) {
            const uint32_t* c = Corners(crossing.triangle);
            const InteractiveEdge& e
                = edgeRecords[triangleRecords[crossing.triangle].intersections[crossing.index].edge];
            Vector3 sum;
            for (int k = 0; k < 3; ++k) {
                if (heldBy(int(c[k])))
                    sum += constraintNormals[c[k]];
            }
            if (sum == Vector3 {})
                continue;
            bool pinched = false;
            for (uint32_t end : { e.vertexA, e.vertexB }) {
                if (heldBy(int(end)) && Dot(constraintNormals[end], sum) < 0.f)
                    pinched = true;
            }
            if (pinched) {
                path.pinched = true;
                break;
            }
        }
    }
    for (IntersectionPath& path : intersectionPaths) {
        if (path.pinched)
            continue;
        for (const Intersection& crossing : path) {
            const uint32_t* c = Corners(crossing.triangle);
            if (vertexRecords[c[0]].pinched || vertexRecords[c[1]].pinched || vertexRecords[c[2]].pinched) {
                path.pinched = true;
                break;
            }
            const InteractiveEdge& e
                = edgeRecords[triangleRecords[crossing.triangle].intersections[crossing.index].edge];
            if (vertexRecords[e.vertexA].pinched || vertexRecords[e.vertexB].pinched)
                path.pinched = true;
        }
    }
}

void DeforTessal::DetectSelfCollisions()
{
    EnsureCollisionGrids();
    if (selfCollisionTriangleVertex) {
        vertexGrid.cellSize = 2.f * ComputeSweptTriangleBoxes(0.1f);
        ComputeSweptVertexBoxes(0.1f);
        vertexGrid.FillWithVertices(vertexCount, vertexRecords);
        DetectCollisions(2);
    }
    if (selfCollisionEdgeEdge) {
        BuildEdgeGrid();
        DetectCollisions(1);
    }
}



// --- the step ---

void DeforTessal::UpdatePositionsAndVelocities()
{
    const float h = timeStep;
    const int nc = clothVertexCount;
#pragma omp parallel for schedule(static) num_threads(std::max(threadCount, 1))
    for (int i = 0; i < nc; ++i) {
        positions[i] = previousPositions[i] + solution[i];
        velocities[i] = (solution[i] * 1.5f - previousSolution[i] * 0.5f) / h;
    }
}

void DeforTessal::StoreDisplacement()
{
    for (uint32_t i = 0; i < vertexCount; ++i)
        solution[i] = positions[i] - previousPositions[i];
}

void DeforTessal::ApplyDisplacement()
{
    for (uint32_t i = 0; i < vertexCount; ++i)
        positions[i] = previousPositions[i] + solution[i];
}

void DeforTessal::UpdateMaxSpeed()
{
    float fastest = 0.f;
    const int nv = int(vertexCount);
#pragma omp parallel for schedule(static) reduction(max : fastest) num_threads(std::max(threadCount, 1))
    for (int i = 0; i < nv; ++i)
        fastest = std::max(fastest, Length(velocities[i]));
    maxSpeed = fastest;
}

void DeforTessal::ComputeNormalsInParallel()
{
    const int nt = int(triangleCount);
    const int nv = int(vertexCount);
    Vector3* normals = vertexNormals.get();
#pragma omp parallel num_threads(std::max(threadCount, 1))
    {
#pragma omp for schedule(static) nowait
        for (int t = 0; t < nt; ++t) {
            const uint32_t* c = Corners(uint32_t(t));
            if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) {
                faceNormals[t] = { 0.f, 0.f, 1.f };
                continue;
            }
            Vector3 n;
            TriangleNormal(n, positions[c[0]], positions[c[1]], positions[c[2]]);
            Normalize3(n);
            faceNormals[t] = n;
        }
        // Each vertex sums its triangles' normals in triangle order, as the serial scatter does.
#pragma omp for schedule(static)
        for (int v = 0; v < nv; ++v) {
            Vector3 sum;
            for (uint32_t t : vertexRecords[v].adjacentTriangles) {
                const uint32_t* c = Corners(t);
                Vector3 n;
                TriangleNormal(n, positions[c[0]], positions[c[1]], positions[c[2]]);
                sum += n;
            }
            Normalize3(sum);
            normals[v] = sum;
        }
    }
    OnNormalsUpdated();
}

void DeforTessal::Step(int mode)
{
    if (vertexCount == 0 || solverTriangles.empty())
        return;
    if (proximityVertexTriangle || proximityEdgeEdge || intersectionResolution)
        RunProximityPhase();
    if (proximityVertexTriangle || proximityEdgeEdge)
        FilterProximityVelocities();
    MarkPinchedPaths();
    ApplyPositionConstraints();
    SetUpForces(mode != 0);
    Vector3* measured = measuredForces.data();
    const int nm = int(measuredForces.size());
#pragma omp parallel for schedule(static) num_threads(std::max(threadCount, 1))
    for (int i = 0; i < nm; ++i)
        measured[i] = {};
    ComputeMeasuredForces();
    AssembleSystem();
    if (cgFinishCondition == 0)
        SolveCG(cgIterationCount, 0.f, 0);
    else if (cgFinishCondition == 1)
        SolveCG(0, cgResidual, 1);
    UpdatePositionsAndVelocities();
    UpdateContactStates();
    const int nv = int(vertexCount);
#pragma omp parallel for schedule(static) num_threads(std::max(threadCount, 1))
    for (int i = 0; i < nv; ++i) {
        previousVelocities[size_t(i)] = velocities[i];
        previousSolution[size_t(i)] = solution[size_t(i)];
    }
    CollideWithBodies();
    if (selfCollisionTriangleVertex || selfCollisionEdgeEdge) {
        for (int pass = 0; pass < selfCollisionIterationCount; ++pass) {
            DetectSelfCollisions();
            MarkIgnoredCollisions();
            RespondToSelfCollisions();
        }
    }
    if (intersectionPass) {
        std::copy(rightHandSide.begin(), rightHandSide.end(), savedRightHandSide.begin());
        std::copy(vertexStates.begin(), vertexStates.end(), savedStates.begin());
        ComputeNormalsInParallel();
        BuildIntersectionGrid();
        DetectIntersections();
        AddIntersectionSprings(0);
        StoreDisplacement();
        SolveCG(5, 0.f, 0);
        ApplyDisplacement();
        std::copy(savedRightHandSide.begin(), savedRightHandSide.end(), rightHandSide.begin());
        std::copy(savedStates.begin(), savedStates.end(), vertexStates.begin());
    }
#pragma omp parallel for schedule(static) num_threads(std::max(threadCount, 1))
    for (int i = 0; i < nv; ++i)
        previousPositions[i] = positions[i];
    ComputeNormalsInParallel();
    UpdateMaxSpeed();
}

} // namespace Tessaly
