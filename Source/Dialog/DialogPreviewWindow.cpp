#include "Dialog/DialogPreviewWindow.h"

#include "Common/AppInfo.h"
#include "Common/FileCheck.h"
#include "Common/FileDialog.h"
#include "Common/KTProgressManager.h"
#include "Common/ProgramMode.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/TitleBar.h"
#include "Ingredient/Library.h"
#include "VideoEditor/CaptureHost.h"
#include "VideoEditor/VideoEditor.h"
#include "VideoEditor/VideoTimeLine.h"

#include <QAction>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QSlider>
#include <QTimer>
#include <QToolBar>

#include <cmath>

namespace Tessaly {

namespace {

const QString kAnimation = QStringLiteral(":/Tessalyne/Resources/Animation/");

QIcon ThreeStateIcon(const QString& normal, const QString& selected, const QString& active)
{
    QIcon icon;
    icon.addPixmap(QPixmap(kAnimation + normal), QIcon::Normal, QIcon::Off);
    icon.addPixmap(QPixmap(kAnimation + selected), QIcon::Selected, QIcon::Off);
    icon.addPixmap(QPixmap(kAnimation + active), QIcon::Active, QIcon::Off);
    return icon;
}

QString TimeText(float current, float end)
{
    return FormatSecondsAsClock(std::min(current, end)) + QStringLiteral(" / ") + FormatSecondsAsClock(end);
}

} // namespace

DialogPreviewWindow::DialogPreviewWindow(QWidget* parent)
    : KTDialog(parent)
    , mainWindow(parent)
{
    setObjectName(QStringLiteral("DialogPreviewWindow"));
    setWindowTitle(tr("Preview"));
    resize(727, 733);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    auto* frameGrid = new QGridLayout(frame);
    frameGrid->setSpacing(2);
    frameGrid->setContentsMargins(2, 2, 1, 2);
    auto* timeLineWidget = new QWidget(this);
    timeLineWidget->setObjectName(QStringLiteral("timeLineWidget"));
    auto* timeLineGrid = new QGridLayout(timeLineWidget);
    timeLineGrid->setSpacing(2);
    timeLineGrid->setContentsMargins(0, 0, 2, 2);
    grid->addWidget(frame, 0, 0);
    grid->addWidget(timeLineWidget, 1, 0);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    titleBar = new TitleBar(this, windowTitle(), true, false);
    grid->setMenuBar(titleBar);

    scene = new QGraphicsScene(this);
    view = new QGraphicsView(scene, frame);
    view->setObjectName(QStringLiteral("videoViewWidget"));
    view->setFocusPolicy(Qt::StrongFocus);
    scene->setSceneRect(0, 0, 800, 600);
    view->setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    view->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    view->setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    frameGrid->addWidget(view, 0, 0);

    toolBar = new QToolBar(QStringLiteral("VideoToolBar"), this);
    toolBar->setObjectName(QStringLiteral("VideoToolBar"));
    toolBar->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    toolBar->setFixedHeight(55);
    toolBar->setIconSize(QSize(42, 43));
    auto addAction = [&](const char* name, const QIcon& icon, bool checkable, void (DialogPreviewWindow::*slot)()) {
        auto* action = new QAction(icon, QString(), this);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(checkable);
        connect(action, &QAction::triggered, this, slot);
        toolBar->addAction(action);
        return action;
    };
    saveAction = addAction("SaveButton", ThreeStateIcon("ani_04save_none.png", "ani_04save_on.png", "ani_04save_on.png"),
                           false, &DialogPreviewWindow::OnSaveVideoFile);
    deleteEditorAction = addAction("DeleteButton", ThreeStateIcon("ani_03del_none.png", "ani_03del_on.png", "ani_03del_on.png"),
                                   false, &DialogPreviewWindow::OnDeleteVideoEditor);
    firstFrameAction = addAction("ForwardButton",
                                 ThreeStateIcon("ani_btn_left_double_none.png", "ani_btn_left_double_on.png",
                                                "ani_btn_left_double_on.png"),
                                 false, &DialogPreviewWindow::OnForwardFrame);
    playAction = addAction("PlayButton", QIcon(), true, &DialogPreviewWindow::OnStartPlay);
    SetPlayLook(false);
    lastFrameAction = addAction("BackwardButton",
                                ThreeStateIcon("ani_btn_right_double_none.png", "ani_btn_right_double_on.png",
                                               "ani_btn_right_double_on.png"),
                                false, &DialogPreviewWindow::OnBackwardFrame);
    QIcon repeatIcon = ThreeStateIcon("ani_btn_re_none.png", "ani_btn_re_over.png", "ani_btn_re_none.png");
    repeatIcon.addPixmap(QPixmap(kAnimation + QStringLiteral("ani_btn_re_on.png")), QIcon::Normal, QIcon::On);
    repeatAction = addAction("BackwardButton", repeatIcon, true, &DialogPreviewWindow::OnSetRepeat);
    timeLabel = new QLabel(TimeText(0.0f, 0.0f), toolBar);
    toolBar->addWidget(timeLabel);
    auto* zoomIn = new QLabel(toolBar);
    zoomIn->setObjectName(QStringLiteral("zoomIn"));
    zoomIn->setPixmap(QPixmap(kAnimation + QStringLiteral("ani_img_zoomin.png")));
    toolBar->addWidget(zoomIn);
    zoomSlider = new QSlider(Qt::Horizontal, toolBar);
    zoomSlider->setRange(1, 6);
    zoomSlider->setValue(5);
    zoomSlider->setTickInterval(1);
    zoomSlider->setFixedWidth(120);
    toolBar->addWidget(zoomSlider);
    auto* zoomOut = new QLabel(toolBar);
    zoomOut->setObjectName(QStringLiteral("zoomOut"));
    zoomOut->setPixmap(QPixmap(kAnimation + QStringLiteral("ani_img_zoomout.png")));
    toolBar->addWidget(zoomOut);
    connect(zoomSlider, &QSlider::valueChanged, this, &DialogPreviewWindow::OnSliderEvent);

    timeLine = new VideoTimeLine(this, parent);
    auto* barGrid = new QGridLayout;
    barGrid->setContentsMargins(0, 0, 0, 0);
    barGrid->setSpacing(0);
    barGrid->addWidget(toolBar, 0, 0);
    barGrid->addWidget(timeLine, 1, 0);
    timeLineGrid->addLayout(barGrid, 1, 1);

    deleteClipAction = new QAction(tr("Delete"), this);
    splitAction = new QAction(tr("Split"), this);
    deleteMenu = new QMenu(this);
    deleteMenu->addAction(deleteClipAction);
    splitMenu = new QMenu(this);
    splitMenu->addAction(splitAction);
    playTimer = new QTimer(this);
    playTimer->setInterval(15);
    connect(playTimer, &QTimer::timeout, this, &DialogPreviewWindow::OnTimer);
    connect(deleteClipAction, &QAction::triggered, this, &DialogPreviewWindow::OnDeleteAnimation);
    connect(splitAction, &QAction::triggered, this, &DialogPreviewWindow::OnSplitAnimation);
}

DialogPreviewWindow::~DialogPreviewWindow() = default;

MainFrameBase* DialogPreviewWindow::Frame() const
{
    return dynamic_cast<MainFrameBase*>(mainWindow);
}

CaptureHost* DialogPreviewWindow::Host() const
{
    return dynamic_cast<CaptureHost*>(mainWindow);
}

void DialogPreviewWindow::SetPlayLook(bool playing)
{
    if (playing) {
        const QIcon stop(kAnimation + QStringLiteral("ani_btn_stop_on.png"));
        playAction->setIcon(stop);
    } else {
        playAction->setIcon(ThreeStateIcon("ani_btn_play_none.png", "ani_btn_play_over.png", "ani_btn_play_on.png"));
    }
}

void DialogPreviewWindow::LoadRecording(std::unique_ptr<VideoObject> recording)
{
    editor = std::make_unique<VideoEditor>();
    editor->onTimeChanged = [this] { ShowFrame(GetCurrentFrameBrush()); };
    editor->onClipsRemoved = [this] { SyncRecordingHandle(); };
    editor->AddClip(std::move(recording));
    editor->currentTime = 0.0f;
    editor->UpdateTimeRange();
    timeLine->UpdateScrollBar();
}

void DialogPreviewWindow::ShowPreview()
{
    if (editor)
        repeatAction->setChecked(editor->repeat);
    FitViewToFrame();
    show();
}

QBrush DialogPreviewWindow::GetCurrentFrameBrush()
{
    if (!editor)
        return QBrush();
    for (VideoObject* clip : editor->GetClips()) {
        editor->currentTime = std::min(editor->currentTime, editor->endTime);
        const QImage image = clip->GetImageAt(editor->currentTime);
        if (!image.isNull())
            return QBrush(image.scaled(800, 600, Qt::KeepAspectRatio, Qt::FastTransformation));
    }
    return QBrush();
}

void DialogPreviewWindow::ShowFrame(const QBrush& brush)
{
    if (brush.textureImage().isNull() || !editor)
        return;
    timeLabel->setText(TimeText(editor->currentTime, editor->endTime));
    view->setBackgroundBrush(brush);
    view->setCacheMode(QGraphicsView::CacheBackground);
    view->viewport()->update();
    timeLine->update();
}

void DialogPreviewWindow::FitViewToFrame()
{
    const QBrush brush = GetCurrentFrameBrush();
    const QSize size = brush.textureImage().size();
    scene->setSceneRect(0, 0, size.width() - 10, size.height() - 5);
    view->setGeometry(0, 0, size.width(), size.height());
    view->setMinimumSize(size);
    ShowFrame(brush);
    adjustSize();
}

void DialogPreviewWindow::SyncRecordingHandle()
{
    // The clips belong to this window: the main window holds no recording while they are shown.
    if (editor && editor->GetClips().empty() && Host())
        Host()->SetVideoRecorder(nullptr);
    FitViewToFrame();
}

void DialogPreviewWindow::OnTimer()
{
    if (!editor)
        return;
    if (editor->currentTime >= editor->endTime && !editor->repeat) {
        editor->currentTime = editor->endTime;
        playTimer->stop();
        editor->playing = false;
        editor->currentTime = editor->startTime;
        playAction->setChecked(false);
        SetPlayLook(false);
    } else if (editor->currentTime >= editor->endTime) {
        editor->currentTime = editor->startTime;
    } else {
        editor->currentTime += std::max(0.001f, TheLibrary().simulationProperties.stepTime);
    }
    ShowFrame(GetCurrentFrameBrush());
}

void DialogPreviewWindow::OnStartPlay()
{
    if (!editor)
        return;
    if (editor->playing) {
        playTimer->stop();
        editor->playing = false;
        SetPlayLook(false);
    } else {
        playTimer->start();
        editor->playing = true;
        SetPlayLook(true);
    }
}

void DialogPreviewWindow::OnBackwardFrame()
{
    if (editor)
        editor->SetCurrentTime(editor->endTime);
}

void DialogPreviewWindow::OnForwardFrame()
{
    if (editor)
        editor->SetCurrentTime(editor->startTime);
}

void DialogPreviewWindow::OnSetRepeat()
{
    if (editor)
        editor->repeat = repeatAction->isChecked();
}

void DialogPreviewWindow::OnSplitAnimation()
{
    if (!editor)
        return;
    editor->SplitAtCurrentTime();
    timeLine->update();
}

void DialogPreviewWindow::OnDeleteAnimation()
{
    playTimer->stop();
    playAction->setChecked(false);
    SetPlayLook(false);
    if (editor) {
        editor->playing = false;
        editor->DeleteSelectedClip();
    }
    timeLine->update();
    update();
}

void DialogPreviewWindow::OnDeleteVideoEditor()
{
    CloseEditor(true);
}

void DialogPreviewWindow::OnSaveVideoFile()
{
    const bool wasRunning = playTimer->isActive();
    playTimer->stop();
    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("Path"));
    const QString folder = settings.value(QStringLiteral("CurrentVideoFilePath")).toString();
    hide();
    const QString path = GetSaveFileNameWithExtension(this, tr("Save File"), folder,
                                                      tr("Audio Video Interleave Video File (*.avi)"),
                                                      { QStringLiteral("avi") });
    show();
    if (path.isEmpty()) {
        if (wasRunning)
            playTimer->start();
        return;
    }
    settings.setValue(QStringLiteral("CurrentVideoFilePath"), QFileInfo(path).absolutePath() + QLatin1Char('/'));
    const bool report = g_progressManager && g_workingMode != kPhysicalPropertyEmulatorMode;
    if (report)
        g_progressManager->Begin(true);
    hide();
    bool saved = true;
    if (editor) {
        if (std::unique_ptr<VideoObject> merged = editor->MergeClips())
            saved = merged->SaveAvi(Frame(), path);
    }
    if (report)
        g_progressManager->End();
    // A failed save keeps the clips for another try.
    if (!saved) {
        show();
        return;
    }
    CloseEditor(false);
}

void DialogPreviewWindow::OnSliderEvent(int value)
{
    scale = std::clamp(15.0f * std::pow(2.0f, float(6 - value)), 15.0f, 480.0f);
    if (editor) {
        editor->currentTime = std::min(editor->currentTime, editor->endTime);
        timeLine->leftTime =
            std::max(0.0f, editor->currentTime - (float(timeLine->width()) / scale) * 0.5f);
    }
    timeLine->UpdateScrollBar();
    timeLine->update();
}

void DialogPreviewWindow::CloseEditor(bool reopen)
{
    if (!editor)
        return;
    playTimer->stop();
    playAction->setChecked(false);
    SetPlayLook(false);
    editor->ClearClips();
    editor.reset();
    hide();
    CaptureHost* host = Host();
    if (reopen) {
        if (host)
            host->ReopenVideoCaptureDialog();
    } else {
        if (MainFrameBase* frame = Frame())
            frame->SetIconPanelState(true);
        if (host)
            host->RestoreViewAfterCapture();
    }
}

void DialogPreviewWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        CloseEditor(true);
    KTDialog::keyPressEvent(event);
}

void DialogPreviewWindow::closeEvent(QCloseEvent* event)
{
    CloseEditor(true);
    KTDialog::closeEvent(event);
}

} // namespace Tessaly
