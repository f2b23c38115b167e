#include "KTWidget/KTColorPalette/KTColorShow.h"

#include "Common/ProgramMode.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

KTColorShow::KTColorShow(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAcceptDrops(true);
    setObjectName(QStringLiteral("customColorView"));
}

void KTColorShow::mousePressEvent(QMouseEvent* event)
{
    QFrame::mousePressEvent(event);
    dragArmed = true;
    pressPosition = event->position().toPoint();
    emit CurrentColorChanged(color);
}

void KTColorShow::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragArmed)
        return;
    if ((pressPosition - event->position().toPoint()).manhattanLength() <= QApplication::startDragDistance())
        return;
    if (!Tessaly::DragDropEnabled)
        return;
    auto* mime = new QMimeData;
    mime->setColorData(color);
    QPixmap picture(30, 20);
    picture.fill(color);
    QPainter painter(&picture);
    painter.drawRect(0, 0, 29, 19);
    painter.end();
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(picture);
    dragArmed = false;
    drag->exec(Qt::CopyAction);
}

void KTColorShow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    drawFrame(&painter);
    painter.fillRect(contentsRect() & event->rect(), color);
}

void KTColorShow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!Tessaly::DragDropEnabled)
        return;
    if (qvariant_cast<QColor>(event->mimeData()->colorData()).isValid())
        event->accept();
    else
        event->ignore();
}

void KTColorShow::dropEvent(QDropEvent* event)
{
    if (!Tessaly::DragDropEnabled)
        return;
    droppedColor = qvariant_cast<QColor>(event->mimeData()->colorData());
    if (droppedColor.isValid()) {
        color = droppedColor;
        update();
        event->accept();
    } else {
        event->ignore();
    }
}

namespace Tessaly {

KTColorLabel::KTColorLabel(QWidget*)
    : QLabel(nullptr)
{
}

void KTColorLabel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    drawFrame(&painter);
    painter.fillRect(contentsRect() & event->rect(), color);
}

} // namespace Tessaly
