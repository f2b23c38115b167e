// GLEW before any Qt OpenGL header.
#include <GL/glew.h>

#include "Tessalyne/QtView3D.h"

#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Library.h"
#include "Tessalyne/ViewHostWidgets.h"

#include <QGraphicsView>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPainter>

namespace Tessaly {

QtView3D::QtView3D(MainFrameBase* frame, QWidget* host, const QSurfaceFormat& format)
{
    mainFrame = frame;
    if (frame)
        SetMainFrame(frame);
    graphicsView = new QGraphicsView(host);
    graphicsView->setObjectName(QStringLiteral("View3D"));
    graphicsView->setFrameShape(QFrame::NoFrame);
    graphicsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    graphicsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport = new View3DWidget(format, nullptr, nullptr, this);
    viewport->setObjectName(QStringLiteral("View3DWidget"));
    graphicsView->setViewport(viewport);
    graphicsView->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    graphicsView->setScene(this);
    graphicsView->setMouseTracking(true);
    graphicsView->setFocusPolicy(Qt::StrongFocus);
    graphicsView->setAcceptDrops(true);
}

QtView3D::~QtView3D()
{
    SetTimerRunning(false);
    // The programs go while their context is still there.
    if (viewport && viewport->context()) {
        viewport->makeCurrent();
        ReleaseGLResources();
        viewport->doneCurrent();
    }
    if (mainFrame && g_mainFrame == mainFrame)
        SetMainFrame(nullptr);
    if (graphicsView)
        graphicsView->setScene(nullptr);
}

bool QtView3D::MakeCurrent()
{
    if (!viewport || !viewport->context())
        return false;
    viewport->makeCurrent();
    return QOpenGLContext::currentContext() == viewport->context();
}

void QtView3D::Repaint(bool)
{
    if (viewport)
        viewport->update();
}

QOpenGLWidget* QtView3D::GetGLWidget()
{
    return viewport;
}

QImage QtView3D::GrabFrame()
{
    return viewport ? viewport->grabFramebuffer() : QImage();
}

void QtView3D::drawBackground(QPainter* painter, const QRectF&)
{
    if (!painter || !painter->device() || !viewport || !viewport->EnsureGL())
        return;
    const qreal ratio = viewport->devicePixelRatioF();
    painter->beginNativePainting();
    const int64_t start = TheLibrary().ReadCounter();
    DrawFrame(float(viewport->width() * ratio), float(viewport->height() * ratio));
    drawTime = double(TheLibrary().ReadCounter() - start) / double(std::max<int64_t>(1, tickClock.frequency));
    painter->endNativePainting();
    if (showWindowSize) {
        painter->setPen(QColor(255, 0, 0, 255));
        painter->drawText(QRectF(viewWidth / 2, viewHeight - 20, 40, 20), Qt::AlignCenter, QString::number(viewWidth));
        painter->drawText(QRectF(viewWidth - 40, viewHeight / 2, 40, 20), Qt::AlignCenter,
                          QString::number(viewHeight));
    }
}

void QtView3D::drawForeground(QPainter* painter, const QRectF& rect)
{
    QGraphicsScene::drawForeground(painter, rect);
    SwapBuffers();
}

} // namespace Tessaly
