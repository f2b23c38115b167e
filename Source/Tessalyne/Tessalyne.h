#pragma once
// The main window: the view areas inside the title frame, the working mode and the way out.

#include "Common/ProgramMode.h"
#include "GuiBase/MainFrameBase.h"
#include "KTWidget/TessalyneInterface.h"
#include "Tessalyne/TessalyneCapture.h"
#include "Tessalyne/TessalyneForm.h"
#include "VideoEditor/CaptureHost.h"

#include <QList>
#include <QMainWindow>
#include <QSurfaceFormat>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QApplication;
class QDockWidget;
class QGridLayout;
class QSettings;
class QSplashScreen;
class QTemporaryFile;
class QTimer;
class QStackedLayout;
class QVBoxLayout;

namespace Tessaly {

class Avatar;
class DialogAvatarEditor;
class ModelParameter;
class QtView2D;
class View2DBase;
class DummyMainFrame;
class InitializeInterface;
class KTMainDockWidget;
class KTServer;
class FabricPropertyWidget;
class PatternPropertyWidget;
class PropertyEditorUtil;
class PropertyEditorWidget;
class TitleFrame;
class View3DBase;
class View3DWidget;

// One feature switch of the build; the main window's set-up builds a feature only when it is on.
class PlugIn
{
public:
    virtual ~PlugIn() = default;
    bool enabled = true;
};

// The process-wide table of the build's feature switches, filled once by the main window.
std::vector<PlugIn>& PlugInTable();
// Switch n; an index outside the table is off.
bool IsPlugInEnabled(int n);

// Reads a project's body (the zip archive, or an old project file as it is) into the scene; true
// when the project was read. Registered by the scene graph's project reader.
using ProjectReader = std::function<bool(const QString& bodyPath, bool merge)>;
void SetProjectReader(ProjectReader reader);

// The project file kind of the menus and the command line.
inline constexpr int kProjectFileKind = 27;

class Tessalyne : public QMainWindow, public MainFrameBase, public Ui::TessalyneClass, public TessalyneInterface,
                  public CaptureHost
{
    Q_OBJECT

public:
    Tessalyne(QApplication* application, TitleFrame* titleFrame, InitializeInterface* initializeInterface,
              const QString& commandLine, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~Tessalyne() override;

    View3DBase* Get3DView() override;
    // ---- the avatar editor (TessalyneDialogs.cpp) ----
    void CreateAvatarEditor();
    void OpenAvatarEditor() override;
    void LoadAvatarInEditor(QString avatarPath, QString hairPath, QString shoePath) override;
    int ShowAvatarSelectionDialog(QString title, QString subTitle, const std::vector<AvatarRoot*>* roots) override;
    // Made once with the window; a child of it.
    DialogAvatarEditor* avatarEditorDialog = nullptr;
    // A body model (".dae", ".obj", ".stl") as an avatar: its options asked in the import options
    // dialog, then loaded by the scene; false when cancelled or nothing loaded.
    bool ImportAvatarModel(const QString& path, bool add);
    // Takes the place of the scene's avatar model loader when set (path, options, keep the avatars).
    std::function<bool(const QString&, const ModelParameter&, bool)> avatarModelLoader;
    void ChangeModeByName(const QString& name, bool checked) override;

    // The title frame hands its close event here.
    void HandleFrameClose(QCloseEvent* event);
    void HandleKeyPress(QKeyEvent* event) { keyPressEvent(event); }
    void HandleKeyRelease(QKeyEvent* event) { keyReleaseEvent(event); }
    // Each panel toggle's check mark follows its panel's visibility.
    void RefreshPanelToggleActions();
    // Restores the saved default layout of the current working mode, when one was saved.
    void ApplyDefaultLayout();
    // The 3D window's OpenGL format for a published anti-aliasing sample count.
    static QSurfaceFormat View3DFormat(int samples);

    // Loads a project into the scene (replacing it unless merge); the reader's result.
    bool LoadProjectFile(const QString& path, bool merge);
    // The load dispatcher: asks for a file when the path is empty, checks and remembers it, loads it.
    void LoadFileByKind(int kind, bool add, QSettings* settings, const QString& folder, const QString& filter,
                        const QString& path, bool further);
    void FillRecentFilesMenu();
    // Remembers a file about to be loaded: an entry already listed moves to the end, else the oldest
    // of a full list goes, and the path is appended.
    void AddRecentFile(const QString& path);
    bool IsFileKindEnabled(int kind) const;
    // Empties the open scene for a new or loaded project.
    void ClearScene();

    // ---- main frame ----
    void OpenFileByKind(int kind, bool add, bool further) override;
    int AskSaveChanges() override;
    bool HasUnsavedChanges() override;
    // The garment file last opened or saved; empty when there is none.
    QString CurrentGarmentPath() const;
    int GetFileTypeFromExtension(const QString& path) override;
    void SetCurrentFileName(const QString& name) override;

    // ---- for the toolkit ----
    void OpenFile(const QString& path) override;
    void LoadFileOfKind(int kind, const QString& path) override;
    void ChangeMode(const QString& name, bool checked) override { ChangeModeByName(name, checked); }
    QList<QAction*> DockShowActions() const override { return m_DockShowActions; }
    QList<QAction*> DockDockingActions() const override { return m_DockDockingActions; }

    QApplication* application = nullptr;
    TitleFrame* titleFrame = nullptr;
    InitializeInterface* initializeInterface = nullptr;
    QString m_CommandLine;

    DummyMainFrame* dummyWindow = nullptr;
    QDockWidget* window3D = nullptr;
    QDockWidget* window2D = nullptr;
    DummyMainFrame* dummy3DWindow = nullptr;
    DummyMainFrame* dummy2DWindow = nullptr;
    View3DWidget* view3DWidget = nullptr;
    QList<QAction*> panelToggleActions;

    // The two windows' docks, contents and view holders ("3D Garment Window", "2D Pattern Window").
    QWidget* m_GarmentDockContents = nullptr;
    QVBoxLayout* m_GarmentDockLayout = nullptr;
    QWidget* m_PatternDockContents = nullptr;
    QVBoxLayout* m_PatternDockLayout = nullptr;
    QWidget* m_GarmentViewHolder = nullptr;
    QWidget* m_PatternViewHolder = nullptr;
    QGridLayout* m_GarmentViewLayout = nullptr;
    QGridLayout* m_PatternViewLayout = nullptr;
    QAction* m_FitUVGuideAction = nullptr;
    QAction* m_LockUVGuideAction = nullptr;
    QSplashScreen* m_AboutSplash = nullptr;
    QTimer* m_ImportTimer = nullptr;
    QTimer* m_FileSaveTimer = nullptr;

    bool m_isFileOpenProgress = false;
    bool m_CommandLineMode = false;
    int m_MaxRecentFiles = 8;
    int m_PendingImportKind = 60;
    bool m_PendingImportFlag1 = false;
    bool m_PendingImportFlag2 = false;
    int m_PendingSaveKind = 60;
    bool m_PendingSaveFlag = false;
    bool m_RestoreSimulationQualityPending = true;
    bool m_RestorePrintLayoutPending = true;
    bool m_FlipTextsCompact = false;
    bool m_PatternWindowEnabled = true;
    bool m_UnsavedChanges = false;
    bool m_KeepTitles = false;
    QString m_CurrentFileName;
    // The project file the scene was last read from or saved to; empty until one was.
    QString m_CurrentProjectFile;
    QList<QAction*> m_MainDockActions;
    QList<QAction*> m_DockShowActions;
    QList<QAction*> m_DockDockingActions;

public slots:
    // File menu
    void OnNewGarmentFile();
    void OnFileSaveover();
    void OnFileSaveProjectover();
    void OpenClothFileInfoBox();
    void OnFileLoadCloth();
    void OnFileLoadTCO();
    void OnFileOpenProject();
    void OnFileLoadPACX();
    void OnFileLoadAvatar();
    void OnFileLoadPose();
    void OnFileLoadMotion();
    void OnFileLoadAnimation();
    void OnFileOpenCameraProjection();
    void OnFileOpenCameraTransformation();
    void OnFileMergeCloth();
    void OnFileAddProject();
    void OnPacxFileMergeCloth();
    void OnFileAddAvatar();
    void OnFileSaveCloth();
    void OnFileSaveProject();
    void OnFileSavePACX();
    void OnFileSaveTCO();
    void OnFileSaveAvatar();
    void OnFileSavePose();
    void OnFileSaveMotion();
    void OnFileSaveAnimation();
    void OnFileSaveCameraProjection();
    void OnFileSaveCameraTransformation();
    void OnFileSaveAllGarmentRelatedTextures();
    void OnImportDXF();
    void OnImportZUR();
    void OnImportOBJ();
    void OnImportCollada();
    void OnImportFBX();
    void OnImportSTL();
    void OnImportMayaCache();
    void OnImportPointCache();
    void OnImportLightWaveMDDCache();
    void OnImportMayaMaxMDDCache();
    void OnMergeDXF();
    void OnImportAddOBJ();
    void OnOBJToGarment();
    void OnImportAddCollada();
    void OnExportDxf();
    void OnExportClothOBJ();
    void OnExportSelectedClothOBJ();
    void OnExportFbx();
    void OnExportLXO();
    void OnExportMayaCache2009AndBelow();
    void OnExportMayaCache2010AndAbove();
    void OnExportPointCache();
    void OnExportLightWaveMDDCache();
    void OnExportMayaMaxMDDCache();
    void OnExportOBJAnimation();
    void OnFileSave2DScreenCapture();
    void OnFileSave3DScreen();
    void OnFileSaveMultiViewCapture();
    void OnExecTurntableVideoCaptureDialog();
    void OnFileSaveHtml();
    void OnOpenRecentFile();

    // Commands whose bodies belong to the main window's command and file-operation work.
    void OnEditUndo();
    void OnEditRedo();
    void OnEditCut();
    void OnSelectAll();
    void OnFocusZoom();
    void OnArrangeReverseX();
    void OnArrangeReverseY();
    void OnRefreshTextures();
    void OnClearAvatar();
    void OnResetJoint();
    void OnHideAvatar();
    void OnShowAllAvatars();
    void OnActivateAvatar();
    void OnClearAllScenesProps();
    void OnFormatBackground();
    void OnLoadBackgroundTexture();
    void OnChangeBackgroundColor();
    void OnShowFrameRate();
    void OnClickedPatternLockFunction(bool checked);
    void OnClickedInnerShapeLockFunction(bool checked);
    void OnClickedDefaultWindowLayout();
    void OnChangeLanguage();
    void OnPreferenece();
    void OpenAboutBox();
    void OnEnglishManual();
    void OnKoreanManual();
    void OnEnglishTutorial();
    void OnClickedWhatsNewButton();
    void OnShow3DGrid();
    void On3DGridBrightness();
    void OnAvatarStyle();
    void OnClickedCloseButton();
    // "Simulate": outside the animation mode the garment simulation follows the check mark.
    void OnPlaySimulationAndAnimation();

public:
    // ---- the save road, the command line and the command socket (TessalyneFileOps.cpp,
    // TessalyneCommandLine.cpp, TessalyneSocket.cpp) ----
    bool SaveFileByKind(int kind, int silent, const QString& defaultName, bool exportObj) override;
    // The 3D exports of the File/Export menu by file kind (TessalyneExport.cpp); -1 for a kind
    // that is no 3D export, else whether the files were written.
    int ExportByKind(int kind, const QString& path);
    // Writes the whole scene as a project; folder is remembered as the project folder.
    bool SaveProjectFile(const QString& path, const QString& folder);
    bool WriteAvatarFile(const QString& path, AvatarRoot* avatar, bool exportModel, bool askProperties);
    bool MakeEnvironmentXMLFile(const QString& path);
    void ExecuteKizket(Kizket* packet) override;
    // Carries out the command line once, at the start of the scene.
    void AppMessage(const QString& commandLine);
    void BatchSaveImage(QString path, int width, int height, float angle, bool eightDirections, QString baseName,
                        int cameraDistance, int cameraHeight) override;
    void HideAvatar();
    // Opens a file given by path; false when no such file exists.
    bool OpenFileByPath(const QString& path);
    // Asks for a writable save path until the user picks one or cancels (empty).
    QString AskSavePath(const QString& folder, const QString& filter, const QStringList& extensions,
                        QString* selectedFilter);
    // The folder of the batch's status file and the program run to convert CAD files; settings.
    QString batchStatusFolder;
    bool m_TestFlag = false;
    // Whether the last load of the dispatcher read its file.
    bool m_LastLoadSucceeded = false;
    // ---- the loaders by kind (TessalyneLoaders.cpp) ----
    // Runs the loader of a checked, existing file; sets m_LastLoadSucceeded.
    void RunLoaderOfKind(int kind, bool add, QSettings* settings, const QString& path, bool update);
    // Kinds bound to an avatar warn "No Avatars found." and answer false without one.
    bool RequireAvatarForKind(int kind);
    void SetWindowTitlesAfterOpen(int kind, const QString& path);
    // A garment file (or its thumbnail) into the editor and the scene, with the file menu's steps.
    bool LoadGarmentKind(const QString& path, bool merge, QSettings* settings);
    bool LoadGarmentFile(const QString& path, bool merge, bool loadPose) override;
    // The scene graph's project reader, used when no other reader was registered.
    bool ReadProjectIntoScene(const QString& bodyPath, bool merge);
    // Converts a Gerber, Lectra or Optitex file and loads the result as a garment.
    bool LoadCadFile(int kind, bool add, QSettings* settings, const QString& path);
    // Avatar bodies, avatar files, accessories and props into the 3D scene (TessalyneSceneFiles.cpp);
    // false when the kind is not one of them or its loader failed.
    static bool IsSceneModelKind(int kind);
    bool LoadSceneModelFile(int kind, bool add, QSettings* settings, const QString& path);
    // Offers the autosave of an earlier run that ended without closing.
    void OfferAutosaveRecovery();
    KTServer* commandServer = nullptr;

    // ---- main-frame operations of the views (TessalyneMainFrame.cpp) ----
    // Builds the 3D window: the view, its graphics view and OpenGL viewport in the 3D area.
    void Create3DView();
    // Builds the 2D window: the pattern view with its editor in the 2D area.
    void Create2DView();
    View2DBase* Get2DView() override;
    std::unique_ptr<QtView2D> view2D;
    // ---- property dock (TessalynePropertyDock.cpp) ----
    // The dock at the right that shows the property page of the selection.
    void CreatePropertyDock();
    // Picks the page by the first element's type and shows the list in it; empty clears the panel.
    void ChangePropertyWidget(const std::vector<Element*>& elements, bool view2DHasFocus);
    void ShowPropertiesOfList(const std::vector<Element*>* elements) override;
    void ShowPropertiesOf(Element* element) override;
    void RefreshPropertyWidget() override;
    // The stack index of the page that shows the list, by its first element's kind.
    int GetPropertyPageIndex(const std::vector<Element*>& elements) const;
    QDockWidget* propertyDock = nullptr;
    QStackedLayout* propertyStack = nullptr;
    // The stack's pages by index; a page not built yet stays a plain placeholder with no entry here.
    std::vector<PropertyEditorUtil*> propertyPages;
    PatternPropertyWidget* patternPropertyWidget = nullptr;
    FabricPropertyWidget* fabricPropertyWidget = nullptr;
    PropertyEditorWidget* elementPropertyWidget = nullptr;
    // What the property dock shows now.
    std::vector<Element*> propertyObjects;
    // The start-up scene: the shipped default avatar.
    void InitializeScene() override;
    void LoadStartAvatar();
    QImage Capture3DImage(bool withAlpha, bool repaintFirst) override;
    QPixmap Render3DThumbnail(const QSize& size) override;
    // Writes the garment file; refuses an editor without patterns.
    bool SaveGarmentAs(const QString& path, int kind, bool keepState) override;
    bool SaveGarmentFile(const QString& path, const QString& thumbnailPath) override;
    void RefreshViews() override;
    // The avatar of the start-up scene; null until it is loaded. Its deleter takes it out of the
    // Library and frees its scene nodes.
    std::shared_ptr<Avatar> startAvatar;
    // The 3D scene was started (lights, settings, wind).
    bool sceneStarted = false;


public:
    // ---- library browser and captures (TessalyneCapture.cpp) ----
    // The "Library" dock with its browser, and the capture dialogs.
    void CreateCaptureWindows();
    QImage RenderTiled3DImage(int width, int height, bool withAlpha, bool keepCaptureSwitches) override;
    QImage RenderTiledPatternImage(float tileWidth, float tileHeight, float pixelsPerUnit);
    bool SavePatternLayoutImage(float pixelsPerUnit, const QString& path);
    bool SavePatternsScreenCapture(float pixelsPerUnit) override;
    void SetCaptureFrame(bool on, bool centred, int width, int height) override;
    void SetCaptureLock(bool on) override;
    void ComposeMultiviewImage(const QString& file, QImage& target, bool multiview, bool colourway) override;
    void SetSnapshotPaper(float width, float height, bool fabricTexture, bool graphic, bool noFrame) override;
    void RefitPatternView() override;
    void LeavePatternSnapshot() override;
    // The 3D window saved as one picture (kind 18), a multiview (43) or one view per colourway (44).
    bool SaveCaptureByKind(int kind, const QString& path);
    void OpenVideoCaptureDialog(bool freeView, bool rememberGeometry);
    void SetTitleModeSwitchEnabled(bool enabled);
    void CreateFreeViewRecorder(const QRect& rect) override;
    void CreateTurntableRecorder(const QRect& rect, float duration, bool counterClockwise) override;
    void SetRecording(bool on) override;
    bool IsVideoFrameDue();
    bool IsRecordingPending();
    void CaptureVideoFrame(float step) override;
    void StopRecording() override;
    void FinishRecording();
    bool IsVideoCaptureShown() override;
    void DeleteVideoRecorder() override;
    void SetVideoRecorder(VideoObject* recorder) override;
    VideoObject* GetVideoRecorder() override { return capture.recorder.get(); }
    void ReopenVideoCaptureDialog() override;
    void RestoreViewAfterCapture() override;
    KTMainDockWidget* Get3DViewDock() override;
    QWidget* Get3DViewWidget() override;
    int GetScreenNumber() override;
    // The main frame's names for the recording operations of the 3D tick.
    bool ShouldCaptureVideoFrame() override { return IsVideoFrameDue(); }
    bool IsVideoRecording() override { return IsRecordingPending(); }
    void SetVideoRecording(bool on) override { SetRecording(on); }
    void FinishVideoCaptureAndPreview() override { FinishRecording(); }
    void FinishVideoCapture() override { StopRecording(); }
    void OnExecFreeViewVideoCaptureDialog();
    CaptureState capture;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Local files dropped on the window open by path.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void InitWindowsAndDocks();
    void ConnectMainWindowSlots();
    void ApplyFeatureSwitches();
    void RemoveEmptySectionTitles();
    // Deletes a form member's object (taking it out of every menu) and nulls the member.
    template<typename T> void DeleteFormMember(T*& member)
    {
        delete member;
        member = nullptr;
    }
    void OpenKind(int kind, bool add);
    void SaveKind(int kind);
    // Takes a project's body out of its typed file into a temporary file; false and a log when
    // the file cannot be read.
    bool ExtractProjectBody(const QString& path, QTemporaryFile& body, QString& bodyPath, QString& log);

    std::unique_ptr<View3DBase> view3D;
    bool quitRequested = false;
};

extern Tessalyne* g_mainWindow;

// Restores the view windows from the section "Status" and makes sure the status bar exists.
void RestoreMainWindowLayout(Tessalyne* mainWindow, QSettings& settings);

} // namespace Tessaly
