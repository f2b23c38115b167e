#include "Cloth/ClothController.h"

#include "PatternEditor/CurvedPattern.h"
#include "Support/RenderedPiece.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

using ClothRenderShapesTest = Test::RenderedPieceFixture;

TEST_F(ClothRenderShapesTest, TheThickLayoutHasTwoSheetsAndAClosedSideWall)
{
    MatShape* scene = Build(0);
    ClothShape* shape = RenderShape();
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(scene->shape, shape);
    EXPECT_EQ(scene->fabricShape, pattern.get());
    EXPECT_EQ(shape->driver, &cloth);
    EXPECT_EQ(scene->sceneParent, &node);
    const uint32_t L = 2;
    ASSERT_EQ(shape->GetCurrentVertexCount(), 2 * kSheet + kSlots * (L + 1));
    ASSERT_EQ(shape->meshes.size(), 3u);
    EXPECT_EQ(shape->meshes[0]->indexCount, 18u);
    EXPECT_EQ(shape->meshes[1]->indexCount, 18u);
    // Lines of 4, 2, 4 and 2 mesh points, two segments, six corners each.
    EXPECT_EQ(shape->meshes[2]->indexCount, 12u * L * 6u);
    for (const MatMesh* mesh : scene->meshes)
        EXPECT_NE(dynamic_cast<const PatternMatMesh*>(mesh), nullptr);

    // The back sheet is the front one shifted and turned over.
    const auto& front = shape->meshes[0]->positionIndices;
    const auto& back = shape->meshes[1]->positionIndices;
    for (size_t t = 0; t < 6; ++t) {
        EXPECT_EQ(back[3 * t], front[3 * t] + kSheet);
        EXPECT_EQ(back[3 * t + 1], front[3 * t + 2] + kSheet);
        EXPECT_EQ(back[3 * t + 2], front[3 * t + 1] + kSheet);
    }
    // The extra points of the internal line show vertices 1 and 5 on both sheets.
    for (const uint32_t base : { 0u, kSheet }) {
        EXPECT_EQ(shape->meshVertexMap[base + 8], 1u);
        EXPECT_EQ(shape->meshVertexMap[base + 9], 5u);
    }
    // Every ring of the wall repeats the boundary slots: the line's points, then the closing slot.
    const uint32_t slotPoints[kSlots] = { 0, 1, 2, 3, 3, 3, 7, 7, 7, 6, 5, 4, 4, 4, 0, 0 };
    for (uint32_t r = 0; r <= L; ++r)
        for (uint32_t s = 0; s < kSlots; ++s)
            EXPECT_EQ(shape->meshVertexMap[2 * kSheet + r * kSlots + s], slotPoints[s]) << r << " " << s;
    // Each side index stays on the wall.
    for (const uint32_t v : shape->meshes[2]->positionIndices)
        EXPECT_GE(v, 2 * kSheet);
}

TEST_F(ClothRenderShapesTest, OtherDisplayModesAndCurvedPiecesGetOneSheet)
{
    struct Case
    {
        const char* name;
        int displayMode;
        bool curved;
    };
    const Case cases[] = { { "textured surface", 1, false }, { "mesh", 4, false }, { "curved piece", 0, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Pattern> curved;
        Pattern* piece = pattern.get();
        if (c.curved) {
            curved = std::make_unique<CurvedPattern>();
            Tessaly::Test::GiveGridMesh(*curved);
            piece = curved.get();
        }
        cloth.displayState.displayMode = c.displayMode;
        MatShape* scene = cloth.CreatePatternRenderShape(piece);
        ASSERT_NE(scene, nullptr);
        auto* shape = dynamic_cast<ClothShape*>(scene->shape);
        ASSERT_NE(shape, nullptr);
        EXPECT_FALSE(shape->thick);
        ASSERT_EQ(shape->meshes.size(), 1u);
        EXPECT_EQ(shape->meshes[0]->indexCount, 3 * piece->GetTriangleCount());
        EXPECT_EQ(shape->GetCurrentVertexCount(), piece->GetVertexCount() + (c.curved ? 0 : 2));
        EXPECT_FALSE(shape->IsMultiSided());
    }
}

TEST_F(ClothRenderShapesTest, RenderShapesFollowThePiecesThreeDPositions)
{
    Build(0);
    ClothShape* shape = RenderShape();
    ASSERT_NE(shape, nullptr);
    for (Vector3& p : pattern->Mesh3D::positions)
        p = { p.x, p.y * 0.5f, 3.0f + p.x * 0.1f };
    cloth.UpdateRenderShapes({ pattern.get() });

    const float* positions = shape->GetCurrentVertices();
    const float* normals = shape->GetNormals();
    for (uint32_t i = 0; i < shape->GetCurrentVertexCount(); ++i) {
        EXPECT_EQ(At(positions, i), pattern->Mesh3D::positions[shape->meshVertexMap[i]]) << i;
        const Vector3 n = At(normals, i);
        EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0f, 1e-5f) << i;
    }
    // The front sheet faces +z: the piece tilts about y only.
    EXPECT_GT(At(normals, 1).z, 0.9f);

    // Without a render node holding shapes nothing moves.
    pattern->Mesh3D::positions[0] = { 99, 99, 99 };
    node.sceneObjects.clear();
    cloth.UpdateRenderShapes({ pattern.get() });
    EXPECT_NE(At(positions, 0), pattern->Mesh3D::positions[0]);
}

} // namespace
