#include "DefaultAvatarScene.h"

#include "Avatar/SkinMesh.h"
#include "Support/LibraryFixture.h"
#include "Support/MessageSpy.h"

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

class DefaultAvatarTest : public LibraryFixture
{
protected:
    MessageSpy spy;
};

TEST_F(DefaultAvatarTest, LoadsAsOneBoundBodyOnItsPelvis)
{
    DefaultAvatarScene scene;
    ASSERT_TRUE(scene.loaded);
    ASSERT_TRUE(scene.completed);
    AvatarRoot& root = *scene.root;
    EXPECT_EQ(root.name, QStringLiteral("Default_Avatar"));
    std::vector<SkinController*> skins;
    root.CollectSkinMeshes(skins);
    ASSERT_EQ(skins.size(), 1u);
    SkinController* body = root.mainSkinController;
    ASSERT_EQ(body, skins[0]);
    EXPECT_TRUE(body->valid);
    EXPECT_EQ(std::count(body->joints.begin(), body->joints.end(), nullptr), 0);
    Transformer3D* pelvis = scene.Find(QStringLiteral("j_c_pelvis"));
    ASSERT_NE(pelvis, nullptr);
    EXPECT_EQ(root.jointRootId, int32_t(pelvis->id));
    EXPECT_EQ(root.rootId, int32_t(root.id));
    ASSERT_NE(root.restSnapshot, nullptr);
    const auto& bodies = scene.cloth->collisionMeshes;
    EXPECT_NE(std::find(bodies.begin(), bodies.end(), body->collisionMesh), bodies.end());
    for (const char* name : { "j_c_headTip", "j_l_ankle", "j_r_ankle" })
        EXPECT_NE(scene.Find(QString::fromLatin1(name)), nullptr) << name;
    // About 1700 mm tall, standing on the ground.
    EXPECT_NEAR(body->boundingBox[1], 0.0f, 40.0f);
    EXPECT_NEAR(body->boundingBox[4] - body->boundingBox[1], 1700.0f, 60.0f);
    EXPECT_TRUE(spy.messages().isEmpty());
}

TEST_F(DefaultAvatarTest, BodyIsClosedAndConsistentlyOriented)
{
    DefaultAvatarScene scene;
    ASSERT_TRUE(scene.completed);
    const SkinMesh& mesh = *scene.root->mainSkinController->collisionMesh;
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (uint32_t t = 0; t < mesh.triangleCount; ++t) {
        const uint32_t* c = mesh.Triangle(t);
        for (int k = 0; k < 3; ++k)
            ++edges[{ c[k], c[(k + 1) % 3] }];
    }
    int open = 0;
    for (const auto& [edge, count] : edges) {
        if (count != 1 || edges.count({ edge.second, edge.first }) != 1)
            ++open;
    }
    EXPECT_EQ(open, 0);
    // Outward: the signed volume is positive.
    double volume = 0.0;
    for (uint32_t t = 0; t < mesh.triangleCount; ++t) {
        const uint32_t* c = mesh.Triangle(t);
        volume += Dot(mesh.positions[c[0]], Cross(mesh.positions[c[1]], mesh.positions[c[2]])) / 6.0;
    }
    EXPECT_GT(volume, 0.0);
}

TEST_F(DefaultAvatarTest, TurningAShoulderMovesTheArmItsNormalsAndTheBox)
{
    DefaultAvatarScene scene;
    ASSERT_TRUE(scene.completed);
    SkinController& body = *scene.root->mainSkinController;
    Transformer3D* shoulder = scene.Find(QStringLiteral("j_l_upperArm"));
    Transformer3D* hand = scene.Find(QStringLiteral("j_l_handTip"));
    ASSERT_NE(shoulder, nullptr);
    ASSERT_NE(hand, nullptr);
    // The vertex nearest the left hand's tip and one on the right foot.
    auto nearest = [&](const Vector3& p) {
        uint32_t best = 0;
        for (uint32_t i = 0; i < body.GetVertexCount(); ++i) {
            if (Length(body.GetPositions()[i] - p) < Length(body.GetPositions()[best] - p))
                best = i;
        }
        return best;
    };
    const uint32_t finger = nearest(hand->GetCenter());
    const uint32_t foot = nearest(scene.Find(QStringLiteral("j_r_toe"))->GetCenter());
    const Vector3 fingerBefore = body.GetPositions()[finger];
    const Vector3 footBefore = body.GetPositions()[foot];
    const Vector3 normalBefore = body.collisionMesh->vertexNormals[finger];
    const float topBefore = body.boundingBox[4];

    body.changedFlag = false;
    body.ClearPoseChanged();
    EXPECT_FALSE(TheLibrary().IsAnySkinControllerMoved());
    // Arm raised: 100 degrees up about the forward axis through the shoulder.
    shoulder->RotateAbout({ 0, 0, 1 }, 1.745f, shoulder->GetCenter());
    EXPECT_TRUE(TheLibrary().IsAnySkinControllerMoved());
    TheLibrary().UpdateSkinControllers();

    const Vector3 fingerAfter = body.GetPositions()[finger];
    EXPECT_GT(fingerAfter.y, fingerBefore.y + 400.0f);
    EXPECT_LT(Length(body.GetPositions()[foot] - footBefore), 1e-3f);
    EXPECT_LT(Dot(body.collisionMesh->vertexNormals[finger], normalBefore), 0.9f);
    EXPECT_GT(body.boundingBox[4], topBefore);
    EXPECT_FALSE(TheLibrary().IsAnySkinControllerMoved());
}

TEST_F(DefaultAvatarTest, HairFindsTheHeadTipAndDeletionFreesTheCloth)
{
    DefaultAvatarScene scene;
    ASSERT_TRUE(scene.completed);
    auto* hair = new Transformer3D(QStringLiteral("hair"));
    ASSERT_TRUE(AttachAccessoryToJoint(scene.root, hair, 0));
    ASSERT_NE(hair->parent, nullptr);
    EXPECT_EQ(hair->parent->name, QStringLiteral("j_c_headTip"));

    SkinMesh* bodyMesh = scene.root->mainSkinController->collisionMesh;
    EXPECT_EQ(scene.manager.GetCurrentAvatarRoot(), scene.root);
    DeleteAvatarNode(scene.root);
    const auto& bodies = scene.cloth->collisionMeshes;
    EXPECT_EQ(std::find(bodies.begin(), bodies.end(), bodyMesh), bodies.end());
    EXPECT_EQ(scene.manager.editedAvatar, nullptr);
    EXPECT_EQ(scene.manager.GetCurrentAvatarRoot(), nullptr);
    for (Controller* controller : TheLibrary().controllerList)
        EXPECT_EQ(dynamic_cast<SkinController*>(controller), nullptr);
}

TEST_F(DefaultAvatarTest, DisplayModesAndXRaySetTheShapes)
{
    DefaultAvatarScene scene;
    ASSERT_TRUE(scene.completed);
    std::map<uint32_t, MatShape*> shapes;
    scene.root->CollectMatShapes(shapes, false);
    ASSERT_EQ(shapes.size(), 1u);
    MatShape* shape = shapes.begin()->second;
    scene.manager.SetDisplayMode(3);
    EXPECT_EQ(shape->polygonMode, 0x1B01u); // GL_LINE
    scene.manager.SetDisplayMode(2);
    EXPECT_EQ(shape->polygonMode, 0x1B02u);
    EXPECT_FALSE(shape->textured);
    scene.manager.SetXRay(true);
    EXPECT_TRUE(scene.Find(QStringLiteral("j_l_knee"))->xRay);
    EXPECT_EQ(shape->meshes[0]->drawMode, 4);
    scene.manager.SetXRay(false);
    EXPECT_EQ(shape->meshes[0]->drawMode, 0);
    SetAvatarActive(scene.root, false);
    EXPECT_FALSE(IsAvatarActive(scene.root));
    EXPECT_EQ(shape->meshes[0]->drawMode, 1);
    SetAvatarActive(scene.root, true);
    EXPECT_TRUE(IsAvatarActive(scene.root));
    EXPECT_EQ(shape->meshes[0]->drawMode, 0);
}

} // namespace

namespace {

Vector3 PanOrigin(const Pan& pan)
{
    return { pan.localMatrix.m[12], pan.localMatrix.m[13], pan.localMatrix.m[14] };
}

TEST_F(DefaultAvatarTest, ShippedVolumesHangOnTheSkeletonAndFollowAPoseChange)
{
    DefaultAvatarScene scene;
    ASSERT_TRUE(scene.completed);
    Library& library = TheLibrary();
    const QString stem = scene.path.left(scene.path.size() - 4);
    ASSERT_TRUE(library.LoadPanFile(stem + QStringLiteral(".pan"), false));
    ASSERT_TRUE(library.LoadArrangementFile(stem + QStringLiteral(".arr"), false));
    EXPECT_TRUE(spy.messages().isEmpty());
    ASSERT_EQ(library.panList.size(), 5u);
    EXPECT_GE(library.arrangementList.size(), 10u);
    for (const Arrangement* point : library.arrangementList)
        EXPECT_NE(library.FindPanByName(point->panName), nullptr) << point->name.toStdString();

    // The torso spans pelvis to neck; the arm volume runs along the arm.
    Pan* torso = library.FindPanByName(QStringLiteral("Torso"));
    Pan* arm = library.FindPanByName(QStringLiteral("Left Arm"));
    ASSERT_NE(torso, nullptr);
    ASSERT_NE(arm, nullptr);
    EXPECT_NEAR(PanOrigin(*torso).y, 1200.0f, 1.0f);
    Transformer3D* shoulder = scene.Find(QStringLiteral("j_l_upperArm"));
    Transformer3D* wrist = scene.Find(QStringLiteral("j_l_hand"));
    ASSERT_NE(shoulder, nullptr);
    ASSERT_NE(wrist, nullptr);
    const Vector3 middle = (shoulder->GetCenter() + wrist->GetCenter()) * 0.5f;
    EXPECT_LT(Length(PanOrigin(*arm) - middle), 1.0f);

    // Moved by the user, then the arm is raised: the volume keeps its offset from the bone.
    arm->Translate({ 0.0f, 0.0f, 20.0f });
    shoulder->RotateAbout({ 0, 0, 1 }, 1.745f, shoulder->GetCenter());
    library.UpdateSkinControllers();
    library.ReattachPans();
    const Vector3 raisedMiddle = (shoulder->GetCenter() + wrist->GetCenter()) * 0.5f;
    EXPECT_GT(raisedMiddle.y, middle.y + 200.0f);
    EXPECT_LT(Length(PanOrigin(*arm) - (raisedMiddle + Vector3 { 0.0f, 0.0f, 20.0f })), 1.0f);
    EXPECT_NEAR(PanOrigin(*torso).y, 1200.0f, 1.0f) << "the torso's joints did not move";
}

} // namespace
