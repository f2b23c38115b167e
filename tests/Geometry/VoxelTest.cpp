#include "Geometry/Voxel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

using namespace Tessaly;

namespace {

struct Box3
{
    float box[6];
};

struct Triangle2D
{
    float box[4];
};

std::vector<int> CellItems(const Voxel& grid, uint32_t cell)
{
    return std::vector<int>(grid.cells[cell].get(), grid.cells[cell].get() + grid.cellCounts[cell]);
}

uint32_t TotalCount(const Voxel& grid)
{
    uint32_t total = 0;
    for (uint32_t c = 0; c < grid.cellCount; ++c)
        total += grid.cellCounts[c];
    return total;
}

} // namespace

TEST(VoxelTest, NearestPrimeOfRequestedCellCounts)
{
    struct Case
    {
        int n;
        uint32_t prime;
    };
    const Case cases[] = { { 10, 11 }, { 100, 101 }, { 3, 5 },   { 2, 1 },   { 0, 1 },     { 1, 1 },
                           { 4, 5 },   { 24, 23 },   { 25, 23 }, { 26, 29 }, { 121, 127 }, { -5, 1 } };
    for (const Case& c : cases)
        EXPECT_EQ(Voxel::NearestPrime(c.n), c.prime) << c.n;
    // 2 and 3 do not count, 1 does; squares of primes are found at the last divisor.
    EXPECT_FALSE(Voxel::IsPrime(2));
    EXPECT_FALSE(Voxel::IsPrime(3));
    EXPECT_TRUE(Voxel::IsPrime(1));
    EXPECT_FALSE(Voxel::IsPrime(25));
    EXPECT_FALSE(Voxel::IsPrime(49));
    EXPECT_FALSE(Voxel::IsPrime(121));
    EXPECT_TRUE(Voxel::IsPrime(2147483647u));
}

TEST(VoxelTest, CellHashesWrapInThirtyTwoBits)
{
    EXPECT_EQ(Voxel::HashCube2D(0, 0), 5859909u);
    EXPECT_EQ(Voxel::HashCube2D(2, 3), 66u + 3u + 5859909u);
    EXPECT_EQ(Voxel::HashCube3D(1, 0, 0), static_cast<uint32_t>(-1918454973));
    EXPECT_EQ(Voxel::HashCube3D(0, 1, 1), static_cast<uint32_t>(-669632447) + static_cast<uint32_t>(-887442657));
    EXPECT_EQ(Voxel::CubeCoordinate(-0.5f, 1.0f), 0); // toward zero
    EXPECT_EQ(Voxel::CubeCoordinate(2.9f, 1.0f), 2);
    EXPECT_EQ(Voxel::CubeCoordinate(1.0f, 0.0f), std::numeric_limits<int32_t>::max());
}

TEST(VoxelTest, ARequestOfTwoCellsGetsOneCellHoldingEveryItem)
{
    Voxel grid;
    grid.Allocate(2, 4);
    ASSERT_EQ(grid.cellCount, 1u);
    grid.cellSize = 1.0f;
    const std::vector<Vector2> points { { 0, 0 }, { 5, 5 }, { -3, 2 } };
    grid.FillWithPoints2D(3, points.data());
    EXPECT_EQ(CellItems(grid, 0), (std::vector<int> { 0, 1, 2 }));
}

TEST(VoxelTest, APointOnTheOriginLandsInTheCellOfCubeZero)
{
    Voxel grid;
    grid.Allocate(100, 4);
    grid.cellSize = 2.0f;
    const std::vector<Vector2> points { { 1, 1 }, { 7, 3 } };
    grid.FillWithPoints2D(2, points.data());
    EXPECT_EQ(grid.mode, uint32_t(Voxel::PointItems));
    EXPECT_EQ(grid.origin[0], 1.0f);
    EXPECT_EQ(grid.origin[1], 1.0f);
    EXPECT_EQ(CellItems(grid, 5859909u % 101u), (std::vector<int> { 0 }));
    EXPECT_EQ(CellItems(grid, grid.CellOf2D({ 7, 3 })), (std::vector<int> { 1 }));
    EXPECT_EQ(Voxel::HashCube2D(3, 1) % 101u, grid.CellOf2D({ 7, 3 }));
}

TEST(VoxelTest, ACellGrowsByItsCapacityAndKeepsTheOrder)
{
    Voxel grid;
    grid.Allocate(1, 3);
    grid.cellSize = 1.0f;
    const std::vector<Vector2> points(4, Vector2 { 1, 1 });
    grid.FillWithPoints2D(4, points.data());
    EXPECT_EQ(CellItems(grid, 0), (std::vector<int> { 0, 1, 2, 3 }));

    // A later, larger fill grows the same cell again.
    const std::vector<Vector2> more(8, Vector2 { 2, 2 });
    grid.FillWithPoints2D(8, more.data());
    EXPECT_EQ(CellItems(grid, 0), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7 }));
}

TEST(VoxelTest, EachFillStartsFromEmptyCells)
{
    Voxel grid;
    grid.Allocate(50, 2);
    grid.cellSize = 1.0f;
    const std::vector<Box3> first { { { 0, 0, 0, 2.5f, 0.5f, 0.5f } }, { { 1, 1, 1, 1, 1, 1 } } };
    grid.FillWithVertices(2, first.data());
    EXPECT_EQ(TotalCount(grid), 4u); // three cubes for the first box, one for the second
    const std::vector<Box3> second { { { 10, 10, 10, 10, 10, 10 } } };
    grid.FillWithTriangles(1, second.data());
    EXPECT_EQ(grid.mode, uint32_t(Voxel::TriangleItems));
    EXPECT_EQ(TotalCount(grid), 1u);
    EXPECT_EQ(CellItems(grid, grid.CellOf3D({ 10, 10, 10 })), (std::vector<int> { 0 }));
    EXPECT_EQ(grid.origin[0], 10.0f);
}

TEST(VoxelTest, BoxesEnterEveryCubeTheyCover)
{
    Voxel grid;
    grid.Allocate(1000, 4);
    grid.cellSize = 1.0f;
    const std::vector<Box3> boxes { { { 0, 0, 0, 0, 0, 0 } }, { { 0.5f, 0.5f, 0.5f, 1.5f, 1.5f, 0.5f } } };
    grid.FillWithTriangles(2, boxes.data());
    for (const Vector3& p : { Vector3 { 0.5f, 0.5f, 0.5f }, Vector3 { 1.5f, 0.5f, 0.5f }, Vector3 { 0.5f, 1.5f, 0.5f },
                              Vector3 { 1.5f, 1.5f, 0.5f } }) {
        const std::vector<int> items = CellItems(grid, grid.CellOf3D(p));
        EXPECT_NE(std::find(items.begin(), items.end(), 1), items.end()) << p.x << "," << p.y;
    }
    EXPECT_EQ(TotalCount(grid), 5u);
}

TEST(VoxelTest, FilteredFillsSkipItemsButKeepTheirNumbers)
{
    Voxel grid;
    grid.Allocate(30, 4);
    grid.cellSize = 1.0f;
    const std::vector<Box3> boxes { { { -5, -5, -5, -5, -5, -5 } }, { { 2, 2, 2, 2, 2, 2 } } };
    const unsigned char edgeFilter[] = { 0, 1 };
    grid.FillWithEdges(2, boxes.data(), edgeFilter);
    EXPECT_EQ(grid.mode, uint32_t(Voxel::EdgeItems));
    EXPECT_EQ(grid.origin[0], 2.0f); // the rejected item does not shape the origin
    EXPECT_EQ(CellItems(grid, grid.CellOf3D({ 2, 2, 2 })), (std::vector<int> { 1 }));
    EXPECT_EQ(TotalCount(grid), 1u);

    grid.FillWithEdges(2, boxes.data(), nullptr);
    EXPECT_EQ(TotalCount(grid), 2u);

    const int noneFilter[] = { 0, -1 };
    grid.FillWithTrianglesFiltered(2, boxes.data(), noneFilter);
    EXPECT_EQ(grid.origin[0], std::numeric_limits<float>::max());
    EXPECT_EQ(TotalCount(grid), 0u);
}

TEST(VoxelTest, TrianglesOfAPatternMeshUseThe2DHash)
{
    Voxel grid;
    grid.Allocate(20, 10);
    grid.cellSize = 1.0f;
    const std::vector<Triangle2D> triangles { { { 0, 0, 1.5f, 0.5f } }, { { 3, 3, 3.5f, 3.5f } } };
    grid.FillWithTriangles2D(triangles);
    EXPECT_EQ(grid.mode, uint32_t(Voxel::TriangleItems));
    EXPECT_EQ(CellItems(grid, grid.CellOf2D({ 1.2f, 0.2f })), (std::vector<int> { 0 }));
    EXPECT_EQ(CellItems(grid, grid.CellOf2D({ 3.2f, 3.2f })), (std::vector<int> { 1 }));
    EXPECT_EQ(TotalCount(grid), 3u);
}

TEST(VoxelTest, FillsWithoutCellsOrItemsOnlySetTheMode)
{
    Voxel grid;
    grid.Clear(); // never allocated: nothing to free
    EXPECT_EQ(grid.cellCount, 0u);
    EXPECT_EQ(grid.cells, nullptr);
    const std::vector<Box3> boxes { { { 0, 0, 0, 1, 1, 1 } } };
    grid.FillWithEdges(1, boxes.data(), nullptr);
    EXPECT_EQ(grid.mode, uint32_t(Voxel::EdgeItems));
    grid.FillWithBoxes(boxes); // an owner's mistake is ignored, not a crash
    grid.Allocate(10, 0); // a capacity of 0 still lets cells grow
    EXPECT_EQ(grid.cellCapacity, 1u);
    grid.cellSize = 1.0f;
    grid.FillWithVertices(0, boxes.data());
    EXPECT_EQ(grid.mode, uint32_t(Voxel::PointItems));
    EXPECT_EQ(grid.origin[0], 0.0f);
    grid.FillWithBoxes(std::vector<Box3>(3, boxes[0]));
    EXPECT_EQ(TotalCount(grid), 3u * 8u);
    grid.Clear();
    EXPECT_EQ(grid.cellCount, 0u);
    EXPECT_EQ(grid.cellCapacity, 0u);
}
