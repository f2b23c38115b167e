#include "Tessalyne/TitleFrame.h"

#include "Common/AppInfo.h"
#include "Common/KTProgressManager.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Tessalyne/KTTitleBar.h"
#include "Tessalyne/Tessalyne.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

namespace Tessaly {

namespace {

const char* const kResizeStyle
    = "QToolButton{background-image: url(:Tessalyne/Resources/TitleBar/titlebar_btn_win_resize_none.png); "
      "background-repeat: none;background-position: bottom;}QToolButton:hover{background-image: "
      "url(:Tessalyne/Resources/TitleBar/titlebar_btn_win_resize_over.png); background-repeat: "
      "none;background-position: bottom;}";
const char* const kFitStyle
    = "QToolButton{background-image: url(:Tessalyne/Resources/TitleBar/titlebar_btn_win_fit_none.png); "
      "background-repeat: none;background-position: bottom;}QToolButton:hover{background-image: "
      "url(:Tessalyne/Resources/TitleBar/titlebar_btn_win_fit_over.png); background-repeat: "
      "none;background-position: bottom;}";

QString statusOrganisation()
{
    return AppInfo::Instance().GetProductName();
}

int screenIndexOf(const QWidget* widget)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* screen = widget->screen();
    const int index = int(screens.indexOf(screen));
    return index < 0 ? 0 : index;
}

void tellProgressManager(const QPoint& topLeft)
{
    if (g_progressManager)
        g_progressManager->m_position = topLeft;
}

} // namespace

TitleFrame::TitleFrame()
    : QFrame(nullptr)
{
    setWindowTitle(AppInfo::Instance().GetProductName());
    screenNumber = screenIndexOf(this);
    setFrameShape(QFrame::Panel);
    setObjectName(QStringLiteral("TitleFrame"));
    setStyleSheet(QStringLiteral("QFrame#TitleFrame {border: 5px solid black;}"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);

    titleBar = new KTTitleBar(this);
    contentFrame = new QFrame(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(titleBar);
    layout->addWidget(contentFrame);

    normalGeometry = geometry();
    region = RegionNone;
}

TitleFrame::~TitleFrame()
{
    titleBar->deleteLater();
    contentFrame->deleteLater();
}

void TitleFrame::setMaxButtonStyle(bool maximizedLook)
{
    if (auto* button = titleBar->findChild<QToolButton*>(QStringLiteral("MaxButton")))
        button->setStyleSheet(QLatin1String(maximizedLook ? kResizeStyle : kFitStyle));
}

int TitleFrame::chooseScreen()
{
    if (firstSizing)
        firstSizing = false;
    else
        screenNumber = screenIndexOf(this);
    return screenNumber;
}

QRect TitleFrame::MaximizedArea()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    const int index = chooseScreen();
    QScreen* screen = index >= 0 && index < screens.size() ? screens.at(index) : QGuiApplication::primaryScreen();
    QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    area.setBottom(area.bottom() - 1);
    return area;
}

void TitleFrame::ShowMaxRestore()
{
    if (maximized)
        Restore();
    else
        Maximize();
}

void TitleFrame::Maximize()
{
    if (!maximized)
        normalGeometry = geometry();
    maximized = true;
    setMaxButtonStyle(true);
    const QRect area = MaximizedArea();
    setGeometry(area);
    tellProgressManager(area.topLeft());
    showNormal();
}

void TitleFrame::Restore()
{
    maximized = false;
    setMaxButtonStyle(false);
    setGeometry(normalGeometry);
    tellProgressManager(normalGeometry.topLeft());
    showNormal();
}

void TitleFrame::RestoreGeometry()
{
    QSettings settings(statusOrganisation(), QStringLiteral("Status"));
    const bool firstRun = settings.allKeys().isEmpty();
    if (mainWindow)
        RestoreMainWindowLayout(mainWindow, settings);
    if (firstRun) {
        Maximize();
        return;
    }
    if (settings.value(QStringLiteral("Maximized"), false).toBool()) {
        Maximize();
    } else {
        restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray());
        setMaxButtonStyle(false);
        showNormal();
    }
    if (g_mainFrame) {
        if (View3DBase* view = g_mainFrame->Get3DView()) {
            view->showBackgroundTexture = settings.value(QStringLiteral("bShowBackgroundTexture"), false).toBool();
            const QRectF colour = settings.value(QStringLiteral("backgroundColor"), QRectF(0, 0, 0, 0)).toRectF();
            view->backgroundColor[0] = float(colour.left());
            view->backgroundColor[1] = float(colour.top());
            view->backgroundColor[2] = float(colour.width());
            view->backgroundColor[3] = float(colour.height());
        }
    }
}

int TitleFrame::RegionAt(int x, int y, int w, int h)
{
    if (x <= 10 && y <= 10)
        return RegionTopLeft;
    if (x <= 10 && y >= h - 10)
        return RegionBottomLeft;
    if (x >= w - 10 && y <= 10)
        return RegionTopRight;
    if (x >= w - 10 && y >= h - 10)
        return RegionBottomRight;
    if (x <= 10)
        return RegionLeft;
    if (x >= w - 10)
        return RegionRight;
    if (y <= 10)
        return RegionTop;
    if (y >= h - 10)
        return RegionBottom;
    return RegionInside;
}

void TitleFrame::HitTest(int x, int y)
{
    region = RegionAt(x, y, width(), height());
    setRegionCursor(region);
}

void TitleFrame::setRegionCursor(int region)
{
    switch (region) {
    case RegionTopLeft:
    case RegionBottomRight:
        setCursor(Qt::SizeFDiagCursor);
        break;
    case RegionBottomLeft:
    case RegionTopRight:
        setCursor(Qt::SizeBDiagCursor);
        break;
    case RegionLeft:
    case RegionRight:
        setCursor(Qt::SizeHorCursor);
        break;
    case RegionTop:
    case RegionBottom:
        setCursor(Qt::SizeVerCursor);
        break;
    default:
        unsetCursor();
        break;
    }
}

void TitleFrame::ToolButtonClicked()
{
    static const struct
    {
        const char* action;
        const char* mode;
    } modes[] = {
        { "Simulation_Action", "simulation" }, { "Animation_Action", "animation" },
        { "Sketch_Action", "sketch" },         { "Placement_On_Fabric_Action", "placement_on_fabric" },
        { "Colorway_Action", "colorway" },     { "PPE_Action", "ppe" },
    };
    const QString name = sender() ? sender()->objectName() : QString();
    QString mode;
    for (const auto& m : modes)
        if (name.compare(QLatin1String(m.action), Qt::CaseInsensitive) == 0)
            mode = QLatin1String(m.mode);
    if (mainWindow)
        mainWindow->ChangeModeByName(mode, true);
}

void TitleFrame::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        HitTest(event->position().toPoint().x(), event->position().toPoint().y());
}

void TitleFrame::mouseMoveEvent(QMouseEvent* event)
{
    const int px = event->position().toPoint().x();
    const int py = event->position().toPoint().y();
    int x = this->x(), y = this->y(), w = width(), h = height();
    const int right = x + w;
    const int bottom = y + h;
    const bool left = region == RegionTopLeft || region == RegionBottomLeft || region == RegionLeft;
    const bool rightSide = region == RegionTopRight || region == RegionBottomRight || region == RegionRight;
    const bool top = region == RegionTopLeft || region == RegionTopRight || region == RegionTop;
    const bool bottomSide = region == RegionBottomLeft || region == RegionBottomRight || region == RegionBottom;
    if (region == RegionInside) {
        setCursor(Qt::ArrowCursor);
        region = RegionNone;
    } else if (region != RegionNone) {
        setRegionCursor(region);
        if (left) {
            x = x + px;
            w = w - px;
            if (w < minimumWidth()) {
                w = minimumWidth();
                x = right - w;
            }
        }
        if (rightSide)
            w = px;
        if (top) {
            y = y + py;
            h = h - py;
            if (h < minimumHeight()) {
                h = minimumHeight();
                y = bottom - h;
            }
        }
        if (bottomSide)
            h = py;
    }
    setGeometry(x, y, w, h);
}

void TitleFrame::mouseReleaseEvent(QMouseEvent*)
{
    setCursor(Qt::ArrowCursor);
    region = RegionNone;
}

void TitleFrame::enterEvent(QEnterEvent* event)
{
    QFrame::enterEvent(event);
    const QPoint local = QCursor::pos() - pos();
    HitTest(local.x(), local.y());
    region = RegionNone;
}

void TitleFrame::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    setCursor(Qt::ArrowCursor);
    region = RegionNone;
}

void TitleFrame::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const QRect area = MaximizedArea();
    const QRect g = geometry();
    maximized
        = g.left() == area.left() && g.top() == area.top() && g.width() == area.width() && g.height() == area.height();
    setMaxButtonStyle(maximized);
}

void TitleFrame::closeEvent(QCloseEvent* event)
{
    {
        QSettings settings(statusOrganisation(), QStringLiteral("Status"));
        settings.setValue(QStringLiteral("geometry"), saveGeometry());
        settings.setValue(QStringLiteral("Maximized"), maximized);
        if (g_mainFrame) {
            if (View3DBase* view = g_mainFrame->Get3DView()) {
                settings.setValue(QStringLiteral("bShowBackgroundTexture"), view->showBackgroundTexture);
                const float* c = view->backgroundColor;
                settings.setValue(QStringLiteral("backgroundColor"), QRectF(c[0], c[1], c[2], c[3]));
            }
        }
    }
    if (mainWindow)
        mainWindow->HandleFrameClose(event);
}

} // namespace Tessaly
