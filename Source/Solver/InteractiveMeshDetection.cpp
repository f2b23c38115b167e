// The collision mesh's detection passes against itself: proximities and crossings before the
// solve, continuous vertex-triangle and edge-edge collisions after it.

#include "Common/VectorMath.h"
#include "Solver/InteractiveMesh.h"

#include <omp.h>

#include <algorithm>
#include <cmath>

namespace Tessaly {

namespace {

bool Overlap(const float a[6], const float b[6])
{
    for (int k = 0; k < 3; ++k) {
        if (a[k] > b[k + 3] || b[k] > a[k + 3])
            return false;
    }
    return true;
}

struct CellRange
{
    int32_t from[3];
    int32_t to[3];
};

CellRange CellsOf(const Voxel& grid, const float box[6])
{
    CellRange r;
    for (int k = 0; k < 3; ++k) {
        r.from[k] = Voxel::CubeCoordinate(box[k] - grid.origin[k], grid.cellSize);
        r.to[k] = Voxel::CubeCoordinate(box[k + 3] - grid.origin[k], grid.cellSize);
    }
    return r;
}

// visit(item) for every item listed in the cells of the range, x outermost, then y, then z.
template<class Visit> void ForCells(const Voxel& grid, const CellRange& r, Visit visit)
{
    for (int64_t x = r.from[0]; x <= r.to[0]; ++x)
        for (int64_t y = r.from[1]; y <= r.to[1]; ++y)
            for (int64_t z = r.from[2]; z <= r.to[2]; ++z) {
                const uint32_t cell = Voxel::HashCube3D(int32_t(x), int32_t(y), int32_t(z)) % grid.cellCount;
                const int* items = grid.cells[cell].get();
                const uint32_t count = grid.cellCounts[cell];
                for (uint32_t k = 0; k < count; ++k)
                    visit(uint32_t(items[k]));
            }
}

void FillCubic(MovingTriangle& m, const Vector3& r, const Vector3& g, const Vector3& e1, const Vector3& f1,
               const Vector3& e2, const Vector3& f2)
{
    const Vector3 ee = Cross(e1, e2);
    const Vector3 ef = Cross(e1, f2);
    const Vector3 fe = Cross(f1, e2);
    const Vector3 ff = Cross(f1, f2);
    m.coefficients[0] = Dot(g, ff);
    m.coefficients[1] = Dot(g, fe) + Dot(g, ef) + Dot(r, ff);
    m.coefficients[2] = Dot(r, fe) + Dot(r, ef) + Dot(g, ee);
    m.coefficients[3] = Dot(r, ee);
    m.SetPicks();
}

bool HasCorner(const uint32_t* c, uint32_t v)
{
    return c[0] == v || c[1] == v || c[2] == v;
}

} // namespace

bool ClosestPointsOfSegments(const Vector3& p0, const Vector3& p1, const Vector3& q0, const Vector3& q1, float& sP,
                             float& sQ, Vector3& normal, float& distance)
{
    Vector3 uP = p1 - p0;
    Vector3 uQ = q1 - q0;
    const float a = Normalize3(uP);
    const float b = Normalize3(uQ);
    const float cs = Dot(uP, uQ);
    if (std::fabs(cs) > 0.99999f || a < 0.1f || b < 0.1f)
        return false;
    const Vector3 r = q0 - p0;
    const float D = 1.f - cs * cs;
    const float s = (Dot(uP, r) - cs * Dot(uQ, r)) / D;
    const float t = (cs * Dot(uP, r) - Dot(uQ, r)) / D;
    if (!(s >= 0.f && s <= a && t >= 0.f && t <= b))
        return false;
    normal = p0 + uP * s - (q0 + uQ * t);
    distance = Normalize3(normal);
    sP = s / a;
    sQ = t / b;
    return true;
}

bool SegmentParametersAtClosestPoints(const Vector3& p0, const Vector3& p1, const Vector3& q0, const Vector3& q1,
                                      float& sP, float& sQ)
{
    Vector3 normal;
    float distance = 0.f;
    return ClosestPointsOfSegments(p0, p1, q0, q1, sP, sQ, normal, distance);
}

bool IntersectSegmentTriangle(const Vector3& x0, const Vector3& x1, const Vector3& x2, const Vector3& n,
                              const Vector3& p, const Vector3& q, float& w1, float& w2, float& t)
{
    const float dp = Dot(n, p - x0);
    const float dq = Dot(n, q - x0);
    if ((dp > 0.f && dq > 0.f) || (dp < 0.f && dq < 0.f) || std::fabs(dq - dp) < 1e-6f)
        return false;
    t = -dp / (dq - dp);
    if (std::fabs(t) < 1e-5f || std::fabs(t - 1.f) < 1e-5f)
        return false;
    Vector3 h1 = x1 - x0;
    Vector3 h2 = x2 - x0;
    const float l1 = Normalize3(h1);
    const float l2 = Normalize3(h2);
    if (l1 < 0.1f || l2 < 0.1f)
        return false;
    const float cs = Dot(h1, h2);
    const float D = 1.f - cs * cs;
    if (std::fabs(D) < 1e-4f)
        return false;
    const Vector3 X = p + (q - p) * t;
    const float k1 = Dot(X - x0, h1);
    const float k2 = Dot(X - x0, h2);
    w1 = (k1 - k2 * cs) / D / l1;
    if (!(w1 >= 0.f))
        return false;
    w2 = (k2 - k1 * cs) / D / l2;
    return w2 >= 0.f && w1 + w2 <= 1.f;
}

void InteractiveTriangle::ComputeOffsetTerms(const Vector3& x0, const Vector3& x1, const Vector3& x2, const Vector3& N0,
                                             const Vector3& N1, const Vector3& N2)
{
    const Vector3 e1 = x1 - x0;
    const Vector3 e2 = x2 - x0;
    const Vector3 d1 = N1 - N0;
    const Vector3 d2 = N2 - N0;
    const Vector3 A = Cross(e1, e2);
    const Vector3 B1 = Cross(e1, d2);
    const Vector3 B2 = Cross(d1, e2);
    const Vector3 Q = Cross(d1, d2);
    offsetTerms.resize(15);
    float* o = offsetTerms.data();
    o[0] = -Dot(N0, Q);
    o[1] = -Dot(N0, B2) - Dot(N0, B1);
    o[2] = -Dot(N0, A);
    for (int k = 0; k < 3; ++k) {
        o[3 + k] = B1[k];
        o[6 + k] = A[k];
        o[9 + k] = Q[k];
        o[12 + k] = B2[k];
    }
}

bool InteractiveMesh::DirectionClearsEdgeFaces(uint32_t edge, const Vector3& g) const
{
    const InteractiveEdge& e = edgeRecords[edge];
    Vector3 d = positions[e.vertexB] - positions[e.vertexA];
    Normalize3(d);
    for (uint32_t t : e.adjacentTriangles) {
        const uint32_t* c = Corners(t);
        uint32_t y = c[0];
        for (int k = 0; k < 3; ++k) {
            if (c[k] != e.vertexA && c[k] != e.vertexB) {
                y = c[k];
                break;
            }
        }
        Vector3 k = positions[y] - positions[e.vertexA];
        k -= d * Dot(k, d);
        Normalize3(k);
        if (Dot(k, g) > 0.f && std::fabs(Dot(faceNormals[t], g)) < 0.5f)
            return false;
    }
    return true;
}

bool InteractiveMesh::ContourDirection(uint32_t edge, const Vector3& X, const Vector3& n, const InteractiveMesh& edges,
                                       Vector3& direction, float& strength) const
{
    const InteractiveEdge& e = edges.edgeRecords[edge];
    const Vector3 e0 = edges.positions[e.vertexA];
    Vector3 d = edges.positions[e.vertexB] - e0;
    const float L = Normalize3(d);
    if (e.adjacentTriangles.empty())
        return false;
    const float dn = Dot(d, n);
    Vector3 G;
    for (uint32_t f : e.adjacentTriangles) {
        Vector3 R = Cross(n, edges.faceNormals[f]);
        Normalize3(R);
        const uint32_t* c = edges.Corners(f);
        uint32_t y = c[0];
        for (int k = 0; k < 3; ++k) {
            if (c[k] != e.vertexA && c[k] != e.vertexB) {
                y = c[k];
                break;
            }
        }
        const Vector3 k = edges.positions[y] - X;
        if (Dot(k - d * Dot(k, d), R) < 0.f)
            R = -R;
        G += R - n * (2.f * (Dot(R, d) / dn));
    }
    direction = G;
    const float g = Normalize3(direction);
    strength = g * L / std::sqrt(g * g + 2.25f);
    return true;
}

void InteractiveMesh::DetectProximities(InteractiveMesh& other, bool vertexTriangle, bool edgeEdge, bool intersections)
{
    if (triangleGrid.mode != Voxel::TriangleItems || triangleGrid.cellCount == 0
        || !(vertexTriangle || edgeEdge || intersections))
        return;
    ResetContactCache();
    const int nv = int(vertexCount);
    const int ne = int(edgeCount);
    const int nt = int(triangleCount);
    const int limit = clothTriangleCount;
    const int threads = std::max(threadCount, 1);
#pragma omp parallel num_threads(threads)
    {
#pragma omp for schedule(static) nowait
        for (int v = 0; v < nv; ++v)
            vertexRecords[v].proximities.clear();
#pragma omp for schedule(static) nowait
        for (int e = 0; e < ne; ++e)
            edgeRecords[e].proximities.clear();
#pragma omp for schedule(static)
        for (int t = 0; t < nt; ++t) {
            triangleRecords[t].intersections.clear();
            const uint32_t* c = Corners(uint32_t(t));
            triangleRecords[t].ComputeOffsetTerms(positions[c[0]], positions[c[1]], positions[c[2]],
                                                  vertexNormals[c[0]], vertexNormals[c[1]], vertexNormals[c[2]]);
        }
        int* marks = threadMarks[omp_get_thread_num()];
#pragma omp for schedule(static, 1)
        for (int t = 0; t < nt; ++t) {
            const InteractiveTriangle& tr = triangleRecords[t];
            ForCells(triangleGrid, CellsOf(triangleGrid, tr.box), [&](uint32_t w) {
                if (int(w) <= t || (t >= limit && int(w) >= limit))
                    return;
                if (marks[w] >= t)
                    return;
                marks[w] = t;
                const InteractiveTriangle& wr = triangleRecords[w];
                if (!Overlap(tr.box, wr.box))
                    return;
                if (std::find(tr.neighbours.begin(), tr.neighbours.end(), w) != tr.neighbours.end()
                    && Dot(faceNormals[t], faceNormals[w]) > 0.f)
                    return;
                const uint32_t* ct = Corners(uint32_t(t));
                const uint32_t* cw = Corners(w);
                if (vertexTriangle) {
                    for (int j = 0; j < 3; ++j) {
                        if (tr.ownsVertex[j] && !HasCorner(cw, ct[j]) && Overlap(vertexRecords[ct[j]].box, wr.box))
                            TestVertexProximity(ct[j], w);
                    }
                    for (int j = 0; j < 3; ++j) {
                        if (wr.ownsVertex[j] && !HasCorner(ct, cw[j]) && Overlap(vertexRecords[cw[j]].box, tr.box))
                            TestVertexProximity(cw[j], uint32_t(t));
                    }
                }
                if (edgeEdge) {
                    for (int f = 0; f < 3; ++f) {
                        if (!tr.ownsEdge[f])
                            continue;
                        const InteractiveEdge& F = edgeRecords[tr.edgeIds[f]];
                        for (int g = 0; g < 3; ++g) {
                            if (!wr.ownsEdge[g])
                                continue;
                            const InteractiveEdge& G = edgeRecords[wr.edgeIds[g]];
                            if (F.vertexA == G.vertexA || F.vertexA == G.vertexB || F.vertexB == G.vertexA
                                || F.vertexB == G.vertexB || !Overlap(F.box, G.box))
                                continue;
                            TestEdgeProximity(other, wr.edgeIds[g], tr.edgeIds[f]);
                        }
                    }
                }
                if (intersections) {
                    for (int k = 0; k < 3; ++k) {
                        if (tr.ownsEdge[k])
                            TestEdgeThroughTriangle(tr.edgeIds[k], w);
                    }
                    for (int k = 0; k < 3; ++k) {
                        if (wr.ownsEdge[k])
                            TestEdgeThroughTriangle(wr.edgeIds[k], uint32_t(t));
                    }
                }
            });
        }
        // Threads append in the order they finish; sorted lists make the response (and so the
        // whole step) the same for any thread count.
#pragma omp for schedule(static) nowait
        for (int v = 0; v < nv; ++v) {
            auto& list = vertexRecords[v].proximities;
            std::sort(list.begin(), list.end(),
                      [](const VertexTriangleProximity& a, const VertexTriangleProximity& b) {
                          return a.triangle < b.triangle;
                      });
        }
#pragma omp for schedule(static) nowait
        for (int e = 0; e < ne; ++e) {
            auto& list = edgeRecords[e].proximities;
            std::sort(list.begin(), list.end(),
                      [](const EdgeEdgeProximity& a, const EdgeEdgeProximity& b) { return a.edge < b.edge; });
        }
#pragma omp for schedule(static)
        for (int t = 0; t < nt; ++t) {
            auto& list = triangleRecords[t].intersections;
            std::sort(list.begin(), list.end(), [](const TriangleEdgeIntersection& a, const TriangleEdgeIntersection& b) {
                return a.edge < b.edge;
            });
        }
    }
    BuildIntersectionPaths();
    AveragePathDirections();
    MarkIntersectionRegions();
    LinkIntersectingEdges();
}

void InteractiveMesh::TestVertexProximity(uint32_t v, uint32_t w)
{
    const InteractiveTriangle& tri = triangleRecords[w];
    const uint32_t* c = Corners(w);
    const float d = vertexRecords[v].thickness + tri.thickness + 0.04f;
    const Vector3 r = positions[v] - positions[c[0]];
    const float* o = tri.offsetTerms.data();
    const Vector3 B1 { o[3], o[4], o[5] };
    const Vector3 A { o[6], o[7], o[8] };
    const Vector3 Q { o[9], o[10], o[11] };
    const Vector3 B2 { o[12], o[13], o[14] };
    const float c3 = o[0];
    const float c2 = Dot(r, Q) + o[1];
    const float c1 = Dot(r, B1 + B2) + o[2];
    const float c0 = Dot(r, A);
    const float I = 2.f * d + 1.f;
    const double Id = double(I);
    MovingTriangle m;
    m.coefficients[0] = c3;
    m.coefficients[1] = float(double(c2) - 3.0 * Id * c3);
    m.coefficients[2] = float(3.0 * Id * Id * c3 - 2.0 * Id * c2 + c1);
    m.coefficients[3] = float(Id * Id * c2 - Id * Id * Id * c3 - Id * c1 + c0);
    m.tolerance = double(0.1f);
    m.SetPicks();
    for (int k = 0; k < 3; ++k) {
        m.start[k] = positions[c[k]];
        m.motion[k] = vertexNormals[c[k]];
    }
    m.start[3] = positions[v];
    m.motion[3] = {};
    Vector3 out;
    if (!m.FindContact(1.0, double(4.f * d + 1.f), 2.0 * double(d) + 1.0, out))
        return;
    VertexTriangleProximity record;
    record.triangle = w;
    record.weights[0] = 1.f - out.x - out.y;
    record.weights[1] = out.x;
    record.weights[2] = out.y;
    Vector3 n = vertexNormals[c[0]] * record.weights[0] + vertexNormals[c[1]] * record.weights[1]
        + vertexNormals[c[2]] * record.weights[2];
    const float L = Normalize3(n);
    const float signedDistance = out.z * L;
    if (std::fabs(signedDistance) > d)
        return;
    if (signedDistance < 0.f)
        n = -n;
    record.distance = std::fabs(signedDistance);
    record.thickness = vertexRecords[v].thickness + tri.thickness;
    record.normal = n;
#pragma omp critical(vertexTriangleProximity)
    vertexRecords[v].proximities.push_back(record);
}

void InteractiveMesh::TestEdgeProximity(const InteractiveMesh& other, uint32_t owner, uint32_t edge)
{
    const InteractiveEdge& G = edgeRecords[owner];
    const InteractiveEdge& F = edgeRecords[edge];
    float sP = 0.f, sQ = 0.f, distance = 0.f;
    Vector3 normal;
    if (!ClosestPointsOfSegments(other.positions[G.vertexA], other.positions[G.vertexB], positions[F.vertexA],
                                 positions[F.vertexB], sP, sQ, normal, distance))
        return;
    if (!DirectionClearsEdgeFaces(owner, -normal) || !DirectionClearsEdgeFaces(edge, normal))
        return;
    if (distance > F.thickness + G.thickness + 0.04f)
        return;
    EdgeEdgeProximity record;
    record.edge = edge;
    record.ownerParameter = sP;
    record.otherParameter = sQ;
    record.normal = normal;
    record.distance = distance;
    record.thickness = F.thickness + G.thickness;
#pragma omp critical(edgeEdgeProximity)
    edgeRecords[owner].proximities.push_back(record);
}

void InteractiveMesh::TestEdgeThroughTriangle(uint32_t edge, uint32_t w)
{
    const InteractiveEdge& E = edgeRecords[edge];
    const uint32_t* c = Corners(w);
    if (HasCorner(c, E.vertexA) || HasCorner(c, E.vertexB))
        return;
    const InteractiveTriangle& tri = triangleRecords[w];
    const float m = E.thickness + tri.thickness + 0.02f - 0.1f;
    for (int k = 0; k < 3; ++k) {
        if (E.box[k] > tri.box[k + 3] - m || tri.box[k] + m > E.box[k + 3])
            return;
    }
    const Vector3& n = faceNormals[w];
    const Vector3 p = positions[E.vertexA];
    const Vector3 q = positions[E.vertexB];
    float w1 = 0.f, w2 = 0.f, t = 0.f;
    if (!IntersectSegmentTriangle(positions[c[0]], positions[c[1]], positions[c[2]], n, p, q, w1, w2, t))
        return;
    Vector3 d = q - p;
    Normalize3(d);
    if (std::fabs(Dot(d, n)) < 1e-6f)
        return;
    TriangleEdgeIntersection record;
    if (!ContourDirection(edge, p + (q - p) * t, n, *this, record.direction, record.strength))
        return;
    record.edge = edge;
    record.weights[0] = 1.f - w1 - w2;
    record.weights[1] = w1;
    record.weights[2] = w2;
    record.edgeParameter = t;
#pragma omp critical(triangleEdgeIntersection)
    triangleRecords[w].intersections.push_back(record);
}

void InteractiveMesh::DetectIntersections(InteractiveMesh& other)
{
    if (intersectionGrid.cellCount == 0 || intersectionGrid.mode != Voxel::EdgeItems)
        return;
    for (uint32_t e = 0; e < edgeCount; ++e)
        edgeRecords[e].mark = -1;
    for (uint32_t t = 0; t < other.triangleCount; ++t)
        other.triangleRecords[t].intersections.clear();
    const bool self = &other == this;
    for (uint32_t i = 0; i < other.triangleCount; ++i) {
        const InteractiveTriangle& tri = other.triangleRecords[i];
        const uint32_t* c = other.Corners(i);
        ForCells(intersectionGrid, CellsOf(intersectionGrid, tri.box), [&](uint32_t e) {
            InteractiveEdge& E = edgeRecords[e];
            if (E.mark >= int(i))
                return;
            E.mark = int(i);
            if (self && (HasCorner(c, E.vertexA) || HasCorner(c, E.vertexB)))
                return;
            if (!Overlap(E.box, tri.box))
                return;
            const Vector3 p = positions[E.vertexA];
            const Vector3 q = positions[E.vertexB];
            const Vector3& n = other.faceNormals[i];
            float w1 = 0.f, w2 = 0.f, t = 0.f;
            if (!IntersectSegmentTriangle(other.positions[c[0]], other.positions[c[1]], other.positions[c[2]], n, p, q,
                                          w1, w2, t))
                return;
            TriangleEdgeIntersection record;
            if (!ContourDirection(e, p + (q - p) * t, n, *this, record.direction, record.strength))
                return;
            record.edge = e;
            record.weights[0] = 1.f - w1 - w2;
            record.weights[1] = w1;
            record.weights[2] = w2;
            record.edgeParameter = t;
            other.triangleRecords[i].intersections.push_back(record);
        });
    }
    BuildIntersectionPaths();
    AveragePathDirections();
    MarkIntersectionRegions();
    LinkIntersectingEdges();
}

void InteractiveMesh::DetectCollisions(int kind)
{
    const int threads = std::max(threadCount, 1);
    const int vertexLimit = clothVertexCount;
    const int triangleLimit = clothTriangleCount;
    if (kind == 2) {
        if (vertexGrid.mode != Voxel::PointItems || vertexGrid.cellCount == 0)
            return;
        for (uint32_t v = 0; v < vertexCount; ++v)
            vertexRecords[v].collision.time = kNoCollisionTime;
        for (uint32_t t = 0; t < triangleCount; ++t)
            triangleRecords[t].collision.time = kNoCollisionTime;
        for (int k = 0; k < threadCount && threadMarks; ++k)
            std::fill(threadMarks[k], threadMarks[k] + vertexCount, -1);
        const int nt = int(triangleCount);
#pragma omp parallel num_threads(threads)
        {
            int* marks = threadMarks[omp_get_thread_num()];
#pragma omp for schedule(static, 1)
            for (int T = 0; T < nt; ++T) {
                const uint32_t* c = Corners(uint32_t(T));
                const Vector3 x[3] = { previousPositions[c[0]], previousPositions[c[1]], previousPositions[c[2]] };
                const Vector3 u[3] = { positions[c[0]] - x[0], positions[c[1]] - x[1], positions[c[2]] - x[2] };
                const Vector3 e1 = x[1] - x[0], e2 = x[2] - x[0], f1 = u[1] - u[0], f2 = u[2] - u[0];
                const InteractiveTriangle& tr = triangleRecords[T];
                ForCells(vertexGrid, CellsOf(vertexGrid, tr.box), [&](uint32_t V) {
                    if (T >= triangleLimit && int(V) >= vertexLimit)
                        return;
                    if (marks[V] >= T)
                        return;
                    marks[V] = T;
                    if (HasCorner(c, V) || !Overlap(vertexRecords[V].box, tr.box))
                        return;
                    const Vector3 p0 = previousPositions[V];
                    const Vector3 up = positions[V] - p0;
                    MovingTriangle m;
                    FillCubic(m, p0 - x[0], up - u[0], e1, f1, e2, f2);
                    m.tolerance = 1e-6;
                    for (int k = 0; k < 3; ++k) {
                        m.start[k] = x[k];
                        m.motion[k] = u[k];
                    }
                    m.start[3] = p0;
                    m.motion[3] = up;
                    Vector3 out;
                    if (!m.FindContact(0.0, double(kNoCollisionTime), 0.0, out))
                        return;
                    const float s = out.z;
                    const float w[3] = { 1.f - out.x - out.y, out.x, out.y };
                    Vector3 n = Cross(x[1] + u[1] * s - x[0] - u[0] * s, x[2] + u[2] * s - x[0] - u[0] * s);
                    Normalize3(n);
                    bool front = true;
                    if (Dot(up - (u[0] * w[0] + u[1] * w[1] + u[2] * w[2]), n) > 0.f) {
                        n = -n;
                        front = false;
                    }
#pragma omp critical(continuousCollision)
                    {
                        VertexTriangleCollision& vc = vertexRecords[V].collision;
                        TriangleVertexCollision& tc = triangleRecords[T].collision;
                        if (s < tc.time && s < vc.time) {
                            if (tc.time < kNoCollisionTime)
                                vertexRecords[tc.vertex].collision.time = kNoCollisionTime;
                            if (vc.time < kNoCollisionTime)
                                triangleRecords[vc.triangle].collision.time = kNoCollisionTime;
                            vc.triangle = uint32_t(T);
                            std::copy(w, w + 3, vc.weights);
                            vc.time = s;
                            vc.normal = n;
                            vc.ignored = false;
                            vc.frontSide = front;
                            tc.vertex = V;
                            std::copy(w, w + 3, tc.weights);
                            tc.time = s;
                            tc.normal = -n;
                        }
                    }
                });
            }
        }
    } else if (kind == 1) {
        if (edgeGrid.mode != Voxel::EdgeItems || edgeGrid.cellCount == 0)
            return;
        for (uint32_t e = 0; e < edgeCount; ++e)
            edgeRecords[e].collision.time = kNoCollisionTime;
        for (int k = 0; k < threadCount && threadMarks; ++k)
            std::fill(threadMarks[k], threadMarks[k] + edgeCount, -1);
        const int ne = int(edgeCount);
#pragma omp parallel num_threads(threads)
        {
            int* marks = threadMarks[omp_get_thread_num()];
#pragma omp for schedule(static, 1)
            for (int A = 0; A < ne; ++A) {
                const InteractiveEdge& a = edgeRecords[A];
                const Vector3 p0 = previousPositions[a.vertexA], p1 = previousPositions[a.vertexB];
                const Vector3 m0 = positions[a.vertexA] - p0, m1 = positions[a.vertexB] - p1;
                const bool aInside = int(a.vertexA) < vertexLimit && int(a.vertexB) < vertexLimit;
                ForCells(edgeGrid, CellsOf(edgeGrid, a.box), [&](uint32_t B) {
                    if (int(B) <= A)
                        return;
                    const InteractiveEdge& b = edgeRecords[B];
                    if (!aInside && !(int(b.vertexA) < vertexLimit && int(b.vertexB) < vertexLimit))
                        return;
                    if (marks[B] >= A)
                        return;
                    marks[B] = A;
                    if (a.vertexA == b.vertexA || a.vertexA == b.vertexB || a.vertexB == b.vertexA
                        || a.vertexB == b.vertexB || !Overlap(a.box, b.box))
                        return;
                    const Vector3 q0 = previousPositions[b.vertexA], q1 = previousPositions[b.vertexB];
                    const Vector3 k0 = positions[b.vertexA] - q0, k1 = positions[b.vertexB] - q1;
                    MovingEdge m;
                    FillCubic(m, q0 - p0, k0 - m0, p1 - p0, m1 - m0, q1 - q0, k1 - k0);
                    m.tolerance = 1e-6;
                    float root = 0.f;
                    if (!m.FindEarliestRoot(0.0, double(kNoCollisionTime), root))
                        return;
                    const float s = root;
                    const Vector3 P0 = p0 + m0 * s, P1 = p1 + m1 * s, Q0 = q0 + k0 * s, Q1 = q1 + k1 * s;
#pragma omp critical(continuousCollision)
                    {
                        EdgeEdgeCollision& ec = edgeRecords[A].collision;
                        float sA = 0.f, sB = 0.f;
                        if (s < ec.time && s < vertexRecords[a.vertexA].collision.time
                            && s < vertexRecords[a.vertexB].collision.time
                            && SegmentParametersAtClosestPoints(P0, P1, Q0, Q1, sA, sB)) {
                            Vector3 n = Cross(P1 - P0, Q1 - Q0);
                            Normalize3(n);
                            if (Dot((m0 * (1.f - sA) + m1 * sA) - (k0 * (1.f - sB) + k1 * sB), n) > 0.f)
                                n = -n;
                            ec.edge = B;
                            ec.ownerParameter = sA;
                            ec.otherParameter = sB;
                            ec.time = s;
                            ec.normal = n;
                            ec.ignored = false;
                        }
                    }
                });
            }
        }
    }
}

} // namespace Tessaly
