#include "Solver/InteractiveMesh.h"

#include "Common/VectorMath.h"
#include "Geometry/HashTable.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace Tessaly {

namespace {

void SetBox(float box[6], const Vector3* points, int count, float margin)
{
    float lo[3] = { points[0].x, points[0].y, points[0].z };
    float hi[3] = { lo[0], lo[1], lo[2] };
    for (int p = 1; p < count; ++p) {
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], points[p][a]);
            hi[a] = std::max(hi[a], points[p][a]);
        }
    }
    for (int a = 0; a < 3; ++a) {
        box[a] = lo[a] - margin;
        box[a + 3] = hi[a] + margin;
    }
}

float Extent(const float box[6])
{
    return (box[3] - box[0]) + (box[4] - box[1]) + (box[5] - box[2]);
}

} // namespace

InteractiveVertex::InteractiveVertex()
{
    adjacentEdges.reserve(7);
    adjacentTriangles.reserve(7);
}

InteractiveEdge::InteractiveEdge()
{
    adjacentTriangles.reserve(2);
}

void InteractiveEdge::DeactivateProximity(uint32_t otherEdge)
{
    for (EdgeEdgeProximity& record : proximities) {
        if (record.edge == otherEdge) {
            record.active = false;
            return;
        }
    }
}

InteractiveMesh::InteractiveMesh() = default;

InteractiveMesh::~InteractiveMesh()
{
    FreeArrays(false);
    for (Voxel* grid : { &triangleGrid, &secondGrid, &intersectionGrid, &vertexGrid, &edgeGrid })
        grid->Clear();
}

void InteractiveMesh::ForgetArrays()
{
    previousPositions = nullptr;
    velocities = nullptr;
    previousFaceNormals = nullptr;
    vertexRecords = nullptr;
    edgeRecords = nullptr;
    triangleRecords = nullptr;
    threadMarks = nullptr;
    edgeCount = 0;
    threadCount = -1;
}

void InteractiveMesh::FreeThreadMarks()
{
    if (threadMarks) {
        for (int t = 0; t < threadCount; ++t)
            delete[] threadMarks[t];
        delete[] threadMarks;
    }
    threadMarks = nullptr;
}

void InteractiveMesh::FreeArrays(bool clearGrids)
{
    delete[] previousPositions;
    delete[] velocities;
    delete[] vertexRecords;
    delete[] edgeRecords;
    delete[] triangleRecords;
    delete[] previousFaceNormals;
    FreeThreadMarks();
    previousPositions = nullptr;
    velocities = nullptr;
    vertexRecords = nullptr;
    edgeRecords = nullptr;
    triangleRecords = nullptr;
    previousFaceNormals = nullptr;
    if (clearGrids) {
        intersectionPaths.clear();
        for (Voxel* grid : { &triangleGrid, &secondGrid, &intersectionGrid, &vertexGrid, &edgeGrid })
            grid->Clear();
    }
}

void InteractiveMesh::Build(uint32_t count, const Vector3* points, uint32_t triangles, const uint32_t* corners,
                            uint32_t threads)
{
    ForgetArrays();
    InitFromArrays(count, points, triangles, corners);
    BuildRecords(threads);
}

void InteractiveMesh::BuildRecords(uint32_t threads)
{
    clothVertexCount = int(vertexCount);
    clothTriangleCount = int(triangleCount);
    rangeMode = 0;
    rangeLimit = FLT_MAX;

    delete[] previousPositions;
    previousPositions = new Vector3[vertexCount];
    std::copy(positions.get(), positions.get() + vertexCount, previousPositions);
    delete[] velocities;
    velocities = new Vector3[vertexCount]();
    delete[] previousFaceNormals;
    previousFaceNormals = new Vector3[triangleCount];
    std::copy(faceNormals.get(), faceNormals.get() + triangleCount, previousFaceNormals);

    delete[] triangleRecords;
    triangleRecords = new InteractiveTriangle[triangleCount];
    BuildEdges();
    delete[] vertexRecords;
    vertexRecords = new InteractiveVertex[vertexCount];
    BuildAdjacency();
    for (uint32_t t = 0; t < triangleCount; ++t)
        triangleRecords[t].intersectionAge = 1;
    AssignOwnership();
    InteractiveMesh::SetThreadCount(threads);
}

void InteractiveMesh::BuildEdges()
{
    HashTable table;
    table.BuildFromTriangles(triangleCount, indices.get());
    for (uint32_t t = 0; t < triangleCount; ++t) {
        const uint32_t* c = Corners(t);
        InteractiveTriangle& record = triangleRecords[t];
        for (int k = 0; k < 3; ++k) {
            ElementInfo entry;
            table.Find(c[k], c[(k + 1) % 3], entry);
            record.edgeIds[k] = uint32_t(entry.value);
        }
        record.degenerate = c[0] == c[1] || c[1] == c[2] || c[0] == c[2];
    }
    edgeCount = table.GetEntryCount();
    delete[] edgeRecords;
    edgeRecords = new InteractiveEdge[edgeCount];
    for (const auto& bucket : table.buckets) {
        for (const ElementInfo& entry : bucket) {
            edgeRecords[entry.value].vertexA = entry.smaller;
            edgeRecords[entry.value].vertexB = entry.larger;
        }
    }
}

void InteractiveMesh::BuildAdjacency()
{
    for (uint32_t e = 0; e < edgeCount; ++e)
        edgeRecords[e].adjacentTriangles.clear();
    for (uint32_t v = 0; v < vertexCount; ++v) {
        vertexRecords[v].adjacentEdges.clear();
        vertexRecords[v].adjacentTriangles.clear();
    }
    for (uint32_t t = 0; t < triangleCount; ++t) {
        if (triangleRecords[t].degenerate)
            continue;
        for (uint32_t e : triangleRecords[t].edgeIds)
            edgeRecords[e].adjacentTriangles.push_back(t);
    }
    for (uint32_t e = 0; e < edgeCount; ++e) {
        vertexRecords[edgeRecords[e].vertexA].adjacentEdges.push_back(e);
        vertexRecords[edgeRecords[e].vertexB].adjacentEdges.push_back(e);
    }
    for (uint32_t t = 0; t < triangleCount; ++t) {
        triangleRecords[t].neighbours.clear();
        if (triangleRecords[t].degenerate)
            continue;
        const uint32_t* c = Corners(t);
        for (int k = 0; k < 3; ++k)
            vertexRecords[c[k]].adjacentTriangles.push_back(t);
    }
    for (uint32_t i = 0; i < triangleCount; ++i) {
        std::vector<uint32_t>& neighbours = triangleRecords[i].neighbours;
        const uint32_t* c = Corners(i);
        for (int k = 0; k < 3; ++k) {
            const InteractiveVertex& vertex = vertexRecords[c[k]];
            if (vertex.seamHinge)
                continue;
            for (uint32_t j : vertex.adjacentTriangles) {
                if (j != i && std::find(neighbours.begin(), neighbours.end(), j) == neighbours.end())
                    neighbours.push_back(j);
            }
        }
    }
}

void InteractiveMesh::AssignOwnership()
{
    std::vector<unsigned char> vertexTaken(vertexCount, 0);
    std::vector<unsigned char> edgeTaken(edgeCount, 0);
    for (uint32_t t = 0; t < triangleCount; ++t) {
        InteractiveTriangle& record = triangleRecords[t];
        const uint32_t* c = Corners(t);
        for (int k = 0; k < 3; ++k) {
            record.ownsVertex[k] = !vertexTaken[c[k]];
            vertexTaken[c[k]] = 1;
            record.ownsEdge[k] = !edgeTaken[record.edgeIds[k]];
            edgeTaken[record.edgeIds[k]] = 1;
        }
    }
}

uint32_t InteractiveMesh::MarkLength() const
{
    return std::max({ vertexCount, edgeCount, triangleCount });
}

void InteractiveMesh::SetThreadCount(uint32_t count)
{
    FreeThreadMarks();
    omp_set_num_threads(int(std::max(count, 1u)));
    threadCount = omp_get_max_threads();
    threadMarks = new int*[threadCount];
    for (int t = 0; t < threadCount; ++t)
        threadMarks[t] = new int[MarkLength()];
}

void InteractiveMesh::GetVertexFrame(uint32_t vertex, Vector3& tangent, Vector3& normal, Vector3& bitangent)
{
    normal = vertexNormals[vertex];
    const InteractiveVertex& record = vertexRecords[vertex];
    Vector3 d { 1.f, 0.f, 0.f };
    if (!record.adjacentEdges.empty()) {
        const InteractiveEdge& edge = edgeRecords[record.adjacentEdges.front()];
        const uint32_t other = edge.vertexA == vertex ? edge.vertexB : edge.vertexA;
        d = positions[other] - positions[vertex];
    }
    tangent = d - Dot(d, normal) * normal;
    Normalize3(tangent);
    bitangent = Cross(tangent, normal);
}

void InteractiveMesh::ResetContactCache()
{
    for (uint32_t t = 0; t < triangleCount; ++t)
        triangleRecords[t].contactSlot = -1;
    for (int t = 0; t < threadCount && threadMarks; ++t)
        std::fill(threadMarks[t], threadMarks[t] + triangleCount, -1);
}

void InteractiveMesh::ResetVertexMarks()
{
    for (uint32_t v = 0; v < vertexCount; ++v)
        vertexRecords[v].mark = -1;
    for (int t = 0; t < threadCount && threadMarks; ++t)
        std::fill(threadMarks[t], threadMarks[t] + vertexCount, -1);
}

void InteractiveMesh::ResetEdgeMarks()
{
    for (uint32_t e = 0; e < edgeCount; ++e)
        edgeRecords[e].mark = -1;
    for (int t = 0; t < threadCount && threadMarks; ++t)
        std::fill(threadMarks[t], threadMarks[t] + edgeCount, -1);
}

void InteractiveMesh::GetVertexVelocity(uint32_t index, Vector3& out) const
{
    out = positions[index] - previousPositions[index];
}

void InteractiveMesh::AppendIntersection(IntersectionPath& path, uint32_t triangle, uint32_t index)
{
    triangleRecords[triangle].intersections[index].visited = true;
    path.push_back({ triangle, index });
}

// item(i) for every i below count in parallel, its results summed over a fixed number of chunks
// and then in chunk order, so the sum does not depend on the thread count.
template<class Item>
float InteractiveMesh::SumOverChunks(uint32_t count, Item item) const
{
    constexpr int kChunks = 256;
    float partial[kChunks];
    const int64_t chunkSize = (int64_t(count) + kChunks - 1) / kChunks;
#pragma omp parallel for schedule(static) num_threads(std::max(threadCount, 1))
    for (int c = 0; c < kChunks; ++c) {
        float sum = 0.f;
        const int64_t end = std::min<int64_t>(count, (c + 1) * chunkSize);
        for (int64_t i = c * chunkSize; i < end; ++i)
            sum += item(uint32_t(i));
        partial[c] = sum;
    }
    float total = 0.f;
    for (float value : partial)
        total += value;
    return total;
}

void InteractiveMesh::ComputeVertexBoxes(float margin)
{
    const int n = int(vertexCount);
#pragma omp parallel for schedule(static) num_threads(std::max(threadCount, 1))
    for (int v = 0; v < n; ++v)
        SetBox(vertexRecords[v].box, &positions[v], 1, vertexRecords[v].thickness + margin);
}

void InteractiveMesh::ComputeEdgeBoxes(float margin)
{
    const int n = int(edgeCount);
#pragma omp parallel for schedule(static) num_threads(std::max(threadCount, 1))
    for (int e = 0; e < n; ++e) {
        InteractiveEdge& edge = edgeRecords[e];
        const Vector3 points[2] = { positions[edge.vertexA], positions[edge.vertexB] };
        SetBox(edge.box, points, 2, edge.thickness + margin);
    }
}

float InteractiveMesh::ComputeTriangleBoxes(float margin)
{
    if (triangleCount == 0)
        return 10.f;
    const float sum = SumOverChunks(triangleCount, [&](uint32_t t) {
        const uint32_t* c = Corners(t);
        const Vector3 points[3] = { positions[c[0]], positions[c[1]], positions[c[2]] };
        SetBox(triangleRecords[t].box, points, 3, triangleRecords[t].thickness + margin);
        return Extent(triangleRecords[t].box);
    });
    return sum / (3.f * float(triangleCount));
}

void InteractiveMesh::ComputeSweptVertexBoxes(float margin)
{
    const int n = int(vertexCount);
#pragma omp parallel for schedule(static) num_threads(std::max(threadCount, 1))
    for (int v = 0; v < n; ++v) {
        const Vector3 points[2] = { previousPositions[v], positions[v] };
        SetBox(vertexRecords[v].box, points, 2, margin);
    }
}

float InteractiveMesh::ComputeSweptTriangleBoxes(float margin)
{
    const int n = int(triangleCount);
    if (n == 0)
        return 10.f;
    const float sum = SumOverChunks(uint32_t(n), [&](uint32_t t) {
        const uint32_t* c = Corners(t);
        const Vector3 points[6] = { previousPositions[c[0]], previousPositions[c[1]], previousPositions[c[2]],
                                  positions[c[0]],         positions[c[1]],         positions[c[2]] };
        SetBox(triangleRecords[t].box, points, 6, margin);
        return Extent(triangleRecords[t].box);
    });
    return sum / (3.f * float(n));
}

float InteractiveMesh::ComputeSweptEdgeBoxes(float margin)
{
    if (edgeCount == 0)
        return 10.f;
    const float sum = SumOverChunks(edgeCount, [&](uint32_t e) {
        InteractiveEdge& edge = edgeRecords[e];
        const Vector3 points[4] = { previousPositions[edge.vertexA], previousPositions[edge.vertexB],
                                  positions[edge.vertexA], positions[edge.vertexB] };
        SetBox(edge.box, points, 4, margin);
        return Extent(edge.box);
    });
    return sum / (3.f * float(edgeCount));
}

void InteractiveMesh::ComputeThickSweptVertexBoxes(float margin)
{
    const int n = int(vertexCount);
#pragma omp parallel for schedule(static) num_threads(std::max(threadCount, 1))
    for (int v = 0; v < n; ++v) {
        const Vector3 points[2] = { previousPositions[v], positions[v] };
        SetBox(vertexRecords[v].box, points, 2, vertexRecords[v].thickness + margin);
    }
}

void InteractiveMesh::ComputeThickSweptTriangleBoxes(float margin)
{
    const int n = int(triangleCount);
#pragma omp parallel for schedule(static) num_threads(std::max(threadCount, 1))
    for (int t = 0; t < n; ++t) {
        const uint32_t* c = Corners(t);
        const Vector3 points[6] = { previousPositions[c[0]], previousPositions[c[1]], previousPositions[c[2]],
                                  positions[c[0]],         positions[c[1]],         positions[c[2]] };
        SetBox(triangleRecords[t].box, points, 6, triangleRecords[t].thickness + margin);
    }
}

// The mask is kept between steps, so the grids of a step allocate nothing once it is sized.
void InteractiveMesh::MarkLongEdges()
{
    if (edgeMask.size() < edgeCount)
        edgeMask.resize(edgeCount);
    const int n = int(edgeCount);
#pragma omp parallel for schedule(static) num_threads(std::max(threadCount, 1))
    for (int e = 0; e < n; ++e)
        edgeMask[size_t(e)] = Length(positions[edgeRecords[e].vertexB] - positions[edgeRecords[e].vertexA]) >= 1e-5f;
}

void InteractiveMesh::BuildEdgeGrid()
{
    edgeGrid.cellSize = 2.f * ComputeSweptEdgeBoxes(0.1f);
    MarkLongEdges();
    edgeGrid.FillWithEdges(edgeCount, edgeRecords, edgeMask.data());
}

void InteractiveMesh::BuildIntersectionGrid()
{
    // The intersection grid gets cells like its twins the first time it is filled, so the pass
    // never hashes into a grid without cells.
    if (intersectionGrid.cellCount == 0 && edgeCount > 0) {
        intersectionGrid.Clear();
        intersectionGrid.Allocate(int(2 * edgeCount), 40);
    }
    intersectionGrid.cellSize = 2.f * ComputeTriangleBoxes(0.1f);
    ComputeEdgeBoxes(0.1f);
    MarkLongEdges();
    intersectionGrid.FillWithEdges(edgeCount, edgeRecords, edgeMask.data());
}

void InteractiveMesh::SetTrianglesThickness(uint32_t count, const uint32_t* triangles, float value)
{
    if (!triangles || !triangleRecords || !indices)
        return;
    const float half = value * 0.5f;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t t = triangles[i];
        if (t >= triangleCount)
            continue;
        InteractiveTriangle& record = triangleRecords[t];
        record.thickness = half;
        const uint32_t* corners = Corners(t);
        for (int k = 0; k < 3; ++k) {
            if (edgeRecords && record.edgeIds[k] < edgeCount)
                edgeRecords[record.edgeIds[k]].thickness = half;
            if (vertexRecords && corners[k] < vertexCount)
                vertexRecords[corners[k]].thickness = half;
        }
    }
}

void InteractiveMesh::SetTriangleLayer(uint32_t triangle, int layer)
{
    if (!triangleRecords || !indices || triangle >= triangleCount)
        return;
    InteractiveTriangle& record = triangleRecords[triangle];
    record.layer = layer;
    const uint32_t* corners = Corners(triangle);
    for (int k = 0; k < 3; ++k) {
        if (edgeRecords && record.edgeIds[k] < edgeCount)
            edgeRecords[record.edgeIds[k]].layer = layer;
        if (vertexRecords && corners[k] < vertexCount)
            vertexRecords[corners[k]].layer = layer;
    }
}

void InteractiveMesh::UpdateNormalsAroundVertex(uint32_t vertex)
{
    if (vertex >= vertexCount || !vertexRecords)
        return;
    const std::vector<uint32_t>& around = vertexRecords[vertex].adjacentTriangles;
    std::set<uint32_t> corners;
    for (uint32_t t : around) {
        const uint32_t* c = Corners(t);
        corners.insert(c, c + 3);
    }
    for (uint32_t t : around) {
        const uint32_t* c = Corners(t);
        Vector3 n = Cross(GetVertex(c[1]) - GetVertex(c[0]), GetVertex(c[2]) - GetVertex(c[0]));
        Normalize3(n);
        faceNormals[t] = n;
    }
    for (uint32_t v : corners) {
        Vector3 sum;
        for (uint32_t t : vertexRecords[v].adjacentTriangles)
            sum += faceNormals[t];
        Normalize3(sum);
        vertexNormals[v] = sum;
    }
}

void InteractiveMesh::SetVertexBetween(uint32_t vertex, const Vector3& a, const Vector3& b, float s)
{
    positions[vertex] = a + (b - a) * s;
}

} // namespace Tessaly
