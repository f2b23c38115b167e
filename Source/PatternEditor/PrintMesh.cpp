// The print's own mesh, cut out of its pattern's triangle mesh so that the picture can follow the
// draped cloth: every print vertex remembers the pattern triangle it lies in and its weights there.

#include "Common/VectorMath.h"
#include "PatternEditor/Point.h"
#include "PatternEditor/PrintTexture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <map>

namespace Tessaly {

namespace {

static_assert(sizeof(PrintTexture::TrianglePoint) == sizeof(Mesh2D::VertexRecord));

// Triangles whose box lies farther than this beyond the print's diagonal are not looked at.
constexpr float kCandidateReach = 10.0f;
// Parameters a little outside [0, 1] still count as crossing.
constexpr float kCrossingLow = -0.00001f;
constexpr float kCrossingHigh = 1.00001f;
// Grid cells the candidate search walks at most.
constexpr int64_t kLargestCellSweep = int64_t(1) << 24;

bool IsFinite(const Vector2& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Weights of a point in a source triangle. BarycentricInTriangle2D refuses a triangle whose angle at
// its first corner is nearly 0 or 180 degrees, as at the tip of a thin but real triangle; such a
// triangle is then asked with another corner first.
class TriangleWeights
{
public:
    explicit TriangleWeights(const std::array<Vector2, 3>& corners)
        : corners(corners)
    {
        float w[3];
        for (rotation = 0; rotation < 3; ++rotation)
            if (BarycentricInTriangle2D(Corner(0), Corner(1), Corner(2), corners[0], w))
                return;
    }

    // False when every corner is too sharp or too flat: the triangle has next to no area.
    bool Usable() const { return rotation < 3; }

    void At(const Vector2& q, float out[3]) const
    {
        float w[3];
        BarycentricInTriangle2D(Corner(0), Corner(1), Corner(2), q, w);
        for (int k = 0; k < 3; ++k)
            out[(k + rotation) % 3] = w[k];
    }

private:
    const Vector2& Corner(int k) const { return corners[(k + rotation) % 3]; }

    std::array<Vector2, 3> corners;
    int rotation = 0;
};

} // namespace

Mesh2D::VertexRecord PrintTexture::ToVertexRecord(const TrianglePoint& point)
{
    return std::bit_cast<Mesh2D::VertexRecord>(point);
}

PrintTexture::TrianglePoint PrintTexture::ToTrianglePoint(const Mesh2D::VertexRecord& record)
{
    return std::bit_cast<TrianglePoint>(record);
}

void PrintTexture::BuildMesh(const std::vector<Vector2>& patternPositions, uint32_t patternTriangleCount,
                             std::vector<Mesh2D::TriangleBox>& triangleBoxes, const Voxel& triangleGrid)
{
    if (patternTriangleCount == 0 || triangleGrid.cellCount == 0 || !triangleGrid.cells || !triangleGrid.cellCounts)
        return;
    // A buttonhole read from a file has no rectangle until its points are resolved.
    if (points.size() < 4 || std::any_of(points.begin(), points.begin() + 4, [](Point* p) { return !p; }))
        return;

    Mesh2D::Clear();
    Mesh2D::vertexCount = 0;
    Mesh2D::triangleCount = 0;
    vertexRecords.clear();

    const Matrix3 world = GetWorldMatrix();
    std::array<Vector2, 4> rectangle;
    for (size_t k = 0; k < 4; ++k)
        rectangle[k] = TransformPoint2D(world, points[k]->position);

    float xmin = rectangle[0].x;
    float xmax = rectangle[0].x;
    float ymin = rectangle[0].y;
    float ymax = rectangle[0].y;
    for (const Vector2& c : rectangle) {
        xmin = std::min(xmin, c.x);
        xmax = std::max(xmax, c.x);
        ymin = std::min(ymin, c.y);
        ymax = std::max(ymax, c.y);
    }
    const Vector2 centre { (xmin + xmax) / 2.0f, (ymin + ymax) / 2.0f };
    const float diagonal = std::sqrt((xmax - xmin) * (xmax - xmin) + (ymax - ymin) * (ymax - ymin));

    // Candidates: the triangles listed in the grid cells under the print's box, each once.
    const uint32_t buckets = triangleGrid.cellCount;
    const size_t recordCount = std::min<size_t>(triangleBoxes.size(), patternTriangleCount);
    std::vector<Mesh2D::TriangleBox> candidates;
    auto withinPositions = [&](const Mesh2D::TriangleBox& box) {
        return std::all_of(std::begin(box.vertices), std::end(box.vertices), [&](int32_t v) {
            return v >= 0 && static_cast<size_t>(v) < patternPositions.size() && IsFinite(patternPositions[v]);
        });
    };
    auto visitBucket = [&](uint32_t bucket) {
        const int* items = triangleGrid.cells[bucket].get();
        for (uint32_t k = 0; k < triangleGrid.cellCounts[bucket] && items; ++k) {
            const int index = items[k];
            if (index < 0 || static_cast<size_t>(index) >= recordCount)
                continue;
            Mesh2D::TriangleBox& box = triangleBoxes[size_t(index)];
            if (box.mark == 1)
                continue;
            // Measured to the nearest point of the box: a triangle around the print counts however
            // far its lower corner lies.
            const Vector2 gap { std::max({ box.minX - centre.x, 0.0f, centre.x - box.maxX }),
                                std::max({ box.minY - centre.y, 0.0f, centre.y - box.maxY }) };
            const float reach = Length(gap) - diagonal;
            if (!(reach < kCandidateReach) || !withinPositions(box))
                continue;
            candidates.push_back(box);
            box.mark = 1;
        }
    };
    // A bucket met again adds nothing, so the sweep ends once every filled bucket has been met. A
    // print absurdly large for the cell size looks through the buckets in order instead.
    const int64_t ix0 = Voxel::CubeCoordinate(xmin - triangleGrid.origin[0], triangleGrid.cellSize);
    const int64_t iy0 = Voxel::CubeCoordinate(ymin - triangleGrid.origin[1], triangleGrid.cellSize);
    const int64_t ix1 = Voxel::CubeCoordinate(xmax - triangleGrid.origin[0], triangleGrid.cellSize);
    const int64_t iy1 = Voxel::CubeCoordinate(ymax - triangleGrid.origin[1], triangleGrid.cellSize);
    const int64_t columns = ix1 - ix0 + 1;
    const int64_t rows = iy1 - iy0 + 1;
    if (columns > 0 && rows > 0 && columns > kLargestCellSweep / rows) {
        for (uint32_t bucket = 0; bucket < buckets; ++bucket)
            visitBucket(bucket);
    } else {
        uint32_t filledLeft = 0;
        for (uint32_t bucket = 0; bucket < buckets; ++bucket)
            filledLeft += triangleGrid.cellCounts[bucket] > 0 ? 1 : 0;
        std::vector<bool> seen(buckets, false);
        for (int64_t ix = ix0; ix <= ix1 && filledLeft > 0; ++ix) {
            for (int64_t iy = iy0; iy <= iy1 && filledLeft > 0; ++iy) {
                const uint32_t bucket = Voxel::HashCube2D(int32_t(ix), int32_t(iy)) % buckets;
                if (seen[bucket])
                    continue;
                seen[bucket] = true;
                if (triangleGrid.cellCounts[bucket] == 0)
                    continue;
                --filledLeft;
                visitBucket(bucket);
            }
        }
    }
    for (Mesh2D::TriangleBox& box : triangleBoxes)
        box.mark = 0;

    std::vector<Vector2> outPositions;
    std::vector<Mesh2D::VertexRecord> outRecords;
    auto append = [&](const Vector2& p, int32_t vertex, const int32_t v[3], const float w[3]) {
        outPositions.push_back(p);
        outRecords.push_back(ToVertexRecord({ vertex, v[0], v[1], v[2], w[0], w[1], w[2], 0u }));
    };
    for (const Mesh2D::TriangleBox& candidate : candidates) {
        const int32_t* v = candidate.vertices;
        const std::array<Vector2, 3> triangle { patternPositions[size_t(v[0])], patternPositions[size_t(v[1])],
                                                patternPositions[size_t(v[2])] };
        std::vector<Vector2> clipped;
        for (const Vector2& p : triangle)
            if (IsPointInConvexPolygon(rectangle, p))
                clipped.push_back(p);
        if (clipped.size() == 3) {
            static constexpr float kUnit[3][3] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
            for (int k = 0; k < 3; ++k)
                append(triangle[k], v[k], v, kUnit[k]);
            continue;
        }
        const TriangleWeights weights(triangle);
        if (!weights.Usable())
            continue;
        for (const Vector2& corner : rectangle)
            if (IsPointInConvexPolygon(triangle, corner))
                clipped.push_back(corner);
        for (int e = 0; e < 3; ++e) {
            const Vector2& from = triangle[e];
            const Vector2& to = triangle[(e + 1) % 3];
            for (int r = 0; r < 4; ++r) {
                float t = 0.0f;
                float s = 0.0f;
                if (IntersectSegments2D(from, to, rectangle[r], rectangle[(r + 1) % 4], t, s) && t >= kCrossingLow
                    && t <= kCrossingHigh && s >= kCrossingLow && s <= kCrossingHigh)
                    clipped.push_back(from + t * (to - from));
            }
        }
        if (clipped.size() < 3)
            continue;
        Vector2 mean {};
        for (const Vector2& p : clipped)
            mean = mean + p;
        mean = { mean.x / float(clipped.size()), mean.y / float(clipped.size()) };
        // Around the mean by angle; a point at an angle already taken is the same point.
        std::map<float, Vector2> around;
        for (const Vector2& p : clipped) {
            const float key = std::atan2(p.y - mean.y, p.x - mean.x);
            if (!std::isnan(key))
                around.emplace(key, p);
        }
        if (around.size() < 3)
            continue;
        const std::vector<Vector2> ring = [&] {
            std::vector<Vector2> r;
            for (const auto& entry : around)
                r.push_back(entry.second);
            return r;
        }();
        for (size_t j = 1; j + 1 < ring.size(); ++j) {
            const Vector2* fan[3] = { &ring[0], &ring[j], &ring[j + 1] };
            for (int k = 0; k < 3; ++k) {
                float w[3];
                weights.At(*fan[k], w);
                append(*fan[k], v[k], v, w);
            }
        }
    }

    const uint32_t n = static_cast<uint32_t>(outPositions.size());
    Mesh2D::positions = std::move(outPositions);
    triangles.resize(n);
    for (uint32_t i = 0; i < n; ++i)
        triangles[i] = i;
    Mesh2D::triangleCount = n / 3;
    Mesh2D::vertexCount = n;
    vertexRecords = std::move(outRecords);
    UpdateTextureCoordinates(nullptr);
    if (n > 0)
        WeldVertices();
}

void PrintTextureList::BuildMeshes(const std::vector<Vector2>& patternPositions, uint32_t patternTriangleCount,
                                   std::vector<Mesh2D::TriangleBox>& triangleBoxes, const Voxel& triangleGrid) const
{
    for (PrintTexture* print : *this)
        if (print)
            print->BuildMesh(patternPositions, patternTriangleCount, triangleBoxes, triangleGrid);
}

} // namespace Tessaly
