#pragma once
// The 3D window: a graphics scene that is the 3D view, shown in a graphics view whose viewport is
// the OpenGL widget. Every frame is drawn as the scene's background; the 1 ms tick steps the
// simulation once per drawn frame.

#include "GuiBase/View3DBase.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QSurfaceFormat>

class QGraphicsView;

namespace Tessaly {

class MainFrameBase;
class View3DWidget;

class QtView3D : public QGraphicsScene, public View3DBase
{
    Q_OBJECT

public:
    // Publishes the frame as the main frame (none: none). The graphics view is a child of host.
    QtView3D(MainFrameBase* frame, QWidget* host, const QSurfaceFormat& format);
    ~QtView3D() override;

    bool MakeCurrent() override;
    void Repaint(bool force) override;
    // Shows the cursor of the view's cursor id.
    void UpdateCursor() override;
    // The cursor shown for a 3D cursor id.
    static QCursor CursorForId(int32_t id, bool simulating, bool leftDown);
    QOpenGLWidget* GetGLWidget() override;
    // The viewport's picture as drawn by a fresh frame.
    QImage GrabFrame();

    QGraphicsView* graphicsView = nullptr;
    View3DWidget* viewport = nullptr;
    // Draws the width and height of the window over the frame.
    bool showWindowSize = false;

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

} // namespace Tessaly
