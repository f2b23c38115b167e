#include "PatternEditor/Pattern.h"

#include "MeshInputBuilder.h"
#include "PatternFixture.h"
#include "ShapeBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tessaly::Test {
namespace {

class PatternMeshingTest : public PatternFixture
{
protected:
    static float TriangleArea(const Pattern& pattern, uint32_t t)
    {
        const Vector2& a = pattern.Mesh2D::positions[pattern.triangles[t * 3]];
        const Vector2& b = pattern.Mesh2D::positions[pattern.triangles[t * 3 + 1]];
        const Vector2& c = pattern.Mesh2D::positions[pattern.triangles[t * 3 + 2]];
        return 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    static Vector2 Centroid(const Pattern& pattern, uint32_t t)
    {
        Vector2 sum;
        for (int k = 0; k < 3; ++k)
            sum += pattern.Mesh2D::positions[pattern.triangles[t * 3 + k]];
        return sum / 3.0f;
    }
    // Whether the mesh has the edge a-b.
    static bool HasEdge(const Pattern& pattern, uint32_t a, uint32_t b)
    {
        for (uint32_t t = 0; t < pattern.Mesh2D::triangleCount; ++t)
            for (int k = 0; k < 3; ++k) {
                const uint32_t p = pattern.triangles[t * 3 + k];
                const uint32_t q = pattern.triangles[t * 3 + (k + 1) % 3];
                if ((p == a && q == b) || (p == b && q == a))
                    return true;
            }
        return false;
    }
};

TEST_F(PatternMeshingTest, SwitchesCarryTheEquilateralAreaOfTheParticleDistance)
{
    EXPECT_EQ(Pattern::MeshSwitches(20.0f), "pa173.205093zenYY");
    EXPECT_EQ(Pattern::MeshSwitches(10.0f).substr(0, 9), "pa43.3012");
}

TEST_F(PatternMeshingTest, ParticleDistanceIsKeptWithinItsPageRangeBeforeMeshing)
{
    const struct
    {
        float stored;
        float used;
    } cases[] = { { 0.0f, 1.0f }, { -5.0f, 1.0f }, { 20.0f, 20.0f }, { 5000.0f, 700.0f }, { NAN, 20.0f } };
    for (const auto& c : cases) {
        Pattern pattern;
        pattern.MeshResolution = c.stored;
        EXPECT_EQ(pattern.GetMeshingParticleDistance(), c.used) << c.stored;
        EXPECT_EQ(pattern.MeshResolution, c.used) << c.stored;
    }
}

TEST_F(PatternMeshingTest, RectangleMeshesWithinTheAreaBoundKeepingItsOutlinePointsFirstAndAlone)
{
    Pattern pattern({ { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } });
    pattern.MeshResolution = 20.0f;
    BuildMeshSegments(pattern, 20.0f);
    pattern.GenerateMesh(false, false);

    ASSERT_GT(pattern.Mesh2D::triangleCount, 0u);
    const float bound = std::sin(1.0471976f) * 0.5f * 20.0f * 20.0f;
    for (uint32_t t = 0; t < pattern.Mesh2D::triangleCount; ++t) {
        EXPECT_GT(TriangleArea(pattern, t), 0.0f) << t;
        EXPECT_LE(TriangleArea(pattern, t), bound * 1.0001f) << t;
    }
    // The boundary points in order, then interior points only.
    const size_t outline = pattern.boundaryPoints.size();
    ASSERT_EQ(outline, 16u);
    ASSERT_GT(pattern.Mesh2D::vertexCount, outline);
    for (size_t i = 0; i < outline; ++i) {
        EXPECT_EQ(pattern.Mesh2D::positions[i], pattern.boundaryPoints[i]->position) << i;
        EXPECT_EQ(pattern.boundaryPoints[i]->index, int32_t(i));
    }
    for (size_t i = outline; i < pattern.Mesh2D::vertexCount; ++i) {
        const Vector2& p = pattern.Mesh2D::positions[i];
        EXPECT_TRUE(p.x > 1e-3f && p.x < 100 - 1e-3f && p.y > 1e-3f && p.y < 50 - 1e-3f) << i;
    }
    // 3D mesh, segments and marks follow the new numbering.
    EXPECT_EQ(pattern.Mesh3D::vertexCount, pattern.Mesh2D::vertexCount);
    EXPECT_EQ(pattern.Mesh3D::positions.size(), pattern.Mesh2D::vertexCount);
    EXPECT_EQ(pattern.vertexTriangles.size(), pattern.Mesh2D::vertexCount);
    EXPECT_EQ(pattern.pinnedVertexMarks.size(), pattern.Mesh2D::vertexCount);
    EXPECT_EQ(pattern.segments[0]->meshPointIndices.front(), 0);
    EXPECT_FALSE(pattern.placementPending);
    EXPECT_EQ(pattern.quadCount, 0u);
}

TEST_F(PatternMeshingTest, HoleHasNoTrianglesAndItsSegmentsCarryANegativeShapeNumber)
{
    auto* pattern = new Pattern({ { 0, 0 }, { 200, 0 }, { 200, 100 }, { 0, 100 } });
    auto* hole = new Shape2D();
    BuildOutline(*hole, { { 80, 30 }, { 120, 30 }, { 120, 70 }, { 80, 70 } });
    hole->isHole = true;
    pattern->internalShapes.push_back(hole);
    pattern->RefreshListPairs();
    BuildMeshSegments(*pattern, 20.0f);
    pattern->GenerateMesh(false, false);

    ASSERT_GT(pattern->Mesh2D::triangleCount, 0u);
    for (uint32_t t = 0; t < pattern->Mesh2D::triangleCount; ++t) {
        const Vector2 c = Centroid(*pattern, t);
        EXPECT_FALSE(c.x > 80 && c.x < 120 && c.y > 30 && c.y < 70) << t;
    }
    std::vector<double> points(pattern->boundaryPoints.size() * 2);
    std::vector<int32_t> segments(64 * 2);
    std::vector<int32_t> shapes(64);
    int32_t pointCount = 0;
    int32_t segmentCount = 0;
    int32_t shapeCounter = 1;
    pattern->CollectMeshInput(pointCount, segmentCount, points.data(), segments.data(), shapes.data(), shapeCounter);
    ASSERT_EQ(segmentCount, 30 + 8);
    EXPECT_EQ(shapes[0], 1);
    EXPECT_EQ(shapes[segmentCount - 1], -2);
    EXPECT_EQ(shapeCounter, 3);
    delete pattern;
}

TEST_F(PatternMeshingTest, InternalLineBecomesAChainOfMeshEdgesWithoutAddedPoints)
{
    auto* pattern = new Pattern({ { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } });
    auto* seam = new Shape2D();
    BuildOutline(*seam, { { 20, 50 }, { 80, 50 } }, false);
    pattern->internalShapes.push_back(seam);
    pattern->RefreshListPairs();
    BuildMeshSegments(*pattern, 20.0f);
    pattern->GenerateMesh(false, false);

    const std::vector<int32_t>& chain = seam->segments[0]->meshPointIndices;
    ASSERT_EQ(chain.size(), 4u);
    for (size_t i = 1; i < chain.size(); ++i)
        EXPECT_TRUE(HasEdge(*pattern, uint32_t(chain[i - 1]), uint32_t(chain[i]))) << i;
    for (size_t i = pattern->boundaryPoints.size(); i < pattern->Mesh2D::vertexCount; ++i) {
        const Vector2& p = pattern->Mesh2D::positions[i];
        EXPECT_FALSE(std::fabs(p.y - 50.0f) < 1e-3f && p.x > 20.0f - 1e-3f && p.x < 80.0f + 1e-3f) << i;
    }
    delete pattern;
}

TEST_F(PatternMeshingTest, OpenOutlineOrTooFewPointsKeepTheOldMesh)
{
    Pattern open;
    BuildOutline(open, { { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } }, false);
    BuildMeshSegments(open, 20.0f);
    GiveSquareMesh(open);
    open.GenerateMesh(false, false);
    EXPECT_EQ(open.Mesh2D::vertexCount, 4u);
    EXPECT_EQ(open.Mesh2D::triangleCount, 2u);
    EXPECT_TRUE(open.placementPending);

    Pattern closed({ { 0, 0 }, { 100, 0 }, { 100, 50 } });
    GiveSquareMesh(closed);
    closed.GenerateMesh(false, false); // no boundary points yet
    EXPECT_EQ(closed.Mesh2D::vertexCount, 4u);
}

TEST_F(PatternMeshingTest, SegmentExcludedFromMeshingAddsNoConstraint)
{
    Pattern pattern({ { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } });
    BuildMeshSegments(pattern, 20.0f);
    pattern.segments[0]->mark = 1;
    std::vector<double> points(pattern.boundaryPoints.size() * 2);
    std::vector<int32_t> segments(64 * 2);
    std::vector<int32_t> shapes(64);
    int32_t pointCount = 0;
    int32_t segmentCount = 0;
    int32_t shapeCounter = 1;
    for (UBP* p : pattern.boundaryPoints)
        p->usedByMesher = true;
    pattern.CollectMeshInput(pointCount, segmentCount, points.data(), segments.data(), shapes.data(), shapeCounter);
    EXPECT_EQ(segmentCount, 15);
    EXPECT_TRUE(pattern.segments[0]->meshPointIndices.empty());
}

} // namespace
} // namespace Tessaly::Test
