// Crossings of the cloth through itself chained into paths, the regions they enclose, and the
// collisions that belong to an intersecting region.

#include "Common/VectorMath.h"
#include "Solver/InteractiveMesh.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace Tessaly {

namespace {

bool HasCorner(const uint32_t* c, uint32_t v)
{
    return c[0] == v || c[1] == v || c[2] == v;
}

// The first triangle of the edge other than `not`; false when there is none.
bool OtherTriangle(const InteractiveEdge& edge, uint32_t not_, uint32_t& out)
{
    for (uint32_t t : edge.adjacentTriangles) {
        if (t != not_) {
            out = t;
            return true;
        }
    }
    return false;
}

} // namespace

uint32_t InteractiveMesh::NeighbourVertex(uint32_t vertex, uint32_t k) const
{
    const InteractiveEdge& e = edgeRecords[vertexRecords[vertex].adjacentEdges[k]];
    return e.vertexA == vertex ? e.vertexB : e.vertexA;
}

void InteractiveMesh::TracePath(uint32_t a, uint32_t s, uint32_t first, IntersectionPath& pathA,
                                IntersectionPath& pathB, int x)
{
    IntersectionPath* A = &pathA;
    IntersectionPath* B = &pathB;
    uint32_t c = a;
    uint32_t d = s;
    uint32_t b = first;
    const auto setEnds = [&](int kind) {
        A->endKind[x] = kind;
        B->endKind[x] = kind;
    };
    for (;;) {
        if (!(x == 1 && c == a && d == s))
            AppendIntersection(*A, c, d);
        const uint32_t* cc = Corners(c);
        const uint32_t* cb = Corners(b);
        for (int k = 0; k < 3; ++k) {
            if (HasCorner(cb, cc[k])) {
                for (IntersectionPath* path : { A, B }) {
                    if (path->sharedVertexCount < 2)
                        path->sharedVertices[path->sharedVertexCount++] = int32_t(cc[k]);
                }
                setEnds(2);
                return;
            }
        }
        const uint32_t currentEdge = triangleRecords[c].intersections[d].edge;
        bool moved = false;
        // Step 3: a crossing of b by an edge of c.
        std::vector<TriangleEdgeIntersection>& listB = triangleRecords[b].intersections;
        for (uint32_t j = 0; j < listB.size() && !moved; ++j) {
            for (int k = 0; k < 3; ++k) {
                const uint32_t edge = triangleRecords[c].edgeIds[k];
                if (listB[j].edge != edge)
                    continue;
                if (b == a && j == s) {
                    setEnds(x == 0 ? 0 : 4);
                    return;
                }
                if (listB[j].visited)
                    continue;
                const InteractiveEdge& F = edgeRecords[edge];
                if (F.adjacentTriangles.size() == 1) {
                    A->endKind[x] = 3;
                    B->endKind[x] = 1;
                    AppendIntersection(*B, b, j);
                    return;
                }
                uint32_t next = 0;
                if (!OtherTriangle(F, c, next))
                    return;
                const uint32_t oldC = c;
                c = b;
                d = j;
                b = next;
                (void)oldC;
                std::swap(A, B);
                moved = true;
                break;
            }
        }
        if (moved)
            continue;
        // Step 4: another crossing of c by an edge of b.
        std::vector<TriangleEdgeIntersection>& listC = triangleRecords[c].intersections;
        for (uint32_t j = 0; j < listC.size() && !moved; ++j) {
            for (int k = 0; k < 3; ++k) {
                const uint32_t edge = triangleRecords[b].edgeIds[k];
                if (listC[j].edge != edge)
                    continue;
                if (c == a && j == s && edge != currentEdge) {
                    setEnds(x == 0 ? 0 : 4);
                    return;
                }
                if (listC[j].visited)
                    continue;
                const InteractiveEdge& F = edgeRecords[edge];
                if (F.adjacentTriangles.size() == 1) {
                    A->endKind[x] = 1;
                    B->endKind[x] = 3;
                    AppendIntersection(*A, c, j);
                    return;
                }
                uint32_t next = 0;
                if (!OtherTriangle(F, b, next))
                    return;
                d = j;
                b = next;
                moved = true;
                break;
            }
        }
        if (moved)
            continue;
        setEnds(4);
        return;
    }
}

void InteractiveMesh::BuildIntersectionPaths()
{
    for (uint32_t t = 0; t < triangleCount; ++t) {
        for (TriangleEdgeIntersection& crossing : triangleRecords[t].intersections)
            crossing.visited = false;
    }
    intersectionPaths.clear();
    for (uint32_t k = 0; k < triangleCount; ++k) {
        for (uint32_t m = 0; m < triangleRecords[k].intersections.size(); ++m) {
            if (triangleRecords[k].intersections[m].visited)
                continue;
            const InteractiveEdge& e = edgeRecords[triangleRecords[k].intersections[m].edge];
            const size_t sides = e.adjacentTriangles.size();
            if (sides < 1 || sides > 2)
                continue;
            // A new path starts with both ends unknown; the tracer settles them.
            IntersectionPath& P1 = intersectionPaths.emplace_back();
            IntersectionPath& P2 = intersectionPaths.emplace_back();
            for (IntersectionPath* path : { &P1, &P2 }) {
                path->endKind[0] = 4;
                path->endKind[1] = 4;
            }
            for (size_t o = 0; o < sides; ++o) {
                TracePath(k, m, e.adjacentTriangles[o], P1, P2, int(o));
                if (o == 0 && P1.endKind[0] == 0)
                    break;
            }
            if (sides == 1) {
                P1.endKind[1] = 1;
                P2.endKind[1] = 3;
            }
        }
    }
    for (IntersectionPath& path : intersectionPaths) {
        const bool loop = path.endKind[0] == 0;
        const bool sameBoundary = path.endKind[0] == path.endKind[1] && (path.endKind[0] == 1 || path.endKind[0] == 3);
        const float strength = loop || sameBoundary ? 5.f : 25.f;
        for (const Intersection& crossing : path)
            triangleRecords[crossing.triangle].intersections[crossing.index].strength = strength;
    }
}

void InteractiveMesh::AveragePathDirections()
{
    for (IntersectionPath& path : intersectionPaths) {
        if (path.empty())
            continue;
        Vector3 mean;
        for (const Intersection& crossing : path)
            mean += triangleRecords[crossing.triangle].intersections[crossing.index].direction;
        Normalize3(mean);
        for (const Intersection& crossing : path)
            triangleRecords[crossing.triangle].intersections[crossing.index].direction = mean;
    }
}

void InteractiveMesh::MarkIntersectionRegions()
{
    for (uint32_t v = 0; v < vertexCount; ++v) {
        for (VertexTriangleProximity& record : vertexRecords[v].proximities)
            record.insideIntersection = false;
    }
    if (intersectionPaths.empty())
        return;
    std::vector<int> edgeCounts(edgeCount, 0);
    std::vector<unsigned char> labels(vertexCount, 0);
    std::vector<unsigned char> marked(vertexCount, 0);
    std::deque<uint32_t> fronts[2];
    const auto countPath = [&](const IntersectionPath& path) {
        for (const Intersection& crossing : path)
            ++edgeCounts[triangleRecords[crossing.triangle].intersections[crossing.index].edge];
    };
    const auto blocked = [&](uint32_t e) {
        return (edgeCounts[e] & 1) != 0;
    };
    const auto floodFill = [&](IntersectionPath& path) {
        fronts[0].clear();
        fronts[1].clear();
        bool seeded = false;
        for (const Intersection& crossing : path) {
            const uint32_t e = triangleRecords[crossing.triangle].intersections[crossing.index].edge;
            if (!blocked(e))
                continue;
            labels[edgeRecords[e].vertexA] = 1;
            fronts[0].push_back(edgeRecords[e].vertexA);
            labels[edgeRecords[e].vertexB] = 2;
            fronts[1].push_back(edgeRecords[e].vertexB);
            seeded = true;
            break;
        }
        if (!seeded)
            return;
        for (;;) {
            for (int f = 0; f < 2; ++f) {
                if (fronts[f].empty()) {
                    for (uint32_t v = 0; v < vertexCount; ++v) {
                        if (labels[v] == f + 1)
                            marked[v] = 1;
                    }
                    return;
                }
            }
            for (int f = 0; f < 2; ++f) {
                std::deque<uint32_t>& queue = fronts[f];
                const unsigned char own = (unsigned char)(f + 1);
                const unsigned char theirs = (unsigned char)(2 - f);
                bool done = false;
                while (!done && !queue.empty()) {
                    const uint32_t v = queue.back();
                    queue.pop_back();
                    const std::vector<uint32_t>& edges = vertexRecords[v].adjacentEdges;
                    for (uint32_t k = 0; k < edges.size(); ++k) {
                        if (blocked(edges[k]))
                            continue;
                        const uint32_t u = NeighbourVertex(v, k);
                        if (labels[u] == 0) {
                            labels[u] = own;
                            queue.push_back(u);
                            done = true;
                            break;
                        }
                        if (labels[u] == theirs) {
                            path.endKind[0] = 5;
                            path.endKind[1] = 5;
                            done = true;
                            break;
                        }
                    }
                }
            }
        }
    };
    const auto applyMarks = [&]() {
        for (uint32_t v = 0; v < vertexCount; ++v) {
            if (!marked[v])
                continue;
            for (VertexTriangleProximity& record : vertexRecords[v].proximities) {
                const uint32_t* c = Corners(record.triangle);
                if (marked[c[0]] || marked[c[1]] || marked[c[2]])
                    record.insideIntersection = true;
            }
        }
        for (uint32_t e = 0; e < edgeCount; ++e) {
            const InteractiveEdge& edge = edgeRecords[e];
            if (!marked[edge.vertexA] && !marked[edge.vertexB])
                continue;
            for (EdgeEdgeProximity& record : edgeRecords[e].proximities) {
                const InteractiveEdge& other = edgeRecords[record.edge];
                const int count
                    = marked[edge.vertexA] + marked[edge.vertexB] + marked[other.vertexA] + marked[other.vertexB];
                if (count >= 3)
                    record.insideIntersection = true;
            }
        }
    };
    size_t l = 0;
    for (IntersectionPath& path : intersectionPaths) {
        const bool odd = (l & 1) != 0;
        bool filled = false;
        if (path.endKind[0] == 0) {
            if (!odd)
                std::fill(marked.begin(), marked.end(), 0);
            if (path.size() >= 3) {
                std::fill(labels.begin(), labels.end(), 0);
                std::fill(edgeCounts.begin(), edgeCounts.end(), 0);
                countPath(path);
                floodFill(path);
                filled = true;
            }
        } else if (path.endKind[0] == 2 && path.endKind[1] == 2) {
            if (!(path.sharedVertexCount == 2 && path.sharedVertices[0] == path.sharedVertices[1])) {
                if (!odd) {
                    std::fill(edgeCounts.begin(), edgeCounts.end(), 0);
                    countPath(path);
                } else {
                    std::fill(marked.begin(), marked.end(), 0);
                    std::fill(labels.begin(), labels.end(), 0);
                    countPath(path);
                    for (int k = 0; k < path.sharedVertexCount; ++k) {
                        for (uint32_t e : vertexRecords[path.sharedVertices[k]].adjacentEdges)
                            ++edgeCounts[e];
                    }
                    floodFill(path);
                    filled = true;
                }
            }
        }
        if (filled && odd) {
            const bool loop = path.endKind[0] == 0;
            const bool shared = path.endKind[0] == 2 && path.endKind[1] == 2 && path.sharedVertexCount == 2
                && path.sharedVertices[0] != path.sharedVertices[1];
            if (loop || shared)
                applyMarks();
        }
        ++l;
    }
}

void InteractiveMesh::LinkIntersectingEdges()
{
    for (const IntersectionPath& path : intersectionPaths) {
        for (const Intersection& crossing : path) {
            const uint32_t c = triangleRecords[crossing.triangle].intersections[crossing.index].edge;
            for (uint32_t e : triangleRecords[crossing.triangle].edgeIds) {
                edgeRecords[e].DeactivateProximity(c);
                edgeRecords[c].DeactivateProximity(e);
            }
        }
    }
}

void InteractiveMesh::MarkIgnoredCollisions()
{
    for (uint32_t v = 0; v < vertexCount; ++v) {
        VertexTriangleCollision& collision = vertexRecords[v].collision;
        if (!(collision.time <= 1.f))
            continue;
        collision.ignored = false;
        for (const VertexTriangleProximity& record : vertexRecords[v].proximities) {
            if (record.insideIntersection && record.triangle == collision.triangle)
                collision.ignored = true;
        }
    }
    for (uint32_t e = 0; e < edgeCount; ++e) {
        EdgeEdgeCollision& collision = edgeRecords[e].collision;
        if (!(collision.time <= 1.f))
            continue;
        collision.ignored = false;
        for (const EdgeEdgeProximity& record : edgeRecords[e].proximities) {
            if (record.insideIntersection && record.edge == collision.edge)
                collision.ignored = true;
        }
    }
    for (uint32_t t = 0; t < triangleCount; ++t) {
        for (const TriangleEdgeIntersection& crossing : triangleRecords[t].intersections) {
            const InteractiveEdge& edge = edgeRecords[crossing.edge];
            for (uint32_t v : { edge.vertexA, edge.vertexB }) {
                VertexTriangleCollision& collision = vertexRecords[v].collision;
                if (collision.time <= 1.f && collision.triangle == t)
                    collision.ignored = true;
            }
        }
    }
    for (const IntersectionPath& path : intersectionPaths) {
        for (const Intersection& crossing : path) {
            const uint32_t c = triangleRecords[crossing.triangle].intersections[crossing.index].edge;
            for (uint32_t e : triangleRecords[crossing.triangle].edgeIds) {
                if (edgeRecords[e].collision.edge == c)
                    edgeRecords[e].collision.ignored = true;
                if (edgeRecords[c].collision.edge == e)
                    edgeRecords[c].collision.ignored = true;
            }
        }
    }
}

} // namespace Tessaly
