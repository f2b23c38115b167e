#include "Tessalyne/Tessalyne.h"
#include "Tessalyne/TessalyneSocket.h"

#include "Common/AppInfo.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Library.h"
#include "Renderer/GraphicOptions.h"
#include "Tessalyne/InitializeApplication.h"
#include "Tessalyne/KTStatusBar.h"
#include "Tessalyne/KTTitleBar.h"
#include "Tessalyne/QtView2D.h"
#include "Tessalyne/TitleFrame.h"
#include "Tessalyne/ViewHostWidgets.h"
#include "KTWidget/KTMainDockWidget.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QFrame>
#include <QSettings>
#include <QApplication>
#include <QGridLayout>
#include <QMenuBar>
#include <QSplashScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace Tessaly {

Tessalyne* g_mainWindow = nullptr;

namespace {

// One window of the central area: a main dock titled "Untitled" whose contents hold the window's
// frame, the inner main window that carries its tool bars and view.
KTMainDockWidget* viewWindowDock(const QString& name, const QString& contentsName, QWidget* parent, Tessalyne* main,
                                 QWidget*& contents, QVBoxLayout*& layout)
{
    auto* dock = new KTMainDockWidget(parent, main);
    dock->setObjectName(name);
    dock->SetTitle(QStringLiteral("Untitled"));
    contents = new QWidget(dock);
    contents->setObjectName(contentsName);
    dock->setWidget(contents);
    layout = new QVBoxLayout(contents);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return dock;
}

} // namespace

std::vector<PlugIn>& PlugInTable()
{
    static std::vector<PlugIn> table;
    return table;
}

bool IsPlugInEnabled(int n)
{
    const std::vector<PlugIn>& table = PlugInTable();
    return n >= 0 && size_t(n) < table.size() && table[size_t(n)].enabled;
}

Tessalyne::Tessalyne(QApplication* application, TitleFrame* titleFrame, InitializeInterface* initializeInterface,
                     const QString& commandLine, QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
    , application(application)
    , titleFrame(titleFrame)
    , initializeInterface(initializeInterface)
    , m_CommandLine(commandLine)
{
    if (titleFrame)
        titleFrame->mainWindow = this;
    m_AboutSplash = new QSplashScreen(QPixmap(QStringLiteral(":/Tessalyne/Resources/Popup/about.png")),
                                      Qt::WindowStaysOnTopHint);

    // The build's features: all on, then the ones this build leaves out.
    std::vector<PlugIn>& table = PlugInTable();
    table.assign(72, PlugIn());
    for (int off : { 17, 24, 13, 45, 54, 55, 58 })
        table[size_t(off)].enabled = false;

    InitWindowsAndDocks();
    CreateCaptureWindows();
    CreateAvatarEditor();
    RemoveEmptySectionTitles();
    FillRecentFilesMenu();
    m_RestoreSimulationQualityPending = true;
    m_RestorePrintLayoutPending = true;
    m_ImportTimer = new QTimer(this);
    m_FileSaveTimer = new QTimer(this);
    m_PendingImportKind = 60;
    m_PendingSaveKind = 60;

    TheLibrary().mainFrame = this;
    // Off unless the user turned it on and set its token.
    commandServer = StartCommandSocket(this, this);
    setAcceptDrops(true);
}

void Tessalyne::InitWindowsAndDocks()
{
    setupUi(this);
    setObjectName(QStringLiteral("Tessalyne"));
    myMenuBar->installEventFilter(this);
    setWindowTitle(AppInfo::Instance().GetProductName());

    dummyWindow = new DummyMainFrame(this, Qt::Widget, this);
    dummyWindow->setObjectName(QStringLiteral("DummyWindow"));
    dummyWindow->setDockNestingEnabled(true);
    dummyWindow->setVisible(true);
    gridLayout->addWidget(dummyWindow, 0, 0);

    auto* garmentDock = viewWindowDock(QStringLiteral("3D Garment Window"), QStringLiteral("dockWidgetContentsAvatar"),
                                       dummyWindow, this, m_GarmentDockContents, m_GarmentDockLayout);
    auto* patternDock = viewWindowDock(QStringLiteral("2D Pattern Window"), QStringLiteral("dockWidgetContentsPattern"),
                                       dummyWindow, this, m_PatternDockContents, m_PatternDockLayout);
    window3D = garmentDock;
    window2D = patternDock;

    dummy3DWindow = new DummyMainFrame(window3D, Qt::Widget, this);
    dummy2DWindow = new DummyMainFrame(window2D, Qt::Widget, this);
    window3D->installEventFilter(this);
    dummy3DWindow->installEventFilter(this);
    dummy3DWindow->setGeometry(0, 22, 825, 527);
    dummy2DWindow->setGeometry(0, 22, 825, 527);
    m_GarmentViewHolder = new QWidget(dummy3DWindow);
    m_PatternViewHolder = new QWidget(dummy2DWindow);
    m_PatternViewHolder->setObjectName(QStringLiteral("dummyWidget2d"));
    for (QWidget* holder : { m_GarmentViewHolder, m_PatternViewHolder }) {
        holder->installEventFilter(this);
        holder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    dummy3DWindow->setCentralWidget(m_GarmentViewHolder);
    dummy2DWindow->setCentralWidget(m_PatternViewHolder);
    // The tool bars learn their side from these names.
    dummy3DWindow->setObjectName(QStringLiteral("dummyWin1"));
    dummy2DWindow->setObjectName(QStringLiteral("dummyWin2"));
    m_GarmentDockLayout->addWidget(dummy3DWindow);
    m_PatternDockLayout->addWidget(dummy2DWindow);
    connect(garmentDock, &KTMainDockWidget::CloseButtonClicked, this, &Tessalyne::OnClickedCloseButton);
    connect(patternDock, &KTMainDockWidget::CloseButtonClicked, this, &Tessalyne::OnClickedCloseButton);
    dummyWindow->addDockWidget(Qt::LeftDockWidgetArea, window3D, Qt::Horizontal);
    dummyWindow->addDockWidget(Qt::RightDockWidgetArea, window2D, Qt::Horizontal);

    m_GarmentViewLayout = new QGridLayout(m_GarmentViewHolder);
    m_GarmentViewLayout->setObjectName(QStringLiteral("3DLayout"));
    m_PatternViewLayout = new QGridLayout(m_PatternViewHolder);
    m_PatternViewLayout->setObjectName(QStringLiteral("2DLayout"));
    for (QGridLayout* layout : { m_GarmentViewLayout, m_PatternViewLayout }) {
        layout->setSpacing(0);
        layout->setContentsMargins(2, 2, 2, 2);
    }

    Create2DView();
    Create3DView();
    CreatePropertyDock();
    // A QMainWindow starts as a window of its own; as a child it must be shown once by hand.
    for (QWidget* inner : std::initializer_list<QWidget*> { dummyWindow, dummy2DWindow, dummy3DWindow })
        inner->show();

    // The menu bar lives in the frameless title frame's bar.
    if (titleFrame && titleFrame->titleBar) {
        KTTitleBar* bar = titleFrame->titleBar;
        bar->setFixedHeight(40);
        myMenuBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        myMenuBar->setFixedHeight(20);
        myMenuBar->setContentsMargins(0, 0, 0, 0);
        bar->menuWidget = myMenuBar;
        bar->menuLayout->addWidget(myMenuBar, 0, Qt::AlignBottom);
    }

    // Two UV-guide commands, told apart by their object names.
    m_FitUVGuideAction = new QAction(tr("Fit UV Guide to Selected"), this);
    m_FitUVGuideAction->setObjectName(QStringLiteral("actionSelectUVGuide"));
    m_LockUVGuideAction = new QAction(tr("Lock/Unlock UV Guide"), this);
    m_LockUVGuideAction->setObjectName(QStringLiteral("actionLockUVGuide"));
    if (action_EditGrainLine)
        action_EditGrainLine->setText(tr("Edit Texture (2D)"));
    if (actionEdit_Grainline_3D)
        actionEdit_Grainline_3D->setText(tr("Edit Texture (3D)"));

    ConnectMainWindowSlots();
    ApplyFeatureSwitches();
}

void Tessalyne::ConnectMainWindowSlots()
{
    struct Wire
    {
        QAction* Ui_TessalyneClass::*action;
        void (Tessalyne::*slot)();
    };
    const Wire wires[] = {
        { &Tessalyne::action_NewFile, &Tessalyne::OnNewGarmentFile },
        { &Tessalyne::actionSave_Over, &Tessalyne::OnFileSaveover },
        { &Tessalyne::actionSaveProject_Over, &Tessalyne::OnFileSaveProjectover },
        { &Tessalyne::action_FileInfo, &Tessalyne::OpenClothFileInfoBox },
        { &Tessalyne::action_ImportOBJ, &Tessalyne::OnImportOBJ },
        { &Tessalyne::action_Import_Add_OBJ, &Tessalyne::OnImportAddOBJ },
        { &Tessalyne::action_Import_Add_Collada, &Tessalyne::OnImportAddCollada },
        { &Tessalyne::actionSTL, &Tessalyne::OnImportSTL },
        { &Tessalyne::action_FileLoadCloth, &Tessalyne::OnFileLoadCloth },
        { &Tessalyne::action_LoadAvatar, &Tessalyne::OnFileLoadAvatar },
        { &Tessalyne::action_AddProject, &Tessalyne::OnFileAddProject },
        { &Tessalyne::action_AddAvatar, &Tessalyne::OnFileAddAvatar },
        { &Tessalyne::action_FileMergeCloth, &Tessalyne::OnFileMergeCloth },
        { &Tessalyne::actionTextile_Coordination_File_Load, &Tessalyne::OnFileLoadTCO },
        { &Tessalyne::action_LoadPose, &Tessalyne::OnFileLoadPose },
        { &Tessalyne::actionOpen_Project, &Tessalyne::OnFileOpenProject },
        { &Tessalyne::actionSave_Project, &Tessalyne::OnFileSaveProject },
        { &Tessalyne::actionOpen_Camera_Projection, &Tessalyne::OnFileOpenCameraProjection },
        { &Tessalyne::actionSave_Camera_Projection, &Tessalyne::OnFileSaveCameraProjection },
        { &Tessalyne::actionOpen_Camera_Transformation, &Tessalyne::OnFileOpenCameraTransformation },
        { &Tessalyne::actionSave_Camera_Transformation, &Tessalyne::OnFileSaveCameraTransformation },
        { &Tessalyne::action_FileSaveCloth, &Tessalyne::OnFileSaveCloth },
        { &Tessalyne::actionSave_All_Garment_related_Textures, &Tessalyne::OnFileSaveAllGarmentRelatedTextures },
        { &Tessalyne::actionTextile_Coordination_File_Save, &Tessalyne::OnFileSaveTCO },
        { &Tessalyne::action_FileSaveAvatar, &Tessalyne::OnFileSaveAvatar },
        { &Tessalyne::action_FileSavePose, &Tessalyne::OnFileSavePose },
        { &Tessalyne::action_ImportCollada, &Tessalyne::OnImportCollada },
        { &Tessalyne::action_EditUndo, &Tessalyne::OnEditUndo },
        { &Tessalyne::action_EditRedo, &Tessalyne::OnEditRedo },
        { &Tessalyne::action_EditCut, &Tessalyne::OnEditCut },
        { &Tessalyne::action_Select_All, &Tessalyne::OnSelectAll },
        { &Tessalyne::actionZoom_to_Selected, &Tessalyne::OnFocusZoom },
        { &Tessalyne::actionReverse_arrange_Horizontally, &Tessalyne::OnArrangeReverseX },
        { &Tessalyne::actionReverse_arrange_Vertically, &Tessalyne::OnArrangeReverseY },
        { &Tessalyne::actionRefresh_Textures, &Tessalyne::OnRefreshTextures },
        { &Tessalyne::actionClear_Avatar, &Tessalyne::OnClearAvatar },
        { &Tessalyne::actionReset_Joint, &Tessalyne::OnResetJoint },
        { &Tessalyne::actionHide_Avatar, &Tessalyne::OnHideAvatar },
        { &Tessalyne::actionShow_All_Avatars, &Tessalyne::OnShowAllAvatars },
        { &Tessalyne::actionActivate_Avatar, &Tessalyne::OnActivateAvatar },
        { &Tessalyne::actionClear_Scenes_Props, &Tessalyne::OnClearAllScenesProps },
        { &Tessalyne::action_Format_Background, &Tessalyne::OnFormatBackground },
        { &Tessalyne::actionLoad_Background_Texture, &Tessalyne::OnLoadBackgroundTexture },
        { &Tessalyne::actionChange_Background_Color, &Tessalyne::OnChangeBackgroundColor },
        { &Tessalyne::actionShow_Frame_Rate, &Tessalyne::OnShowFrameRate },
        { &Tessalyne::action_Window_Default_Layout, &Tessalyne::OnClickedDefaultWindowLayout },
        { &Tessalyne::actionEnglish, &Tessalyne::OnChangeLanguage },
        { &Tessalyne::actionKorean, &Tessalyne::OnChangeLanguage },
        { &Tessalyne::actionArabic, &Tessalyne::OnChangeLanguage },
        { &Tessalyne::actionChinese, &Tessalyne::OnChangeLanguage },
        { &Tessalyne::actionJapanese, &Tessalyne::OnChangeLanguage },
        { &Tessalyne::actionFrench, &Tessalyne::OnChangeLanguage },
        { &Tessalyne::actionRussian, &Tessalyne::OnChangeLanguage },
        { &Tessalyne::actionTurkish, &Tessalyne::OnChangeLanguage },
        { &Tessalyne::actionPortuguese_Brazil, &Tessalyne::OnChangeLanguage },
        { &Tessalyne::actionSpanish, &Tessalyne::OnChangeLanguage },
        { &Tessalyne::actionItalian, &Tessalyne::OnChangeLanguage },
        { &Tessalyne::actionTaiwan, &Tessalyne::OnChangeLanguage },
        { &Tessalyne::actionPreference, &Tessalyne::OnPreferenece },
        { &Tessalyne::actionCapture_3D_Cloth_Window, &Tessalyne::OnFileSave3DScreen },
        { &Tessalyne::action_AppAbout, &Tessalyne::OpenAboutBox },
        { &Tessalyne::actionEnglish_Manual, &Tessalyne::OnEnglishManual },
    };
    for (const Wire& w : wires)
        if (QAction* action = this->*w.action)
            connect(action, &QAction::triggered, this, w.slot);
    // The manual exists in English and Korean only.
    DeleteFormMember(actionJapanese_Manual);
    DeleteFormMember(actionChinese_Manual);
    if (actionKorean_Manual)
        connect(actionKorean_Manual, &QAction::triggered, this, &Tessalyne::OnKoreanManual);
    if (action_Show_3D_Grid)
        connect(action_Show_3D_Grid, &QAction::triggered, this, &Tessalyne::OnShow3DGrid);
    if (action_3D_Grid_Brightness)
        connect(action_3D_Grid_Brightness, &QAction::triggered, this, &Tessalyne::On3DGridBrightness);
    if (action_PatternLock)
        connect(action_PatternLock, &QAction::toggled, this, &Tessalyne::OnClickedPatternLockFunction);
    if (action_InnerShapeLock)
        connect(action_InnerShapeLock, &QAction::toggled, this, &Tessalyne::OnClickedInnerShapeLockFunction);
    if (action_AvatarStyle)
        connect(action_AvatarStyle, &QAction::triggered, this, &Tessalyne::OnAvatarStyle);
    // Quit closes the frameless outer window, which ends the program through its close.
    if (action_AppExit && titleFrame)
        connect(action_AppExit, &QAction::triggered, titleFrame, &QWidget::close);
}

void Tessalyne::ApplyFeatureSwitches()
{
    struct Block
    {
        int sw;
        std::initializer_list<QAction* Ui_TessalyneClass::*> whenOff;
        std::initializer_list<std::pair<QAction* Ui_TessalyneClass::*, void (Tessalyne::*)()>> whenOn;
    };
    const Block blocks[] = {
        { 13, { &Tessalyne::action_ToolBar3DPatternEdit, &Tessalyne::action_ToolBar3DSeam }, {} },
        { 17, { &Tessalyne::actionSwitching_Window }, {} },
        { 46, { &Tessalyne::action_ImportFBX, &Tessalyne::action_ExportFBX },
          { { &Tessalyne::action_ImportFBX, &Tessalyne::OnImportFBX }, { &Tessalyne::action_ExportFBX, &Tessalyne::OnExportFbx } } },
        { 63, { &Tessalyne::actionExport_LXO }, { { &Tessalyne::actionExport_LXO, &Tessalyne::OnExportLXO } } },
        { 55, { &Tessalyne::actionTexture_Snapshot_2D }, {} },
        { 10, {}, { { &Tessalyne::action_LoadMotion, &Tessalyne::OnFileLoadMotion },
                    { &Tessalyne::action_LoadAnimation, &Tessalyne::OnFileLoadAnimation },
                    { &Tessalyne::action_FileSaveMotion, &Tessalyne::OnFileSaveMotion },
                    { &Tessalyne::action_FileSaveAnimation, &Tessalyne::OnFileSaveAnimation },
                    { &Tessalyne::actionMaya_Cache, &Tessalyne::OnImportMayaCache },
                    { &Tessalyne::actionPoint_Cache_2, &Tessalyne::OnImportPointCache },
                    { &Tessalyne::actionMdd_Cache_File, &Tessalyne::OnImportMayaMaxMDDCache },
                    { &Tessalyne::actionImport_MDD_Cache_Standard_LightWave, &Tessalyne::OnImportLightWaveMDDCache },
                    { &Tessalyne::actionOBJ_Sequence, &Tessalyne::OnExportOBJAnimation },
                    { &Tessalyne::actionMaya_Cache_2009_Below, &Tessalyne::OnExportMayaCache2009AndBelow },
                    { &Tessalyne::actionMaya_Cache_2010_Above, &Tessalyne::OnExportMayaCache2010AndAbove },
                    { &Tessalyne::actionPoint_Cache, &Tessalyne::OnExportPointCache },
                    { &Tessalyne::actionMDD_Cache_File, &Tessalyne::OnExportMayaMaxMDDCache },
                    { &Tessalyne::actionExport_MDD_Cache_Standard_LightWave, &Tessalyne::OnExportLightWaveMDDCache } } },
        { 64, { &Tessalyne::actionMulti_view_Capture },
          { { &Tessalyne::actionMulti_view_Capture, &Tessalyne::OnFileSaveMultiViewCapture } } },
        { 58, { &Tessalyne::actionTurntable_For_Web }, { { &Tessalyne::actionTurntable_For_Web, &Tessalyne::OnFileSaveHtml } } },
        { 0, { &Tessalyne::action_ImportDXF, &Tessalyne::action_MergeDXF },
          { { &Tessalyne::action_ImportDXF, &Tessalyne::OnImportDXF }, { &Tessalyne::action_MergeDXF, &Tessalyne::OnMergeDXF } } },
        { 1, { &Tessalyne::action_ExportDXF }, { { &Tessalyne::action_ExportDXF, &Tessalyne::OnExportDxf } } },
        { 2, { &Tessalyne::action_ImportZUR, &Tessalyne::action_Import_Add_ZUR },
          { { &Tessalyne::action_ImportZUR, &Tessalyne::OnImportZUR } } },
        { 7, { &Tessalyne::action_ExportOBJ, &Tessalyne::action_ExportOBJ_Selected },
          { { &Tessalyne::action_ExportOBJ, &Tessalyne::OnExportClothOBJ },
            { &Tessalyne::action_ExportOBJ_Selected, &Tessalyne::OnExportSelectedClothOBJ } } },
        { 6, { &Tessalyne::actionPacx_Load, &Tessalyne::actionAdd_PACX },
          { { &Tessalyne::actionPacx_Load, &Tessalyne::OnFileLoadPACX },
            { &Tessalyne::actionAdd_PACX, &Tessalyne::OnPacxFileMergeCloth } } },
        { 5, { &Tessalyne::actionPacx_Save }, { { &Tessalyne::actionPacx_Save, &Tessalyne::OnFileSavePACX } } },
        { 24, { &Tessalyne::action_ToolBarCapture }, {} },
        { 35, { &Tessalyne::actionTurntable_Video_Capture },
          { { &Tessalyne::actionTurntable_Video_Capture, &Tessalyne::OnExecTurntableVideoCaptureDialog } } },
        { 33, { &Tessalyne::actionOBJ_to_Garment }, { { &Tessalyne::actionOBJ_to_Garment, &Tessalyne::OnOBJToGarment } } },
        { 45, { &Tessalyne::actionEnglish_Tutorial, &Tessalyne::actionKorean_Tutorial },
          { { &Tessalyne::actionEnglish_Tutorial, &Tessalyne::OnEnglishTutorial } } },
        { 67, { &Tessalyne::action2D_Patterns_Snapshot },
          { { &Tessalyne::action2D_Patterns_Snapshot, &Tessalyne::OnFileSave2DScreenCapture } } },
    };
    for (const Block& block : blocks) {
        if (IsPlugInEnabled(block.sw)) {
            for (const auto& [member, slot] : block.whenOn)
                if (QAction* action = this->*member)
                    connect(action, &QAction::triggered, this, slot);
        } else {
            for (QAction* Ui_TessalyneClass::*member : block.whenOff)
                DeleteFormMember(this->*member);
        }
    }
    if (!IsPlugInEnabled(35))
        DeleteFormMember(menuVideo_Capture);
    // Never offered in this build.
    DeleteFormMember(actionFree_View_Video_Capture);
    DeleteFormMember(actionGlue);
    if (IsPlugInEnabled(44)) {
        if (action_New_In_KIZ3D)
            connect(action_New_In_KIZ3D, &QAction::triggered, this, &Tessalyne::OnClickedWhatsNewButton);
        DeleteFormMember(action_FAQ);
        DeleteFormMember(action_QA);
        DeleteFormMember(actionWhat_s_New_in_NQ);
    } else {
        DeleteFormMember(action_New_In_KIZ3D);
    }
}

void Tessalyne::RemoveEmptySectionTitles()
{
    if (!actionGerberOpen && !actionLectraOpen && !action_ImportZUR && !actionOptitexOpen)
        DeleteFormMember(action_Import_2DCAD_Menu);
    if (!action_Import_Add_Gerber && !action_Import_Add_Lectra && !action_Import_Add_ZUR && !action_Import_Add_Optitex)
        DeleteFormMember(action_Impport_ADD_2DCAD_Menu);
    if (!action_Import_Update_Gerber && !action_Import_Update_Lectra && !action_Import_Update_ZUR
        && !action_Import_Update_Optitex)
        DeleteFormMember(action_Import_Update_2D_CAD_Menu);
    if (!actionCartoon_Rendering)
        DeleteFormMember(menu_Display_Filter);
}

bool Tessalyne::IsFileKindEnabled(int kind) const
{
    if (kind == 2 || kind == 8 || (kind >= 21 && kind <= 26))
        return IsPlugInEnabled(10);
    if (kind == 15)
        return IsPlugInEnabled(0) && IsPlugInEnabled(1);
    if (kind == 31)
        return IsPlugInEnabled(6) && IsPlugInEnabled(5);
    return true;
}

Tessalyne::~Tessalyne()
{
    delete m_AboutSplash;
    m_AboutSplash = nullptr;
    if (g_mainFrame == this)
        SetMainFrame(nullptr);
    if (TheLibrary().mainFrame == this)
        TheLibrary().mainFrame = nullptr;
    if (titleFrame && titleFrame->mainWindow == this)
        titleFrame->mainWindow = nullptr;
}

QSurfaceFormat Tessalyne::View3DFormat(int samples)
{
    // Multisampling is fixed when the widget is made: the start-up publishes the count first.
    QSurfaceFormat format = View3DWidget::DefaultFormat();
    if (samples >= 1) {
        format.setSamples(samples);
        format.setAlphaBufferSize(8);
    } else {
        format.setSamples(0);
    }
    return format;
}

View3DBase* Tessalyne::Get3DView()
{
    return view3D.get();
}

void Tessalyne::ChangeModeByName(const QString& name, bool)
{
    static const struct
    {
        const char* name;
        WorkingMode mode;
        void (KTTitleBar::*show)();
    } modes[] = {
        { "animation", kAnimationMode, &KTTitleBar::ShowAnimationMode },
        { "simulation", kSimulationMode, &KTTitleBar::ShowSimulationMode },
        { "sketch", kSketchMode, &KTTitleBar::ShowSketchMode },
        { "placement_on_fabric", kPlacementOnFabricMode, &KTTitleBar::ShowPlacementOnFabricMode },
        { "colorway", kColorwayMode, &KTTitleBar::ShowColorwayMode },
        { "ppe", kPhysicalPropertyEmulatorMode, &KTTitleBar::ShowPpeMode },
    };
    for (const auto& m : modes) {
        if (name.compare(QLatin1String(m.name), Qt::CaseInsensitive) != 0)
            continue;
        g_workingMode = m.mode;
        if (titleFrame && titleFrame->titleBar)
            (titleFrame->titleBar->*m.show)();
        return;
    }
}

void Tessalyne::HandleFrameClose(QCloseEvent* event)
{
    closeEvent(event);
}

void Tessalyne::closeEvent(QCloseEvent* event)
{
    event->accept();
    // One close ends the program once, however often the frame is asked.
    if (quitRequested)
        return;
    quitRequested = true;
    if (initializeInterface)
        initializeInterface->Quit();
}

void Tessalyne::RefreshPanelToggleActions()
{
    for (QAction* action : panelToggleActions)
        if (auto* panel = qobject_cast<QWidget*>(action->parent()))
            action->setChecked(panel->isVisible());
}

void Tessalyne::ApplyDefaultLayout()
{
    for (QDockWidget* dock : dummyWindow->findChildren<QDockWidget*>())
        if (dock->isFloating())
            dock->setFloating(false);
    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("Status"));
    settings.beginGroup(QStringLiteral("DefaultLayout"));
    settings.beginGroup(QString::number(g_workingMode));
    if (!settings.value(QStringLiteral("IsSaveDefaultLayout"), false).toBool())
        return;
    restoreGeometry(settings.value(QStringLiteral("DefaultGeometry")).toByteArray());
    restoreState(settings.value(QStringLiteral("DefaultState")).toByteArray());
    dummyWindow->restoreGeometry(settings.value(QStringLiteral("DummyWindowNormalGeometry")).toByteArray());
    dummyWindow->restoreState(settings.value(QStringLiteral("DummyWindowNormalState")).toByteArray());
    window3D->restoreGeometry(settings.value(QStringLiteral("3DwindowNormalGeometry")).toByteArray());
    window2D->restoreGeometry(settings.value(QStringLiteral("2DwindowNormalGeometry")).toByteArray());
}

void RestoreMainWindowLayout(Tessalyne* mainWindow, QSettings& settings)
{
    if (!mainWindow)
        return;
    mainWindow->window3D->restoreGeometry(settings.value(QStringLiteral("3DwindowNormalGeometry")).toByteArray());
    mainWindow->window2D->restoreGeometry(settings.value(QStringLiteral("2DwindowNormalGeometry")).toByteArray());
    mainWindow->dummy3DWindow->restoreState(settings.value(QStringLiteral("3DDummyWindowState")).toByteArray(), 0);
    mainWindow->dummy2DWindow->restoreState(settings.value(QStringLiteral("2DDummyWindowState")).toByteArray(), 0);
    const bool created = g_statusBar == nullptr;
    KTStatusBar* statusBar = KTStatusBar::Instance();
    if (created || statusBar->parentWidget() != mainWindow)
        mainWindow->addDockWidget(Qt::BottomDockWidgetArea, statusBar);
    statusBar->LoadDefaultLayout();
}

} // namespace Tessaly
