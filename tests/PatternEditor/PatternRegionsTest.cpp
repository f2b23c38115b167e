#include "PatternEditor/Fabric.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/ShapeBuilder.h"
#include "Renderer/GraphicOptions.h"
#include "Support/PatternFixture.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

constexpr int kCells = 4;
constexpr float kCell = 10.0f;

uint32_t GridVertex(int i, int j)
{
    return uint32_t(j * (kCells + 1) + i);
}

// Triangles 2 (j·4 + i) and 2 (j·4 + i) + 1 split cell (i, j).
uint32_t CellTriangle(int i, int j, int half)
{
    return uint32_t(2 * (j * kCells + i) + half);
}

class PatternRegionsTest : public Test::PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        GraphicOptions::Instance().useVBOs = false;
        pattern = std::make_unique<Pattern>(std::vector<Vector2> { { 0, 0 }, { 40, 0 }, { 40, 40 }, { 0, 40 } });
        auto& mesh = static_cast<Mesh2D&>(*pattern);
        mesh.positions.clear();
        for (int j = 0; j <= kCells; ++j)
            for (int i = 0; i <= kCells; ++i)
                mesh.positions.push_back({ kCell * float(i), kCell * float(j) });
        mesh.vertexCount = uint32_t(mesh.positions.size());
        pattern->triangles.clear();
        for (int j = 0; j < kCells; ++j) {
            for (int i = 0; i < kCells; ++i) {
                const uint32_t a = GridVertex(i, j), b = GridVertex(i + 1, j), c = GridVertex(i + 1, j + 1),
                               d = GridVertex(i, j + 1);
                pattern->triangles.insert(pattern->triangles.end(), { a, b, c, a, c, d });
            }
        }
        mesh.triangleCount = uint32_t(pattern->triangles.size() / 3);
        pattern->Mesh3D::positions.clear();
        for (const Vector2& p : mesh.positions)
            pattern->Mesh3D::positions.push_back({ p.x, p.y, 0.0f });
        pattern->Mesh3D::vertexCount = mesh.vertexCount;
    }
    void TearDown() override
    {
        for (auto& shape : shapes)
            pattern->RemoveChild(shape.get());
        pattern->internalShapes.clear();
        pattern.reset();
        PatternFixture::TearDown();
    }

    // A square internal shape over grid vertices (i0, j0) to (i1, j1) whose lines know their mesh vertices.
    Shape2D& AddGridSquare(int i0, int j0, int i1, int j1)
    {
        shapes.push_back(std::make_unique<Shape2D>());
        Shape2D& shape = *shapes.back();
        pattern->AddChild(&shape);
        // The grid lies in world coordinates; the piece's frame has its origin at the centre of its box.
        const Vector2 origin { pattern->localMatrix.m[6], pattern->localMatrix.m[7] };
        Tessaly::Test::BuildOutline(shape,
                                    { Vector2 { kCell * float(i0), kCell * float(j0) } - origin,
                                      Vector2 { kCell * float(i1), kCell * float(j0) } - origin,
                                      Vector2 { kCell * float(i1), kCell * float(j1) } - origin,
                                      Vector2 { kCell * float(i0), kCell * float(j1) } - origin });
        const auto run = [](Line* line, int fromI, int fromJ, int stepI, int stepJ, int count) {
            for (int k = 0; k <= count; ++k)
                line->meshPointIndices.push_back(GridVertex(fromI + k * stepI, fromJ + k * stepJ));
        };
        run(shape.lines[0], i0, j0, 1, 0, i1 - i0);
        run(shape.lines[1], i1, j0, 0, 1, j1 - j0);
        run(shape.lines[2], i1, j1, -1, 0, i1 - i0);
        run(shape.lines[3], i0, j1, 0, -1, j1 - j0);
        pattern->internalShapes.push_back(&shape);
        return shape;
    }

    std::unique_ptr<Pattern> pattern;
    std::vector<std::unique_ptr<Shape2D>> shapes;
};

TEST_F(PatternRegionsTest, AShapeOverSeveralTrianglesGetsExactlyTheTrianglesInsideItsOutline)
{
    AddGridSquare(1, 1, 3, 3);
    PatternPhysicalProperty property;
    pattern->BuildPartialPropertyRegions({ 0 }, { &property }, {}, {});

    ASSERT_EQ(pattern->partialPhysicalProperties.size(), 1u);
    EXPECT_EQ(pattern->partialPhysicalProperties[0].first, &property);
    const auto& region = pattern->partialPhysicalProperties[0].second;
    std::set<uint32_t> expected;
    for (int j = 1; j < 3; ++j)
        for (int i = 1; i < 3; ++i)
            expected.insert({ CellTriangle(i, j, 0), CellTriangle(i, j, 1) });
    EXPECT_EQ(std::set<uint32_t>(region.begin(), region.end()), expected);
    EXPECT_EQ(region.size(), expected.size()) << "a triangle entered twice";

    // The index lists hold each triangle's corners in region order.
    ASSERT_EQ(pattern->region2DIndices.size(), 1u);
    ASSERT_EQ(pattern->region3DIndices.size(), 1u);
    ASSERT_EQ(pattern->region2DIndices[0].size(), 3 * region.size());
    for (size_t k = 0; k < region.size(); ++k)
        for (size_t c = 0; c < 3; ++c) {
            EXPECT_EQ(pattern->region2DIndices[0][3 * k + c], pattern->triangles[3 * region[k] + c]);
            EXPECT_EQ(pattern->region3DIndices[0][3 * k + c], pattern->GetData()[3 * region[k] + c]);
        }
    EXPECT_TRUE(pattern->region2DIndexBuffers.empty()) << "buffer objects are off";
}

TEST_F(PatternRegionsTest, ATestShapeAndABoundaryLineCloseARegionTheShapeLeavesOpen)
{
    // The boundary shape covers the whole lower half, the test shape only its left part; the extra
    // line at x = 20 keeps the fill on the left.
    Shape2D& boundary = AddGridSquare(0, 0, 4, 2);
    Shape2D& test = AddGridSquare(0, 0, 2, 2);
    pattern->internalShapes.pop_back();
    Line divider;
    divider.meshPointIndices = { GridVertex(2, 0), GridVertex(2, 1), GridVertex(2, 2) };
    PatternPhysicalProperty property;
    pattern->BuildPartialPropertyRegions({ 0 }, { &property }, { { &boundary, &test } }, { { &boundary, &divider } });

    ASSERT_EQ(pattern->partialPhysicalProperties.size(), 1u);
    const auto& region = pattern->partialPhysicalProperties[0].second;
    std::set<uint32_t> expected;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            expected.insert({ CellTriangle(i, j, 0), CellTriangle(i, j, 1) });
    EXPECT_EQ(std::set<uint32_t>(region.begin(), region.end()), expected);
}

TEST_F(PatternRegionsTest, AShapeWithoutPropertyAddsNothingAndTheWholePieceRegionStandsApart)
{
    AddGridSquare(1, 1, 3, 3);
    AddGridSquare(0, 0, 1, 1);
    Fabric partial;
    partial.physicalProperty.stretchWeft = -5.0f;
    pattern->Shape2D::fabric = &partial;
    PatternPhysicalProperty property;
    pattern->BuildPartialPropertyRegions({ 0, 1 }, { nullptr, &property }, {}, {});
    pattern->Shape2D::fabric = nullptr;

    ASSERT_EQ(pattern->partialPhysicalProperties.size(), 2u);
    EXPECT_EQ(pattern->partialPhysicalProperties[0].first, &partial.physicalProperty);
    EXPECT_EQ(pattern->partialPhysicalProperties[0].second.size(), size_t(2 * kCells * kCells));
    EXPECT_EQ(pattern->partialPhysicalProperties[1].first, &property);
    EXPECT_EQ(std::set<uint32_t>(pattern->partialPhysicalProperties[1].second.begin(),
                                 pattern->partialPhysicalProperties[1].second.end()),
              (std::set<uint32_t> { CellTriangle(0, 0, 0), CellTriangle(0, 0, 1) }));

    pattern->ClearPartialPropertyRegions();
    EXPECT_TRUE(pattern->partialPhysicalProperties.empty());
    EXPECT_TRUE(pattern->region2DIndices.empty());
    EXPECT_TRUE(pattern->region3DIndices.empty());
}

TEST_F(PatternRegionsTest, AHolePieceOrAnOpenOutlineGetsNoWholePieceRegion)
{
    Fabric partial;
    pattern->Shape2D::fabric = &partial;
    pattern->isHole = true;
    pattern->BuildPartialPropertyRegions({}, {}, {}, {});
    EXPECT_TRUE(pattern->partialPhysicalProperties.empty());

    pattern->isHole = false;
    Line* last = pattern->lines.back();
    pattern->lines.pop_back();
    pattern->BuildPartialPropertyRegions({}, {}, {}, {});
    EXPECT_TRUE(pattern->partialPhysicalProperties.empty());

    pattern->lines.push_back(last);
    pattern->BuildPartialPropertyRegions({}, {}, {}, {});
    EXPECT_EQ(pattern->partialPhysicalProperties.size(), 1u);
    pattern->ClearPartialPropertyRegions();
    pattern->Shape2D::fabric = nullptr;
}

TEST_F(PatternRegionsTest, AShapeThatNoTriangleStraddlesGivesNoRegion)
{
    Shape2D& shape = AddGridSquare(1, 1, 3, 3);
    for (Line* line : shape.lines)
        line->meshPointIndices.clear();
    PatternPhysicalProperty property;
    pattern->BuildPartialPropertyRegions({ 0 }, { &property }, {}, {});
    EXPECT_TRUE(pattern->partialPhysicalProperties.empty());
}

TEST_F(PatternRegionsTest, TheSeedIsAWellShapedTriangleInsideAlongTheLongestSide)
{
    AddGridSquare(1, 1, 3, 3);
    HashTable table;
    table.SetBucketCount(3 * pattern->Mesh2D::triangleCount);
    std::vector<std::vector<uint32_t>> records;
    const uint32_t* t = pattern->triangles.data();
    for (uint32_t k = 0; k < pattern->Mesh2D::triangleCount; ++k)
        for (int c = 0; c < 3; ++c) {
            ElementInfo found;
            const uint32_t a = t[3 * k + c], b = t[3 * k + (c + 1) % 3];
            if (!table.Find(a, b, found)) {
                table.Insert(a, b, int32_t(records.size()));
                records.emplace_back();
                found.value = int32_t(records.size() - 1);
            }
            records[size_t(found.value)].push_back(k);
        }
    const int32_t seed = pattern->FindRegionSeedTriangle(shapes[0].get(), shapes[0].get(), table, records);
    ASSERT_GE(seed, 0);
    std::set<uint32_t> inside;
    for (int j = 1; j < 3; ++j)
        for (int i = 1; i < 3; ++i)
            inside.insert({ CellTriangle(i, j, 0), CellTriangle(i, j, 1) });
    EXPECT_TRUE(inside.count(uint32_t(seed)));
    EXPECT_EQ(pattern->FindRegionSeedTriangle(shapes[0].get(), shapes[0].get(), HashTable(), {}), -1);
}

} // namespace
