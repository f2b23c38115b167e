#include "Support/PatternFixture.h"
#include "PatternEditor/ShapeBuilder.h"
#include "Renderer/GraphicOptions.h"
#include "Renderer/VertexBuffer.h"
#include "Support/GLTestContext.h"

#include <vector>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

class PatternRenderDataTest : public Test::PatternFixture
{
protected:
    void TearDown() override
    {
        GraphicOptions::Instance().useVBOs = false;
        PatternFixture::TearDown();
    }
};

TEST_F(PatternRenderDataTest, ThePickedPointLiesOnThePickedTriangleOfThe3DMesh)
{
    Pattern pattern;
    GiveSquareMesh(pattern);
    for (Vector3& p : pattern.Mesh3D::positions)
        p.z = 5.0f;
    EXPECT_EQ(pattern.GetPickedPoint3D(), Vector3 {});
    pattern.pickedTriangle = 1;
    pattern.pickedWeights[0] = 0.25f;
    pattern.pickedWeights[1] = 0.5f;
    // Corners 0, 2, 3: (0, 0), (10, 10), (0, 10).
    const Vector3 p = pattern.GetPickedPoint3D();
    EXPECT_FLOAT_EQ(p.x, 2.5f);
    EXPECT_FLOAT_EQ(p.y, 7.5f);
    EXPECT_FLOAT_EQ(p.z, 5.0f);
    pattern.pickedTriangle = 2;
    EXPECT_EQ(pattern.GetPickedPoint3D(), Vector3 {});
}

TEST_F(PatternRenderDataTest, OutlinePointsAreInWorldCoordinates)
{
    Pattern pattern({ { 0, 0 }, { 10, 0 }, { 10, 5 } });
    pattern.Translate({ 100, 200 }, false);
    std::vector<Vector2> points;
    pattern.CollectOutlinePoints(points);
    ASSERT_FALSE(points.empty());
    EXPECT_FLOAT_EQ(points.front().x, 100.0f);
    EXPECT_FLOAT_EQ(points.front().y, 200.0f);
    for (const Vector2& p : points) {
        EXPECT_GE(p.x, 100.0f);
        EXPECT_GE(p.y, 200.0f);
    }
}

TEST_F(PatternRenderDataTest, TheRenderNameStaysReadableAsEightBitText)
{
    Pattern pattern;
    pattern.SetRenderName("Pattern42");
    EXPECT_STREQ(pattern.GetRenderName(), "Pattern42");
    EXPECT_EQ(pattern.renderName, "Pattern42");
}

TEST_F(PatternRenderDataTest, BuffersAreMadeOnlyWhenTheRendererUsesBufferObjects)
{
    // The context outlives the piece, whose buffers need it when they go.
    Tessaly::Test::GLTestContext gl;
    Pattern pattern;
    GiveSquareMesh(pattern);
    GraphicOptions::Instance().useVBOs = false;
    pattern.CreateBuffers();
    EXPECT_FALSE(pattern.HasBuffers());
    EXPECT_EQ(pattern.GetVertexBuffers(), nullptr);

    TESSALYNE_REQUIRE_GL(gl);
    GraphicOptions::Instance().useVBOs = true;
    pattern.CreateBuffers();
    ASSERT_TRUE(pattern.HasBuffers());
    EXPECT_EQ(pattern.positionBuffer->capacity, 4 * 12);
    ASSERT_NE(pattern.GetVertexBuffers()->GetBuffer(0), nullptr);
    EXPECT_EQ(pattern.GetVertexBuffers()->GetBuffer(0)->capacity, 4 * 8);
    EXPECT_EQ(pattern.GetVertexBuffers()->indexBuffer->capacity, 2 * 12);
    pattern.ReleaseBuffers();
    EXPECT_FALSE(pattern.HasBuffers());
    EXPECT_EQ(pattern.positionBuffer, nullptr);
}

} // namespace
