#include "VideoEditor/VideoTimeLine.h"

#include "Dialog/DialogPreviewWindow.h"
#include "Ingredient/Library.h"
#include "VideoEditor/VideoEditor.h"

#include <QGridLayout>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace Tessaly {

namespace {

int Round(float value)
{
    return int(std::floor(value + 0.5f));
}

float StepTime()
{
    return std::max(0.001f, TheLibrary().simulationProperties.stepTime);
}

} // namespace

VideoTimeLine::VideoTimeLine(DialogPreviewWindow* owner, QWidget* parent)
    : QWidget(parent)
    , window(owner)
{
    setStyleSheet(QStringLiteral("border:none"));
    leftTime = 5.0f / Scale();
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), 0, 0);
    scrollBar = new QScrollBar(Qt::Horizontal, this);
    scrollBar->setPageStep(800);
    layout->addWidget(scrollBar, 1, 0);
    connect(scrollBar, &QScrollBar::sliderMoved, this, &VideoTimeLine::OnHScrollChange);
    pointerPicture = QPixmap(QStringLiteral(":/Tessalyne/Resources/Animation/ani_img_pointer.png"));
    openHand = QCursor(QPixmap(QStringLiteral(":/Tessalyne/Resources/Cursors/Hand_Unfold.png")), 0, 0);
    closedHand = QCursor(QPixmap(QStringLiteral(":/Tessalyne/Resources/Cursors/Hand_Fold.png")), 0, 0);
    pointerCursor = QCursor(QPixmap(QStringLiteral(":/Tessalyne/Resources/Cursors/Ani_Timline_Point.png")), 0, 0);
    setMinimumHeight(150);
    setMaximumHeight(200);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    setMouseTracking(true);
}

float VideoTimeLine::Scale() const
{
    return window ? window->scale : 960.0f;
}

void VideoTimeLine::OnHScrollChange(int value)
{
    leftTime = float(value) / Scale();
    update();
}

void VideoTimeLine::paintEvent(QPaintEvent*)
{
    VideoEditor* editor = window ? window->editor.get() : nullptr;
    if (!editor)
        return;
    const float scale = Scale();
    QPainter painter(this);
    const int shift = Round(leftTime * scale);
    painter.translate(-shift, 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(45, 45, 45));
    painter.drawRect(shift, 0, width(), height());
    QLinearGradient gradient(0, 0, 0, 19);
    gradient.setColorAt(0.0, QColor(86, 86, 86));
    gradient.setColorAt(0.2, QColor(110, 110, 110));
    gradient.setColorAt(1.0, QColor(75, 75, 75));
    painter.setBrush(gradient);
    painter.drawRect(shift, 0, width(), 18);

    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    QFont font = painter.font();
    font.setPointSize(8);
    painter.setFont(font);
    const float step = StepTime();
    const float w = step * scale;
    for (int n = int(std::floor(leftTime / step)); float(n) < float(width()) / w + leftTime / step; ++n) {
        if (w >= 2.0f)
            painter.drawLine(QPointF(w * n, 18), QPointF(w * n, 15));
        painter.drawText(QPointF(w * n - 1, 11), QString::number(n));
    }
    painter.setPen(Qt::NoPen);
    const std::vector<VideoObject*> clips = editor->GetClips();
    for (size_t i = 0; i < clips.size(); ++i) {
        const int y = int(i + 1) * rowHeight;
        painter.setBrush(QColor(55, 55, 55));
        painter.drawRect(shift, y, width(), 19);
        const float first = clips[i]->frameTimes.empty() ? 0.0f : clips[i]->frameTimes.front();
        const float last = clips[i]->frameTimes.empty() ? 0.0f : clips[i]->frameTimes.back();
        painter.setBrush(clips[i]->selected ? QColor(219, 219, 0) : QColor(219, 219, 219));
        painter.drawRect(Round(scale * first), y, Round((last - first) * scale), 19);
    }
    float current = std::min(editor->currentTime, editor->endTime);
    if (current == 0.0f)
        current = 0.005f;
    const int x = Round(current * scale);
    painter.drawPixmap(x - pointerPicture.width() / 2, 0, pointerPicture);
    painter.setPen(QColor(255, 0, 0));
    painter.drawLine(x, pointerPicture.height(), x, height());
}

int VideoTimeLine::HitTest(int x, int y, int& clip) const
{
    clip = -1;
    VideoEditor* editor = window ? window->editor.get() : nullptr;
    if (!editor)
        return 0;
    const float scale = Scale();
    const int pointerX = Round((editor->currentTime - leftTime) * scale);
    if ((std::abs(x - pointerX) <= pointerPicture.width() / 2 && y <= 18) || (y >= 0 && y <= 20))
        return 1;
    const std::vector<VideoObject*> clips = editor->GetClips();
    for (int i = int(clips.size()) - 1; i >= 0; --i) {
        const float first = clips[size_t(i)]->frameTimes.empty() ? 0.0f : clips[size_t(i)]->frameTimes.front();
        const float last = clips[size_t(i)]->GetEndTime();
        const int top = (i + 1) * rowHeight;
        if (Round((first - leftTime) * scale) <= x && x <= Round((last - leftTime) * scale) && y >= top
            && y <= top + rowHeight) {
            clip = i;
            return 3;
        }
    }
    return 0;
}

void VideoTimeLine::SetTimeFromPosition(int x)
{
    VideoEditor* editor = window ? window->editor.get() : nullptr;
    if (!editor)
        return;
    const float t = std::max(float(x) / Scale() + leftTime, 0.0f);
    const float f = 1.0f / float(kVideoFrameRate);
    const float lower = std::floor(t / f) * f;
    const float upper = (std::floor(t / f) + 1.0f) * f;
    editor->SetCurrentTime(t - lower < upper - t ? lower : upper);
    update();
}

void VideoTimeLine::mousePressEvent(QMouseEvent* event)
{
    VideoEditor* editor = window ? window->editor.get() : nullptr;
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        if (editor)
            editor->DeselectAll();
        int clip = -1;
        dragMode = HitTest(position.x(), position.y(), clip);
        if (dragMode == 1)
            SetTimeFromPosition(position.x());
        else if (dragMode == 3 && editor && editor->GetClip(clip))
            editor->GetClip(clip)->selected = true;
    } else if (event->button() == Qt::MiddleButton) {
        setCursor(QCursor(QPixmap(QStringLiteral(":/Tessalyne/Resources/Cursors/3d_PAN.png")), 0, 0));
        panStartTime = leftTime;
        dragMode = 2;
    }
    pressPosition = position;
    pressed = true;
    if (dragMode == 3)
        setCursor(closedHand);
    update();
}

void VideoTimeLine::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (dragMode == 1)
        SetTimeFromPosition(position.x());
    else
        setCursor(pointerCursor);
    if (!pressed) {
        int clip = -1;
        setCursor(HitTest(position.x(), position.y(), clip) == 3 ? openHand : pointerCursor);
    }
    lastX = position.x();
    update();
}

void VideoTimeLine::mouseReleaseEvent(QMouseEvent* event)
{
    setCursor(pointerCursor);
    lastMenu = nullptr;
    if (event->button() == Qt::RightButton && window) {
        QMenu* menu = dragMode == 1 ? window->splitMenu : dragMode == 3 ? window->deleteMenu : nullptr;
        lastMenu = menu;
        if (menu && popUpMenus)
            menu->popup(event->globalPosition().toPoint());
    }
    dragMode = 0;
    pressed = false;
}

void VideoTimeLine::UpdateScrollBar()
{
    VideoEditor* editor = window ? window->editor.get() : nullptr;
    if (!editor)
        return;
    const float scale = Scale();
    editor->currentTime = std::min(editor->currentTime, editor->endTime);
    const int length = Round(scale * editor->endTime);
    const int w = width();
    if (editor->endTime != 0.0f && length > w) {
        scrollBar->setRange(0, int(float(length - w) + scale / 3.0f + 2.0f));
    } else {
        const int maximum = int(float(Round((2.0f * editor->currentTime - leftTime) * scale) - w) + scale / 3.0f);
        scrollBar->setRange(0, std::max(0, maximum));
    }
    scrollBar->setValue(Round(scale * leftTime));
}

} // namespace Tessaly
