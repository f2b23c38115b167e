#pragma once
// The shipped default avatar loaded as the program loads an avatar: under the manager's node, completed,
// its skin among the bodies of a current garment cloth. Deleted again with the scene.

#include "Avatar/Avatar.h"
#include "Avatar/AvatarRoot.h"
#include "Avatar/SkinController.h"
#include "Cloth/ClothController.h"
#include "Common/ColladaLoader/ColladaLoader.h"
#include "Ingredient/Library.h"
#include "Support/TestData.h"

#include <gtest/gtest.h>

namespace Tessaly::Test {

class DefaultAvatarScene
{
public:
    DefaultAvatarScene()
    {
        Library& library = TheLibrary();
        cloth = new ClothController;
        library.AddController(cloth);
        // Held here, so the Library's sweeps after a deletion keep it.
        cloth->PlusRefer();
        library.currentAvatar = &manager;
        manager.avatarNode = new Transformer3D(QStringLiteral("Avatar"));
        manager.avatarNode->drawsMarker = true;
        ColladaLoader loader;
        loaded = loader.Load(path, true, 1.0f, false);
        if (!loaded)
            return;
        root = loader.root;
        manager.avatarNode->AddChild(root);
        completed = root->CompleteLoadedAvatar(path, QString());
        manager.editedAvatar = root;
    }
    ~DefaultAvatarScene()
    {
        if (manager.avatarNode)
            manager.Reset();
        TheLibrary().currentAvatar = nullptr;
        cloth->MinusRefer();
    }
    DefaultAvatarScene(const DefaultAvatarScene&) = delete;
    DefaultAvatarScene& operator=(const DefaultAvatarScene&) = delete;

    Transformer3D* Find(const QString& name) const
    {
        std::map<QString, Transformer3D*> bones;
        root->CollectBonesByName(bones);
        const auto found = bones.find(name);
        return found == bones.end() ? nullptr : found->second;
    }

    const QString path = assetSourcePath(QStringLiteral("Avatar/Body/Default_Avatar.dae"));
    Avatar manager;
    ClothController* cloth = nullptr;
    AvatarRoot* root = nullptr;
    bool loaded = false;
    bool completed = false;
};

} // namespace Tessaly::Test
