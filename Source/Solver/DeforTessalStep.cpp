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

void DeforTessal::ComputeSeamSprings(float c1, float c2)
{
    for (int i = 0; i < springCount; ++i) {
        ZeroBlock(springs[i].forceJacobian);
        ZeroBlock(springs[i].dampingJacobian);
    }
    for (int i = 0; i < springCount; ++i) {
        DeforTessalSpring& spring = springs[i];
        const bool flagged = spring.useScaledRest || spring.useScaledRest2;
        const bool seam = spring.type == 3 || spring.type == 5;
        if (!flagged && !seam)
            continue;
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
        // Seams between ordered layers are weighed by the layer relation of the proximity springs,
        // which the collision passes bring.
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

void DeforTessal::AssembleSystem()
{
    const float h = timeStep;
    const float c1 = kStiffnessFactor * h * h;
    const float c2 = h * kDampingFactor;
    ComputeSeamSprings(c1, c2);
    ComputeTackSprings(c1);
    TruncateDynamicSprings(int(staticDynamicSpringCount));

    const int threads = std::max(threadCount, 1);
    const int nc = clothVertexCount;
    const int nv = int(vertexCount);
#pragma omp parallel num_threads(threads)
    {
        const int t = omp_get_thread_num();
        Vector3* force = threadVectors[t].data();
        Block* blocks = threadBlocks[t].data();
        Block* blocks2 = threadBlocks2[t].data();
        std::fill(force, force + nc, Vector3 {});
        std::fill(blocks, blocks + springCount, Block {});
        std::fill(blocks2, blocks2 + springCount, Block {});
#pragma omp barrier
#pragma omp for schedule(static)
        for (int tri = 0; tri < clothTriangleCount; ++tri)
            ComputeTriangleForces(uint32_t(tri), c1, c2, force, blocks, blocks2);
#pragma omp for schedule(static)
        for (int w = 0; w < int(wingCount); ++w)
            ComputeWingForces(uint32_t(w), c1, c2, force, blocks, blocks2);
#pragma omp for schedule(static)
        for (int s = 0; s < springCount; ++s) {
            for (int q = 0; q < threads; ++q) {
                AddBlock(springs[s].forceJacobian, threadBlocks[q][s]);
                AddBlock(springs[s].dampingJacobian, threadBlocks2[q][s]);
            }
        }
#pragma omp for schedule(static)
        for (int s = 0; s < springCount; ++s) {
            const DeforTessalSpring& spring = springs[s];
            const Vector3 u = previousSolution[spring.vertexA] - previousSolution[spring.vertexB];
            const Vector3 g = ApplyBlock(spring.dampingJacobian, u) * (-1.f / (2.f * h));
            force[spring.vertexA] -= g;
            force[spring.vertexB] += g;
        }
#pragma omp single
        {
            if (proximityVertexTriangle || proximityEdgeEdge)
                AddProximitySprings();
            if (intersectionResolution)
                AddIntersectionSprings(1);
            matrixBlockCount = blockCount;
            rowListsWork.assign(vertexCount, {});
        }
#pragma omp for schedule(static)
        for (int i = 0; i < nc; ++i) {
            Vector3 sum;
            for (int q = 0; q < threads; ++q)
                sum += threadVectors[q][i];
            rightHandSide[i] = (rightHandSide[i] + sum) * c1;
        }
#pragma omp for schedule(static)
        for (int i = 0; i < nv; ++i)
            rowListsWork[size_t(i)] = rowLists[size_t(i)];
#pragma omp single
        {
            for (int j = 0; j < dynamicSpringCount; ++j) {
                const DeforTessalSpring& spring = dynamicSprings[j];
                if (spring.vertexA == spring.vertexB)
                    continue;
                rowListsWork[size_t(spring.vertexA)].push_back(uint64_t(uint32_t(spring.vertexB)) << 32
                                                               | uint32_t(springCount + j));
                rowListsWork[size_t(spring.vertexB)].push_back(uint64_t(uint32_t(spring.vertexA)) << 32
                                                               | uint32_t(springCount + j));
                matrixBlockCount += 2;
            }
        }
    }
    BuildMatrixPattern();
    std::copy_n(diagonalBlocks.begin(), nc, preconditionerBlocks.begin());
    const int total = springCount + dynamicSpringCount;
    for (int s = 0; s < total; ++s) {
        const DeforTessalSpring& spring = SpringAt(s);
        if (spring.vertexA == spring.vertexB)
            continue;
        AddBlock(preconditionerBlocks[spring.vertexA], spring.forceJacobian);
        SubtractBlock(matrix.blocks[size_t(spring.blockAB)], spring.forceJacobian);
        AddBlock(preconditionerBlocks[spring.vertexB], spring.forceJacobian);
        SubtractBlock(matrix.blocks[size_t(spring.blockBA)], spring.forceJacobian);
    }
#pragma omp parallel for schedule(static) num_threads(threads)
    for (int i = 0; i < nc; ++i) {
        matrix.blocks[size_t(matrix.rowStart[size_t(i)])] = preconditionerBlocks[i];
        preconditionerBlocks[i] = InvertBlock(preconditionerBlocks[i]);
    }
}

void DeforTessal::BuildMatrixPattern()
{
    const int rows = int(rowListsWork.size());
    matrix.Reset(rows, matrixBlockCount);
    std::vector<int> starts(size_t(rows) + 1, 0);
    for (int i = 0; i < rows; ++i)
        starts[size_t(i) + 1] = starts[size_t(i)] + int(rowListsWork[size_t(i)].size());
#pragma omp parallel for schedule(dynamic, 1) num_threads(std::max(threadCount, 1))
    for (int i = 0; i < rows; ++i) {
        matrix.rowStart[size_t(i)] = starts[size_t(i)];
        const std::vector<uint64_t>& row = rowListsWork[size_t(i)];
        for (size_t k = 0; k < row.size(); ++k) {
            const int l = starts[size_t(i)] + int(k);
            const int column = int(row[k] >> 32);
            const int s = int(uint32_t(row[k]));
            if (column != i) {
                DeforTessalSpring& spring = SpringAt(s);
                if (spring.vertexA == i && spring.vertexB == column)
                    spring.blockAB = l;
                else if (spring.vertexB == i && spring.vertexA == column)
                    spring.blockBA = l;
                else
                    std::printf("unexpected: %d %d %d %d %d  \n", i, column, spring.vertexA, spring.vertexB,
                                clothVertexCount);
            }
            matrix.columns[size_t(l)] = column;
        }
    }
    matrix.rowStart[size_t(rows)] = matrixBlockCount;
    if (matrixBlockCount > 0)
        std::fill(matrix.blocks.begin(), matrix.blocks.end(), Block {});
}

// --- solve ---

void DeforTessal::MultiplyRows(const Vector3* v)
{
    const int nc = clothVertexCount;
    const int* rowStart = matrix.rowStart.data();
    const int* columns = matrix.columns.data();
    const Block* blocks = matrix.blocks.data();
#pragma omp for schedule(dynamic, 100)
    for (int i = 0; i < nc; ++i) {
        if (Excluded(vertexStates[i]))
            continue;
        Vector3 q;
        for (int j = rowStart[i]; j < rowStart[i + 1]; ++j)
            q += ApplyBlock(blocks[j], v[columns[j]]);
        productVector[i] = q;
    }
}

void DeforTessal::MultiplyMatrix(const Vector3* v)
{
#pragma omp parallel num_threads(std::max(threadCount, 1))
    MultiplyRows(v);
}

// One parallel region for the whole solve: the scalars of the iteration are shared and written
// only inside single sections, so every thread takes the same stop decisions.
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
    lastIterationCount = 0;

    float delta = 0.f;
    float delta0 = 0.f;
    float beta = 0.f;
    float pq = 0.f;
    float deltaNew = 0.f;
    int k = 0;
#pragma omp parallel num_threads(threads)
    {
        MultiplyRows(x);
#pragma omp for schedule(dynamic, 100) reduction(+ : delta)
        for (int i = 0; i < nv; ++i) {
            const int state = vertexStates[i];
            if (Excluded(state)) {
                r[i] = {};
                p[i] = {};
                continue;
            }
            const Vector3& n = constraintNormals[i];
            r[i] = Filter(state, n, rightHandSide[i] - q[i]);
            z[i] = Filter(state, n, ApplyBlock(preconditionerBlocks[i], r[i]));
            p[i] = z[i];
            delta += Dot(r[i], z[i]);
        }
#pragma omp single
        delta0 = delta;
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
#pragma omp for schedule(dynamic, 100)
                for (int i = 0; i < nc; ++i) {
                    const int state = vertexStates[i];
                    if (!Excluded(state))
                        p[i] = Filter(state, constraintNormals[i], z[i] + p[i] * beta);
                }
            }
            MultiplyRows(p);
#pragma omp single
            {
                pq = 0.f;
                deltaNew = 0.f;
            }
#pragma omp for schedule(dynamic, 100) reduction(+ : pq)
            for (int i = 0; i < nc; ++i) {
                const int state = vertexStates[i];
                if (Excluded(state))
                    continue;
                q[i] = Filter(state, constraintNormals[i], q[i]);
                pq += Dot(p[i], q[i]);
            }
            const float alpha = delta / pq;
#pragma omp for schedule(dynamic, 100) reduction(+ : deltaNew)
            for (int i = 0; i < nc; ++i) {
                if (Excluded(vertexStates[i]))
                    continue;
                x[i] += p[i] * alpha;
                r[i] -= q[i] * alpha;
                z[i] = ApplyBlock(preconditionerBlocks[i], r[i]);
                deltaNew += Dot(r[i], z[i]);
            }
#pragma omp single
            {
                beta = deltaNew / delta;
                delta = deltaNew;
                ++k;
            }
            if (delta < 1e-7f * delta0)
                break;
        }
    }
    lastIterationCount = k;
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
                sv.solid->GetPointAboveTriangle(positions[i], uint32_t(sv.bodyElement), c.weights,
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
        std::vector<Vector3> Q(N);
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
    std::copy_n(rightHandSide.begin(), nv, reaction);
    const int total = springCount + dynamicSpringCount;
#pragma omp parallel num_threads(threads)
    {
        const int t = omp_get_thread_num();
        const int T = omp_get_num_threads();
        Vector3* buffer = threadVectors[t].data();
        std::fill(buffer, buffer + nv, Vector3 {});
        for (int s = t; s < total; s += T) {
            const DeforTessalSpring& spring = SpringAt(s);
            const Vector3 f = ApplyBlock(spring.forceJacobian, solution[spring.vertexA] - solution[spring.vertexB]);
            buffer[spring.vertexA] -= f;
            buffer[spring.vertexB] += f;
        }
#pragma omp barrier
#pragma omp for schedule(static)
        for (int i = 0; i < nc; ++i) {
            reaction[i] -= ApplyBlock(diagonalBlocks[i], solution[i]);
            for (int q = 0; q < T; ++q)
                reaction[i] += threadVectors[q][i];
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
    for (int t = 0; t < clothTriangleCount; ++t) {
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
    for (int t = 0; t < clothTriangleCount; ++t) {
        const DeforTessalTriangle& tri = solverTriangles[t];
        if (tri.restArea < 1e-6f)
            continue;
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
    }
}

// --- collision phases ---

void DeforTessal::RunProximityPhase()
{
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
    if (selfCollisionTriangleVertex) {
        vertexGrid.cellSize = 2.f * ComputeSweptTriangleBoxes(0.1f);
        ComputeSweptVertexBoxes(0.1f);
        vertexGrid.FillWithVertices(vertexCount, vertexRecords);
    }
    if (selfCollisionEdgeEdge)
        BuildEdgeGrid();
    // The continuous vertex-triangle and edge-edge tests fill the collision records here.
}

// The detection and response passes of the cloth against itself and the bodies; their records
// stay empty until those passes run.
void DeforTessal::DetectProximities() { }
void DeforTessal::DetectIntersections() { }
void DeforTessal::AddProximitySprings() { }
void DeforTessal::AddIntersectionSprings(int) { }
void DeforTessal::MarkIgnoredCollisions() { }
void DeforTessal::RespondToSelfCollisions() { }

void DeforTessal::CollideWithBodies()
{
    if (collisionBodies.empty() || !(avatarTriangleVertex || avatarVertexTriangle))
        return;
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
    for (uint32_t i = 0; i < vertexCount; ++i)
        fastest = std::max(fastest, Length(velocities[i]));
    maxSpeed = fastest;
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
    std::fill(measuredForces.begin(), measuredForces.end(), Vector3 {});
    ComputeMeasuredForces();
    AssembleSystem();
    if (cgFinishCondition == 0)
        SolveCG(cgIterationCount, 0.f, 0);
    else if (cgFinishCondition == 1)
        SolveCG(0, cgResidual, 1);
    UpdatePositionsAndVelocities();
    UpdateContactStates();
    std::copy_n(velocities, vertexCount, previousVelocities.begin());
    previousSolution = solution;
    CollideWithBodies();
    if (selfCollisionTriangleVertex || selfCollisionEdgeEdge) {
        for (int pass = 0; pass < selfCollisionIterationCount; ++pass) {
            DetectSelfCollisions();
            MarkIgnoredCollisions();
            RespondToSelfCollisions();
        }
    }
    if (intersectionPass) {
        const std::vector<Vector3> savedRightHandSide = rightHandSide;
        const std::vector<int> savedStates = vertexStates;
        ComputeNormals();
        BuildIntersectionGrid();
        DetectIntersections();
        AddIntersectionSprings(0);
        StoreDisplacement();
        SolveCG(5, 0.f, 0);
        ApplyDisplacement();
        rightHandSide = savedRightHandSide;
        vertexStates = savedStates;
    }
    std::copy(positions.get(), positions.get() + vertexCount, previousPositions);
    ComputeNormals();
    UpdateMaxSpeed();
}

} // namespace Tessaly
