#pragma once
// The 2D pattern window: a graphics scene that owns the pattern editor and hands it the window's
// mouse input, shown in a graphics view whose viewport is an OpenGL widget.

#include "Common/Vector.h"
#include "GuiBase/View2DBase.h"

#include <QGraphicsScene>
#include <QPointF>

#include <memory>

class QGraphicsView;
class QOpenGLWidget;

namespace Tessaly {

class MainFrameBase;
class PatternEditor;

class QtView2D : public QGraphicsScene, public View2DBase
{
    Q_OBJECT

public:
    // The graphics view is a child of host; frame may be null.
    QtView2D(MainFrameBase* frame, QWidget* host);
    ~QtView2D() override;

    void Repaint() override;
    void SetTimerRunning(bool on) override;

    // A press is a click until the pointer leaves this many pixels around the press position.
    static constexpr int kDragThreshold = 2;

    QGraphicsView* graphicsView = nullptr;
    QOpenGLWidget* viewport = nullptr;
    // A view pixel (y down) in pattern-window world coordinates.
    QPointF ToWorld(const QPointF& pixel) const;

    // The world window shown: centre and half extents in millimetres.
    QPointF worldCentre { 0.0, 0.0 };
    double worldHalfWidth = 1000.0;

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void RecordInputWords(QGraphicsSceneMouseEvent* event);
    // The event's position in view pixels and in world coordinates.
    QPointF ViewPixel(QGraphicsSceneMouseEvent* event) const;
    Vector2 WorldOf(QGraphicsSceneMouseEvent* event) const;
    void Finish();
    std::unique_ptr<PatternEditor> ownedEditor;
    QPointF lastScenePosition;
};

} // namespace Tessaly
