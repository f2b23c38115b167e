#include "Cloth/Trim/PipingPattern.h"

#include "Common/ProgramMode.h"
#include "Common/Triangulate.h"
#include "Common/VectorMath.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/MeshInputBuilder.h"
#include "PatternEditor/PatternFixture.h"
#include "PatternEditor/Segment.h"
#include "Support/MessageSpy.h"
#include "Temp_Quad/TriangulateIO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

namespace Tessaly::Test {
namespace {

class PipingPatternTest : public PatternFixture
{
protected:
    void TearDown() override
    {
        MeshTypeSetting = 0;
        FreeTriangulateIO(&in);
        FreeTriangulateIO(&out);
        PatternFixture::TearDown();
    }

    // Places the mesher's points on the strip's four lines as it would: ends points, then long
    // edge points, walking the outline from point 0; every line lists its own points in order.
    void PlaceOutlinePoints(PipingPattern& strip, int endPoints, int edgePoints)
    {
        const float hl = strip.width / 2.0f;
        const float hc = strip.height / 2.0f;
        std::vector<Vector2> points;
        std::vector<std::vector<uint32_t>> perLine(4);
        const auto walk = [&](size_t line, Vector2 from, Vector2 to, int count) {
            for (int k = 0; k < count; ++k) {
                const float t = float(k) / float(count - 1);
                const Vector2 p { from.x + t * (to.x - from.x), from.y + t * (to.y - from.y) };
                if (k == 0 && !points.empty()) {
                    perLine[line].push_back(uint32_t(points.size() - 1));
                    continue;
                }
                if (line == 3 && k == count - 1) {
                    perLine[line].push_back(0);
                    continue;
                }
                perLine[line].push_back(uint32_t(points.size()));
                points.push_back(p);
            }
        };
        walk(0, { -hl, -hc }, { -hl, hc }, endPoints);
        walk(1, { -hl, hc }, { hl, hc }, edgePoints);
        walk(2, { hl, hc }, { hl, -hc }, endPoints);
        walk(3, { hl, -hc }, { -hl, -hc }, edgePoints);
        for (size_t i = 0; i < 4; ++i)
            strip.lines[i]->meshPointIndices = perLine[i];
        in.numberofpoints = int(points.size());
        in.pointlist = static_cast<double*>(std::calloc(points.size() * 2, sizeof(double)));
        for (size_t i = 0; i < points.size(); ++i) {
            in.pointlist[2 * i] = points[i].x;
            in.pointlist[2 * i + 1] = points[i].y;
        }
    }

    static double Area(const double* p, const int* t)
    {
        const double ax = p[2 * t[0]], ay = p[2 * t[0] + 1];
        const double bx = p[2 * t[1]], by = p[2 * t[1] + 1];
        const double cx = p[2 * t[2]], cy = p[2 * t[2] + 1];
        return 0.5 * ((bx - ax) * (cy - ay) - (cx - ax) * (by - ay));
    }

    triangulateio in;
    triangulateio out;
};

TEST_F(PipingPatternTest, AStripOfSixRowsAndSevenColumnsIsAGridOfSixtyTrianglesAndThirtyQuads)
{
    PipingPattern strip(100.0f, 3.0f * kPi, 0);
    ASSERT_EQ(strip.lines.size(), 4u);
    PlaceOutlinePoints(strip, 7, 6);
    ASSERT_EQ(in.numberofpoints, 22);
    ASSERT_EQ(strip.SetupPipingMesh(&in, &out), TriangulateOk);
    ASSERT_EQ(out.numberofpoints, 42);
    ASSERT_EQ(out.numberoftriangles, 60);
    // The outline's points come first and unchanged.
    for (int i = 0; i < 2 * in.numberofpoints; ++i)
        EXPECT_EQ(out.pointlist[i], in.pointlist[i]) << i;
    // The 20 new points sit 0.1 along the strip from an inner row, on an inner column of the ends.
    const auto rounded = [](double v) { return std::round(v * 1000.0) / 1000.0; };
    const std::set<double> rows { -30.0, -10.0, 10.0, 30.0 };
    std::set<double> columns;
    for (uint32_t k = 1; k + 1 < strip.lines[0]->meshPointIndices.size(); ++k)
        columns.insert(rounded(in.pointlist[2 * strip.lines[0]->meshPointIndices[k] + 1]));
    ASSERT_EQ(columns.size(), 5u);
    std::set<std::pair<double, double>> interior;
    for (int i = in.numberofpoints; i < out.numberofpoints; ++i) {
        const double x = rounded(out.pointlist[2 * i] - 0.1);
        const double y = rounded(out.pointlist[2 * i + 1]);
        EXPECT_EQ(rows.count(x), 1u) << i;
        EXPECT_EQ(columns.count(y), 1u) << i;
        interior.insert({ x, y });
    }
    EXPECT_EQ(interior.size(), 20u);
    double total = 0.0;
    std::vector<int> uses(size_t(out.numberofpoints), 0);
    for (int t = 0; t < out.numberoftriangles; ++t) {
        const int* corners = out.trianglelist + 3 * t;
        EXPECT_GT(Area(out.pointlist, corners), 0.0) << t;
        total += Area(out.pointlist, corners);
        for (int k = 0; k < 3; ++k)
            ++uses[size_t(corners[k])];
    }
    EXPECT_NEAR(total, 100.0 * strip.height, 1e-3);
    for (int use : uses)
        EXPECT_GT(use, 0);

    ASSERT_TRUE(strip.StoreGridMesh(&out));
    EXPECT_TRUE(strip.isQuadMesh);
    EXPECT_EQ(strip.quadCount, 30u);
    ASSERT_EQ(strip.quads.size(), 120u);
    EXPECT_EQ(strip.Mesh2D::vertexCount, 42u);
    EXPECT_EQ(strip.Mesh2D::triangleCount, 60u);
    // Every quad is one grid cell: four different corners spanning one row step and one column step.
    for (size_t q = 0; q < 30; ++q) {
        std::set<int32_t> corners(strip.quads.begin() + long(4 * q), strip.quads.begin() + long(4 * q + 4));
        EXPECT_EQ(corners.size(), 4u) << q;
        float minX = 1e9f, maxX = -1e9f;
        for (int32_t c : corners) {
            minX = std::min(minX, strip.Mesh2D::positions[size_t(c)].x);
            maxX = std::max(maxX, strip.Mesh2D::positions[size_t(c)].x);
        }
        EXPECT_NEAR(maxX - minX, 20.0f, 0.2f) << q;
    }
}

TEST_F(PipingPatternTest, LinesThatDoNotCloseAGridAreRefusedWithAReport)
{
    PipingPattern strip(100.0f, 9.0f, 0);
    PlaceOutlinePoints(strip, 7, 6);
    strip.lines[2]->meshPointIndices.pop_back();
    MessageSpy spy;
    EXPECT_EQ(strip.SetupPipingMesh(&in, &out), TriangulateBadInput);
    EXPECT_EQ(out.pointlist, nullptr);
    EXPECT_EQ(out.numberoftriangles, 0);
    EXPECT_FALSE(spy.messages().isEmpty());
}

TEST_F(PipingPatternTest, AMeshedStripDividesItsLongEdgesByTheirOwnDistanceAndIsAGrid)
{
    MessageSpy spy;
    PipingPattern strip(100.0f, 10.0f, 0);
    strip.MeshResolution = 5.0f;
    PrepareForMeshing(strip);
    // The long edges (lines 1 and 3) by 20, the ends by the particle distance.
    std::vector<int32_t> counts;
    for (const Segment* segment : strip.segments)
        counts.push_back(segment->pointCount);
    EXPECT_EQ(counts, (std::vector<int32_t> { 2, 5, 2, 5 }));

    MeshTypeSetting = 1;
    strip.isQuadMesh = true;
    strip.GenerateMesh(false, false);
    EXPECT_TRUE(spy.messages().isEmpty());
    // Ends of 4 points and long edges of 7: a grid of 7 rows and 4 columns.
    EXPECT_EQ(strip.Mesh2D::vertexCount, 28u);
    EXPECT_EQ(strip.Mesh2D::triangleCount, 36u);
    EXPECT_EQ(strip.quadCount, 18u);
}

} // namespace
} // namespace Tessaly::Test
