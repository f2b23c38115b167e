#include <GL/glew.h>

#include "Renderer/MatShape.h"

#include "Ingredient/Library.h"
#include "Renderer/GraphicOptions.h"
#include "Renderer/IndexedMesh.h"
#include "Renderer/MatMesh.h"
#include "Renderer/Shape.h"
#include "Support/MarkDrawing.h"

#include <memory>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

// Two meshes in pixel units: a square 4-12 x 4-12 wound counter-clockwise and a triangle over
// 20-28 wound clockwise, so each face side shows in one of them.
std::unique_ptr<Shape> MakeTwoMeshShape()
{
    auto shape = std::make_unique<Shape>();
    shape->sources.push_back(
        new Source(3, 7, new float[21] { 4, 4, 0, 12, 4, 0, 12, 12, 0, 4, 12, 0, 20, 20, 0, 20, 28, 0, 28, 20, 0 }));
    shape->SetPositionSource(0);
    const uint32_t square[6] = { 0, 1, 2, 0, 2, 3 };
    const uint32_t triangle[3] = { 4, 5, 6 };
    shape->meshes.push_back(new IndexedMesh(shape.get(), 4, 6, square, false));
    shape->meshes.push_back(new IndexedMesh(shape.get(), 4, 3, triangle, false));
    shape->CreateBuffers();
    return shape;
}

class MatShapeTest : public Test::MarkDrawingTest
{
protected:
    void TearDown() override
    {
        GraphicOptions::Instance().useVBOs = false;
        TheLibrary().materialList.DeleteUnreferenced();
        MarkDrawingTest::TearDown();
    }
};

TEST_F(MatShapeTest, TheHighlightCoversBothFacesOfEveryShownMeshInOneFlatColour)
{
    struct Case
    {
        const char* name;
        bool buffers;
        bool shapeShown;
        int32_t secondMeshMode;
        bool squareRed;
        bool triangleRed;
    };
    const Case cases[] = {
        { "client arrays", false, true, 0, true, true },
        { "buffer objects", true, true, 0, true, true },
        { "a faint mesh is left out", false, true, 2, true, false },
        { "a hidden shape draws nothing", false, false, 0, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicOptions::Instance().useVBOs = c.buffers;
        std::unique_ptr<Shape> shape = MakeTwoMeshShape();
        {
            MatShape scene(shape.get(), nullptr, nullptr);
            ASSERT_EQ(scene.meshes.size(), 2u);
            scene.visible = c.shapeShown;
            scene.meshes[1]->drawMode = c.secondMeshMode;
            glClear(GL_COLOR_BUFFER_BIT);
            glEnable(GL_LIGHTING);
            const float red[4] = { 1.0f, 0.0f, 0.0f, 1.0f };
            scene.DrawHighlight(red);
            glDisable(GL_LIGHTING);
            const std::array<int, 3> black { 0, 0, 0 };
            const std::array<int, 3> expectedRed { 255, 0, 0 };
            EXPECT_EQ(Pixel(8, 8), c.squareRed ? expectedRed : black);
            EXPECT_EQ(Pixel(22, 22), c.triangleRed ? expectedRed : black);
            EXPECT_EQ(Pixel(16, 16), black);
            ExpectStateRestored();
        }
        EXPECT_EQ(shape->referCount, 0u);
        shape->ReleaseBuffers();
        for (IndexedMesh* mesh : shape->meshes)
            mesh->ReleaseBuffers();
    }
}

TEST_F(MatShapeTest, MeshesAreFoundByFaceAndTakeTheShapesValues)
{
    std::unique_ptr<Shape> shape = MakeTwoMeshShape();
    MatShape scene(shape.get(), nullptr, nullptr);
    EXPECT_EQ(shape->referCount, 1u);
    unsigned face = 1;
    EXPECT_EQ(scene.GetMatMesh(&face), scene.meshes[1]);
    face = 2;
    EXPECT_EQ(scene.GetMatMesh(&face), nullptr);
    scene.SetMeshesDisplayFlag(3);
    scene.SetMeshesStrengthened(true);
    EXPECT_EQ(scene.GetMeshesDisplayFlag(), 3);
    for (const MatMesh* mesh : scene.meshes) {
        EXPECT_EQ(mesh->drawMode, 3);
        EXPECT_TRUE(mesh->strengthened);
        EXPECT_EQ(mesh->ownerShape, &scene);
    }
}

} // namespace
