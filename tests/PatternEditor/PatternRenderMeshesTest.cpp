#include "PatternEditor/Editor2D.h"
#include "PatternEditor/PrintTexture.h"
#include "Renderer/Shape.h"
#include "Support/MessageSpy.h"
#include "Support/RenderedPiece.h"

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

using PatternRenderMeshesTest = Test::RenderedPieceFixture;

// A one-triangle scene shape, as a print's render shape stands in the tests.
MatShape* MakeSmallShape(Library& library)
{
    auto* shape = new Shape;
    shape->sources.push_back(new Source(3, 3, new float[9] { 0, 0, 0, 1, 0, 0, 0, 1, 0 }));
    shape->SetPositionSource(0);
    const uint32_t corners[3] = { 0, 1, 2 };
    shape->meshes.push_back(new IndexedMesh(shape, 4, 3, corners, false));
    library.shapeList.push_back(shape);
    auto* matShape = new MatShape(shape, nullptr, nullptr);
    library.renderShapeList.push_back(matShape);
    return matShape;
}

TEST_F(PatternRenderMeshesTest, DisplayValuesFollowTheDynamicsFlagsOnThePieceAndItsPrints)
{
    struct Case
    {
        const char* name;
        bool force;
        bool active;
        bool frozen;
        int32_t expected;
    };
    const Case cases[] = {
        { "forced", true, true, true, 4 },   { "forced while deactivated", true, false, false, 4 },
        { "active", false, true, false, 0 }, { "active wins over frozen", false, true, true, 0 },
        { "frozen", false, false, true, 3 }, { "neither", false, false, false, 1 },
    };
    MatShape* piece = Build(0);
    ASSERT_NE(piece, nullptr);
    ASSERT_EQ(piece->meshes.size(), 3u);
    PrintTexture print;
    print.matShape = MakeSmallShape(library);
    pattern->printTextures.push_back(&print);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pattern->active = c.active;
        pattern->frozen = c.frozen;
        piece->SetMeshesDisplayFlag(-1);
        print.matShape->SetMeshesDisplayFlag(-1);
        pattern->ApplyDynamicsProperties(c.force);
        for (const MatMesh* mesh : piece->meshes)
            EXPECT_EQ(mesh->drawMode, c.expected);
        EXPECT_EQ(print.matShape->meshes.front()->drawMode, c.expected);
    }
    print.matShape = nullptr;

    // A render shape the piece no longer holds keeps its value. Neither links to the other any more,
    // so the shape the Library frees later never reaches the piece, which goes first.
    pattern->matShape = nullptr;
    piece->fabricShape = nullptr;
    piece->SetMeshesDisplayFlag(-1);
    pattern->ApplyDynamicsProperties(true);
    EXPECT_EQ(piece->meshes.front()->drawMode, -1);
}

// Rebuilding a piece's render shape hands the piece to the new shape; the old one, which the
// Library may free after the piece is gone, no longer reaches it.
TEST_F(PatternRenderMeshesTest, ANewRenderShapeTakesThePieceOverFromTheOldOne)
{
    MatShape* first = Build(0);
    MatShape* second = Build(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(pattern->matShape, second);
    EXPECT_EQ(second->fabricShape, pattern.get());
    EXPECT_EQ(first->fabricShape, nullptr);
}

TEST_F(PatternRenderMeshesTest, RenderPositionsOfTheFrontAndBackLayer)
{
    EXPECT_EQ(pattern->GetRenderPositions(false), nullptr);

    // One sheet: both layers are the piece's own 3D positions.
    Build(1);
    EXPECT_EQ(pattern->GetRenderPositions(false), pattern->Mesh3D::positions.data());
    EXPECT_EQ(pattern->GetRenderPositions(true), pattern->Mesh3D::positions.data());

    struct Case
    {
        const char* name;
        bool innerIsHole;
        uint32_t backOffset;
    };
    // The extra points of a non-hole internal shape sit between the two sheets.
    const Case cases[] = { { "internal line", false, kSheet }, { "hole", true, 8 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inner->isHole = c.innerIsHole;
        Build(0);
        ClothShape* shape = RenderShape();
        ASSERT_NE(shape, nullptr);
        ASSERT_TRUE(shape->thick);
        const auto* vertices = reinterpret_cast<const Vector3*>(shape->GetCurrentVertices());
        EXPECT_EQ(pattern->GetRenderPositions(false), vertices);
        EXPECT_EQ(pattern->GetRenderPositions(true), vertices + c.backOffset);
    }

    // The back sheet copies the front vertices.
    inner->isHole = false;
    Build(0);
    const Vector3* back = pattern->GetRenderPositions(true);
    ASSERT_NE(back, nullptr);
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(back[i], pattern->Mesh3D::positions[i]) << i;
}

TEST_F(PatternRenderMeshesTest, EveryFaceTakesTheTextureCoordinateOfTheMeshVertexItShows)
{
    Build(0);
    ClothShape* shape = RenderShape();
    ASSERT_NE(shape, nullptr);
    // New coordinates reach the render shape only through the face meshes.
    for (uint32_t i = 0; i < 8; ++i)
        pattern->textureCoordinates[i] = { 50.0f + float(i), -float(i) };
    PatternEditor editor;
    library.root.AddChild(&editor);
    {
        Tessaly::Test::MessageSpy spy;
        pattern->UpdateRenderMeshes();
        EXPECT_TRUE(spy.messages().isEmpty());
    }
    library.root.RemoveChild(&editor);

    const float* tex = shape->GetTexCoords(0);
    ASSERT_NE(tex, nullptr);
    ASSERT_EQ(shape->meshes.size(), 3u);
    EXPECT_EQ(shape->meshes[2]->indexCount, pattern->CountSideMeshIndices());
    for (size_t face = 0; face < 3; ++face) {
        SCOPED_TRACE(face);
        for (const uint32_t v : shape->meshes[face]->positionIndices) {
            const Vector2 expected = pattern->textureCoordinates[shape->meshVertexMap[v]];
            EXPECT_EQ(tex[2 * v], expected.x) << v;
            EXPECT_EQ(tex[2 * v + 1], expected.y) << v;
        }
    }
}

TEST_F(PatternRenderMeshesTest, APickInTheThreeDWindowIsReportedThroughTheFrontMesh)
{
    Build(0);
    // A ray down onto the triangle (1, 2, 6), next to vertex 1.
    pattern->SelectPicked({ 10.5f, 0.3f, 50.0f }, { 0.0f, 0.0f, -1.0f }, false, true, nullptr);
    EXPECT_TRUE(pattern->IsSelected());
    EXPECT_EQ(cloth.lastPickedVertex, (ClothController::VertexPair { 0, 1 }));
    unsigned front = 0;
    const MatMesh* mesh = pattern->GetMatMesh(&front);
    ASSERT_NE(mesh, nullptr);
    EXPECT_GE(mesh->pickedTriangle, 0);
    EXPECT_NEAR(mesh->pickedPoint.x, 10.5f, 1e-4f);
}

TEST_F(PatternRenderMeshesTest, BackSidePicksReachTheClothAsFrontVertices)
{
    Build(0);
    unsigned face = 1;
    auto* back = dynamic_cast<PatternMatMesh*>(pattern->GetMatMesh(&face));
    ASSERT_NE(back, nullptr);
    const int32_t n = int32_t(pattern->GetTriangleCount());
    struct Case
    {
        const char* name;
        int32_t triangle;
        int32_t vertex;
        ClothController::VertexPair expected;
    };
    const Case cases[] = {
        { "front triangle", 2, 6, { 0, 6 } },
        { "back copy of a vertex", n + 1, int32_t(kSheet) + 3, { 0, 3 } },
        { "beyond both sides", 2 * n, 4, { -1, -1 } },
        { "no triangle", -1, 4, { -1, -1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cloth.lastPickedVertex = { -1, -1 };
        back->pickedTriangle = c.triangle;
        back->pickedVertex = c.vertex;
        back->ReportPick();
        EXPECT_EQ(cloth.lastPickedVertex, c.expected);
    }
}

} // namespace
