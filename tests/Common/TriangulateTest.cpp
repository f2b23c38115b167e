#include "Common/Triangulate.h"

#include "Temp_Quad/TriangulateIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <numbers>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Tessaly;

namespace {

struct P
{
    double x, y;
};

using Ring = std::vector<P>;

// A planar straight-line graph as the meshing code builds it: points, then segments between them.
struct Graph
{
    std::string name;
    std::vector<P> points;
    std::vector<std::pair<int, int>> segments;
    std::vector<P> holes;
    std::vector<Ring> outer; // closed rings bounding the domain
    std::vector<Ring> holeRings;
    double area = 0.0;

    // Appends a closed ring of points joined by segments.
    void addRing(const Ring& ring)
    {
        const int base = int(points.size());
        const int count = int(ring.size());
        for (int i = 0; i < count; ++i) {
            points.push_back(ring[size_t(i)]);
            segments.emplace_back(base + i, base + (i + 1) % count);
        }
    }
};

void PrintTo(const Graph& g, std::ostream* os)
{
    *os << g.name;
}

double RingArea(const Ring& ring)
{
    double twice = 0.0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const P& a = ring[i];
        const P& b = ring[(i + 1) % ring.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5 * twice;
}

bool InsideRing(const Ring& ring, P p)
{
    bool inside = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const P& a = ring[i];
        const P& b = ring[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Points from a to b every step or less, a included, b not.
void AddEdge(Ring& ring, P a, P b, double step)
{
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const int pieces = std::max(1, int(std::ceil(length / step - 1e-9)));
    for (int i = 0; i < pieces; ++i) {
        const double t = double(i) / pieces;
        ring.push_back({ a.x + t * (b.x - a.x), a.y + t * (b.y - a.y) });
    }
}

Ring Polygon(const std::vector<P>& corners, double step)
{
    Ring ring;
    for (size_t i = 0; i < corners.size(); ++i)
        AddEdge(ring, corners[i], corners[(i + 1) % corners.size()], step);
    return ring;
}

Graph Rectangle()
{
    Graph g;
    g.name = "Rectangle";
    g.outer = { Polygon({ { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } }, 20.0) };
    g.addRing(g.outer[0]);
    g.area = 5000.0;
    return g;
}

Graph LShapeCornersOnly()
{
    Graph g;
    g.name = "LShapeCornersOnly";
    g.outer = { { { 0, 0 }, { 60, 0 }, { 60, 20 }, { 20, 20 }, { 20, 60 }, { 0, 60 } } };
    g.addRing(g.outer[0]);
    g.area = 60.0 * 20.0 + 20.0 * 40.0;
    return g;
}

Graph CircleIsh()
{
    Graph g;
    g.name = "CircleIsh";
    Ring ring;
    const int count = 48;
    for (int i = 0; i < count; ++i) {
        const double a = 2.0 * std::numbers::pi * i / count;
        ring.push_back({ 40.0 * std::cos(a), 40.0 * std::sin(a) });
    }
    g.outer = { ring };
    g.addRing(ring);
    g.area = RingArea(ring);
    return g;
}

Graph RectangleWithHole()
{
    Graph g;
    g.name = "RectangleWithHole";
    g.outer = { Polygon({ { 0, 0 }, { 100, 0 }, { 100, 80 }, { 0, 80 } }, 20.0) };
    g.addRing(g.outer[0]);
    // The hole runs clockwise, as a hole of the meshing code may.
    g.holeRings = { Polygon({ { 35, 30 }, { 35, 50 }, { 65, 50 }, { 65, 30 } }, 10.0) };
    g.addRing(g.holeRings[0]);
    g.holes = { { 50, 40 } };
    g.area = 8000.0 - 600.0;
    return g;
}

Graph RectangleWithInternalLine()
{
    Graph g;
    g.name = "RectangleWithInternalLine";
    g.outer = { Polygon({ { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } }, 20.0) };
    g.addRing(g.outer[0]);
    const int base = int(g.points.size());
    for (int i = 0; i <= 3; ++i)
        g.points.push_back({ 20.0 + 20.0 * i, 27.0 });
    for (int i = 0; i < 3; ++i)
        g.segments.emplace_back(base + i, base + i + 1);
    g.points.push_back({ 50.0, 10.0 }); // an isolated interior point
    g.area = 5000.0;
    return g;
}

std::vector<Graph> Graphs()
{
    return { Rectangle(), LShapeCornersOnly(), CircleIsh(), RectangleWithHole(), RectangleWithInternalLine() };
}

template<class T> T* Copy(const std::vector<T>& values)
{
    if (values.empty())
        return nullptr;
    T* memory = static_cast<T*>(std::malloc(values.size() * sizeof(T)));
    std::memcpy(memory, values.data(), values.size() * sizeof(T));
    return memory;
}

// Both records, released the way the meshing code releases them.
struct Records
{
    triangulateio in {};
    triangulateio out {};
    Records() = default;
    Records(const Records&) = delete;
    Records& operator=(const Records&) = delete;
    ~Records()
    {
        FreeTriangulateIO(&in);
        FreeTriangulateIO(&out);
    }

    void fill(const Graph& g, int first = 0)
    {
        std::vector<double> points;
        for (const P& p : g.points)
            points.insert(points.end(), { p.x, p.y });
        std::vector<int> segments;
        for (const auto& [a, b] : g.segments)
            segments.insert(segments.end(), { a + first, b + first });
        std::vector<double> holes;
        for (const P& p : g.holes)
            holes.insert(holes.end(), { p.x, p.y });
        in.pointlist = Copy(points);
        in.numberofpoints = int(g.points.size());
        in.segmentlist = Copy(segments);
        in.numberofsegments = int(g.segments.size());
        in.holelist = Copy(holes);
        in.numberofholes = int(g.holes.size());
    }

    int run(const char* switches) { return triangulate(switches, &in, &out, nullptr); }

    P point(int i) const { return { out.pointlist[2 * i], out.pointlist[2 * i + 1] }; }
    int corner(int t, int k) const { return out.trianglelist[3 * t + k]; }
};

double Area(P a, P b, P c)
{
    return 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

double MinAngleDegrees(P a, P b, P c)
{
    auto angle = [](P at, P u, P v) {
        const double ux = u.x - at.x, uy = u.y - at.y, vx = v.x - at.x, vy = v.y - at.y;
        return std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy) * 180.0 / std::numbers::pi;
    };
    return std::min({ angle(a, b, c), angle(b, c, a), angle(c, a, b) });
}

double DistanceToSegment(P p, P a, P b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

using Edge = std::pair<int, int>;

Edge Sorted(int a, int b)
{
    return a < b ? Edge(a, b) : Edge(b, a);
}

// How many triangles use each edge.
std::map<Edge, int> EdgeUse(const Records& r)
{
    std::map<Edge, int> use;
    for (int t = 0; t < r.out.numberoftriangles; ++t)
        for (int k = 0; k < 3; ++k)
            ++use[Sorted(r.corner(t, k), r.corner(t, (k + 1) % 3))];
    return use;
}

// Properties every mesh of a graph has, whatever the triangulation. Unless segments may be split,
// every input segment is an edge of the mesh.
void ExpectSoundMesh(const Graph& g, const Records& r, int first = 0, bool segmentsWhole = true)
{
    const int n = int(g.points.size());
    ASSERT_GE(r.out.numberofpoints, n);
    ASSERT_EQ(r.out.numberofcorners, 3);
    ASSERT_GT(r.out.numberoftriangles, 0);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(r.point(i).x, g.points[size_t(i)].x) << "point " << i;
        EXPECT_EQ(r.point(i).y, g.points[size_t(i)].y) << "point " << i;
    }
    double total = 0.0;
    for (int t = 0; t < r.out.numberoftriangles; ++t) {
        for (int k = 0; k < 3; ++k) {
            ASSERT_GE(r.corner(t, k) - first, 0);
            ASSERT_LT(r.corner(t, k) - first, r.out.numberofpoints);
        }
        const P a = r.point(r.corner(t, 0) - first);
        const P b = r.point(r.corner(t, 1) - first);
        const P c = r.point(r.corner(t, 2) - first);
        const double area = Area(a, b, c);
        EXPECT_GT(area, 0.0) << "triangle " << t << " is not counter-clockwise";
        total += area;
        const P centre { (a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0 };
        bool inside = false;
        for (const Ring& ring : g.outer)
            inside = inside || InsideRing(ring, centre);
        for (const Ring& ring : g.holeRings)
            inside = inside && !InsideRing(ring, centre);
        EXPECT_TRUE(inside) << "triangle " << t << " lies outside the domain";
    }
    EXPECT_NEAR(total, g.area, 1e-9 * g.area);
    const auto use = EdgeUse(r);
    for (const auto& [edge, count] : use)
        EXPECT_LE(count, 2);
    if (!segmentsWhole)
        return;
    for (const auto& [a, b] : g.segments)
        EXPECT_TRUE(use.count(Sorted(a + first, b + first))) << "segment " << a << "-" << b << " is missing";
}

// With Y: every boundary edge is an input segment between input points, and no added point lies on a
// segment.
void ExpectNoPointOnSegments(const Graph& g, const Records& r)
{
    std::set<Edge> segments;
    for (const auto& [a, b] : g.segments)
        segments.insert(Sorted(a, b));
    for (const auto& [edge, count] : EdgeUse(r)) {
        if (count == 1) {
            EXPECT_TRUE(segments.count(edge)) << "boundary edge " << edge.first << "-" << edge.second;
        }
    }
    for (int i = int(g.points.size()); i < r.out.numberofpoints; ++i)
        for (const auto& [a, b] : g.segments)
            EXPECT_GT(DistanceToSegment(r.point(i), g.points[size_t(a)], g.points[size_t(b)]), 1e-6)
                << "added point " << i << " lies on segment " << a << "-" << b;
}

void ExpectAreaBound(const Records& r, double bound)
{
    for (int t = 0; t < r.out.numberoftriangles; ++t)
        EXPECT_LE(Area(r.point(r.corner(t, 0)), r.point(r.corner(t, 1)), r.point(r.corner(t, 2))), bound * (1 + 1e-12))
            << "triangle " << t;
}

void ExpectEmpty(const triangulateio& out)
{
    EXPECT_EQ(out.pointlist, nullptr);
    EXPECT_EQ(out.pointmarkerlist, nullptr);
    EXPECT_EQ(out.trianglelist, nullptr);
    EXPECT_EQ(out.segmentlist, nullptr);
    EXPECT_EQ(out.edgelist, nullptr);
    EXPECT_EQ(out.neighborlist, nullptr);
    EXPECT_EQ(out.numberofpoints, 0);
    EXPECT_EQ(out.numberoftriangles, 0);
    EXPECT_EQ(out.numberofsegments, 0);
    EXPECT_EQ(out.numberofedges, 0);
}

class TriangulateGraphTest : public testing::TestWithParam<Graph>
{
};

std::string GraphName(const testing::TestParamInfo<Graph>& info)
{
    return info.param.name;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Outlines, TriangulateGraphTest, testing::ValuesIn(Graphs()), GraphName);

TEST_P(TriangulateGraphTest, PatternMeshingKeepsTheOutlineAndTheAreaBound)
{
    const Graph& g = GetParam();
    Records r;
    r.fill(g);
    ASSERT_EQ(r.run("pa173.205093zenYY"), TriangulateOk);
    ExpectSoundMesh(g, r);
    ExpectNoPointOnSegments(g, r);
    ExpectAreaBound(r, 173.205093);
    EXPECT_GT(r.out.numberofpoints, int(g.points.size())) << "the interior was not refined";
    EXPECT_EQ(r.out.holelist, nullptr);
    EXPECT_EQ(r.out.regionlist, nullptr);
}

TEST_P(TriangulateGraphTest, PlainTriangulationAddsNoPoint)
{
    const Graph& g = GetParam();
    Records r;
    r.fill(g);
    ASSERT_EQ(r.run("pzYY"), TriangulateOk);
    ExpectSoundMesh(g, r);
    EXPECT_EQ(r.out.numberofpoints, int(g.points.size()));
}

TEST_P(TriangulateGraphTest, MinimumAngleIsHonouredWhereSegmentsMaySplit)
{
    const Graph& g = GetParam();
    Records r;
    r.fill(g);
    ASSERT_EQ(r.run("pzq28a40Q"), TriangulateOk);
    ExpectSoundMesh(g, r, 0, false);
    ExpectAreaBound(r, 40.0);
    for (int t = 0; t < r.out.numberoftriangles; ++t)
        EXPECT_GE(MinAngleDegrees(r.point(r.corner(t, 0)), r.point(r.corner(t, 1)), r.point(r.corner(t, 2))),
                  28.0 - 1e-6)
            << "triangle " << t;
    // Segments were split, but only along themselves: each output segment lies on an input segment.
    ASSERT_GT(r.out.numberofsegments, 0);
    for (int i = 0; i < r.out.numberofsegments; ++i) {
        const P a = r.point(r.out.segmentlist[2 * i]);
        const P b = r.point(r.out.segmentlist[2 * i + 1]);
        bool onInput = false;
        for (const auto& [u, v] : g.segments)
            onInput = onInput
                || (DistanceToSegment(a, g.points[size_t(u)], g.points[size_t(v)]) < 1e-9
                    && DistanceToSegment(b, g.points[size_t(u)], g.points[size_t(v)]) < 1e-9);
        EXPECT_TRUE(onInput) << "segment " << i;
    }
}

TEST_P(TriangulateGraphTest, EdgeAndNeighbourListsMatchTheTriangles)
{
    const Graph& g = GetParam();
    Records r;
    r.fill(g);
    ASSERT_EQ(r.run("pa60zenYY"), TriangulateOk);
    const auto use = EdgeUse(r);
    ASSERT_EQ(r.out.numberofedges, int(use.size()));
    std::set<Edge> listed;
    for (int i = 0; i < r.out.numberofedges; ++i) {
        const Edge e = Sorted(r.out.edgelist[2 * i], r.out.edgelist[2 * i + 1]);
        ASSERT_TRUE(use.count(e));
        EXPECT_TRUE(listed.insert(e).second) << "edge listed twice";
        // No markers in the input: boundary edges carry 1, all others 0.
        EXPECT_EQ(r.out.edgemarkerlist[i], use.at(e) == 1 ? 1 : 0);
    }
    for (int t = 0; t < r.out.numberoftriangles; ++t) {
        for (int k = 0; k < 3; ++k) {
            const int a = r.corner(t, (k + 1) % 3);
            const int b = r.corner(t, (k + 2) % 3);
            const int m = r.out.neighborlist[3 * t + k];
            if (m < 0) {
                EXPECT_EQ(use.at(Sorted(a, b)), 1);
                continue;
            }
            ASSERT_LT(m, r.out.numberoftriangles);
            std::set<int> shared { r.corner(m, 0), r.corner(m, 1), r.corner(m, 2) };
            EXPECT_TRUE(shared.count(a) && shared.count(b)) << "triangle " << t << " corner " << k;
            const int* back = r.out.neighborlist + 3 * m;
            EXPECT_TRUE(back[0] == t || back[1] == t || back[2] == t);
        }
    }
    // The output segments are the input segments, none of them split.
    std::set<Edge> inputSegments;
    for (const auto& [a, b] : g.segments)
        inputSegments.insert(Sorted(a, b));
    std::set<Edge> outputSegments;
    for (int i = 0; i < r.out.numberofsegments; ++i)
        outputSegments.insert(Sorted(r.out.segmentlist[2 * i], r.out.segmentlist[2 * i + 1]));
    EXPECT_EQ(outputSegments, inputSegments);
}

TEST(TriangulateTest, RectangleMeshedAtParticleDistanceTwentyKeepsItsOutlineInOrder)
{
    const Graph g = Rectangle();
    Records r;
    r.fill(g);
    // The meshing code's switches: the area of an equilateral triangle of side 20, six decimals.
    const float bound = std::sin(1.0471976f) * 0.5f * 20.0f * 20.0f;
    char switches[512] = {};
    std::snprintf(switches, sizeof switches, "pa%fzenYY", double(bound));
    EXPECT_STREQ(switches, "pa173.205093zenYY");
    ASSERT_EQ(r.run(switches), TriangulateOk);
    ExpectSoundMesh(g, r);
    ExpectNoPointOnSegments(g, r);
    ExpectAreaBound(r, 173.205093);
}

TEST(TriangulateTest, HoleHasNoTriangleAndItsPointIsNeeded)
{
    Graph g = RectangleWithHole();
    {
        Records r;
        r.fill(g);
        ASSERT_EQ(r.run("pa100zYYQ"), TriangulateOk);
        ExpectSoundMesh(g, r);
    }
    // Without the hole point the hole is meshed like the rest.
    g.holes.clear();
    g.holeRings.clear();
    g.area = 8000.0;
    Records r;
    r.fill(g);
    ASSERT_EQ(r.run("pa100zYYQ"), TriangulateOk);
    ExpectSoundMesh(g, r);
}

TEST(TriangulateTest, OneBasedIndicesWithoutZ)
{
    const Graph g = RectangleWithInternalLine();
    Records r;
    r.fill(g, 1);
    ASSERT_EQ(r.run("pa100YYQ"), TriangulateOk);
    ExpectSoundMesh(g, r, 1);
}

TEST(TriangulateTest, MarkersAndAttributesPassThrough)
{
    const Graph g = RectangleWithInternalLine();
    Records r;
    r.fill(g);
    const int n = int(g.points.size());
    std::vector<int> segmentMarkers;
    for (size_t i = 0; i < g.segments.size(); ++i)
        segmentMarkers.push_back(i < g.segments.size() - 3 ? 5 : 7);
    r.in.segmentmarkerlist = Copy(segmentMarkers);
    std::vector<int> pointMarkers(size_t(n), 0);
    pointMarkers[0] = 9;
    r.in.pointmarkerlist = Copy(pointMarkers);
    std::vector<double> attributes;
    for (const P& p : g.points)
        attributes.insert(attributes.end(), { p.x, 2.0 * p.y + 1.0 });
    r.in.pointattributelist = Copy(attributes);
    r.in.numberofpointattributes = 2;

    ASSERT_EQ(r.run("pa30zeYYQ"), TriangulateOk);
    ExpectSoundMesh(g, r);
    ASSERT_NE(r.out.pointmarkerlist, nullptr);
    ASSERT_NE(r.out.pointattributelist, nullptr);
    EXPECT_EQ(r.out.numberofpointattributes, 2);
    EXPECT_EQ(r.out.pointmarkerlist[0], 9);
    for (int i = 1; i < n - 1; ++i)
        EXPECT_EQ(r.out.pointmarkerlist[i], i < n - 5 ? 5 : 7) << "point " << i;
    EXPECT_EQ(r.out.pointmarkerlist[n - 1], 0) << "the isolated point is on no segment";
    for (int i = 0; i < r.out.numberofpoints; ++i) {
        // Linear attributes stay exact under linear interpolation.
        EXPECT_NEAR(r.out.pointattributelist[2 * i], r.point(i).x, 1e-9) << "point " << i;
        EXPECT_NEAR(r.out.pointattributelist[2 * i + 1], 2.0 * r.point(i).y + 1.0, 1e-9) << "point " << i;
        if (i >= n) {
            EXPECT_EQ(r.out.pointmarkerlist[i], 0) << "added point " << i;
        }
    }
    ASSERT_EQ(r.out.numberofsegments, int(g.segments.size()));
    for (int i = 0; i < r.out.numberofsegments; ++i) {
        const int a = std::min(r.out.segmentlist[2 * i], r.out.segmentlist[2 * i + 1]);
        EXPECT_EQ(r.out.segmentmarkerlist[i], a < n - 5 ? 5 : 7) << "segment " << i;
    }
}

TEST(TriangulateTest, InputPointOnASegmentSplitsItWithoutAddingAPoint)
{
    // An internal line that starts on the outline between two of its points.
    Graph g = Rectangle();
    const int foot = int(g.points.size());
    g.points.push_back({ 30, 0 });
    g.points.push_back({ 30, 30 });
    g.segments.emplace_back(foot, foot + 1);
    Records r;
    r.fill(g);
    ASSERT_EQ(r.run("pzYYQ"), TriangulateOk);
    ExpectSoundMesh(g, r, 0, false);
    EXPECT_EQ(r.out.numberofpoints, int(g.points.size()));
    std::set<Edge> outputSegments;
    for (int i = 0; i < r.out.numberofsegments; ++i)
        outputSegments.insert(Sorted(r.out.segmentlist[2 * i], r.out.segmentlist[2 * i + 1]));
    EXPECT_TRUE(outputSegments.count(Sorted(1, foot)) && outputSegments.count(Sorted(foot, 2)));
    EXPECT_FALSE(outputSegments.count(Sorted(1, 2)));
}

TEST(TriangulateTest, SegmentOutputIsLeftOutWithCapitalP)
{
    const Graph g = RectangleWithHole();
    Records r;
    r.fill(g);
    ASSERT_EQ(r.run("pzYPQ"), TriangulateOk);
    EXPECT_EQ(r.out.numberofsegments, 0);
    EXPECT_EQ(r.out.segmentlist, nullptr);
    EXPECT_GT(r.out.numberoftriangles, 0);
}

TEST(TriangulateTest, MissingOrNonPositiveAreaMeansNoBound)
{
    for (const char* switches : { "pa0zYYQ", "pa-5zYYQ", "pazYYQ", "pa.zYYQ" }) {
        const Graph g = Rectangle();
        Records r;
        r.fill(g);
        ASSERT_EQ(r.run(switches), TriangulateOk) << switches;
        ExpectSoundMesh(g, r);
        EXPECT_EQ(r.out.numberofpoints, int(g.points.size())) << switches;
    }
}

TEST(TriangulateTest, UnattainableAngleStopsAtThePointLimitWithAValidMesh)
{
    const Graph g = Rectangle();
    Records r;
    r.fill(g);
    EXPECT_EQ(r.run("pzq60Q"), TriangulateRefinementLimit);
    ExpectSoundMesh(g, r, 0, false);
}

TEST(TriangulateTest, BadInputFailsWithAnEmptyOutput)
{
    struct Case
    {
        const char* name;
        std::vector<P> points;
        std::vector<std::pair<int, int>> segments;
        int expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<P> square { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } };
    const std::vector<std::pair<int, int>> ring { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 0 } };
    const Case cases[] = {
        { "two points", { { 0, 0 }, { 1, 0 } }, { { 0, 1 } }, TriangulateBadInput },
        { "segment index too large", square, { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 } }, TriangulateBadInput },
        { "negative segment index", square, { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, -1 } }, TriangulateBadInput },
        { "NaN coordinate", { { 0, 0 }, { 10, 0 }, { nan, 10 }, { 0, 10 } }, ring, TriangulateBadInput },
        { "infinite coordinate", { { 0, 0 }, { 10, 0 }, { 10, inf }, { 0, 10 } }, ring, TriangulateBadInput },
        { "duplicate point", { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 10, 0 } }, ring, TriangulateDuplicatePoints },
        { "zero-area outline", { { 0, 0 }, { 5, 0 }, { 10, 0 }, { 20, 0 } }, ring, TriangulateDegenerate },
        { "crossing segments", square, { { 0, 1 }, { 1, 3 }, { 3, 2 }, { 2, 0 } }, TriangulateCrossingSegments },
        { "open outline", square, { { 0, 1 }, { 1, 2 }, { 2, 3 } }, TriangulateDegenerate },
    };
    for (const Case& c : cases) {
        Graph g;
        g.points = c.points;
        g.segments = c.segments;
        for (const char* switches : { "pzYYQ", "pa1zenYYQ", "pzq20Q" }) {
            Records r;
            r.fill(g);
            EXPECT_EQ(r.run(switches), c.expected) << c.name << " " << switches;
            ExpectEmpty(r.out);
        }
    }
}

TEST(TriangulateTest, MissingArraysFailWithoutTouchingMemory)
{
    Records r;
    r.fill(Rectangle());
    r.in.numberofholes = 2; // but no hole list
    EXPECT_EQ(r.run("pzQ"), TriangulateBadInput);
    ExpectEmpty(r.out);
    r.in.numberofholes = 0;
    r.in.numberofpointattributes = 1; // but no attribute list
    EXPECT_EQ(r.run("pzQ"), TriangulateBadInput);
    r.in.numberofpointattributes = 0;
    EXPECT_EQ(triangulate("pzQ", nullptr, &r.out, nullptr), TriangulateBadInput);
    EXPECT_EQ(triangulate("pzQ", &r.in, nullptr, nullptr), TriangulateBadInput);
    EXPECT_EQ(triangulate(nullptr, &r.in, &r.out, nullptr), TriangulateOk) << "no switches: plain triangulation";
}

TEST(TriangulateTest, FreeTriangulateIOReleasesEveryArrayAndClearsTheCounts)
{
    triangulateio io;
    io.pointlist = Copy(std::vector<double> { 1, 2 });
    io.pointattributelist = Copy(std::vector<double> { 1 });
    io.pointmarkerlist = Copy(std::vector<int> { 1 });
    io.trianglelist = Copy(std::vector<int> { 0, 1, 2 });
    io.triangleattributelist = Copy(std::vector<double> { 1 });
    io.trianglearealist = Copy(std::vector<double> { 1 });
    io.neighborlist = Copy(std::vector<int> { -1 });
    io.segmentlist = Copy(std::vector<int> { 0, 1 });
    io.segmentmarkerlist = Copy(std::vector<int> { 1 });
    io.holelist = Copy(std::vector<double> { 1, 1 });
    io.regionlist = Copy(std::vector<double> { 1, 1, 1, 1 });
    io.edgelist = Copy(std::vector<int> { 0, 1 });
    io.edgemarkerlist = Copy(std::vector<int> { 1 });
    io.normlist = Copy(std::vector<double> { 1, 0 });
    io.numberofpoints = io.numberofpointattributes = io.numberoftriangles = io.numberofcorners = 1;
    io.numberoftriangleattributes = io.numberofsegments = io.numberofholes = io.numberofregions = 1;
    io.numberofedges = 1;
    FreeTriangulateIO(&io);
    EXPECT_EQ(io.pointlist, nullptr);
    EXPECT_EQ(io.regionlist, nullptr);
    EXPECT_EQ(io.normlist, nullptr);
    EXPECT_EQ(io.numberofpoints + io.numberofpointattributes + io.numberoftriangles + io.numberofcorners
                  + io.numberoftriangleattributes + io.numberofsegments + io.numberofholes + io.numberofregions
                  + io.numberofedges,
              0);
    FreeTriangulateIO(&io); // a second release is harmless
    FreeTriangulateIO(nullptr);
}
