// The cloth against itself: proximity and intersection springs, continuous collision response,
// and the layer relations by which ordered pieces keep their order.

#include "Common/VectorMath.h"
#include "Solver/DeforTessal.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Tessaly {

namespace {

// Adds (alpha - beta) n n^T + beta I.
void AddBlendedBlock(Block& b, const Vector3& n, float alpha, float beta)
{
    AddOuter(b, n, alpha - beta);
    AddIdentity(b, beta);
}

Vector3 EdgeNormal(const InteractiveMesh& mesh, const InteractiveEdge& edge)
{
    Vector3 n = mesh.vertexNormals[edge.vertexA] + mesh.vertexNormals[edge.vertexB];
    Normalize3(n);
    return n;
}

bool HasLayerIndex(const InteractiveMesh& mesh, const std::vector<uint32_t>& triangles, int layer)
{
    return std::any_of(triangles.begin(), triangles.end(),
                       [&](uint32_t t) { return mesh.triangleRecords[t].layerIndex == layer; });
}

} // namespace

// --- layer relations ---

bool DeforTessal::FindLayerPair(int first, int second, bool& flag) const
{
    const auto [from, to] = layerPairs.equal_range(first);
    for (auto it = from; it != to; ++it) {
        if (it->second.first == second) {
            flag = it->second.second;
            return true;
        }
    }
    return false;
}

template<class HoldsX, class HoldsY>
LayerRelation DeforTessal::RelateLayers(const std::vector<int>& layersX, const std::vector<int>& layersY,
                                        const Vector3& normalX, const Vector3& normalY, HoldsX holdsX,
                                        HoldsY holdsY) const
{
    LayerRelation relation;
    for (int L : layersX) {
        for (int M : layersY) {
            bool flag = false;
            if (FindLayerPair(L, M, flag) && holdsX(L)) {
                relation.related = true;
                relation.upperIsX = true;
                relation.direction = flag ? normalX : -normalX;
                return relation;
            }
            if (FindLayerPair(M, L, flag) && holdsY(M)) {
                relation.related = true;
                relation.upperIsX = false;
                relation.direction = flag ? normalY : -normalY;
                return relation;
            }
        }
    }
    return relation;
}

LayerRelation DeforTessal::RelateVertexVertexLayers(uint32_t a, uint32_t b) const
{
    const InteractiveVertex& A = vertexRecords[a];
    const InteractiveVertex& B = vertexRecords[b];
    if (A.layers.empty() || B.layers.empty())
        return {};
    return RelateLayers(
        A.layers, B.layers, vertexNormals[a], vertexNormals[b],
        [&](int layer) { return HasLayerIndex(*this, A.adjacentTriangles, layer); },
        [&](int layer) { return HasLayerIndex(*this, B.adjacentTriangles, layer); });
}

LayerRelation DeforTessal::RelateVertexTriangleLayers(uint32_t v, uint32_t t) const
{
    const InteractiveVertex& V = vertexRecords[v];
    const int layer = triangleRecords[t].layerIndex;
    if (V.layers.empty() || layer < 0)
        return {};
    if (std::fabs(Dot(vertexNormals[v], faceNormals[t])) < 0.3f)
        return {};
    const std::vector<int> single { layer };
    const auto any = [](int) {
        return true;
    };
    return RelateLayers(V.layers, single, vertexNormals[v], faceNormals[t], any, any);
}

LayerRelation DeforTessal::RelateEdgeTriangleLayers(uint32_t e, uint32_t t) const
{
    const InteractiveEdge& E = edgeRecords[e];
    const int layer = triangleRecords[t].layerIndex;
    if (E.layers.empty() || layer < 0)
        return {};
    const Vector3 nE = EdgeNormal(*this, E);
    if (std::fabs(Dot(nE, faceNormals[t])) < 0.3f)
        return {};
    const std::vector<int> single { layer };
    return RelateLayers(
        E.layers, single, nE, faceNormals[t], [&](int l) { return HasLayerIndex(*this, E.adjacentTriangles, l); },
        [](int) { return true; });
}

LayerRelation DeforTessal::RelateEdgeEdgeLayers(uint32_t e, uint32_t f) const
{
    const InteractiveEdge& E = edgeRecords[e];
    const InteractiveEdge& F = edgeRecords[f];
    if (E.layers.empty() || F.layers.empty())
        return {};
    const Vector3 nE = EdgeNormal(*this, E);
    const Vector3 nF = EdgeNormal(*this, F);
    if (std::fabs(Dot(nE, nF)) < 0.3f)
        return {};
    return RelateLayers(
        E.layers, F.layers, nE, nF, [&](int l) { return HasLayerIndex(*this, E.adjacentTriangles, l); },
        [&](int l) { return HasLayerIndex(*this, F.adjacentTriangles, l); });
}

void DeforTessal::ChooseProximitySide(const LayerRelation& relation, int layerX, int layerY, const Vector3& normalX,
                                      const Vector3& normalY, const Vector3& m, float d, float w, bool inside,
                                      Vector3& N, float& g) const
{
    enum Side { Apart, Through, Inside };
    Side side = Apart;
    if (layerBasedCollision && relation.related) {
        const bool along = Dot(relation.direction, m) > 0.f;
        side = relation.upperIsX == along ? Through : Apart;
    } else if (layerBasedCollision && layerX < layerY) {
        side = Dot(normalX, m) > 0.f ? Through : Apart;
    } else if (layerBasedCollision && layerX > layerY) {
        side = Dot(normalY, m) > 0.f ? Apart : Through;
    } else {
        side = inside ? Inside : Apart;
    }
    switch (side) {
    case Apart:
        N = m;
        g = w - d;
        break;
    case Through:
        N = -m;
        g = 0.3f * w;
        break;
    case Inside:
        N = -m;
        g = w + d;
        break;
    }
}

bool DeforTessal::IntersectEdgeWithRay(uint32_t edge, const Vector3& o, const Vector3& r, float out[2]) const
{
    const InteractiveEdge& e = edgeRecords[edge];
    const Vector3 a = positions[e.vertexA];
    Vector3 u = positions[e.vertexB] - a;
    const float L = Normalize3(u);
    const float c = Dot(r, u);
    float s = FLT_MAX;
    float t = FLT_MAX;
    if (std::fabs(c) <= 0.99999f) {
        const Vector3 w = a - o;
        s = (Dot(r, w) - c * Dot(u, w)) / (1.f - c * c);
        t = (c * Dot(r, w) - Dot(u, w)) / (1.f - c * c);
    }
    if (!(s >= -0.1f && t >= -0.1f && t <= L + 0.1f))
        return false;
    out[0] = s;
    out[1] = t;
    return true;
}

// --- the passes the step runs ---

void DeforTessal::EnsureCollisionGrids()
{
    if (triangleGrid.cellCount == 0 || vertexGrid.cellCount == 0 || edgeGrid.cellCount == 0)
        RebuildVoxelGrids();
}

void DeforTessal::DetectProximities()
{
    EnsureCollisionGrids();
    InteractiveMesh::DetectProximities(*this, proximityVertexTriangle, proximityEdgeEdge, intersectionResolution);
}

void DeforTessal::DetectIntersections()
{
    InteractiveMesh::DetectIntersections(*this);
}

void DeforTessal::MarkIgnoredCollisions()
{
    InteractiveMesh::MarkIgnoredCollisions();
}

void DeforTessal::AddProximitySprings()
{
    for (std::vector<int>& list : vertexSpringLists)
        list.clear();
    const auto material = [this](uint32_t t) {
        const DeforTessalTriangle& T = solverTriangles[t];
        return float(T.plyCount) * T.stretchWeft;
    };
    for (uint32_t v = 0; v < vertexCount; ++v) {
        const InteractiveVertex& vertex = vertexRecords[v];
        if (vertex.adjacentTriangles.empty())
            continue;
        const uint32_t T = vertex.adjacentTriangles.front();
        for (const VertexTriangleProximity& record : vertex.proximities) {
            if (!record.active)
                continue;
            const uint32_t t = record.triangle;
            const float kappa = avoidanceStiffness * (material(T) + material(t))
                * (solverTriangles[T].restArea + solverTriangles[t].restArea);
            const LayerRelation relation = RelateVertexTriangleLayers(v, t);
            Vector3 N;
            float g = 0.f;
            ChooseProximitySide(relation, vertex.layer, triangleRecords[t].layer, vertexNormals[v], faceNormals[t],
                                record.normal, record.distance, record.thickness, record.insideIntersection, N, g);
            const float f = g * kappa;
            const float ratio = (solverTriangles[T].friction + solverTriangles[t].friction) * 0.5f;
            rightHandSide[v] += N * f;
            const uint32_t* c = Corners(t);
            for (int k = 0; k < 3; ++k) {
                const float w = record.weights[k];
                if (!(w > 0.f))
                    continue;
                rightHandSide[c[k]] -= N * (w * f);
                AddDynamicSpring(v, c[k], w * kappa, N, record.thickness, false, ratio);
            }
        }
    }
    for (uint32_t e = 0; e < edgeCount; ++e) {
        const InteractiveEdge& E = edgeRecords[e];
        if (E.adjacentTriangles.empty())
            continue;
        for (const EdgeEdgeProximity& record : E.proximities) {
            const InteractiveEdge& F = edgeRecords[record.edge];
            if (!record.active || F.adjacentTriangles.empty())
                continue;
            const uint32_t P = E.adjacentTriangles.front();
            const uint32_t Q = F.adjacentTriangles.front();
            const float kappa = avoidanceStiffness * (material(P) + material(Q))
                * (solverTriangles[P].restArea + solverTriangles[Q].restArea);
            const LayerRelation relation = RelateEdgeEdgeLayers(e, record.edge);
            Vector3 N;
            float g = 0.f;
            ChooseProximitySide(relation, E.layer, F.layer, faceNormals[P], faceNormals[Q], record.normal,
                                record.distance, record.thickness, record.insideIntersection, N, g);
            const float f = g * kappa;
            const float ratio = (solverTriangles[P].friction + solverTriangles[Q].friction) * 0.5f;
            const float s = record.ownerParameter;
            const float u = record.otherParameter;
            const uint32_t ends[2] = { E.vertexA, E.vertexB };
            const uint32_t others[2] = { F.vertexA, F.vertexB };
            const float we[2] = { 1.f - s, s };
            const float wf[2] = { 1.f - u, u };
            for (int i = 0; i < 2; ++i) {
                rightHandSide[ends[i]] += N * (we[i] * f);
                rightHandSide[others[i]] -= N * (wf[i] * f);
            }
            for (int i = 0; i < 2; ++i) {
                for (int j = 0; j < 2; ++j)
                    AddDynamicSpring(ends[i], others[j], we[i] * wf[j] * kappa, N, record.thickness, false, ratio);
            }
        }
    }
}

void DeforTessal::AddIntersectionSprings(int mode)
{
    const float c1 = kStiffnessFactor * timeStep * timeStep;
    const auto material = [this](uint32_t t) {
        const DeforTessalTriangle& T = solverTriangles[t];
        return float(T.plyCount) * T.stretchWeft;
    };
    for (const IntersectionPath& path : intersectionPaths) {
        if (path.pinched)
            continue;
        for (const Intersection& crossing : path) {
            const uint32_t t = crossing.triangle;
            const TriangleEdgeIntersection& record = triangleRecords[t].intersections[crossing.index];
            const InteractiveEdge& E = edgeRecords[record.edge];
            if (E.adjacentTriangles.empty())
                continue;
            const uint32_t P = E.adjacentTriangles.front();
            const float kappa = 2.f * avoidanceStiffness * (material(t) + material(P))
                * (solverTriangles[t].restArea + solverTriangles[P].restArea);
            const Vector3& D = record.direction;
            Vector3 N = D;
            if (layerBasedCollision) {
                const LayerRelation relation = RelateEdgeTriangleLayers(record.edge, t);
                if (relation.related) {
                    const bool along = Dot(relation.direction, D) > 0.f;
                    N = relation.upperIsX == along ? -D : D;
                } else if (E.layer < triangleRecords[t].layer) {
                    N = Dot(faceNormals[P], D) > 0.f ? -D : D;
                } else if (E.layer > triangleRecords[t].layer) {
                    N = Dot(faceNormals[t], D) > 0.f ? D : -D;
                }
            }
            const float age = float(triangleRecords[t].intersectionAge);
            const Vector3 F = mode == 1 ? N * (std::min(age * record.strength, 20.f) * kappa)
                                        : N
                    * (c1 * kappa
                       * std::min(age * record.strength, 2.f * (E.thickness + triangleRecords[t].thickness)));
            const float e = record.edgeParameter;
            const uint32_t ends[2] = { E.vertexA, E.vertexB };
            const float weight[2] = { 1.f - e, e };
            const uint32_t* c = Corners(t);
            for (int i = 0; i < 2; ++i) {
                rightHandSide[ends[i]] += F * weight[i];
                for (int j = 0; j < 3; ++j) {
                    const float w = record.weights[j] * weight[i];
                    if (!(w > 0.f))
                        continue;
                    rightHandSide[c[j]] -= F * w;
                    AddDynamicSpring(ends[i], c[j], w * kappa, N, record.strength, true, 0.2f);
                }
            }
        }
    }
    for (uint32_t t = 0; t < triangleCount; ++t) {
        InteractiveTriangle& tri = triangleRecords[t];
        tri.intersectionAge = tri.intersections.empty() ? 1 : tri.intersectionAge + 1;
    }
}

// --- self-collision response ---

void DeforTessal::ComputeConstraintMasses()
{
    if (constraintMasses.size() < vertexCount)
        constraintMasses.resize(vertexCount);
    for (uint32_t v = 0; v < vertexCount; ++v) {
        const int state = vertexStates[v];
        double scale = 1.0;
        if (state == kVertexSliding || state == kVertexOnLine)
            scale = 1e9;
        else if (state == kVertexStuck)
            scale = 1e13;
        else if (state == kVertexFixed)
            scale = 1e17;
        constraintMasses[v] = float(double(masses[v]) * scale);
    }
}

void DeforTessal::ReleaseVertex(uint32_t v)
{
    if (vertexStates[v] == kVertexFixed)
        return;
    vertexStates[v] = kVertexFree;
    solverVertices[v].solid = nullptr;
}

void DeforTessal::RespondToSelfCollisions()
{
    const auto constrainedAlong = [this](uint32_t v, const Vector3& n, bool against) {
        const int state = vertexStates[v];
        if (state == kVertexFree || state == kVertexFixed)
            return false;
        const float d = Dot(constraintNormals[v], n);
        return against ? d < 0.f : d > 0.f;
    };
    const int nc = std::min<int>(clothVertexCount, int(vertexCount));
    for (int v = 0; v < nc; ++v) {
        const VertexTriangleCollision& c = vertexRecords[v].collision;
        if (c.time <= 1.f && constrainedAlong(uint32_t(v), c.normal, false))
            ReleaseVertex(uint32_t(v));
    }
    for (int t = 0; t < clothTriangleCount; ++t) {
        const TriangleVertexCollision& c = triangleRecords[t].collision;
        if (!(c.time <= 1.f))
            continue;
        const uint32_t* corner = Corners(uint32_t(t));
        if (constrainedAlong(corner[0], c.normal, false) || constrainedAlong(corner[1], c.normal, false)
            || constrainedAlong(corner[2], c.normal, false)) {
            for (int k = 0; k < 3; ++k)
                ReleaseVertex(corner[k]);
        }
    }
    for (uint32_t e = 0; e < edgeCount; ++e) {
        const EdgeEdgeCollision& c = edgeRecords[e].collision;
        if (!(c.time <= 1.f))
            continue;
        const InteractiveEdge& E = edgeRecords[e];
        const InteractiveEdge& F = edgeRecords[c.edge];
        if (constrainedAlong(E.vertexA, c.normal, false) || constrainedAlong(E.vertexB, c.normal, false)) {
            ReleaseVertex(E.vertexA);
            ReleaseVertex(E.vertexB);
        }
        if (constrainedAlong(F.vertexA, c.normal, true) || constrainedAlong(F.vertexB, c.normal, true)) {
            ReleaseVertex(F.vertexA);
            ReleaseVertex(F.vertexB);
        }
    }
    ComputeConstraintMasses();
    for (uint32_t v = 0; v < vertexCount; ++v)
        solverVertices[v].responseTime = FLT_MAX;
    const float* M = constraintMasses.data();
    const auto unfixed = [this](uint32_t v) {
        return vertexStates[v] != kVertexFixed;
    };
    const auto delta = [this](uint32_t v) {
        return positions[v] - previousPositions[v];
    };

    for (uint32_t p = 0; p < vertexCount; ++p) {
        const VertexTriangleCollision& c = vertexRecords[p].collision;
        if (!(c.time <= 1.f) || c.ignored)
            continue;
        const uint32_t tri = c.triangle;
        const Vector3& n = c.normal;
        const float t = c.time;
        if (layerBasedCollision) {
            const LayerRelation relation
                = triangleRecords[tri].layerIndex >= 0 ? RelateVertexTriangleLayers(p, tri) : LayerRelation {};
            if (relation.related) {
                const float along = Dot(relation.direction, n);
                if ((relation.upperIsX && along > 0.f) || (!relation.upperIsX && along < 0.f))
                    continue;
            } else if ((vertexRecords[p].layer < triangleRecords[tri].layer && Dot(vertexNormals[p], n) > 0.f)
                       || (triangleRecords[tri].layer < vertexRecords[p].layer && Dot(faceNormals[tri], n) < 0.f)) {
                continue;
            }
        }
        const uint32_t* k = Corners(tri);
        const float* w = c.weights;
        float rho[3];
        for (int j = 0; j < 3; ++j)
            rho[j] = M[k[j]] / (M[p] + M[k[j]]);
        const Vector3 dp = delta(p);
        const Vector3 dk[3] = { delta(k[0]), delta(k[1]), delta(k[2]) };
        const auto live = [&](uint32_t v) {
            return unfixed(v) && solverVertices[v].responseTime > t;
        };
        for (int j = 0; j < 3; ++j) {
            if (!live(k[j]))
                continue;
            const Vector3 mixed = dp * (1.f - rho[j]) + dk[j] * rho[j];
            positions[k[j]] = previousPositions[k[j]] + dk[j] * t + n * ((1.f - t) * Dot(mixed, n));
        }
        if (live(p))
            positions[p] = positions[k[0]] * w[0] + positions[k[1]] * w[1] + positions[k[2]] * w[2];
        Vector3 m = Cross(positions[k[1]] - positions[k[0]], positions[k[2]] - positions[k[0]]);
        Normalize3(m);
        if (!c.frontSide)
            m = -m;
        for (int j = 0; j < 3; ++j) {
            if (!live(k[j]))
                continue;
            // The own tangential motion of the rest of the step, then a small push off.
            const Vector3 rest = dk[j] * (1.f - t);
            positions[k[j]] += rest - m * Dot(rest, m) - m * (0.1f * (1.f - rho[j]) * w[j]);
        }
        const float share = rho[0] * w[0] + rho[1] * w[1] + rho[2] * w[2];
        if (live(p)) {
            const Vector3 rest = dp * (1.f - t);
            positions[p] += rest - m * Dot(rest, m) + m * (0.1f * share);
        }
        if (!proximityVertexTriangle) {
            const float J
                = Dot(velocities[p] - velocities[k[0]] * w[0] - velocities[k[1]] * w[1] - velocities[k[2]] * w[2], m);
            if (J < 0.f) {
                velocities[p] -= m * (J * share);
                for (int j = 0; j < 3; ++j)
                    velocities[k[j]] += m * ((1.f - rho[j]) * w[j] * J);
            }
        }
        for (uint32_t v : { p, k[0], k[1], k[2] })
            solverVertices[v].responseTime = std::min(solverVertices[v].responseTime, t);
    }

    for (uint32_t e = 0; e < edgeCount; ++e) {
        const EdgeEdgeCollision& c = edgeRecords[e].collision;
        const InteractiveEdge& E = edgeRecords[e];
        if (!(c.time <= 1.f) || c.ignored || E.adjacentTriangles.empty())
            continue;
        const InteractiveEdge& F = edgeRecords[c.edge];
        const Vector3& n = c.normal;
        const float t = c.time;
        if (layerBasedCollision) {
            const LayerRelation relation = RelateEdgeEdgeLayers(e, c.edge);
            const Vector3 nE = faceNormals[E.adjacentTriangles.front()];
            const Vector3 nF = F.adjacentTriangles.empty() ? nE : faceNormals[F.adjacentTriangles.front()];
            if (relation.related) {
                const float along = Dot(relation.direction, n);
                if ((relation.upperIsX && along > 0.f) || (!relation.upperIsX && along < 0.f))
                    continue;
            } else if ((E.layer < F.layer && Dot(nE, n) > 0.f) || (F.layer < E.layer && Dot(nF, n) < 0.f)) {
                continue;
            }
        }
        const float s = c.ownerParameter;
        const float u = c.otherParameter;
        const uint32_t v[4] = { E.vertexA, E.vertexB, F.vertexA, F.vertexB };
        const float mE = (1.f - s) * M[v[0]] + s * M[v[1]];
        const float mF = (1.f - u) * M[v[2]] + u * M[v[3]];
        const float rho = mF / (mE + mF);
        Vector3 d[4];
        for (int j = 0; j < 4; ++j)
            d[j] = delta(v[j]);
        const Vector3 push[4] = { n * (0.1f * rho * (1.f - s)), n * (0.1f * rho * s),
                                  n * (-0.1f * (1.f - rho) * (1.f - u)), n * (-0.1f * (1.f - rho) * u) };
        const float total = M[v[0]] + M[v[1]] + M[v[2]] + M[v[3]];
        Vector3 common;
        for (int j = 0; j < 4; ++j)
            common += d[j] * (M[v[j]] / total);
        const float q = (1.f - t) * Dot(common, n);
        for (int j = 0; j < 4; ++j) {
            if (!unfixed(v[j]))
                continue;
            const Vector3 rest = d[j] * (1.f - t);
            positions[v[j]] = previousPositions[v[j]] + d[j] * t + push[j] + n * q + rest - n * Dot(rest, n);
        }
        if (!proximityEdgeEdge) {
            const float J = Dot(velocities[v[0]] * (1.f - s) + velocities[v[1]] * s - velocities[v[2]] * (1.f - u)
                                    - velocities[v[3]] * u,
                                n);
            if (J < 0.f) {
                velocities[v[0]] -= n * (rho * J);
                velocities[v[1]] -= n * (rho * J);
                velocities[v[2]] += n * ((1.f - rho) * J);
                velocities[v[3]] += n * ((1.f - rho) * J);
            }
        }
    }
}

} // namespace Tessaly
