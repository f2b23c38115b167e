#include "Support/GridMesh.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Point.h"
#include "Support/MessageSpy.h"
#include "Support/PatternFixture.h"

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

class PatternLineMappingTest : public Test::PatternFixture
{
};

// One triangle (4, 7, 9) over ten vertices.
void GiveSingleTriangle(Pattern& pattern)
{
    std::vector<Vector2> positions(10);
    positions[4] = { 0, 0 };
    positions[7] = { 10, 0 };
    positions[9] = { 0, 10 };
    Tessaly::Test::GiveMesh(pattern, positions, { 4, 7, 9 });
}

TEST_F(PatternLineMappingTest, TriangleQueriesNameTheRemainingCorner)
{
    Pattern pattern;
    GiveSingleTriangle(pattern);
    struct Case
    {
        uint32_t a, b;
        int32_t third;
    };
    for (const Case& c : { Case { 9, 4, 7 }, Case { 7, 4, 9 }, Case { 4, 7, 9 }, Case { 7, 9, 4 } }) {
        EXPECT_EQ(pattern.GetThirdVertex2D(0, c.a, c.b), c.third) << c.a << " " << c.b;
        EXPECT_EQ(pattern.GetThirdVertex3D(0, c.a, c.b), c.third) << c.a << " " << c.b;
    }
    EXPECT_EQ(pattern.GetNextVertex2D(0, 4), 7);
    EXPECT_EQ(pattern.GetNextVertex2D(0, 9), 4);
    EXPECT_EQ(pattern.GetNextVertex3D(0, 7), 9);
    EXPECT_EQ(pattern.GetNextVertex3D(0, 9), 4);
}

TEST_F(PatternLineMappingTest, FailedLookupsAreReportedAndAnswerMinusOne)
{
    Pattern pattern;
    GiveSingleTriangle(pattern);
    struct Case
    {
        const char* what;
        std::function<int32_t()> lookup;
    };
    const Case cases[] = {
        { "third 2D of a non-corner",
          [&] {
              return pattern.GetThirdVertex2D(0, 4, 5);
          } },
        { "third 2D of one corner twice",
          [&] {
              return pattern.GetThirdVertex2D(0, 4, 4);
          } },
        { "third 2D of a missing triangle",
          [&] {
              return pattern.GetThirdVertex2D(3, 4, 7);
          } },
        { "next 2D of a non-corner",
          [&] {
              return pattern.GetNextVertex2D(0, 0);
          } },
        { "third 3D of a non-corner",
          [&] {
              return pattern.GetThirdVertex3D(0, 0, 7);
          } },
        { "next 3D of a missing triangle",
          [&] {
              return pattern.GetNextVertex3D(5, 4);
          } },
        { "common triangle of strangers",
          [&] {
              return pattern.FindCommonTriangle(4, 0);
          } },
        { "common triangle out of range",
          [&] {
              return pattern.FindCommonTriangle(4, 40);
          } },
    };
    for (const Case& c : cases) {
        Tessaly::Test::MessageSpy spy;
        EXPECT_EQ(c.lookup(), -1) << c.what;
        EXPECT_FALSE(spy.messages().isEmpty()) << c.what;
    }
}

TEST_F(PatternLineMappingTest, NextVertex3DOfAStrangerIsTheFirstCorner)
{
    Pattern pattern;
    GiveSingleTriangle(pattern);
    EXPECT_EQ(pattern.GetNextVertex3D(0, 2), 4);
}

TEST_F(PatternLineMappingTest, WeldedQueriesAnswerRepresentatives)
{
    Pattern pattern;
    Tessaly::Test::GiveGridMesh(pattern);
    pattern.weldSets.assign(9, {});
    pattern.MergeVertexGroups(4, 2);
    // Triangle 0 is (0, 1, 4); 4 answers as 2.
    EXPECT_EQ(pattern.GetThirdVertex3D(0, 0, 1), 2);
    EXPECT_EQ(pattern.GetThirdVertex3D(0, 2, 0), 1);
    EXPECT_EQ(pattern.GetNextVertex3D(0, 1), 2);
    EXPECT_EQ(pattern.GetNextVertex3D(0, 4), 0);
}

TEST_F(PatternLineMappingTest, CommonTriangleIsTheFirstOfTheFirstVertexList)
{
    Pattern pattern;
    Tessaly::Test::GiveGridMesh(pattern);
    EXPECT_EQ(pattern.FindCommonTriangle(4, 0), 0);
    EXPECT_EQ(pattern.FindCommonTriangle(4, 5), 3);
    EXPECT_EQ(pattern.FindCommonTriangle(0, 0), 0);
}

TEST_F(PatternLineMappingTest, PickedVertexIsTheCornerWithTheLargestWeight)
{
    Pattern pattern;
    Tessaly::Test::GiveMesh(pattern, { { 0, 0 }, { 10, 0 }, { 0, 10 } }, { 0, 1, 2 });
    struct Case
    {
        float u, v;
        int32_t vertex;
    };
    for (const Case& c : { Case { 0.5f, 0.25f, 1 }, Case { 0.1f, 0.1f, 0 }, Case { 0.2f, 0.6f, 2 } }) {
        const Vector3 start { 10.0f * c.u, 10.0f * c.v, 50.0f };
        const Vector3 end { 10.0f * c.u, 10.0f * c.v, -50.0f };
        EXPECT_EQ(pattern.PickNearestMeshVertex3D(start, end), c.vertex) << c.u << " " << c.v;
    }
    Pattern empty;
    EXPECT_EQ(empty.PickNearestMeshVertex3D({ 5, 5, 50 }, { 5, 5, -50 }), -1);
}

TEST_F(PatternLineMappingTest, NearestVertexPrefersTheLowerIndexOnATie)
{
    Pattern pattern;
    Tessaly::Test::GiveGridMesh(pattern);
    EXPECT_EQ(pattern.FindNearestMeshVertex2D({ 5, 5 }), 0);
    EXPECT_EQ(pattern.FindNearestMeshVertex2D({ 19, 12 }), 5);
    Pattern empty;
    EXPECT_EQ(empty.FindNearestMeshVertex2D({ 0, 0 }), -1);
}

TEST_F(PatternLineMappingTest, SearchGridLocatesPointsAfterARebuild)
{
    Pattern pattern;
    std::vector<Vector2> positions;
    std::vector<uint32_t> triangles;
    // 50 cells of a strip: 100 triangles.
    for (uint32_t k = 0; k <= 50; ++k) {
        positions.push_back({ 10.0f * float(k), 0.0f });
        positions.push_back({ 10.0f * float(k), 10.0f });
    }
    for (uint32_t k = 0; k < 50; ++k)
        triangles.insert(triangles.end(), { 2 * k, 2 * k + 2, 2 * k + 3, 2 * k, 2 * k + 3, 2 * k + 1 });
    Tessaly::Test::GiveMesh(pattern, positions, triangles);
    pattern.RebuildTriangleSearchGrid();
    EXPECT_EQ(pattern.triangleGrid.cellCount, 199u);
    ASSERT_EQ(pattern.triangleBoxes.size(), 100u);
    int32_t triangle = -1;
    float weights[3] = {};
    pattern.LocatePoint({ 255.0f, 2.0f }, triangle, weights);
    EXPECT_EQ(triangle, 50);
}

TEST_F(PatternLineMappingTest, LinesKnowTheParametersOfTheirMeshVertices)
{
    Pattern pattern({ { 0, 0 }, { 20, 0 }, { 20, 20 }, { 0, 20 } });
    Tessaly::Test::GiveGridMesh(pattern);
    Line* bottom = pattern.lines[0];
    pattern.UpdateBoundingBox(true);

    bottom->meshPointIndices = { 0, 1, 2 };
    pattern.Mesh3D::positions[2].x = 40.0f; // 3D lengths 10 and 30
    pattern.MapLinesToMesh();
    ASSERT_EQ(bottom->meshArcParameters.size(), 3u);
    EXPECT_FLOAT_EQ(bottom->meshArcParameters[1], 0.25f);
    EXPECT_FLOAT_EQ(bottom->meshArcParameters[2], 1.0f);
    ASSERT_EQ(bottom->meshPointParameters.size(), 3u);
    const Vector2 middle = bottom->GetPointAtParameter(bottom->meshPointParameters[1]);
    const Vector2 expected = TransformPoint2D(pattern.GetInverseWorldMatrix(), { 10, 0 });
    EXPECT_NEAR(middle.x, expected.x, 1e-3f);
    EXPECT_NEAR(middle.y, expected.y, 1e-3f);

    bottom->meshPointIndices = { 1 };
    pattern.MapLinesToMesh();
    EXPECT_TRUE(bottom->meshArcParameters.empty());
    EXPECT_EQ(bottom->meshPointParameters.size(), 1u);

    bottom->meshPointIndices = { 0, 1 };
    pattern.Mesh3D::positions[1] = pattern.Mesh3D::positions[0];
    pattern.MapLinesToMesh();
    EXPECT_TRUE(bottom->meshArcParameters.empty());
    EXPECT_EQ(bottom->meshPointParameters.size(), 2u);
}

TEST_F(PatternLineMappingTest, LinesAreFoundOnThePieceOrItsInternalShapes)
{
    Pattern pattern({ { 0, 0 }, { 20, 0 }, { 20, 20 }, { 0, 20 } });
    Shape2D inner({ { 5, 5 }, { 10, 5 }, { 10, 10 } }, nullptr, true, false, false);
    Shape2D stranger({ { 5, 5 }, { 10, 5 }, { 10, 10 } }, nullptr, true, false, false);
    pattern.internalShapes.push_back(&inner);
    EXPECT_EQ(pattern.FindShapeOfLine(pattern.lines[1]), &pattern);
    EXPECT_EQ(pattern.FindShapeOfLine(inner.lines[2]), &inner);
    EXPECT_EQ(pattern.FindShapeOfLine(stranger.lines[0]), nullptr);
    EXPECT_EQ(pattern.FindShapeOfLine(nullptr), nullptr);
    EXPECT_EQ(pattern.IndexOfInternalShape(&inner), 0);
    EXPECT_EQ(pattern.IndexOfInternalShape(&stranger), -1);
    pattern.internalShapes.clear();
}

} // namespace
