// GLEW before any Qt OpenGL header.
#include <GL/glew.h>

#include "Tessalyne/QtView2D.h"

#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "Tessalyne/ViewHostWidgets.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QOpenGLWidget>
#include <QPainter>
#include <QTimerEvent>

#include <cmath>

namespace Tessaly {

namespace {

// The button and modifier words of the views.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kMiddleButton = 4;
constexpr int kAutoPanIntervalMs = 15;

int buttonWord(Qt::MouseButtons buttons)
{
    int word = 0;
    if (buttons & Qt::LeftButton)
        word |= kLeftButton;
    if (buttons & Qt::RightButton)
        word |= kRightButton;
    if (buttons & Qt::MiddleButton)
        word |= kMiddleButton;
    return word;
}

} // namespace

QtView2D::QtView2D(MainFrameBase* mainFrame, QWidget* host)
    : ownedEditor(std::make_unique<PatternEditor>())
{
    frame = mainFrame;
    editor = ownedEditor.get();
    editor->mainFrame = mainFrame;
    graphicsView = new QGraphicsView(host);
    graphicsView->setObjectName(QStringLiteral("View2D"));
    graphicsView->setFrameShape(QFrame::NoFrame);
    graphicsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    graphicsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport = new QOpenGLWidget();
    viewport->setFormat(View3DWidget::DefaultFormat());
    viewport->setObjectName(QStringLiteral("View2DWidget"));
    graphicsView->setViewport(viewport);
    graphicsView->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    graphicsView->setScene(this);
    graphicsView->setMouseTracking(true);
    graphicsView->setFocusPolicy(Qt::StrongFocus);
}

QtView2D::~QtView2D()
{
    if (graphicsView)
        graphicsView->setScene(nullptr);
    if (TheLibrary().currentEditor == editor)
        TheLibrary().currentEditor = nullptr;
    editor = nullptr;
}

void QtView2D::Repaint()
{
    update(QRectF());
}

void QtView2D::SetTimerRunning(bool on)
{
    View2DBase::SetTimerRunning(on);
    if (on && autoPanTimerId == 0) {
        autoPanTimerId = startTimer(kAutoPanIntervalMs);
    } else if (!on && autoPanTimerId != 0) {
        killTimer(autoPanTimerId);
        autoPanTimerId = 0;
    }
}

void QtView2D::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != autoPanTimerId)
        return QGraphicsScene::timerEvent(event);
    if (!autoPanOn)
        SetTimerRunning(false);
}

void QtView2D::drawBackground(QPainter* painter, const QRectF&)
{
    if (!painter || !painter->device() || !viewport)
        return;
    const qreal ratio = viewport->devicePixelRatioF();
    viewWidth = int(viewport->width() * ratio);
    viewHeight = int(viewport->height() * ratio);
    painter->beginNativePainting();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glViewport(0, 0, viewWidth, viewHeight);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const double halfHeight = worldHalfWidth * double(std::max(1, viewHeight)) / double(std::max(1, viewWidth));
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(worldCentre.x() - worldHalfWidth, worldCentre.x() + worldHalfWidth, worldCentre.y() - halfHeight,
            worldCentre.y() + halfHeight, -1000.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    if (editor && !editor->ToolDraw())
        editor->Draw2D(float(2.0 * worldHalfWidth / std::max(1, viewWidth)));
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    painter->endNativePainting();
}

void QtView2D::RecordInputWords(QGraphicsSceneMouseEvent* event)
{
    Library& library = TheLibrary();
    library.mouseModifiers = int(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier));
    pressButtons = buttonWord(event->buttons());
}

QPointF QtView2D::ToWorld(const QPointF& pixel) const
{
    const double w = double(std::max(1, viewport ? viewport->width() : viewWidth));
    const double h = double(std::max(1, viewport ? viewport->height() : viewHeight));
    const double halfHeight = worldHalfWidth * h / w;
    return { (pixel.x() - w / 2.0) / (w / 2.0) * worldHalfWidth + worldCentre.x(),
             worldCentre.y() - (pixel.y() - h / 2.0) / (h / 2.0) * halfHeight };
}

QPointF QtView2D::ViewPixel(QGraphicsSceneMouseEvent* event) const
{
    return graphicsView ? QPointF(graphicsView->mapFromScene(event->scenePos())) : event->scenePos();
}

Vector2 QtView2D::WorldOf(QGraphicsSceneMouseEvent* event) const
{
    const QPointF world = ToWorld(ViewPixel(event));
    return { float(world.x()), float(world.y()) };
}

void QtView2D::Finish()
{
    Repaint();
    if (frame)
        if (View3DBase* view3D = frame->Get3DView())
            view3D->Repaint(false);
}

void QtView2D::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (frame)
        frame->FocusView2();
    QGraphicsScene::mousePressEvent(event);
    if (event->isAccepted())
        return;
    event->accept();
    if (!editor)
        return;
    pressNotMoved = true;
    RecordInputWords(event);
    lastScenePosition = event->scenePos();
    editor->dragActive = true;
    editor->panActive = false;
    editor->ToolMousePress(WorldOf(event), false, uint32_t(TheLibrary().mouseModifiers), cursorCode);
    Finish();
}

void QtView2D::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseDoubleClickEvent(event);
    if (event->isAccepted())
        return;
    event->accept();
    if (!editor)
        return;
    RecordInputWords(event);
    editor->ToolMousePress(WorldOf(event), true, uint32_t(TheLibrary().mouseModifiers), cursorCode);
    Finish();
}

void QtView2D::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseMoveEvent(event);
    if (event->isAccepted())
        return;
    event->accept();
    if (!editor)
        return;
    const QPointF position = event->scenePos();
    if (std::abs(position.x() - lastScenePosition.x()) < 1e-12 && std::abs(position.y() - lastScenePosition.y()) < 1e-12)
        return;
    if (pressNotMoved && (event->buttons() & Qt::LeftButton)) {
        const QPoint pressed = event->buttonDownScreenPos(Qt::LeftButton);
        const QPoint now = event->screenPos();
        if (std::abs(now.x() - pressed.x()) <= kDragThreshold && std::abs(now.y() - pressed.y()) <= kDragThreshold)
            return;
        pressNotMoved = false;
    }
    lastScenePosition = position;
    TheLibrary().mouseModifiers
        = int(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier));
    if (editor->dragActive && (event->buttons() & Qt::LeftButton))
        editor->panActive = true;
    bool repaint = false;
    if (editor->ToolMouseMove(WorldOf(event), event->buttons() != Qt::NoButton,
                              uint32_t(TheLibrary().mouseModifiers), cursorCode, repaint)) {
        if (repaint)
            Finish();
        return;
    }
    Repaint();
}

void QtView2D::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseReleaseEvent(event);
    if (event->isAccepted())
        return;
    event->accept();
    if (!editor)
        return;
    editor->dragActive = false;
    editor->panActive = false;
    editor->ToolMouseRelease(WorldOf(event));
    Finish();
}

} // namespace Tessaly
