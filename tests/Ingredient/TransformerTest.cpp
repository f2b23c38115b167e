#include "Ingredient/Transformer.h"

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
