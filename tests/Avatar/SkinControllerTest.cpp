#include "Avatar/SkinController.h"

#include "Avatar/SkinMesh.h"
#include "Ingredient/Transformer.h"
#include "Renderer/IndexedMesh.h"
#include "Renderer/MatShape.h"
#include "Renderer/Shape.h"
#include "Support/LibraryFixture.h"

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

// A render shape of one triangle list over the given points.
Shape* MakeShape(const std::vector<Vector3>& points, const std::vector<uint32_t>& corners)
{
    auto* shape = new Shape;
    shape->Init();
    auto* positions = new float[3 * points.size()];
    for (size_t i = 0; i < points.size(); ++i) {
        positions[3 * i] = points[i].x;
        positions[3 * i + 1] = points[i].y;
        positions[3 * i + 2] = points[i].z;
    }
    shape->sources.push_back(new Source(3, uint32_t(points.size()), positions));
    shape->SetPositionSource(0);
    shape->sources.push_back(new Source(3, uint32_t(points.size()), new float[3 * points.size()]()));
    shape->SetNormalSource(1);
    shape->meshes.push_back(new IndexedMesh(shape, 4, uint32_t(corners.size()), corners.data(), false));
    return shape;
}

Matrix4 Translation3(float x, float y, float z)
{
    Matrix4 m;
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

class SkinControllerTest : public Test::LibraryFixture
{
protected:
    void TearDown() override { delete shape; }
    Shape* shape = MakeShape({ { 1, 0, 0 }, { 2, 0, 0 }, { 3, 0, 0 }, { 1, 1, 0 } }, { 0, 1, 3, 1, 2, 3 });
};

TEST_F(SkinControllerTest, WeightsAreUsedAsStored)
{
    SkinController skin;
    ASSERT_TRUE(skin.SetSkinSource(shape));
    Joint joint;
    joint.UpdateWorldTransform();
    skin.SetJointCount(1);
    skin.joints[0] = &joint;
    skin.skeletonRoots.push_back(&joint);
    skin.jointWeights.assign(4, {});
    for (auto& weight : skin.jointWeights) {
        weight.count = 2;
        weight.joints = { 0, 0 };
        weight.weights = { 0.2f, 0.2f };
    }
    skin.UpdateSkin(true);
    EXPECT_FLOAT_EQ(skin.GetPositions()[1].x, 0.8f);
    EXPECT_FLOAT_EQ(skin.GetPositions()[3].y, 0.4f);
    // The render shape shows the skinned positions.
    EXPECT_FLOAT_EQ(shape->GetCurrentVertices()[3], 0.8f);
}

TEST_F(SkinControllerTest, UnresolvedJointLeavesTheBindPose)
{
    SkinController skin;
    ASSERT_TRUE(skin.SetSkinSource(shape));
    skin.SetJointCount(1);
    skin.inverseBindMatrices[0] = Translation3(-5, 0, 0);
    skin.jointWeights.assign(4, {});
    for (auto& weight : skin.jointWeights) {
        weight.count = 1;
        weight.joints = { 0 };
        weight.weights = { 1.0f };
    }
    skin.UpdateSkin(true);
    EXPECT_FLOAT_EQ(skin.GetPositions()[2].x, 3.0f);
    // Not valid: never deformed, not even by a forced update.
    skin.valid = false;
    Joint joint;
    skin.joints[0] = &joint;
    skin.UpdateSkin(true);
    EXPECT_FLOAT_EQ(skin.GetPositions()[2].x, 3.0f);
}

TEST_F(SkinControllerTest, RigidMeshFollowsItsParentNode)
{
    Transformer3D node;
    node.SetLocalMatrix(Translation3(0, 100, 0));
    node.UpdateWorldTransform();
    MatShape object(shape, nullptr, nullptr);
    node.AddSceneObject(&object);
    SkinController skin;
    skin.BindSkinSource(&object);
    ASSERT_TRUE(skin.valid);
    EXPECT_FLOAT_EQ(skin.GetPositions()[0].y, 100.0f) << "bound in world space";
    skin.changedFlag = false;
    skin.ClearPoseChanged();
    EXPECT_FALSE(skin.IsPoseChanged());
    const Vector3 before = skin.GetPositions()[2];
    node.SetLocalMatrix(Translation3(10, 100, 0));
    EXPECT_TRUE(skin.IsPoseChanged());
    EXPECT_TRUE(skin.Simulate(0.01f, nullptr));
    EXPECT_FLOAT_EQ(skin.GetPositions()[2].x, before.x + 10.0f);
    EXPECT_FLOAT_EQ(skin.GetPositions()[2].y, before.y);
    EXPECT_FLOAT_EQ(skin.boundingBox[0], 11.0f);
    EXPECT_FLOAT_EQ(skin.boundingBox[3], 13.0f);
    node.RemoveSceneObject(&object);
    skin.SetActive(false);
    EXPECT_FALSE(skin.Simulate(0.01f, nullptr));
}

TEST_F(SkinControllerTest, SkinOffsetAsksForOneUpdate)
{
    SkinController skin;
    ASSERT_TRUE(skin.SetSkinSource(shape));
    skin.changedFlag = false;
    EXPECT_FALSE(skin.IsPoseChanged());
    skin.SetSkinOffset(2.0f);
    EXPECT_TRUE(skin.IsPoseChanged());
    EXPECT_FLOAT_EQ(skin.GetSkinOffset(), 2.0f);
}

TEST_F(SkinControllerTest, BoxOfAnEmptySkinIsZero)
{
    SkinController skin;
    skin.UpdateBoundingBox();
    for (float value : skin.boundingBox)
        EXPECT_EQ(value, 0.0f);
    Shape* bad = MakeShape({ { 0, 0, 0 } }, { 0, 0, 5 });
    EXPECT_FALSE(skin.SetSkinSource(bad)) << "an index past the positions is refused";
    EXPECT_FALSE(skin.valid);
    delete bad;
}

} // namespace

// The collision queries of the skin's body: points on its surface and its motion.
TEST_F(SkinControllerTest, BodyQueriesReadTheSkinnedSurface)
{
    SkinController skin;
    ASSERT_TRUE(skin.SetSkinSource(shape));
    skin.UpdateSkin(true);
    SkinMesh* body = skin.collisionMesh;
    ASSERT_NE(body, nullptr);
    body->SetSkinOffset(0.0f);
    body->UpdateSurface(true, 0.0333f);
    const float weights[3] = { 0.5f, 0.25f, 0.25f };
    const uint32_t* c = body->Corners(0);
    Vector3 expected;
    for (int k = 0; k < 3; ++k) {
        Vector3 corner;
        body->GetVertexPosition(c[k], corner);
        expected += corner * weights[k];
    }
    Vector3 onSurface;
    body->GetReferencePointOnTriangle(onSurface, 0, weights);
    EXPECT_NEAR(Length(onSurface - expected), 0.0f, 1e-5f);
    Vector3 above;
    body->ProjectToTriangle(above, 0, weights, 2.0f);
    EXPECT_NEAR(Length(above - (expected + body->faceNormals[0] * 2.0f)), 0.0f, 1e-5f);
    // A body that did not move since the last step has no velocity.
    body->CommitMovingFlag();
    body->SavePreviousPositions();
    body->UpdateSurface(false, 0.0333f);
    for (uint32_t v = 0; v < body->GetVertexCount(); ++v) {
        Vector3 velocity { 1, 1, 1 };
        body->GetVertexVelocity(v, velocity);
        EXPECT_EQ(Length(velocity), 0.0f);
    }
}

TEST(ShapeFrame, AShapeWithoutACurrentFrameHasNoVertices)
{
    Shape empty;
    empty.Init();
    EXPECT_EQ(empty.GetCurrentVertexCount(), 0u);
    EXPECT_EQ(empty.GetCurrentVertices(), nullptr);
}
