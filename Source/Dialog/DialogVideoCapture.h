#pragma once
// The small dialog that records a turntable or free-view video of the 3D window: the size of the
// floated 3D window, the turn's direction and duration, the elapsed time and the record, pause and
// stop buttons.

#include "KTWidget/KTDialog.h"

#include <QRect>

class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QSpinBox;
class QToolButton;

class KTCustomDoubleSpinBox;

namespace Tessaly {

class CaptureHost;
class MainFrameBase;
class TitleBar;

class DialogVideoCapture : public KTDialog
{
    Q_OBJECT

public:
    enum Mode { kTurntable = 0, kFreeView = 1 };

    explicit DialogVideoCapture(QWidget* mainWindow);

    void ShowForCapture();
    void ApplyModeLayout();
    void SetViewBorder(bool dashed);
    void ShowElapsedTime(float seconds);
    void ResetAndHide();
    void AbandonCapture();
    void ResetState(bool forgetOwner);
    void SetIdleButtons(bool idle);
    // The picture of one digit of a number's text: its tens or its units.
    static QString DigitPixmap(const QString& number, bool tens);

    int mode = kTurntable;
    QRect dockRect;
    QRect currentSizeRect;
    bool dockFloatingOnRestore = false;
    bool counterClockwise = false;
    float duration = 3.0f;
    bool finishPending = false;

    QComboBox* sizeComboBox = nullptr;
    QSpinBox* widthSpinBox = nullptr;
    QSpinBox* heightSpinBox = nullptr;
    QComboBox* directionComboBox = nullptr;
    KTCustomDoubleSpinBox* durationSpinBox = nullptr;
    QToolButton* startBtn = nullptr;
    QToolButton* pauseBtn = nullptr;
    QToolButton* stopBtn = nullptr;
    QLabel* digitLabels[5] = {};
    TitleBar* titleBar = nullptr;

public slots:
    void OnChangeAvatarWindowSize(int index);
    void OnChangeAvatarWindowSizeTyped();
    void OnChangeTurnDirection(int index);
    void OnChangeDurationTime(double value);
    void OnStartRecording();
    void OnCancelRecording();
    void OnPauseRecording();
    void OnFinishRecord();
    void OnDeleteVideoObject();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ApplyViewRect(const QRect& rect);
    void PlaceAtScreenCorner();
    QRect ScreenGeometry() const;
    MainFrameBase* Frame() const;
    CaptureHost* Host() const;

    QWidget* mainWindow = nullptr;
    QFrame* sizeFrame = nullptr;
    QFrame* directionFrame = nullptr;
    QFrame* durationFrame = nullptr;
    QFrame* elapsedTitleFrame = nullptr;
    QFrame* elapsedFrame = nullptr;
    QFrame* buttonFrame = nullptr;
    QFrame* outerFrame = nullptr;
    QGridLayout* buttonGrid = nullptr;
};

} // namespace Tessaly
