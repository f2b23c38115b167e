#pragma once
// The root node of one loaded avatar: its identity and files, its main skin, measures and tapes, the
// size data it is reshaped from and the rest snapshot of its skeleton.

#include "Avatar/Body.h"
#include "Ingredient/ElementVector.h"
#include "Ingredient/Measure.h"
#include "Ingredient/Transformer.h"

#include <QString>

#include <memory>
#include <vector>

namespace Tessaly {

class MatShape;
class SkinController;

class AvatarRoot : public Transformer3D, public ModelParameter
{
public:
    explicit AvatarRoot(const QString& nodeName);
    ~AvatarRoot() override;
    AvatarRoot(const AvatarRoot&) = delete;
    AvatarRoot& operator=(const AvatarRoot&) = delete;

    bool IsShownInScene() const override { return avatarShown; }

    void InitDefaults();
    // Drops the rest snapshot, the owned measures and tapes, the skins' places among the cloth's
    // bodies and the size tables; names, ids and the current body stay.
    void ClearAvatarData();

    QString GetAvatarId() const { return avatarId; }
    QString GetModelPath() const { return modelPath; }
    QString GetHairPath() const { return hairPath; }
    QString GetLeftShoePath() const { return leftShoePath; }
    QString GetRightShoePath() const { return rightShoePath; }
    // The node registered under jointRootId, or null.
    Transformer3D* GetJointRoot() const;
    void MoveJointRoot(const Vector3& offset);
    // The skin with the most joints, else the first with vertices; false when none.
    bool FindMainSkinController();
    SkinController* FindSkinByVertexCount(int32_t count);
    SkinController* FindSkinByVertexCountAndName(int32_t count, const QString& shapeName);
    SkinController* FindSkinOfShape(const MatShape* shape);
    // Every skin under the root, forced.
    void UpdateSkins();
    // A detached copy of the posed non-accessory tree, the reference of poses and motions.
    void RebuildRestSnapshot();
    void AddSkinsToClothCollision();

    // Negative values are refused; getters read the first skin (0 without one).
    void SetSkinOffset(float value);
    float GetSkinOffset();
    void SetStaticFriction(float value);
    float GetStaticFriction();
    void SetKineticFriction(float value);
    float GetKineticFriction();

    // Every loader completes a root it made in this order; false without a main skin, which leaves
    // the root as the caller gave it.
    bool CompleteLoadedAvatar(const QString& modelFile, const QString& id);

    std::unique_ptr<Transformer3D> restSnapshot;
    bool avatarShown = true;
    QString avatarId;
    bool useOldPose = true;
    // Takes part in the OBJ export of the scene.
    bool exportObj = true;
    int32_t jointRootId = -1;
    int32_t rootId = -1;
    QString modelPath;
    QString hairPath;
    QString leftShoePath;
    QString rightShoePath;
    std::vector<Matrix4> poseOffsets;
    SkinController* mainSkinController = nullptr;
    ElementVector<Measure*> measures;
    ElementVector<Measure*> ownedMeasures { true };
    ElementVector<Measure*> tapes;
    ElementVector<Measure*> ownedTapes { true };
    std::vector<std::vector<Body>> sizeSamples;
    std::vector<WidthMeasureDefinition> widthDefinitions;
    std::vector<float> currentSizeValues;
    std::vector<LengthMeasureDefinition> lengthDefinitions;
    std::vector<BodySegment> bodySegments;
    Body currentBody;
    std::vector<float> targetSizeValues;
    bool morphActive = false;
    float morphProgress = 0.0f;
    float morphFrameCount = 1.0f;

private:
    std::vector<SkinController*> Skins();
};

// The first joint met in pre-order below start sets destination's joint root id.
void FindJointRoot(AvatarRoot& destination, Transformer3D* start, bool& found);

// ---- Tying an avatar's subtree to the cloth and the scene ----
bool IsAvatarActive(Transformer3D* node);
void SetAvatarActive(Transformer3D* node, bool active);
// Removes the node's skins from the cloth's bodies and the Library, then deletes the subtree.
void DeleteAvatarNode(Transformer3D* node);
void DeleteAccessoryNodes(Transformer3D* node);
void DeleteAccessoriesOfType(AvatarRoot* root, int32_t accessoryType);
// Kind 0 hair (under "j_c_headTip", else "Head"), 1 shoes (under the root). False and a message
// when no joint matches.
bool AttachAccessoryToJoint(AvatarRoot* root, Transformer3D* accessory, int32_t kind);
void RefreshSkins(Transformer3D* node);

} // namespace Tessaly
