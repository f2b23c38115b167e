// Set-up of the edge table and the initial front, and the priority queue of front edges.

#include "Temp_Quad/MeshQuad.h"

#include <algorithm>
#include <set>

namespace Tessaly {

namespace {
constexpr float kNarrowAngle = 2.3561945f;
} // namespace

void MeshQuad::BuildEdges(int32_t segmentCount, const int32_t* segments)
{
    for (int32_t j = 0; j < VertexCount(); ++j) {
        std::set<int32_t> larger;
        for (int32_t f : GetVertex(j).faces) {
            const QuadFace& face = GetFace(f);
            for (int k = 0; k < face.CornerCount(); ++k)
                if (face.vertices[k] > j && face.vertices[k] != InvalidIndex)
                    larger.insert(face.vertices[k]);
        }
        for (int32_t other : larger)
            edges.emplace_back().SetVertices(j, other);
    }
    for (int32_t e = 0; e < EdgeCount(); ++e) {
        GetVertex(edges[size_t(e)].vertices[0]).AddEdge(e);
        GetVertex(edges[size_t(e)].vertices[1]).AddEdge(e);
    }
    for (int32_t e = 0; e < EdgeCount(); ++e) {
        QuadEdge& edge = edges[size_t(e)];
        int found = 0;
        const QuadVertex& second = GetVertex(edge.vertices[1]);
        for (int32_t f : GetVertex(edge.vertices[0]).faces) {
            if (found == 2)
                break;
            if (second.faces.Contains(f))
                edge.faces[found++] = f;
        }
        if (!Check(found >= 1, __LINE__))
            continue;
        for (int i = 0; i < found; ++i) {
            QuadFace& face = GetFace(edge.faces[i]);
            for (int n = 0; n < 3; ++n) {
                const int32_t a = face.vertices[n];
                const int32_t b = face.vertices[(n + 1) % 3];
                if (edge.HasVertex(a) && edge.HasVertex(b) && a != b)
                    face.edges[n] = e;
            }
        }
        if (found == 1)
            edge.fixed = true;
    }
    for (int32_t s = 0; s < segmentCount; ++s) {
        const int32_t v = segments[2 * s];
        const int32_t w = segments[2 * s + 1];
        if (v < 0 || v >= VertexCount() || w < 0 || w >= VertexCount())
            continue;
        for (int32_t e : GetVertex(v).edges)
            if (GetEdge(e).OtherVertex(v) == w)
                GetEdge(e).fixed = true;
    }
    double sum = 0.0;
    int32_t count = 0;
    for (int32_t e = 0; e < EdgeCount(); ++e)
        if (IsFixedEdge(e)) {
            sum += EdgeLength(e);
            ++count;
        }
    meanFixedEdgeLength = count > 0 ? float(sum / count) : 0.0f;
}

void MeshQuad::InitFront()
{
    std::vector<int32_t> front;
    for (int32_t e = 0; e < EdgeCount(); ++e) {
        if (!IsFixedEdge(e))
            continue;
        GetEdge(e).frontLevel = 0;
        PushFrontEdge(e);
        front.push_back(e);
    }
    for (int32_t e : front)
        UpdateFrontState(e);
    initialFrontSize = int32_t(front.size());
}

void MeshQuad::PrepareFront()
{
    const float M = meanFixedEdgeLength;
    // Short chords across narrow places become front edges.
    for (int32_t e = 0; e < EdgeCount(); ++e) {
        if (IsFixedEdge(e) || !GetEdge(e).alive)
            continue;
        const QuadEdge& edge = GetEdge(e);
        if (!IsOnFront(edge.vertices[0]) || !IsOnFront(edge.vertices[1]))
            continue;
        const float g = EdgeLength(e);
        float longest = 0.0f;
        for (int i = 0; i < 2; ++i) {
            if (edge.faces[i] == InvalidIndex)
                continue;
            const QuadFace& f = GetFace(edge.faces[i]);
            for (int k = 0; k < 3; ++k)
                if (f.edges[k] != InvalidIndex)
                    longest = std::max(longest, EdgeLength(f.edges[k]));
        }
        if (!(g <= 0.5f * M && longest >= 2.0f * g))
            continue;
        QuadEdge& chord = GetEdge(e);
        chord.fixed = true;
        chord.frontLevel = 0;
        PushFrontEdge(e);
        UpdateFrontState(e);
        std::set<int32_t> around;
        for (int i = 0; i < 2; ++i)
            for (int32_t g2 : GetVertex(GetEdge(e).vertices[i]).edges)
                if (g2 != e && IsFrontEdge(g2))
                    around.insert(g2);
        for (int32_t g2 : around)
            UpdateFrontState(g2);
    }
    // Pairs of small triangles at the front become quads at once.
    for (int32_t e = 0; e < EdgeCount(); ++e) {
        const QuadEdge edge = GetEdge(e);
        if (!edge.alive || edge.fixed || edge.faces[0] == InvalidIndex || edge.faces[1] == InvalidIndex)
            continue;
        if (!GetFace(edge.faces[0]).IsTriangle() || !GetFace(edge.faces[1]).IsTriangle())
            continue;
        float shortest[2];
        bool touchesFront[2];
        for (int i = 0; i < 2; ++i) {
            shortest[i] = 10000000.0f;
            touchesFront[i] = false;
            const QuadFace& f = GetFace(edge.faces[i]);
            for (int k = 0; k < 3; ++k) {
                shortest[i] = std::min(shortest[i], EdgeLength(f.edges[k]));
                touchesFront[i] = touchesFront[i] || IsFrontEdge(f.edges[k]);
            }
        }
        const float L = EdgeLength(e);
        if (!(shortest[0] <= 0.5f * M && shortest[1] <= 0.5f * M && touchesFront[0] && touchesFront[1]
              && L >= 2.0f * shortest[0] && L >= 2.0f * shortest[1]))
            continue;
        std::array<int32_t, 4> outer {};
        bool wasFront[4];
        int n = 0;
        for (int i = 0; i < 2; ++i) {
            const QuadFace& f = GetFace(edge.faces[i]);
            const int a = f.SlotOfEdge(e);
            outer[size_t(n++)] = f.edges[(a + 1) % 3];
            outer[size_t(n++)] = f.edges[(a + 2) % 3];
        }
        for (int k = 0; k < 4; ++k)
            wasFront[k] = IsFrontEdge(outer[size_t(k)]);
        const int32_t q = FormQuad(outer);
        if (q == InvalidIndex)
            continue;
        for (int k = 0; k < 4; ++k) {
            const int32_t s = outer[size_t(k)];
            const bool open = OpenFace(s) != InvalidIndex;
            if (!open && wasFront[k]) {
                RemoveFrontEdge(s);
            } else if (open && !wasFront[k] && GetEdge(s).heapIndex == InvalidIndex) {
                GetEdge(s).frontLevel = 0;
                PushFrontEdge(s);
            }
        }
        std::set<int32_t> around;
        const QuadFace last = GetFace(FaceCount() - 1);
        for (int k = 0; k < 4; ++k)
            for (int32_t g2 : GetVertex(last.vertices[k]).edges)
                if (IsFrontEdge(g2))
                    around.insert(g2);
        for (int32_t g2 : around)
            UpdateFrontState(g2);
    }
}

bool MeshQuad::FrontPrecedes(int32_t a, int32_t b)
{
    const QuadEdge& ea = GetEdge(a);
    const QuadEdge& eb = GetEdge(b);
    if (uint32_t(ea.frontLevel) != uint32_t(eb.frontLevel))
        return uint32_t(ea.frontLevel) < uint32_t(eb.frontLevel);
    if (uint32_t(ea.frontState) != uint32_t(eb.frontState))
        return uint32_t(ea.frontState) > uint32_t(eb.frontState);
    return uint32_t(a) < uint32_t(b);
}

void MeshQuad::SwapHeapEntries(size_t i, size_t j)
{
    if (!Check(i < frontHeap.size() && j < frontHeap.size(), __LINE__))
        return;
    QuadEdge& a = GetEdge(frontHeap[i]);
    QuadEdge& b = GetEdge(frontHeap[j]);
    if (!Check(size_t(a.heapIndex) == i && size_t(b.heapIndex) == j, __LINE__))
        return;
    std::swap(frontHeap[i], frontHeap[j]);
    std::swap(a.heapIndex, b.heapIndex);
}

void MeshQuad::SiftUp(size_t position, bool compare)
{
    if (position >= frontHeap.size())
        return;
    const int32_t x = frontHeap[position];
    while (position > 0 && !broken) {
        const size_t parent = (position - 1) / 2;
        if (compare && FrontPrecedes(frontHeap[parent], x))
            break;
        SwapHeapEntries(position, parent);
        position = parent;
    }
}

void MeshQuad::SiftDown(size_t position)
{
    if (frontHeap.empty() || !Check(position < frontHeap.size(), __LINE__))
        return;
    const int32_t x = frontHeap[position];
    const size_t size = frontHeap.size();
    size_t child = 2 * position + 1;
    while (child <= size - 1 && !broken) {
        const bool hasRight = child + 1 < size;
        if (!hasRight && FrontPrecedes(x, frontHeap[child]))
            break;
        if (hasRight && FrontPrecedes(x, frontHeap[child]) && FrontPrecedes(x, frontHeap[child + 1]))
            break;
        size_t chosen = child;
        if (hasRight && !FrontPrecedes(frontHeap[child], frontHeap[child + 1]))
            chosen = child + 1;
        if (!Check(chosen < size, __LINE__))
            return;
        SwapHeapEntries(position, chosen);
        position = chosen;
        child = 2 * position + 1;
    }
}

void MeshQuad::PushFrontEdge(int32_t edge)
{
    QuadEdge& e = GetEdge(edge);
    if (!Check(e.heapIndex == InvalidIndex, __LINE__))
        return;
    frontHeap.push_back(edge);
    e.heapIndex = int32_t(frontHeap.size() - 1);
    SiftUp(frontHeap.size() - 1, true);
}

int32_t MeshQuad::PopFrontEdge()
{
    if (!Check(!frontHeap.empty(), __LINE__))
        return InvalidIndex;
    const int32_t top = frontHeap.front();
    if (frontHeap.size() > 1)
        SwapHeapEntries(0, frontHeap.size() - 1);
    frontHeap.pop_back();
    GetEdge(top).heapIndex = InvalidIndex;
    if (!frontHeap.empty())
        SiftDown(0);
    return top;
}

void MeshQuad::UpdateFrontEdge(int32_t edge)
{
    const QuadEdge& e = GetEdge(edge);
    if (e.heapIndex == InvalidIndex)
        return;
    if (!Check(size_t(e.heapIndex) < frontHeap.size(), __LINE__))
        return;
    if (e.alive && e.frontLevel != InvalidIndex) {
        SiftUp(size_t(e.heapIndex), true);
        SiftDown(size_t(GetEdge(edge).heapIndex));
    } else {
        SiftUp(size_t(e.heapIndex), false);
        PopFrontEdge();
    }
}

void MeshQuad::RemoveFrontEdge(int32_t edge)
{
    QuadEdge& e = GetEdge(edge);
    e.frontLevel = InvalidIndex;
    e.frontState = 0;
    UpdateFrontEdge(edge);
}

void MeshQuad::SetFrontLevel(int32_t edge, int32_t level)
{
    QuadEdge& e = GetEdge(edge);
    e.frontLevel = level;
    if (level == InvalidIndex)
        e.frontState = 0;
    if (e.heapIndex != InvalidIndex)
        UpdateFrontEdge(edge);
    else
        PushFrontEdge(edge);
}

void MeshQuad::RequeueFrontEdge(int32_t edge)
{
    const int32_t level = GetEdge(edge).frontLevel;
    SetFrontLevel(edge, level >= InvalidIndex - 1 ? InvalidIndex : level + 1);
}

void MeshQuad::UpdateFrontState(int32_t edge)
{
    if (IsFrontEdge(edge)) {
        const int32_t open = OpenFace(edge);
        if (open != InvalidIndex) {
            const FrontEdgeFace first = NextFrontEdge({ edge, open }, 0);
            const FrontEdgeFace second = NextFrontEdge({ edge, open }, 1);
            const float a1 = first.edge != InvalidIndex ? FrontAngle(edge, first.edge, true) : kFullTurn;
            const float a2 = second.edge != InvalidIndex ? FrontAngle(edge, second.edge, false) : kFullTurn;
            GetEdge(edge).frontState = (a1 < kNarrowAngle ? 2 : 0) + (a2 < kNarrowAngle ? 1 : 0);
        }
    }
    UpdateFrontEdge(edge);
}

} // namespace Tessaly
