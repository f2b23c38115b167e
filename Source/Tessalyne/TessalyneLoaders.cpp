// The loaders of the load dispatcher by file kind: garments, projects, vertex caches, presets and
// background pictures reach the 3D view's scene graph and the pattern editor here.
#include "Tessalyne/Tessalyne.h"

#include "Avatar/Avatar.h"
#include "Avatar/AvatarRoot.h"
#include "Avatar/SkinController.h"
#include "Avatar/SkinMesh.h"
#include "Common/FileCheck.h"
#include "Common/FilePath.h"
#include "Common/KTMessage.h"
#include "Common/KTProgressManager.h"
#include "Common/LengthPrefixedString.h"
#include "Common/ProgramMode.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Library.h"
#include "Ingredient/SelectedElement.h"
#include "KTWidget/KTMainDockWidget.h"
#include "PatternEditor/Editor2D.h"
#include "Tessalyne/QtView2D.h"

#include <QFileInfo>
#include <QSettings>

namespace Tessaly {

namespace {

bool HasAvatar()
{
    const Avatar* avatar = TheLibrary().currentAvatar;
    return avatar && avatar->avatarNode;
}

void BeginProgress()
{
    // The fabric emulator reports no progress.
    if (g_progressManager && g_workingMode != kPhysicalPropertyEmulatorMode)
        g_progressManager->Begin(true);
}

// The mesh a vertex cache plays on: the first selected mesh, else the current avatar's main skin.
InteractiveMesh* CacheTarget()
{
    Library& library = TheLibrary();
    Selection selection;
    library.CollectSelectedElements(selection);
    for (const SelectedElement& selected : selection)
        if (auto* mesh = dynamic_cast<InteractiveMesh*>(selected.GetElement()))
            return mesh;
    Avatar* avatar = library.currentAvatar;
    AvatarRoot* root = avatar ? avatar->GetCurrentAvatarRoot() : nullptr;
    if (!root || !root->FindMainSkinController() || !root->mainSkinController)
        return nullptr;
    return root->mainSkinController->collisionMesh;
}

} // namespace

bool Tessalyne::RequireAvatarForKind(int kind)
{
    const bool bound = kind == 2 || kind == 3 || kind == 6 || (kind >= 21 && kind <= 26);
    if (!bound || HasAvatar())
        return true;
    ShowTypedMessageBox(tr("No Avatars found."), 2);
    return false;
}

void Tessalyne::SetWindowTitlesAfterOpen(int kind, const QString& path)
{
    const bool garment = kind == 0 || kind == 15 || kind == 16 || kind == 29 || (kind >= 38 && kind <= 40);
    const bool scene = kind == 4 || kind == 7 || kind == 12 || kind == 14;
    const bool project = kind == kProjectFileKind;
    const QString name = QFileInfo(path).fileName();
    if (garment || project)
        if (auto* dock = qobject_cast<KTMainDockWidget*>(window2D))
            dock->SetTitle(name);
    if (scene || project)
        if (auto* dock = qobject_cast<KTMainDockWidget*>(window3D))
            dock->SetTitle(name);
}

bool Tessalyne::LoadGarmentFile(const QString& path, bool merge, bool loadPose)
{
    View3DBase* view = Get3DView();
    PatternEditor* editor = view2D ? view2D->editor : nullptr;
    if (!view || !editor)
        return false;
    QString garmentText;
    const bool loaded =
        view->LoadGarmentFile(path, editor, merge, &fileHistory, &garmentText, loadPose, false, false, true, Vector3());
    if (!loaded)
        return false;
    if (!merge) {
        SetCurrentFileName(QFileInfo(path).fileName());
        // The garment is what its file holds: nothing to save yet.
        editor->savedStackPos = editor->stackPos;
    }
    RefreshViews();
    return true;
}

bool Tessalyne::LoadGarmentKind(const QString& chosen, bool merge, QSettings* settings)
{
    // A thumbnail stands for the garment of the same name, the PAC before the ZPAC.
    QString path = chosen;
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        const QString pac = ChangeFileExtension(path, QStringLiteral("pac"));
        path = IsExistingFile(pac) ? pac : ChangeFileExtension(path, QStringLiteral("zpac"));
    }
    if (!IsExistingFile(path)) {
        ShowMessageBox(tr("File not found - ") + path);
        return false;
    }
    // A garment's pose is not offered: the scene has no pose loader yet.
    fileHistory.clear();
    BeginProgress();
    const bool loaded = LoadGarmentFile(path, merge, false);
    if (loaded && !merge) {
        m_CurrentProjectFile.clear();
        m_UnsavedChanges = false;
    }
    if (PatternEditor* editor = view2D ? view2D->editor : nullptr)
        editor->RefreshSizeList();
    if (View3DBase* view = Get3DView())
        view->SetSimulationState(false, 0);
    if (settings)
        settings->setValue(QStringLiteral("CurrentPacFilePath"), GetFolderOfFile(path));
    LoadAvatarSizeInEditor();
    RefreshObjectBrowser();
    return loaded;
}

bool Tessalyne::ReadProjectIntoScene(const QString& bodyPath, bool merge)
{
    View3DBase* view = Get3DView();
    PatternEditor* editor = view2D ? view2D->editor : nullptr;
    if (!view)
        return false;
    QString garmentText;
    fileHistory.clear();
    const bool read = view->LoadProjectMeta(bodyPath, editor, &fileHistory, &garmentText, true, merge, Vector3());
    if (read && editor)
        editor->savedStackPos = editor->stackPos;
    RefreshViews();
    return read;
}

void Tessalyne::RunLoaderOfKind(int kind, bool add, QSettings* settings, const QString& path, bool update)
{
    Library& library = TheLibrary();
    View3DBase* view = Get3DView();
    switch (kind) {
    case 0:
        m_LastLoadSucceeded = LoadGarmentKind(path, add, settings);
        break;
    case kProjectFileKind: {
        BeginProgress();
        const bool loaded = LoadProjectFile(path, add);
        LoadAvatarSizeInEditor();
        library.animationController.SetActive(false);
        if (loaded && settings)
            settings->setValue(QStringLiteral("CurrentProjectFilePath"), GetFolderOfFile(path));
        if (loaded && !add)
            m_UnsavedChanges = false;
        m_LastLoadSucceeded = loaded;
        break;
    }
    case 38:
    case 39:
    case 40:
        Q_UNUSED(update);
        m_LastLoadSucceeded = LoadCadFile(kind, add, settings, path);
        break;
    case 19:
        BeginProgress();
        if (settings)
            settings->setValue(QStringLiteral("LastImageFilePath"), GetFolderOfFile(path));
        if (view)
            view->SetBackgroundImage(path);
        RefreshObjectBrowser();
        m_LastLoadSucceeded = true;
        break;
    case 23:
    case 24:
    case 25:
    case 26: {
        // The import dialog's defaults: no rescaling, axes as they are, one unit of time per frame.
        const ModelParameter parameters;
        InteractiveMesh* target = CacheTarget();
        BeginProgress();
        if (view && kind == 23)
            view->ImportMayaCache(path, target, parameters, 1.0f);
        else if (view && kind == 24)
            view->ImportPointCache(path, target, parameters, 30.0f);
        else if (view)
            view->ImportMddCache(path, target, parameters, 1.0f, kind == 25);
        library.animationController.SetActive(false);
        if (!library.animationController.instances.empty())
            RefreshAnimationEditor();
        static const char* const keys[] = { "CurrentMayaCacheFilePath", "CurrentPointCacheFilePath",
                                            "CurrentMddCacheFilePath", "CurrentMddCacheFilePath" };
        if (settings)
            settings->setValue(QLatin1String(keys[kind - 23]), GetFolderOfFile(path));
        m_LastLoadSucceeded = true;
        break;
    }
    case 34:
        m_LastLoadSucceeded = library.simulationProperties.LoadPresetFile(path);
        ShowPropertiesOf(&library.simulationProperties);
        SelectInObjectBrowser(nullptr);
        break;
    case 59:
        m_LastLoadSucceeded = library.renderProperties.LoadPresetFile(path);
        SelectInObjectBrowser(nullptr);
        break;
    default:
        // Poses, motions and animations, pattern files (13, 15, 16), PACX (31) and camera files
        // (36, 37) come with their readers.
        m_LastLoadSucceeded = IsSceneModelKind(kind) && LoadSceneModelFile(kind, add, settings, path);
        break;
    }
}

} // namespace Tessaly
