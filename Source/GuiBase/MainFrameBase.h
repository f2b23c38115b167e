#pragma once
// The main window as the model sees it. Every operation has a harmless default, so any part of the
// program may call it whether or not a window exists.

#include "Common/ExportOptions.h"
#include "Common/FrameHandler.h"
#include "GuiBase/ClothFileInfo.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <deque>
#include <set>
#include <vector>

namespace Tessaly {

class AvatarRoot;
class DeformableBodyAnimation;
class MatShape;
class Material;
class ButtonHeadStyle;
class ButtonHoleStyle;
class Editor2D;
class Element;
class Fabric;
class Kizket;
class View2DBase;
class View3DBase;

class MainFrameBase : public FrameHandler
{
public:
    virtual ~MainFrameBase() = default;

    // ---- popup menus, at screen positions ----
    virtual void Show3DWindowPopupMenu(int, int) { }
    virtual void Show3DPatternPopupMenu(int, int, bool, bool) { }
    virtual void ShowCurvedPatternPopupMenu(int, int, bool, bool) { }
    virtual void ShowPinPopupMenu(int, int) { }
    virtual void ShowPipingPopupMenu(int, int) { }
    virtual void ShowClothEditPatternPopupMenu(int, int) { }
    virtual void ShowAvatarPopupMenu(int, int) { }
    virtual void Show2DWindowPopupMenu(int, int) { }
    virtual void Show2DPatternPopupMenu(int, int, const float*) { }
    virtual void Show2DPatternToolPopupMenu(int, int, const float*) { }
    virtual void ShowButtonHolePopupMenu(int, int, const float*) { }
    virtual void ShowButtonHoleToolPopupMenu(int, int, const float*) { }
    virtual void ShowInternalShapePopupMenu(int, int, const float*) { }
    virtual void ShowSymmetryPopupMenu(int, int) { }
    virtual void ShowSewingPopupMenu(int, int, bool) { }
    virtual void ShowSelectionListPopupMenu(int, int) { }
    virtual void ShowButtonPopupMenu(int, int) { }
    virtual void ShowPlacementOnFabricPopupMenu(int, int) { }
    virtual void ShowSketchPopupMenu(int, int) { }
    virtual void ShowWindPopupMenu(int, int) { }
    virtual void ShowBastingPopupMenu(int, int) { }
    virtual void ShowChalkShapePopupMenu(int, int) { }
    virtual void ShowAvatarTapePopupMenu(int, int) { }

    // ---- actions, panels and start-up ----
    virtual void UpdateActionStates() { }
    virtual void Update3DViewPanels() { }
    virtual void SetIconPanelState(const bool&) { }
    // Run once by the 3D view's first tick: the start-up scene and the deferred panel set-up.
    virtual void InitializeScene() { }
    virtual void RefreshTopStitchStyleWidgets() { }
    virtual void NotifyTopStitchStyleList3(int) { }
    virtual void ApplyPreferences() { }
    virtual void OpenAvatarEditor() { }
    virtual void ShowWhatsNewNotice() { }

    // ---- views ----
    // The 3D view, or null while there is none.
    virtual View3DBase* Get3DView() { return nullptr; }
    virtual View2DBase* Get2DView() { return nullptr; }
    virtual bool IsModified() { return false; }
    virtual void FocusView1() { }
    virtual void FocusView2() { }
    virtual void FocusView3() { }
    virtual void Get3DViewGlobalPos(int*, int*) { }
    virtual QPoint Get2DViewCenter() { return QPoint(0, 0); }
    virtual QRect Get2DViewGeometry() { return QRect(); }
    virtual QSize Get2DViewSize() { return QSize(0, 0); }
    virtual void CheckModeAction(int) { }

    // ---- object browser and property panel ----
    virtual void RefreshObjectBrowser() { }
    virtual void AddToObjectBrowser(Element*) { }
    virtual void SelectInObjectBrowser(Element*) { }
    virtual void ShowPropertiesOf(Element*) { }
    // Points the property panel at the element; null clears it.
    virtual void UpdatePropertyWidget(Element* element) { Q_UNUSED(element); }
    // Shows the properties of the listed elements; null clears the panel.
    virtual void ShowPropertiesOfList(const std::vector<Element*>* elements) { Q_UNUSED(elements); }
    virtual void RefreshPropertyWidget() { }
    virtual void SyncSelectionLists(Element*) { }
    virtual void UpdateAvatarEditorFor(Element*) { }
    virtual void UpdateAvatarEditorSelection() { }
    virtual void UpdateSketchWidget(Editor2D*) { }
    virtual void UnselectAllSketches() { }
    virtual void ClearPatternMarks() { }
    virtual void SetAvatarEditorOption(bool) { }
    virtual void SetAvatarEditorMeasureOption(bool) { }

    // ---- high-quality view ----
    virtual void SendHQRendererCommand(QString) { }
    virtual void ResumeHQPreview() { }
    virtual void SetHQRenderSize(const double*) { }
    virtual void SaveHQImage(const QImage&) { }

    // ---- style lists ----
    virtual void RefreshButtonHeadList() { }
    virtual void RefreshButtonHoleList() { }
    virtual void ClearButtonHeadSelection() { }
    virtual void SetButtonHeadSelection(int) { }
    virtual void ClearButtonHoleSelection() { }
    virtual void SetButtonHoleSelection(int) { }
    virtual int FindButtonHoleIndex(QString) { return -1; }
    virtual int FindButtonHeadIndex(QString) { return -1; }
    virtual ButtonHeadStyle* GetButtonHeadStyle(int) { return nullptr; }
    virtual ButtonHoleStyle* GetButtonHoleStyle(int) { return nullptr; }
    virtual void ScrollElementListToEnd() { }
    virtual void RefreshElementList() { }

    // ---- fabrics and colourways ----
    virtual void RefreshColorwayThumbnails() { }
    // Refreshes the colourway list's items in colourway mode; nothing otherwise.
    virtual void RefreshColorwayList() { }
    virtual void UpdateColorwayListIfShown() { }
    virtual void UpdateColorwayListOnViewChange() { }
    // Shows the colourways of the current fabric again after a piece changed its fabric.
    virtual void RefreshColorwayPanel() { }
    virtual void RebuildFabricList() { }
    virtual void UpdateFabricItem(Fabric*) { }
    virtual void UpdateFabricPixmaps() { }
    virtual void SyncFabricSelection() { }
    // The fabric list redraws the fabric's thumbnail from its front material's preview.
    virtual void RefreshFabricThumbnail(Fabric* fabric) { Q_UNUSED(fabric); }
    virtual void ProcessPendingList() { }

    // ---- avatar ----
    virtual void ResetAvatarScene() { }
    virtual void LoadAvatarInEditor(QString, QString, QString) { }
    virtual void LoadAvatarSizeInEditor() { }
    virtual void OpenAccessoryFileMaker() { }
    virtual int LoadPose(QString, AvatarRoot*, bool) { return 1; }
    virtual int OpenPoseLoadDialog(QString, const bool*, bool*, double*) { return 0; }
    virtual int ShowAvatarSelectionDialog(QString, QString, const std::vector<AvatarRoot*>*) { return -1; }
    // The index of the entry the user chose from the list, -1 when nothing was chosen.
    virtual int ChooseAvatarFromList(const QString& title, const QString& text, const QStringList& choices)
    {
        Q_UNUSED(title);
        Q_UNUSED(text);
        Q_UNUSED(choices);
        return -1;
    }

    // ---- files ----
    // Save or export by file kind; an empty path asks for one. The main window does the work.
    virtual bool SaveFileByKind(int kind, int option, const QString& path, bool flag)
    {
        Q_UNUSED(kind);
        Q_UNUSED(option);
        Q_UNUSED(path);
        Q_UNUSED(flag);
        return false;
    }
    // Writes the garment file; the main window provides it.
    virtual bool SaveGarmentAs(const QString& path, int kind, bool keepState)
    {
        Q_UNUSED(path);
        Q_UNUSED(kind);
        Q_UNUSED(keepState);
        return false;
    }
    virtual void SaveFileKind4() { SaveFileByKind(4, 0, QString(), false); }
    // Opens a garment file into the 2D editor and the scene (added when merge); false when it was
    // not read or a view is missing.
    virtual bool LoadGarmentFile(const QString&, bool, bool) { return false; }
    // Writes the garment (".zpac") with its thumbnail beside it; shows its own failures.
    virtual bool SaveGarmentFile(const QString& path, const QString& thumbnailPath)
    {
        Q_UNUSED(path);
        Q_UNUSED(thumbnailPath);
        return false;
    }
    virtual void OpenFileByKind(int, bool, bool) { }
    // The answer to "save the changes?" (2 cancels); 3 when there is nothing to save.
    virtual int AskSaveChanges() { return 3; }
    virtual void SetCurrentFileName(const QString&) { }
    virtual bool OpenFbxFile(QString) { return false; }
    virtual int ShowInputDialog(QString, QString, const QStringList*, int) { return -1; }
    virtual void SetClothDisplayMode0() { }
    virtual void SetClothDisplayMode1() { }

    // ---- capture ----
    virtual QImage Capture3DImage(bool, bool) { return QImage(); }
    virtual QImage Capture3DImageDefault(bool withAlpha) { return Capture3DImage(withAlpha, false); }
    virtual void Save3DImage(QString, int) { }
    virtual void BatchSaveImage(QString, int, int, float, bool, QString, int, int) { }
    virtual bool IsVideoRecording() { return false; }
    virtual void FinishVideoCapture() { }
    virtual bool ShouldCaptureVideoFrame() { return false; }
    virtual void SetVideoRecording(bool) { }
    virtual void CaptureVideoFrame(float) { }
    virtual void FinishVideoCaptureAndPreview() { }
    // Whether the video capture dialog or its preview is on screen.
    virtual bool IsVideoCaptureShown() { return false; }
    QPixmap Render3DThumbnail(const QSize& size) override
    {
        Q_UNUSED(size);
        return QPixmap();
    }

    // ---- the rest ----
    // Runs one packet of the local command socket.
    virtual void ExecuteKizket(Kizket*) { }
    virtual void RefreshAnimationEditor() { }
    virtual void SetEditActionsEnabled(bool) { }
    virtual void ShowTopStitchStyleTab() { }
    virtual void ShowFabricTab() { }
    virtual void ShowButtonHeadTab() { }
    virtual void ShowButtonHoleTab() { }
    virtual bool IsOptionChecked() { return false; }
    virtual bool ReloadSizeList(const QStringList*, bool) { return true; }
    virtual void ProcessPendingEvents(int) { }
    virtual void SetWizardProgress(int, int) { }
    virtual bool OpenPleatsFoldDialog(int) { return false; }
    virtual QString GetExtraName() { return QString(); }
    virtual void ReleaseString(const QString&) { }
    // Switches to the working mode of that name (compared ignoring case); other names switch nothing.
    virtual void ChangeModeByName(const QString&, bool) { }
    virtual void SetPlacementTab(int) { }
    virtual void RefreshPlacementTabs() { }
    virtual void SelectPlacementTab(bool) { }
    // Redraws the 2D view and repaints the 3D view after a change of the pieces' look.
    virtual void RefreshViews() { }

    // Ends the current tool actions of both views and one progress report.
    void CancelCurrentActions();
    // Deletes the arrangement volume or arrangement point given.
    virtual void DeleteSelectedPan(Element* pan) { Q_UNUSED(pan); }
    virtual void DeleteSelectedArrangement(Element* point) { Q_UNUSED(point); }
    // Escape: the 3D view forgets its pressed buttons and its tool finishes, the 2D tool ends its
    // step (or the 2D editor resets), then both views redraw.
    virtual void EscapeCurrentTool();
    // Pauses nest: each pause remembers the tick's state, each resume restores the last one
    // remembered; a resume without a pause starts the tick.
    void Pause3DViewTimer();
    void Resume3DViewTimer();
    bool Is3DViewTimerRunning() override;
    void Set3DViewTimer(bool run) override;
    virtual bool HasUnsavedChanges() { return false; }
    // The file kind of a path's extension, -1 for none.
    virtual int GetFileTypeFromExtension(const QString& path)
    {
        Q_UNUSED(path);
        return -1;
    }

    // ---- 3D exports (MainFrameBaseExport.cpp) ----
    // One OBJ, or with an animation one OBJ per frame of [firstFrame, lastFrame] named
    // "<name>_<frame + 1, 7 digits>.obj", then the MTL of the current colourway and one per
    // colourway. False when a file could not be written.
    bool ExportObj(const QString& path, DeformableBodyAnimation* animation, int firstFrame, int lastFrame,
                   const ExportOptions& options);
    bool WriteObjFile(const QString& objPath, const QString& mtlFileName, const ExportOptions& options);
    // Appends every MTL path written to written; the pictures the maps name go into textures.
    bool WriteMtlFiles(const QString& mtlPath, std::set<QString>& textures, QStringList& written,
                       const ExportOptions& options);
    bool WriteMtlFile(const QString& path, const std::vector<Material*>& materials, std::set<QString>& textures,
                      const ExportOptions& options);
    void CollectExportMaterials(const std::vector<MatShape*>& shapes, std::vector<Material*>& materials);
    // Vertex caches of the recorded garment over the frame indices [firstFrame, lastFrame], with the
    // reference OBJ and MTL beside them (not for the FBX's own cache). A recording that does not
    // fit the garment is refused with a message. False when nothing complete was written.
    bool ExportMayaCache(const QString& cachePath, DeformableBodyAnimation* animation, int firstFrame, int lastFrame,
                         bool version2010, const ExportOptions& options);
    bool ExportPointCache(const QString& cachePath, DeformableBodyAnimation* animation, int firstFrame,
                          int lastFrame, const ExportOptions& options);
    bool ExportMddCache(const QString& cachePath, DeformableBodyAnimation* animation, int firstFrame, int lastFrame,
                        bool restFrame, const ExportOptions& options);
    // The FBX of the options' shapes; with a vertex cache the Maya cache is written beside it and,
    // when it cannot be linked, the files this export wrote are removed again.
    bool ExportFbx(const QString& path, const ExportOptions& options, bool animation, bool vertexCache,
                   DeformableBodyAnimation* recorded);
    // The frame rate of recorded animations.
    virtual float GetAnimationFrameRate() { return 30.0f; }
    // Puts the garment into the recorded shape of a time; the main window also brings the render
    // shapes up to date.
    virtual void ApplyExportFrame(DeformableBodyAnimation* animation, float time, float dt);
    // The length preference: 0 metre, 1 foot, 2 inch, 3 centimetre, 4 millimetre.
    virtual int GetExportLengthUnit();

    // The saves of the open garment, oldest first.
    std::vector<ClothFileInfo> fileHistory;
    // Timer states saved by the pauses in progress, innermost at the back.
    std::deque<bool> timerStates;
};

// The main window's main frame; null until the main window has built its 3D view.
extern MainFrameBase* g_mainFrame;

// Makes the frame the main frame and the foundation's frame handler; null clears both.
void SetMainFrame(MainFrameBase* frame);

} // namespace Tessaly
