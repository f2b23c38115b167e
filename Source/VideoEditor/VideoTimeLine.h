#pragma once
// The strip under the video preview: a ruler of frame numbers with the time pointer, one bar per
// clip, scrubbing, clip selection and the Split and Delete menus.

#include <QCursor>
#include <QPixmap>
#include <QWidget>

class QScrollBar;

namespace Tessaly {

class DialogPreviewWindow;

class VideoTimeLine : public QWidget
{
    Q_OBJECT

public:
    VideoTimeLine(DialogPreviewWindow* window, QWidget* parent);

    void UpdateScrollBar();
    // 0 none, 1 ruler or pointer, 3 a clip (its index in clip).
    int HitTest(int x, int y, int& clip) const;
    void SetTimeFromPosition(int x);

    int dragMode = 0;
    int rowHeight = 20;
    float leftTime = 0.0f;
    bool pressed = false;
    QScrollBar* scrollBar = nullptr;
    // Set false by tests so the menus are chosen without popping up.
    bool popUpMenus = true;
    QWidget* lastMenu = nullptr;

public slots:
    void OnHScrollChange(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    float Scale() const;

    DialogPreviewWindow* window = nullptr;
    QPoint pressPosition;
    int lastX = 0;
    float panStartTime = 0.0f;
    QPixmap pointerPicture;
    QCursor openHand;
    QCursor closedHand;
    QCursor pointerCursor;
};

} // namespace Tessaly
