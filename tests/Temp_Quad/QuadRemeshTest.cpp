#include "Temp_Quad/QuadRemesh.h"

#include "Common/Triangulate.h"
#include "PatternEditor/Mesh2D.h"
#include "Support/MessageSpy.h"
#include "Temp_Quad/TriangulateIO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace Tessaly::Test {
namespace {

// The triangulator's output for a closed outline with points every `step` along its sides,
// refined to the area of the equilateral triangle of that side, as the pattern mesher asks.
struct Triangulated
{
    std::vector<double> points;
    std::vector<int32_t> triangles;
    std::vector<int32_t> segments;
    size_t inputPoints = 0;
};

void AppendPolyline(std::vector<double>& points, const std::vector<Vector2>& corners, bool closed, float step)
{
    const size_t sides = closed ? corners.size() : corners.size() - 1;
    for (size_t i = 0; i < sides; ++i) {
        const Vector2 a = corners[i];
        const Vector2 b = corners[(i + 1) % corners.size()];
        const int pieces = std::max(1, int(std::lround(Length(b - a) / step)));
        for (int k = 0; k < pieces; ++k) {
            const Vector2 p = a + (b - a) * (float(k) / float(pieces));
            points.push_back(p.x);
            points.push_back(p.y);
        }
    }
    if (!closed) {
        points.push_back(corners.back().x);
        points.push_back(corners.back().y);
    }
}

// An outline, optionally with an inner polyline: a hole when closed (holePoint inside it), an
// internal line when open.
Triangulated TriangulateOutline(const std::vector<Vector2>& corners, float step, const std::vector<Vector2>& inner = {},
                                bool innerClosed = false, const Vector2& holePoint = {})
{
    std::vector<double> points;
    AppendPolyline(points, corners, true, step);
    const int outline = int(points.size() / 2);
    std::vector<int32_t> segments;
    for (int i = 0; i < outline; ++i)
        segments.insert(segments.end(), { i, (i + 1) % outline });
    if (!inner.empty()) {
        AppendPolyline(points, inner, innerClosed, step);
        const int total = int(points.size() / 2);
        const int innerCount = total - outline;
        for (int i = 0; i < (innerClosed ? innerCount : innerCount - 1); ++i)
            segments.insert(segments.end(), { outline + i, outline + (i + 1) % innerCount });
    }
    const int count = int(points.size() / 2);
    triangulateio in;
    triangulateio out;
    in.numberofpoints = count;
    in.pointlist = static_cast<double*>(std::malloc(points.size() * sizeof(double)));
    std::copy(points.begin(), points.end(), in.pointlist);
    in.numberofsegments = int(segments.size() / 2);
    in.segmentlist = static_cast<int*>(std::malloc(segments.size() * sizeof(int)));
    std::copy(segments.begin(), segments.end(), in.segmentlist);
    if (!inner.empty() && innerClosed) {
        in.numberofholes = 1;
        in.holelist = static_cast<double*>(std::malloc(2 * sizeof(double)));
        in.holelist[0] = holePoint.x;
        in.holelist[1] = holePoint.y;
    }
    const float area = std::sin(1.0471976f) * 0.5f * step * step;
    const std::string switches = "pa" + std::to_string(area) + "zenYY";
    const int result = triangulate(switches.c_str(), &in, &out, nullptr);
    EXPECT_TRUE(result == TriangulateOk || result == TriangulateRefinementLimit) << result;
    Triangulated t;
    t.points.assign(out.pointlist, out.pointlist + size_t(out.numberofpoints) * 2);
    t.triangles.assign(out.trianglelist, out.trianglelist + size_t(out.numberoftriangles) * 3);
    t.segments = segments;
    t.inputPoints = size_t(count);
    out.holelist = nullptr;
    out.regionlist = nullptr;
    FreeTriangulateIO(&in);
    FreeTriangulateIO(&out);
    return t;
}

bool Remesh(Mesh2D& mesh, const Triangulated& t)
{
    return QuadRemeshPattern(mesh, int32_t(t.points.size() / 2), t.points.data(), int32_t(t.triangles.size() / 3),
                             t.triangles.data(), int32_t(t.segments.size() / 2), t.segments.data(), nullptr);
}

float Turn(const Vector2& a, const Vector2& b, const Vector2& c)
{
    return Cross(b - a, c - a);
}

float PolygonArea(const std::vector<Vector2>& corners)
{
    float sum = 0.0f;
    for (size_t i = 0; i < corners.size(); ++i)
        sum += Cross(corners[i], corners[(i + 1) % corners.size()]);
    return sum / 2.0f;
}

// What every quad-dominant result must satisfy: faces of distinct vertices, counter-clockwise,
// quads strictly convex (or, with allConvex cleared, convex but for their corner 2), each directed side used once (so
// every edge lies between at most two faces), faces that cover exactly the outline's area (so none overlap), the input
// points kept at their indices, and the simulation triangles and face lists agreeing.
void ExpectValidQuadMesh(const Mesh2D& mesh, const Triangulated& input, float area, bool allConvex)
{
    ASSERT_TRUE(mesh.IsConsistent());
    ASSERT_EQ(mesh.quads.size(), size_t(mesh.quadCount) * 4);
    ASSERT_EQ(mesh.positions.size(), mesh.vertexCount);
    uint32_t triangleFaces = 0;
    float covered = 0.0f;
    std::map<std::pair<int32_t, int32_t>, int> sides;
    for (uint32_t f = 0; f < mesh.quadCount; ++f) {
        const int32_t* c = &mesh.quads[size_t(f) * 4];
        const bool triangle = c[3] == c[2];
        const int n = triangle ? 3 : 4;
        triangleFaces += triangle ? 1 : 0;
        std::vector<Vector2> p;
        for (int k = 0; k < n; ++k) {
            ASSERT_GE(c[k], 0);
            ASSERT_LT(uint32_t(c[k]), mesh.vertexCount);
            for (int j = k + 1; j < n; ++j)
                ASSERT_NE(c[k], c[j]) << "face " << f;
            p.push_back(mesh.positions[size_t(c[k])]);
            const int uses = ++sides[std::make_pair(c[k], c[(k + 1) % n])];
            EXPECT_EQ(uses, 1) << "face " << f << " repeats a side";
        }
        for (int k = 0; k < n; ++k) {
            const int corner = (k + 1) % n;
            // Beside a hole or an internal line a quad may keep one flat or reflex corner; it is
            // stored at position 2, an end of the split diagonal, so both halves stay proper.
            if (!allConvex && n == 4 && corner == 2)
                continue;
            EXPECT_GT(Turn(p[size_t(k)], p[size_t(corner)], p[size_t((k + 2) % n)]), 0.0f)
                << "face " << f << " is not convex at corner " << corner;
        }
        covered += PolygonArea(p);
    }
    EXPECT_NEAR(covered, area, area * 1e-4f);
    for (size_t i = 0; i < input.inputPoints; ++i) {
        EXPECT_EQ(mesh.positions[i].x, float(input.points[2 * i])) << i;
        EXPECT_EQ(mesh.positions[i].y, float(input.points[2 * i + 1])) << i;
    }
    // Outline sides stay edges of the result.
    for (size_t s = 0; s < input.segments.size(); s += 2)
        EXPECT_EQ(sides.count(std::make_pair(input.segments[s], input.segments[s + 1])), 1u)
            << input.segments[s] << "-" << input.segments[s + 1];
    const uint32_t quadFaces = mesh.quadCount - triangleFaces;
    EXPECT_EQ(mesh.triangleCount, 2 * quadFaces + triangleFaces);
    EXPECT_EQ(mesh.triangles.size(), size_t(mesh.triangleCount) * 3);
    EXPECT_EQ(mesh.quadTriangleCount, triangleFaces);
    EXPECT_EQ(mesh.quadEdges.size(), size_t(mesh.quadCount) * 8);
    EXPECT_GT(quadFaces, 3 * triangleFaces) << "not quad-dominant";
    // The simulation triangles of a quad are its stored corners 0-1-2 and 2-3-0.
    float simulated = 0.0f;
    for (uint32_t t = 0; t < mesh.triangleCount; ++t) {
        const Vector2 a = mesh.positions[mesh.triangles[t * 3]];
        const Vector2 b = mesh.positions[mesh.triangles[t * 3 + 1]];
        const Vector2 c = mesh.positions[mesh.triangles[t * 3 + 2]];
        EXPECT_GT(Turn(a, b, c), 0.0f) << t;
        simulated += Turn(a, b, c) / 2.0f;
    }
    EXPECT_NEAR(simulated, area, area * 1e-4f);
}

TEST(QuadRemeshTest, ShapesRemeshIntoValidQuadDominantMeshes)
{
    const std::vector<Vector2> rectangle { { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } };
    const struct
    {
        const char* name;
        std::vector<Vector2> outline;
        float step;
        std::vector<Vector2> inner;
        bool innerClosed;
        float innerArea;
    } cases[] = {
        { "rectangle", rectangle, 20.0f, {}, false, 0.0f },
        { "fine rectangle", rectangle, 5.0f, {}, false, 0.0f },
        { "L-shape",
          { { 0, 0 }, { 120, 0 }, { 120, 40 }, { 40, 40 }, { 40, 100 }, { 0, 100 } },
          10.0f,
          {},
          false,
          0.0f },
        { "trapezium", { { 0, 0 }, { 200, 0 }, { 160, 90 }, { 30, 90 } }, 15.0f, {}, false, 0.0f },
        { "rectangle with a hole", rectangle, 5.0f, { { 30, 15 }, { 30, 35 }, { 70, 35 }, { 70, 15 } }, true, 800.0f },
        { "rectangle with an internal line", rectangle, 10.0f, { { 25, 25 }, { 75, 25 } }, false, 0.0f },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageSpy spy;
        const Triangulated input = TriangulateOutline(c.outline, c.step, c.inner, c.innerClosed, { 50, 25 });
        Mesh2D mesh;
        ASSERT_TRUE(Remesh(mesh, input));
        ExpectValidQuadMesh(mesh, input, PolygonArea(c.outline) - c.innerArea, c.inner.empty());
        EXPECT_TRUE(spy.messages().isEmpty());
    }
}

TEST(QuadRemeshTest, DegenerateInputIsRefusedAndTheMeshKept)
{
    const std::vector<double> square { 0, 0, 10, 0, 10, 10, 0, 10 };
    const std::vector<int32_t> halves { 0, 1, 2, 0, 2, 3 };
    const std::vector<int32_t> outline { 0, 1, 1, 2, 2, 3, 3, 0 };
    const double nan = std::nan("");
    const struct
    {
        const char* name;
        std::vector<double> points;
        std::vector<int32_t> triangles;
        std::vector<int32_t> segments;
    } cases[] = {
        { "no triangles", square, {}, outline },
        { "too few points", { 0, 0, 1, 0 }, { 0, 1, 0 }, {} },
        { "corner out of range", square, { 0, 1, 2, 0, 2, 4 }, outline },
        { "negative corner", square, { 0, 1, 2, 0, 2, -1 }, outline },
        { "segment out of range", square, halves, { 0, 1, 1, 9 } },
        { "not a number", { 0, 0, 10, 0, 10, nan, 0, 10 }, halves, outline },
        { "clockwise triangle", square, { 0, 2, 1, 0, 2, 3 }, outline },
        { "flat triangle", { 0, 0, 10, 0, 20, 0, 0, 10 }, { 0, 1, 2, 0, 1, 3 }, {} },
        { "repeated corner", square, { 0, 1, 1, 0, 2, 3 }, outline },
        { "overlapping triangles", square, { 0, 1, 2, 0, 1, 2 }, outline },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageSpy spy;
        Mesh2D mesh;
        mesh.vertexCount = 3;
        mesh.positions = { { 1, 2 }, { 3, 4 }, { 5, 6 } };
        mesh.triangleCount = 1;
        mesh.triangles = { 0, 1, 2 };
        EXPECT_FALSE(QuadRemeshPattern(mesh, int32_t(c.points.size() / 2), c.points.data(),
                                       int32_t(c.triangles.size() / 3), c.triangles.data(),
                                       int32_t(c.segments.size() / 2), c.segments.data(), nullptr));
        EXPECT_EQ(mesh.vertexCount, 3u);
        EXPECT_EQ(mesh.positions[2], (Vector2 { 5, 6 }));
        EXPECT_EQ(mesh.triangles, (std::vector<uint32_t> { 0, 1, 2 }));
        EXPECT_EQ(mesh.quadCount, 0u);
    }
    Mesh2D mesh;
    EXPECT_FALSE(QuadRemeshPattern(mesh, 4, nullptr, 2, halves.data(), 4, outline.data(), nullptr));
    EXPECT_FALSE(QuadRemeshPattern(mesh, 4, square.data(), 2, nullptr, 4, outline.data(), nullptr));
}

TEST(QuadRemeshTest, MeshTypeReadsQuadOnlyOnceTheMeshHoldsQuads)
{
    QStringList names;
    EXPECT_EQ(MeshTypeNames(names), (QStringList { "Triangle", "Quad" }));
    Mesh2D mesh;
    mesh.isQuadMesh = true;
    EXPECT_EQ(GetPatternMeshType(mesh), 0);
    const Triangulated input = TriangulateOutline({ { 0, 0 }, { 40, 0 }, { 40, 40 }, { 0, 40 } }, 10.0f);
    ASSERT_TRUE(Remesh(mesh, input));
    EXPECT_EQ(GetPatternMeshType(mesh), 1);
}

} // namespace
} // namespace Tessaly::Test
