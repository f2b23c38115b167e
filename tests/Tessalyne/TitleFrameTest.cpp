#include "Tessalyne/TitleFrame.h"

#include "Common/AppInfo.h"
#include "Common/KTProgressManager.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Tessalyne/InitializeApplication.h"
#include "Tessalyne/KTSingleApplication.h"
#include "Tessalyne/KTStatusBar.h"
#include "Tessalyne/KTTitleBar.h"
#include "Tessalyne/Tessalyne.h"
#include "Tessalyne/ViewHostWidgets.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Tessaly;

namespace {

class CountingQuit : public InitializeInterface
{
public:
    void Quit() override { ++quits; }
    int quits = 0;
};

// A title frame around a main window, as the start-up builds them, on a fresh "Status" section.
class TitleFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppInfo::Instance().InitializeForCurrentProcess();
        clearStatus();
        frame = new TitleFrame;
        g_mainWindow = new Tessalyne(qApp, frame, &quit, QString());
        auto* layout = new QVBoxLayout(frame->contentFrame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(g_mainWindow);
    }
    void TearDown() override
    {
        ReleaseMainWindowAndLibrary();
        delete frame;
        g_workingMode = 1;
        clearStatus();
    }
    static void clearStatus()
    {
        QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("Status"));
        settings.clear();
    }
    static QRect maximizedArea()
    {
        QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        area.setBottom(area.bottom() - 1);
        return area;
    }

    CountingQuit quit;
    TitleFrame* frame = nullptr;
};

} // namespace

TEST(TitleFrameRegionTest, EdgeBandsAreElevenPixelsLeftAndTopAndTenRightAndBottom)
{
    struct Case
    {
        int x, y, region;
    };
    const Case cases[] = {
        { 10, 300, TitleFrame::RegionLeft },         { 11, 300, TitleFrame::RegionInside },
        { 790, 300, TitleFrame::RegionRight },       { 789, 300, TitleFrame::RegionInside },
        { 400, 10, TitleFrame::RegionTop },          { 400, 590, TitleFrame::RegionBottom },
        { 400, 589, TitleFrame::RegionInside },      { 0, 0, TitleFrame::RegionTopLeft },
        { 5, 595, TitleFrame::RegionBottomLeft },    { 795, 5, TitleFrame::RegionTopRight },
        { 799, 599, TitleFrame::RegionBottomRight },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitleFrame::RegionAt(c.x, c.y, 800, 600), c.region) << c.x << "," << c.y;
}

TEST_F(TitleFrameTest, FirstRunFillsTheScreenOnePixelShortAndShowsTheRestoreImage)
{
    frame->RestoreGeometry();
    EXPECT_TRUE(frame->maximized);
    EXPECT_EQ(frame->geometry(), maximizedArea());
    EXPECT_TRUE(frame->titleBar->maxButton->styleSheet().contains(QStringLiteral("titlebar_btn_win_resize_none")));
    ASSERT_NE(g_statusBar, nullptr);
    EXPECT_EQ(g_statusBar->parentWidget(), g_mainWindow);
}

TEST_F(TitleFrameTest, RememberedGeometryAndBackgroundComeBackAtTheNextStart)
{
    frame->RestoreGeometry();
    frame->Restore();
    frame->setGeometry(100, 120, 900, 700);
    QApplication::processEvents();
    EXPECT_FALSE(frame->maximized);
    View3DBase* view = g_mainFrame->Get3DView();
    const float grey[4] = { 0.5f, 0.5f, 0.5f, 1.0f };
    std::copy(grey, grey + 4, view->backgroundColor);
    view->showBackgroundTexture = true;
    frame->close();
    EXPECT_EQ(quit.quits, 1);

    view->backgroundColor[0] = 0.0f;
    view->showBackgroundTexture = false;
    TitleFrame second;
    second.mainWindow = g_mainWindow;
    second.RestoreGeometry();
    EXPECT_FALSE(second.maximized);
    EXPECT_EQ(second.geometry().size(), QSize(900, 700));
    EXPECT_TRUE(second.titleBar->maxButton->styleSheet().contains(QStringLiteral("titlebar_btn_win_fit_none")));
    EXPECT_TRUE(view->showBackgroundTexture);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(view->backgroundColor[i], grey[i]);
    second.mainWindow = nullptr;
}

TEST_F(TitleFrameTest, ResizingByHandToTheFullAreaCountsAsMaximized)
{
    frame->show();
    frame->setGeometry(50, 50, 600, 400);
    QApplication::processEvents();
    EXPECT_FALSE(frame->maximized);
    frame->setGeometry(maximizedArea());
    QApplication::processEvents();
    EXPECT_TRUE(frame->maximized);
    EXPECT_TRUE(frame->titleBar->maxButton->styleSheet().contains(QStringLiteral("resize")));
    // The max button restores the geometry before maximising.
    frame->ShowMaxRestore();
    EXPECT_FALSE(frame->maximized);
}

TEST_F(TitleFrameTest, ModeListSwitchesTheWorkingModeAndTheModeButtonPicture)
{
    frame->titleBar->sketchAction->trigger();
    EXPECT_EQ(g_workingMode, 2);
    for (QAction* action : frame->titleBar->modeGroup->actions())
        EXPECT_EQ(action->isChecked(), action == frame->titleBar->sketchAction) << action->objectName().toStdString();
    EXPECT_TRUE(frame->titleBar->modeButton->styleSheet().contains(QStringLiteral("titlebar_mode_comment_select.png")));
    frame->titleBar->ppeAction->trigger();
    EXPECT_EQ(g_workingMode, 5);
    // Opening the list leaves placement on fabric off without a textured fabric.
    frame->titleBar->OnSettingModeAction();
    EXPECT_FALSE(frame->titleBar->placementOnFabricAction->isEnabled());
}

TEST_F(TitleFrameTest, CloseButtonQuitsOnceAndTheTeardownDeletesTheMainWindow)
{
    frame->show();
    frame->titleBar->closeButton->click();
    frame->close();
    EXPECT_EQ(quit.quits, 1);
    QPointer<Tessalyne> window = g_mainWindow;
    ReleaseMainWindowAndLibrary();
    EXPECT_EQ(g_mainWindow, nullptr);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(g_mainFrame, nullptr);
}

TEST_F(TitleFrameTest, StatusBarButtonsSwitchBetweenTheTwoViewsAndOne)
{
    frame->RestoreGeometry();
    g_mainWindow->show();
    QApplication::processEvents();
    KTStatusBar* bar = KTStatusBar::Instance();
    Tessalyne* w = g_mainWindow;
    ASSERT_TRUE(w->window2D->isVisible());
    ASSERT_TRUE(w->window3D->isVisible());
    EXPECT_FALSE(bar->statusLabel->isVisible());
    EXPECT_FALSE(bar->userLabel->isVisible());

    const QByteArray before = w->dummyWindow->saveState(0);
    const QSize size3D = w->window3D->size();
    const QSize size2D = w->window2D->size();
    bar->m_p2DViewButton->click();
    EXPECT_TRUE(w->window2D->isVisible());
    EXPECT_FALSE(w->window3D->isVisible());
    const QByteArray snapshot = bar->dummyWindowState;
    EXPECT_EQ(snapshot, before);
    bar->m_p2DViewButton->click(); // the 3D window is hidden: no new snapshot
    EXPECT_EQ(bar->dummyWindowState, snapshot);

    bar->m_p3DViewButton->click();
    EXPECT_FALSE(w->window2D->isVisible());
    EXPECT_TRUE(w->window3D->isVisible());

    bar->m_pAllViewButton->click();
    QApplication::processEvents();
    EXPECT_TRUE(w->window2D->isVisible());
    EXPECT_TRUE(w->window3D->isVisible());
    EXPECT_EQ(w->window3D->size(), size3D);
    EXPECT_EQ(w->window2D->size(), size2D);

    bar->SetViewButtonsVisible(false);
    EXPECT_FALSE(bar->m_pAllViewButton->isVisible());
    EXPECT_FALSE(bar->separatorLabel->isVisible());
}

TEST_F(TitleFrameTest, ProgressReportsPauseTheMainWindowTick)
{
    View3DBase* view = g_mainFrame->Get3DView();
    view->CreateTimer();
    KTProgressManager manager(g_mainWindow);
    manager.Begin(true);
    manager.Begin(true);
    manager.SetProgressText(QStringLiteral("Loading"), 40);
    EXPECT_EQ(manager.m_pProgressBar->label->text(), QStringLiteral("Loading... 40%"));
    EXPECT_FALSE(view->IsTimerRunning());
    EXPECT_FALSE(g_drawEnabled);
    manager.End();
    manager.End();
    EXPECT_TRUE(view->IsTimerRunning());
    EXPECT_TRUE(g_drawEnabled);
}
