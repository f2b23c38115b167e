// Clean-up of the finished quad-dominant mesh: doublets, badly placed valence-3 corners and
// three-three edges, with smoothing sweeps between the passes.

#include "Common/KTMessage.h"
#include "Ingredient/Action/Geometry2D.h"
#include "Temp_Quad/MeshQuad.h"

#include <cmath>

namespace Tessaly {

void MeshQuad::FinalCleanup()
{
    // Each successful operation deletes a vertex, so no pass repeats more often than that.
    const int32_t bound = VertexCount() + 1;
    for (int32_t i = 0; i < bound && !broken && RemoveDoublets(); ++i) { }
    for (int32_t i = 0; i < bound && !broken && CollapseQuads(); ++i) { }
    for (int32_t i = 0; i < bound && !broken; ++i) {
        const bool doublets = RemoveDoublets();
        const bool threeThree = ReplaceThreeThreeEdges();
        const bool collapsed = CollapseQuads();
        SmoothAllVertices();
        if (!doublets && !threeThree && !collapsed)
            break;
    }
    SmoothAllVertices();
    SmoothAllVertices();
    Compact();
}

bool MeshQuad::RemoveDoublets()
{
    bool removed = false;
    for (int32_t x = 0; x < VertexCount(); ++x) {
        const QuadVertex& vx = GetVertex(x);
        if (!vx.alive || TouchesFixedEdge(x) || vx.edges.Size() != 2 || vx.faces.Size() != 2)
            continue;
        const int32_t F = vx.faces.At(0);
        const int32_t G = vx.faces.At(1);
        if (!GetFace(F).IsQuad() || !GetFace(G).IsQuad())
            continue;
        QuadFace& f = GetFace(F);
        const QuadFace g = GetFace(G);
        const int kF = f.SlotOfVertex(x);
        const int kG = g.SlotOfVertex(x);
        if (kF < 0 || kG < 0)
            continue;
        const int32_t a = g.vertices[(kG + 1) % 4];
        const int32_t o = g.vertices[(kG + 2) % 4];
        const int32_t b = g.vertices[(kG + 3) % 4];
        const int32_t xa = g.edges[kG];
        const int32_t bx = g.edges[(kG + 3) % 4];
        const int32_t ao = g.edges[(kG + 1) % 4];
        const int32_t ob = g.edges[(kG + 2) % 4];
        // The two quads must share both edges of x.
        if (f.SlotOfEdge(xa) < 0 || f.SlotOfEdge(bx) < 0 || f.SlotOfVertex(o) >= 0)
            continue;
        f.vertices[kF] = o;
        f.edges[kF] = ob;
        f.edges[(kF + 3) % 4] = ao;
        GetVertex(a).edges.Erase(xa);
        GetVertex(a).faces.Erase(G);
        GetVertex(o).faces.Erase(G);
        GetVertex(o).AddFace(F);
        GetVertex(b).edges.Erase(bx);
        GetVertex(b).faces.Erase(G);
        GetEdge(ao).ReplaceFace(G, F);
        GetEdge(ob).ReplaceFace(G, F);
        GetVertex(x).alive = false;
        DeleteEdge(xa);
        DeleteEdge(bx);
        GetFace(G).alive = false;
        removed = true;
    }
    return removed;
}

bool MeshQuad::CollapseQuads()
{
    bool collapsed = false;
    for (int32_t fi = 0; fi < FaceCount(); ++fi) {
        const QuadFace& f = GetFace(fi);
        if (!f.alive || f.IsTriangle() || !f.IsQuad())
            continue;
        size_t n[4];
        for (int i = 0; i < 4; ++i)
            n[i] = GetVertex(f.vertices[i]).edges.Size();
        for (int i = 0; i < 4; ++i) {
            if (n[i] != 3)
                continue;
            const size_t next = n[(i + 1) % 4];
            const size_t opposite = n[(i + 2) % 4];
            const size_t before = n[(i + 3) % 4];
            const bool ruleA = opposite == 3 && next > 3 && before > 3;
            const bool ruleB = opposite <= 4 && next >= 5 && before >= 5;
            const bool ruleC = std::fabs(CornerAngle(fi, (i + 2) % 4) - kStraightAngle) < 1e-5f;
            if (ruleA || ruleB || ruleC) {
                collapsed = CollapseQuad(fi, i) || collapsed;
                break;
            }
        }
    }
    return collapsed;
}

bool MeshQuad::CollapseQuad(int32_t face, int corner)
{
    const QuadFace f = GetFace(face);
    if (!f.IsQuad())
        return false;
    const bool fixedI = TouchesFixedEdge(f.vertices[corner]);
    const bool fixedOpposite = TouchesFixedEdge(f.vertices[(corner + 2) % 4]);
    if (fixedI && fixedOpposite)
        return false;
    const int c = fixedOpposite ? (corner + 2) % 4 : corner;
    int32_t V[4];
    int32_t E[4];
    for (int k = 0; k < 4; ++k) {
        V[k] = f.vertices[(c + k) % 4];
        E[k] = f.edges[(c + k) % 4];
    }
    const int32_t N1 = FaceAcross(face, (c + 1) % 4);
    const int32_t N2 = FaceAcross(face, (c + 2) % 4);
    if (IsFixedEdge(E[1]) || IsFixedEdge(E[2]))
        return false;
    // The corners between the merged pair must not already be joined some other way.
    if (V[1] == V[3])
        return false;
    Vector2 P;
    if (!MergePosition(V[0], V[2], P))
        return false;
    for (int32_t e : GetVertex(V[2]).edges.Items()) {
        if (e == E[1] || e == E[2])
            continue;
        GetVertex(V[0]).AddEdge(e);
        GetEdge(e).ReplaceVertex(V[2], V[0]);
    }
    GetVertex(V[0]).faces.Erase(face);
    for (int32_t g : GetVertex(V[2]).faces.Items())
        if (g != face)
            GetVertex(V[0]).AddFace(g);
    GetVertex(V[1]).edges.Erase(E[1]);
    GetVertex(V[1]).faces.Erase(face);
    GetVertex(V[3]).edges.Erase(E[2]);
    GetVertex(V[3]).faces.Erase(face);
    GetEdge(E[0]).ReplaceFace(face, N1);
    GetEdge(E[3]).ReplaceFace(face, N2);
    if (N1 != InvalidIndex && GetFace(N1).alive && GetFace(N1).SlotOfEdge(E[0]) < 0)
        GetFace(N1).ReplaceEdge(E[1], E[0]);
    if (N2 != InvalidIndex && GetFace(N2).alive && GetFace(N2).SlotOfEdge(E[3]) < 0)
        GetFace(N2).ReplaceEdge(E[2], E[3]);
    for (int32_t g : GetVertex(V[0]).faces.Items()) {
        QuadFace& face2 = GetFace(g);
        if (face2.alive && face2.SlotOfVertex(V[2]) >= 0 && face2.SlotOfVertex(V[0]) < 0)
            face2.ReplaceVertex(V[2], V[0]);
    }
    GetVertex(V[2]).alive = false;
    DeleteEdge(E[1]);
    DeleteEdge(E[2]);
    GetFace(face).alive = false;
    GetVertex(V[0]).position = P;
    return true;
}

bool MeshQuad::ReplaceThreeThreeEdges()
{
    bool replaced = false;
    for (int32_t e = 0; e < EdgeCount(); ++e) {
        const QuadEdge edge = GetEdge(e);
        if (!edge.alive)
            continue;
        const int32_t a = edge.vertices[0];
        const int32_t b = edge.vertices[1];
        if (TouchesFixedEdge(a) || TouchesFixedEdge(b) || !GetVertex(a).alive || !GetVertex(b).alive)
            continue;
        if (GetVertex(a).edges.Size() != 3 || GetVertex(b).edges.Size() != 3)
            continue;
        if (edge.faces[0] == InvalidIndex || edge.faces[1] == InvalidIndex || !GetFace(edge.faces[0]).IsQuad()
            || !GetFace(edge.faces[1]).IsQuad())
            continue;
        const int32_t g1 = EdgeBeforeInOutgoingFace(a, e);
        const int32_t g2 = g1 != InvalidIndex ? EdgeBeforeInOutgoingFace(a, g1) : InvalidIndex;
        const int32_t g3 = EdgeBeforeInOutgoingFace(b, e);
        const int32_t g4 = g3 != InvalidIndex ? EdgeBeforeInOutgoingFace(b, g3) : InvalidIndex;
        if (g1 == InvalidIndex || g2 == InvalidIndex || g3 == InvalidIndex || g4 == InvalidIndex)
            continue;
        const int32_t A1 = GetEdge(g1).OtherVertex(a);
        const int32_t A2 = GetEdge(g2).OtherVertex(a);
        const int32_t B1 = GetEdge(g3).OtherVertex(b);
        const int32_t B2 = GetEdge(g4).OtherVertex(b);
        const auto thirdFace = [&](int32_t v) {
            for (int32_t f : GetVertex(v).faces)
                if (f != edge.faces[0] && f != edge.faces[1])
                    return f;
            return InvalidIndex;
        };
        const int32_t Fa = thirdFace(a);
        const int32_t Fb = thirdFace(b);
        if (Fa == InvalidIndex || Fb == InvalidIndex || !GetFace(Fa).IsQuad() || !GetFace(Fb).IsQuad())
            continue;
        if (GetVertex(a).faces.Size() != 3 || GetVertex(b).faces.Size() != 3)
            continue;
        const std::array<int32_t, 4> farEnds { A1, A2, B1, B2 };
        bool valent = true;
        for (int32_t v : farEnds)
            valent = valent && v != InvalidIndex && GetVertex(v).edges.Size() > 2;
        if (!valent)
            continue;
        const size_t S0 = GetVertex(A1).edges.Size() + GetVertex(B1).edges.Size();
        const size_t S1 = GetVertex(A2).edges.Size() + GetVertex(B2).edges.Size();
        const float D0 = Length(Position(A1) - Position(B1));
        const float D1 = Length(Position(A2) - Position(B2));
        const int k = (S0 < S1 || (S0 == S1 && D0 < D1)) ? 0 : 1;
        const int32_t joinA = k == 0 ? A1 : A2;
        const int32_t joinB = k == 0 ? B1 : B2;
        // The new diagonal must not duplicate an edge that already joins the pair.
        if (joinA == joinB || FindEdge(joinA, joinB) != InvalidIndex)
            continue;
        ReplaceThreeThreeEdge(e, a, b, farEnds, { g1, g2, g3, g4 }, k, Fa, Fb);
        replaced = true;
    }
    return replaced;
}

void MeshQuad::ReplaceThreeThreeEdge(int32_t e, int32_t a, int32_t b, const std::array<int32_t, 4>& farEnds,
                                     const std::array<int32_t, 4>& spokes, int k, int32_t fa, int32_t fb)
{
    const auto [A1, A2, B1, B2] = farEnds;
    const auto [g1, g2, g3, g4] = spokes;
    const int32_t F0 = OutgoingFace(a, e);
    const int32_t F1 = IncomingFace(a, e);
    const int s0 = GetFace(F0).SlotOfEdge(e);
    const int s1 = GetFace(F1).SlotOfEdge(e);
    if (!Check(s0 >= 0 && s1 >= 0, __LINE__))
        return;
    const int32_t O0 = GetFace(F0).edges[(s0 + 2) % 4];
    const int32_t O1 = GetFace(F1).edges[(s1 + 2) % 4];
    QuadFace& faceA = GetFace(fa);
    QuadFace& faceB = GetFace(fb);
    const int pA = faceA.SlotOfVertex(A1);
    const int pB = faceB.SlotOfVertex(B1);
    if (!Check(pA >= 0 && pB >= 0, __LINE__))
        return;
    QuadEdge& edge = GetEdge(e);
    if (k == 0) {
        GetVertex(A1).edges.Erase(g1);
        GetVertex(A1).faces.Erase(F0);
        GetVertex(A1).AddEdge(e);
        GetVertex(A1).AddFace(fb);
        GetVertex(A2).edges.Erase(g2);
        GetVertex(A2).faces.Erase(F1);
        GetVertex(B1).edges.Erase(g3);
        GetVertex(B1).faces.Erase(F1);
        GetVertex(B1).AddEdge(e);
        GetVertex(B1).AddFace(fa);
        GetVertex(B2).edges.Erase(g4);
        GetVertex(B2).faces.Erase(F0);
        GetEdge(O0).ReplaceFace(F0, fb);
        GetEdge(O1).ReplaceFace(F1, fa);
        edge.SetVertices(A1, B1);
        edge.SetFaces(fa, fb);
        faceA.vertices[(pA + 3) % 4] = B1;
        faceA.edges[(pA + 2) % 4] = O1;
        faceA.edges[(pA + 3) % 4] = e;
        faceB.vertices[(pB + 3) % 4] = A1;
        faceB.edges[(pB + 2) % 4] = O0;
        faceB.edges[(pB + 3) % 4] = e;
    } else {
        GetVertex(A1).edges.Erase(g1);
        GetVertex(A1).faces.Erase(F0);
        GetVertex(A2).edges.Erase(g2);
        GetVertex(A2).faces.Erase(F1);
        GetVertex(A2).AddEdge(e);
        GetVertex(A2).AddFace(fb);
        GetVertex(B1).edges.Erase(g3);
        GetVertex(B1).faces.Erase(F1);
        GetVertex(B2).edges.Erase(g4);
        GetVertex(B2).faces.Erase(F0);
        GetVertex(B2).AddEdge(e);
        GetVertex(B2).AddFace(fa);
        GetEdge(O0).ReplaceFace(F0, fa);
        GetEdge(O1).ReplaceFace(F1, fb);
        edge.SetVertices(A2, B2);
        edge.SetFaces(fa, fb);
        faceA.vertices[(pA + 3) % 4] = B2;
        faceA.edges[(pA + 2) % 4] = e;
        faceA.edges[(pA + 3) % 4] = O0;
        faceB.vertices[(pB + 3) % 4] = A2;
        faceB.edges[(pB + 2) % 4] = e;
        faceB.edges[(pB + 3) % 4] = O1;
    }
    GetVertex(a).alive = false;
    GetVertex(b).alive = false;
    GetFace(F0).alive = false;
    GetFace(F1).alive = false;
    for (int32_t g : { g1, g2, g3, g4 })
        DeleteEdge(g);
}

} // namespace Tessaly
