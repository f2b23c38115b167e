// Mesh topology of a piece: weld groups of the 3D vertices, the edge table with the triangles of
// every edge, triangle neighbours and the flip that turns the piece over.

#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PatternMeshAccess.h"

#include <cmath>

namespace Tessaly {

using namespace MeshAccess;

namespace {

bool SameSide(uint32_t a, uint32_t b, uint32_t x, uint32_t y)
{
    return (a == x && b == y) || (a == y && b == x);
}

} // namespace

uint32_t Pattern::GetWeldedVertex(uint32_t vertex) const
{
    if (weldSets.empty() || vertex >= weldSets.size())
        return vertex;
    const std::set<uint32_t>& set = weldSets[vertex];
    if (set.size() != 1 || *set.begin() >= vertex)
        return vertex;
    return *set.begin();
}

void Pattern::MergeVertexGroups(uint32_t a, uint32_t b)
{
    const uint32_t ra = GetWeldedVertex(a);
    const uint32_t rb = GetWeldedVertex(b);
    if (ra == rb)
        return;
    const uint32_t lo = std::min(ra, rb);
    const uint32_t hi = std::max(ra, rb);
    if (hi >= weldSets.size()) {
        KT_ASSERT(false);
        return;
    }
    std::set<uint32_t>& group = weldSets[lo];
    group.insert(weldSets[hi].begin(), weldSets[hi].end());
    group.insert(hi);
    group.insert(lo);
    for (uint32_t member : group) {
        if (member == lo || member >= weldSets.size())
            continue;
        weldSets[member].clear();
        weldSets[member].insert(lo);
    }
}

bool Pattern::IsTriangleDegenerate(uint32_t triangle) const
{
    uint32_t c[3];
    if (!Corners3D(*this, triangle, c))
        return false;
    const uint32_t a = GetWeldedVertex(c[0]);
    const uint32_t b = GetWeldedVertex(c[1]);
    const uint32_t d = GetWeldedVertex(c[2]);
    return a == b || b == d || a == d;
}

void Pattern::GetCanonicalVertexId(std::pair<uint32_t, uint32_t>& out, const std::pair<uint32_t, uint32_t>& id) const
{
    out = id;
    if (id.second >= vertexIdentities.size())
        return;
    const auto& record = vertexIdentities[id.second];
    if (record.size() == 1 && *record.begin() < id)
        out = *record.begin();
}

namespace {

// Steps 1 and 2 of the seam welds: every side whose ends share a garment identity is welded.
void WeldBySharedIdentities(Pattern& pattern)
{
    pattern.weldSets.assign(pattern.GetVertexCount(), {});
    const uint32_t count = pattern.GetTriangleCount();
    for (uint32_t t = 0; t < count; ++t) {
        uint32_t c[3];
        if (!Corners3D(pattern, t, c))
            continue;
        for (int k = 0; k < 3; ++k) {
            const uint32_t a = c[k];
            const uint32_t b = c[(k + 1) % 3];
            std::pair<uint32_t, uint32_t> ia;
            std::pair<uint32_t, uint32_t> ib;
            pattern.GetCanonicalVertexId(ia, { pattern.pieceIndex, a });
            pattern.GetCanonicalVertexId(ib, { pattern.pieceIndex, b });
            if (ia == ib)
                pattern.MergeVertexGroups(a, b);
        }
    }
}

} // namespace

void Pattern::BuildSeamWelds()
{
    WeldBySharedIdentities(*this);
    BuildEdgeTable(edgeTable, edgeRecords, true);
}

void Pattern::CollectWeldSeams(std::vector<uint32_t>& firsts, std::vector<uint32_t>& seconds)
{
    WeldBySharedIdentities(*this);
    const uint32_t count = GetTriangleCount();
    std::vector<std::array<uint32_t, 3>> welded;
    welded.reserve(count);
    for (uint32_t t = 0; t < count; ++t) {
        uint32_t c[3];
        if (!Corners3D(*this, t, c))
            continue;
        welded.push_back({ GetWeldedVertex(c[0]), GetWeldedVertex(c[1]), GetWeldedVertex(c[2]) });
    }
    HashTable table;
    table.SetBucketCount(std::max<uint32_t>(1, uint32_t(welded.size()) * 3));
    int32_t next = 0;
    for (const auto& r : welded) {
        for (int k = 0; k < 3; ++k) {
            const uint32_t a = r[k];
            const uint32_t b = r[(k + 1) % 3];
            ElementInfo found;
            if (a != b && !table.Find(a, b, found))
                table.Insert(a, b, next++);
        }
    }
    std::vector<bool> used(size_t(next), false);
    for (const auto& r : welded) {
        if (r[0] == r[1] || r[1] == r[2] || r[0] == r[2])
            continue;
        for (int k = 0; k < 3; ++k) {
            ElementInfo found;
            const bool ok = table.Find(r[k], r[(k + 1) % 3], found);
            KT_ASSERT(ok);
            if (ok)
                used[size_t(found.value)] = true;
        }
    }
    for (const auto& r : welded) {
        for (int k = 0; k < 3; ++k) {
            ElementInfo found;
            if (table.Find(r[k], r[(k + 1) % 3], found) && !used[size_t(found.value)]) {
                firsts.push_back(r[k]);
                seconds.push_back(r[(k + 1) % 3]);
            }
        }
    }
}

void Pattern::BuildEdgeTable(HashTable& table, EdgeRecords& records, bool welded) const
{
    table.Clear();
    records.clear();
    const uint32_t count = welded ? GetTriangleCount() : Mesh2D::triangleCount;
    table.SetBucketCount(std::max<uint32_t>(1, count * 3));
    std::vector<std::array<uint32_t, 3>> corners(count);
    std::vector<bool> valid(count, false);
    for (uint32_t t = 0; t < count; ++t) {
        uint32_t c[3];
        valid[t] = welded ? Corners3D(*this, t, c) : Corners2D(*this, t, c);
        if (!valid[t])
            continue;
        for (int k = 0; k < 3; ++k)
            corners[t][k] = welded ? GetWeldedVertex(c[k]) : c[k];
    }
    int32_t next = 0;
    for (uint32_t t = 0; t < count; ++t) {
        if (!valid[t])
            continue;
        const auto& [a, b, c] = corners[t];
        const std::pair<uint32_t, uint32_t> sides[3] = { { a, b }, { c, b }, { c, a } };
        for (const auto& [x, y] : sides) {
            ElementInfo found;
            if (x != y && !table.Find(x, y, found))
                table.Insert(x, y, next++);
        }
    }
    records.assign(size_t(next), {});
    auto collapsed = [&](uint32_t t) {
        const auto& c = corners[t];
        return c[0] == c[1] || c[1] == c[2] || c[0] == c[2];
    };
    for (uint32_t t = 0; t < count; ++t) {
        if (!valid[t] || (welded && collapsed(t)))
            continue;
        for (int k = 0; k < 3; ++k) {
            ElementInfo found;
            const bool ok = table.Find(corners[t][k], corners[t][(k + 1) % 3], found);
            KT_ASSERT(ok);
            if (ok && found.value >= 0 && size_t(found.value) < records.size())
                records[size_t(found.value)].push_back(t);
        }
    }
    if (!welded)
        return;
    for (uint32_t t = 0; t < count; ++t) {
        if (!valid[t])
            continue;
        for (int k = 0; k < 3; ++k) {
            const uint32_t x = corners[t][k];
            const uint32_t y = corners[t][(k + 1) % 3];
            ElementInfo found;
            if (x != y && table.Find(x, y, found) && found.value >= 0 && size_t(found.value) < records.size()
                && records[size_t(found.value)].empty())
                table.Remove(x, y);
        }
    }
}

void Pattern::BuildTriangleNeighbours()
{
    const uint32_t count = GetTriangleCount();
    triangleNeighbours.assign(count, {});
    for (const std::vector<uint32_t>& record : edgeRecords) {
        for (size_t j = 0; j < record.size(); ++j) {
            for (size_t k = j + 1; k < record.size(); ++k) {
                if (record[j] >= count || record[k] >= count) {
                    KT_ASSERT(false);
                    continue;
                }
                triangleNeighbours[record[j]].push_back(record[k]);
                triangleNeighbours[record[k]].push_back(record[j]);
            }
        }
    }
}

int32_t Pattern::FindNeighbourWithEdge(uint32_t triangle, uint32_t a, uint32_t b) const
{
    if (triangle >= triangleNeighbours.size())
        return -1;
    for (uint32_t n : triangleNeighbours[triangle]) {
        uint32_t c[3];
        if (!Corners2D(*this, n, c))
            continue;
        for (int k = 0; k < 3; ++k)
            if (SameSide(c[k], c[(k + 1) % 3], a, b))
                return int32_t(n);
    }
    return -1;
}

void Pattern::GetCornerOffsetFromEdge(float out[2], uint32_t triangle, uint32_t a, uint32_t b) const
{
    uint32_t c[3];
    if (!Corners2D(*this, triangle, c) || !Has2D(*this, a) || !Has2D(*this, b)) {
        KT_ASSERT(false);
        return;
    }
    uint32_t opposite = b;
    for (int k = 0; k < 3; ++k) {
        if (SameSide(c[k], c[(k + 1) % 3], a, b)) {
            opposite = c[(k + 2) % 3];
            break;
        }
    }
    if (!Has2D(*this, opposite)) {
        KT_ASSERT(false);
        return;
    }
    const auto& p = Mesh2D::positions;
    Vector2 d = p[b] - p[a];
    const float length = Length(d);
    d = length < 1e-5f ? Vector2 { 1.0f, 0.0f } : d / length;
    const Vector2 offset = p[opposite] - p[a];
    out[0] = Dot(offset, d);
    out[1] = std::fabs(Cross(d, offset));
}

void Pattern::GetSharedEdge(uint32_t first, uint32_t second, uint32_t& p, uint32_t& q) const
{
    uint32_t c1[3];
    uint32_t c2[3];
    int matches = 0;
    if (Corners3D(*this, first, c1) && Corners3D(*this, second, c2)) {
        for (int i = 0; i < 3 && matches < 2; ++i) {
            const uint32_t x = GetWeldedVertex(c1[i]);
            for (int j = 0; j < 3 && matches < 2; ++j) {
                if (x != GetWeldedVertex(c2[j]))
                    continue;
                (matches == 0 ? p : q) = x;
                ++matches;
            }
        }
    }
    KT_ASSERT(matches >= 2);
}

void Pattern::FlipNormal()
{
    if (GetVertexCount() == 0) {
        KT_ASSERT(false);
        return;
    }
    const Matrix3 kept = localMatrix;
    UpdateBoundingBox(true);
    const BoundingRectangle& box = boundingRectangle;
    const Vector2 centre { (box.minX + box.maxX) * 0.5f, (box.minY + box.maxY) * 0.5f };
    Scale({ -1.0f, 1.0f }, centre, true, true, false);
    CarryMeshesAlong(kept);
    for (PrintTexture* print : printTextures) {
        if (!print)
            continue;
        if (print->face == 2)
            print->face = 1;
        else if (print->face == 1)
            print->face = 2;
    }
    auto reverse = [](std::vector<uint32_t>& corners, uint32_t count) {
        for (size_t t = 0; t < count && t * 3 + 2 < corners.size(); ++t)
            std::swap(corners[t * 3 + 1], corners[t * 3 + 2]);
    };
    reverse(triangles, Mesh2D::triangleCount);
    if (Mesh3D::HasData())
        reverse(Mesh3D::indices, Mesh3D::triangleCount);
    RebuildTriangleSearchGrid();
}

} // namespace Tessaly
