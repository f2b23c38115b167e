#pragma once
// The 2D pattern window: a graphics scene that owns the pattern editor and hands it the window's
// mouse input, shown in a graphics view whose viewport is an OpenGL widget.

#include "Common/Vector.h"
#include "GuiBase/View2DBase.h"

#include <QGraphicsScene>
#include <QOpenGLWidget>
#include <QPointF>

#include <memory>

class QGraphicsView;

namespace Tessaly {

class MainFrameBase;
class PatternEditor;

class QtView2D;

// The 2D view's OpenGL viewport; a grab of its frame buffer draws the pattern window as the view does.
class View2DWidget : public QOpenGLWidget
{
public:
    explicit View2DWidget(QtView2D* owner);

protected:
    void paintGL() override;

private:
    QtView2D* owner = nullptr;
};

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
    // A point of the scene in the pattern plane (millimetres), through the editor's 2D camera.
    Vector2 ToWorld(const QPointF& scenePosition) const;
    // The view shows the cursor of the id the editor handed back: 5 to 8 the size cursors, any
    // other the arrow.
    void ApplyCursor(int32_t id);

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void RecordInputWords(QGraphicsSceneMouseEvent* event);
    void Finish();
    std::unique_ptr<PatternEditor> ownedEditor;
    QPointF lastScenePosition;
};

} // namespace Tessaly
