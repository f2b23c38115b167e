// The main window's side of the main-frame interface that concerns the views.

#include "Tessalyne/Tessalyne.h"

#include "Avatar/Avatar.h"
#include "Avatar/AvatarRoot.h"
#include "Common/AppInfo.h"
#include "Common/AssetFolder.h"
#include "Common/ColladaLoader/ColladaLoader.h"
#include "Common/KTMessage.h"
#include "GuiBase/GarmentWriter.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Fabric.h"
#include "Renderer/GraphicOptions.h"
#include "Tessalyne/CommandLineGate.h"
#include "Tessalyne/QtView2D.h"
#include "Tessalyne/QtView3D.h"
#include "Tessalyne/ViewHostWidgets.h"

#include <QAction>
#include <QDir>
#include <QGridLayout>
#include <QFileInfo>
#include <QGraphicsView>
#include <QSettings>

namespace Tessaly {

namespace {

// The avatar the program starts with, inside the asset folder.
const char* const kDefaultAvatarFile = "Avatar/Body/Default_Avatar.dae";

} // namespace

void Tessalyne::Create3DView()
{
    auto* view = new QtView3D(this, dummy3DWindow, View3DFormat(GraphicOptions::Instance().samples));
    view3D.reset(view);
    view3DWidget = view->viewport;
    view3DWidget->setObjectName(QStringLiteral("widget3d"));
    view3DWidget->installEventFilter(this);
    m_GarmentViewLayout->addWidget(view->graphicsView, 0, 0, 1, 1);
    // "Simulate" switches the garment simulation to match its check mark, starting the tick.
    if (action_SimStop)
        connect(action_SimStop, &QAction::triggered, this, &Tessalyne::OnPlaySimulationAndAnimation);
}

void Tessalyne::OnPlaySimulationAndAnimation()
{
    View3DBase* view = Get3DView();
    if (!view || !action_SimStop || g_workingMode == kAnimationMode)
        return;
    const bool run = action_SimStop->isChecked();
    if (run)
        view->CreateTimer();
    view->SetSimulationState(run, 0);
}

void Tessalyne::Create2DView()
{
    view2D = std::make_unique<QtView2D>(this, dummy2DWindow);
    m_PatternViewLayout->addWidget(view2D->graphicsView, 0, 0, 1, 1);
    TheLibrary().currentEditor = view2D->editor;
    // The editor is the 2D scene's node under the scene root.
    TheLibrary().root.AddChild(view2D->editor);
}

View2DBase* Tessalyne::Get2DView()
{
    return view2D.get();
}

void Tessalyne::InitializeScene()
{
    // The default project, unless the first argument names a file to open instead.
    const QStringList list = SplitCommandString(m_CommandLine);
    const bool loadDefault = list.size() < 2 || IsAccessTokenArgument(list.at(1), LoadCommandLineAccessTokens());
    const QSettings paths(AppInfo::Instance().GetProductName(), QStringLiteral("Path"));
    QString project = paths.value(QStringLiteral("projectFilePath")).toString();
    // Never set: the shipped default project where there is one, else the scene starts with the
    // shipped avatar; only a path the user cleared asks for one.
    const bool cleared = paths.contains(QStringLiteral("projectFilePath")) && project.isEmpty();
    if (!paths.contains(QStringLiteral("projectFilePath"))) {
        const QString shipped = QDir(GetAssetFolder()).filePath(QStringLiteral("Project/Default_Sewlane.ZPrj"));
        if (QFileInfo::exists(shipped))
            project = shipped;
    }
    if (loadDefault && cleared)
        ShowMessageBox(tr("No Project file (ZPRJ) specified. Please specify the correct Project file path in the User "
                          "Settings menu."));
    if (loadDefault && !project.isEmpty())
        LoadProjectFile(project, false);
    // Without a project's avatar the scene starts with the shipped one.
    LoadStartAvatar();
    // The command line runs once, after the start-up scene stands.
    if (!m_CommandLine.isEmpty())
        AppMessage(m_CommandLine);
    OfferAutosaveRecovery();
    SelectInObjectBrowser(nullptr);
}

void Tessalyne::LoadStartAvatar()
{
    Library& library = TheLibrary();
    // The scene starts once, with the view's context current for its GL set-up.
    if (view3D && !sceneStarted && view3D->MakeCurrent()) {
        sceneStarted = true;
        view3D->StartScene(QString(), dynamic_cast<PatternEditor*>(library.GetPatternEditor()), &fileHistory, nullptr,
                           false);
    }
    // New pieces take the current fabric: a scene without any starts with a plain one.
    if (!library.currentFabric) {
        auto* fabric = new Fabric();
        fabric->name = QStringLiteral("Default Fabric");
        library.fabricList.push_back(fabric);
        library.currentFabric = fabric;
    }
    if (library.currentAvatar)
        return;
    const QString path = QDir(GetAssetFolder()).filePath(QLatin1String(kDefaultAvatarFile));
    if (!QFileInfo::exists(path))
        return;
    std::shared_ptr<Avatar> avatar(new Avatar, [](Avatar* gone) {
        if (TheLibrary().currentAvatar == gone)
            TheLibrary().currentAvatar = nullptr;
        gone->Reset();
        delete gone;
    });
    avatar->avatarNode = new Transformer3D(QStringLiteral("Avatar"));
    avatar->avatarNode->drawsMarker = true;
    ColladaLoader loader;
    if (!loader.Load(path, true, 1.0f, false) || !loader.root)
        return;
    avatar->avatarNode->AddChild(loader.root);
    loader.root->CompleteLoadedAvatar(path, QString());
    avatar->editedAvatar = loader.root;
    startAvatar = std::move(avatar);
    library.currentAvatar = startAvatar.get();
    if (View3DBase* view = Get3DView())
        view->Repaint(true);
}

QImage Tessalyne::Capture3DImage(bool withAlpha, bool)
{
    auto* view = dynamic_cast<QtView3D*>(view3D.get());
    if (!view)
        return QImage();
    const QImage picture = view->GrabFrame();
    return withAlpha ? picture : picture.convertToFormat(QImage::Format_RGB32);
}

QPixmap Tessalyne::Render3DThumbnail(const QSize& size)
{
    View3DBase* view = Get3DView();
    const QImage picture = Capture3DImageDefault(view && !view->showBackgroundTexture);
    if (picture.isNull() || size.isEmpty())
        return QPixmap();
    return QPixmap::fromImage(picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool Tessalyne::SaveGarmentAs(const QString& path, int, bool)
{
    PatternEditor* editor = view2D ? view2D->editor : nullptr;
    if (editor && editor->patterns.empty()) {
        ShowMessageBox(QStringLiteral("Failed to save. No patterns."));
        return false;
    }
    const bool saved = SaveGarment(*this, path);
    if (saved) {
        SetCurrentFileName(QFileInfo(path).fileName());
        SetWindowTitlesAfterOpen(29, path);
        m_UnsavedChanges = false;
        if (editor)
            editor->savedStackPos = editor->stackPos;
    }
    return saved;
}

void Tessalyne::RefreshViews()
{
    if (view2D)
        view2D->Repaint();
    if (view3D)
        view3D->Repaint(false);
}

bool Tessalyne::SaveGarmentFile(const QString& path, const QString&)
{
    // The writer places its own thumbnail beside the garment.
    return SaveGarment(*this, path);
}

} // namespace Tessaly
