// Vertex smoothing behind and on the front, and the diagonal swap of two triangles.

#include "Ingredient/Action/Geometry2D.h"
#include "Temp_Quad/MeshQuad.h"

#include <algorithm>
#include <cmath>

namespace Tessaly {

namespace {
// Angle of a direction measured from the x axis, 0 to 2 pi.
float DirectionAngle(const Vector2& d)
{
    const float l = Length(d);
    float a = l > 1e-5f ? std::acos(std::clamp(d.x / l, -1.0f, 1.0f)) : std::acos(std::clamp(d.x, -1.0f, 1.0f));
    if (d.y < 0.0f)
        a = kFullTurn - a;
    return a;
}

Vector2 Normalised(const Vector2& d)
{
    const float l = Length(d);
    return l > 1e-5f ? d / l : d;
}
} // namespace

void MeshQuad::SmoothVertex(int32_t vertex, bool allowFront)
{
    const QuadVertex& v = GetVertex(vertex);
    if (!v.alive || TouchesFixedEdge(vertex) || (!allowFront && IsOnFront(vertex)) || v.edges.Empty())
        return;
    Vector2 target;
    for (int32_t e : v.edges)
        target += Position(GetEdge(e).OtherVertex(vertex));
    target /= float(v.edges.Size());
    const Vector2 old = v.position;
    const float s = Length(target - old);
    if (s < 1e-5f)
        return;
    const Vector2 u = (target - old) / s;
    MoveBounds bounds;
    VertexMoveBounds(vertex, u, bounds);
    const float M = meanFixedEdgeLength;
    if (bounds.upper - s > 0.01f * M) {
        GetVertex(vertex).position = target;
    } else {
        const float r = bounds.upper - 0.02f * M;
        if (r <= 0.0f)
            return;
        GetVertex(vertex).position = old + r * u;
    }
    RestoreIfDegenerate(vertex, old);
}

void MeshQuad::SmoothAllVertices()
{
    for (int32_t v = 0; v < VertexCount(); ++v)
        SmoothVertex(v, true);
}

void MeshQuad::RestoreIfDegenerate(int32_t vertex, const Vector2& oldPosition)
{
    for (int32_t f : GetVertex(vertex).faces.Items()) {
        const QuadFace& face = GetFace(f);
        float area = 0.0f;
        float longest = 0.0f;
        if (face.IsTriangle() || face.IsQuad()) {
            area = face.IsTriangle() ? TriangleArea(f) : QuadArea(f);
            for (int k = 0; k < face.CornerCount(); ++k)
                longest = std::max(longest, EdgeLength(face.edges[k]));
        }
        if (area <= 0.05f * longest) {
            GetVertex(vertex).position = oldPosition;
            return;
        }
    }
}

void MeshQuad::SmoothFrontVertex(int32_t vertex)
{
    if (TouchesFixedEdge(vertex) || !IsOnFront(vertex) || GetVertex(vertex).faces.Size() <= 2)
        return;
    int quadCount = 0;
    for (int32_t f : GetVertex(vertex).faces)
        quadCount += GetFace(f).IsQuad() ? 1 : 0;
    if (quadCount != 2) {
        SmoothVertex(vertex, true);
        return;
    }
    int32_t spine = InvalidIndex;
    for (int32_t e : GetVertex(vertex).edges) {
        const QuadEdge& edge = GetEdge(e);
        if (edge.alive && edge.fixed)
            continue;
        if (edge.faces[0] != InvalidIndex && edge.faces[1] != InvalidIndex && GetFace(edge.faces[0]).IsQuad()
            && GetFace(edge.faces[1]).IsQuad()) {
            spine = e;
            break;
        }
    }
    if (spine == InvalidIndex)
        return;
    const int32_t w = GetEdge(spine).OtherVertex(vertex);
    if (GetVertex(vertex).faces.Size() == 3) {
        int32_t triangle = InvalidIndex;
        for (int32_t f : GetVertex(vertex).faces)
            if (GetFace(f).IsTriangle()) {
                triangle = f;
                break;
            }
        if (!Check(triangle != InvalidIndex, __LINE__))
            return;
        const int corner = GetFace(triangle).SlotOfVertex(vertex);
        SwapDiagonal(GetFace(triangle).edges[(corner + 1) % 3]);
    }
    Vector2 iso;
    for (int i = 0; i < 2; ++i) {
        const QuadFace& q = GetFace(GetEdge(spine).faces[i]);
        if (!q.IsQuad())
            return;
        const int b = q.SlotOfVertex(vertex);
        iso += 0.5f
            * (Position(q.vertices[(b + 1) % 4]) + Position(q.vertices[(b + 3) % 4])
               - Position(q.vertices[(b + 2) % 4]));
    }
    if (Length(iso - Position(w)) <= 1e-5f)
        return;
    const Vector2 dI = iso - Position(vertex);
    int32_t m[2] = { InvalidIndex, InvalidIndex };
    int found = 0;
    for (int32_t e : GetVertex(vertex).edges) {
        const QuadEdge& edge = GetEdge(e);
        if (edge.faces[0] == InvalidIndex || edge.faces[1] == InvalidIndex)
            continue;
        const QuadFace& f0 = GetFace(edge.faces[0]);
        const QuadFace& f1 = GetFace(edge.faces[1]);
        if ((f0.IsTriangle() && f1.IsQuad()) || (f0.IsQuad() && f1.IsTriangle())) {
            if (found < 2)
                m[found] = edge.OtherVertex(vertex);
            ++found;
        }
    }
    if (!Check(found == 2, __LINE__))
        return;
    const Vector2 pw = Position(w);
    const Vector2 m1 = Position(m[0]);
    const Vector2 m2 = Position(m[1]);
    const auto fromAngle = [](float a) {
        return Vector2 { std::cos(a), std::sin(a) };
    };
    Vector2 hit;
    Vector2 b = fromAngle((DirectionAngle(Normalised(m1 - pw)) + DirectionAngle(Normalised(m2 - pw))) / 2.0f);
    if (!IntersectSegmentsAt2D(pw, pw + 1000.0f * b, m1, m2, hit))
        b = -b;
    Vector2 g = fromAngle((DirectionAngle(b) + DirectionAngle(Normalised(Position(vertex) - pw))) / 2.0f);
    if (!IntersectSegmentsAt2D(pw, pw + 1000.0f * g, m1, m2, hit))
        g = -g;
    Vector2 q;
    if (!IntersectSegmentsAt2D(pw, pw + 1000.0f * g, m1, m2, q))
        return;
    const Vector2 dQ = q - Position(vertex);
    const Vector2 D = (dI + dQ) / 2.0f;
    if (std::fabs(D.x) < 1e-5f && std::fabs(D.y) < 1e-5f)
        return;
    float s = Length(D);
    Vector2 u = D;
    if (s > 1e-5f)
        u = D / s;
    else
        s = 0.0f;
    MoveBounds bounds;
    VertexMoveBounds(vertex, u, bounds);
    const Vector2 old = Position(vertex);
    if (bounds.upper - s > 0.01f * meanFixedEdgeLength)
        GetVertex(vertex).position = old + D;
    RestoreIfDegenerate(vertex, old);
    for (int32_t e : GetVertex(vertex).edges.Items())
        SmoothVertex(GetEdge(e).OtherVertex(vertex), false);
}

void MeshQuad::SmoothQuadCorners(int32_t face)
{
    if (!QuadTouchesFront(face))
        return;
    for (int k = 0; k < 4; ++k)
        SmoothFrontVertex(GetFace(face).vertices[k]);
}

bool MeshQuad::SwapDiagonal(int32_t a)
{
    if (!CanSwapEdge(a))
        return false;
    const int32_t b = GetEdge(a).faces[0];
    const int32_t p = GetEdge(a).faces[1];
    if (b == InvalidIndex || p == InvalidIndex || !GetFace(b).IsTriangle() || !GetFace(p).IsTriangle())
        return false;
    QuadFace& fb = GetFace(b);
    QuadFace& fp = GetFace(p);
    const int i = fb.SlotOfEdge(a);
    const int l = fp.SlotOfEdge(a);
    if (!Check(i >= 0 && i <= 2 && l >= 0 && l <= 2, __LINE__))
        return false;
    const int32_t d = fb.vertices[i];
    const int32_t f = fb.vertices[(i + 1) % 3];
    const int32_t c = fb.vertices[(i + 2) % 3];
    const int32_t o = fp.vertices[(l + 2) % 3];
    const int32_t cd = fb.edges[(i + 2) % 3];
    const int32_t fc = fb.edges[(i + 1) % 3];
    const int32_t dO = fp.edges[(l + 1) % 3];
    const int32_t of = fp.edges[(l + 2) % 3];
    if (!SegmentsCrossInside2D(Position(c), Position(o), Position(d), Position(f)))
        return false;
    GetVertex(d).edges.Erase(a);
    GetVertex(f).edges.Erase(a);
    GetVertex(d).faces.Erase(p);
    GetVertex(f).faces.Erase(b);
    GetVertex(c).AddEdge(a);
    GetVertex(o).AddEdge(a);
    GetVertex(c).AddFace(p);
    GetVertex(o).AddFace(b);
    GetEdge(a).SetVertices(c, o);
    GetEdge(fc).ReplaceFace(b, p);
    GetEdge(dO).ReplaceFace(p, b);
    fb.vertices[0] = c;
    fb.vertices[1] = d;
    fb.vertices[2] = o;
    fb.edges[0] = cd;
    fb.edges[1] = dO;
    fb.edges[2] = a;
    fp.vertices[0] = c;
    fp.vertices[1] = o;
    fp.vertices[2] = f;
    fp.edges[0] = a;
    fp.edges[1] = of;
    fp.edges[2] = fc;
    return true;
}

} // namespace Tessaly
