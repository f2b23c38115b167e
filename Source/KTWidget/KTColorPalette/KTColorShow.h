#pragma once
// Two colour samples: KTColorShow, a sunken panel that hands its colour out by drag and drop and
// takes dropped colours; KTColorLabel, a plain painted label.

#include <QColor>
#include <QFrame>
#include <QLabel>

class KTColorShow : public QFrame
{
    Q_OBJECT

public:
    explicit KTColorShow(QWidget* parent);

    QColor color = QColor(0, 0, 0);
    QColor droppedColor;
    bool dragArmed = false;
    QPoint pressPosition;

signals:
    void CurrentColorChanged(QColor color);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

namespace Tessaly {

class KTColorLabel : public QLabel
{
    Q_OBJECT

public:
    explicit KTColorLabel(QWidget* view);

    QColor color = QColor(0, 0, 0);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Tessaly
