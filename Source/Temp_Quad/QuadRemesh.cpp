// The driver: triangles in, set-up, the advancing front, clean-up, quads and triangles out.

#include "Temp_Quad/QuadRemesh.h"

#include "Ingredient/Action/Geometry2D.h"
#include "PatternEditor/Mesh2D.h"
#include "Temp_Quad/MeshQuad.h"

#include <QCoreApplication>

#include <cmath>
#include <map>
#include <memory>
#include <utility>

namespace Tessaly {

namespace {

bool InputIsUsable(int32_t pointCount, const double* points, int32_t triangleCount, const int32_t* triangles,
                   int32_t segmentCount, const int32_t* segments)
{
    if (pointCount < 3 || triangleCount < 1 || !points || !triangles || segmentCount < 0
        || (segmentCount > 0 && !segments))
        return false;
    for (int32_t i = 0; i < 2 * pointCount; ++i)
        if (!std::isfinite(points[i]) || std::fabs(points[i]) > 1e7)
            return false;
    for (int32_t i = 0; i < 2 * segmentCount; ++i)
        if (segments[i] < 0 || segments[i] >= pointCount)
            return false;
    std::map<std::pair<int32_t, int32_t>, int> sides;
    for (int32_t t = 0; t < triangleCount; ++t) {
        const int32_t* c = triangles + 3 * t;
        for (int k = 0; k < 3; ++k)
            if (c[k] < 0 || c[k] >= pointCount)
                return false;
        if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2])
            return false;
        const double ax = points[2 * c[1]] - points[2 * c[0]];
        const double ay = points[2 * c[1] + 1] - points[2 * c[0] + 1];
        const double bx = points[2 * c[2]] - points[2 * c[0]];
        const double by = points[2 * c[2] + 1] - points[2 * c[0] + 1];
        // Counter-clockwise with some area, measured in the floats the remesher works in.
        if (float(ax * by - ay * bx) <= 0.0f)
            return false;
        for (int k = 0; k < 3; ++k) {
            const int32_t a = c[k];
            const int32_t b = c[(k + 1) % 3];
            // Each directed side once; a side used twice in one direction means overlapping faces.
            if (++sides[{ a, b }] > 1)
                return false;
        }
    }
    return true;
}

// The finished mesh is written out only when every face is a proper triangle or quad of the
// vertex table and no edge is shared by more than two faces.
bool OutputIsValid(MeshQuad& mesh)
{
    if (mesh.IsBroken() || mesh.FaceCount() == 0)
        return false;
    std::map<std::pair<int32_t, int32_t>, int> sides;
    for (int32_t f = 0; f < mesh.FaceCount(); ++f) {
        const QuadFace& face = mesh.GetFace(f);
        if (!face.IsTriangle() && !face.IsQuad())
            return false;
        const int n = face.CornerCount();
        for (int k = 0; k < n; ++k) {
            const int32_t v = face.vertices[k];
            if (v < 0 || v >= mesh.VertexCount())
                return false;
            for (int j = k + 1; j < n; ++j)
                if (face.vertices[j] == v)
                    return false;
        }
        for (int k = 0; k < n; ++k) {
            const int32_t a = face.vertices[k];
            const int32_t b = face.vertices[(k + 1) % n];
            if (++sides[{ a, b }] > 1)
                return false;
        }
        // Both halves of the stored split must keep the counter-clockwise winding.
        const auto turn = [&mesh](int32_t a, int32_t b, int32_t c) {
            return Cross(mesh.GetVertex(b).position - mesh.GetVertex(a).position,
                         mesh.GetVertex(c).position - mesh.GetVertex(a).position);
        };
        const int32_t* v = face.vertices;
        if (n == 3 && !(turn(v[0], v[1], v[2]) > 0.0f))
            return false;
        if (n == 4 && (!(turn(v[0], v[1], v[2]) > 0.0f) || !(turn(v[2], v[3], v[0]) > 0.0f)))
            return false;
    }
    return true;
}
} // namespace

void MeshQuad::RotateFace(int32_t face, int k)
{
    if (k == 0)
        return;
    QuadFace& f = GetFace(face);
    const int n = f.IsTriangle() ? 3 : 4;
    int32_t corners[4];
    int32_t sides[4];
    for (int i = 0; i < n; ++i) {
        corners[(i + k) % n] = f.vertices[i];
        sides[(i + k) % n] = f.edges[i];
    }
    for (int i = 0; i < n; ++i) {
        f.vertices[i] = corners[i];
        f.edges[i] = sides[i];
    }
}

bool QuadRemeshPattern(Mesh2D& target, int32_t pointCount, const double* points, int32_t triangleCount,
                       const int32_t* triangles, int32_t segmentCount, const int32_t* segments,
                       const int32_t* /*segmentShapes*/)
{
    if (!InputIsUsable(pointCount, points, triangleCount, triangles, segmentCount, segments))
        return false;
    auto mesh = std::make_unique<MeshQuad>();
    for (int32_t i = 0; i < pointCount; ++i)
        mesh->AddVertex({ float(points[2 * i]), float(points[2 * i + 1]) });
    for (int32_t t = 0; t < triangleCount; ++t)
        mesh->AddTriangle(triangles[3 * t], triangles[3 * t + 1], triangles[3 * t + 2]);
    mesh->BuildEdges(segmentCount, segments);
    if (mesh->IsBroken() || !(mesh->meanFixedEdgeLength > 0.0f))
        return false;
    mesh->InitFront();
    mesh->PrepareFront();
    for (int32_t v = 0; v < mesh->VertexCount(); ++v)
        mesh->SmoothVertex(v, true);
    // A failed edge comes back one level higher, so the front always drains; the bound only
    // guards against a loop that a fault in the bookkeeping would make.
    const int64_t stepLimit = 64 * (int64_t(mesh->EdgeCount()) + 64);
    int64_t steps = 0;
    while (!mesh->HeapEmpty() && !mesh->IsBroken()) {
        if (++steps > stepLimit)
            return false;
        mesh->Step();
    }
    if (mesh->IsBroken())
        return false;
    mesh->FinalCleanup();
    if (mesh->IsBroken() || mesh->FaceCount() == 0)
        return false;
    // Points on the input segments keep their index and place: the lines refer to them.
    for (int32_t i = 0; i < 2 * segmentCount; ++i) {
        const int32_t v = segments[i];
        if (v >= mesh->VertexCount() || mesh->GetVertex(v).position.x != float(points[2 * v])
            || mesh->GetVertex(v).position.y != float(points[2 * v + 1]))
            return false;
    }

    const int32_t F = mesh->FaceCount();
    int32_t T = 0;
    for (int32_t f = 0; f < F; ++f)
        T += mesh->GetFace(f).IsTriangle() ? 1 : 0;
    // Quads with a corner of pi or more are kept as quads and stored so their split stays valid.
    for (int32_t f = 0; f < F; ++f) {
        if (!mesh->GetFace(f).IsQuad())
            continue;
        float a[4];
        for (int k = 0; k < 4; ++k)
            a[k] = mesh->CornerAngle(f, k);
        // The split diagonal always joins the stored corners 0 and 2.
        if (a[1] + a[3] > a[0] + a[2])
            mesh->RotateFace(f, 1);
    }
    for (int32_t f = 0; f < F; ++f) {
        if (!mesh->GetFace(f).IsQuad())
            continue;
        int widest = 0;
        float largest = 0.0f;
        for (int k = 0; k < 4; ++k) {
            const float angle = mesh->CornerAngle(f, k);
            if (angle > largest) {
                largest = angle;
                widest = k;
            }
        }
        // A flat or reflex corner goes to position 2, an end of the split diagonal, so neither
        // half is folded or flat.
        if (largest >= kStraightAngle)
            mesh->RotateFace(f, (6 - widest) % 4);
    }
    if (!OutputIsValid(*mesh))
        return false;
    std::vector<uint32_t> simulation;
    simulation.reserve(size_t(2 * F - T) * 3);
    for (int32_t f = 0; f < F; ++f) {
        const QuadFace& face = mesh->GetFace(f);
        if (face.IsTriangle()) {
            for (int k = 0; k < 3; ++k)
                simulation.push_back(uint32_t(face.vertices[k]));
        } else if (face.IsQuad()) {
            for (int k : { 0, 1, 2, 2, 3, 0 })
                simulation.push_back(uint32_t(face.vertices[k]));
        }
    }
    std::vector<int32_t> quads;
    quads.reserve(size_t(F) * 4);
    for (int32_t f = 0; f < F; ++f) {
        const QuadFace& face = mesh->GetFace(f);
        for (int k = 0; k < 4; ++k)
            quads.push_back(face.IsTriangle() && k == 3 ? face.vertices[2] : face.vertices[k]);
    }

    target.vertexCount = uint32_t(mesh->VertexCount());
    target.positions.resize(target.vertexCount);
    for (int32_t v = 0; v < mesh->VertexCount(); ++v)
        target.positions[size_t(v)] = mesh->GetVertex(v).position;
    target.triangleCount = uint32_t(2 * F - T);
    target.triangles = std::move(simulation);
    target.quadCount = uint32_t(F);
    target.quads = std::move(quads);
    target.RebuildQuadEdges();
    return true;
}

QStringList& MeshTypeNames(QStringList& names)
{
    names << QCoreApplication::translate("Pattern", "Triangle") << QCoreApplication::translate("Pattern", "Quad");
    return names;
}

int GetPatternMeshType(const Mesh2D& mesh)
{
    return mesh.quadCount > 0 ? 1 : 0;
}

} // namespace Tessaly
