// Recovery of an edge between two vertices of the unmeshed region: trace the segment through the
// triangles, queue the edges it crosses, then swap them until one joins the two vertices.

#include "Ingredient/Action/Geometry2D.h"
#include "Temp_Quad/MeshQuad.h"

#include <cmath>

namespace Tessaly {

bool MeshQuad::TraceSegment(int32_t s, int32_t t, std::deque<int32_t>& queue)
{
    const float L = meanFixedEdgeLength;
    const Vector2 ps = Position(s);
    Vector2 d = Position(t) - ps;
    const float ld = Length(d);
    if (ld > 1e-5f)
        d /= ld;
    const Vector2 n { -d.y, d.x };
    const auto nudge = [&](int32_t v, float k) {
        GetVertex(v).position += (k * 0.005f * L) * n;
    };
    const auto bounds = [&](int32_t v) {
        MoveBounds b;
        VertexMoveBounds(v, n, b);
        return b;
    };
    int32_t F = InvalidIndex;
    int32_t D = InvalidIndex;
    for (int32_t f : GetVertex(s).faces.Items()) {
        const QuadFace& face = GetFace(f);
        const int k = face.SlotOfVertex(s);
        if (k < 0)
            continue;
        if (face.SlotOfVertex(t) >= 0)
            return true;
        Vector2 x;
        if (face.IsTriangle()) {
            const int32_t e = face.edges[(k + 1) % 3];
            if (!IntersectEdge(ps, Position(t), e, x))
                continue;
            const int32_t A = face.vertices[(k + 1) % 3];
            const int32_t B = face.vertices[(k + 2) % 3];
            const MoveBounds bA = bounds(A);
            const MoveBounds bB = bounds(B);
            if (Cross(x - ps, Position(B) - ps) <= 0.0f && bB.upper > 0.01f * L && !TouchesFixedEdge(B)) {
                nudge(B, 1.0f);
            } else if (Cross(x - ps, Position(A) - ps) >= 0.0f && std::fabs(bA.lower) > 0.01f * L
                       && !TouchesFixedEdge(A)) {
                nudge(A, -1.0f);
            }
            F = f;
            D = e;
            break;
        }
        if (face.IsQuad()) {
            for (int step = 1; step <= 2; ++step) {
                const int P = (k + step) % 4;
                const int32_t e = face.edges[P];
                if (!IntersectEdge(ps, Position(t), e, x))
                    continue;
                const int32_t W = face.vertices[P];
                const MoveBounds bW = bounds(W);
                if (Cross(x - ps, Position(W) - ps) >= 0.0f && std::fabs(bW.lower) > 0.01f * L && !TouchesFixedEdge(W))
                    nudge(W, -1.0f);
                F = f;
                D = e;
                break;
            }
            if (F != InvalidIndex)
                break;
        }
    }
    if (F == InvalidIndex || D == InvalidIndex)
        return false;
    // Each pass crosses one more edge; a walk longer than the edge table has gone astray.
    for (int32_t guard = 0; guard <= EdgeCount() && !broken; ++guard) {
        if (IsFrontEdge(D)) {
            PushFrontEndAcross(s, t, n, D);
            return false;
        }
        queue.push_back(D);
        const QuadEdge& de = GetEdge(D);
        F = de.faces[0] == F ? de.faces[1] : de.faces[0];
        if (F == InvalidIndex)
            return false;
        const QuadFace& face = GetFace(F);
        if (face.SlotOfVertex(t) >= 0)
            return true;
        const int m = face.SlotOfEdge(D);
        if (m < 0 || m > 2)
            return false;
        const int32_t Q = face.vertices[(m + 2) % 3];
        const int32_t E1 = face.edges[(m + 1) % 3];
        const int32_t E2 = face.edges[(m + 2) % 3];
        const MoveBounds bQ = bounds(Q);
        Vector2 x;
        if (IntersectEdge(ps, Position(t), E1, x)) {
            if (Cross(x - ps, Position(Q) - ps) > 0.0f) {
                D = E1;
            } else if (bQ.upper > std::fabs(bQ.lower)) {
                if (!(bQ.upper > 0.01f * L) || TouchesFixedEdge(Q))
                    return false;
                nudge(Q, 1.0f);
                D = E1;
            } else {
                if (!(std::fabs(bQ.lower) > 0.01f * L) || TouchesFixedEdge(Q))
                    return false;
                nudge(Q, -1.0f);
                D = E2;
            }
        } else if (IntersectEdge(ps, Position(t), E2, x)) {
            D = E2;
        } else {
            return false;
        }
    }
    return false;
}

bool MeshQuad::PushFrontEndAcross(int32_t s, int32_t /*t*/, const Vector2& normal, int32_t edge)
{
    if (IsFixedEdge(edge))
        return false;
    const Vector2 ps = Position(s);
    int32_t c = GetEdge(edge).vertices[0];
    float g = Dot(Position(c) - ps, normal);
    if (g > 0.0f) {
        c = GetEdge(edge).vertices[1];
        g = std::fabs(Dot(Position(c) - ps, normal));
    } else {
        g = std::fabs(g);
    }
    if (TouchesFixedEdge(c))
        return false;
    MoveBounds b;
    VertexMoveBounds(c, normal, b);
    if (b.upper - g > 0.02f * meanFixedEdgeLength) {
        GetVertex(c).position += ((b.upper + g) * 0.5f) * normal;
        return true;
    }
    return false;
}

int32_t MeshQuad::SwapCrossingEdges(std::deque<int32_t>& queue, int32_t a, int32_t b, int32_t pa, int32_t pb)
{
    int32_t last = InvalidIndex;
    int count = 0;
    while (!queue.empty() && !broken) {
        last = queue.front();
        queue.pop_front();
        const bool swapped = SwapDiagonal(last);
        const int32_t withB = CommonVertex(last, b);
        const int32_t withA = CommonVertex(last, a);
        if ((withB == pb && withA == pa) || (withB == pa && withA == pb))
            return last;
        const QuadEdge& e = GetEdge(last);
        if (swapped
            && !SegmentsCrossInside2D(Position(pa), Position(pb), Position(e.vertices[0]), Position(e.vertices[1]))) {
            // No longer in the way.
        } else {
            queue.push_back(last);
        }
        if (++count >= 100)
            return InvalidIndex;
    }
    return last;
}

int32_t MeshQuad::CloseFrontCorner(int32_t a, int32_t b)
{
    const int32_t c = CommonVertex(a, b);
    if (c == InvalidIndex)
        return InvalidIndex;
    const int32_t pa = GetEdge(a).OtherVertex(c);
    const int32_t pb = GetEdge(b).OtherVertex(c);
    std::deque<int32_t> queue;
    bool traced = false;
    for (int run = 1; run <= 5 && !traced; ++run) {
        const bool ok = TraceSegment(pa, pb, queue);
        if (run == 5)
            return InvalidIndex;
        traced = ok;
    }
    int32_t r = InvalidIndex;
    if (queue.empty()) {
        r = FindEdge(pa, pb);
        if (r == InvalidIndex)
            return InvalidIndex;
    } else {
        r = SwapCrossingEdges(queue, a, b, pa, pb);
        if (r == InvalidIndex)
            return InvalidIndex;
    }
    // A swap run that ran out of edges hands back an edge that may join other vertices.
    if (!GetEdge(r).HasVertex(pa) || !GetEdge(r).HasVertex(pb))
        return InvalidIndex;
    const int32_t open = OpenFace(a);
    if (open == InvalidIndex)
        return InvalidIndex;
    const int32_t first = NextFrontEdge({ a, open }, 0).edge;
    const int32_t face = first == b ? FormTriangle({ a, r, b }) : FormTriangle({ a, b, r });
    return face == InvalidIndex ? InvalidIndex : r;
}

} // namespace Tessaly
