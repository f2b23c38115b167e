#include "PatternEditor/PrintTexture.h"

#include "ShapeBuilder.h"
#include "Support/MeshInputBuilder.h"
#include "Support/MessageSpy.h"
#include "Support/PatternFixture.h"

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
    // How far along the outline of the w x h rectangle (counter-clockwise from the origin) the
    // point lies; -1 when it is not on the outline.
    static float PerimeterPosition(const Vector2& p, float w, float h)
    {
        constexpr float e = 1e-3f;
        if (std::fabs(p.y) < e && p.x > -e && p.x < w + e)
            return p.x;
        if (std::fabs(p.x - w) < e && p.y > -e && p.y < h + e)
            return w + p.y;
        if (std::fabs(p.y - h) < e && p.x > -e && p.x < w + e)
            return w + h + (w - p.x);
        if (std::fabs(p.x) < e && p.y > -e && p.y < h + e)
            return 2 * w + h + (h - p.y);
        return -1.0f;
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

TEST_F(PatternMeshingTest, DrawnRectangleMeshesWithinTheAreaBoundWithItsOutlinePointsFirstInOrderAndAlone)
{
    MessageSpy spy;
    Pattern pattern({ { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } });
    pattern.MeshResolution = 20.0f;
    PrepareForMeshing(pattern);
    pattern.GenerateMesh(false, false);

    ASSERT_GT(pattern.Mesh2D::triangleCount, 0u);
    const float bound = std::sin(1.0471976f) * 0.5f * 20.0f * 20.0f;
    float total = 0.0f;
    for (uint32_t t = 0; t < pattern.Mesh2D::triangleCount; ++t) {
        EXPECT_GT(TriangleArea(pattern, t), 0.0f) << t;
        EXPECT_LE(TriangleArea(pattern, t), bound * 1.0001f) << t;
        total += TriangleArea(pattern, t);
    }
    EXPECT_NEAR(total, 5000.0f, 0.01f);
    // 100 / 20 and 50 / 20 give 5 and 2 points inside the long and short sides: 18 outline points,
    // which are the first vertices, walking the outline.
    const uint32_t outline = 18;
    ASSERT_EQ(pattern.boundaryPoints.size(), outline);
    ASSERT_GT(pattern.Mesh2D::vertexCount, outline);
    float walked = -1.0f;
    for (uint32_t i = 0; i < outline; ++i) {
        const float along = PerimeterPosition(pattern.Mesh2D::positions[i], 100.0f, 50.0f);
        ASSERT_GE(along, 0.0f) << i << " is off the outline";
        EXPECT_GT(along, walked) << i;
        walked = along;
        EXPECT_TRUE(HasEdge(pattern, i, (i + 1) % outline)) << i;
    }
    for (uint32_t i = outline; i < pattern.Mesh2D::vertexCount; ++i)
        EXPECT_LT(PerimeterPosition(pattern.Mesh2D::positions[i], 100.0f, 50.0f), 0.0f) << i << " lies on the outline";
    // Every line knows the mesh vertices along it, corners shared with its neighbours.
    const std::vector<std::vector<uint32_t>> expected {
        { 0, 1, 2, 3, 4, 5, 6 }, { 6, 7, 8, 9 }, { 9, 10, 11, 12, 13, 14, 15 }, { 15, 16, 17, 0 }
    };
    for (size_t i = 0; i < pattern.lines.size(); ++i) {
        EXPECT_EQ(pattern.lines[i]->meshPointIndices, expected[i]) << i;
        // Mapped back onto the line: from its start to its end.
        ASSERT_EQ(pattern.lines[i]->meshPointParameters.size(), expected[i].size()) << i;
        EXPECT_NEAR(pattern.lines[i]->meshPointParameters.front(), 0.0f, 1e-5f) << i;
        EXPECT_NEAR(pattern.lines[i]->meshPointParameters.back(), 1.0f, 1e-5f) << i;
    }
    EXPECT_EQ(pattern.CountBoundaryMeshPoints(), int(outline));
    EXPECT_EQ(pattern.Mesh3D::positions.size(), pattern.Mesh2D::vertexCount);
    EXPECT_EQ(pattern.vertexTriangles.size(), pattern.Mesh2D::vertexCount);
    EXPECT_FALSE(pattern.placementPending);
    EXPECT_TRUE(spy.messages().isEmpty());
}

TEST_F(PatternMeshingTest, MeshingAPieceCutsItsPrintsMeshOutOfTheNewMeshWhichItFollowsIn3D)
{
    Pattern pattern({ { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } });
    pattern.MeshResolution = 20.0f;
    // Centred at (40, 25) of the pattern window, inside the piece.
    const Vector2 centre = TransformPoint2D(pattern.GetInverseWorldMatrix(), { 40.0f, 25.0f });
    auto* print = new PrintTexture(&pattern, 30.0f, 20.0f, centre, false, false);
    pattern.AddChild(print);
    pattern.printTextures.push_back(print);
    pattern.allPrintTextures.push_back(print);
    pattern.allPrintTextures.owns = true;
    PrepareForMeshing(pattern);
    pattern.GenerateMesh(false, false);

    ASSERT_GT(print->Mesh2D::triangleCount, 0u);
    ASSERT_EQ(print->vertexRecords.size(), print->Mesh2D::vertexCount);
    float area = 0.0f;
    for (uint32_t t = 0; t < print->Mesh2D::triangleCount; ++t) {
        const Vector2& a = print->Mesh2D::positions[print->triangles[t * 3]];
        const Vector2& b = print->Mesh2D::positions[print->triangles[t * 3 + 1]];
        const Vector2& c = print->Mesh2D::positions[print->triangles[t * 3 + 2]];
        area += 0.5f * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    EXPECT_NEAR(area, 600.0f, 0.05f);
    // Every print vertex is bound to a triangle of the new mesh.
    for (const Mesh2D::VertexRecord& record : print->vertexRecords) {
        const PrintTexture::TrianglePoint point = PrintTexture::ToTrianglePoint(record);
        for (int32_t corner : { point.a, point.b, point.c }) {
            EXPECT_GE(corner, 0);
            EXPECT_LT(uint32_t(corner), pattern.Mesh2D::vertexCount);
        }
    }
    // Its triangles follow the piece in 3D: bent here into z = x / 2.
    for (uint32_t i = 0; i < pattern.Mesh2D::vertexCount; ++i) {
        const Vector2& p = pattern.Mesh2D::positions[i];
        pattern.Mesh3D::positions[i] = { p.x, p.y, p.x / 2.0f };
    }
    for (uint32_t t = 0; t < print->Mesh2D::triangleCount; ++t) {
        Vector3 corners[3];
        ASSERT_TRUE(print->GetTriangleCorners3D(t, corners)) << t;
        for (int k = 0; k < 3; ++k) {
            const Vector2& q = print->Mesh2D::positions[print->triangles[t * 3 + k]];
            EXPECT_NEAR(corners[k].x, q.x, 1e-3f) << t;
            EXPECT_NEAR(corners[k].y, q.y, 1e-3f) << t;
            EXPECT_NEAR(corners[k].z, q.x / 2.0f, 1e-3f) << t;
        }
    }
    // The prints hold the current fabric, which the Library reset deletes.
    pattern.printTextures.clear();
    pattern.allPrintTextures.Clear(true);
}

TEST_F(PatternMeshingTest, PieceWithACurvedLineKeepsTheCurvesPointsAndCoversExactlyItsOutline)
{
    MessageSpy spy;
    Pattern pattern;
    // A quadratic neckline through the control point (50, 110) from (100, 70) to (0, 70).
    ASSERT_TRUE(pattern.CreateFromIndexedPoints({ { 0, 0 }, { 100, 0 }, { 100, 70 }, { 50, 110 }, { 0, 70 } },
                                                { 0, 0, 0, 1, 0 }, nullptr, true, false, false));
    ASSERT_EQ(pattern.lines.size(), 4u);
    Line* curve = pattern.lines[2];
    ASSERT_EQ(curve->curveType, Line::Quadratic);
    PrepareForMeshing(pattern);
    pattern.GenerateMesh(false, false);

    ASSERT_GT(pattern.Mesh2D::triangleCount, 0u);
    const std::vector<uint32_t>& along = curve->meshPointIndices;
    ASSERT_GE(along.size(), 5u);
    std::vector<Vector2> outline;
    for (const Line* line : pattern.lines)
        for (size_t k = 0; k + 1 < line->meshPointIndices.size(); ++k)
            outline.push_back(pattern.Mesh2D::positions[line->meshPointIndices[k]]);
    ASSERT_EQ(outline.size(), pattern.boundaryPoints.size());
    for (size_t k = 1; k + 1 < along.size(); ++k) {
        Vector2 nearest;
        float t = 0.0f;
        curve->FindNearestPoint(pattern.Mesh2D::positions[along[k]], nearest, t);
        EXPECT_LT(Length(nearest - pattern.Mesh2D::positions[along[k]]), 1e-3f) << k << " is off the curve";
        EXPECT_LT(along[k], pattern.boundaryPoints.size()) << k;
    }
    // The triangles cover the polygon of the outline's vertices, no more and no less.
    float polygon = 0.0f;
    for (size_t k = 0; k < outline.size(); ++k) {
        const Vector2& a = outline[k];
        const Vector2& b = outline[(k + 1) % outline.size()];
        polygon += 0.5f * (a.x * b.y - b.x * a.y);
    }
    float total = 0.0f;
    for (uint32_t t = 0; t < pattern.Mesh2D::triangleCount; ++t)
        total += TriangleArea(pattern, t);
    EXPECT_NEAR(total, polygon, polygon * 1e-5f);
    // The rectangle and most of the parabolic cap's 2 / 3 * 100 * 20.
    EXPECT_GT(polygon, 8200.0f);
    EXPECT_LT(polygon, 8334.0f);
    EXPECT_TRUE(spy.messages().isEmpty());
}

TEST_F(PatternMeshingTest, ConcaveHoleDrawnOnThePieceHasNoTrianglesAndItsSegmentsCarryANegativeShapeNumber)
{
    MessageSpy spy;
    auto* pattern = new Pattern({ { 0, 0 }, { 200, 0 }, { 200, 100 }, { 0, 100 } });
    // An L-shaped hole: its centre (90, 50) lies outside it.
    const std::vector<Vector2> corners { { 60, 20 }, { 120, 20 }, { 120, 40 }, { 80, 40 }, { 80, 80 }, { 60, 80 } };
    auto* hole = new Shape2D(corners, std::vector<int32_t>(corners.size(), 0), pattern, true, true, true);
    pattern->AddChild(hole);
    pattern->internalShapes.push_back(hole);
    pattern->RefreshListPairs();
    PrepareForMeshing(*pattern);
    pattern->GenerateMesh(false, false);

    ASSERT_GT(pattern->Mesh2D::triangleCount, 0u);
    const Matrix3 toHole = hole->GetInverseWorldMatrix();
    float total = 0.0f;
    for (uint32_t t = 0; t < pattern->Mesh2D::triangleCount; ++t) {
        EXPECT_FALSE(hole->IsPointInside(TransformPoint2D(toHole, Centroid(*pattern, t)))) << t;
        total += TriangleArea(*pattern, t);
    }
    EXPECT_NEAR(total, 20000.0f - 60.0f * 20.0f - 20.0f * 40.0f, 0.05f);
    const Vector2 inside = hole->GetInteriorPointFromBoundary();
    EXPECT_TRUE(hole->IsPointInside(TransformPoint2D(toHole, inside)));

    std::vector<double> points(pattern->boundaryPoints.size() * 2);
    std::vector<int32_t> segments(128 * 2);
    std::vector<int32_t> shapes(128);
    int32_t pointCount = 0;
    int32_t segmentCount = 0;
    int32_t shapeCounter = 1;
    pattern->CollectMeshInput(pointCount, segmentCount, points.data(), segments.data(), shapes.data(), shapeCounter);
    // Piece: 11 + 6 + 11 + 6 pieces; hole: 4 + 2 + 3 + 3 + 2 + 4 (60, 20, 40, 40, 20, 60 long at 20).
    ASSERT_EQ(segmentCount, 34 + 18);
    EXPECT_EQ(shapes[0], 1);
    EXPECT_EQ(shapes[segmentCount - 1], -2);
    EXPECT_EQ(shapeCounter, 3);
    EXPECT_TRUE(spy.messages().isEmpty());
    delete pattern;
}

TEST_F(PatternMeshingTest, InternalLineBecomesAChainOfMeshEdgesWithoutAddedPoints)
{
    MessageSpy spy;
    auto* pattern = new Pattern({ { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } });
    auto* seam = new Shape2D({ { 20, 50 }, { 80, 50 } }, { 0, 0 }, pattern, false, false, true);
    pattern->AddChild(seam);
    pattern->internalShapes.push_back(seam);
    pattern->RefreshListPairs();
    PrepareForMeshing(*pattern);
    pattern->GenerateMesh(false, false);

    const std::vector<uint32_t>& chain = seam->lines[0]->meshPointIndices;
    ASSERT_EQ(chain.size(), 5u);
    for (size_t i = 1; i < chain.size(); ++i)
        EXPECT_TRUE(HasEdge(*pattern, chain[i - 1], chain[i])) << i;
    for (size_t i = pattern->boundaryPoints.size(); i < pattern->Mesh2D::vertexCount; ++i) {
        const Vector2& p = pattern->Mesh2D::positions[i];
        EXPECT_FALSE(std::fabs(p.y - 50.0f) < 1e-3f && p.x > 20.0f - 1e-3f && p.x < 80.0f + 1e-3f) << i;
    }
    EXPECT_TRUE(spy.messages().isEmpty());
    delete pattern;
}

TEST_F(PatternMeshingTest, OpenOutlineOrTooFewPointsKeepTheOldMesh)
{
    Pattern open;
    BuildOutline(open, { { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } }, false);
    PrepareForMeshing(open);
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
    PrepareForMeshing(pattern);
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
    EXPECT_EQ(segmentCount, 18);
    EXPECT_TRUE(pattern.segments[0]->meshPointIndices.empty());
}

} // namespace
} // namespace Tessaly::Test
