// GLEW before any Qt OpenGL header.
#include <GL/glew.h>

#include "Tessalyne/ViewHostWidgets.h"

#include "Avatar/Avatar.h"
#include "Common/OpenGLVersion.h"
#include "Ingredient/Library.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Tessalyne/Tessalyne.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <memory>

namespace Tessaly {

View3DWidget::View3DWidget(const QSurfaceFormat& format, QWidget* parent, Tessalyne* mainWindow)
    : QOpenGLWidget(parent)
    , mainWindow(mainWindow)
{
    setFormat(format);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
}

View3DWidget::~View3DWidget() = default;

QSurfaceFormat View3DWidget::DefaultFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    return format;
}

bool View3DWidget::TestOpenGL()
{
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(DefaultFormat());
    if (QOpenGLContext* shared = QOpenGLContext::globalShareContext())
        context->setShareContext(shared);
    if (!context->create())
        return false;
    QOffscreenSurface surface;
    surface.setFormat(context->format());
    surface.create();
    if (!context->makeCurrent(&surface))
        return false;
    const bool ok = CheckOpenGLVersion();
    context->doneCurrent();
    return ok;
}

void View3DWidget::paintGL()
{
    float colour[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
    if (mainWindow)
        if (View3DBase* view = mainWindow->Get3DView())
            for (int i = 0; i < 3; ++i)
                colour[i] = view->backgroundColor[i];
    QOpenGLFunctions* gl = context()->functions();
    gl->glClearColor(colour[0], colour[1], colour[2], 1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The avatars through the view's camera, with their skeletons in x-ray.
    Avatar* avatar = TheLibrary().currentAvatar;
    if (!avatar || !avatar->avatarNode)
        return;
    static const bool glewReady = CheckOpenGLVersion();
    if (!glewReady)
        return;
    if (!avatarFramed) {
        camera.SetFrontView(3000.0f);
        avatarFramed = true;
    }
    const qreal ratio = devicePixelRatioF();
    camera.SetViewport(0, 0, int(width() * ratio), int(height() * ratio));
    camera.ApplyProjection(true);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    camera.ApplyView(false, false, true);
    glEnable(GL_DEPTH_TEST);
    avatar->avatarNode->Draw(0, nullptr);
    avatar->Draw(nullptr);
    glDisable(GL_SCISSOR_TEST);
}

DummyMainFrame::DummyMainFrame(QWidget* parent, Qt::WindowFlags flags, Tessalyne* mainWindow)
    : QMainWindow(parent, flags)
    , mainWindow(mainWindow)
{ }

void DummyMainFrame::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
    if (mainWindow)
        mainWindow->HandleKeyPress(event);
}

void DummyMainFrame::keyReleaseEvent(QKeyEvent* event)
{
    event->ignore();
    if (mainWindow)
        mainWindow->HandleKeyRelease(event);
}

void DummyMainFrame::contextMenuEvent(QContextMenuEvent* event)
{
    if (!mainWindow) {
        QMainWindow::contextMenuEvent(event);
        return;
    }
    if (g_workingMode == kPhysicalPropertyEmulatorMode)
        return;
    mainWindow->RefreshPanelToggleActions();
    QMenu menu;
    for (QAction* action : mainWindow->panelToggleActions)
        menu.addAction(action);
    if (!menu.isEmpty())
        menu.exec(event->globalPos());
}

QPoint GetWidgetGlobalCenter(const QWidget* widget)
{
    const QPoint global = widget->mapToGlobal(widget->pos());
    return QPoint(int(global.x() + widget->width() / 2.0), int(global.y() + widget->height() / 2.0));
}

} // namespace Tessaly
