#pragma once
// The widgets that host the main window's views, and the container windows of the view areas.

#include "GuiBase/View3DBase.h"
#include "Ingredient/Camera.h"

#include <QMainWindow>
#include <QOpenGLWidget>
#include <QSurfaceFormat>

#include <memory>

namespace Tessaly {

class Tessalyne;
class View3DBase;

// The OpenGL viewport of the 3D view. All hosts share one context (the application shares
// contexts). Without a view of its own it draws a private one.
class View3DWidget : public QOpenGLWidget
{
    Q_OBJECT

public:
    View3DWidget(const QSurfaceFormat& format, QWidget* parent, Tessalyne* mainWindow, View3DBase* view = nullptr);
    ~View3DWidget() override;

    // GL set-up once the context exists: the extension loader, once per process. False when the
    // driver is too old.
    bool EnsureGL();

    // The format every view host asks for: a compatibility profile for the fixed-function drawing.
    static QSurfaceFormat DefaultFormat();
    // The OpenGL version test on a throw-away context of the hosts' format, deleted right after.
    static bool TestOpenGL();

    Tessalyne* mainWindow = nullptr;

private:
    std::unique_ptr<View3DBase> ownView;

public:
    // The view drawn here and its camera, which frames the avatars from the front at first.
    View3DBase* view = nullptr;
    Camera& camera;

protected:
    void initializeGL() override;
    void paintGL() override;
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
