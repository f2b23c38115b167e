#include "PatternEditor/PrintTexture.h"

#include "Cloth/Trim/ButtonBase.h"
#include "Common/VectorMath.h"
#include "Support/PatternFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <utility>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

constexpr float kEps = 1e-3f;

// A pattern mesh of cells x cells squares of the given size from (0, 0), two counter-clockwise
// triangles each, with its point location built.
struct GridPatternMesh
{
    explicit GridPatternMesh(int cells, float size = 10.0f)
    {
        const int side = cells + 1;
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c)
                mesh.positions.push_back({ size * float(c), size * float(r) });
        for (int r = 0; r < cells; ++r) {
            for (int c = 0; c < cells; ++c) {
                const uint32_t a = uint32_t(r * side + c);
                const uint32_t s = uint32_t(side);
                mesh.triangles.insert(mesh.triangles.end(), { a, a + 1, a + s + 1, a, a + s + 1, a + s });
            }
        }
        Finish();
    }
    GridPatternMesh(std::vector<Vector2> positions, std::vector<uint32_t> triangles)
    {
        mesh.positions = std::move(positions);
        mesh.triangles = std::move(triangles);
        Finish();
    }
    void Finish()
    {
        mesh.vertexCount = uint32_t(mesh.positions.size());
        mesh.triangleCount = uint32_t(mesh.triangles.size() / 3);
        mesh.BuildPointLocation(mesh.positions);
    }
    void BuildInto(PrintTexture& print)
    {
        print.BuildMesh(mesh.positions, mesh.triangleCount, mesh.triangleBoxes, mesh.triangleGrid);
    }

    Mesh2D mesh;
};

float SignedArea(const Vector2& a, const Vector2& b, const Vector2& c)
{
    return Cross(b - a, c - a) / 2.0f;
}

class PrintMeshTest : public PatternFixture
{
protected:
    std::unique_ptr<PrintTexture> MakePrint(float width, float height, const Vector2& centre)
    {
        return std::make_unique<PrintTexture>(nullptr, width, height, centre, false, false);
    }

    static PrintTexture::TrianglePoint PointOf(const PrintTexture& print, uint32_t i)
    {
        return PrintTexture::ToTrianglePoint(print.vertexRecords[i]);
    }

    // The sum of the print's triangle areas, each of which must be counter-clockwise like the pattern's.
    static float CheckedArea(const PrintTexture& print)
    {
        float total = 0.0f;
        for (uint32_t t = 0; t < print.Mesh2D::triangleCount; ++t) {
            const uint32_t* v = &print.triangles[3 * size_t(t)];
            const float area = SignedArea(print.Mesh2D::positions[v[0]], print.Mesh2D::positions[v[1]],
                                          print.Mesh2D::positions[v[2]]);
            EXPECT_GE(area, -kEps) << "triangle " << t;
            total += area;
        }
        return total;
    }

    // Every print vertex lies where its record says: the weighted sum of its pattern triangle's corners,
    // with weights summing to one and vertex one of that triangle's corners.
    static void ExpectVerticesMatchTheirRecords(const PrintTexture& print, const Mesh2D& pattern)
    {
        ASSERT_TRUE(print.Mesh2D::IsConsistent());
        ASSERT_EQ(print.vertexRecords.size(), print.Mesh2D::vertexCount);
        ASSERT_EQ(print.textureCoordinates.size(), print.Mesh2D::vertexCount);
        std::set<std::set<int32_t>> patternTriangles;
        for (uint32_t t = 0; t < pattern.triangleCount; ++t)
            patternTriangles.insert({ int32_t(pattern.triangles[3 * t]), int32_t(pattern.triangles[3 * t + 1]),
                                      int32_t(pattern.triangles[3 * t + 2]) });
        for (uint32_t i = 0; i < print.Mesh2D::vertexCount; ++i) {
            const PrintTexture::TrianglePoint p = PointOf(print, i);
            ASSERT_TRUE(patternTriangles.count({ p.a, p.b, p.c })) << "vertex " << i;
            EXPECT_TRUE(p.vertex == p.a || p.vertex == p.b || p.vertex == p.c) << "vertex " << i;
            EXPECT_NEAR(p.weightA + p.weightB + p.weightC, 1.0f, kEps) << "vertex " << i;
            const Vector2 expected = p.weightA * pattern.positions[size_t(p.a)]
                + p.weightB * pattern.positions[size_t(p.b)] + p.weightC * pattern.positions[size_t(p.c)];
            EXPECT_NEAR(print.Mesh2D::positions[i].x, expected.x, kEps) << "vertex " << i;
            EXPECT_NEAR(print.Mesh2D::positions[i].y, expected.y, kEps) << "vertex " << i;
            EXPECT_EQ(p.reserved, 0u);
        }
    }
};

TEST_F(PrintMeshTest, TrianglePointsKeepTheThirtyTwoByteLayoutOfTheRecord)
{
    const PrintTexture::TrianglePoint point { 7, 1, 2, 3, 0.25f, 0.5f, 0.25f, 0u };
    const Mesh2D::VertexRecord record = PrintTexture::ToVertexRecord(point);
    EXPECT_EQ(record.values[0], 7u);
    EXPECT_EQ(record.values[1], 1u);
    EXPECT_EQ(record.values[3], 3u);
    float weightB = 0.0f;
    std::memcpy(&weightB, &record.values[5], sizeof weightB);
    EXPECT_EQ(weightB, 0.5f);
    EXPECT_EQ(record.values[7], 0u);
    const PrintTexture::TrianglePoint back = PrintTexture::ToTrianglePoint(record);
    EXPECT_EQ(back.vertex, 7);
    EXPECT_EQ(back.weightC, 0.25f);
}

TEST_F(PrintMeshTest, APatternWithoutTrianglesOrGridLeavesThePrintMeshAsItWas)
{
    struct Case
    {
        const char* what;
        bool noTriangles;
        bool noGrid;
    };
    const Case cases[] = { { "no triangles", true, false }, { "a grid without cells", false, true } };
    for (const Case& c : cases) {
        GridPatternMesh pattern(2);
        if (c.noGrid)
            pattern.mesh.triangleGrid.Clear();
        auto print = MakePrint(10.0f, 10.0f, { 10.0f, 10.0f });
        GiveSquareMesh(*print, 5.0f, 5.0f, 10.0f);
        print->vertexRecords.resize(4);
        print->vertexRecords[2].values[0] = 99;
        print->BuildMesh(pattern.mesh.positions, c.noTriangles ? 0u : pattern.mesh.triangleCount,
                         pattern.mesh.triangleBoxes, pattern.mesh.triangleGrid);
        EXPECT_EQ(print->Mesh2D::vertexCount, 4u) << c.what;
        EXPECT_EQ(print->Mesh2D::triangleCount, 2u) << c.what;
        EXPECT_EQ(print->Mesh2D::positions[1].x, 15.0f) << c.what;
        ASSERT_EQ(print->vertexRecords.size(), 4u) << c.what;
        EXPECT_EQ(print->vertexRecords[2].values[0], 99u) << c.what;
    }
}

TEST_F(PrintMeshTest, APrintInsideOneTriangleIsItsFourCornersInTwoTriangles)
{
    GridPatternMesh pattern({ { 0, 0 }, { 100, 0 }, { 0, 100 } }, { 0, 1, 2 });
    auto print = MakePrint(10.0f, 6.0f, { 20.0f, 20.0f });
    pattern.BuildInto(*print);

    ASSERT_EQ(print->Mesh2D::vertexCount, 4u);
    EXPECT_EQ(print->Mesh2D::triangleCount, 2u);
    EXPECT_NEAR(CheckedArea(*print), 60.0f, kEps);
    const std::set<std::pair<float, float>> corners { { 15, 17 }, { 25, 17 }, { 25, 23 }, { 15, 23 } };
    std::set<std::pair<float, float>> found;
    for (const Vector2& p : print->Mesh2D::positions)
        found.insert({ std::round(p.x * 1000) / 1000, std::round(p.y * 1000) / 1000 });
    EXPECT_EQ(found, corners);
    for (uint32_t i = 0; i < 4; ++i) {
        const PrintTexture::TrianglePoint p = PointOf(*print, i);
        EXPECT_EQ(std::set<int32_t>({ p.a, p.b, p.c }), std::set<int32_t>({ 0, 1, 2 }));
    }
    ExpectVerticesMatchTheirRecords(*print, pattern.mesh);
    // The texture coordinates are the positions in the print's own frame.
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(print->textureCoordinates[i].x, print->Mesh2D::positions[i].x, kEps);
        EXPECT_NEAR(print->textureCoordinates[i].y, print->Mesh2D::positions[i].y, kEps);
    }
}

TEST_F(PrintMeshTest, TrianglesUnderThePrintAreCopiedWholeWithUnitWeights)
{
    // The print's border runs through the grid's outer vertices, exactly or within a thousandth.
    struct Case
    {
        const char* what;
        float size;
    };
    const Case cases[] = { { "border on the vertices", 20.0f },
                           { "border 0.0005 inside the vertices", 19.999f },
                           { "border beyond the vertices", 30.0f } };
    for (const Case& c : cases) {
        GridPatternMesh pattern(2);
        auto print = MakePrint(c.size, c.size, { 10.0f, 10.0f });
        pattern.BuildInto(*print);

        // Nothing is clipped: the welded mesh is the pattern's grid itself.
        ASSERT_EQ(print->Mesh2D::vertexCount, 9u) << c.what;
        EXPECT_EQ(print->Mesh2D::triangleCount, 8u) << c.what;
        EXPECT_NEAR(CheckedArea(*print), 400.0f, kEps) << c.what;
        for (uint32_t i = 0; i < 9; ++i) {
            const PrintTexture::TrianglePoint p = PointOf(*print, i);
            const Vector2& at = pattern.mesh.positions[size_t(p.vertex)];
            EXPECT_EQ(print->Mesh2D::positions[i], at) << c.what << ", vertex " << i;
            const float own = p.vertex == p.a ? p.weightA : (p.vertex == p.b ? p.weightB : p.weightC);
            EXPECT_EQ(own, 1.0f) << c.what << ", vertex " << i;
            EXPECT_EQ(p.weightA + p.weightB + p.weightC, 1.0f) << c.what << ", vertex " << i;
        }
        ExpectVerticesMatchTheirRecords(*print, pattern.mesh);
    }
}

TEST_F(PrintMeshTest, ClippedPrintsCoverExactlyTheirOverlapWithThePattern)
{
    // A grid of 4 x 4 cells of 10 over (0, 0)-(40, 40).
    struct Case
    {
        const char* what;
        float width, height;
        Vector2 centre;
        float degrees;
        bool mirrored;
        float area;
    };
    const Case cases[] = {
        { "inside, across cells", 13.0f, 7.0f, { 17.0f, 21.0f }, 0.0f, false, 91.0f },
        { "turned by 30 degrees", 12.0f, 8.0f, { 20.0f, 20.0f }, 30.0f, false, 96.0f },
        { "mirrored", 13.0f, 7.0f, { 17.0f, 21.0f }, 0.0f, true, 91.0f },
        { "mirrored and turned", 12.0f, 8.0f, { 20.0f, 20.0f }, 30.0f, true, 96.0f },
        { "a corner on a pattern diagonal", 10.0f, 10.0f, { 10.0f, 20.0f }, 0.0f, false, 100.0f },
        { "hanging over a corner of the outline", 20.0f, 20.0f, { 40.0f, 40.0f }, 0.0f, false, 100.0f },
        { "hanging over a side of the outline", 10.0f, 30.0f, { 15.0f, 0.0f }, 0.0f, false, 150.0f },
        { "wholly outside the pattern", 10.0f, 10.0f, { 80.0f, 20.0f }, 0.0f, false, 0.0f },
        { "larger than the pattern", 100.0f, 100.0f, { 20.0f, 20.0f }, 45.0f, false, 1600.0f },
        { "a hundred thousand times larger", 4e6f, 4e6f, { 20.0f, 20.0f }, 0.0f, false, 1600.0f },
    };
    for (const Case& c : cases) {
        GridPatternMesh pattern(4);
        auto print = MakePrint(c.width, c.height, c.centre);
        const float r = c.degrees * kPi / 180.0f;
        Matrix3 turn;
        turn.m[0] = std::cos(r);
        turn.m[1] = std::sin(r);
        turn.m[3] = -std::sin(r);
        turn.m[4] = std::cos(r);
        if (c.mirrored) {
            turn.m[0] = -turn.m[0];
            turn.m[1] = -turn.m[1];
        }
        // About the print's centre.
        const Vector2 moved = TransformPoint2D(turn, c.centre);
        turn.m[6] = c.centre.x - moved.x;
        turn.m[7] = c.centre.y - moved.y;
        print->localMatrix = turn;
        pattern.BuildInto(*print);

        EXPECT_NEAR(CheckedArea(*print), c.area, 0.01f) << c.what;
        EXPECT_EQ(print->Mesh2D::vertexCount == 0, c.area == 0.0f) << c.what;
        for (const Vector2& p : print->Mesh2D::positions) {
            EXPECT_TRUE(p.x > -kEps && p.x < 40.0f + kEps && p.y > -kEps && p.y < 40.0f + kEps) << c.what;
            // Inside the print's rectangle, in its own frame.
            const Vector2 local = TransformPoint2D(print->GetInverseWorldMatrix(), p);
            EXPECT_LE(std::fabs(local.x - c.centre.x), c.width / 2 + kEps) << c.what;
            EXPECT_LE(std::fabs(local.y - c.centre.y), c.height / 2 + kEps) << c.what;
        }
        ExpectVerticesMatchTheirRecords(*print, pattern.mesh);
        for (const Mesh2D::TriangleBox& box : pattern.mesh.triangleBoxes)
            EXPECT_EQ(box.mark, 0) << c.what;
    }
}

TEST_F(PrintMeshTest, ABoxNamingAVertexBeyondThePositionsIsSkipped)
{
    GridPatternMesh pattern(2);
    // Triangle 0 of the grid, (0, 1, 4), now names a vertex that does not exist.
    pattern.mesh.triangleBoxes[0].vertices[2] = 40;
    auto print = MakePrint(20.0f, 20.0f, { 10.0f, 10.0f });
    pattern.BuildInto(*print);

    EXPECT_EQ(print->Mesh2D::triangleCount, 7u);
    EXPECT_NEAR(CheckedArea(*print), 350.0f, kEps);
    for (uint32_t i = 0; i < print->Mesh2D::vertexCount; ++i)
        EXPECT_NE(PointOf(*print, i).c, 40);
    ExpectVerticesMatchTheirRecords(*print, pattern.mesh);
    for (const Mesh2D::TriangleBox& box : pattern.mesh.triangleBoxes)
        EXPECT_EQ(box.mark, 0);
}

TEST_F(PrintMeshTest, ThinTrianglesNeverGiveVerticesWrongWeights)
{
    struct Case
    {
        const char* what;
        std::vector<Vector2> positions;
        std::vector<uint32_t> triangles;
        float width, height;
        Vector2 centre;
        float area;
    };
    const Case cases[] = {
        // A needle whose first corner, its tip, has an angle of a quarter degree: the print cuts a
        // trapezoid out of it.
        { "a needle cut across",
          { { 0, 5 }, { 100, 4.8f }, { 100, 5.2f } },
          { 0, 1, 2 },
          10.0f,
          10.0f,
          { 50, 5 },
          2.0f },
        // The last triangle (4, 3, 2) is flat: (5, 10) lies 0.02 below the line from (0, 10) to
        // (10, 10.04). It has no angle that gives weights and brings nothing; the rest of the print
        // (x 5 to 9, y 5 to 10 + 0.008 (x - 5)) is meshed.
        { "a flat sliver along the top",
          { { 0, 0 }, { 10, 0 }, { 0, 10 }, { 10, 10.04f }, { 5, 10 } },
          { 0, 1, 4, 1, 3, 4, 0, 4, 2, 4, 3, 2 },
          4.0f,
          6.0f,
          { 7, 8 },
          20.064f },
    };
    for (const Case& c : cases) {
        GridPatternMesh pattern(c.positions, c.triangles);
        auto print = MakePrint(c.width, c.height, c.centre);
        pattern.BuildInto(*print);
        EXPECT_NEAR(CheckedArea(*print), c.area, 0.002f) << c.what;
        ExpectVerticesMatchTheirRecords(*print, pattern.mesh);
    }
}

TEST_F(PrintMeshTest, TheListBuildsTheMeshOfEveryPrintAndPlacedButtonhole)
{
    GridPatternMesh pattern(4);
    PrintTextureList list(true);
    list.push_back(new PrintTexture(nullptr, 5.0f, 5.0f, { 5.0f, 5.0f }, false, false));
    list.push_back(nullptr);
    // A hole read from a file has no rectangle until its points are resolved.
    list.push_back(new ButtonHole());
    auto* hole = new ButtonHole();
    ASSERT_TRUE(hole->CreateFromIndexedPoints({ { 21, 24 }, { 29, 24 }, { 29, 26 }, { 21, 26 } }, { 0, 0, 0, 0 },
                                              nullptr, true, false, false));
    list.push_back(hole);
    list.BuildMeshes(pattern.mesh.positions, pattern.mesh.triangleCount, pattern.mesh.triangleBoxes,
                     pattern.mesh.triangleGrid);

    EXPECT_NEAR(CheckedArea(*list[0]), 25.0f, kEps);
    EXPECT_EQ(list[2]->Mesh2D::vertexCount, 0u);
    EXPECT_NEAR(CheckedArea(*list[3]), 16.0f, kEps);
    ExpectVerticesMatchTheirRecords(*list[3], pattern.mesh);
}

} // namespace
