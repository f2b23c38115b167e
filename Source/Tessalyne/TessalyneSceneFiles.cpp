// The open dispatcher's kinds that put avatars, their accessories and props into the 3D scene.

#include "Tessalyne/Tessalyne.h"

#include "Avatar/Avatar.h"
#include "Common/FilePath.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Library.h"

#include <QSettings>

namespace Tessaly {

namespace {

constexpr int kAvatarKind = 4;
constexpr int kEnvironmentKind = 5;
constexpr int kColladaKind = 7;
constexpr int kObjKind = 12;
constexpr int kAccessoryKind = 57;

// A prop is placed where its file puts it.
constexpr float kIdentityTransform[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

} // namespace

bool Tessalyne::IsSceneModelKind(int kind)
{
    return kind == kAvatarKind || kind == kEnvironmentKind || kind == kColladaKind || kind == kObjKind
        || kind == kAccessoryKind;
}

bool Tessalyne::LoadSceneModelFile(int kind, bool add, QSettings* settings, const QString& path)
{
    View3DBase* view = Get3DView();
    if (!view || !IsSceneModelKind(kind))
        return false;
    auto remember = [settings, &path](const char* key) {
        if (settings)
            settings->setValue(QLatin1String(key), GetFolderOfFile(path));
    };
    // Without the import dialog a model comes in as its file has it.
    const ModelParameter asInFile;
    bool loaded = true;
    switch (kind) {
    case kAvatarKind:
    case kColladaKind:
    case kObjKind: {
        const bool avatarFile = path.right(4).compare(QLatin1String(".avt"), Qt::CaseInsensitive) == 0;
        // A bare body model opened as an avatar asks for its scale and axes first.
        if (!avatarFile && kind == kAvatarKind)
            return ImportAvatarModel(path, add);
        loaded = avatarFile ? view->LoadAvatarFile(path, add, Vector3())
                            : view->LoadAvatarModel(path, asInFile, kDefaultSkinOffset, kDefaultStaticFriction,
                                                    kDefaultKineticFriction, add, QString(), true, true);
        remember(kind == kAvatarKind ? "CurrentAvatarFilePath"
                 : kind == kColladaKind ? "CurrentColladaFilePath"
                                        : "CurrentOBJFilePath");
        if (kind == kAvatarKind)
            SelectInObjectBrowser(nullptr);
        else
            RefreshObjectBrowser();
        LoadAvatarSizeInEditor();
        break;
    }
    case kEnvironmentKind:
        view->LoadSceneProp(path, asInFile, kIdentityTransform);
        remember("CurrentEnvironmentFilePath");
        RefreshObjectBrowser();
        break;
    case kAccessoryKind: {
        Avatar* manager = TheLibrary().currentAvatar;
        view->LoadAccessoryFile(path, asInFile, manager ? manager->GetCurrentAvatarRoot() : nullptr);
        SelectInObjectBrowser(nullptr);
        break;
    }
    }
    view->Repaint(true);
    return loaded;
}

} // namespace Tessaly
