// GLEW before any Qt OpenGL header.
#include <GL/glew.h>

#include "Tessalyne/QtView3D.h"

#include "Cloth/ClothController.h"
#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Action/AvatarWindowAction.h"
#include "Ingredient/InputBindings.h"
#include "Ingredient/Library.h"
#include "Tessalyne/ViewHostWidgets.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPixmap>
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
    SetAction(0);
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
        painter->drawText(QRectF(View3DBase::width / 2, View3DBase::height - 20, 40, 20), Qt::AlignCenter,
                          QString::number(View3DBase::width));
        painter->drawText(QRectF(View3DBase::width - 40, View3DBase::height / 2, 40, 20), Qt::AlignCenter,
                          QString::number(View3DBase::height));
    }
}

namespace {

int ButtonWord(Qt::MouseButtons buttons)
{
    int word = 0;
    if (buttons & Qt::LeftButton)
        word |= kInputLeft;
    if (buttons & Qt::RightButton)
        word |= kInputRight;
    if (buttons & Qt::MiddleButton)
        word |= kInputMiddle;
    return word;
}

int ModifierWord(Qt::KeyboardModifiers modifiers)
{
    return int(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

QCursor ImageCursor(const char* name, int x = 0, int y = 0)
{
    const QPixmap pixmap(QStringLiteral(":/Tessalyne/Resources/Cursors/") + QLatin1String(name));
    return pixmap.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(pixmap, x, y);
}

} // namespace

QCursor QtView3D::CursorForId(int32_t id, bool simulating, bool leftDown)
{
    static const char* const selection[] = { "3D_Selection_Box", "3D_Selection_Lasso", "3D_Selection_Point" };
    static const char* const suffixes[] = { ".png", "_Plus.png", "_Minus.png", "_PlusMinus.png" };
    static const char* const tools[] = { "3D_Button_Edit.png", "3D_Button.png",        "3D_Button_Hole.png",
                                         "3D_Button_Lock.png", "3D_AvatarTape_Edit.png", "3D_AvatarTape_Circum.png",
                                         "3D_AvatarTape_Height.png", "3D_BasicLine.png", "3D_BasicLine_Edit.png",
                                         "3D_Glue.png",        "3D_Fold.png" };
    static const char* const measures[] = { "3D_Measure.png",
                                            "3D_Measure_Circum_Basic.png",
                                            "3D_Measure_Circum_Surface.png",
                                            "3D_Measure_Linear_Basic.png",
                                            "3D_Measure_Linear_Surface.png",
                                            "3D_Measure_Linear_Height.png" };
    static const char* const later[]
        = { "3D_Press.png",       "3D_Piping.png",       "3D_Piping.png",   "3D_Tack_Edit.png",
            "3D_Tack_Pattern.png", "3D_Tack_Avatar.png", "3D_AddLinePin.png" };
    switch (id) {
    case Cursor3D::Pan:
        return ImageCursor("3D_Pan.png");
    case Cursor3D::Zoom:
        return ImageCursor("3D_Zoom.png");
    case Cursor3D::Rotate:
        return ImageCursor("3D_Rotate.png", 10, 14);
    case Cursor3D::ObjectTransform:
        return ImageCursor("3D_Obj_Transform.png");
    case Cursor3D::ResizeDiagonalUp:
        return QCursor(Qt::SizeBDiagCursor);
    case Cursor3D::ResizeVertical:
        return QCursor(Qt::SizeVerCursor);
    case Cursor3D::ResizeDiagonalDown:
        return QCursor(Qt::SizeFDiagCursor);
    case Cursor3D::ResizeHorizontal:
        return QCursor(Qt::SizeHorCursor);
    case Cursor3D::MoveAll:
        return simulating ? ImageCursor("3D_Simulation_On.png", 6, 11) : QCursor(Qt::SizeAllCursor);
    case Cursor3D::TextureSelect:
        return ImageCursor("Common_Texture_Sel.png");
    case Cursor3D::Selvage:
        return ImageCursor("Common_Selvage.png");
    case Cursor3D::MoveObject:
        if (simulating)
            return leftDown ? ImageCursor("3D_Simulation_On.png") : ImageCursor("3D_Simulation_Off.png");
        return ImageCursor("3D_Obj_Transform.png");
    case Cursor3D::Blank:
        return QCursor(Qt::BlankCursor);
    default:
        break;
    }
    if (id >= 36 && id <= 41)
        return ImageCursor(measures[id - 36]);
    if (id >= 44 && id <= 67) {
        const int k = id - 44;
        const QString name = QString::fromLatin1(selection[(k % 12) / 4]).replace(
                                 QStringLiteral("Selection"), k >= 12 ? QStringLiteral("Pinning") : QStringLiteral("Selection"))
            + QLatin1String(suffixes[k % 4]);
        return ImageCursor(name.toLatin1().constData());
    }
    if (id >= 68 && id <= 78)
        return id == 78 ? ImageCursor(tools[id - 68], 6, 11) : ImageCursor(tools[id - 68]);
    if (id >= 103 && id <= 109)
        return ImageCursor(later[id - 103], 6, 11);
    return ImageCursor("3D_Point.png", 2, 0);
}

void QtView3D::UpdateCursor()
{
    if (!graphicsView || !graphicsView->viewport())
        return;
    ClothController* cloth = TheLibrary().currentClothController;
    graphicsView->viewport()->setCursor(CursorForId(cursorId, cloth && cloth->IsActive(), leftDown));
}

void QtView3D::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    const QPointF p = graphicsView ? QPointF(graphicsView->mapFromScene(event->scenePos())) : event->scenePos();
    HandleMousePress(Vector2 { float(p.x()), float(p.y()) },
                     Vector2 { float(event->screenPos().x()), float(event->screenPos().y()) },
                     ButtonWord(event->buttons()), ModifierWord(event->modifiers()), false);
}

void QtView3D::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    const QPointF p = graphicsView ? QPointF(graphicsView->mapFromScene(event->scenePos())) : event->scenePos();
    HandleMousePress(Vector2 { float(p.x()), float(p.y()) },
                     Vector2 { float(event->screenPos().x()), float(event->screenPos().y()) },
                     ButtonWord(event->buttons()), ModifierWord(event->modifiers()), true);
}

void QtView3D::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    const QPointF p = graphicsView ? QPointF(graphicsView->mapFromScene(event->scenePos())) : event->scenePos();
    HandleMouseMove(Vector2 { float(p.x()), float(p.y()) }, ButtonWord(event->buttons()),
                    ModifierWord(event->modifiers()));
}

void QtView3D::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    const QPointF p = graphicsView ? QPointF(graphicsView->mapFromScene(event->scenePos())) : event->scenePos();
    HandleMouseRelease(Vector2 { float(p.x()), float(p.y()) },
                       Vector2 { float(event->screenPos().x()), float(event->screenPos().y()) },
                       ButtonWord(event->button()), ModifierWord(event->modifiers()));
}

void QtView3D::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    event->accept();
    HandleWheel(float(event->delta()));
}

void QtView3D::keyPressEvent(QKeyEvent* event)
{
    if (!HandleKeyPress(*event))
        QGraphicsScene::keyPressEvent(event);
}

void QtView3D::keyReleaseEvent(QKeyEvent* event)
{
    HandleKeyRelease(*event);
    QGraphicsScene::keyReleaseEvent(event);
}

void QtView3D::drawForeground(QPainter* painter, const QRectF& rect)
{
    QGraphicsScene::drawForeground(painter, rect);
    SwapBuffers();
}

} // namespace Tessaly
