// GLEW before any Qt OpenGL header.
#include <GL/glew.h>

#include "Tessalyne/ViewHostWidgets.h"

#include "Common/OpenGLVersion.h"
#include "Renderer/GraphicOptions.h"
#include "Ingredient/Library.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Tessalyne/Tessalyne.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <memory>

namespace Tessaly {

View3DWidget::View3DWidget(const QSurfaceFormat& format, QWidget* parent, Tessalyne* mainWindow, View3DBase* shown)
    : QOpenGLWidget(parent)
    , mainWindow(mainWindow)
    , ownView(shown ? nullptr : std::make_unique<View3DBase>())
    , view(shown ? shown : ownView.get())
    , camera(view->camera)
{
    setFormat(format);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
}

View3DWidget::~View3DWidget()
{
    if (ownView && context()) {
        makeCurrent();
        ownView->ReleaseGLResources();
        doneCurrent();
    }
}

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

bool View3DWidget::EnsureGL()
{
    // The extension loader and the capability report, once the first context is current.
    return InitializeGLExtensions() && GLEW_VERSION_1_3;
}

void View3DWidget::initializeGL()
{
    EnsureGL();
}

void View3DWidget::paintGL()
{
    if (!EnsureGL() || !view)
        return;
    const qreal ratio = devicePixelRatioF();
    view->DrawFrame(float(width() * ratio), float(height() * ratio));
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
