// Table access and the small geometric and topological questions every remesher step asks.

#include "Common/KTMessage.h"
#include "Ingredient/Action/Geometry2D.h"
#include "Temp_Quad/MeshQuad.h"

#include <algorithm>
#include <cmath>

namespace Tessaly {

namespace {
const char* const kSource = "Temp_Quad/MeshQuad";

// A crossing x of the move line m0-m1 bounds the move of p on its side: towards m0 from below,
// towards m1 from above. With nearerOnly a bound already set is replaced only by a nearer one.
void BoundByCrossing(const Vector2& m0, const Vector2& m1, const Vector2& p, const Vector2& x, bool nearerOnly,
                     MoveBounds& out)
{
    const float d0 = Length(m0 - x);
    const float d1 = Length(m1 - x);
    const float a = Length(p - x);
    if (d0 < d1 && (!nearerOnly || a < std::fabs(out.lower)))
        out.lower = -a;
    else if (d0 > d1 && (!nearerOnly || a < out.upper))
        out.upper = a;
}
} // namespace

bool MeshQuad::Check(bool condition, int line)
{
    if (!condition) {
        broken = true;
        ktAssert(false, kSource, line);
    }
    return condition;
}

template<typename Record> Record& MeshQuad::RecordAt(std::deque<Record>& table, int32_t i, Record& scratch, int line)
{
    if (Check(i >= 0 && size_t(i) < table.size(), line))
        return table[size_t(i)];
    scratch = Record {};
    scratch.alive = false;
    return scratch;
}

QuadVertex& MeshQuad::GetVertex(int32_t i)
{
    return RecordAt(vertices, i, scratchVertex, __LINE__);
}

QuadFace& MeshQuad::GetFace(int32_t i)
{
    return RecordAt(faces, i, scratchFace, __LINE__);
}

QuadEdge& MeshQuad::GetEdge(int32_t i)
{
    return RecordAt(edges, i, scratchEdge, __LINE__);
}

int32_t MeshQuad::AddVertex(const Vector2& position)
{
    QuadVertex& v = vertices.emplace_back();
    v.position = position;
    return VertexCount() - 1;
}

int32_t MeshQuad::AddTriangle(int32_t a, int32_t b, int32_t c)
{
    QuadFace& f = faces.emplace_back();
    f.vertices[0] = a;
    f.vertices[1] = b;
    f.vertices[2] = c;
    const int32_t index = FaceCount() - 1;
    for (int32_t v : { a, b, c })
        GetVertex(v).AddFace(index);
    return index;
}

int32_t MeshQuad::FindEdge(int32_t a, int32_t b)
{
    for (int32_t e : GetVertex(a).edges.Items())
        if (GetEdge(e).OtherVertex(a) == b)
            return e;
    return InvalidIndex;
}

float MeshQuad::EdgeLength(int32_t edge)
{
    const QuadEdge& e = GetEdge(edge);
    if (e.vertices[0] == InvalidIndex || e.vertices[1] == InvalidIndex)
        return 0.0f;
    return Length(Position(e.vertices[1]) - Position(e.vertices[0]));
}

float MeshQuad::TriangleArea(int32_t face)
{
    const QuadFace& f = GetFace(face);
    if (!f.IsTriangle())
        return 0.0f;
    const Vector2 p0 = Position(f.vertices[0]);
    const Vector2 p1 = Position(f.vertices[1]);
    const Vector2 p2 = Position(f.vertices[2]);
    return std::fabs(Cross(p0 - p1, p2 - p1)) / 2.0f;
}

float MeshQuad::QuadArea(int32_t face)
{
    const QuadFace& f = GetFace(face);
    if (!f.IsQuad())
        return 0.0f;
    Vector2 p[4];
    for (int k = 0; k < 4; ++k)
        p[k] = Position(f.vertices[k]);
    float sum = 0.0f;
    for (int k = 0; k < 4; ++k) {
        const Vector2& prev = p[(k + 3) % 4];
        const Vector2& next = p[(k + 1) % 4];
        const float area = std::fabs(Cross(prev - p[k], next - p[k])) / 2.0f;
        sum += Cross(p[k] - prev, next - prev) > 0.0f ? area : -area;
    }
    return std::fabs(sum);
}

float MeshQuad::AngleBetweenEdges(int32_t vertex, int32_t a, int32_t b)
{
    const int32_t fa = GetEdge(a).OtherVertex(vertex);
    const int32_t fb = GetEdge(b).OtherVertex(vertex);
    if (!Check(fa != InvalidIndex && fb != InvalidIndex, __LINE__))
        return 10000000.0f;
    return AngleAtPoint2D(Position(vertex), Position(fa), Position(fb));
}

float MeshQuad::CornerAngle(int32_t face, int corner)
{
    const QuadFace& f = GetFace(face);
    if (f.IsTriangle() && corner >= 0 && corner < 3)
        return AngleBetweenEdges(f.vertices[corner], f.edges[corner], f.edges[(corner + 2) % 3]);
    if (!f.IsQuad() || corner < 0 || corner > 3)
        return 10000000.0f;
    const float d = AngleBetweenEdges(f.vertices[corner], f.edges[corner], f.edges[(corner + 3) % 4]);
    const Vector2 prev = Position(f.vertices[(corner + 3) % 4]);
    const Vector2 here = Position(f.vertices[corner]);
    const Vector2 next = Position(f.vertices[(corner + 1) % 4]);
    return Cross(here - prev, next - prev) <= 0.0f ? kFullTurn - d : d;
}

float MeshQuad::FrontAngle(int32_t a, int32_t b, bool outgoing)
{
    Check(IsFrontEdge(a) && IsFrontEdge(b), __LINE__);
    if (a == b)
        return kFullTurn;
    const int32_t v = CommonVertex(a, b);
    if (v == InvalidIndex || !Check(NextFrontEdgeAround(v, a, outgoing) == b, __LINE__))
        return 0.0f;
    float sum = 0.0f;
    int32_t c = a;
    // The walk met b above, so it ends within the triangles around v.
    for (size_t guard = 0; guard <= GetVertex(v).edges.Size() + 1; ++guard) {
        const int32_t d = TriangleEdgeAtVertex(v, c, outgoing);
        if (d == InvalidIndex)
            break;
        sum += AngleBetweenEdges(v, c, d);
        if (d == b)
            break;
        c = d;
    }
    return sum;
}

bool MeshQuad::IntersectEdge(const Vector2& p, const Vector2& q, int32_t edge, Vector2& out)
{
    const QuadEdge& e = GetEdge(edge);
    return IntersectSegmentsAt2D(p, q, Position(e.vertices[0]), Position(e.vertices[1]), out);
}

bool MeshQuad::IsFixedEdge(int32_t edge)
{
    if (edge == InvalidIndex)
        return false;
    const QuadEdge& e = GetEdge(edge);
    return e.alive && e.fixed;
}

bool MeshQuad::IsFrontEdge(int32_t edge)
{
    if (edge == InvalidIndex)
        return false;
    const QuadEdge& e = GetEdge(edge);
    return e.alive && e.frontLevel != InvalidIndex;
}

bool MeshQuad::TouchesFixedEdge(int32_t vertex)
{
    const QuadVertex& v = GetVertex(vertex);
    if (!v.alive)
        return false;
    return std::any_of(v.edges.begin(), v.edges.end(), [this](int32_t e) { return IsFixedEdge(e); });
}

bool MeshQuad::IsOnFront(int32_t vertex)
{
    const QuadVertex& v = GetVertex(vertex);
    if (!v.alive)
        return false;
    return std::any_of(v.edges.begin(), v.edges.end(), [this](int32_t e) { return IsFrontEdge(e); });
}

bool MeshQuad::QuadTouchesFront(int32_t face)
{
    const QuadFace& f = GetFace(face);
    if (!f.IsQuad())
        return false;
    return std::any_of(f.edges, f.edges + 4, [this](int32_t e) { return IsFrontEdge(e); });
}

bool MeshQuad::IsBetweenQuads(int32_t edge)
{
    const QuadEdge& e = GetEdge(edge);
    if (!e.alive)
        return false;
    for (int i = 0; i < 2; ++i) {
        if (e.faces[i] == InvalidIndex)
            continue;
        if (!GetFace(e.faces[i]).IsQuad())
            return false;
    }
    return true;
}

bool MeshQuad::IsSurroundedByQuads(int32_t vertex)
{
    const QuadVertex& v = GetVertex(vertex);
    if (!v.alive)
        return false;
    return std::all_of(v.edges.begin(), v.edges.end(), [this](int32_t e) { return IsBetweenQuads(e); });
}

bool MeshQuad::CanSwapEdge(int32_t edge)
{
    if (edge == InvalidIndex || IsFixedEdge(edge))
        return false;
    const QuadEdge e = GetEdge(edge);
    for (int i = 0; i < 2; ++i)
        if (e.faces[i] == InvalidIndex || !GetFace(e.faces[i]).IsTriangle())
            return false;
    for (int i = 0; i < 2; ++i) {
        const int32_t c = e.vertices[i];
        const int32_t in = IncomingFace(c, edge);
        const int32_t out = OutgoingFace(c, edge);
        if (in == InvalidIndex || out == InvalidIndex)
            return false;
        const QuadFace& fi = GetFace(in);
        const QuadFace& fo = GetFace(out);
        const int si = fi.SlotOfVertex(c);
        const int so = fo.SlotOfVertex(c);
        if (si < 0 || so < 0)
            return false;
        const Vector2 pc = Position(c);
        const Vector2 u = Position(fi.vertices[(si + 1) % 3]);
        const Vector2 w = Position(fo.vertices[(so + 2) % 3]);
        if (Cross(u - pc, w - pc) <= 0.0f)
            return false;
        if (std::fabs(Cross(pc - u, w - u)) / 2.0f < 0.001f * meanFixedEdgeLength)
            return false;
    }
    return true;
}

int32_t MeshQuad::CommonVertex(int32_t a, int32_t b)
{
    if (!Check(a != InvalidIndex && b != InvalidIndex, __LINE__))
        return InvalidIndex;
    const QuadEdge& ea = GetEdge(a);
    const QuadEdge& eb = GetEdge(b);
    if (ea.vertices[0] == eb.vertices[0] || ea.vertices[0] == eb.vertices[1])
        return ea.vertices[0];
    if (ea.vertices[1] == eb.vertices[0] || ea.vertices[1] == eb.vertices[1])
        return ea.vertices[1];
    return InvalidIndex;
}

int32_t MeshQuad::EdgeBetween(int32_t a, int32_t b)
{
    if (a == InvalidIndex || b == InvalidIndex || !GetVertex(a).alive || !GetVertex(b).alive)
        return InvalidIndex;
    return FindEdge(a, b);
}

int32_t MeshQuad::FaceOfFourEdges(int32_t e1, int32_t e2, int32_t e3, int32_t e4)
{
    for (int32_t e : { e1, e2, e3, e4 })
        if (e == InvalidIndex || !GetEdge(e).alive)
            return InvalidIndex;
    const QuadEdge first = GetEdge(e1);
    for (int i = 0; i < 2; ++i) {
        const int32_t f = first.faces[i];
        if (f == InvalidIndex)
            continue;
        if (GetEdge(e2).HasFace(f) && GetEdge(e3).HasFace(f) && GetEdge(e4).HasFace(f))
            return f;
    }
    return InvalidIndex;
}

int32_t MeshQuad::IncomingFace(int32_t vertex, int32_t edge)
{
    const QuadEdge& e = GetEdge(edge);
    const int32_t f = e.faces[0];
    if (f == InvalidIndex)
        return e.faces[1];
    const QuadFace& face = GetFace(f);
    const int i = face.SlotOfVertex(vertex);
    if (i < 0)
        return e.faces[1];
    const int n = face.CornerCount();
    const int32_t before = face.vertices[(i + n - 1) % n];
    return e.HasVertex(before) ? f : e.faces[1];
}

int32_t MeshQuad::OutgoingFace(int32_t vertex, int32_t edge)
{
    const QuadEdge& e = GetEdge(edge);
    return e.faces[0] != IncomingFace(vertex, edge) ? e.faces[0] : e.faces[1];
}

int32_t MeshQuad::EdgeBeforeInOutgoingFace(int32_t vertex, int32_t edge)
{
    const int32_t g = OutgoingFace(vertex, edge);
    if (g == InvalidIndex)
        return InvalidIndex;
    const QuadFace& f = GetFace(g);
    const int s = f.SlotOfEdge(edge);
    if (f.IsTriangle() && s >= 0)
        return f.edges[(s + 2) % 3];
    if (f.IsQuad() && s >= 0)
        return f.edges[(s + 3) % 4];
    Check(false, __LINE__);
    return InvalidIndex;
}

int32_t MeshQuad::FaceAcross(int32_t face, int slot)
{
    if (!Check(face != InvalidIndex && slot >= 0 && slot < 4, __LINE__))
        return InvalidIndex;
    const int32_t e = GetFace(face).edges[slot];
    if (!Check(e != InvalidIndex, __LINE__))
        return InvalidIndex;
    return GetEdge(e).OtherFace(face);
}

int32_t MeshQuad::OpenFace(int32_t edge)
{
    const QuadEdge& e = GetEdge(edge);
    bool usable[2];
    for (int i = 0; i < 2; ++i) {
        usable[i] = false;
        if (e.faces[i] != InvalidIndex) {
            const QuadFace& f = GetFace(e.faces[i]);
            usable[i] = f.IsTriangle() && !f.keptTriangle;
        }
    }
    if (!usable[0] && !usable[1])
        return InvalidIndex;
    if (usable[0] && !usable[1])
        return e.faces[0];
    if (!usable[0])
        return e.faces[1];
    return IncomingFace(e.vertices[0], edge);
}

FrontEdgeFace MeshQuad::NextFrontEdge(FrontEdgeFace pair, int end)
{
    FrontEdgeFace answer;
    const bool front = IsFrontEdge(pair.edge);
    Check(front && pair.face != InvalidIndex && GetFace(pair.face).IsTriangle(), __LINE__);
    if (!front || pair.face == InvalidIndex)
        return answer;
    const QuadFace& f = GetFace(pair.face);
    const int s = f.SlotOfEdge(pair.edge);
    if (!Check(s >= 0 && s < 3, __LINE__))
        return answer;
    const int32_t w = f.vertices[end == 0 ? s : (s + 1) % 3];
    int frontEdges = 0;
    for (int32_t e : GetVertex(w).edges)
        if (IsFrontEdge(e))
            ++frontEdges;
    if (frontEdges == 1) {
        answer = { pair.edge, GetEdge(pair.edge).OtherFace(pair.face) };
        Check(answer.face != InvalidIndex, __LINE__);
        return answer;
    }
    const int32_t g = NextFrontEdgeAround(w, pair.edge, end == 0);
    if (g == InvalidIndex)
        return answer;
    answer = { g, end == 0 ? IncomingFace(w, g) : OutgoingFace(w, g) };
    Check(answer.face != InvalidIndex, __LINE__);
    return answer;
}

int32_t MeshQuad::TriangleEdgeAtVertex(int32_t vertex, int32_t edge, bool outgoing)
{
    const int32_t d = outgoing ? OutgoingFace(vertex, edge) : IncomingFace(vertex, edge);
    if (d == InvalidIndex || !GetFace(d).IsTriangle())
        return InvalidIndex;
    const QuadFace& f = GetFace(d);
    const int s = f.SlotOfVertex(vertex);
    if (s < 0 || s > 2)
        return InvalidIndex;
    return outgoing ? f.edges[(s + 2) % 3] : f.edges[s];
}

int32_t MeshQuad::NextFrontEdgeAround(int32_t vertex, int32_t edge, bool outgoing)
{
    Check(IsFrontEdge(edge), __LINE__);
    int32_t current = edge;
    // A turn about a vertex passes each of its edges at most once.
    for (size_t guard = 0; guard <= GetVertex(vertex).edges.Size(); ++guard) {
        current = TriangleEdgeAtVertex(vertex, current, outgoing);
        if (current == InvalidIndex || IsFrontEdge(current))
            return current;
    }
    return InvalidIndex;
}

int32_t MeshQuad::FrontLoopLength(int32_t edge, bool unlimited)
{
    if (!IsFrontEdge(edge))
        return InvalidIndex;
    const FrontEdgeFace start { edge, OpenFace(edge) };
    if (start.face == InvalidIndex)
        return InvalidIndex;
    FrontEdgeFace pair = start;
    const int32_t limit = unlimited ? EdgeCount() + 1 : 4;
    for (int32_t count = 1; count <= limit; ++count) {
        pair = NextFrontEdge(pair, 1);
        if (pair.edge == InvalidIndex)
            return InvalidIndex;
        if (pair == start)
            return count;
    }
    return InvalidIndex;
}

int32_t MeshQuad::FrontChainLength(int32_t p, int32_t q, int32_t edge, bool unlimited)
{
    if (!IsFrontEdge(edge))
        return 0;
    const FrontEdgeFace start { edge, OpenFace(edge) };
    if (start.face == InvalidIndex)
        return InvalidIndex;
    const int32_t bound = EdgeCount() + 2;
    int32_t count = 0;
    int32_t target = InvalidIndex;
    FrontEdgeFace pair = start;
    for (;;) {
        ++count;
        const QuadFace& f = GetFace(pair.face);
        const int s = f.SlotOfEdge(pair.edge);
        if (s < 0)
            return InvalidIndex;
        const int32_t from = f.vertices[s];
        if (from == p) {
            target = q;
            break;
        }
        if (from == q) {
            target = p;
            break;
        }
        pair = NextFrontEdge(pair, 0);
        if (pair.edge == InvalidIndex || pair == start || count > bound)
            return InvalidIndex;
    }
    // The second walk counts the start edge again, so the count ends one above the chain's length.
    pair = start;
    for (;;) {
        ++count;
        const QuadFace& f = GetFace(pair.face);
        const int s = f.SlotOfEdge(pair.edge);
        if (s < 0)
            return InvalidIndex;
        if (f.vertices[(s + 1) % 3] == target)
            break;
        pair = NextFrontEdge(pair, 1);
        if (pair.edge == InvalidIndex || pair == start || count > bound)
            return InvalidIndex;
    }
    const int32_t length = count - 1;
    if (!unlimited && count > 4)
        return InvalidIndex;
    return length;
}

void MeshQuad::VertexMoveBounds(int32_t vertex, const Vector2& direction, MoveBounds& out)
{
    out = MoveBounds {};
    for (int32_t f : GetVertex(vertex).faces.Items()) {
        MoveBounds one;
        if (GetFace(f).IsTriangle())
            TriangleMoveBounds(vertex, f, direction, one);
        else if (GetFace(f).IsQuad())
            QuadMoveBounds(vertex, f, direction, one);
        else
            continue;
        out.lower = std::max(out.lower, one.lower);
        out.upper = std::min(out.upper, one.upper);
    }
}

bool MeshQuad::MergePosition(int32_t a, int32_t b, Vector2& out)
{
    out = {};
    Vector2 n = Position(b) - Position(a);
    float e = Length(n);
    if (e > 1e-5f)
        n /= e;
    else
        e = 0.0f;
    MoveBounds ba;
    MoveBounds bb;
    VertexMoveBounds(a, n, ba);
    VertexMoveBounds(b, n, bb);
    const float g = std::max(ba.lower, bb.lower + e);
    const float h = std::min(ba.upper, bb.upper + e);
    const bool fixedA = TouchesFixedEdge(a);
    const bool fixedB = TouchesFixedEdge(b);
    if (!(g < h) || (fixedA && fixedB))
        return false;
    const float L = meanFixedEdgeLength;
    // The triangles of the vertex that goes, tried with the vertex that stays in its place.
    const auto trianglesStayOpen = [this, L](int32_t goes, int32_t stays) {
        for (int32_t f : GetVertex(goes).faces.Items()) {
            QuadFace& face = GetFace(f);
            if (!face.IsTriangle())
                continue;
            if (!face.ReplaceVertex(goes, stays))
                continue;
            const float area = TriangleArea(f);
            face.ReplaceVertex(stays, goes);
            if (area <= 0.0001f * L)
                return false;
        }
        return true;
    };
    if (fixedA) {
        if (bb.lower + e > 0.01f * L || !trianglesStayOpen(b, a))
            return false;
        out = Position(a);
        return true;
    }
    if (!fixedB) {
        out = Position(a) + n * ((g + h) / 2.0f);
        return true;
    }
    if (e - ba.upper > 0.01f * L || !trianglesStayOpen(a, b))
        return false;
    out = Position(b);
    return true;
}

void MeshQuad::TriangleMoveBounds(int32_t vertex, int32_t face, const Vector2& direction, MoveBounds& out)
{
    out = MoveBounds {};
    const QuadFace& f = GetFace(face);
    const int c = f.SlotOfVertex(vertex);
    if (!Check(c >= 0 && c < 3, __LINE__))
        return;
    const float reach = 100.0f * meanFixedEdgeLength;
    const Vector2 p = Position(vertex);
    const Vector2 m0 = p - reach * direction;
    const Vector2 m1 = p + reach * direction;
    const Vector2 w = Position(f.vertices[(c + 1) % 3]);
    Vector2 u = Position(f.vertices[(c + 2) % 3]) - w;
    const float lu = Length(u);
    if (lu > 1e-5f)
        u /= lu;
    Vector2 x;
    if (IntersectSegmentsAt2D(m0, m1, w - reach * u, w + reach * u, x))
        BoundByCrossing(m0, m1, p, x, false, out);
}

void MeshQuad::QuadMoveBounds(int32_t vertex, int32_t face, const Vector2& direction, MoveBounds& out)
{
    out = MoveBounds {};
    const QuadFace& f = GetFace(face);
    const int c = f.SlotOfVertex(vertex);
    if (!Check(c >= 0 && c < 4, __LINE__))
        return;
    const float reach = 100.0f * meanFixedEdgeLength;
    const Vector2 p = Position(vertex);
    const Vector2 m0 = p - reach * direction;
    const Vector2 m1 = p + reach * direction;
    const Vector2 q1 = Position(f.vertices[(c + 1) % 4]);
    const Vector2 q2 = Position(f.vertices[(c + 2) % 4]);
    const Vector2 q3 = Position(f.vertices[(c + 3) % 4]);
    const bool convex = Cross(q2 - q1, q3 - q1) > 0.0f;
    Vector2 x;
    if (convex) {
        Vector2 g = q3 - q1;
        float span = Length(g);
        if (span > 1e-5f)
            g /= span;
        else
            span = 0.0f;
        if (IntersectSegmentsAt2D(m0, m1, q1 - reach * g, q1 + reach * g, x)) {
            const float s = Dot(x - q1, g);
            if (s < 0.0f || s > span) {
                BoundByCrossing(m0, m1, p, x, false, out);
                return;
            }
        }
    }
    const Vector2 ends[2][2] = { { q1, q2 }, { q2, q3 } };
    for (const auto& edge : ends) {
        Vector2 d = edge[1] - edge[0];
        const float ld = Length(d);
        if (ld > 1e-5f)
            d /= ld;
        const Vector2 from = convex ? edge[0] : edge[0] - reach * d;
        const Vector2 to = convex ? edge[1] : edge[0] + reach * d;
        if (IntersectSegmentsAt2D(m0, m1, from, to, x))
            BoundByCrossing(m0, m1, p, x, true, out);
    }
}

} // namespace Tessaly
