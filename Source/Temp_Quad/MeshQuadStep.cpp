// One step of the advancing front: small loops, seams and transitions, or a regular quad built
// from the base edge, two side edges and a top edge.

#include "Ingredient/Action/Geometry2D.h"
#include "Temp_Quad/MeshQuad.h"

#include <cmath>
#include <set>

namespace Tessaly {

namespace {
constexpr float kSharpAngle = 0.31415924f;
} // namespace

void MeshQuad::Step()
{
    if (frontHeap.empty())
        return;
    int32_t top = frontHeap.front();
    const int32_t level = GetEdge(top).frontLevel;
    if (level != InvalidIndex && level > currentLevel) {
        OnLevelChange();
        if (frontHeap.empty())
            return;
        top = frontHeap.front();
    }
    currentLevel = GetEdge(top).frontLevel;
    const int32_t t = PopFrontEdge();
    if (t == InvalidIndex || GetEdge(t).frontLevel == InvalidIndex || !GetEdge(t).alive)
        return;
    // A front edge with nothing unmeshed beside it has nothing left to build on.
    if (OpenFace(t) == InvalidIndex) {
        RemoveFrontEdge(t);
        return;
    }
    bool done = false;
    bool failed = false;
    if (CloseSmallLoop(t) || (CleanAroundEdge(t) && CloseSmallLoop(t))) {
        done = true;
    } else if (OpenFace(t) == InvalidIndex) {
        RemoveFrontEdge(t);
        return;
    }
    int32_t n = InvalidIndex;
    const auto cleanPair = [this](int32_t a, int32_t b) {
        for (int32_t guard = 0; guard <= VertexCount() && !broken; ++guard) {
            const bool first = CleanAroundEdge(a);
            const bool second = CleanAroundEdge(b);
            if (!first && !second)
                break;
        }
    };
    if (!done && FindSeamNeighbour(t, n)) {
        const float d = EdgeLength(t);
        const float f = EdgeLength(n);
        cleanPair(n, t);
        bool ok = false;
        if (d >= 2.0f * f)
            ok = TransitionSeam(t, n);
        else if (0.5f * f >= d)
            ok = TransitionSeam(n, t);
        else
            ok = CloseSeam(t, n);
        failed = !ok;
        done = true;
    } else if (!done && FindTransitionNeighbour(t, n)) {
        const float d = EdgeLength(t);
        const float f = EdgeLength(n);
        cleanPair(n, t);
        const bool tFirst = d >= 2.5f * f || (f < 2.5f * d && d >= 2.5f * meanFixedEdgeLength);
        failed = !(tFirst ? TransitionSplit(t, n) : TransitionSplit(n, t));
        done = true;
    }
    if (!done) {
        QuadRequest request { t, InvalidIndex, InvalidIndex, InvalidIndex };
        SelectSideEdges(request);
        if (request[2] == InvalidIndex && !FindTopEdge(request)) {
            failed = true;
        } else if (request[1] == InvalidIndex || request[3] == InvalidIndex
                   || FormQuad({ request[0], request[1], request[2], request[3] }) == InvalidIndex) {
            failed = true;
        } else {
            UpdateFrontAfterQuad(request);
            SmoothQuadCorners(FaceCount() - 1);
            RefreshAroundQuad();
        }
    }
    QuadEdge& base = GetEdge(t);
    if (failed && base.alive && base.frontLevel != InvalidIndex && base.heapIndex == InvalidIndex) {
        RequeueFrontEdge(t);
    } else if (base.alive && base.frontLevel != InvalidIndex && base.heapIndex == InvalidIndex) {
        // The step made something but left the edge on the front: it is taken up again.
        if (OpenFace(t) != InvalidIndex)
            PushFrontEdge(t);
        else
            RemoveFrontEdge(t);
    }
}

void MeshQuad::OnLevelChange()
{
    for (int32_t v = 0; v < VertexCount(); ++v)
        if (!IsOnFront(v))
            SmoothVertex(v, false);
    for (int32_t v = 0; v < VertexCount(); ++v)
        for (int pass = 0; pass < 3; ++pass)
            SmoothFrontVertex(v);
    for (int32_t e = 0; e < EdgeCount(); ++e)
        UpdateFrontState(e);
}

int32_t MeshQuad::OpenFaceOfSideEdge(int32_t edge)
{
    if (!Check(IsFrontEdge(edge), __LINE__))
        return InvalidIndex;
    const int32_t state = GetEdge(edge).frontState;
    if (state == 0 || state == 3)
        return InvalidIndex;
    return OpenFace(edge);
}

bool MeshQuad::FindSeamNeighbour(int32_t edge, int32_t& neighbour)
{
    neighbour = InvalidIndex;
    const int32_t f = OpenFaceOfSideEdge(edge);
    if (f == InvalidIndex)
        return false;
    for (int end = 0; end < 2; ++end) {
        const int32_t other = NextFrontEdge({ edge, f }, end).edge;
        if (other == InvalidIndex || IsFixedEdge(edge) || IsFixedEdge(other))
            continue;
        const float opening = FrontAngle(edge, other, end == 0);
        if (!(opening <= kSharpAngle))
            continue;
        neighbour = other;
        return true;
    }
    return false;
}

bool MeshQuad::FindTransitionNeighbour(int32_t edge, int32_t& neighbour)
{
    neighbour = InvalidIndex;
    const int32_t f = OpenFaceOfSideEdge(edge);
    if (f == InvalidIndex)
        return false;
    const int32_t state = GetEdge(edge).frontState;
    const int32_t other = NextFrontEdge({ edge, f }, state == 2 ? 0 : 1).edge;
    if (other == InvalidIndex || IsFixedEdge(edge) || IsFixedEdge(other))
        return false;
    const float lE = EdgeLength(edge);
    const float lN = EdgeLength(other);
    const float L = meanFixedEdgeLength;
    if (lE >= 2.5f * lN || lN >= 2.5f * lE || lE >= 2.5f * L || lN >= 2.5f * L) {
        neighbour = other;
        return true;
    }
    return false;
}

bool MeshQuad::IsSideEdgeAcceptable(int32_t base, int32_t side, int32_t loopLength)
{
    const int32_t c = CommonVertex(base, side);
    if (c == InvalidIndex)
        return false;
    const int32_t u = GetEdge(base).OtherVertex(c);
    const int32_t w = GetEdge(side).OtherVertex(c);
    if (!IsOnFront(w) || IsFrontEdge(side))
        return true;
    const int32_t k = FrontChainLength(u, w, base, true);
    return !(k != InvalidIndex && loopLength % 2 == 0 && k % 2 == 1);
}

void MeshQuad::SelectSideEdges(QuadRequest& request)
{
    const int32_t E = request[0];
    const int32_t f = OpenFace(E);
    if (f == InvalidIndex) {
        request[1] = request[3] = InvalidIndex;
        return;
    }
    const int32_t NA = NextFrontEdge({ E, f }, 0).edge;
    const int32_t NB = NextFrontEdge({ E, f }, 1).edge;
    const int slotE = GetFace(f).SlotOfEdge(E);
    if (NA == InvalidIndex || NB == InvalidIndex || slotE < 0) {
        request[1] = request[3] = InvalidIndex;
        return;
    }
    const int32_t A = NA == E ? GetFace(f).vertices[slotE] : CommonVertex(E, NA);
    const int32_t B = NB == E ? GetFace(f).vertices[(slotE + 1) % 3] : CommonVertex(E, NB);
    if (A == InvalidIndex || B == InvalidIndex) {
        request[1] = request[3] = InvalidIndex;
        return;
    }
    const Vector2 d = Position(B) - Position(A);
    const float e = Length(d);
    Vector2 n { -d.y, d.x };
    if (e > 1e-5f)
        n /= e;
    const int32_t X = FrontLoopLength(E, true);
    const float L = meanFixedEdgeLength;
    {
        const int32_t state = GetEdge(E).frontState;
        if (state == 2 || state == 3)
            request[3] = NA;
        if (state == 1 || state == 3)
            request[1] = NB;
    }
    for (int end = 0; end < 2; ++end) {
        const int32_t Q = end == 0 ? A : B;
        const int own = end == 0 ? 3 : 1;
        const int other = end == 0 ? 1 : 3;
        const int32_t otherEnd = end == 0 ? B : A;
        const int32_t state = GetEdge(E).frontState;
        if (end == 0 && (state == 2 || state == 3))
            continue;
        if (end == 1 && state % 2 == 1)
            continue;
        const Vector2 pq = Position(Q);
        const Vector2 target = pq + n;
        std::vector<int32_t> candidates;
        for (int32_t v : GetVertex(Q).edges)
            if (v != E && !IsBetweenQuads(v))
                candidates.push_back(v);
        bool endDone = false;
        if (state != 0 && request[size_t(other)] != InvalidIndex) {
            const int32_t R = request[size_t(other)];
            const int32_t S = GetEdge(R).OtherVertex(otherEnd);
            for (int32_t V : candidates) {
                const int32_t W = GetEdge(V).OtherVertex(Q);
                if (!IsOnFront(W))
                    continue;
                const int32_t c = FrontChainLength(Q, W, E, false);
                const int32_t W2 = S != InvalidIndex ? EdgeBetween(S, W) : InvalidIndex;
                if ((X != InvalidIndex && X % 2 == 0 && c == 3)
                    || (W2 != InvalidIndex && FaceOfFourEdges(E, W2, V, R) == InvalidIndex)) {
                    request[size_t(own)] = V;
                    endDone = true;
                    break;
                }
            }
        }
        if (endDone)
            continue;
        float amin = 10000000.0f;
        int32_t best = InvalidIndex;
        for (int32_t V : candidates) {
            const float angle = AngleAtPoint2D(pq, Position(GetEdge(V).OtherVertex(Q)), target);
            if (angle < amin) {
                amin = angle;
                best = V;
            }
        }
        if (amin <= kSharpAngle) {
            request[size_t(own)] = best;
            continue;
        }
        const Vector2 far = pq + 10000.0f * n;
        int32_t G = InvalidIndex;
        int32_t K = InvalidIndex;
        int k = 0;
        for (int32_t face : GetVertex(Q).faces) {
            const QuadFace& g = GetFace(face);
            if (g.IsQuad() || !g.IsTriangle())
                continue;
            k = g.SlotOfVertex(Q);
            const int32_t opposite = g.edges[(k + 1) % 3];
            if (opposite == InvalidIndex)
                continue;
            const QuadEdge& oe = GetEdge(opposite);
            if (SegmentsCrossInside2D(pq, far, Position(oe.vertices[0]), Position(oe.vertices[1]))) {
                G = face;
                K = opposite;
                break;
            }
        }
        if (G == InvalidIndex) {
            request[1] = request[3] = InvalidIndex;
            return;
        }
        const int32_t H = FaceAcross(G, (k + 1) % 3);
        Vector2 P;
        IntersectSegmentsAt2D(pq, far, Position(GetEdge(K).vertices[0]), Position(GetEdge(K).vertices[1]), P);
        if (H != InvalidIndex && GetFace(H).IsTriangle()) {
            const QuadFace& h = GetFace(H);
            const int ks = h.SlotOfEdge(K);
            const int32_t Z = ks >= 0 ? h.vertices[(ks + 2) % 3] : InvalidIndex;
            if (Z != InvalidIndex) {
                const Vector2 pz = Position(Z);
                const double dx = double(pz.x) - double(pq.x);
                const double dy = double(pz.y) - double(pq.y);
                if (std::sqrt(dx * dx + dy * dy) <= 1.2 * double(L) && SwapDiagonal(K)) {
                    if (AngleAtPoint2D(pq, pz, target) < amin) {
                        request[size_t(own)] = K;
                        continue;
                    }
                    SwapDiagonal(K);
                }
            }
        }
        request[size_t(own)] = InvalidIndex;
        if (!(end == 1 && K == request[3])) {
            request[size_t(own)] = SplitEdge(Q, K, P);
            if (request[size_t(own)] != InvalidIndex)
                continue;
        }
        if (IsFrontEdge(K) && TakeFrontEdgeAsTop(A, B, K, request))
            return;
        request[size_t(own)] = best;
        if (best != InvalidIndex && IsFrontEdge(best)) {
            int32_t& s = GetEdge(E).frontState;
            if (end == 0 && s < 2)
                s += 2;
            else if (end == 1 && (s == 0 || s == 2))
                s += 1;
        }
    }
    if (request[1] == InvalidIndex || request[3] == InvalidIndex)
        return;
    const auto shortOrFront = [&](int32_t side) {
        return IsFrontEdge(side) || double(EdgeLength(side)) <= 1.2 * double(L);
    };
    if (CommonVertex(request[1], request[3]) == InvalidIndex && IsSideEdgeAcceptable(E, request[1], X)
        && IsSideEdgeAcceptable(E, request[3], X) && shortOrFront(request[1]) && shortOrFront(request[3]))
        return;
    const int32_t state = GetEdge(E).frontState;
    if (state == 3) {
        request[1] = request[3] = InvalidIndex;
        return;
    }
    const float l3 = EdgeLength(request[3]);
    const float l1 = EdgeLength(request[1]);
    const int slot = (state == 1 || (state == 0 && l3 >= l1)) ? 3 : 1;
    const int32_t S = request[size_t(slot)];
    const QuadEdge& se = GetEdge(S);
    const Vector2 middle = (Position(se.vertices[0]) + Position(se.vertices[1])) * 0.5f;
    const int32_t c = CommonVertex(E, S);
    request[size_t(slot)] = c != InvalidIndex ? SplitEdge(c, S, middle) : InvalidIndex;
}

int32_t MeshQuad::SplitEdge(int32_t a, int32_t b, const Vector2& p)
{
    if (IsFixedEdge(b) || !GetEdge(b).alive)
        return InvalidIndex;
    const int32_t F0 = GetEdge(b).faces[0];
    const int32_t F1 = GetEdge(b).faces[1];
    if (F0 == InvalidIndex || F1 == InvalidIndex || !GetFace(F0).IsTriangle() || !GetFace(F1).IsTriangle())
        return InvalidIndex;
    const auto apexSlot = [this, b](int32_t face) {
        const QuadFace& f = GetFace(face);
        for (int i = 0; i < 3; ++i)
            if (!GetEdge(b).HasVertex(f.vertices[i]))
                return i;
        return -1;
    };
    const int s0 = apexSlot(F0);
    const int s1 = apexSlot(F1);
    if (s0 < 0 || s1 < 0)
        return InvalidIndex;
    const int32_t apex0 = GetFace(F0).vertices[s0];
    const int32_t M = GetFace(F0).vertices[(s0 + 1) % 3];
    const int32_t N = GetFace(F0).vertices[(s0 + 2) % 3];
    const int32_t apex1 = GetFace(F1).vertices[s1];
    if (GetFace(F1).vertices[(s1 + 1) % 3] != N || GetFace(F1).vertices[(s1 + 2) % 3] != M)
        return InvalidIndex;
    // Edges N -> apex0 in F0 and apex1 -> N in F1.
    const int32_t nApex0 = GetFace(F0).edges[(s0 + 2) % 3];
    const int32_t apex1N = GetFace(F1).edges[s1];
    const int32_t w = AddVertex(p);
    const int32_t e0 = EdgeCount();
    const int32_t e1 = e0 + 1;
    const int32_t e2 = e0 + 2;
    const int32_t c0 = FaceCount();
    const int32_t c1 = c0 + 1;
    QuadEdge& E0 = edges.emplace_back();
    E0.SetVertices(N, w);
    E0.SetFaces(c0, c1);
    QuadEdge& E1 = edges.emplace_back();
    E1.SetVertices(apex0, w);
    E1.SetFaces(F0, c0);
    QuadEdge& E2 = edges.emplace_back();
    E2.SetVertices(apex1, w);
    E2.SetFaces(F1, c1);
    QuadFace& C0 = faces.emplace_back();
    C0.vertices[0] = apex0;
    C0.vertices[1] = w;
    C0.vertices[2] = N;
    C0.edges[0] = e1;
    C0.edges[1] = e0;
    C0.edges[2] = nApex0;
    QuadFace& C1 = faces.emplace_back();
    C1.vertices[0] = w;
    C1.vertices[1] = apex1;
    C1.vertices[2] = N;
    C1.edges[0] = e2;
    C1.edges[1] = apex1N;
    C1.edges[2] = e0;
    GetEdge(b).SetVertices(M, w);
    QuadFace& f0 = GetFace(F0);
    f0.vertices[(s0 + 2) % 3] = w;
    f0.edges[(s0 + 2) % 3] = e1;
    QuadFace& f1 = GetFace(F1);
    f1.vertices[(s1 + 1) % 3] = w;
    f1.edges[s1] = e2;
    GetEdge(nApex0).ReplaceFace(F0, c0);
    GetEdge(apex1N).ReplaceFace(F1, c1);
    QuadVertex& vw = GetVertex(w);
    for (int32_t e : { b, e0, e1, e2 })
        vw.AddEdge(e);
    for (int32_t f : { F0, F1, c0, c1 })
        vw.AddFace(f);
    GetVertex(apex0).AddEdge(e1);
    GetVertex(apex0).AddFace(c0);
    GetVertex(apex1).AddEdge(e2);
    GetVertex(apex1).AddFace(c1);
    QuadVertex& vn = GetVertex(N);
    vn.edges.Erase(b);
    vn.faces.Erase(F0);
    vn.faces.Erase(F1);
    vn.AddEdge(e0);
    vn.AddFace(c0);
    vn.AddFace(c1);
    if (a == apex0)
        return e1;
    if (a == apex1)
        return e2;
    if (a == M)
        return b;
    if (a == N)
        return e0;
    return InvalidIndex;
}

bool MeshQuad::TakeFrontEdgeAsTop(int32_t endA, int32_t endB, int32_t frontEdge, QuadRequest& request)
{
    const QuadEdge k = GetEdge(frontEdge);
    std::vector<int32_t> la;
    std::vector<int32_t> lb;
    for (int32_t e : GetVertex(endA).edges)
        if (k.HasVertex(GetEdge(e).OtherVertex(endA)))
            la.push_back(e);
    for (int32_t e : GetVertex(endB).edges)
        if (k.HasVertex(GetEdge(e).OtherVertex(endB)))
            lb.push_back(e);
    for (int32_t a : la)
        for (int32_t b : lb)
            if (CommonVertex(a, b) == InvalidIndex) {
                request[3] = a;
                request[1] = b;
                request[2] = frontEdge;
                return true;
            }
    return false;
}

bool MeshQuad::FindTopEdge(QuadRequest& request)
{
    if (request[1] == InvalidIndex || request[3] == InvalidIndex)
        return false;
    const int32_t c3 = CommonVertex(request[0], request[3]);
    const int32_t c1 = CommonVertex(request[0], request[1]);
    if (c3 == InvalidIndex || c1 == InvalidIndex)
        return false;
    const int32_t t3 = GetEdge(request[3]).OtherVertex(c3);
    const int32_t t1 = GetEdge(request[1]).OtherVertex(c1);
    if (t3 == InvalidIndex || t1 == InvalidIndex || t3 == t1)
        return false;
    std::deque<int32_t> queue;
    for (int run = 1; run <= 5; ++run) {
        queue.clear();
        const bool ok = TraceSegment(t3, t1, queue);
        if (run == 5 || broken)
            return false;
        if (!ok)
            continue;
        if (queue.empty()) {
            request[2] = FindEdge(t3, t1);
            return request[2] != InvalidIndex;
        }
        request[2] = SwapCrossingEdges(queue, request[3], request[1], t3, t1);
        return request[2] != InvalidIndex;
    }
    return false;
}

void MeshQuad::UpdateFrontAfterQuad(const QuadRequest& request)
{
    const int32_t level = GetEdge(request[0]).frontLevel;
    for (int slot = 0; slot < 4; ++slot) {
        const int32_t s = request[size_t(slot)];
        if (OpenFace(s) == InvalidIndex) {
            RemoveFrontEdge(s);
        } else if (slot == 0) {
            if (GetEdge(s).heapIndex == InvalidIndex)
                SetFrontLevel(s, level);
        } else if (!IsFrontEdge(s)) {
            if (GetEdge(s).heapIndex == InvalidIndex) {
                SetFrontLevel(s, level + 1);
            } else {
                GetEdge(s).frontLevel = level + 1;
                UpdateFrontEdge(s);
            }
        }
    }
    std::set<int32_t> around;
    const QuadFace last = GetFace(FaceCount() - 1);
    for (int k = 0; k < 4; ++k)
        for (int32_t e : GetVertex(last.vertices[k]).edges)
            if (IsFrontEdge(e))
                around.insert(e);
    for (int32_t e : around)
        UpdateFrontState(e);
}

void MeshQuad::RefreshAroundQuad()
{
    const int32_t g = FaceCount() - 1;
    const QuadFace quad = GetFace(g);
    for (int k = 0; k < 4; ++k)
        if (IsSurroundedByQuads(quad.vertices[k]))
            SmoothVertex(quad.vertices[k], false);
    for (int k = 0; k < 4; ++k) {
        const int32_t open = OpenFace(quad.edges[k]);
        if (open == InvalidIndex)
            continue;
        const QuadFace& t = GetFace(open);
        const int s = t.SlotOfEdge(quad.edges[k]);
        if (s >= 0)
            SmoothVertex(t.vertices[(s + 2) % 3], false);
    }
    for (int k = 0; k < 4; ++k) {
        const int32_t a = quad.edges[k];
        if (!IsFrontEdge(a))
            continue;
        UpdateFrontState(a);
        for (int end = 0; end < 2; ++end) {
            FrontEdgeFace pair { a, OpenFace(a) };
            for (int stepCount = 0; stepCount < 2; ++stepCount) {
                if (pair.face == InvalidIndex || !IsFrontEdge(pair.edge))
                    break;
                pair = NextFrontEdge(pair, end);
                if (pair.edge == InvalidIndex)
                    break;
                UpdateFrontState(pair.edge);
            }
        }
    }
}

bool MeshQuad::CloseSmallLoop(int32_t edge)
{
    const int32_t m = FrontLoopLength(edge, false);
    if (m != 3 && m != 4)
        return false;
    std::array<int32_t, 4> loop { edge, InvalidIndex, InvalidIndex, InvalidIndex };
    FrontEdgeFace pair { edge, OpenFace(edge) };
    for (int i = 1; i < m; ++i) {
        pair = NextFrontEdge(pair, 1);
        if (pair.edge == InvalidIndex)
            return false;
        loop[size_t(i)] = pair.edge;
    }
    const auto leaveIfClosed = [this](int32_t e) {
        if (OpenFace(e) == InvalidIndex)
            RemoveFrontEdge(e);
    };
    const auto refreshLoop = [this, edge, m, &loop]() {
        for (int i = 0; i < m; ++i) {
            UpdateFrontState(loop[size_t(i)]);
            if (loop[size_t(i)] == edge && IsFrontEdge(edge) && GetEdge(edge).heapIndex == InvalidIndex)
                PushFrontEdge(edge);
        }
    };
    if (m == 3) {
        const int32_t c0 = CommonVertex(loop[0], loop[2]);
        const int32_t c1 = CommonVertex(loop[1], loop[0]);
        const int32_t c2 = CommonVertex(loop[2], loop[1]);
        if (c0 == InvalidIndex || c1 == InvalidIndex || c2 == InvalidIndex)
            return false;
        if (Cross(Position(c1) - Position(c0), Position(c2) - Position(c0)) <= 0.0f)
            return false;
        const int32_t t = FormTriangle({ loop[0], loop[1], loop[2] });
        if (t == InvalidIndex) {
            SetFrontLevel(edge, GetEdge(edge).frontLevel + 1);
            return true;
        }
        if (GetFace(t).keptTriangle)
            return false;
        GetFace(t).keptTriangle = true;
        for (int i = 0; i < 3; ++i)
            leaveIfClosed(loop[size_t(i)]);
        refreshLoop();
        return true;
    }
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (loop[size_t(i)] == loop[size_t(j)])
                return false;
    int32_t behind[4];
    for (int i = 0; i < 4; ++i)
        behind[i] = GetEdge(loop[size_t(i)]).OtherFace(OpenFace(loop[size_t(i)]));
    if (behind[0] != InvalidIndex && behind[0] == behind[1] && behind[1] == behind[2] && behind[2] == behind[3])
        return false;
    int32_t c[4];
    for (int i = 0; i < 4; ++i) {
        c[i] = CommonVertex(loop[size_t(i)], loop[size_t((i + 3) % 4)]);
        if (c[i] == InvalidIndex)
            return false;
    }
    int reflex = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector2 ci = Position(c[i]);
        if (Cross(Position(c[(i + 1) % 4]) - ci, Position(c[(i + 2) % 4]) - ci) <= 0.0f)
            ++reflex;
    }
    if (reflex >= 2)
        return false;
    const int32_t q = FormQuad(loop);
    if (q == InvalidIndex) {
        RequeueFrontEdge(edge);
        return true;
    }
    for (int i = 0; i < 4; ++i)
        leaveIfClosed(loop[size_t(i)]);
    refreshLoop();
    for (int k = 0; k < 4; ++k) {
        const int32_t v = GetFace(q).vertices[k];
        if (v != InvalidIndex && IsSurroundedByQuads(v))
            SmoothVertex(v, false);
    }
    return true;
}

} // namespace Tessaly
