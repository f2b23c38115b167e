#pragma once
// The widgets that host the main window's views, and the container windows of the view areas.

#include "Ingredient/Camera.h"

#include <QMainWindow>
#include <QOpenGLWidget>
#include <QSurfaceFormat>

namespace Tessaly {

class Tessalyne;
class View3DBase;

// The OpenGL host of the 3D view. All hosts share one context (the application shares contexts).
class View3DWidget : public QOpenGLWidget
{
    Q_OBJECT

public:
    View3DWidget(const QSurfaceFormat& format, QWidget* parent, Tessalyne* mainWindow);
    ~View3DWidget() override;

    // The format every view host asks for: a compatibility profile for the fixed-function drawing.
    static QSurfaceFormat DefaultFormat();
    // The OpenGL version test on a throw-away context of the hosts' format, deleted right after.
    static bool TestOpenGL();

    Tessalyne* mainWindow = nullptr;
    // The view's camera; it frames the avatars from the front when they first appear.
    Camera camera;

protected:
    void paintGL() override;

private:
    bool avatarFramed = false;
};

// A container window of a view area: passes keys on to the main window and offers the panel
// toggles as its context menu.
class DummyMainFrame : public QMainWindow
{
    Q_OBJECT

public:
    DummyMainFrame(QWidget* parent, Qt::WindowFlags flags, Tessalyne* mainWindow);

    Tessalyne* mainWindow = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

// The widget's centre on the screen.
QPoint GetWidgetGlobalCenter(const QWidget* widget);

} // namespace Tessaly
