// GLEW before any Qt OpenGL header.
#include <GL/glew.h>

#include "Tessalyne/QtView2D.h"

#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "Renderer/GraphicOptions.h"
#include "Tessalyne/ViewHostWidgets.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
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
    viewport = new View2DWidget(this);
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
    if (editor && editor->parent == &TheLibrary().root)
        TheLibrary().root.RemoveChild(editor);
    editor = nullptr;
}

View2DWidget::View2DWidget(QtView2D* ownerIn)
    : owner(ownerIn)
{
}

void View2DWidget::paintGL()
{
    if (!owner || !owner->editor || !InitializeGLExtensions())
        return;
    const qreal ratio = devicePixelRatioF();
    owner->editor->DrawWindow(int(width() * ratio), int(height() * ratio));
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
    if (!InitializeGLExtensions())
        return;
    painter->beginNativePainting();
    if (editor)
        editor->DrawWindow(viewWidth, viewHeight);
    painter->endNativePainting();
}

void QtView2D::RecordInputWords(QGraphicsSceneMouseEvent* event)
{
    Library& library = TheLibrary();
    library.mouseModifiers = int(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier));
    pressButtons = buttonWord(event->buttons());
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
    // A mode with a tool gives the press to its tool; the other modes handle it in the editor.
    const Vector2 world = ToWorld(event->scenePos());
    if (!editor->ToolMousePress(world, false, uint32_t(TheLibrary().mouseModifiers), cursorCode)
        && event->button() == Qt::LeftButton)
        editor->OnMousePress(world, cursorCode, false);
    ApplyCursor(cursorCode);
    editor->dragActive = true;
    editor->panActive = false;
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
    const Vector2 world = ToWorld(event->scenePos());
    if (!editor->ToolMousePress(world, true, uint32_t(TheLibrary().mouseModifiers), cursorCode)
        && event->button() == Qt::LeftButton)
        editor->OnMousePress(world, cursorCode, true);
    ApplyCursor(cursorCode);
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
    const bool leftDown = (event->buttons() & Qt::LeftButton) != 0;
    const Vector2 world = ToWorld(position);
    bool repaint = false;
    if (editor->ToolMouseMove(world, event->buttons() != Qt::NoButton, uint32_t(TheLibrary().mouseModifiers),
                              cursorCode, repaint)) {
        ApplyCursor(cursorCode);
        if (repaint)
            Finish();
        return;
    }
    editor->OnMouseMove(world, cursorCode, leftDown);
    ApplyCursor(cursorCode);
    if (editor->dragActive && leftDown)
        editor->panActive = true;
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
    const Vector2 world = ToWorld(event->scenePos());
    if (!editor->ToolMouseRelease(world) && event->button() == Qt::LeftButton)
        editor->OnMouseRelease(world, cursorCode);
    editor->dragActive = false;
    editor->panActive = false;
    Finish();
}

void QtView2D::keyPressEvent(QKeyEvent* event)
{
    if (editor && event->key() == Qt::Key_Escape) {
        if (!editor->ToolEscape())
            editor->CancelCurrentStep();
        event->accept();
        Finish();
        return;
    }
    int32_t cursor = cursorCode;
    if (editor && ((event->key() == Qt::Key_Delete && editor->ToolDelete()) || editor->ToolKeyPress(*event, cursor))) {
        cursorCode = cursor;
        ApplyCursor(cursorCode);
        event->accept();
        Finish();
        return;
    }
    if (editor && !event->isAutoRepeat()) {
        editor->OnKeyPress(event->key());
        event->accept();
        return;
    }
    QGraphicsScene::keyPressEvent(event);
}

void QtView2D::keyReleaseEvent(QKeyEvent* event)
{
    if (!editor || event->isAutoRepeat())
        return QGraphicsScene::keyReleaseEvent(event);
    int32_t cursor = cursorCode;
    if (!editor->ToolKeyRelease(*event, cursor))
        editor->OnKeyRelease(event->key());
    cursorCode = cursor;
    ApplyCursor(cursorCode);
    event->accept();
    Finish();
}

Vector2 QtView2D::ToWorld(const QPointF& scenePosition) const
{
    if (!editor || !graphicsView || !viewport)
        return {};
    const QPoint pixel = graphicsView->mapFromScene(scenePosition);
    const int width = std::max(1, viewport->width());
    const int height = std::max(1, viewport->height());
    Camera& camera = editor->camera;
    camera.viewportWidth = width;
    camera.viewportHeight = height;
    camera.halfHeight = camera.halfWidth * float(height) / float(width);
    const Vector3 eye = camera.GetEye();
    const float x = eye.x - camera.halfWidth + 2.0f * camera.halfWidth * (float(pixel.x()) + 0.5f) / float(width);
    const float y = eye.y + camera.halfHeight - 2.0f * camera.halfHeight * (float(pixel.y()) + 0.5f) / float(height);
    return { x, y };
}

void QtView2D::ApplyCursor(int32_t id)
{
    if (!graphicsView)
        return;
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (id) {
    case 5: shape = Qt::SizeBDiagCursor; break;
    case 6: shape = Qt::SizeVerCursor; break;
    case 7: shape = Qt::SizeFDiagCursor; break;
    case 8: shape = Qt::SizeHorCursor; break;
    default: break;
    }
    graphicsView->viewport()->setCursor(shape);
}

} // namespace Tessaly
