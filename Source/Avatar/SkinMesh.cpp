#include "Avatar/SkinMesh.h"

#include "Common/VectorMath.h"
#include "Solver/DeforTessal.h"

#include <omp.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace Tessaly {

namespace {

// A contact found only after the step, of a vertex that was already under the surface: just
// above 1, so that any contact within the step comes first.
const float kLateContactTime = std::bit_cast<float>(0x3F800008u);

void SweptBox(float box[6], const Vector3* points, int count, float margin)
{
    for (int a = 0; a < 3; ++a) {
        box[a] = points[0][a];
        box[a + 3] = points[0][a];
    }
    for (int p = 1; p < count; ++p) {
        for (int a = 0; a < 3; ++a) {
            box[a] = std::min(box[a], points[p][a]);
            box[a + 3] = std::max(box[a + 3], points[p][a]);
        }
    }
    for (int a = 0; a < 3; ++a) {
        box[a] -= margin;
        box[a + 3] += margin;
    }
}

bool BoxesOverlap(const float a[6], const float b[6])
{
    for (int k = 0; k < 3; ++k) {
        if (a[k] > b[k + 3] || b[k] > a[k + 3])
            return false;
    }
    return true;
}

// In-plane weights of p against the unit edge directions; false for a degenerate triangle.
bool PlaneWeights(const Vector3& a, const Vector3& b, float L1, float L2, const Vector3& E, float& w1, float& w2)
{
    const float c = Dot(a, b);
    const float F = 1.f - c * c;
    if (std::fabs(F) < 1e-4f || L1 < 1e-6f || L2 < 1e-6f)
        return false;
    const float ha = Dot(a, E);
    const float hb = Dot(b, E);
    w1 = (ha - hb * c) / F / L1;
    w2 = (hb - ha * c) / F / L2;
    return true;
}

bool InsideLoosely(float w1, float w2)
{
    return w1 >= -0.01f && w2 >= -0.01f && w1 + w2 <= 1.01f;
}

// The coplanarity cubic of a moving point (index 3) and a moving triangle (0, 1, 2).
void SetUpPointTriangle(MovingTriangle& m)
{
    const Vector3 e1 = m.start[1] - m.start[0];
    const Vector3 e2 = m.start[2] - m.start[0];
    const Vector3 f1 = m.motion[1] - m.motion[0];
    const Vector3 f2 = m.motion[2] - m.motion[0];
    const Vector3 r = m.start[3] - m.start[0];
    const Vector3 g = m.motion[3] - m.motion[0];
    const Vector3 ee = Cross(e1, e2);
    const Vector3 ef = Cross(e1, f2);
    const Vector3 fe = Cross(f1, e2);
    const Vector3 ff = Cross(f1, f2);
    m.coefficients[0] = Dot(g, ff);
    m.coefficients[1] = Dot(g, fe) + Dot(g, ef) + Dot(r, ff);
    m.coefficients[2] = Dot(r, fe) + Dot(r, ef) + Dot(g, ee);
    m.coefficients[3] = Dot(r, ee);
    m.tolerance = 1e-6;
    m.SetPicks();
}

} // namespace

void SkinMesh::SetUp(uint32_t count, const Vector3* points, uint32_t triangles, const uint32_t* corners,
                     uint32_t threads)
{
    triangleFlags.clear();
    offsetPositions.clear();
    previousOffsetPositions.clear();
    skinOffset = 0.3f;
    FreeArrays(true);
    Build(count, points, triangles, corners, threads);
    SetThickness(0.f);
    triangleFlags.assign(triangleCount, 1);
    offsetPositions.resize(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i)
        offsetPositions[i] = positions[i] + vertexNormals[i] * skinOffset;
    previousOffsetPositions = offsetPositions;
}

void SkinMesh::SetThickness(float t)
{
    for (uint32_t i = 0; vertexRecords && i < vertexCount; ++i)
        vertexRecords[i].thickness = t;
    for (uint32_t e = 0; edgeRecords && e < edgeCount; ++e)
        edgeRecords[e].thickness = t;
    for (uint32_t k = 0; triangleRecords && k < triangleCount; ++k)
        triangleRecords[k].thickness = t;
}

void SkinMesh::EnsureOffsetArrays()
{
    if (offsetPositions.size() == vertexCount && previousOffsetPositions.size() == vertexCount)
        return;
    offsetPositions.assign(vertexCount, Vector3 {});
    for (uint32_t i = 0; i < vertexCount; ++i)
        offsetPositions[i] = positions[i] + vertexNormals[i] * skinOffset;
    previousOffsetPositions = offsetPositions;
}

void SkinMesh::RebuildVoxelGrids(bool force)
{
    if (collisionReady && !force)
        return;
    collisionReady = true;
    RebuildSkinGrid();
}

void SkinMesh::RebuildSkinGrid()
{
    offsetPositions.assign(vertexCount, Vector3 {});
    previousOffsetPositions.assign(vertexCount, Vector3 {});
    vertexGrid.Clear();
    vertexGrid.Allocate(int(2 * triangleCount), 40);
    if (!collisionReady)
        return;
    UpdateSurface(true, 0.0333f);
    previousOffsetPositions = offsetPositions;
    if (previousFaceNormals)
        std::copy(faceNormals.get(), faceNormals.get() + triangleCount, previousFaceNormals);
    RebuildTriangleGrid();
}

void SkinMesh::UpdateSurface(bool rest, float dt)
{
    EnsureOffsetArrays();
    const int nv = int(vertexCount);
    const int nt = int(triangleCount);
    const bool flagged = triangleFlags.size() == triangleCount;
#pragma omp parallel num_threads(std::max(threadCount, 1))
    {
#pragma omp for schedule(static)
        for (int i = 0; i < nv; ++i) {
            const Vector3 o = positions[i] + vertexNormals[i] * skinOffset;
            if (velocities)
                velocities[i] = rest || dt <= 0.f ? Vector3 {} : (o - previousOffsetPositions[size_t(i)]) / dt;
            offsetPositions[size_t(i)] = o;
        }
#pragma omp for schedule(static)
        for (int t = 0; t < nt; ++t) {
            if (flagged && triangleFlags[size_t(t)] < 0)
                continue;
            const uint32_t* c = Corners(uint32_t(t));
            Vector3 n
                = Cross(offsetPositions[c[1]] - offsetPositions[c[0]], offsetPositions[c[2]] - offsetPositions[c[0]]);
            Normalize3(n);
            faceNormals[t] = n;
        }
    }
}

void SkinMesh::AdvanceSurface(bool rest, float dt)
{
    if (!collisionReady)
        return;
    UpdateSurface(rest, dt);
    if (rest) {
        previousOffsetPositions = offsetPositions;
        if (previousFaceNormals)
            std::copy(faceNormals.get(), faceNormals.get() + triangleCount, previousFaceNormals);
    }
    RebuildTriangleGrid();
}

void SkinMesh::RebuildTriangleGrid()
{
    if (!vertexRecords || !triangleRecords || triangleCount == 0 || vertexGrid.cellCount == 0)
        return;
    EnsureOffsetArrays();
    const int nv = int(vertexCount);
    const int nt = int(triangleCount);
#pragma omp parallel for schedule(static) num_threads(std::max(threadCount, 1))
    for (int i = 0; i < nv; ++i) {
        const Vector3 points[2] = { previousOffsetPositions[size_t(i)], offsetPositions[size_t(i)] };
        SweptBox(vertexRecords[i].box, points, 2, 0.1f);
    }
    // The mean extent is summed in triangle order so the cell size does not depend on the threads.
    double extent = 0.0;
    for (int t = 0; t < nt; ++t) {
        const uint32_t* c = Corners(uint32_t(t));
        const Vector3 points[6]
            = { previousOffsetPositions[c[0]], previousOffsetPositions[c[1]], previousOffsetPositions[c[2]],
                offsetPositions[c[0]],         offsetPositions[c[1]],         offsetPositions[c[2]] };
        float* box = triangleRecords[t].box;
        SweptBox(box, points, 6, 0.1f);
        extent += double((box[3] - box[0]) + (box[4] - box[1]) + (box[5] - box[2]));
    }
    vertexGrid.cellSize = 2.f * float(extent / (3.0 * double(nt)));
    if (triangleFlags.size() == triangleCount) {
        for (int& flag : triangleFlags) {
            if (flag > 0)
                flag = 1;
        }
        vertexGrid.FillWithTrianglesFiltered(triangleCount, triangleRecords, triangleFlags.data());
    } else {
        vertexGrid.FillWithTriangles(triangleCount, triangleRecords);
    }
}

void SkinMesh::SavePreviousPositions()
{
    if (!(movingNext || moving))
        return;
    if (previousPositions && positions)
        std::copy(positions.get(), positions.get() + vertexCount, previousPositions);
    if (offsetPositions.size() == vertexCount)
        previousOffsetPositions = offsetPositions;
    if (previousFaceNormals && faceNormals)
        std::copy(faceNormals.get(), faceNormals.get() + triangleCount, previousFaceNormals);
}

void SkinMesh::UpdateMotion(float dt)
{
    if (!(moving || movingNext))
        return;
    AdvanceSurface(moving && !movingNext, dt);
}

float SkinMesh::DistanceToTriangle(uint32_t triangle, const Vector3& p, float weights[2]) const
{
    const uint32_t* c = Corners(triangle);
    const bool offset = offsetPositions.size() == vertexCount;
    const Vector3& o0 = offset ? offsetPositions[c[0]] : positions[c[0]];
    const Vector3& o1 = offset ? offsetPositions[c[1]] : positions[c[1]];
    const Vector3& o2 = offset ? offsetPositions[c[2]] : positions[c[2]];
    Vector3 a = o1 - o0;
    Vector3 b = o2 - o0;
    const float u = Normalize3(a);
    const float v = Normalize3(b);
    const float cs = Dot(a, b);
    const float D = 1.f - cs * cs;
    if (std::fabs(D) < 1e-4f || u < 1e-6f || v < 1e-6f)
        return kNoResult;
    const Vector3 E = p - o0;
    const float H = Dot(a, E);
    const float I = Dot(b, E);
    float w1 = (H - I * cs) / D / u;
    float w2 = 0.f;
    float result = 0.f;
    if (w1 <= 0.f) {
        w1 = 0.f;
        if (I <= 0.f) {
            w2 = 0.f;
            result = Length(E);
        } else if (I < v) {
            w2 = I / v;
            result = Length(E - b * I);
        } else {
            w2 = 1.f;
            result = Length(p - o2);
        }
    } else {
        w2 = (I - H * cs) / D / v;
        if (w2 <= 0.f) {
            w2 = 0.f;
            if (H <= 0.f) {
                w1 = 0.f;
                result = Length(E);
            } else if (H < u) {
                w1 = H / u;
                result = Length(E - a * H);
            } else {
                w1 = 1.f;
                result = Length(p - o1);
            }
        } else if (w1 + w2 >= 1.f) {
            Vector3 d = o2 - o1;
            const float L = Normalize3(d);
            const float R = Dot(p - o1, d);
            if (R <= 0.f) {
                w1 = 1.f;
                w2 = 0.f;
                result = Length(p - o1);
            } else if (R < L) {
                w2 = R / L;
                w1 = 1.f - R / L;
                result = Length(p - o1 - d * R);
            } else {
                w1 = 0.f;
                w2 = 1.f;
                result = Length(p - o2);
            }
        } else {
            Vector3 n = Cross(o1 - o0, o2 - o0);
            Normalize3(n);
            result = std::fabs(Dot(p - o0, n));
        }
    }
    weights[0] = w1;
    weights[1] = w2;
    return result;
}

void SkinMesh::ProjectToTriangle(Vector3& out, uint32_t triangle, const float weights[3], float offset) const
{
    if (offsetPositions.size() != vertexCount) {
        InteractiveMesh::ProjectToTriangle(out, triangle, weights, offset + skinOffset);
        return;
    }
    const uint32_t* c = Corners(triangle);
    out = offsetPositions[c[0]] * weights[0] + offsetPositions[c[1]] * weights[1] + offsetPositions[c[2]] * weights[2]
        + faceNormals[triangle] * offset;
}

void SkinMesh::GetReferencePointOnTriangle(Vector3& out, uint32_t triangle, const float weights[3]) const
{
    const uint32_t* c = Corners(triangle);
    if (offsetPositions.size() != vertexCount) {
        Vector3 corners[3];
        for (int k = 0; k < 3; ++k)
            corners[k] = positions[c[k]] + vertexNormals[c[k]] * skinOffset;
        out = corners[0] * weights[0] + corners[1] * weights[1] + corners[2] * weights[2];
        return;
    }
    out = offsetPositions[c[0]] * weights[0] + offsetPositions[c[1]] * weights[1] + offsetPositions[c[2]] * weights[2];
}

void SkinMesh::GetVertexPosition(uint32_t index, Vector3& out) const
{
    out = offsetPositions.size() == vertexCount ? offsetPositions[index]
                                                : positions[index] + vertexNormals[index] * skinOffset;
}

void SkinMesh::GetVertexVelocity(uint32_t index, Vector3& out) const
{
    out = offsetPositions.size() == vertexCount && previousOffsetPositions.size() == vertexCount
        ? offsetPositions[index] - previousOffsetPositions[index]
        : Vector3 {};
}

void SkinMesh::GetTriangleVelocity(Vector3& out, uint32_t triangle, const float weights[3]) const
{
    out = {};
    if (!velocities)
        return;
    const uint32_t* c = Corners(triangle);
    out = velocities[c[0]] * weights[0] + velocities[c[1]] * weights[1] + velocities[c[2]] * weights[2];
}

void SkinMesh::RemoveFaceTangentialVelocity(Vector3& v, uint32_t triangle, const float weights[3]) const
{
    Vector3 body;
    GetTriangleVelocity(body, triangle, weights);
    const Vector3& n = faceNormals[triangle];
    v = body + n * Dot(v - body, n);
}

void SkinMesh::RemoveVertexTangentialVelocity(Vector3& v, uint32_t vertex) const
{
    const Vector3 body = velocities ? velocities[vertex] : Vector3 {};
    const Vector3& n = vertexNormals[vertex];
    v = body + n * Dot(v - body, n);
}

bool SkinMesh::TestVertexAgainstTriangle(uint32_t triangle, const Vector3& p, const Vector3& previous, bool allowStatic,
                                         float h, Vector3& out) const
{
    const uint32_t* c = Corners(triangle);
    const Vector3& o0 = offsetPositions[c[0]];
    const Vector3& o1 = offsetPositions[c[1]];
    const Vector3& o2 = offsetPositions[c[2]];
    const Vector3& n = faceNormals[triangle];
    const Vector3& nPrev = previousFaceNormals ? previousFaceNormals[triangle] : n;
    Vector3 a = o1 - o0;
    Vector3 b = o2 - o0;
    const float L1 = Normalize3(a);
    const float L2 = Normalize3(b);
    const float dPrev = Dot(previous - previousOffsetPositions[c[0]], nPrev);
    const float d = Dot(p - o0, n);
    const float reach = h + 0.3f;
    if (dPrev > reach && d > reach)
        return false;
    const Vector3 E = p - o0;
    if (allowStatic && d >= -0.1f && d < reach) {
        float w1 = 0.f, w2 = 0.f;
        if (!PlaneWeights(a, b, L1, L2, E, w1, w2))
            return false;
        if (InsideLoosely(w1, w2)) {
            out = { w1, w2, 1e-6f };
            return true;
        }
    }
    MovingTriangle moving;
    for (int k = 0; k < 3; ++k) {
        moving.start[k] = previousOffsetPositions[c[k]];
        moving.motion[k] = offsetPositions[c[k]] - previousOffsetPositions[c[k]];
    }
    moving.start[3] = previous;
    moving.motion[3] = p - previous;
    SetUpPointTriangle(moving);
    if (moving.FindContact(0.0, 1.0, 0.0, out))
        return true;
    const float late = h - 0.1f;
    if ((allowStatic && d >= -0.1f && d < late) || (d >= -5.f && d <= late)) {
        float w1 = 0.f, w2 = 0.f;
        if (!PlaneWeights(a, b, L1, L2, E, w1, w2))
            return false;
        if (InsideLoosely(w1, w2)) {
            // Just past the step's end when the vertex was already under the surface.
            out = { w1, w2, dPrev >= 0.f ? 1.f : kLateContactTime };
            return true;
        }
    }
    return false;
}

bool SkinMesh::TestTriangleAgainstVertex(const Vector3& o, const Vector3& previous, const Vector3& N,
                                         const Vector3 corners[3], const Vector3 previousCorners[3], bool allowStatic,
                                         float h, Vector3& out) const
{
    Vector3 a = corners[1] - corners[0];
    Vector3 b = corners[2] - corners[0];
    const float L1 = Normalize3(a);
    const float L2 = Normalize3(b);
    Vector3 n = Cross(a, b);
    Normalize3(n);
    const float G = Dot(n, o - corners[0]);
    const float H = Dot(N, n * G) < 0.f ? std::fabs(G) : -std::fabs(G);
    const Vector3 E = o - corners[0];
    if (allowStatic && H >= -0.1f && H < h + 0.3f) {
        float w1 = 0.f, w2 = 0.f;
        if (!PlaneWeights(a, b, L1, L2, E, w1, w2))
            return false;
        if (InsideLoosely(w1, w2)) {
            out = { w1, w2, 1e-7f };
            return true;
        }
    }
    MovingTriangle moving;
    for (int k = 0; k < 3; ++k) {
        moving.start[k] = previousCorners[k];
        moving.motion[k] = corners[k] - previousCorners[k];
    }
    moving.start[3] = previous;
    moving.motion[3] = o - previous;
    SetUpPointTriangle(moving);
    if (moving.FindContact(0.0, 1.0, 0.0, out))
        return true;
    const float late = h - 0.1f;
    if ((allowStatic && H >= -0.1f && H < late) || (H >= -5.f && H <= late)) {
        float w1 = 0.f, w2 = 0.f;
        if (!PlaneWeights(a, b, L1, L2, E, w1, w2))
            return false;
        if (InsideLoosely(w1, w2)) {
            out = { w1, w2, 1.f };
            return true;
        }
    }
    return false;
}

void SkinMesh::CollideVertices(DeforTessal& cloth, bool testTriangleVertex, bool testVertexTriangle, bool forceStatic)
{
    if (!collisionEnabled || vertexCount == 0 || triangleCount == 0 || cloth.vertexCount == 0
        || cloth.triangleCount == 0 || !cloth.triangleRecords || !vertexRecords)
        return;
    // A body is never tested without its offset surface and grid.
    if (!collisionReady)
        RebuildVoxelGrids(true);
    if (vertexGrid.cellCount == 0 || vertexGrid.mode != Voxel::TriangleItems || !threadMarks)
        return;
    ResetContactCache();
    const int clothTriangles = std::min<int>(cloth.clothTriangleCount, int(cloth.triangleCount));
    const int threads = std::max(threadCount, 1);
    const Voxel& grid = vertexGrid;
#pragma omp parallel num_threads(threads)
    {
        int* marks = threadMarks[omp_get_thread_num()];
#pragma omp for schedule(static, 1)
        for (int t = 0; t < clothTriangles; ++t) {
            const InteractiveTriangle& clothTriangle = cloth.triangleRecords[t];
            const float* box = clothTriangle.box;
            int32_t from[3];
            int32_t to[3];
            for (int k = 0; k < 3; ++k) {
                from[k] = Voxel::CubeCoordinate(box[k] - grid.origin[k], grid.cellSize);
                to[k] = Voxel::CubeCoordinate(box[k + 3] - grid.origin[k], grid.cellSize);
            }
            if (to[0] < 0 || to[1] < 0 || to[2] < 0 || from[0] > to[0])
                continue;
            const uint32_t* cc = cloth.Corners(uint32_t(t));
            for (int64_t x = from[0]; x <= to[0]; ++x) {
                for (int64_t y = from[1]; y <= to[1]; ++y) {
                    for (int64_t z = from[2]; z <= to[2]; ++z) {
                        const uint32_t cell = Voxel::HashCube3D(int32_t(x), int32_t(y), int32_t(z)) % grid.cellCount;
                        const int* items = grid.cells[cell].get();
                        const uint32_t count = grid.cellCounts[cell];
                        for (uint32_t k = 0; k < count; ++k) {
                            const int b = items[k];
                            if (marks[b] >= t)
                                continue;
                            marks[b] = t;
                            const InteractiveTriangle& bodyTriangle = triangleRecords[b];
                            if (!BoxesOverlap(bodyTriangle.box, box))
                                continue;
                            if (testTriangleVertex) {
                                for (int j = 0; j < 3; ++j) {
                                    if (!clothTriangle.ownsVertex[j])
                                        continue;
                                    const uint32_t v = cc[j];
                                    const int state = cloth.vertexStates[v];
                                    if ((state & kVertexHeldBit) != 0 || state == kVertexOnLine)
                                        continue;
                                    InteractiveVertex& vertex = cloth.vertexRecords[v];
                                    if (!BoxesOverlap(vertex.box, bodyTriangle.box))
                                        continue;
                                    Vector3 hit;
                                    if (!TestVertexAgainstTriangle(
                                            uint32_t(b), cloth.positions[v], cloth.previousPositions[v],
                                            forceStatic || state != kVertexFree, vertex.thickness, hit))
                                        continue;
                                    VertexSolidTriangleCollision record;
                                    record.triangle = uint32_t(b);
                                    record.weights[0] = 1.f - hit.x - hit.y;
                                    record.weights[1] = hit.x;
                                    record.weights[2] = hit.y;
                                    record.time = hit.z;
                                    record.normal = faceNormals[b];
                                    record.mesh = this;
#pragma omp critical(bodyVertexContacts)
                                    {
                                        std::vector<VertexSolidTriangleCollision>& list = vertex.bodyContacts;
                                        if (list.empty())
                                            list.push_back(record);
                                        else if (record.time < list.front().time)
                                            list.insert(list.begin(), record);
                                    }
                                }
                            }
                            if (testVertexTriangle) {
                                const uint32_t* bc = Corners(uint32_t(b));
                                for (int j = 0; j < 3; ++j) {
                                    if (!bodyTriangle.ownsVertex[j])
                                        continue;
                                    const uint32_t k2 = bc[j];
                                    if (!BoxesOverlap(vertexRecords[k2].box, box))
                                        continue;
                                    const Vector3 now[3]
                                        = { cloth.positions[cc[0]], cloth.positions[cc[1]], cloth.positions[cc[2]] };
                                    const Vector3 before[3]
                                        = { cloth.previousPositions[cc[0]], cloth.previousPositions[cc[1]],
                                            cloth.previousPositions[cc[2]] };
                                    Vector3 hit;
                                    if (!TestTriangleAgainstVertex(
                                            offsetPositions[k2], previousOffsetPositions[k2], vertexNormals[k2], now,
                                            before, forceStatic || cloth.solverTriangles[size_t(t)].solidContact,
                                            clothTriangle.thickness, hit))
                                        continue;
                                    TriangleSolidVertexCollision record;
                                    record.vertex = k2;
                                    record.weights[0] = 1.f - hit.x - hit.y;
                                    record.weights[1] = hit.x;
                                    record.weights[2] = hit.y;
                                    record.time = hit.z;
                                    record.normal = vertexNormals[k2];
                                    record.mesh = this;
#pragma omp critical(bodyTriangleContacts)
                                    {
                                        std::vector<TriangleSolidVertexCollision>& list
                                            = cloth.triangleRecords[t].bodyContacts;
                                        if (list.empty())
                                            list.push_back(record);
                                        else if (record.time < list.front().time)
                                            list.insert(list.begin(), record);
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

} // namespace Tessaly
