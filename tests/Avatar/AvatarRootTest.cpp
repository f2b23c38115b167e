#include "Avatar/AvatarRoot.h"

#include "Avatar/Avatar.h"
#include "Avatar/SkinController.h"
#include "Support/LibraryFixture.h"
#include "Support/MessageSpy.h"

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

class AvatarRootTest : public Tessaly::Test::LibraryFixture
{ };

TEST_F(AvatarRootTest, NewRootHasTheBuiltInTablesAndNoIdentity)
{
    AvatarRoot root(QStringLiteral("model.dae"));
    ASSERT_EQ(root.lengthDefinitions.size(), 11u);
    ASSERT_EQ(root.widthDefinitions.size(), 17u);
    EXPECT_EQ(root.lengthDefinitions[2].name, QStringLiteral("To Neck"));
    EXPECT_FLOAT_EQ(root.lengthDefinitions[2].minimum, 1100.0f);
    EXPECT_FLOAT_EQ(root.lengthDefinitions[2].maximum, 1800.0f);
    EXPECT_EQ(root.lengthDefinitions[10].name, QStringLiteral("Right Upper Arm Length"));
    EXPECT_EQ(root.widthDefinitions[5].name, QStringLiteral("Waist"));
    EXPECT_FLOAT_EQ(root.widthDefinitions[5].minimum, 550.0f);
    EXPECT_FLOAT_EQ(root.widthDefinitions[5].maximum, 1300.0f);
    EXPECT_EQ(root.widthDefinitions[16].name, QStringLiteral("Foot"));
    for (const QString& text : { root.avatarId, root.modelPath, root.hairPath, root.leftShoePath, root.rightShoePath })
        EXPECT_EQ(text, QStringLiteral("NULL"));
    EXPECT_EQ(root.jointRootId, -1);
    EXPECT_EQ(root.rootId, -1);
    EXPECT_FLOAT_EQ(root.morphFrameCount, 1.0f);
    EXPECT_TRUE(root.measures.empty());
    EXPECT_TRUE(root.avatarShown);
}

// Skins by joint and vertex counts, held by nodes of the root as the loaders hold them.
class MainSkinTest : public AvatarRootTest
{
protected:
    SkinController* AddSkin(uint32_t joints)
    {
        auto* node = new Transformer3D;
        root->AddChild(node);
        auto* skin = new SkinController;
        skin->SetJointCount(joints);
        node->AddController(skin);
        skins.emplace_back(skin);
        return skin;
    }
    void TearDown() override
    {
        root->DeleteDescendants();
        delete root;
    }
    AvatarRoot* root = new AvatarRoot(QStringLiteral("body"));
    std::vector<std::unique_ptr<SkinController>> skins;
};

TEST_F(MainSkinTest, SkinWithMostJointsComesFirst)
{
    AddSkin(0);
    SkinController* first12 = AddSkin(12);
    AddSkin(12);
    ASSERT_TRUE(root->FindMainSkinController());
    EXPECT_EQ(root->mainSkinController, first12);
}

TEST_F(MainSkinTest, NoSkinNoMainSkinAndNoProperties)
{
    EXPECT_FALSE(root->FindMainSkinController());
    EXPECT_EQ(root->GetStaticFriction(), 0.0f);
    root->SetStaticFriction(0.3f);
    EXPECT_EQ(root->GetStaticFriction(), 0.0f);
}

TEST_F(AvatarRootTest, JointRootIsTheFirstJointMetAndFallsBackToTheRoot)
{
    auto* root = new AvatarRoot(QStringLiteral("a"));
    auto* group = new Transformer3D;
    auto* pelvis = new Joint(QStringLiteral("pelvis"));
    auto* later = new Joint(QStringLiteral("later"));
    root->AddChild(group);
    group->AddChild(pelvis);
    root->AddChild(later);
    bool found = false;
    FindJointRoot(*root, root, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(root->jointRootId, int32_t(pelvis->id));
    EXPECT_EQ(root->GetJointRoot(), pelvis);
    root->DeleteDescendants();
    delete root;
}

TEST_F(AvatarRootTest, HairHangsUnderTheHeadTipOrTheHeadAndNothingElse)
{
    Tessaly::Test::MessageSpy spy;
    auto* root = new AvatarRoot(QStringLiteral("a"));
    auto* head = new Joint(QStringLiteral("Head"));
    auto* tip = new Joint(QStringLiteral("j_c_headTip"));
    root->AddChild(head);
    head->AddChild(tip);
    auto* hair = new Transformer3D(QStringLiteral("hair"));
    // "Head" is met first in the walk.
    ASSERT_TRUE(AttachAccessoryToJoint(root, hair, 0));
    EXPECT_EQ(hair->parent, head);
    EXPECT_TRUE(hair->accessory);
    auto* shoes = new Transformer3D(QStringLiteral("shoes"));
    ASSERT_TRUE(AttachAccessoryToJoint(root, shoes, 1));
    EXPECT_EQ(shoes->parent, root);
    auto* stray = new Transformer3D(QStringLiteral("stray"));
    EXPECT_FALSE(AttachAccessoryToJoint(root, stray, 5));
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages()[0].text, QStringLiteral("Invalid file. Mismatched joint name."));
    delete stray;
    root->DeleteDescendants();
    delete root;
}

TEST_F(AvatarRootTest, ManagerWithoutAvatarsAnswersNothing)
{
    Avatar manager;
    EXPECT_EQ(manager.GetCurrentAvatarRoot(), nullptr);
    EXPECT_EQ(manager.GetCurrentSkinMesh(), nullptr);
    EXPECT_EQ(manager.FindAvatarRoot(nullptr), nullptr);
    const Vector3 centre = manager.GetCenter();
    EXPECT_EQ(centre, Vector3 {});
    manager.displayMode = 4;
    manager.Reset();
    EXPECT_EQ(manager.displayMode, 4) << "display settings reset only with an avatar node";
}

} // namespace
