// Sharp corners of the front: a 2:1 seam transition, a 2.5:1 split transition, and the closing of
// a thin wedge between two front edges.

#include "Ingredient/Action/Geometry2D.h"
#include "Temp_Quad/MeshQuad.h"

namespace Tessaly {

void MeshQuad::HandFrontOver(int32_t removed, int32_t added, int32_t face)
{
    PushFrontEdge(added);
    const FrontEdgeFace first = NextFrontEdge({ added, face }, 0);
    const FrontEdgeFace second = NextFrontEdge({ added, face }, 1);
    RemoveFrontEdge(removed);
    UpdateFrontState(added);
    if (first.edge != InvalidIndex)
        UpdateFrontState(first.edge);
    if (second.edge != InvalidIndex)
        UpdateFrontState(second.edge);
}

bool MeshQuad::CloseTransitionCorner(int32_t a, int32_t b, int32_t& G, int32_t& c, int& d)
{
    if (CloseFrontCorner(a, b) == InvalidIndex)
        return false;
    const QuadEdge& ea = GetEdge(a);
    G = ea.faces[0];
    if (G == InvalidIndex || GetFace(G).IsTriangle())
        G = ea.faces[1];
    if (G == InvalidIndex || !Check(GetFace(G).IsQuad(), __LINE__))
        return false;
    c = CommonVertex(a, b);
    d = GetFace(G).SlotOfVertex(c);
    return c != InvalidIndex && d >= 0;
}

bool MeshQuad::TransitionSeam(int32_t a, int32_t b)
{
    int32_t G = InvalidIndex;
    int32_t c = InvalidIndex;
    int d = -1;
    if (!CloseTransitionCorner(a, b, G, c, d))
        return false;
    const int32_t W = G == OutgoingFace(c, a) ? GetFace(G).vertices[(d + 3) % 4] : GetFace(G).vertices[(d + 1) % 4];
    if (CornerAngle(G, d) >= kStraightAngle)
        return false;
    SplitSeamEdge(a, b, W);
    return true;
}

void MeshQuad::SplitSeamEdge(int32_t a, int32_t b, int32_t W)
{
    if (IsFixedEdge(a))
        return;
    const int32_t c = CommonVertex(a, b);
    if (c == InvalidIndex)
        return;
    const int32_t F = GetEdge(a).OtherVertex(c);
    const int32_t S = GetEdge(b).OtherVertex(c);
    const QuadEdge ea = GetEdge(a);
    int32_t T = InvalidIndex;
    int32_t G = InvalidIndex;
    for (int i = 0; i < 2; ++i) {
        if (ea.faces[i] == InvalidIndex)
            continue;
        if (T == InvalidIndex && GetFace(ea.faces[i]).IsTriangle())
            T = ea.faces[i];
        if (G == InvalidIndex && GetFace(ea.faces[i]).IsQuad())
            G = ea.faces[i];
    }
    const int32_t cw = FindEdge(c, W);
    if (!Check(T != InvalidIndex && G != InvalidIndex && cw != InvalidIndex && GetFace(T).SlotOfVertex(S) >= 0,
               __LINE__))
        return;
    const bool forward = G == IncomingFace(F, a);
    const int32_t M = VertexCount();
    const int32_t E1 = EdgeCount();
    const int32_t E2 = E1 + 1;
    const int32_t N = FaceCount();
    QuadVertex& m = vertices.emplace_back();
    m.position = (Position(ea.vertices[0]) + Position(ea.vertices[1])) * 0.5f;
    for (int32_t e : { a, E1, E2 })
        m.AddEdge(e);
    for (int32_t f : { T, G, N })
        m.AddFace(f);
    QuadEdge& e1 = edges.emplace_back();
    e1.SetVertices(S, M);
    e1.SetFaces(T, N);
    e1.frontLevel = GetEdge(b).frontLevel;
    QuadEdge& e2 = edges.emplace_back();
    e2.SetVertices(W, M);
    e2.SetFaces(G, N);
    QuadFace& nf = faces.emplace_back();
    if (forward) {
        const int32_t corners[4] = { c, S, M, W };
        const int32_t sides[4] = { b, E1, E2, cw };
        std::copy(corners, corners + 4, nf.vertices);
        std::copy(sides, sides + 4, nf.edges);
    } else {
        const int32_t corners[4] = { c, W, M, S };
        const int32_t sides[4] = { cw, E2, E1, b };
        std::copy(corners, corners + 4, nf.vertices);
        std::copy(sides, sides + 4, nf.edges);
    }
    QuadVertex& vc = GetVertex(c);
    vc.faces.Erase(G);
    vc.faces.Erase(T);
    vc.AddFace(N);
    vc.edges.Erase(a);
    GetVertex(S).AddEdge(E1);
    GetVertex(S).AddFace(N);
    GetVertex(W).AddEdge(E2);
    GetVertex(W).AddFace(N);
    GetEdge(a).ReplaceVertex(c, M);
    GetEdge(b).ReplaceFace(T, N);
    GetEdge(cw).ReplaceFace(G, N);
    QuadFace& t = GetFace(T);
    const int fSlot = t.SlotOfVertex(F);
    t.ReplaceVertex(c, M);
    if (fSlot >= 0)
        t.edges[(fSlot + 1) % 3] = E1;
    QuadFace& g = GetFace(G);
    g.ReplaceVertex(c, M);
    const int wSlot = g.SlotOfVertex(W);
    if (wSlot >= 0)
        g.edges[forward ? wSlot : (wSlot + 3) % 4] = E2;
    HandFrontOver(b, E1, T);
}

bool MeshQuad::TransitionSplit(int32_t a, int32_t b)
{
    int32_t G = InvalidIndex;
    int32_t c = InvalidIndex;
    int d = -1;
    if (!CloseTransitionCorner(a, b, G, c, d))
        return false;
    if (CornerAngle(G, (d + 1) % 4) >= kStraightAngle || CornerAngle(G, (d + 3) % 4) >= kStraightAngle)
        return false;
    SplitTransitionQuad(a, b);
    return true;
}

void MeshQuad::SplitTransitionQuad(int32_t a, int32_t b)
{
    const int32_t c = CommonVertex(a, b);
    const int32_t Y = c != InvalidIndex ? GetEdge(a).OtherVertex(c) : InvalidIndex;
    const int32_t Z = c != InvalidIndex ? GetEdge(b).OtherVertex(c) : InvalidIndex;
    if (!Check(c != InvalidIndex && Y != InvalidIndex && Z != InvalidIndex, __LINE__))
        return;
    const int32_t T = OpenFace(a);
    const int32_t G = GetEdge(a).OtherFace(T);
    if (!Check(T != InvalidIndex && G != InvalidIndex && GetFace(T).IsTriangle() && GetFace(G).IsQuad(), __LINE__))
        return;
    const bool forward = G == OutgoingFace(c, a);
    const int f = GetFace(G).SlotOfVertex(c);
    if (!Check(f >= 0 && GetFace(T).SlotOfVertex(Z) >= 0, __LINE__))
        return;
    const int32_t O = GetFace(G).vertices[(f + 2) % 4];
    const int32_t YO = GetFace(G).edges[forward ? (f + 1) % 4 : (f + 2) % 4];
    const int32_t P = VertexCount();
    const int32_t Q = P + 1;
    const int32_t E = EdgeCount();
    const int32_t N = FaceCount();
    QuadVertex& p = vertices.emplace_back();
    p.position = (Position(c) + Position(Y)) * 0.5f;
    for (int32_t e : { a, E, E + 1 })
        p.AddEdge(e);
    for (int32_t face : { T, N, N + 1 })
        p.AddFace(face);
    QuadVertex& q = vertices.emplace_back();
    q.position = (Position(c) + Position(O)) * 0.5f;
    for (int32_t e : { E + 1, E + 2, E + 3 })
        q.AddEdge(e);
    for (int32_t face : { G, N, N + 1 })
        q.AddFace(face);
    QuadEdge& e0 = edges.emplace_back();
    e0.SetVertices(Z, P);
    e0.SetFaces(T, N);
    e0.frontLevel = GetEdge(b).frontLevel;
    QuadEdge& e1 = edges.emplace_back();
    e1.SetVertices(P, Q);
    e1.SetFaces(N, N + 1);
    QuadEdge& e2 = edges.emplace_back();
    e2.SetVertices(c, Q);
    e2.SetFaces(G, N);
    QuadEdge& e3 = edges.emplace_back();
    e3.SetVertices(O, Q);
    e3.SetFaces(G, N + 1);
    QuadFace& n0 = faces.emplace_back();
    QuadFace& n1 = faces.emplace_back();
    const auto fill = [](QuadFace& face, std::array<int32_t, 4> corners, std::array<int32_t, 4> sides) {
        std::copy(corners.begin(), corners.end(), face.vertices);
        std::copy(sides.begin(), sides.end(), face.edges);
    };
    if (forward) {
        fill(n0, { c, Z, P, Q }, { b, E, E + 1, E + 2 });
        fill(n1, { P, Y, O, Q }, { a, YO, E + 3, E + 1 });
    } else {
        fill(n0, { c, Q, P, Z }, { E + 2, E + 1, E, b });
        fill(n1, { P, Q, O, Y }, { E + 1, E + 3, YO, a });
    }
    GetVertex(Z).AddEdge(E);
    GetVertex(Z).AddFace(N);
    QuadVertex& vc = GetVertex(c);
    vc.edges.Erase(a);
    vc.faces.Erase(T);
    vc.AddEdge(E + 2);
    vc.AddFace(N);
    GetVertex(O).AddEdge(E + 3);
    GetVertex(O).AddFace(N + 1);
    GetVertex(Y).faces.Erase(G);
    GetVertex(Y).AddFace(N + 1);
    GetEdge(b).ReplaceFace(T, N);
    GetEdge(a).ReplaceFace(G, N + 1);
    GetEdge(a).ReplaceVertex(c, P);
    GetEdge(YO).ReplaceFace(G, N + 1);
    QuadFace& t = GetFace(T);
    t.ReplaceVertex(c, P);
    t.ReplaceEdge(b, E);
    QuadFace& g = GetFace(G);
    g.ReplaceVertex(Y, Q);
    g.ReplaceEdge(a, E + 2);
    g.ReplaceEdge(YO, E + 3);
    HandFrontOver(b, E, T);
}

bool MeshQuad::CloseSeam(int32_t a, int32_t b)
{
    const int32_t c = CommonVertex(a, b);
    if (c == InvalidIndex)
        return false;
    const int32_t pa = GetEdge(a).OtherVertex(c);
    const int32_t pb = GetEdge(b).OtherVertex(c);
    std::deque<int32_t> queue;
    bool traced = false;
    for (int run = 1; run <= 5 && !traced; ++run) {
        queue.clear();
        const bool ok = TraceSegment(pa, pb, queue);
        if (run == 5)
            return false;
        traced = ok;
    }
    int32_t r = InvalidIndex;
    if (queue.empty())
        r = FindEdge(pa, pb);
    else
        r = SwapCrossingEdges(queue, a, b, pa, pb);
    if (r == InvalidIndex || !GetEdge(r).HasVertex(pa) || !GetEdge(r).HasVertex(pb))
        return false;
    const int32_t open = OpenFace(a);
    if (open == InvalidIndex)
        return false;
    const int32_t atFirst = NextFrontEdge({ a, open }, 0).edge;
    const int32_t atSecond = NextFrontEdge({ a, open }, 1).edge;
    // The triangle beyond r in which r runs from -> to.
    const auto faceWhere = [this, r](int32_t from, int32_t to) {
        for (int i = 0; i < 2; ++i) {
            const int32_t f = GetEdge(r).faces[i];
            if (f == InvalidIndex || !GetFace(f).IsTriangle())
                continue;
            const int s = GetFace(f).SlotOfVertex(from);
            if (s >= 0 && GetFace(f).vertices[(s + 1) % 3] == to)
                return f;
        }
        return InvalidIndex;
    };
    // The quad a, the triangle beyond r, b (b next to a's first end or its second) closes the seam and
    // collapses onto r's merge position.
    const auto closeThrough = [&](int32_t from, int32_t to, bool bAtFirst) {
        const int32_t e = faceWhere(from, to);
        if (e == InvalidIndex)
            return false;
        const int p = GetFace(e).SlotOfEdge(r);
        Vector2 m;
        if (p < 0 || !MergePosition(GetFace(e).vertices[p], GetFace(e).vertices[(p + 1) % 3], m))
            return false;
        const QuadFace& fe = GetFace(e);
        const int32_t n1 = fe.edges[(p + 1) % 3];
        const int32_t n2 = fe.edges[(p + 2) % 3];
        const std::array<int32_t, 4> loop
            = bAtFirst ? std::array<int32_t, 4> { a, n1, n2, b } : std::array<int32_t, 4> { a, b, n1, n2 };
        if (FormQuad(loop) == InvalidIndex)
            return false;
        CollapseSeamQuad(FaceCount() - 1, bAtFirst ? 1 : 0, m);
        return true;
    };
    if (atFirst == b)
        return closeThrough(pb, pa, true);
    if (atSecond == b)
        return closeThrough(pa, pb, false);
    Check(false, __LINE__);
    return false;
}

void MeshQuad::CollapseSeamQuad(int32_t face, int k, const Vector2& position)
{
    const QuadFace q = GetFace(face);
    if (!Check(q.IsQuad(), __LINE__))
        return;
    const auto e = [&q](int i) {
        return q.edges[i % 4];
    };
    const auto v = [&q](int i) {
        return q.vertices[i % 4];
    };
    const int32_t K = v(k);
    const int32_t R = v(k + 2);
    const int32_t gone1 = e(k + 1);
    const int32_t gone2 = e(k + 2);
    for (int32_t edge : GetVertex(R).edges.Items())
        if (edge != gone1 && edge != gone2)
            GetVertex(K).AddEdge(edge);
    for (int32_t f : GetVertex(R).faces.Items())
        if (f != face)
            GetVertex(K).AddFace(f);
    GetVertex(K).faces.Erase(face);
    GetVertex(v(k + 1)).edges.Erase(gone1);
    GetVertex(v(k + 1)).faces.Erase(face);
    GetVertex(v(k + 3)).edges.Erase(gone2);
    GetVertex(v(k + 3)).faces.Erase(face);
    const int32_t F1 = FaceAcross(face, (k + 1) % 4);
    const int32_t F2 = FaceAcross(face, (k + 2) % 4);
    GetEdge(e(k)).ReplaceFace(face, F1);
    GetEdge(e(k + 3)).ReplaceFace(face, F2);
    if (F1 != InvalidIndex)
        GetFace(F1).ReplaceEdge(gone1, e(k));
    if (F2 != InvalidIndex)
        GetFace(F2).ReplaceEdge(gone2, e(k + 3));
    for (int32_t edge : GetVertex(R).edges.Items())
        if (edge != gone1 && edge != gone2)
            GetEdge(edge).ReplaceVertex(R, K);
    for (int32_t f : GetVertex(R).faces.Items()) {
        if (f == face)
            continue;
        Check(GetFace(f).SlotOfVertex(R) >= 0, __LINE__);
        GetFace(f).ReplaceVertex(R, K);
    }
    GetVertex(K).position = position;
    RemoveFrontEdge(e(0));
    if (IsFrontEdge(e(2))) {
        const int32_t t = k == 1 ? e(1) : e(3);
        if (IsFrontEdge(t)) {
            RemoveFrontEdge(t);
        } else {
            GetEdge(t).frontLevel = GetEdge(e(2)).frontLevel;
            if (GetEdge(t).heapIndex == InvalidIndex)
                PushFrontEdge(t);
            else
                UpdateFrontEdge(t);
        }
    }
    if (TouchesFixedEdge(R))
        MoveVertexIntoSlot(K, R);
    else
        GetVertex(R).alive = false;
    for (int32_t gone : { gone1, gone2 }) {
        QuadEdge& dead = GetEdge(gone);
        Check(!dead.fixed, __LINE__);
        dead.alive = false;
        dead.frontState = 0;
        dead.frontLevel = InvalidIndex;
    }
    GetFace(face).alive = false;
    for (int32_t edge : GetVertex(K).edges.Items())
        if (IsFrontEdge(edge))
            UpdateFrontState(edge);
}

void MeshQuad::MoveVertexIntoSlot(int32_t keep, int32_t slot)
{
    QuadVertex& r = GetVertex(slot);
    r.edges.Clear();
    r.faces.Clear();
    r.position = Position(keep);
    for (int32_t edge : GetVertex(keep).edges.Items()) {
        GetVertex(slot).AddEdge(edge);
        GetEdge(edge).ReplaceVertex(keep, slot);
    }
    for (int32_t f : GetVertex(keep).faces.Items()) {
        GetVertex(slot).AddFace(f);
        QuadFace& face = GetFace(f);
        if (face.alive && face.SlotOfVertex(keep) >= 0 && face.SlotOfVertex(slot) < 0)
            face.ReplaceVertex(keep, slot);
    }
    GetVertex(slot).alive = true;
    GetVertex(keep).alive = false;
}

} // namespace Tessaly
