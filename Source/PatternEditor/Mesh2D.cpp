#include "PatternEditor/Mesh2D.h"

#include "Common/BinaryFile.h"
#include "Common/KTMessage.h"
#include "Common/ProgramMode.h"
#include "Common/VectorMath.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Tessaly {

namespace {

// Files of this version and older count triangle indices, not triangles.
constexpr int kLastIndexCountVersion = 57;
// Files older than this carry 32 unused bytes between texture coordinates and positions.
constexpr int kFirstVersionWithoutLegacyBlock = 227;
constexpr int kFirstQuadVersion = 239;
constexpr long kLegacyBlockSize = 32;
constexpr float kInsideWeight = -0.01f;
constexpr float kWeldDistance = 1e-5f;
constexpr float kWeldCellSize = 0.01f;
constexpr uint32_t kCellCapacity = 10;

bool ReadPairs(FILE* file, uint32_t count, std::vector<Vector2>& out)
{
    out.resize(count);
    for (Vector2& p : out)
        if (!ReadF32(file, p.x) || !ReadF32(file, p.y))
            return false;
    return true;
}

// Weights of point in the triangle's vertex order, when the triangle is not degenerate.
bool WeightsInTriangle(const std::vector<Vector2>& positions, const int32_t v[3], const Vector2& point,
                       float weights[3])
{
    for (int k = 0; k < 3; ++k)
        if (v[k] < 0 || static_cast<size_t>(v[k]) >= positions.size())
            return false;
    return BarycentricInTriangle2D(positions[v[0]], positions[v[1]], positions[v[2]], point, weights);
}

bool AllInside(const float weights[3])
{
    return weights[0] > kInsideWeight && weights[1] > kInsideWeight && weights[2] > kInsideWeight;
}

struct GridBox
{
    float box[4];
};

} // namespace

Mesh2D::Mesh2D()
{
    Reset();
}

Mesh2D::~Mesh2D()
{
    Clear();
}

void Mesh2D::Reset()
{
    triangleCount = 0;
    vertexCount = 0;
    quadCount = 0;
    quadTriangleCount = 0;
    positions.clear();
    triangles.clear();
    textureCoordinates.clear();
    quads.clear();
    quadEdges.clear();
    quadTriangles.clear();
    vertexRecords.clear();
    triangleBoxes.clear();
    triangleGrid.Clear();
    isQuadMesh = MeshTypeSetting == 1;
}

void Mesh2D::Clear()
{
    triangles = {};
    positions = {};
    textureCoordinates = {};
    quads = {};
    quadEdges = {};
    quadTriangles = {};
}

bool Mesh2D::IsConsistent() const
{
    if (positions.size() != vertexCount || triangles.size() != size_t(triangleCount) * 3
        || quads.size() != size_t(quadCount) * 4)
        return false;
    if (!textureCoordinates.empty() && textureCoordinates.size() != vertexCount)
        return false;
    if (std::any_of(triangles.begin(), triangles.end(), [&](uint32_t i) { return i >= vertexCount; }))
        return false;
    return std::none_of(quads.begin(), quads.end(),
                        [&](int32_t i) { return i < 0 || static_cast<uint32_t>(i) >= vertexCount; });
}

void Mesh2D::CopyFrom(const Mesh2D& source, const Vector2& offset, const Vector2& pivot, bool mirror)
{
    Clear();
    const bool sourceOk
        = source.positions.size() == source.vertexCount && source.triangles.size() == size_t(source.triangleCount) * 3;
    KT_ASSERT(sourceOk);
    if (!sourceOk) {
        triangleCount = 0;
        vertexCount = 0;
        return;
    }
    triangleCount = source.triangleCount;
    triangles = source.triangles;
    if (mirror)
        for (uint32_t t = 0; t < triangleCount; ++t)
            std::swap(triangles[3 * t + 1], triangles[3 * t + 2]);
    vertexCount = source.vertexCount;
    positions.resize(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const Vector2& p = source.positions[i];
        if (mirror)
            positions[i] = { offset.x + pivot.x - (p.x - pivot.x), offset.y + p.y };
        else
            positions[i] = p + offset;
    }
}

bool Mesh2D::Write(FILE* file) const
{
    if (!file || !IsConsistent())
        return false;
    bool ok = WriteU32(file, vertexCount) && WriteU32(file, triangleCount);
    for (uint32_t i : triangles)
        ok = ok && WriteU32(file, i);
    ok = ok && WriteU32(file, quadCount);
    for (int32_t i : quads)
        ok = ok && WriteU32(file, static_cast<uint32_t>(i));
    for (uint32_t i = 0; i < vertexCount && ok; ++i) {
        const Vector2 uv = textureCoordinates.empty() ? Vector2 {} : textureCoordinates[i];
        ok = WriteF32(file, uv.x) && WriteF32(file, uv.y);
    }
    for (const Vector2& p : positions)
        ok = ok && WriteF32(file, p.x) && WriteF32(file, p.y);
    return ok;
}

bool Mesh2D::ReadTopologyInto(FILE* file, int version, Mesh2D& out) const
{
    if (!file)
        return false;
    uint32_t vertices = 0;
    uint32_t count = 0;
    if (!ReadU32(file, vertices) || !ReadU32(file, count))
        return false;
    if (version <= kLastIndexCountVersion) {
        if (count % 3 != 0)
            return false;
        count /= 3;
    }
    // Each vertex needs at least its texture coordinate and position further on.
    const long long left = BytesLeft(file);
    if (!CountFitsIn(count, 12, left) || !CountFitsIn(vertices, 16, left - static_cast<long long>(count) * 12))
        return false;
    out.triangles.resize(size_t(count) * 3);
    for (uint32_t& i : out.triangles)
        if (!ReadU32(file, i) || i >= vertices)
            return false;
    uint32_t quadTotal = 0;
    if (version >= kFirstQuadVersion) {
        if (!ReadU32(file, quadTotal) || !CountFits(file, quadTotal, 16))
            return false;
        out.quads.resize(size_t(quadTotal) * 4);
        for (int32_t& q : out.quads) {
            uint32_t raw = 0;
            if (!ReadU32(file, raw) || raw >= vertices)
                return false;
            q = static_cast<int32_t>(raw);
        }
        out.isQuadMesh = quadTotal > 0;
    }
    out.vertexCount = vertices;
    out.triangleCount = count;
    out.quadCount = quadTotal;
    return true;
}

bool Mesh2D::ReadVerticesInto(FILE* file, int version, uint32_t count, Mesh2D& out) const
{
    if (!file)
        return false;
    const long long legacyBytes = version < kFirstVersionWithoutLegacyBlock ? kLegacyBlockSize : 0;
    if (!CountFitsIn(count, 16, BytesLeft(file) - legacyBytes))
        return false;
    if (!ReadPairs(file, count, out.textureCoordinates))
        return false;
    if (version < kFirstVersionWithoutLegacyBlock) {
        unsigned char legacy[kLegacyBlockSize];
        if (!ReadExactly(file, legacy, sizeof legacy))
            return false;
    }
    return ReadPairs(file, count, out.positions);
}

void Mesh2D::AdoptTopology(Mesh2D& read, int version)
{
    vertexCount = read.vertexCount;
    triangleCount = read.triangleCount;
    triangles = std::move(read.triangles);
    isQuadMesh = read.isQuadMesh;
    if (version >= kFirstQuadVersion) {
        quadCount = read.quadCount;
        quads = std::move(read.quads);
        RebuildQuadEdges();
    }
}

bool Mesh2D::ReadTopology(FILE* file, int version)
{
    Mesh2D read;
    read.isQuadMesh = isQuadMesh;
    const long start = file ? std::ftell(file) : -1;
    if (!ReadTopologyInto(file, version, read)) {
        if (start >= 0)
            std::fseek(file, start, SEEK_SET);
        return false;
    }
    AdoptTopology(read, version);
    return true;
}

bool Mesh2D::ReadVertices(FILE* file, int version)
{
    Mesh2D read;
    const long start = file ? std::ftell(file) : -1;
    if (!ReadVerticesInto(file, version, vertexCount, read)) {
        if (start >= 0)
            std::fseek(file, start, SEEK_SET);
        return false;
    }
    textureCoordinates = std::move(read.textureCoordinates);
    positions = std::move(read.positions);
    return true;
}

bool Mesh2D::Read(FILE* file, int version)
{
    Mesh2D read;
    read.isQuadMesh = isQuadMesh;
    const long start = file ? std::ftell(file) : -1;
    if (!ReadTopologyInto(file, version, read) || !ReadVerticesInto(file, version, read.vertexCount, read)) {
        if (start >= 0)
            std::fseek(file, start, SEEK_SET);
        return false;
    }
    AdoptTopology(read, version);
    textureCoordinates = std::move(read.textureCoordinates);
    positions = std::move(read.positions);
    return true;
}

void Mesh2D::RebuildQuadEdges()
{
    quadEdges.clear();
    quadTriangles.clear();
    quadTriangleCount = 0;
    quadEdges.reserve(size_t(quadCount) * 8);
    for (uint32_t q = 0; q < quadCount && size_t(q) * 4 + 3 < quads.size(); ++q) {
        const int32_t* v = &quads[size_t(q) * 4];
        if (v[3] == v[2]) {
            quadEdges.insert(quadEdges.end(), { v[0], v[1], v[1], v[2], v[2], v[0], v[2], v[0] });
            quadTriangles.insert(quadTriangles.end(), { v[0], v[1], v[2] });
            ++quadTriangleCount;
        } else {
            quadEdges.insert(quadEdges.end(), { v[0], v[1], v[1], v[2], v[2], v[3], v[3], v[0] });
        }
    }
}

bool Mesh2D::WeldVertices()
{
    const bool ok = IsConsistent() && vertexRecords.size() >= vertexCount;
    KT_ASSERT(ok);
    if (!ok)
        return false;
    const bool withUV = !textureCoordinates.empty();

    Voxel grid;
    grid.Allocate(static_cast<int>(std::min<uint64_t>(uint64_t(triangleCount) * 2, INT32_MAX)), kCellCapacity);
    grid.cellSize = kWeldCellSize;
    grid.FillWithPoints2D(vertexCount, positions.data());

    std::vector<int32_t> newIndex(vertexCount, -1);
    int32_t next = 0;
    for (uint32_t i = 0; i < vertexCount; ++i) {
        if (newIndex[i] >= 0)
            continue;
        newIndex[i] = next;
        const uint32_t cell = grid.CellOf2D(positions[i]);
        const int* items = grid.cells[cell].get();
        for (uint32_t k = 0; k < grid.cellCounts[cell]; ++k) {
            const int h = items[k];
            if (h < static_cast<int>(i))
                continue;
            if (Length(positions[i] - positions[h]) >= kWeldDistance)
                continue;
            if (withUV && Length(textureCoordinates[i] - textureCoordinates[h]) >= kWeldDistance)
                continue;
            newIndex[h] = next;
        }
        ++next;
    }

    std::vector<Vector2> newPositions(next);
    std::vector<Vector2> newUV(withUV ? next : 0);
    std::vector<VertexRecord> newRecords(next);
    bool allIndexed = true;
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const int32_t n = newIndex[i];
        allIndexed = allIndexed && n >= 0;
        if (n < 0)
            continue;
        newPositions[n] = positions[i];
        if (withUV)
            newUV[n] = textureCoordinates[i];
        newRecords[n] = vertexRecords[i];
    }
    KT_ASSERT(allIndexed);
    for (uint32_t& t : triangles)
        t = static_cast<uint32_t>(std::max(newIndex[t], 0));
    vertexCount = static_cast<uint32_t>(next);
    positions = std::move(newPositions);
    if (withUV)
        textureCoordinates = std::move(newUV);
    vertexRecords = std::move(newRecords);
    return true;
}

void Mesh2D::ComputeTriangleBoxes(const std::vector<Vector2>& vertexPositions, float& averageSize)
{
    float sum = 0.0f;
    for (TriangleBox& box : triangleBoxes) {
        bool inRange = true;
        for (int32_t v : box.vertices)
            inRange = inRange && v >= 0 && static_cast<size_t>(v) < vertexPositions.size();
        KT_ASSERT(inRange);
        if (!inRange)
            continue;
        const Vector2& a = vertexPositions[box.vertices[0]];
        const Vector2& b = vertexPositions[box.vertices[1]];
        const Vector2& c = vertexPositions[box.vertices[2]];
        box.minX = std::min({ a.x, b.x, c.x }) - 0.1f;
        box.minY = std::min({ a.y, b.y, c.y }) - 0.1f;
        box.maxX = std::max({ a.x, b.x, c.x }) + 0.1f;
        box.maxY = std::max({ a.y, b.y, c.y }) + 0.1f;
        sum += (box.maxX - box.minX) + (box.maxY - box.minY);
    }
    averageSize = triangleCount > 0 ? sum / (2.0f * static_cast<float>(triangleCount)) : 0.0f;
}

void Mesh2D::BuildPointLocation(const std::vector<Vector2>& currentPositions)
{
    triangleBoxes.clear();
    triangleGrid.Clear();
    if (triangleCount == 0 || triangles.size() != size_t(triangleCount) * 3)
        return;
    triangleGrid.Allocate(static_cast<int>(std::min<uint64_t>(uint64_t(triangleCount) * 2, INT32_MAX)), kCellCapacity);
    triangleBoxes.resize(triangleCount);
    for (uint32_t t = 0; t < triangleCount; ++t) {
        TriangleBox& box = triangleBoxes[t];
        box.triangle = static_cast<int32_t>(t);
        for (int k = 0; k < 3; ++k)
            box.vertices[k] = static_cast<int32_t>(triangles[size_t(t) * 3 + k]);
    }
    float average = 0.0f;
    ComputeTriangleBoxes(currentPositions, average);
    triangleGrid.cellSize = average;
    std::vector<GridBox> boxes(triangleBoxes.size());
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i] = { { triangleBoxes[i].minX, triangleBoxes[i].minY, triangleBoxes[i].maxX, triangleBoxes[i].maxY } };
    triangleGrid.FillWithTriangles2D(boxes);
}

void Mesh2D::RefreshTriangleBoxes(const std::vector<Vector2>& vertexPositions)
{
    if (triangleGrid.cellCount == 0 || triangleBoxes.empty())
        return;
    float unused = 0.0f;
    ComputeTriangleBoxes(vertexPositions, unused);
    float lowX = std::numeric_limits<float>::max();
    float lowY = std::numeric_limits<float>::max();
    for (const TriangleBox& box : triangleBoxes) {
        lowX = std::min(lowX, box.minX);
        lowY = std::min(lowY, box.minY);
    }
    triangleGrid.origin[0] = lowX;
    triangleGrid.origin[1] = lowY;
}

void Mesh2D::LocatePoint(const Vector2& point, int32_t& triangle, float weights[3]) const
{
    float w[3];
    if (triangle >= 0 && static_cast<uint32_t>(triangle) < triangleCount
        && size_t(triangle) * 3 + 2 < triangles.size()) {
        const int32_t v[3] = { static_cast<int32_t>(triangles[size_t(triangle) * 3]),
                               static_cast<int32_t>(triangles[size_t(triangle) * 3 + 1]),
                               static_cast<int32_t>(triangles[size_t(triangle) * 3 + 2]) };
        if (WeightsInTriangle(positions, v, point, w) && AllInside(w)) {
            std::copy(w, w + 3, weights);
            return;
        }
    }
    triangle = -1;
    if (triangleGrid.cellCount == 0 || triangleBoxes.empty())
        return;
    const uint32_t cell = triangleGrid.CellOf2D(point);
    const int* items = triangleGrid.cells[cell].get();
    for (uint32_t k = 0; k < triangleGrid.cellCounts[cell]; ++k) {
        const int index = items[k];
        if (index < 0 || static_cast<size_t>(index) >= triangleBoxes.size())
            continue;
        const TriangleBox& box = triangleBoxes[index];
        if (!(box.minX <= point.x && point.x <= box.maxX && box.minY <= point.y && point.y <= box.maxY))
            continue;
        if (WeightsInTriangle(positions, box.vertices, point, w) && AllInside(w)) {
            triangle = index;
            std::copy(w, w + 3, weights);
            return;
        }
    }
}

} // namespace Tessaly
