#include "Ingredient/Transformer.h"

#include "Common/VectorMath.h"

#include <cmath>
#include <utility>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

TEST(TransformerTest, FindByIdSearchesTheSubtree)
{
    Transformer root;
    Transformer child;
    Transformer grandChild;
    root.AddChild(&child);
    child.AddChild(&grandChild);
    root.AddChild(nullptr);
    EXPECT_EQ(root.FindById(grandChild.id), &grandChild);
    EXPECT_EQ(child.FindById(root.id), nullptr);
    EXPECT_EQ(root.type, 3);
}

TEST(TransformerTest, DestroyedChildLeavesItsParent)
{
    Transformer root;
    {
        Transformer child;
        root.AddChild(&child);
        ASSERT_EQ(root.children.size(), 1u);
    }
    EXPECT_TRUE(root.children.empty());
}

TEST(TransformerTest, SceneObjectsAreReachedByIndexUpToTheCount)
{
    Transformer3D node;
    SceneObject first;
    {
        SceneObject second;
        node.AddSceneObject(&first);
        node.AddSceneObject(&second);
        EXPECT_EQ(node.GetSceneObject(1), &second);
        EXPECT_EQ(node.GetSceneObject(2), nullptr);
    }
    EXPECT_EQ(node.GetSceneObject(1), nullptr);
    first.DetachFromParent();
    EXPECT_EQ(node.GetSceneObject(0), nullptr);
}

} // namespace

namespace {

Matrix3 rotationAndTranslation(float degrees, float tx, float ty)
{
    const float a = degrees * kPi / 180.0f;
    Matrix3 m;
    m.m[0] = std::cos(a);
    m.m[1] = std::sin(a);
    m.m[3] = -std::sin(a);
    m.m[4] = std::cos(a);
    m.m[6] = tx;
    m.m[7] = ty;
    return m;
}

void expectNear(const Vector2& actual, const Vector2& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST(Transformer2DTest, WorldMatrixIsParentTimesLocalOnlyUnderA2DParent)
{
    Transformer2D parent;
    parent.localMatrix = rotationAndTranslation(90.0f, 100.0f, 0.0f);
    Transformer2D child;
    child.localMatrix = rotationAndTranslation(0.0f, 10.0f, 0.0f);
    parent.AddChild(&child);
    // Local (1, 0) -> (11, 0) in the parent -> rotated a quarter turn and moved by 100.
    expectNear(TransformPoint2D(child.GetWorldMatrix(), { 1.0f, 0.0f }), { 100.0f, 11.0f });

    Transformer plain;
    Transformer2D underPlain;
    underPlain.localMatrix = rotationAndTranslation(0.0f, 5.0f, 6.0f);
    plain.AddChild(&underPlain);
    EXPECT_EQ(underPlain.GetWorldMatrix(), underPlain.localMatrix);
}

TEST(Transformer2DTest, InverseWorldMatrixTakesWorldPointsBackIntoTheNode)
{
    Transformer2D parent;
    parent.localMatrix = rotationAndTranslation(30.0f, -4.0f, 7.0f);
    Transformer2D child;
    child.localMatrix = rotationAndTranslation(-75.0f, 2.0f, 3.0f);
    child.localMatrix.m[0] *= 2.0f;
    child.localMatrix.m[1] *= 2.0f;
    parent.AddChild(&child);
    const Vector2 local { 3.5f, -1.25f };
    const Vector2 world = TransformPoint2D(child.GetWorldMatrix(), local);
    expectNear(TransformPoint2D(child.GetInverseWorldMatrix(), world), local);
}

TEST(Transformer2DTest, WorldRotationFollowsTheYAxis)
{
    Transformer2D node;
    EXPECT_NEAR(node.GetWorldRotation(), 0.0f, 1e-4f);
    for (const auto& [angle, expected] : { std::pair { 30.0f, 30.0f }, { -30.0f, -30.0f }, { 280.0f, -80.0f } }) {
        node.localMatrix = rotationAndTranslation(angle, 0.0f, 0.0f);
        EXPECT_NEAR(node.GetWorldRotation(), expected, 1e-3f) << angle;
    }
}

TEST(Transformer2DTest, SingularWorldMatrixHasTheIdentityAsInverse)
{
    Transformer2D node;
    node.localMatrix.m[0] = 0.0f;
    EXPECT_EQ(node.GetInverseWorldMatrix(), Matrix3::Identity());
}

} // namespace
