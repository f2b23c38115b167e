#include "Avatar/AvatarRoot.h"

#include "Avatar/Avatar.h"
#include "Avatar/SkinController.h"
#include "Avatar/SkinMesh.h"
#include "Cloth/ClothController.h"
#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "Ingredient/Library.h"
#include "Renderer/MatShape.h"

#include <QCoreApplication>

#include <algorithm>

namespace Tessaly {

namespace {

struct LengthRow
{
    const char* name;
    float minimum;
    float maximum;
};

constexpr LengthRow kLengthRows[kLengthCount] = {
    { "To Hip", 600, 1100 },
    { "To Waist", 800, 1300 },
    { "To Neck", 1100, 1800 },
    { "To Knee", 320, 580 },
    { "Neck Length", 60, 120 },
    { "Head Length", 160, 190 },
    { "Shoulder Width", 250, 400 },
    { "Left Arm Length", 380, 650 },
    { "Right Arm Length", 380, 650 },
    { "Left Upper Arm Length", 180, 350 },
    { "Right Upper Arm Length", 180, 350 },
};

constexpr LengthRow kWidthRows[kWidthCount] = {
    { "Head", 450, 600 },       { "Neck", 350, 490 },   { "Upper Chest", 260, 420 }, { "Upper Back", 280, 400 },
    { "Chest", 750, 1200 },     { "Waist", 550, 1300 }, { "Hip", 800, 1500 },        { "Bicep", 200, 420 },
    { "Elbow", 180, 320 },      { "Forearm", 200, 320 }, { "Wrist", 130, 200 },      { "Hand", 250, 350 },
    { "Thigh", 430, 800 },      { "Knee", 280, 520 },   { "Calf", 280, 520 },        { "Ankle", 160, 300 },
    { "Foot", 250, 350 },
};

const QString kNull = QStringLiteral("NULL");

void RemoveFromCloth(const std::vector<SkinController*>& skins)
{
    ClothController* cloth = TheLibrary().currentClothController;
    if (!cloth)
        return;
    auto& bodies = cloth->collisionMeshes;
    for (SkinController* skin : skins) {
        if (!skin->collisionMesh)
            continue;
        bodies.erase(std::remove(bodies.begin(), bodies.end(), skin->collisionMesh), bodies.end());
    }
}

std::map<uint32_t, MatShape*> ShapesOf(Transformer3D* node)
{
    std::map<uint32_t, MatShape*> shapes;
    node->CollectMatShapes(shapes, false);
    return shapes;
}

} // namespace

AvatarRoot::AvatarRoot(const QString& nodeName)
    : Transformer3D(nodeName)
{
    InitDefaults();
}

AvatarRoot::~AvatarRoot()
{
    ClearAvatarData();
}

void AvatarRoot::InitDefaults()
{
    avatarShown = true;
    useOldPose = true;
    avatarId = modelPath = hairPath = leftShoePath = rightShoePath = kNull;
    jointRootId = -1;
    rootId = -1;
    poseOffsets.clear();
    mainSkinController = nullptr;
    measures.Clear(false);
    tapes.Clear(false);
    lengthDefinitions.clear();
    for (const LengthRow& row : kLengthRows)
        lengthDefinitions.push_back({ QString::fromLatin1(row.name), {}, false, row.minimum, row.maximum });
    widthDefinitions.clear();
    for (const LengthRow& row : kWidthRows)
        widthDefinitions.push_back({ QString::fromLatin1(row.name), row.minimum, row.maximum });
    morphActive = false;
    morphProgress = 0.0f;
    morphFrameCount = 1.0f;
}

void AvatarRoot::ClearAvatarData()
{
    if (restSnapshot) {
        restSnapshot->DeleteDescendants();
        restSnapshot.reset();
    }
    ownedMeasures.Clear(true);
    measures.Clear(false);
    ownedTapes.Clear(true);
    tapes.Clear(false);
    RemoveFromCloth(Skins());
    sizeSamples.clear();
    bodySegments.clear();
    lengthDefinitions.clear();
    widthDefinitions.clear();
}

std::vector<SkinController*> AvatarRoot::Skins()
{
    std::vector<SkinController*> skins;
    CollectSkinMeshes(skins);
    return skins;
}

Transformer3D* AvatarRoot::GetJointRoot() const
{
    auto* node = dynamic_cast<Transformer3D*>(Element::FindRegistered(uint32_t(jointRootId)));
    KT_ASSERT(node);
    return node;
}

void AvatarRoot::MoveJointRoot(const Vector3& offset)
{
    Transformer3D* joint = jointRootId >= 0 ? dynamic_cast<Transformer3D*>(Element::FindRegistered(uint32_t(jointRootId)))
                                            : nullptr;
    if (!joint)
        return;
    Matrix4 parentWorld = joint->GetParentWorldMatrix();
    parentWorld.m[12] = parentWorld.m[13] = parentWorld.m[14] = 0.0f;
    const Vector3 local = TransformPoint4(InvertMatrix4(parentWorld), offset);
    Matrix4 matrix = joint->localMatrix;
    matrix.m[12] += local.x;
    matrix.m[13] += local.y;
    matrix.m[14] += local.z;
    joint->SetLocalMatrix(matrix);
    joint->UpdateWorldTransform();
    UpdateSkins();
}

bool AvatarRoot::FindMainSkinController()
{
    mainSkinController = nullptr;
    uint32_t bestJoints = 0;
    uint32_t bestVertices = 0;
    for (SkinController* skin : Skins()) {
        if (skin->jointCount > bestJoints) {
            mainSkinController = skin;
            bestJoints = skin->jointCount;
        }
        if (!mainSkinController && skin->GetVertexCount() > bestVertices) {
            mainSkinController = skin;
            bestVertices = skin->GetVertexCount();
        }
    }
    return mainSkinController != nullptr;
}

namespace {

template<typename Test> SkinController* FindSkinThroughShapes(Transformer3D* root, Test test)
{
    for (const auto& [id, shape] : ShapesOf(root)) {
        auto* skin = shape->shape ? dynamic_cast<SkinController*>(shape->shape->driver) : nullptr;
        if (skin && test(shape, skin))
            return skin;
    }
    return nullptr;
}

} // namespace

SkinController* AvatarRoot::FindSkinByVertexCount(int32_t count)
{
    return FindSkinThroughShapes(this, [count](MatShape*, SkinController* skin) {
        return int64_t(skin->GetVertexCount()) == count;
    });
}

SkinController* AvatarRoot::FindSkinByVertexCountAndName(int32_t count, const QString& shapeName)
{
    return FindSkinThroughShapes(this, [&](MatShape* shape, SkinController* skin) {
        return int64_t(skin->GetVertexCount()) == count && shape->name == shapeName;
    });
}

SkinController* AvatarRoot::FindSkinOfShape(const MatShape* wanted)
{
    return FindSkinThroughShapes(this, [wanted](MatShape* shape, SkinController*) { return shape == wanted; });
}

void AvatarRoot::UpdateSkins()
{
    for (SkinController* skin : Skins())
        skin->UpdateSkin(true);
}

void AvatarRoot::RebuildRestSnapshot()
{
    if (restSnapshot)
        restSnapshot->DeleteDescendants();
    restSnapshot.reset(CloneTree());
}

void AvatarRoot::AddSkinsToClothCollision()
{
    ClothController* cloth = TheLibrary().currentClothController;
    if (!cloth)
        return;
    for (SkinController* skin : Skins()) {
        if (skin->collisionMesh)
            cloth->collisionMeshes.push_back(skin->collisionMesh);
    }
    cloth->UpdatePinFlags();
}

void AvatarRoot::SetSkinOffset(float value)
{
    if (value < 0.0f)
        return;
    for (SkinController* skin : Skins())
        skin->SetSkinOffset(value);
}

float AvatarRoot::GetSkinOffset()
{
    const auto skins = Skins();
    return skins.empty() ? 0.0f : skins.front()->GetSkinOffset();
}

void AvatarRoot::SetStaticFriction(float value)
{
    if (value < 0.0f)
        return;
    for (SkinController* skin : Skins()) {
        if (skin->collisionMesh)
            skin->collisionMesh->meshParamA = value;
    }
}

float AvatarRoot::GetStaticFriction()
{
    const auto skins = Skins();
    return skins.empty() || !skins.front()->collisionMesh ? 0.0f : skins.front()->collisionMesh->meshParamA;
}

void AvatarRoot::SetKineticFriction(float value)
{
    if (value < 0.0f)
        return;
    for (SkinController* skin : Skins()) {
        if (skin->collisionMesh)
            skin->collisionMesh->meshParamB = value;
    }
}

float AvatarRoot::GetKineticFriction()
{
    const auto skins = Skins();
    return skins.empty() || !skins.front()->collisionMesh ? 0.0f : skins.front()->collisionMesh->meshParamB;
}

bool AvatarRoot::CompleteLoadedAvatar(const QString& modelFile, const QString& fileAvatarId)
{
    if (!FindMainSkinController())
        return false;
    avatarId = fileAvatarId.isEmpty() ? kNull : fileAvatarId;
    useOldPose = true;
    QString base = modelFile.section(QLatin1Char('/'), -1);
    if (base.size() > 4)
        base.chop(4);
    name = base;
    bool found = false;
    FindJointRoot(*this, this, found);
    if (!found)
        jointRootId = int32_t(id);
    rootId = int32_t(id);
    UpdateWorldTransform();
    UpdateSkins();
    RebuildRestSnapshot();
    AddSkinsToClothCollision();
    modelPath = modelFile;
    return true;
}

void FindJointRoot(AvatarRoot& destination, Transformer3D* start, bool& found)
{
    if (!start)
        return;
    if (start->type == 4) {
        if (!found) {
            destination.jointRootId = int32_t(start->id);
            found = true;
        }
        return;
    }
    for (Transformer* child : start->children)
        FindJointRoot(destination, dynamic_cast<Transformer3D*>(child), found);
}

bool IsAvatarActive(Transformer3D* node)
{
    if (!node)
        return false;
    std::vector<SkinController*> skins;
    node->CollectSkinMeshes(skins);
    return !skins.empty() && skins.front()->collisionMesh && skins.front()->collisionMesh->collisionEnabled;
}

void SetAvatarActive(Transformer3D* node, bool active)
{
    if (!node)
        return;
    std::vector<SkinController*> skins;
    node->CollectSkinMeshes(skins);
    for (SkinController* skin : skins) {
        if (skin->collisionMesh)
            skin->collisionMesh->collisionEnabled = active;
    }
    // The inactive look is the meshes' deactivated draw mode.
    for (const auto& [id, shape] : ShapesOf(node)) {
        for (MatMesh* mesh : shape->meshes) {
            if (mesh)
                mesh->drawMode = active ? 0 : 1;
        }
    }
}

void DeleteAvatarNode(Transformer3D* node)
{
    if (!node)
        return;
    Library& library = TheLibrary();
    std::vector<SkinController*> skins;
    node->CollectSkinMeshes(skins);
    RemoveFromCloth(skins);
    for (SkinController* skin : skins) {
        skin->DetachFromParent();
        if (skin->referCount > 0)
            skin->MinusRefer();
    }
    // The shapes go with the nodes that hold them.
    for (const auto& [id, shape] : ShapesOf(node)) {
        shape->DetachFromParent();
        if (shape->referCount > 0)
            shape->MinusRefer();
    }
    if (library.currentAvatar && library.currentAvatar->editedAvatar
        && node->ContainsNode(library.currentAvatar->editedAvatar))
        library.currentAvatar->editedAvatar = nullptr;
    node->DeleteDescendants();
    node->DetachFromParent();
    delete node;
    library.DeleteUnreferencedElements();
}

void DeleteAccessoryNodes(Transformer3D* node)
{
    if (!node)
        return;
    std::vector<Transformer3D*> accessories;
    node->CollectAccessoryNodes(accessories);
    for (Transformer3D* accessory : accessories)
        DeleteAvatarNode(accessory);
}

void DeleteAccessoriesOfType(AvatarRoot* root, int32_t accessoryType)
{
    if (!root)
        return;
    std::vector<Transformer3D*> nodes;
    root->CollectNodes(nodes);
    std::vector<Transformer3D*> doomed;
    for (Transformer3D* node : nodes) {
        for (Transformer* child : node->children) {
            auto* child3D = dynamic_cast<Transformer3D*>(child);
            if (child3D && child3D->accessoryType == accessoryType
                && std::find(doomed.begin(), doomed.end(), child3D) == doomed.end())
                doomed.push_back(child3D);
        }
    }
    // A collected node inside an earlier one goes with it.
    for (size_t i = 0; i < doomed.size(); ++i) {
        bool inside = false;
        for (size_t j = 0; j < doomed.size(); ++j)
            inside = inside || (i != j && doomed[j] && doomed[j]->ContainsNode(doomed[i]));
        if (inside)
            doomed[i] = nullptr;
    }
    for (Transformer3D* node : doomed) {
        if (node)
            DeleteAvatarNode(node);
    }
}

bool AttachAccessoryToJoint(AvatarRoot* root, Transformer3D* accessory, int32_t kind)
{
    if (!root || !accessory)
        return false;
    std::vector<Transformer3D*> candidates;
    root->CollectNodes(candidates);
    QStringList names;
    if (kind == 0)
        names = { QStringLiteral("j_c_headTip"), QStringLiteral("Head") };
    else if (kind == 1)
        names = { root->name };
    Transformer3D* joint = nullptr;
    for (Transformer3D* candidate : candidates) {
        if (candidate != accessory && names.contains(candidate->name)) {
            joint = candidate;
            break;
        }
    }
    if (!joint) {
        ShowTypedMessageBox(QCoreApplication::translate("AvatarRoot", "Invalid file. Mismatched joint name."), 2);
        return false;
    }
    accessory->SetAccessoryRecursive(true);
    accessory->SetLocalMatrix(Matrix4::Identity());
    joint->AddChild(accessory);
    return true;
}

void RefreshSkins(Transformer3D* node)
{
    if (!node)
        return;
    std::vector<SkinController*> skins;
    node->CollectSkinMeshes(skins);
    for (SkinController* skin : skins) {
        skin->UpdateSkin(true);
        SkinMesh* mesh = skin->collisionMesh;
        if (!mesh || !(mesh->moving || mesh->movingNext))
            continue;
        mesh->UpdateMotion(0.0333f);
        if (mesh->previousPositions)
            std::copy(mesh->positions.get(), mesh->positions.get() + mesh->vertexCount, mesh->previousPositions);
        if (mesh->previousFaceNormals && mesh->faceNormals)
            std::copy(mesh->faceNormals.get(), mesh->faceNormals.get() + mesh->triangleCount,
                      mesh->previousFaceNormals);
    }
}

} // namespace Tessaly
