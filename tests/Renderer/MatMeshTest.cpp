#include "Renderer/MatMesh.h"

#include "Ingredient/Material.h"
#include "Renderer/IndexedMesh.h"
#include "Renderer/MatShape.h"
#include "Renderer/Shape.h"
#include "Support/LibraryFixture.h"

#include <memory>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

using MatMeshTest = Test::LibraryFixture;

// One triangle (0, 0, 0), (10, 0, 0), (0, 10, 0) in a shape without driver.
std::unique_ptr<Shape> MakeTriangleShape()
{
    auto shape = std::make_unique<Shape>();
    shape->sources.push_back(new Source(3, 3, new float[9] { 0, 0, 0, 10, 0, 0, 0, 10, 0 }));
    shape->SetPositionSource(0);
    const uint32_t corners[3] = { 0, 1, 2 };
    shape->meshes.push_back(new IndexedMesh(shape.get(), 4, 3, corners, false));
    return shape;
}

TEST_F(MatMeshTest, AMeshWithoutMaterialGetsADefaultOneFromTheLibrary)
{
    std::unique_ptr<Shape> shape = MakeTriangleShape();
    MatShape scene(shape.get(), nullptr, nullptr);
    ASSERT_EQ(scene.meshes.size(), 1u);
    Material* material = scene.meshes[0]->material;
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->referCount, 1u);
    EXPECT_NE(library.materialList.IndexOf(material), library.materialList.npos);

    Material shared;
    scene.meshes[0]->SetMaterial(&shared);
    EXPECT_EQ(material->referCount, 0u);
    EXPECT_EQ(shared.referCount, 1u);
    scene.meshes.Clear(true);
    EXPECT_EQ(shared.referCount, 0u);
}

TEST_F(MatMeshTest, APickKeepsTheHitAndTheNearestCorner)
{
    std::unique_ptr<Shape> shape = MakeTriangleShape();
    MatShape scene(shape.get(), nullptr, nullptr);
    MatMesh* mesh = scene.meshes[0];
    struct Case
    {
        const char* name;
        float x;
        float y;
        int32_t vertex;
    };
    const Case cases[] = {
        { "near the first corner", 1.0f, 1.0f, 0 },
        { "near the second corner", 8.0f, 1.0f, 1 },
        { "near the third corner", 1.0f, 8.0f, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mesh->Pick({ c.x, c.y, 5.0f }, { 0.0f, 0.0f, -1.0f }, nullptr);
        ASSERT_EQ(mesh->pickedTriangle, 0);
        EXPECT_EQ(mesh->pickedVertex, c.vertex);
        EXPECT_NEAR(mesh->pickedPoint.x, c.x, 1e-4f);
        EXPECT_NEAR(mesh->pickedPoint.y, c.y, 1e-4f);
    }
    mesh->Pick({ 20.0f, 20.0f, 5.0f }, { 0.0f, 0.0f, -1.0f }, nullptr);
    EXPECT_EQ(mesh->pickedTriangle, -1);
    EXPECT_EQ(mesh->pickedVertex, -1);
}

} // namespace
