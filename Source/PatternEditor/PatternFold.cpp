// Mesh-graph and geometry steps of folding a piece in 3D: fold angles of edges, predicted vertex
// positions, the path of an open fold line to the outline and the mesh vertices of every line.

#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/SeamLinePair.h"
#include "PatternEditor/PatternMeshAccess.h"

#include <cmath>
#include <limits>
#include <set>

namespace Tessaly {

using namespace MeshAccess;

namespace {

constexpr float kOneThird = 0.33333334f;

Vector3 Sub(const Vector3& a, const Vector3& b)
{
    return { a.x - b.x, a.y - b.y, a.z - b.z };
}
Vector3 Add(const Vector3& a, const Vector3& b)
{
    return { a.x + b.x, a.y + b.y, a.z + b.z };
}
Vector3 Mul(const Vector3& a, float s)
{
    return { a.x * s, a.y * s, a.z * s };
}
float Dot3(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vector3 Cross3(const Vector3& a, const Vector3& b)
{
    return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x };
}

// The right-handed rotation of p by angle about the unit axis (Rodrigues).
Vector3 RotateAboutAxis(const Vector3& p, const Vector3& axis, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const Vector3 k = Cross3(axis, p);
    const float d = Dot3(axis, p);
    return { p.x * c + k.x * s + axis.x * d * (1.0f - c), p.y * c + k.y * s + axis.y * d * (1.0f - c),
             p.z * c + k.z * s + axis.z * d * (1.0f - c) };
}

// Unit normal of a 3D triangle, (1, 0, 0) when degenerate or out of range.
Vector3 TriangleNormal(const Pattern& pattern, const uint32_t c[3])
{
    Vector3 n { 1.0f, 0.0f, 0.0f };
    if (!Has3D(pattern, c[0]) || !Has3D(pattern, c[1]) || !Has3D(pattern, c[2]))
        return n;
    const auto& p = pattern.Mesh3D::positions;
    n = Cross3(Sub(p[c[1]], p[c[0]]), Sub(p[c[2]], p[c[0]]));
    Normalize3(n);
    return n;
}

} // namespace

int32_t Pattern::GetTriangleAcrossEdge(int32_t triangle, int32_t edge, const EdgeRecords& records) const
{
    if (edge < 0 || size_t(edge) >= records.size()) {
        KT_ASSERT(false);
        return -1;
    }
    const std::vector<uint32_t>& list = records[size_t(edge)];
    if (list.size() == 2)
        return int32_t(list[0]) == triangle ? int32_t(list[1]) : int32_t(list[0]);
    if (list.size() == 1)
        return -1;
    KT_ASSERT(false);
    return -1;
}

bool Pattern::GetTriangleEdge(ElementInfo& out, uint32_t triangle, int corner, const HashTable& table) const
{
    uint32_t c[3];
    const bool valid = corner >= 0 && corner < 3 && Corners3D(*this, triangle, c);
    const bool found = valid && table.Find(c[corner], c[(corner + 1) % 3], out);
    KT_ASSERT(found);
    return found;
}

void Pattern::CollectVertexNeighbours(uint32_t vertex, std::set<uint32_t>& out) const
{
    if (vertex >= vertexTriangles.size())
        return;
    for (uint32_t t : vertexTriangles[vertex]) {
        uint32_t c[3];
        const int s = Corners3D(*this, t, c) ? SlotOf(c, vertex) : -1;
        KT_ASSERT(s >= 0);
        if (s < 0)
            continue;
        out.insert(c[(s + 1) % 3]);
        out.insert(c[(s + 2) % 3]);
    }
}

float Pattern::GetEdgeFoldAngle(uint32_t triangle, uint32_t vertex, const HashTable& table,
                                const EdgeRecords& records) const
{
    uint32_t ct[3];
    const int s = Corners3D(*this, triangle, ct) ? SlotOf(ct, vertex) : -1;
    KT_ASSERT(s >= 0);
    if (s < 0)
        return kPi;
    const uint32_t c = ct[(s + 1) % 3];
    const uint32_t d = ct[(s + 2) % 3];
    ElementInfo edge;
    const bool found = table.Find(c, d, edge);
    KT_ASSERT(found);
    if (!found)
        return kPi;
    const int32_t across = GetTriangleAcrossEdge(int32_t(triangle), edge.value, records);
    uint32_t cu[3];
    if (across < 0 || !Corners3D(*this, uint32_t(across), cu))
        return kPi;
    const Vector3 nt = TriangleNormal(*this, ct);
    const Vector3 nu = TriangleNormal(*this, cu);
    const float x = std::clamp(Dot3(nt, nu), -1.0f, 1.0f);
    const float alpha = std::acos(x);
    if (!Has3D(*this, vertex) || !Has3D(*this, d))
        return kPi;
    const auto& p = Mesh3D::positions;
    return Dot3(nu, Sub(p[vertex], p[d])) >= 0.0f ? kPi + alpha : kPi - alpha;
}

void Pattern::ExtrapolateVertex3D(Vector3& out, uint32_t triangle, uint32_t vertex) const
{
    uint32_t c[3];
    bool valid = Corners3D(*this, triangle, c) && Has2D(*this, vertex);
    for (int k = 0; valid && k < 3; ++k)
        valid = Has2D(*this, c[k]) && Has3D(*this, c[k]);
    KT_ASSERT(valid);
    if (!valid)
        return;
    const auto& p2 = Mesh2D::positions;
    const auto& p3 = Mesh3D::positions;
    float w[3] = { 1.0f, 0.0f, 0.0f };
    BarycentricInTriangle2D(p2[c[0]], p2[c[1]], p2[c[2]], p2[vertex], w);
    const Vector3 b = Add(Add(Mul(p3[c[0]], w[0]), Mul(p3[c[1]], w[1])), Mul(p3[c[2]], w[2]));
    Vector3 q[3];
    for (int k = 0; k < 3; ++k) {
        const float flat = Length(p2[vertex] - p2[c[k]]);
        Vector3 direction = Sub(b, p3[c[k]]);
        const float delta = std::sqrt(Dot3(direction, direction));
        direction = delta < 1e-5f ? Vector3 { 1.0f, 0.0f, 0.0f } : Mul(direction, 1.0f / delta);
        q[k] = Add(p3[c[k]], Mul(direction, flat));
    }
    out = Add(Add(Mul(q[0], kOneThird), Mul(q[1], kOneThird)), Mul(q[2], kOneThird));
}

void Pattern::RotateAboutOppositeEdge(Vector3& out, uint32_t triangle, uint32_t corner, uint32_t vertex,
                                      float angle) const
{
    uint32_t c[3];
    if (!Corners3D(*this, triangle, c)) {
        KT_ASSERT(false);
        return;
    }
    const int s = SlotOf(c, corner);
    KT_ASSERT(s >= 0);
    // Without the corner the slot counts as -1: the edge runs from corner 0 to corner 1.
    const uint32_t e1 = c[(s + 1 + 3) % 3];
    const uint32_t e2 = c[(s + 2 + 3) % 3];
    Vector3 q;
    ExtrapolateVertex3D(q, triangle, vertex);
    if (!Has3D(*this, e1) || !Has3D(*this, e2))
        return;
    const auto& p = Mesh3D::positions;
    Vector3 axis = Sub(p[e1], p[e2]);
    Normalize3(axis);
    out = Add(RotateAboutAxis(Sub(q, p[e1]), axis, angle - kPi), p[e1]);
}

void Pattern::ComputeFoldedVertexPosition(Vector3& out, uint32_t vertex, const HashTable& table,
                                          const EdgeRecords& records, const std::vector<float>& foldAngles,
                                          const std::vector<uint8_t>& placed) const
{
    Vector3 sum;
    int count = 0;
    if (vertex < vertexTriangles.size()) {
        for (uint32_t t : vertexTriangles[vertex]) {
            uint32_t c[3];
            const int s = Corners3D(*this, t, c) ? SlotOf(c, vertex) : -1;
            KT_ASSERT(s >= 0);
            if (s < 0)
                continue;
            ElementInfo edge;
            if (!GetTriangleEdge(edge, t, (s + 1) % 3, table))
                continue;
            const int32_t u = GetTriangleAcrossEdge(int32_t(t), edge.value, records);
            if (u < 0 || size_t(u) >= placed.size() || !placed[size_t(u)])
                continue;
            uint32_t cu[3];
            if (!Corners3D(*this, uint32_t(u), cu) || size_t(edge.value) >= foldAngles.size())
                continue;
            const uint32_t e1 = c[(s + 1) % 3];
            const uint32_t e2 = c[(s + 2) % 3];
            int32_t a = -1;
            for (uint32_t corner : cu)
                if (corner != e1 && corner != e2)
                    a = int32_t(corner);
            if (a < 0)
                continue;
            Vector3 prediction;
            RotateAboutOppositeEdge(prediction, uint32_t(u), uint32_t(a), vertex, foldAngles[size_t(edge.value)]);
            sum = Add(sum, prediction);
            ++count;
        }
    }
    if (count > 0)
        out = { sum.x / float(count), sum.y / float(count), sum.z / float(count) };
    else if (Has3D(*this, vertex))
        out = Mesh3D::positions[vertex];
}

void Pattern::MarkPathToOutline(uint32_t vertex, const Vector2& direction, const HashTable& table,
                                std::vector<int32_t>& marks) const
{
    const auto& p2 = Mesh2D::positions;
    if (!Has2D(*this, vertex)) {
        KT_ASSERT(false);
        return;
    }
    const BoundingRectangle& box = boundingRectangle;
    const float reach = (box.outlineMaxX - box.outlineMinX) + (box.outlineMaxY - box.outlineMinY);
    const Vector2 from = p2[vertex];
    const Vector2 far = from + direction * reach;

    float best = reach;
    bool hit = false;
    Vector2 hitPoint;
    uint32_t hitA = 0;
    uint32_t hitB = 0;
    for (const Line* line : lines) {
        const std::vector<uint32_t>& list = line->meshPointIndices;
        for (size_t k = 0; k + 1 < list.size(); ++k) {
            const uint32_t a = list[k];
            const uint32_t b = list[k + 1];
            if (!Has2D(*this, a) || !Has2D(*this, b))
                continue;
            float s = 0.0f;
            float t = 0.0f;
            if (!IntersectSegments2D(p2[a], p2[b], from, far, s, t))
                continue;
            if (s < -1e-5f || s > 1.00001f || t < -1e-5f || t > 1.00001f)
                continue;
            const Vector2 h = p2[a] + (p2[b] - p2[a]) * s;
            const float distance = Length(h - from);
            if (distance < best) {
                best = distance;
                hit = true;
                hitPoint = h;
                hitA = a;
                hitB = b;
            }
        }
    }
    KT_ASSERT(hit);
    if (!hit)
        return;
    uint32_t target = Length(p2[hitB] - hitPoint) < Length(p2[hitA] - hitPoint) ? hitB : hitA;
    if (target == vertex)
        return;

    // Dijkstra over the mesh graph, ties broken by vertex index through the ordered queue.
    const size_t n = p2.size();
    std::vector<float> distance(n, std::numeric_limits<float>::max());
    std::vector<int64_t> previous(n, -1);
    std::set<std::pair<float, uint32_t>> queue;
    distance[vertex] = 0.0f;
    queue.insert({ 0.0f, vertex });
    bool reached = false;
    while (!queue.empty()) {
        const auto [d, v] = *queue.begin();
        queue.erase(queue.begin());
        if (v == target) {
            reached = true;
            break;
        }
        std::set<uint32_t> neighbours;
        CollectVertexNeighbours(v, neighbours);
        for (uint32_t w : neighbours) {
            if (w >= n)
                continue;
            const float candidate = d + Length(p2[w] - p2[v]);
            if (candidate < distance[w]) {
                queue.erase({ distance[w], w });
                distance[w] = candidate;
                previous[w] = v;
                queue.insert({ candidate, w });
            }
        }
    }
    if (!reached)
        return;
    for (uint32_t v = target; v != vertex;) {
        const int64_t before = previous[v];
        if (before < 0)
            break;
        ElementInfo edge;
        const bool found = table.Find(uint32_t(before), v, edge);
        KT_ASSERT(found);
        if (found && edge.value >= 0 && size_t(edge.value) < marks.size())
            marks[size_t(edge.value)] = 1;
        v = uint32_t(before);
    }
}

void Pattern::AssignLineMeshPoints(bool useAlternativeRange)
{
    MapSegmentMeshPointsToLines(useAlternativeRange);
    for (Shape2D* shape : internalShapes)
        if (shape)
            shape->MapSegmentMeshPointsToLines(useAlternativeRange);
}

int32_t Pattern::GetSeamPairSide(const SeamLinePair& pair) const
{
    return pair.GetSide(this);
}

} // namespace Tessaly
