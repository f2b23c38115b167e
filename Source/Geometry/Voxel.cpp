#include "Geometry/Voxel.h"

#include <algorithm>
#include <cmath>

namespace Tessaly {

void Voxel::Clear()
{
    cells.reset();
    cellCounts.reset();
    cellCount = 0;
    cellCapacity = 0;
}

void Voxel::Allocate(int requestedCells, uint32_t capacity)
{
    cellCapacity = std::max<uint32_t>(capacity, 1);
    cellCount = NearestPrime(requestedCells);
    cells = std::make_unique<std::unique_ptr<int[]>[]>(cellCount);
    for (uint32_t c = 0; c < cellCount; ++c)
        cells[c] = std::make_unique<int[]>(cellCapacity);
    cellCounts = std::make_unique<uint32_t[]>(cellCount);
}

bool Voxel::IsPrime(uint32_t x)
{
    if (x % 3 == 0 || x % 2 == 0)
        return false;
    const uint32_t limit = static_cast<uint32_t>(std::sqrt(static_cast<double>(x)));
    uint32_t step = 2;
    for (uint64_t d = 5; d <= limit; d += step, step = 6 - step)
        if (x % d == 0)
            return false;
    return true;
}

uint32_t Voxel::NearestPrime(int n)
{
    // A cell count is never negative; such a request is taken as 0.
    const int64_t request = std::max(n, 0);
    int64_t lower = request % 2 == 0 ? request - 1 : request;
    while (lower > 1 && !IsPrime(static_cast<uint32_t>(lower)))
        lower -= 2;
    int64_t upper = request % 2 == 0 ? request + 1 : request;
    while (upper < 2147483647 && !IsPrime(static_cast<uint32_t>(upper)))
        upper += 2;
    const int64_t chosen = request - lower < upper - request ? lower : upper;
    return static_cast<uint32_t>(std::max<int64_t>(chosen, 1));
}

void Voxel::ResetCounts()
{
    std::fill(cellCounts.get(), cellCounts.get() + cellCount, 0u);
}

void Voxel::Append(uint32_t cell, int item)
{
    const uint32_t count = cellCounts[cell];
    if (count != 0 && count % cellCapacity == 0) {
        auto grown = std::make_unique<int[]>(size_t(count) + cellCapacity);
        std::copy(cells[cell].get(), cells[cell].get() + count, grown.get());
        cells[cell] = std::move(grown);
    }
    cells[cell][count] = item;
    cellCounts[cell] = count + 1;
}

void Voxel::FillWithPoints2D(uint32_t count, const Vector2* points)
{
    mode = PointItems;
    if (cellCount == 0 || count == 0)
        return;
    Fill2D(count, [&](size_t i, float* box) {
        box[0] = box[2] = points[i].x;
        box[1] = box[3] = points[i].y;
    });
}

} // namespace Tessaly
