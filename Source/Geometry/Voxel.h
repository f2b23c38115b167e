#pragma once
// The uniform spatial hash: space is cut into cubes of cellSize, every cube hashes onto one of a
// prime number of cells, and each cell keeps the indices of the items whose box touches a cube
// mapped to it. The queries live with the grid's users, which map positions to cells with
// CellOf3D / CellOf2D and the current origin and cellSize.

#include "Common/Vector.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace Tessaly {

class Voxel
{
public:
    enum Mode : uint32_t { PointItems = 0, EdgeItems = 1, TriangleItems = 2 };

    Voxel() = default;
    virtual ~Voxel() { Clear(); }
    Voxel(const Voxel&) = delete;
    Voxel& operator=(const Voxel&) = delete;

    // Frees all storage; cellCount and cellCapacity become 0.
    void Clear();
    // cellCount = NearestPrime(requested) cells of room for `capacity` indices each, all counts 0.
    // Owners call Clear first. A capacity of 0 is taken as 1 so that a cell can always grow.
    void Allocate(int requestedCells, uint32_t capacity);

    static bool IsPrime(uint32_t x);
    // The nearest IsPrime value (the upper one on a tie); never 2 or 3; 1 for requests up to 2.
    static uint32_t NearestPrime(int n);

    // Truncated toward zero; non-finite or out-of-range quotients saturate instead of overflowing.
    static int32_t CubeCoordinate(float offset, float size)
    {
        const float q = std::trunc(offset / size);
        if (!(q > -2147483648.0f))
            return std::numeric_limits<int32_t>::min();
        if (!(q < 2147483648.0f))
            return std::numeric_limits<int32_t>::max();
        return static_cast<int32_t>(q);
    }
    static uint32_t HashCube3D(int32_t ix, int32_t iy, int32_t iz)
    {
        return 2376512323u * static_cast<uint32_t>(ix) - 669632447u * static_cast<uint32_t>(iy)
            - 887442657u * static_cast<uint32_t>(iz);
    }
    static uint32_t HashCube2D(int32_t ix, int32_t iy)
    {
        return static_cast<uint32_t>(ix) * 33u + static_cast<uint32_t>(iy) + 5859909u;
    }
    uint32_t CellOf3D(const Vector3& p) const
    {
        return HashCube3D(CubeCoordinate(p.x - origin[0], cellSize), CubeCoordinate(p.y - origin[1], cellSize),
                          CubeCoordinate(p.z - origin[2], cellSize))
            % cellCount;
    }
    uint32_t CellOf2D(const Vector2& p) const
    {
        return HashCube2D(CubeCoordinate(p.x - origin[0], cellSize), CubeCoordinate(p.y - origin[1], cellSize))
            % cellCount;
    }

    void FillWithPoints2D(uint32_t count, const Vector2* points);
    // Records carry `box`: min x, min y, max x, max y.
    template<class Record> void FillWithTriangles2D(const std::vector<Record>& triangles);
    // Records carry `box`: min x, y, z, then max x, y, z. mode is left to the owner.
    template<class Record> void FillWithBoxes(const std::vector<Record>& records);
    template<class Record> void FillWithVertices(uint32_t count, const Record* vertices);
    // Only edges whose byte is non-zero (all when the filter is null).
    template<class Record> void FillWithEdges(uint32_t count, const Record* edges, const unsigned char* filter);
    template<class Record> void FillWithTriangles(uint32_t count, const Record* triangles);
    // Only triangles whose int is positive (all when the filter is null).
    template<class Record> void FillWithTrianglesFiltered(uint32_t count, const Record* triangles, const int* filter);

    uint32_t mode = PointItems;
    float cellSize = 0.0f;
    uint32_t cellCapacity = 0;
    std::unique_ptr<std::unique_ptr<int[]>[]> cells;
    std::unique_ptr<uint32_t[]> cellCounts;
    uint32_t cellCount = 0;
    float origin[3] = { 0.0f, 0.0f, 0.0f };

private:
    // Appends an item to a cell, growing its array by cellCapacity when full.
    void Append(uint32_t cell, int item);
    void ResetCounts();

    // boxOf(i) gives six floats (min x, y, z, max x, y, z); accept(i) filters items.
    template<class BoxOf, class Accept> void Fill3D(size_t count, BoxOf boxOf, Accept accept);
    // boxOf(i, box) writes four floats (min x, min y, max x, max y).
    template<class BoxOf> void Fill2D(size_t count, BoxOf boxOf);
};

template<class BoxOf, class Accept> void Voxel::Fill3D(size_t count, BoxOf boxOf, Accept accept)
{
    constexpr float kLargest = std::numeric_limits<float>::max();
    float lo[3] = { kLargest, kLargest, kLargest };
    for (size_t i = 0; i < count; ++i) {
        if (!accept(i))
            continue;
        const float* box = boxOf(i);
        for (int a = 0; a < 3; ++a)
            lo[a] = std::fmin(lo[a], box[a]);
    }
    for (int a = 0; a < 3; ++a)
        origin[a] = lo[a];
    ResetCounts();
    for (size_t i = 0; i < count; ++i) {
        if (!accept(i))
            continue;
        const float* box = boxOf(i);
        int32_t from[3];
        int32_t to[3];
        for (int a = 0; a < 3; ++a) {
            from[a] = CubeCoordinate(box[a] - origin[a], cellSize);
            to[a] = CubeCoordinate(box[a + 3] - origin[a], cellSize);
        }
        for (int64_t x = from[0]; x <= to[0]; ++x)
            for (int64_t y = from[1]; y <= to[1]; ++y)
                for (int64_t z = from[2]; z <= to[2]; ++z)
                    Append(HashCube3D(int32_t(x), int32_t(y), int32_t(z)) % cellCount, static_cast<int>(i));
    }
}

template<class BoxOf> void Voxel::Fill2D(size_t count, BoxOf boxOf)
{
    constexpr float kLargest = std::numeric_limits<float>::max();
    float lo[2] = { kLargest, kLargest };
    float box[4];
    for (size_t i = 0; i < count; ++i) {
        boxOf(i, box);
        lo[0] = std::fmin(lo[0], box[0]);
        lo[1] = std::fmin(lo[1], box[1]);
    }
    origin[0] = lo[0];
    origin[1] = lo[1];
    ResetCounts();
    for (size_t i = 0; i < count; ++i) {
        boxOf(i, box);
        const int32_t fromX = CubeCoordinate(box[0] - origin[0], cellSize);
        const int32_t fromY = CubeCoordinate(box[1] - origin[1], cellSize);
        const int32_t toX = CubeCoordinate(box[2] - origin[0], cellSize);
        const int32_t toY = CubeCoordinate(box[3] - origin[1], cellSize);
        for (int64_t x = fromX; x <= toX; ++x)
            for (int64_t y = fromY; y <= toY; ++y)
                Append(HashCube2D(int32_t(x), int32_t(y)) % cellCount, static_cast<int>(i));
    }
}

template<class Record> void Voxel::FillWithTriangles2D(const std::vector<Record>& triangles)
{
    mode = TriangleItems;
    if (cellCount == 0)
        return;
    Fill2D(triangles.size(), [&](size_t i, float* box) {
        for (int a = 0; a < 4; ++a)
            box[a] = triangles[i].box[a];
    });
}

template<class Record> void Voxel::FillWithBoxes(const std::vector<Record>& records)
{
    if (cellCount == 0 || records.empty())
        return;
    Fill3D(
        records.size(), [&](size_t i) { return &records[i].box[0]; }, [](size_t) { return true; });
}

template<class Record> void Voxel::FillWithVertices(uint32_t count, const Record* vertices)
{
    mode = PointItems;
    if (cellCount == 0 || count == 0)
        return;
    Fill3D(
        count, [&](size_t i) { return &vertices[i].box[0]; }, [](size_t) { return true; });
}

template<class Record> void Voxel::FillWithEdges(uint32_t count, const Record* edges, const unsigned char* filter)
{
    mode = EdgeItems;
    if (cellCount == 0 || count == 0)
        return;
    Fill3D(
        count, [&](size_t i) { return &edges[i].box[0]; }, [&](size_t i) { return !filter || filter[i] != 0; });
}

template<class Record> void Voxel::FillWithTriangles(uint32_t count, const Record* triangles)
{
    mode = TriangleItems;
    if (cellCount == 0 || count == 0)
        return;
    Fill3D(
        count, [&](size_t i) { return &triangles[i].box[0]; }, [](size_t) { return true; });
}

template<class Record> void Voxel::FillWithTrianglesFiltered(uint32_t count, const Record* triangles, const int* filter)
{
    mode = TriangleItems;
    if (cellCount == 0 || count == 0)
        return;
    Fill3D(
        count, [&](size_t i) { return &triangles[i].box[0]; }, [&](size_t i) { return !filter || filter[i] > 0; });
}

} // namespace Tessaly
