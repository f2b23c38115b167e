#pragma once
// The avatar manager: the scene node whose children are the loaded avatars (the last one is the
// current avatar), their lookups and their display.

#include "Common/Vector.h"

#include <QStringList>

#include <cstdint>
#include <vector>

namespace Tessaly {

class AvatarRoot;
class SkinController;
class SkinMesh;
class Transformer3D;
class glShader;

class Avatar
{
public:
    Avatar() = default;
    virtual ~Avatar() = default;
    Avatar(const Avatar&) = delete;
    Avatar& operator=(const Avatar&) = delete;

    // The centre of the box around every skin under the avatar node; without a node, around the
    // listed skin meshes; (0, 0, 0) without vertices.
    Vector3 GetCenter() const;

    AvatarRoot* GetCurrentAvatarRoot() const;
    SkinController* GetCurrentSkinMesh() const;
    // The avatar whose main skin is the key, or null.
    AvatarRoot* FindAvatarRoot(const SkinController* key) const;
    void GetAvatarRoots(std::vector<AvatarRoot*>& out) const;
    // The avatars an accessory fits: those whose id is listed (every one with "ALL") and whose body
    // skin matches the most of the three counts. Several equally good ones give the current avatar
    // when it is among them, else the first; null when none is listed.
    AvatarRoot* FindAvatarForAccessory(const QStringList& avatarIds, int32_t jointCount, int32_t vertexCount,
                                       int32_t faceCount) const;
    void CollectJointRootIds(std::vector<int32_t>& out) const;

    // 1 textured, 2 monochrome, anything else mesh.
    void SetDisplayMode(int32_t mode);
    void SetXRay(bool on);
    // The skeleton overlay of every shown avatar while x-ray is on; joint ids are the selection names.
    void Draw(glShader* program);
    // Clears every avatar, deletes the avatar node and restores the display settings.
    void Reset();

    int32_t displayMode = 1;
    AvatarRoot* editedAvatar = nullptr;
    bool showMeasures = false;
    bool showTapes = true;
    // Created by the avatar loader under the scene root; deleted by Reset or the scene.
    Transformer3D* avatarNode = nullptr;
    // Bodies placed without an avatar node (older callers); not owned.
    std::vector<SkinMesh*> skinMeshes;
};

} // namespace Tessaly
