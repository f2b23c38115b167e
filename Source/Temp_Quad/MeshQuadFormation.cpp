// Faces made from closed loops of edges, removal of low-valence vertices ahead of the front, and
// the compaction of the tables once the remesher is done.

#include "Common/KTMessage.h"
#include "Temp_Quad/MeshQuad.h"

#include <algorithm>
#include <deque>
#include <set>
#include <unordered_set>

namespace Tessaly {

void MeshQuad::DeleteEdge(int32_t edge)
{
    QuadEdge& e = GetEdge(edge);
    ktAssert(!e.fixed, "Temp_Quad/BaseStructures", __LINE__);
    e.alive = false;
    e.frontState = 0;
    e.frontLevel = InvalidIndex;
}

template<size_t N> int32_t MeshQuad::FormFace(const std::array<int32_t, N>& loop)
{
    constexpr int n = int(N);
    // Edges that already bound one face.
    for (int32_t e : loop) {
        if (e == InvalidIndex) {
            if (N == 3)
                Check(false, __LINE__);
            return InvalidIndex;
        }
    }
    const QuadEdge first = GetEdge(loop[0]);
    for (int i = 0; i < 2; ++i) {
        const int32_t f = first.faces[i];
        if (f == InvalidIndex)
            continue;
        bool all = true;
        for (int j = 1; j < n; ++j)
            all = all && GetEdge(loop[size_t(j)]).HasFace(f);
        if (all)
            return f;
    }
    std::array<int32_t, N> corners {};
    std::array<int32_t, N> seeds {};
    for (int j = 0; j < n; ++j) {
        const bool linked = CommonVertex(loop[size_t(j)], loop[size_t((j + 1) % n)]) != InvalidIndex;
        if (!linked) {
            if (N == 3)
                Check(false, __LINE__);
            return InvalidIndex;
        }
    }
    for (int j = 0; j < n; ++j) {
        corners[size_t(j)] = CommonVertex(loop[size_t((j + n - 1) % n)], loop[size_t(j)]);
        seeds[size_t(j)] = OutgoingFace(corners[size_t(j)], loop[size_t(j)]);
        if (seeds[size_t(j)] == InvalidIndex)
            return InvalidIndex;
    }
    if (!Check(GetFace(seeds[0]).IsTriangle(), __LINE__))
        return InvalidIndex;
    const auto isLoopEdge = [&loop](int32_t e) {
        return std::find(loop.begin(), loop.end(), e) != loop.end();
    };
    // Only the enclosed faces are ever marked, so a set keeps each formation local.
    std::unordered_set<int32_t> visited;
    std::deque<int32_t> queue { seeds[0] };
    std::vector<int32_t> enclosed;
    while (!queue.empty()) {
        const int32_t f = queue.front();
        queue.pop_front();
        if (!visited.insert(f).second)
            continue;
        enclosed.push_back(f);
        for (int k = 0; k < 3; ++k) {
            const int32_t e = GetFace(f).edges[k];
            if (e == InvalidIndex || isLoopEdge(e))
                continue;
            const int32_t g = GetEdge(e).OtherFace(f);
            if (g != InvalidIndex && !visited.count(g))
                queue.push_back(g);
        }
    }
    for (int32_t f : enclosed) {
        const QuadFace& face = GetFace(f);
        if (face.IsQuad() || face.keptTriangle)
            return InvalidIndex;
        for (int k = 0; k < 3; ++k) {
            const int32_t e = face.edges[k];
            if (e != InvalidIndex && IsFixedEdge(e) && !isLoopEdge(e))
                return InvalidIndex;
        }
    }
    QuadFace& made = faces.emplace_back();
    for (int j = 0; j < n; ++j) {
        made.vertices[j] = corners[size_t(j)];
        made.edges[j] = loop[size_t(j)];
    }
    const int32_t F = FaceCount() - 1;
    const auto isCorner = [&corners](int32_t v) {
        return std::find(corners.begin(), corners.end(), v) != corners.end();
    };
    for (int32_t f : enclosed) {
        QuadFace& face = GetFace(f);
        face.alive = false;
        for (int k = 0; k < 3; ++k) {
            if (face.vertices[k] != InvalidIndex && !isCorner(face.vertices[k]))
                GetVertex(face.vertices[k]).alive = false;
            const int32_t e = face.edges[k];
            if (e != InvalidIndex && !isLoopEdge(e) && GetEdge(e).alive)
                DeleteEdge(e);
        }
    }
    for (int j = 0; j < n; ++j) {
        QuadVertex& corner = GetVertex(corners[size_t(j)]);
        for (int32_t e : corner.edges.Items())
            if (!GetEdge(e).alive)
                corner.edges.Erase(e);
        for (int32_t f : corner.faces.Items())
            if (!GetFace(f).alive)
                corner.faces.Erase(f);
        corner.AddFace(F);
        GetEdge(loop[size_t(j)]).ReplaceFace(seeds[size_t(j)], F);
    }
    return F;
}

int32_t MeshQuad::FormQuad(const std::array<int32_t, 4>& loop)
{
    return FormFace(loop);
}

int32_t MeshQuad::FormTriangle(const std::array<int32_t, 3>& loop)
{
    return FormFace(loop);
}

void MeshQuad::SplitQuad(int32_t face, int corner)
{
    const QuadFace q = GetFace(face);
    if (!Check(q.IsQuad(), __LINE__))
        return;
    int32_t V[4];
    int32_t E[4];
    for (int i = 0; i < 4; ++i) {
        V[i] = q.vertices[(corner + i) % 4];
        E[i] = q.edges[(corner + i) % 4];
    }
    const int32_t T = FaceCount();
    const int32_t D = EdgeCount();
    QuadEdge& diagonal = edges.emplace_back();
    diagonal.SetVertices(V[0], V[2]);
    diagonal.SetFaces(T, T + 1);
    QuadFace& t0 = faces.emplace_back();
    t0.vertices[0] = V[0];
    t0.vertices[1] = V[1];
    t0.vertices[2] = V[2];
    t0.edges[0] = E[0];
    t0.edges[1] = E[1];
    t0.edges[2] = D;
    QuadFace& t1 = faces.emplace_back();
    t1.vertices[0] = V[2];
    t1.vertices[1] = V[3];
    t1.vertices[2] = V[0];
    t1.edges[0] = E[2];
    t1.edges[1] = E[3];
    t1.edges[2] = D;
    GetVertex(V[0]).AddEdge(D);
    GetVertex(V[2]).AddEdge(D);
    for (int i = 0; i < 4; ++i)
        GetVertex(V[i]).faces.Erase(face);
    for (int32_t v : { V[0], V[1], V[2] })
        GetVertex(v).AddFace(T);
    for (int32_t v : { V[2], V[3], V[0] })
        GetVertex(v).AddFace(T + 1);
    GetEdge(E[0]).ReplaceFace(face, T);
    GetEdge(E[1]).ReplaceFace(face, T);
    GetEdge(E[2]).ReplaceFace(face, T + 1);
    GetEdge(E[3]).ReplaceFace(face, T + 1);
    GetFace(face).alive = false;
}

bool MeshQuad::RemoveLowValenceVertex(int32_t vertex)
{
    const QuadVertex& v = GetVertex(vertex);
    if (!v.alive || TouchesFixedEdge(vertex) || v.edges.Size() >= 5)
        return false;
    for (int32_t f : v.faces)
        if (GetFace(f).IsQuad())
            return false;
    const size_t n = v.edges.Size();
    if (n != 3 && n != 4)
        return false;
    // Every face around the vertex must be an open triangle for the ring to close.
    for (int32_t f : v.faces)
        if (!GetFace(f).IsTriangle())
            return false;
    std::array<int32_t, 4> ring { InvalidIndex, InvalidIndex, InvalidIndex, InvalidIndex };
    int32_t c = v.edges.At(0);
    for (size_t i = 0; i < n; ++i) {
        const int32_t d = OutgoingFace(vertex, c);
        if (d == InvalidIndex || !GetFace(d).IsTriangle())
            return false;
        const int s = GetFace(d).SlotOfEdge(c);
        if (s < 0)
            return false;
        ring[i] = GetFace(d).edges[(s + 1) % 3];
        c = EdgeBeforeInOutgoingFace(vertex, c);
        if (c == InvalidIndex)
            return false;
    }
    if (n == 3) {
        if (FormTriangle({ ring[0], ring[1], ring[2] }) == InvalidIndex)
            return false;
    } else {
        if (FormQuad(ring) == InvalidIndex)
            return false;
        const int32_t F = FaceCount() - 1;
        int widest = 0;
        float largest = -1.0f;
        for (int i = 0; i < 4; ++i) {
            const float angle = CornerAngle(F, i);
            if (angle > largest) {
                largest = angle;
                widest = i;
            }
        }
        SplitQuad(F, widest);
    }
    for (size_t i = 0; i < n; ++i)
        UpdateFrontState(ring[i]);
    return true;
}

bool MeshQuad::CleanAroundEdge(int32_t edge)
{
    bool changed = false;
    const int32_t ends[2] = { GetEdge(edge).vertices[0], GetEdge(edge).vertices[1] };
    // Each removal deletes a vertex, so the restarts are bounded by the vertex count.
    for (int32_t restarts = 0; restarts <= VertexCount() && !broken; ++restarts) {
        bool removed = false;
        for (int32_t w : ends) {
            for (int32_t g : GetVertex(w).edges.Items()) {
                if (RemoveLowValenceVertex(GetEdge(g).OtherVertex(w))) {
                    removed = true;
                    break;
                }
            }
            if (removed)
                break;
        }
        if (!removed)
            break;
        changed = true;
    }
    return changed;
}

void MeshQuad::Compact()
{
    std::vector<int32_t> vertexMap(vertices.size(), InvalidIndex);
    std::deque<QuadVertex> newVertices;
    for (size_t i = 0; i < vertices.size(); ++i)
        if (vertices[i].alive) {
            vertexMap[i] = int32_t(newVertices.size());
            newVertices.push_back(vertices[i]);
        }
    const auto mapVertex = [&](int32_t v) {
        return v >= 0 && size_t(v) < vertexMap.size() ? vertexMap[size_t(v)] : InvalidIndex;
    };
    for (QuadEdge& e : edges) {
        if (!e.alive)
            continue;
        const int32_t a = mapVertex(e.vertices[0]);
        const int32_t b = mapVertex(e.vertices[1]);
        Check(a != InvalidIndex && b != InvalidIndex, __LINE__);
        e.SetVertices(a, b);
    }
    for (QuadFace& f : faces) {
        if (!f.alive)
            continue;
        for (int k = 0; k < f.CornerCount(); ++k) {
            const int32_t mapped = mapVertex(f.vertices[k]);
            Check(mapped != InvalidIndex, __LINE__);
            f.vertices[k] = mapped;
        }
    }
    vertices = std::move(newVertices);

    std::vector<int32_t> edgeMap(edges.size(), InvalidIndex);
    std::deque<QuadEdge> newEdges;
    for (size_t i = 0; i < edges.size(); ++i)
        if (edges[i].alive) {
            edgeMap[i] = int32_t(newEdges.size());
            newEdges.push_back(edges[i]);
        }
    const auto mapEdge = [&](int32_t e) {
        return e >= 0 && size_t(e) < edgeMap.size() ? edgeMap[size_t(e)] : InvalidIndex;
    };
    for (QuadVertex& v : vertices) {
        const std::vector<int32_t> old = v.edges.Items();
        v.edges.Clear();
        for (int32_t e : old) {
            const int32_t mapped = mapEdge(e);
            Check(mapped != InvalidIndex, __LINE__);
            if (mapped != InvalidIndex)
                v.AddEdge(mapped);
        }
    }
    for (QuadFace& f : faces) {
        if (!f.alive)
            continue;
        for (int k = 0; k < f.CornerCount(); ++k) {
            const int32_t mapped = mapEdge(f.edges[k]);
            Check(mapped != InvalidIndex, __LINE__);
            f.edges[k] = mapped;
        }
    }
    edges = std::move(newEdges);

    std::vector<int32_t> faceMap(faces.size(), InvalidIndex);
    std::deque<QuadFace> newFaces;
    for (size_t i = 0; i < faces.size(); ++i)
        if (faces[i].alive) {
            faceMap[i] = int32_t(newFaces.size());
            newFaces.push_back(faces[i]);
        }
    const auto mapFace = [&](int32_t f) {
        return f >= 0 && size_t(f) < faceMap.size() ? faceMap[size_t(f)] : InvalidIndex;
    };
    for (QuadVertex& v : vertices) {
        const std::vector<int32_t> old = v.faces.Items();
        v.faces.Clear();
        for (int32_t f : old) {
            const int32_t mapped = mapFace(f);
            Check(mapped != InvalidIndex, __LINE__);
            if (mapped != InvalidIndex)
                v.AddFace(mapped);
        }
    }
    for (QuadEdge& e : edges) {
        const int32_t a = e.faces[0] == InvalidIndex ? InvalidIndex : mapFace(e.faces[0]);
        const int32_t b = e.faces[1] == InvalidIndex ? InvalidIndex : mapFace(e.faces[1]);
        e.SetFaces(a, b);
    }
    faces = std::move(newFaces);
}

} // namespace Tessaly
