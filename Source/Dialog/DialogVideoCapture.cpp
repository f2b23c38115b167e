#include "Dialog/DialogVideoCapture.h"

#include "Common/ColorAndStyleSheet.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/TitleBar.h"
#include "GuiBase/View3DBase.h"
#include "KTWidget/KTCustomDoubleSpinBox.h"
#include "KTWidget/KTMainDockWidget.h"
#include "KTWidget/KTOutterFrame.h"
#include "KTWidget/KTSubFrame.h"
#include "VideoEditor/CaptureHost.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace Tessaly {

namespace {

QString ButtonLook(const QString& name)
{
    return QStringLiteral(
               "QToolButton:hover {background-image:url(:/Tessalyne/Resources/Animation/%1_over.png); "
               "background-repeat:none;} QToolButton {background-color:transparent;background-image:url(:/Tessalyne/"
               "Resources/Animation/%1_none.png); background-repeat:none;} QToolButton:checked "
               "{background-color:transparent;background-image:url(:/Tessalyne/Resources/Animation/%1_on.png); "
               "background-repeat:none;} QToolButton:checked:hover "
               "{background-color:transparent;background-image:url(:/Tessalyne/Resources/Animation/%1_over.png); "
               "background-repeat:none;}")
        .arg(name);
}

const QString kRecordLook = ButtonLook(QStringLiteral("capture_01rec"));
const QString kPauseLook = ButtonLook(QStringLiteral("capture_01rec_pause"));
const QString kStopLook = ButtonLook(QStringLiteral("capture_01rec_stop"));
const QString kRestartLook = ButtonLook(QStringLiteral("capture_01rec_refresh"));

QString DigitPicture(const QString& digit)
{
    const QChar c = digit.isEmpty() ? QLatin1Char('9') : digit.front();
    const int value = c >= QLatin1Char('0') && c <= QLatin1Char('8') ? c.digitValue() : 9;
    return QStringLiteral(":/Tessalyne/Resources/Animation/ani_img_num_0%1.png").arg(value);
}

struct SizeChoice
{
    const char* text;
    int width, height;
};
const SizeChoice kSizeChoices[] = { { "Full Screen", 0, 0 },          { "Current Size", 0, 0 },
                                    { "702x1280 (9:16)", 702, 1280 }, { "460x854 (9:16)", 460, 854 },
                                    { "768x1024 (3:4)", 768, 1024 },  { "480x640 (3:4)", 480, 640 },
                                    { "Custom Size", 0, 0 } };

} // namespace

DialogVideoCapture::DialogVideoCapture(QWidget* parent)
    : KTDialog(parent)
{
    setObjectName(QStringLiteral("DialogVideoCapture"));
    setWindowTitle(tr("Video Capture"));
    resize(700, 144);
    setMaximumSize(700, 160);
    setSizeGripEnabled(true);
    setModal(false);
    auto* grid = new QGridLayout(this);
    outerFrame = new QFrame(this);
    outerFrame->setObjectName(QStringLiteral("frame_2"));
    ApplyOutterFrameStyle(outerFrame);
    grid->addWidget(outerFrame, 0, 0);
    auto* row = new QHBoxLayout(outerFrame);

    sizeFrame = new QFrame(outerFrame);
    sizeFrame->setObjectName(QStringLiteral("frame"));
    sizeFrame->setMaximumWidth(150);
    ApplySubFrameStyle(sizeFrame);
    auto* sizeLayout = new QVBoxLayout(sizeFrame);
    auto* sizeTitle = new QLabel(tr("Avatar Window size"), sizeFrame);
    sizeTitle->setMaximumHeight(20);
    sizeLayout->addWidget(sizeTitle);
    sizeComboBox = new QComboBox(sizeFrame);
    sizeComboBox->setObjectName(QStringLiteral("avatarSizeWindowComboBox"));
    for (const SizeChoice& choice : kSizeChoices)
        sizeComboBox->addItem(tr(choice.text));
    sizeLayout->addWidget(sizeComboBox);
    widthSpinBox = new QSpinBox(sizeFrame);
    widthSpinBox->setObjectName(QStringLiteral("widthSpinBox"));
    widthSpinBox->setRange(220, 9999);
    heightSpinBox = new QSpinBox(sizeFrame);
    heightSpinBox->setObjectName(QStringLiteral("heightSpinBox"));
    heightSpinBox->setRange(100, 9999);
    for (QSpinBox* box : { widthSpinBox, heightSpinBox }) {
        box->setSuffix(QStringLiteral("pixels"));
        box->setAlignment(Qt::AlignRight);
        sizeLayout->addWidget(box);
    }
    row->addWidget(sizeFrame);

    auto* turnColumn = new QVBoxLayout;
    directionFrame = new QFrame(outerFrame);
    directionFrame->setObjectName(QStringLiteral("frame_3"));
    directionFrame->setMaximumWidth(120);
    ApplySubFrameStyle(directionFrame);
    auto* directionLayout = new QVBoxLayout(directionFrame);
    directionLayout->addWidget(new QLabel(tr("Direction"), directionFrame));
    directionComboBox = new QComboBox(directionFrame);
    directionComboBox->setObjectName(QStringLiteral("directionComboBox"));
    directionComboBox->setMaximumWidth(80);
    directionComboBox->addItems({ tr("Clockwise"), tr("Counter-Clockwise") });
    directionLayout->addWidget(directionComboBox);
    durationFrame = new QFrame(outerFrame);
    durationFrame->setObjectName(QStringLiteral("frame_4"));
    durationFrame->setMaximumWidth(120);
    ApplySubFrameStyle(durationFrame);
    auto* durationLayout = new QVBoxLayout(durationFrame);
    durationLayout->addWidget(new QLabel(tr("Duration"), durationFrame));
    durationSpinBox = new KTCustomDoubleSpinBox(durationFrame);
    durationSpinBox->setObjectName(QStringLiteral("durationSpinBox"));
    durationSpinBox->setDecimals(1);
    durationSpinBox->setSuffix(QStringLiteral(" sec"));
    durationSpinBox->setAlignment(Qt::AlignRight);
    durationSpinBox->setRange(1.0, 12.0);
    durationLayout->addWidget(durationSpinBox);
    turnColumn->addWidget(directionFrame);
    turnColumn->addWidget(durationFrame);
    row->addLayout(turnColumn);

    auto* elapsedColumn = new QVBoxLayout;
    elapsedTitleFrame = new QFrame(outerFrame);
    elapsedTitleFrame->setObjectName(QStringLiteral("frame_5"));
    elapsedTitleFrame->setMaximumHeight(25);
    ApplySubFrameStyle(elapsedTitleFrame);
    (new QVBoxLayout(elapsedTitleFrame))->addWidget(new QLabel(tr("Duration"), elapsedTitleFrame));
    elapsedFrame = new QFrame(outerFrame);
    elapsedFrame->setObjectName(QStringLiteral("frame_6"));
    ApplySubFrameStyle(elapsedFrame);
    auto* digits = new QHBoxLayout(elapsedFrame);
    digits->setSpacing(2);
    const char* names[] = { "HourLabel", "Spacer_1", "MinLabel_1", "MinLabel_2", "Spacer_2", "SecondLabel_1",
                            "SecondLabel_2" };
    int digit = 0;
    for (const char* name : names) {
        auto* label = new QLabel(elapsedFrame);
        label->setObjectName(QLatin1String(name));
        const bool colon = QLatin1String(name).startsWith(QLatin1String("Spacer"));
        label->setPixmap(QPixmap(colon ? QStringLiteral(":/Tessalyne/Resources/Animation/ani_img_num_colon.png")
                                       : QStringLiteral(":/Tessalyne/Resources/Animation/ani_img_num_00.png")));
        label->adjustSize();
        if (!colon)
            digitLabels[digit++] = label;
        digits->addWidget(label);
    }
    digitLabels[0]->setMaximumWidth(30);
    elapsedColumn->addWidget(elapsedTitleFrame);
    elapsedColumn->addWidget(elapsedFrame);
    row->addLayout(elapsedColumn);

    buttonFrame = new QFrame(outerFrame);
    buttonFrame->setObjectName(QStringLiteral("frame_7"));
    buttonFrame->setMinimumWidth(100);
    ApplySubFrameStyle(buttonFrame);
    buttonGrid = new QGridLayout(buttonFrame);
    buttonGrid->setSpacing(2);
    buttonGrid->setContentsMargins(9, 9, 9, 9);
    auto makeButton = [&](const char* name, QSize iconSize, bool checkable, int column) {
        auto* button = new QToolButton(buttonFrame);
        button->setObjectName(QLatin1String(name));
        button->setIconSize(iconSize);
        button->setMinimumSize(iconSize);
        button->setCheckable(checkable);
        button->setMouseTracking(true);
        buttonGrid->addWidget(button, 0, column);
        return button;
    };
    startBtn = makeButton("startBtn", QSize(42, 43), true, 0);
    pauseBtn = makeButton("pauseBtn", QSize(43, 42), true, 1);
    stopBtn = makeButton("stopBtn", QSize(43, 42), false, 2);
    row->addWidget(buttonFrame);

    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    titleBar = new TitleBar(this, windowTitle(), true, false);
    grid->setMenuBar(titleBar);
    startBtn->setStyleSheet(kRecordLook);
    pauseBtn->setStyleSheet(kPauseLook);
    stopBtn->setStyleSheet(kStopLook);
    adjustSize();
    ResetState(true);
    mainWindow = parent;
    connect(sizeComboBox, &QComboBox::currentIndexChanged, this, &DialogVideoCapture::OnChangeAvatarWindowSize);
    connect(widthSpinBox, &QSpinBox::editingFinished, this, &DialogVideoCapture::OnChangeAvatarWindowSizeTyped);
    connect(heightSpinBox, &QSpinBox::editingFinished, this, &DialogVideoCapture::OnChangeAvatarWindowSizeTyped);
    connect(directionComboBox, &QComboBox::currentIndexChanged, this, &DialogVideoCapture::OnChangeTurnDirection);
    connect(durationSpinBox, &QDoubleSpinBox::valueChanged, this, &DialogVideoCapture::OnChangeDurationTime);
    connect(pauseBtn, &QToolButton::clicked, this, &DialogVideoCapture::OnPauseRecording);
    connect(stopBtn, &QToolButton::clicked, this, &DialogVideoCapture::OnFinishRecord);
}

MainFrameBase* DialogVideoCapture::Frame() const
{
    return dynamic_cast<MainFrameBase*>(mainWindow);
}

CaptureHost* DialogVideoCapture::Host() const
{
    return dynamic_cast<CaptureHost*>(mainWindow);
}

QRect DialogVideoCapture::ScreenGeometry() const
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    const int number = Host() ? Host()->GetScreenNumber() : 0;
    QScreen* screen = number >= 0 && number < screens.size() ? screens[number] : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

void DialogVideoCapture::SetViewBorder(bool dashed)
{
    QWidget* view = Host() ? Host()->Get3DViewWidget() : nullptr;
    if (!view)
        return;
    const QString colour = g_colorAndStyleSheet.KT_VIDEO_CAPTURE_HIGHLIGHT_COLOR.isEmpty()
        ? QStringLiteral("#FFFFFF")
        : g_colorAndStyleSheet.KT_VIDEO_CAPTURE_HIGHLIGHT_COLOR;
    view->setStyleSheet(dashed ? QStringLiteral("QWidget {border: 2px dot-dash %1;}").arg(colour)
                               : QStringLiteral("QWidget {border: none;} :focus {border: 2px solid %1;}").arg(colour));
}

void DialogVideoCapture::PlaceAtScreenCorner()
{
    adjustSize();
    const QList<QScreen*> screens = QGuiApplication::screens();
    const int number = Host() ? Host()->GetScreenNumber() : 0;
    QScreen* screen = number >= 0 && number < screens.size() ? screens[number] : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.right() + 1 - width(), area.bottom() + 1 - height());
}

void DialogVideoCapture::ApplyViewRect(const QRect& rect)
{
    KTMainDockWidget* dock = Host() ? Host()->Get3DViewDock() : nullptr;
    int extraWidth = 0;
    int extraHeight = 0;
    if (dock && dock->widget()) {
        extraWidth = dock->geometry().width() - dock->widget()->geometry().width();
        extraHeight = dock->geometry().height() - dock->widget()->geometry().height();
    }
    dockRect = QRect(QPoint(rect.left(), rect.top()), QPoint(rect.right() + extraWidth, rect.bottom() + extraHeight));
    const QSignalBlocker blockWidth(widthSpinBox);
    const QSignalBlocker blockHeight(heightSpinBox);
    widthSpinBox->setValue(rect.width());
    heightSpinBox->setValue(rect.height());
    if (dock) {
        dock->setMinimumSize(dockRect.size());
        dock->setMaximumSize(dockRect.size());
    }
}

void DialogVideoCapture::OnChangeAvatarWindowSize(int index)
{
    const QRect screen = ScreenGeometry();
    QRect target;
    if (index == 0) {
        target = screen;
    } else {
        int w = 0;
        int h = 0;
        if (index == 1) {
            w = currentSizeRect.width();
            h = currentSizeRect.height();
        } else if (index == 6) {
            w = widthSpinBox->value();
            h = heightSpinBox->value();
            const QSignalBlocker block(sizeComboBox);
            sizeComboBox->setCurrentIndex(6);
        } else if (index > 1 && index < 6) {
            w = kSizeChoices[index].width;
            h = kSizeChoices[index].height;
        }
        target = QRect(screen.topLeft(), QPoint(screen.left() + w - 1, screen.top() + h - 1));
    }
    ApplyViewRect(target);
    if (KTMainDockWidget* dock = Host() ? Host()->Get3DViewDock() : nullptr)
        dock->setGeometry(dockRect);
}

void DialogVideoCapture::OnChangeAvatarWindowSizeTyped()
{
    if (dockRect.width() == widthSpinBox->value() && dockRect.height() == heightSpinBox->value())
        return;
    const QRect screen = ScreenGeometry();
    const QRect target(screen.topLeft(), QPoint(screen.left() + widthSpinBox->value() - 1,
                                                screen.top() + heightSpinBox->value() - 1));
    {
        const QSignalBlocker block(sizeComboBox);
        sizeComboBox->setCurrentIndex(6);
    }
    ApplyViewRect(target);
    if (KTMainDockWidget* dock = Host() ? Host()->Get3DViewDock() : nullptr)
        dock->setGeometry(dockRect);
}

void DialogVideoCapture::OnChangeTurnDirection(int index)
{
    counterClockwise = index != 0;
}

void DialogVideoCapture::OnChangeDurationTime(double value)
{
    duration = float(value);
}

void DialogVideoCapture::ShowForCapture()
{
    adjustSize();
    KTMainDockWidget* dock = Host() ? Host()->Get3DViewDock() : nullptr;
    if (dock) {
        dock->showNormal();
        if (MainFrameBase* frame = Frame(); frame && frame->Get3DView())
            frame->Get3DView()->Repaint(false);
        if (dock->titleBar) {
            dock->titleBar->floating = true;
            dock->setFloating(true);
            for (QWidget* button : { static_cast<QWidget*>(dock->titleBar->floatingButton),
                                     static_cast<QWidget*>(dock->titleBar->maxButton),
                                     static_cast<QWidget*>(dock->titleBar->closeButton) })
                if (button)
                    button->hide();
            dock->titleBar->doubleClickToggle = false;
        }
        dock->setAllowedAreas(Qt::NoDockWidgetArea);
    }
    const QRect screen = ScreenGeometry();
    widthSpinBox->setMaximum(screen.width());
    heightSpinBox->setMaximum(screen.height());
    OnChangeAvatarWindowSize(sizeComboBox->currentIndex());
    PlaceAtScreenCorner();
    show();
}

void DialogVideoCapture::ApplyModeLayout()
{
    if (mode == kTurntable) {
        titleBar->titleLabel->setText(tr("Turntable Video Capture"));
        sizeFrame->show();
        directionFrame->show();
        durationFrame->show();
        buttonGrid->removeWidget(pauseBtn);
        buttonGrid->removeWidget(stopBtn);
        pauseBtn->hide();
        stopBtn->hide();
        buttonGrid->addWidget(startBtn, 0, 0);
    } else {
        titleBar->titleLabel->setText(QStringLiteral("Free-View Video Capture"));
        sizeFrame->show();
        directionFrame->hide();
        durationFrame->hide();
        buttonGrid->addWidget(startBtn, 0, 0);
        buttonGrid->addWidget(pauseBtn, 0, 1);
        buttonGrid->addWidget(stopBtn, 0, 2);
        startBtn->show();
        pauseBtn->show();
        stopBtn->show();
    }
    outerFrame->adjustSize();
    buttonFrame->adjustSize();
    adjustSize();
}

void DialogVideoCapture::OnStartRecording()
{
    if (MainFrameBase* frame = Frame())
        frame->SetIconPanelState(false);
    if (CaptureHost* host = Host()) {
        if (mode == kFreeView)
            host->CreateFreeViewRecorder(dockRect);
        else
            host->CreateTurntableRecorder(dockRect, std::trunc(duration), counterClockwise);
        // Without a recording (the reason was reported) the dialog stays ready for another try.
        if (!host->GetVideoRecorder()) {
            if (MainFrameBase* frame = Frame())
                frame->SetIconPanelState(true);
            const QSignalBlocker block(startBtn);
            startBtn->setChecked(false);
            return;
        }
    }
    ApplyModeLayout();
    sizeFrame->hide();
    directionFrame->hide();
    durationFrame->hide();
    elapsedTitleFrame->show();
    elapsedFrame->show();
    adjustSize();
    SetViewBorder(false);
    if (CaptureHost* host = Host())
        host->SetRecording(true);
    SetIdleButtons(false);
}

void DialogVideoCapture::OnCancelRecording()
{
    ApplyModeLayout();
    if (MainFrameBase* frame = Frame())
        frame->SetIconPanelState(true);
    if (CaptureHost* host = Host()) {
        host->SetRecording(false);
        host->DeleteVideoRecorder();
    }
    SetViewBorder(true);
    SetIdleButtons(true);
    PlaceAtScreenCorner();
    update();
}

void DialogVideoCapture::OnPauseRecording()
{
    if (CaptureHost* host = Host())
        host->SetRecording(!pauseBtn->isChecked());
}

void DialogVideoCapture::OnFinishRecord()
{
    if (CaptureHost* host = Host())
        host->StopRecording();
}

void DialogVideoCapture::OnDeleteVideoObject()
{
    if (CaptureHost* host = Host()) {
        host->SetRecording(false);
        host->DeleteVideoRecorder();
    }
}

QString DialogVideoCapture::DigitPixmap(const QString& number, bool tens)
{
    if (number.size() == 2)
        return DigitPicture(tens ? number.left(1) : number.right(1));
    if (number.size() == 1)
        return DigitPicture(tens ? QStringLiteral("0") : number);
    return DigitPicture(QString());
}

void DialogVideoCapture::ShowElapsedTime(float seconds)
{
    const long long whole = QString::number(double(seconds), 'f', 2).split(QLatin1Char('.')).value(0).toLongLong();
    const QString hours = QString::number(whole / 3600);
    const QString minutes = QString::number(whole % 3600 / 60);
    const QString secs = QString::number(whole % 60);
    const QString pictures[5] = { DigitPixmap(hours, true), DigitPixmap(minutes, true), DigitPixmap(minutes, false),
                                  DigitPixmap(secs, true), DigitPixmap(secs, false) };
    for (int i = 0; i < 5; ++i) {
        digitLabels[i]->setPixmap(QPixmap(pictures[i]));
        digitLabels[i]->setProperty("digitPicture", pictures[i]);
    }
    adjustSize();
    update();
}

void DialogVideoCapture::ResetState(bool forgetOwner)
{
    if (forgetOwner) {
        mainWindow = nullptr;
        mode = kTurntable;
    }
    finishPending = false;
    dockFloatingOnRestore = false;
    counterClockwise = false;
    {
        const QSignalBlocker block(directionComboBox);
        directionComboBox->setCurrentIndex(0);
    }
    duration = 3.0f;
    {
        const QSignalBlocker block(durationSpinBox);
        durationSpinBox->setValue(3.0);
    }
    const QSignalBlocker blockStart(startBtn);
    const QSignalBlocker blockPause(pauseBtn);
    startBtn->setChecked(false);
    pauseBtn->setChecked(false);
    SetIdleButtons(true);
}

void DialogVideoCapture::SetIdleButtons(bool idle)
{
    disconnect(startBtn, &QToolButton::clicked, this, nullptr);
    if (idle) {
        startBtn->setStyleSheet(kRecordLook);
        connect(startBtn, &QToolButton::clicked, this, &DialogVideoCapture::OnStartRecording);
    } else {
        startBtn->setStyleSheet(kRestartLook);
        connect(startBtn, &QToolButton::clicked, this, &DialogVideoCapture::OnCancelRecording);
    }
    {
        const QSignalBlocker block(pauseBtn);
        pauseBtn->setChecked(false);
    }
    pauseBtn->setEnabled(!idle);
    stopBtn->setEnabled(!idle);
    update();
}

void DialogVideoCapture::ResetAndHide()
{
    ResetState(false);
    SetViewBorder(false);
    hide();
}

// Escape and closing stop a recording, drop what was recorded and give the view back.
void DialogVideoCapture::AbandonCapture()
{
    ResetAndHide();
    if (CaptureHost* host = Host()) {
        host->SetRecording(false);
        host->DeleteVideoRecorder();
        host->RestoreViewAfterCapture();
    }
    if (MainFrameBase* frame = Frame())
        frame->SetIconPanelState(true);
}

void DialogVideoCapture::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        AbandonCapture();
    KTDialog::keyPressEvent(event);
}

void DialogVideoCapture::closeEvent(QCloseEvent* event)
{
    AbandonCapture();
    KTDialog::closeEvent(event);
}

} // namespace Tessaly
