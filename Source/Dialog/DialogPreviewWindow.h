#pragma once
// The preview of a finished recording: plays its frames, cuts it into clips on the timeline and
// saves the clips as one AVI file.

#include "KTWidget/KTDialog.h"

#include <QBrush>

#include <memory>

class QAction;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QMenu;
class QSlider;
class QTimer;
class QToolBar;

namespace Tessaly {

class CaptureHost;
class MainFrameBase;
class TitleBar;
class VideoEditor;
class VideoObject;
class VideoTimeLine;

class DialogPreviewWindow : public KTDialog
{
    Q_OBJECT

public:
    explicit DialogPreviewWindow(QWidget* mainWindow);
    ~DialogPreviewWindow() override;

    // Takes the recording as the first clip; the window owns it from then on.
    void LoadRecording(std::unique_ptr<VideoObject> recording);
    void ShowPreview();
    void FitViewToFrame();
    QBrush GetCurrentFrameBrush();
    void ShowFrame(const QBrush& brush);
    void SyncRecordingHandle();
    // reopen: the capture dialog opens again for a new take; otherwise the capture ends.
    void CloseEditor(bool reopen);

    float scale = 960.0f;
    std::unique_ptr<VideoEditor> editor;
    VideoTimeLine* timeLine = nullptr;
    QMenu* deleteMenu = nullptr;
    QMenu* splitMenu = nullptr;
    QAction* saveAction = nullptr;
    QAction* deleteEditorAction = nullptr;
    QAction* firstFrameAction = nullptr;
    QAction* playAction = nullptr;
    QAction* lastFrameAction = nullptr;
    QAction* repeatAction = nullptr;
    QAction* deleteClipAction = nullptr;
    QAction* splitAction = nullptr;
    QLabel* timeLabel = nullptr;
    QSlider* zoomSlider = nullptr;
    QTimer* playTimer = nullptr;
    QGraphicsView* view = nullptr;

public slots:
    void OnTimer();
    void OnStartPlay();
    void OnBackwardFrame();
    void OnForwardFrame();
    void OnSetRepeat();
    void OnSplitAnimation();
    void OnDeleteAnimation();
    void OnDeleteVideoEditor();
    void OnSaveVideoFile();
    void OnSliderEvent(int value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SetPlayLook(bool playing);
    MainFrameBase* Frame() const;
    CaptureHost* Host() const;

    QWidget* mainWindow = nullptr;
    TitleBar* titleBar = nullptr;
    QGraphicsScene* scene = nullptr;
    QToolBar* toolBar = nullptr;
};

} // namespace Tessaly
