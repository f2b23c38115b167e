// GLEW before any Qt OpenGL header.
#include <GL/glew.h>

#include "Tessalyne/Tessalyne.h"

#include "Common/AppInfo.h"
#include "Common/AssetFolder.h"
#include "Common/FileDialog.h"
#include "Common/FilePath.h"
#include "Common/FrameHandler.h"
#include "Common/KTMessage.h"
#include "Common/KTProgressManager.h"
#include "Common/TempFolder.h"
#include "Dialog/DialogMultiview.h"
#include "Dialog/DialogPreviewWindow.h"
#include "Dialog/DialogVideoCapture.h"
#include "Dialog/PatternSnapShot.h"
#include "Finder/Finder.h"
#include "Finder/FinderFileKinds.h"
#include "Ingredient/Library.h"
#include "KTWidget/KTMainDockWidget.h"
#include "PatternEditor/Editor2D.h"
#include "Tessalyne/QtView2D.h"
#include "Tessalyne/KTTitleBar.h"
#include "Tessalyne/QtView3D.h"
#include "Tessalyne/TitleFrame.h"
#include "Tessalyne/ViewHostWidgets.h"

#include <QDockWidget>
#include <QDropEvent>
#include <QFileInfo>
#include <QGraphicsView>
#include <QOpenGLFramebufferObject>
#include <QOpenGLWidget>
#include <QPainter>
#include <QSettings>
#include <QToolButton>

#include <cmath>

namespace Tessaly {

namespace {

// Everything drawn in one frame buffer of the widget's context; the widget's own buffer is bound
// again afterwards.
class TileTarget
{
public:
    TileTarget(QOpenGLWidget* widget, int width, int height)
        : widget(widget)
    {
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        buffer = std::make_unique<QOpenGLFramebufferObject>(width, height, format);
        valid = buffer->isValid() && buffer->bind();
    }
    ~TileTarget()
    {
        if (buffer)
            buffer->release();
        glBindFramebuffer(GL_FRAMEBUFFER, widget->defaultFramebufferObject());
    }
    QImage Read()
    {
        glFinish();
        return buffer->toImage(true);
    }
    bool valid = false;

private:
    QOpenGLWidget* widget = nullptr;
    std::unique_ptr<QOpenGLFramebufferObject> buffer;
};

QImage TransparentImage(int width, int height, bool alpha)
{
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (!image.isNull())
        image.fill(Qt::transparent);
    return image;
}

QSettings PathSettings()
{
    return QSettings(AppInfo::Instance().GetProductName(), QStringLiteral("Path"));
}

// A fresh folder for a recording; every way of failing is reported, so a capture that cannot
// record never looks as if it did.
bool RecordingFolder(QString& folder)
{
    folder.clear();
    const QString processFolder = GetProcessTempFolder();
    const QString candidate = processFolder.isEmpty() ? QString() : NextNumberedSubfolder(processFolder);
    QString log;
    if (candidate.isEmpty() || !CreateFolder(candidate) || !TestReadWrite(candidate, log)) {
        KT_REPORT_ERROR(QStringLiteral("There is no read/write permission in - %1, log=%2").arg(candidate, log),
                        QStringLiteral("E12014"));
        return false;
    }
    folder = candidate;
    return true;
}

// Takes the library's files dropped into a view: added to the scene as the kind their suffix names.
class LibraryDropFilter : public QObject
{
public:
    LibraryDropFilter(Tessalyne* window)
        : QObject(window)
        , window(window)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return QObject::eventFilter(watched, event);
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = LibraryDropPath(drop->mimeData(), drop->source() != nullptr);
        if (!DragDropEnabled || path.isEmpty() || !IsSupportedFileExtension(GetFileExtension(path).toLower()))
            return QObject::eventFilter(watched, event);
        drop->acceptProposedAction();
        if (type == QEvent::Drop)
            window->LoadFileOfKind(window->GetFileTypeFromExtension(path), path);
        return true;
    }

private:
    Tessalyne* window = nullptr;
};

} // namespace

// ---------------------------------------------------------------- windows

void Tessalyne::CreateCaptureWindows()
{
    capture.libraryDock = new QDockWidget(tr("Library"), this);
    capture.libraryDock->setObjectName(QStringLiteral("Library"));
    capture.finder = new Finder(this, capture.libraryDock);
    capture.libraryDock->setWidget(capture.finder);
    addDockWidget(Qt::RightDockWidgetArea, capture.libraryDock);
    capture.multiview = new DialogMultiview(this);
    capture.multiview->hide();
    capture.patternSnapshot = new PatternSnapShot(this);
    capture.patternSnapshot->hide();
    capture.videoCapture = new DialogVideoCapture(this);
    capture.videoCapture->hide();
    capture.preview = new DialogPreviewWindow(this);
    capture.preview->hide();
    auto* drops = new LibraryDropFilter(this);
    if (auto* view = dynamic_cast<QtView3D*>(view3D.get()); view && view->graphicsView)
        view->graphicsView->viewport()->installEventFilter(drops);
    if (view2D && view2D->graphicsView)
        view2D->graphicsView->viewport()->installEventFilter(drops);
}

KTMainDockWidget* Tessalyne::Get3DViewDock()
{
    return dynamic_cast<KTMainDockWidget*>(window3D);
}

QWidget* Tessalyne::Get3DViewWidget()
{
    auto* view = dynamic_cast<QtView3D*>(view3D.get());
    return view ? static_cast<QWidget*>(view->graphicsView) : nullptr;
}

int Tessalyne::GetScreenNumber()
{
    return titleFrame ? titleFrame->screenNumber : 0;
}

void Tessalyne::SetCaptureFrame(bool on, bool centred, int width, int height)
{
    View3DBase* view = Get3DView();
    if (!view)
        return;
    // The scene draws into a viewport of the output's size or shape while the frame is on.
    view->fixedSize = on;
    view->centerFixedSize = centred;
    view->fixedWidth = float(std::max(0, width));
    view->fixedHeight = float(std::max(0, height));
    view->Repaint(false);
}

void Tessalyne::SetCaptureLock(bool on)
{
    capture.locked = on;
    for (QAction* action : { actionMulti_view_Capture, actionCapture_3D_Cloth_Window, actionTurntable_Video_Capture })
        if (action)
            action->setEnabled(!on);
    if (capture.libraryDock)
        capture.libraryDock->setEnabled(!on);
}

// ---------------------------------------------------------------- 3D pictures

QImage Tessalyne::RenderTiled3DImage(int width, int height, bool withAlpha, bool keepCaptureSwitches)
{
    QImage result = TransparentImage(width, height, withAlpha);
    auto* view = dynamic_cast<QtView3D*>(view3D.get());
    QOpenGLWidget* widget = view ? view->GetGLWidget() : nullptr;
    if (result.isNull() || !widget || !view->MakeCurrent())
        return result;
    Camera& camera = view->camera;
    if (camera.projectionMode != Camera::kPerspective && camera.projectionMode != Camera::kFrustum)
        return result;
    const bool drawEnabled = g_drawEnabled;
    const bool status = view->showStatus;
    g_drawEnabled = true;
    view->showStatus = false;
    // Each tile fills the widget; the capture frame only shows the user the output's shape.
    const bool framed = view->fixedSize;
    if (!keepCaptureSwitches)
        view->fixedSize = false;
    const qreal ratio = widget->devicePixelRatioF();
    const int tileWidth = std::max(1, std::min(width, int(widget->width() * ratio)));
    const int tileHeight = std::max(1, std::min(height, int(widget->height() * ratio)));
    const float gx = float(width) / float(tileWidth);
    const float gy = float(height) / float(tileHeight);
    const int columns = int(std::ceil(gx));
    const int rows = int(std::ceil(gy));
    struct
    {
        int32_t projectionMode, viewportX, viewportY, viewportWidth, viewportHeight;
        float frustumLeft, frustumRight, frustumBottom, frustumTop, halfWidth, halfHeight;
    } const saved{ camera.projectionMode, camera.viewportX,    camera.viewportY,     camera.viewportWidth,
                   camera.viewportHeight, camera.frustumLeft,  camera.frustumRight,  camera.frustumBottom,
                   camera.frustumTop,     camera.halfWidth,    camera.halfHeight };
    float left = camera.frustumLeft, right = camera.frustumRight;
    float bottom = camera.frustumBottom, top = camera.frustumTop;
    if (camera.projectionMode == Camera::kPerspective) {
        top = std::tan(camera.fieldOfView * 0.0174532925f / 2.0f) * camera.nearPlane;
        bottom = -top;
        right = float(width) / float(height) * top;
        left = -right;
    }
    const float tw = (right - left) / gx;
    const float th = (top - bottom) / gy;
    {
        TileTarget target(widget, tileWidth, tileHeight);
        if (target.valid) {
            QPainter painter(&result);
            for (int i = 0; i < columns; ++i) {
                for (int j = 0; j < rows; ++j) {
                    camera.projectionMode = Camera::kFrustum;
                    camera.frustumLeft = left + float(i) * tw;
                    camera.frustumRight = camera.frustumLeft + tw;
                    camera.frustumTop = top - float(j) * th;
                    camera.frustumBottom = camera.frustumTop - th;
                    camera.halfWidth = tw / 2.0f;
                    camera.halfHeight = th / 2.0f;
                    view->DrawFrame(float(tileWidth), float(tileHeight));
                    QImage tile = target.Read();
                    if (!withAlpha)
                        tile = tile.convertToFormat(QImage::Format_RGB32);
                    painter.drawImage(i * tileWidth, j * tileHeight, tile);
                }
            }
        }
    }
    camera.projectionMode = saved.projectionMode;
    camera.frustumLeft = saved.frustumLeft;
    camera.frustumRight = saved.frustumRight;
    camera.frustumBottom = saved.frustumBottom;
    camera.frustumTop = saved.frustumTop;
    camera.halfWidth = saved.halfWidth;
    camera.halfHeight = saved.halfHeight;
    camera.SetViewport(saved.viewportX, saved.viewportY, saved.viewportWidth, saved.viewportHeight);
    view->showStatus = status;
    view->fixedSize = framed;
    g_drawEnabled = drawEnabled;
    widget->doneCurrent();
    view->Repaint(false);
    return result;
}

void Tessalyne::ComposeMultiviewImage(const QString& file, QImage& target, bool multiview, bool colourway)
{
    View3DBase* view = Get3DView();
    DialogMultiview* dialog = capture.multiview;
    if (!view || !dialog)
        return;
    const Matrix4 camera = view->camera.localMatrix;
    float background[4];
    std::copy(std::begin(view->backgroundColor), std::end(view->backgroundColor), background);
    const bool texture = view->showBackgroundTexture;
    if (dialog->transparent) {
        const float clear[4] = { 1.0f, 1.0f, 1.0f, 0.0f };
        std::copy(std::begin(clear), std::end(clear), view->backgroundColor);
        view->showBackgroundTexture = false;
        view->Repaint(false);
    }
    const bool report = g_progressManager && g_workingMode != kPhysicalPropertyEmulatorMode;
    if (report)
        g_progressManager->Begin(true);
    if (multiview || colourway) {
        dialog->ComposeViews(target, file, colourway);
    } else {
        QPainter painter(&target);
        painter.drawImage(0, 0, Capture3DImageDefault(false));
    }
    if (report)
        g_progressManager->End();
    std::copy(std::begin(background), std::end(background), view->backgroundColor);
    view->showBackgroundTexture = texture;
    view->camera.localMatrix = camera;
    view->Repaint(false);
}

bool Tessalyne::SaveCaptureByKind(int kind, const QString& given)
{
    View3DBase* view = Get3DView();
    if (!window3D || !window3D->isVisible() || !view) {
        ShowMessageBox(tr("Snapshot is only available when the 3D window is displayed."));
        return false;
    }
    QSettings settings = PathSettings();
    QString path = given;
    if (path.isEmpty()) {
        path = GetSaveFileNameWithExtension(this, tr("Save File"),
                                            settings.value(QStringLiteral("CurrentScreenCaptureFilePath")).toString(),
                                            QStringLiteral("PNG File (*.png)"), { QStringLiteral("png") });
        if (path.isEmpty())
            return false;
    }
    settings.setValue(QStringLiteral("CurrentScreenCaptureFilePath"), QFileInfo(path).absolutePath() + QLatin1Char('/'));
    DialogMultiview* dialog = capture.multiview;
    SetCaptureFrame(true, true, view->GetWidth(), view->GetHeight());
    // The move tool's gizmo must not stand in the pictures; the dialog gives the tool back.
    const int32_t tool = View3DBase::current3DMode;
    dialog->saved3DTool = tool;
    view->SetAction(0);
    dialog->windowWidth = view->GetWidth();
    dialog->windowHeight = view->GetHeight();
    if (kind == 18) {
        dialog->SetMode(DialogMultiview::kWindow);
        dialog->LoadSettings();
        dialog->ApplyStoredPreset();
        const bool accepted = dialog->exec() == QDialog::Accepted;
        bool saved = false;
        if (accepted) {
            QImage image = RenderTiled3DImage(int(dialog->pixelWidth), int(dialog->pixelHeight), dialog->transparent, false);
            const int dotsPerMetre = int(float(dialog->ppi) * 39.37008f);
            image.setDotsPerMeterX(dotsPerMetre);
            image.setDotsPerMeterY(dotsPerMetre);
            saved = image.save(path);
            if (!saved)
                ShowMessageBox(tr("Failed to save the image file."));
        }
        SetCaptureFrame(false, true, 0, 0);
        view->SetAction(dialog->saved3DTool);
        return saved;
    }
    SetCaptureLock(true);
    dialog->savedCamera = view->camera.localMatrix;
    if (kind == 44) {
        dialog->DisconnectControls();
        dialog->InitDefaults();
        dialog->saved3DTool = tool;
        dialog->ConnectControls();
        dialog->SetMode(DialogMultiview::kColorway);
        dialog->OnColValueChange(int(TheLibrary().colorwayList.size()), true);
        dialog->SetOutputFileName(path);
        return dialog->exec() == QDialog::Accepted;
    }
    dialog->SetMode(DialogMultiview::kMultiview);
    dialog->LoadSettings();
    dialog->RebuildPreviews(false, true);
    dialog->ApplyStoredPreset();
    dialog->SetOutputFileName(path);
    dialog->show();
    return true;
}

void Tessalyne::OnFileSave3DScreen()
{
    SaveCaptureByKind(18, QString());
}

void Tessalyne::OnFileSaveMultiViewCapture()
{
    SaveCaptureByKind(43, QString());
}

// ---------------------------------------------------------------- 2D snapshot

void Tessalyne::OnFileSave2DScreenCapture()
{
    if (!view2D || !view2D->editor || !window2D || !window2D->isVisible()) {
        ShowMessageBox(tr("Failed to capture the Snapshot. Please show the 2D Pattern window."));
        return;
    }
    capture.snapshotActive = true;
    capture.savedLayout = saveState();
    const Camera& camera = view2D->editor->camera;
    capture.savedCentre = QPointF(camera.GetEye().x, camera.GetEye().y);
    capture.savedHalfWidth = camera.halfWidth;
    view2D->editor->snapshotPages.on = true;
    capture.patternSnapshot->UpdatePaperFrame();
    capture.patternSnapshot->show();
}

void Tessalyne::SetSnapshotPaper(float width, float height, bool fabricTexture, bool graphic, bool noFrame)
{
    capture.noFrame = noFrame;
    if (view2D && view2D->editor) {
        SnapshotPageGrid& grid = view2D->editor->snapshotPages;
        grid.paperWidth = width;
        grid.paperHeight = height;
        grid.drawFabricImage = fabricTexture;
        grid.drawGraphicImage = graphic;
        grid.fitToContent = width < 1.0f || height < 1.0f;
        view2D->editor->UpdateSnapshotPages();
    }
    RefitPatternView();
}

void Tessalyne::RefitPatternView()
{
    if (!view2D || !view2D->editor || !window2D || !window2D->isVisible())
        return;
    view2D->editor->FitViewToSnapshotPages();
    view2D->Repaint();
}

void Tessalyne::LeavePatternSnapshot()
{
    if (!capture.snapshotActive)
        return;
    capture.snapshotActive = false;
    if (view2D && view2D->editor)
        view2D->editor->snapshotPages.on = false;
    if (!capture.savedLayout.isEmpty())
        restoreState(capture.savedLayout);
    if (view2D && view2D->editor) {
        Camera& camera = view2D->editor->camera;
        const Vector3 eye = camera.GetEye();
        camera.SetPosition({ float(capture.savedCentre.x()), float(capture.savedCentre.y()), eye.z });
        camera.halfWidth = float(capture.savedHalfWidth);
        view2D->Repaint();
    }
}

QImage Tessalyne::RenderTiledPatternImage(float tileWidth, float tileHeight, float pixelsPerUnit)
{
    // The whole page grid, from the lower-left corner of the laid-out area.
    SnapshotPageGrid grid;
    if (view2D && view2D->editor)
        grid = view2D->editor->snapshotPages;
    const float areaWidth = float(grid.pagesAcross) * grid.paperWidth;
    const float areaHeight = float(grid.pagesDown) * grid.paperHeight;
    QImage result = TransparentImage(int(areaWidth * pixelsPerUnit), int(areaHeight * pixelsPerUnit), true);
    if (result.isNull())
        return result;
    QOpenGLWidget* widget = view2D ? view2D->viewport : nullptr;
    if (widget && view2D->editor && widget->context()) {
        widget->makeCurrent();
        const int pixelsWide = std::max(1, int(std::lround(tileWidth * pixelsPerUnit)));
        const int pixelsHigh = std::max(1, int(std::lround(tileHeight * pixelsPerUnit)));
        const int columns = int(std::ceil(areaWidth / tileWidth));
        const int rows = int(std::ceil(areaHeight / tileHeight));
        TileTarget target(widget, pixelsWide, pixelsHigh);
        if (target.valid) {
            QPainter painter(&result);
            int done = 0;
            for (int i = 0; i < columns; ++i) {
                for (int j = 0; j < rows; ++j) {
                    const float x = grid.layoutOrigin.x + tileWidth / 2.0f + float(i) * tileWidth;
                    const float y = grid.layoutOrigin.y + areaHeight - tileHeight / 2.0f - float(j) * tileHeight;
                    glPushAttrib(GL_ALL_ATTRIB_BITS);
                    glViewport(0, 0, pixelsWide, pixelsHigh);
                    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
                    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                    glMatrixMode(GL_PROJECTION);
                    glPushMatrix();
                    glLoadIdentity();
                    glOrtho(x - tileWidth / 2.0f, x + tileWidth / 2.0f, y - tileHeight / 2.0f, y + tileHeight / 2.0f,
                            -1000.0, 1000.0);
                    glMatrixMode(GL_MODELVIEW);
                    glPushMatrix();
                    glLoadIdentity();
                    glDisable(GL_LIGHTING);
                    glDisable(GL_DEPTH_TEST);
                    view2D->editor->Draw2D(1.0f / pixelsPerUnit);
                    glPopMatrix();
                    glMatrixMode(GL_PROJECTION);
                    glPopMatrix();
                    glMatrixMode(GL_MODELVIEW);
                    glPopAttrib();
                    painter.drawImage(i * pixelsWide, j * pixelsHigh, target.Read());
                    ++done;
                    if (g_progressManager && g_progressManager->IsShown())
                        g_progressManager->SetProgressText(tr("Processing Image"), done * 100 / (rows * columns));
                }
            }
        }
        widget->doneCurrent();
    }
    const int dotsPerMetre = int(pixelsPerUnit * 1000.0f);
    result.setDotsPerMeterX(dotsPerMetre);
    result.setDotsPerMeterY(dotsPerMetre);
    return result;
}

bool Tessalyne::SavePatternLayoutImage(float pixelsPerUnit, const QString& path)
{
    const bool report = g_progressManager && g_workingMode != kPhysicalPropertyEmulatorMode;
    if (report)
        g_progressManager->Begin(true);
    // Tiles of at most 1024 pixels a side keep every frame buffer within the driver's limits.
    const float tile = 1024.0f / std::max(pixelsPerUnit, 0.001f);
    const QImage image = pixelsPerUnit > 0.0f ? RenderTiledPatternImage(tile, tile, pixelsPerUnit) : QImage();
    bool saved = false;
    if (image.isNull()) {
        ShowMessageBox(tr("The file size exceeds the limit allowed and cannot be saved. Please try again after "
                          "resizing ppi or size in the image saving option."));
    } else {
        saved = image.save(path, "PNG");
        if (!saved)
            ShowMessageBox(tr("Failed to save the image file."));
    }
    if (report)
        g_progressManager->End();
    return saved;
}

bool Tessalyne::SavePatternsScreenCapture(float pixelsPerUnit)
{
    QSettings settings = PathSettings();
    QString folder = settings.value(QStringLiteral("CurrentPatternsScreenCaptureFilePath")).toString();
    if (folder.isEmpty())
        folder = GetAssetFolder();
    capture.patternSnapshot->hide();
    const QString path = GetSaveFileNameWithExtension(this, tr("Save File"), folder,
                                                      QStringLiteral("Image File (*.png)"), { QStringLiteral("png") });
    if (path.isEmpty()) {
        capture.patternSnapshot->show();
        return false;
    }
    const bool saved = SavePatternLayoutImage(pixelsPerUnit, path);
    settings.setValue(QStringLiteral("CurrentPatternsScreenCaptureFilePath"),
                      QFileInfo(path).absolutePath() + QLatin1Char('/'));
    // A failed write keeps the dialog open for another try.
    if (!saved)
        capture.patternSnapshot->show();
    return saved;
}

// ---------------------------------------------------------------- video

void Tessalyne::OnExecTurntableVideoCaptureDialog()
{
    OpenVideoCaptureDialog(false, true);
}

void Tessalyne::OnExecFreeViewVideoCaptureDialog()
{
    OpenVideoCaptureDialog(true, true);
}

void Tessalyne::OpenVideoCaptureDialog(bool freeView, bool rememberGeometry)
{
    if (g_workingMode != kSimulationMode && g_workingMode != kAnimationMode) {
        ShowMessageBox(tr("Video Capture is only available on Simulation and Animation mode."));
        return;
    }
    // No switch of the working mode while the 3D window is laid out for recording.
    SetTitleModeSwitchEnabled(false);
    DialogVideoCapture* dialog = capture.videoCapture;
    dialog->mode = freeView ? DialogVideoCapture::kFreeView : DialogVideoCapture::kTurntable;
    dialog->ShowElapsedTime(0.0f);
    dialog->ApplyModeLayout();
    if (rememberGeometry) {
        if (QWidget* widget = Get3DViewWidget())
            dialog->currentSizeRect = widget->geometry();
        if (window3D)
            dialog->dockFloatingOnRestore = window3D->isFloating();
    }
    dialog->SetViewBorder(true);
    dialog->ShowForCapture();
}

void Tessalyne::ReopenVideoCaptureDialog()
{
    OpenVideoCaptureDialog(capture.videoCapture->mode == DialogVideoCapture::kFreeView, false);
}

void Tessalyne::CreateFreeViewRecorder(const QRect& rect)
{
    QString folder;
    if (capture.recorder || !RecordingFolder(folder))
        return;
    capture.recorder = std::make_unique<VideoObject>(folder + QStringLiteral("tmpVidoe.avi"), rect);
}

void Tessalyne::CreateTurntableRecorder(const QRect& rect, float duration, bool counterClockwise)
{
    QString folder;
    if (capture.recorder || !RecordingFolder(folder))
        return;
    capture.recorder = std::make_unique<VideoObject>(folder + QStringLiteral("tmpVidoe.avi"), std::trunc(duration),
                                                     rect, !counterClockwise);
}

void Tessalyne::SetRecording(bool on)
{
    if (!capture.recorder || !capture.videoCapture)
        return;
    capture.recorder->recording = on;
    capture.videoCapture->finishPending = on;
    capture.tickClock.start();
}

bool Tessalyne::IsVideoFrameDue()
{
    VideoObject* recorder = capture.recorder.get();
    if (!recorder || !capture.videoCapture)
        return false;
    if (capture.videoCapture->mode == DialogVideoCapture::kFreeView)
        return recorder->recording;
    return recorder->recording && recorder->videoTime < recorder->duration;
}

bool Tessalyne::IsRecordingPending()
{
    return capture.videoCapture && capture.videoCapture->finishPending;
}

void Tessalyne::CaptureVideoFrame(float step)
{
    VideoObject* recorder = capture.recorder.get();
    if (!recorder)
        return;
    const float elapsed = capture.tickClock.isValid() ? float(capture.tickClock.restart()) * 0.001f : 0.0f;
    recorder->CaptureFrame(step, this, capture.videoCapture->mode == DialogVideoCapture::kTurntable, elapsed);
    capture.videoCapture->ShowElapsedTime(recorder->videoTime);
}

void Tessalyne::FinishRecording()
{
    if (!capture.videoCapture)
        return;
    const bool report = g_progressManager && g_workingMode != kPhysicalPropertyEmulatorMode;
    if (report)
        g_progressManager->Begin(true);
    capture.videoCapture->ResetAndHide();
    if (capture.recorder && capture.recorder->MakePreviewImages(this)) {
        capture.preview->LoadRecording(std::move(capture.recorder));
        capture.preview->ShowPreview();
        if (report)
            g_progressManager->End();
        return;
    }
    if (report)
        g_progressManager->End();
    capture.videoCapture->ShowForCapture();
}

void Tessalyne::StopRecording()
{
    if (!capture.recorder || !capture.videoCapture)
        return;
    capture.recorder->recording = false;
    capture.videoCapture->finishPending = true;
    FinishRecording();
}

bool Tessalyne::IsVideoCaptureShown()
{
    return capture.videoCapture && (capture.videoCapture->isVisible() || capture.preview->isVisible());
}

void Tessalyne::DeleteVideoRecorder()
{
    capture.recorder.reset();
}

void Tessalyne::SetVideoRecorder(VideoObject* recorder)
{
    if (!recorder) {
        capture.recorder.reset();
        return;
    }
    if (capture.recorder.get() != recorder)
        capture.recorder.reset(recorder);
}

void Tessalyne::SetTitleModeSwitchEnabled(bool enabled)
{
    if (titleFrame && titleFrame->titleBar && titleFrame->titleBar->modeButton)
        titleFrame->titleBar->modeButton->setEnabled(enabled);
}

void Tessalyne::RestoreViewAfterCapture()
{
    SetTitleModeSwitchEnabled(true);
    KTMainDockWidget* dock = Get3DViewDock();
    if (!dock)
        return;
    dock->setMinimumSize(0, 0);
    dock->setMaximumSize(0xFFFFFF, 0xFFFFFF);
    dock->setAllowedAreas(Qt::AllDockWidgetAreas);
    dock->setFloating(false);
    KT_ASSERT(dock->titleBar);
    if (dock->titleBar) {
        dock->titleBar->floating = capture.videoCapture->dockFloatingOnRestore;
        dock->titleBar->doubleClickToggle = true;
        for (QWidget* button : { static_cast<QWidget*>(dock->titleBar->floatingButton),
                                 static_cast<QWidget*>(dock->titleBar->maxButton),
                                 static_cast<QWidget*>(dock->titleBar->closeButton) })
            if (button)
                button->show();
    }
    if (capture.videoCapture->dockFloatingOnRestore)
        dock->setFloating(true);
    dock->normalGeometry = capture.videoCapture->currentSizeRect;
}

} // namespace Tessaly
