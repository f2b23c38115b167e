#include "Ingredient/Transformer.h"

#include "Common/VectorMath.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <memory>
#include <string>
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

TEST(Transformer2DTest, ChainOfTranslationsAndRotationsPlacesTheChildOrigin)
{
    Transformer2D grandparent, parent, child;
    for (Transformer2D* node : { &grandparent, &parent, &child })
        node->localMatrix = rotationAndTranslation(0.0f, 1.0f, 0.0f);
    grandparent.AddChild(&parent);
    parent.AddChild(&child);
    expectNear(TransformPoint2D(child.GetWorldMatrix(), { 0.0f, 0.0f }), { 3.0f, 0.0f });

    parent.localMatrix = rotationAndTranslation(90.0f, 1.0f, 0.0f);
    const Vector2 parentOrigin = TransformPoint2D(parent.GetWorldMatrix(), { 0.0f, 0.0f });
    expectNear(TransformPoint2D(child.GetWorldMatrix(), { 0.0f, 0.0f }), { parentOrigin.x, parentOrigin.y + 1.0f });
}

TEST(Transformer2DTest, InverseOfAMirroredMatrixUndoesIt)
{
    Transformer2D node;
    node.localMatrix = rotationAndTranslation(40.0f, 3.0f, -2.0f);
    node.localMatrix.m[0] = -node.localMatrix.m[0];
    node.localMatrix.m[1] = -node.localMatrix.m[1];
    Matrix3 product;
    MultiplyMatrix3(node.GetWorldMatrix(), node.GetInverseWorldMatrix(), product);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(product.m[i], Matrix3::Identity().m[i], 1e-5f) << i;
}

TEST(Transformer2DTest, InitResetsTheNodeAndFreesItsChildren)
{
    Transformer2D node, child;
    node.AddChild(&child);
    node.type = 17;
    node.localMatrix = rotationAndTranslation(30.0f, 1.0f, 2.0f);
    node.Init();
    EXPECT_EQ(node.type, 3);
    EXPECT_TRUE(node.children.empty());
    EXPECT_EQ(child.parent, nullptr);
    EXPECT_EQ(node.localMatrix, Matrix3::Identity());
}

class ReadTransformTest : public ::testing::Test
{
protected:
    void SetUp() override { file = std::tmpfile(); ASSERT_NE(file, nullptr); }
    void TearDown() override { std::fclose(file); }
    void Put(const void* data, size_t size)
    {
        std::fwrite(data, 1, size, file);
        std::rewind(file);
    }
    void PutText(const char* text) { Put(text, std::strlen(text)); }

    FILE* file = nullptr;
    Transformer2D node;
};

TEST_F(ReadTransformTest, BinaryFormHoldsTheNineFloatsInStorageOrder)
{
    const float values[9] = { 0, 1, 0, -1, 0, 0, 5, 6, 1 };
    Put(values, sizeof(values));
    ASSERT_TRUE(node.ReadTransform(file, 50));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(node.localMatrix.m[i], values[i]) << i;
}

TEST_F(ReadTransformTest, ShortBinaryFieldFailsWithoutChangingTheMatrix)
{
    node.localMatrix = rotationAndTranslation(30.0f, 1.0f, 2.0f);
    const Matrix3 before = node.localMatrix;
    const float values[5] = {};
    Put(values, sizeof(values));
    EXPECT_FALSE(node.ReadTransform(file, 300));
    EXPECT_EQ(node.localMatrix, before);
}

TEST_F(ReadTransformTest, TextLineHoldsTheTwoRowsOfTheAffineMap)
{
    node.localMatrix = rotationAndTranslation(30.0f, 1.0f, 2.0f);
    PutText("Transformer: 1.000000 0.000000 5.000000 0.000000 1.000000 7.000000\n");
    ASSERT_TRUE(node.ReadTransform(file, 49));
    Matrix3 expected;
    expected.m[6] = 5.0f;
    expected.m[7] = 7.0f;
    EXPECT_EQ(node.localMatrix, expected);

    std::rewind(file);
    PutText("Transformer: 0 -2 1 3 0 4\n");
    ASSERT_TRUE(node.ReadTransform(file, 20));
    expectNear(TransformPoint2D(node.localMatrix, { 1.0f, 1.0f }), { -1.0f, 7.0f });
}

TEST_F(ReadTransformTest, DamagedTextLineFailsAndLeavesTheIdentity)
{
    for (const char* text : { "Transformer: 1 0 5 0 x 7\n", "Transform: 1 0 5 0 1 7\n", "Transformer: 1 0 nan 0 1 7\n", "" }) {
        std::fclose(file);
        file = std::tmpfile();
        node.localMatrix = rotationAndTranslation(30.0f, 1.0f, 2.0f);
        PutText(text);
        EXPECT_FALSE(node.ReadTransform(file, 40)) << text;
        EXPECT_EQ(node.localMatrix, Matrix3::Identity()) << text;
    }
}

} // namespace

namespace {

// Children named by letters; the starred ones are selected (or listed).
struct ReorderCase
{
    const char* start;
    int mode;
    const char* expected;
};

std::string Order(const Transformer& parent)
{
    std::string text;
    for (const Transformer* child : parent.children)
        text += child->name.toStdString();
    return text;
}

class ReorderTest : public ::testing::TestWithParam<ReorderCase>
{ };

TEST_P(ReorderTest, SelectedChildrenMoveByMode)
{
    const ReorderCase c = GetParam();
    Transformer parent;
    std::vector<std::unique_ptr<Transformer>> nodes;
    std::vector<const Element*> listed;
    for (const char* p = c.start; *p; ++p) {
        if (*p == '*') {
            nodes.back()->selected = true;
            listed.push_back(nodes.back().get());
            continue;
        }
        nodes.push_back(std::make_unique<Transformer>());
        nodes.back()->name = QString(QChar(*p));
        parent.AddChild(nodes.back().get());
    }
    ASSERT_TRUE(parent.ReorderSelected(c.mode));
    EXPECT_EQ(Order(parent), c.expected);

    // The listed form moves the same children without looking at the selection.
    Transformer again;
    std::vector<std::unique_ptr<Transformer>> copies;
    std::vector<const Element*> copiesListed;
    for (const auto& node : nodes) {
        copies.push_back(std::make_unique<Transformer>());
        copies.back()->name = node->name;
        if (std::find(listed.begin(), listed.end(), node.get()) != listed.end())
            copiesListed.push_back(copies.back().get());
    }
    std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return a->name < b->name; });
    for (const auto& node : copies)
        again.AddChild(node.get());
    ASSERT_TRUE(again.ReorderListed(c.mode, copiesListed));
    EXPECT_EQ(Order(again), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, ReorderTest,
                         ::testing::Values(ReorderCase { "K*L*M", Transformer::kBringForward, "MKL" },
                                           ReorderCase { "K*LM*N", Transformer::kBringForward, "LKNM" },
                                           ReorderCase { "KLM*", Transformer::kBringForward, "KLM" },
                                           ReorderCase { "KL*M*", Transformer::kSendBackward, "LMK" },
                                           ReorderCase { "K*LM*", Transformer::kBringToFront, "LKM" },
                                           ReorderCase { "KL*M", Transformer::kSendToBack, "LKM" }));

TEST(TransformerTest, ReorderWithoutChildrenIsRefused)
{
    Transformer lonely;
    EXPECT_FALSE(lonely.ReorderSelected(Transformer::kBringForward));
    EXPECT_EQ(lonely.GetIndexInParent(), 0u);
}

Matrix4 Translation3(float x, float y, float z)
{
    Matrix4 m;
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

TEST(Transformer3DTest, ChangedFlagFollowsRealChangesOnly)
{
    Transformer3D node;
    EXPECT_TRUE(node.changed);
    node.SetLocalMatrix(Translation3(1, 2, 3));
    EXPECT_TRUE(node.changed);
    node.SetLocalMatrix(Translation3(1, 2, 3));
    EXPECT_FALSE(node.changed);
}

TEST(Transformer3DTest, WorldMatricesComposeDownTheTreeOnRequest)
{
    Transformer plainParent;
    Transformer3D top;
    Transformer3D child;
    top.SetLocalMatrix(Translation3(10, 0, 0));
    child.SetLocalMatrix(Translation3(0, 5, 0));
    plainParent.AddChild(&top);
    top.AddChild(&child);
    // A plain parent counts as the identity.
    EXPECT_EQ(top.worldMatrix, Translation3(10, 0, 0));
    EXPECT_EQ(child.worldMatrix, Translation3(10, 5, 0));
    top.SetLocalMatrix(Translation3(20, 0, 0));
    EXPECT_EQ(child.worldMatrix, Translation3(10, 5, 0)) << "world matrices are refreshed only on request";
    top.UpdateWorldTransform();
    EXPECT_EQ(child.worldMatrix, Translation3(20, 5, 0));
    child.Translate({ 0, 0, 7 });
    EXPECT_EQ(child.localMatrix, Translation3(0, 5, 7));
    EXPECT_TRUE(child.IsChangedInSubtree());
    top.ClearChangedInSubtree();
    EXPECT_FALSE(top.IsChangedInSubtree());
}

TEST(Transformer3DTest, PendingMatricesKeepTheLowestPriorityOfASource)
{
    Transformer3D node;
    node.SetLocalMatrix(Translation3(1, 0, 0));
    EXPECT_EQ(node.TakeEffectiveLocal(), Translation3(1, 0, 0));

    node.SetPendingMatrix(0, Translation3(2, 0, 0), true, 1, 2.0f);
    node.SetPendingMatrix(0, Translation3(3, 0, 0), true, 1, 5.0f);
    EXPECT_EQ(node.TakeEffectiveLocal(), Translation3(2, 0, 0));
    node.SetPendingMatrix(0, Translation3(2, 0, 0), true, 1, 2.0f);
    node.SetPendingMatrix(0, Translation3(4, 0, 0), true, 2, 5.0f);
    EXPECT_EQ(node.TakeEffectiveLocal(), Translation3(4, 0, 0));

    Transformer3D layered;
    layered.SetPendingMatrix(2, Translation3(0, 0, 9), false, 1, 1.0f);
    ASSERT_EQ(layered.layers.size(), 3u);
    EXPECT_EQ(layered.layers[0], Matrix4::Identity());
    EXPECT_EQ(layered.TakeEffectiveLocal(), Translation3(0, 0, 9));
}

TEST(Transformer3DTest, TreeCopyLeavesAccessoriesOutAndDeletionFreesDescendants)
{
    auto* root = new Transformer3D(QStringLiteral("root"));
    auto* joint = new Joint(QStringLiteral("joint"));
    auto* hair = new Transformer3D(QStringLiteral("hair"));
    auto* below = new Joint(QStringLiteral("below"));
    root->AddChild(joint);
    root->AddChild(hair);
    joint->AddChild(below);
    hair->SetAccessoryRecursive(true);
    joint->SetLocalMatrix(Translation3(0, 3, 0));

    std::unique_ptr<Transformer3D> copy(root->CloneTree());
    ASSERT_EQ(copy->children.size(), 1u);
    auto* copiedJoint = dynamic_cast<Transformer3D*>(copy->children[0]);
    ASSERT_NE(copiedJoint, nullptr);
    EXPECT_EQ(copiedJoint->sourceId, int32_t(joint->id));
    EXPECT_EQ(copiedJoint->localMatrix, Translation3(0, 3, 0));
    bool same = true;
    Transformer3D::CompareTreeShape(root, copy.get(), same);
    EXPECT_TRUE(same);

    std::vector<Transformer3D*> accessories;
    root->CollectAccessoryNodes(accessories);
    EXPECT_EQ(accessories, std::vector<Transformer3D*> { hair });
    std::vector<Transformer3D*> body;
    root->CollectNonAccessoryNodes(body);
    EXPECT_EQ(body.size(), 3u);

    copy->DeleteDescendants();
    root->DeleteDescendants();
    EXPECT_TRUE(root->children.empty());
    delete root;
}

TEST(Transformer3DTest, RotationAboutAPivotTurnsTheWorldFrame)
{
    Transformer3D node;
    node.SetLocalMatrix(Translation3(10, 0, 0));
    node.UpdateWorldTransform();
    node.RotateAbout({ 0, 0, 1 }, 1.5707964f, { 0, 0, 0 });
    EXPECT_NEAR(node.GetCenter().x, 0.0f, 1e-4f);
    EXPECT_NEAR(node.GetCenter().y, 10.0f, 1e-4f);
    EXPECT_NEAR(node.GetAxis(0).y, 1.0f, 1e-5f);
}

} // namespace
