#include "Tessalyne/Tessalyne.h"

#include "Common/AppInfo.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Library.h"
#include "Renderer/GraphicOptions.h"
#include "Tessalyne/InitializeApplication.h"
#include "Tessalyne/KTStatusBar.h"
#include "Tessalyne/KTTitleBar.h"
#include "Tessalyne/QtView2D.h"
#include "Tessalyne/TitleFrame.h"
#include "Tessalyne/ViewHostWidgets.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QFrame>
#include <QSettings>
#include <QApplication>

namespace Tessaly {

Tessalyne* g_mainWindow = nullptr;

namespace {

QDockWidget* viewDock(const QString& name, QWidget* parent, QWidget* content)
{
    auto* dock = new QDockWidget(parent);
    dock->setObjectName(name);
    dock->setFeatures(QDockWidget::DockWidgetMovable);
    auto* noTitle = new QWidget(dock);
    noTitle->setFixedSize(0, 0);
    dock->setTitleBarWidget(noTitle);
    content->setMinimumSize(1, 1);
    dock->setWidget(content);
    return dock;
}

} // namespace

Tessalyne::Tessalyne(QApplication* application, TitleFrame* titleFrame, InitializeInterface* initializeInterface,
                     const QString& commandLine, QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
    , application(application)
    , titleFrame(titleFrame)
    , initializeInterface(initializeInterface)
    , m_CommandLine(commandLine)
{
    setObjectName(QStringLiteral("Tessalyne"));
    if (titleFrame)
        titleFrame->mainWindow = this;

    dummyWindow = new DummyMainFrame(this, Qt::Widget, this);
    dummyWindow->setObjectName(QStringLiteral("DummyWindow"));
    dummyWindow->setDockNestingEnabled(true);
    setCentralWidget(dummyWindow);

    dummy2DWindow = new DummyMainFrame(nullptr, Qt::Widget, this);
    dummy2DWindow->setObjectName(QStringLiteral("Dummy2DWindow"));
    Create2DView();

    dummy3DWindow = new DummyMainFrame(nullptr, Qt::Widget, this);
    dummy3DWindow->setObjectName(QStringLiteral("Dummy3DWindow"));
    Create3DView();

    window2D = viewDock(QStringLiteral("Window2D"), dummyWindow, dummy2DWindow);
    window3D = viewDock(QStringLiteral("Window3D"), dummyWindow, dummy3DWindow);
    dummyWindow->addDockWidget(Qt::LeftDockWidgetArea, window3D);
    dummyWindow->addDockWidget(Qt::RightDockWidgetArea, window2D);
    // A QMainWindow starts as a window of its own; as a child it must be shown once by hand.
    for (QWidget* inner : std::initializer_list<QWidget*> { dummyWindow, dummy2DWindow, dummy3DWindow })
        inner->show();

    TheLibrary().mainFrame = this;
}

Tessalyne::~Tessalyne()
{
    if (g_mainFrame == this)
        SetMainFrame(nullptr);
    if (TheLibrary().mainFrame == this)
        TheLibrary().mainFrame = nullptr;
    if (titleFrame && titleFrame->mainWindow == this)
        titleFrame->mainWindow = nullptr;
}

QSurfaceFormat Tessalyne::View3DFormat(int samples)
{
    // Multisampling is fixed when the widget is made: the start-up publishes the count first.
    QSurfaceFormat format = View3DWidget::DefaultFormat();
    if (samples >= 1) {
        format.setSamples(samples);
        format.setAlphaBufferSize(8);
    } else {
        format.setSamples(0);
    }
    return format;
}

View3DBase* Tessalyne::Get3DView()
{
    return view3D.get();
}

void Tessalyne::ChangeModeByName(const QString& name, bool)
{
    static const struct
    {
        const char* name;
        WorkingMode mode;
        void (KTTitleBar::*show)();
    } modes[] = {
        { "animation", kAnimationMode, &KTTitleBar::ShowAnimationMode },
        { "simulation", kSimulationMode, &KTTitleBar::ShowSimulationMode },
        { "sketch", kSketchMode, &KTTitleBar::ShowSketchMode },
        { "placement_on_fabric", kPlacementOnFabricMode, &KTTitleBar::ShowPlacementOnFabricMode },
        { "colorway", kColorwayMode, &KTTitleBar::ShowColorwayMode },
        { "ppe", kPhysicalPropertyEmulatorMode, &KTTitleBar::ShowPpeMode },
    };
    for (const auto& m : modes) {
        if (name.compare(QLatin1String(m.name), Qt::CaseInsensitive) != 0)
            continue;
        g_workingMode = m.mode;
        if (titleFrame && titleFrame->titleBar)
            (titleFrame->titleBar->*m.show)();
        return;
    }
}

void Tessalyne::HandleFrameClose(QCloseEvent* event)
{
    closeEvent(event);
}

void Tessalyne::closeEvent(QCloseEvent* event)
{
    event->accept();
    // One close ends the program once, however often the frame is asked.
    if (quitRequested)
        return;
    quitRequested = true;
    if (initializeInterface)
        initializeInterface->Quit();
}

void Tessalyne::RefreshPanelToggleActions()
{
    for (QAction* action : panelToggleActions)
        if (auto* panel = qobject_cast<QWidget*>(action->parent()))
            action->setChecked(panel->isVisible());
}

void Tessalyne::ApplyDefaultLayout()
{
    for (QDockWidget* dock : dummyWindow->findChildren<QDockWidget*>())
        if (dock->isFloating())
            dock->setFloating(false);
    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("Status"));
    settings.beginGroup(QStringLiteral("DefaultLayout"));
    settings.beginGroup(QString::number(g_workingMode));
    if (!settings.value(QStringLiteral("IsSaveDefaultLayout"), false).toBool())
        return;
    restoreGeometry(settings.value(QStringLiteral("DefaultGeometry")).toByteArray());
    restoreState(settings.value(QStringLiteral("DefaultState")).toByteArray());
    dummyWindow->restoreGeometry(settings.value(QStringLiteral("DummyWindowNormalGeometry")).toByteArray());
    dummyWindow->restoreState(settings.value(QStringLiteral("DummyWindowNormalState")).toByteArray());
    window3D->restoreGeometry(settings.value(QStringLiteral("3DwindowNormalGeometry")).toByteArray());
    window2D->restoreGeometry(settings.value(QStringLiteral("2DwindowNormalGeometry")).toByteArray());
}

void RestoreMainWindowLayout(Tessalyne* mainWindow, QSettings& settings)
{
    if (!mainWindow)
        return;
    mainWindow->window3D->restoreGeometry(settings.value(QStringLiteral("3DwindowNormalGeometry")).toByteArray());
    mainWindow->window2D->restoreGeometry(settings.value(QStringLiteral("2DwindowNormalGeometry")).toByteArray());
    mainWindow->dummy3DWindow->restoreState(settings.value(QStringLiteral("3DDummyWindowState")).toByteArray(), 0);
    mainWindow->dummy2DWindow->restoreState(settings.value(QStringLiteral("2DDummyWindowState")).toByteArray(), 0);
    const bool created = g_statusBar == nullptr;
    KTStatusBar* statusBar = KTStatusBar::Instance();
    if (created || statusBar->parentWidget() != mainWindow)
        mainWindow->addDockWidget(Qt::BottomDockWidgetArea, statusBar);
    statusBar->LoadDefaultLayout();
}

} // namespace Tessaly
