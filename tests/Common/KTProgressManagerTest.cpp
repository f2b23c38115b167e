#include "Common/KTProgressManager.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Tessaly;

namespace {

class FakeFrame : public MainFrameBase
{
public:
    View3DBase* Get3DView() override { return &view; }
    View3DBase view;
};

class KTProgressManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame.view.CreateTimer();
        g_frameHandler = &frame;
        g_drawEnabled = true;
    }
    void TearDown() override
    {
        while (!manager.m_statusStack.empty())
            manager.End();
        g_frameHandler = nullptr;
        g_drawEnabled = true;
    }

    bool timerRuns() { return frame.view.IsTimerRunning(); }

    QWidget window;
    FakeFrame frame;
    KTProgressManager manager { &window };
};

} // namespace

TEST_F(KTProgressManagerTest, PausedLevelStopsTickAndDrawingAndRestoresBoth)
{
    manager.Begin(true);
    EXPECT_FALSE(timerRuns());
    EXPECT_FALSE(g_drawEnabled);
    EXPECT_TRUE(manager.IsShown());
    manager.End();
    EXPECT_TRUE(timerRuns());
    EXPECT_TRUE(g_drawEnabled);
    EXPECT_FALSE(manager.IsShown());
}

TEST_F(KTProgressManagerTest, StoppedTickStaysStoppedAndUnpausedLevelKeepsItRunning)
{
    frame.view.SetTimerRunning(false);
    manager.Begin(true);
    manager.End();
    EXPECT_FALSE(timerRuns());
    EXPECT_TRUE(g_drawEnabled);

    frame.view.SetTimerRunning(true);
    manager.Begin(false);
    EXPECT_TRUE(timerRuns());
    EXPECT_TRUE(g_drawEnabled);
    frame.view.SetTimerRunning(false); // the operation stops it itself
    manager.End();
    EXPECT_TRUE(timerRuns());
}

TEST_F(KTProgressManagerTest, NestedLevelsFollowTheAcceptRule)
{
    manager.Begin(true);
    manager.Begin(true);
    EXPECT_EQ(manager.m_statusStack.size(), 2u);
    manager.End();
    EXPECT_EQ(manager.m_statusStack.size(), 1u);
    EXPECT_FALSE(timerRuns());
    EXPECT_FALSE(g_drawEnabled);
    EXPECT_FALSE(manager.m_bAcceptBegin);
    manager.Begin(true); // ignored while the outer level closes
    EXPECT_EQ(manager.m_statusStack.size(), 1u);
    manager.End();
    EXPECT_TRUE(manager.m_statusStack.empty());
    EXPECT_TRUE(timerRuns());
    EXPECT_TRUE(g_drawEnabled);
    EXPECT_FALSE(manager.IsShown());
    manager.End();
    EXPECT_TRUE(manager.m_bAcceptBegin);
    EXPECT_TRUE(timerRuns());
}

TEST_F(KTProgressManagerTest, LabelAndBarShowTextAndClampedPercentage)
{
    manager.SetProgressText(QStringLiteral("Saving Image"), 50); // no bar yet: nothing
    EXPECT_EQ(manager.m_pProgressBar, nullptr);
    manager.Begin(true);
    KTProgressBar* bar = manager.m_pProgressBar;
    ASSERT_NE(bar, nullptr);
    manager.SetProgressText(QStringLiteral("Saving Image"), 50);
    EXPECT_EQ(bar->label->text(), QStringLiteral("Saving Image... 50%"));
    manager.SetProgress(0);
    EXPECT_EQ(bar->label->text(), QStringLiteral("... 0%"));
    EXPECT_LE(bar->middleWidth, 0);
    EXPECT_EQ(bar->rightX, 22);
    manager.SetProgress(100);
    EXPECT_EQ(bar->rightX, 325);
    manager.SetProgress(150);
    EXPECT_EQ(bar->label->text(), QStringLiteral("... 100%"));
    EXPECT_EQ(bar->rightX, 325);
    manager.SetProgress(-10);
    EXPECT_EQ(bar->label->text(), QStringLiteral("... -10%"));
    EXPECT_LT(bar->middleWidth, 0);
    manager.End();
    manager.Begin(true); // the bar is reused
    EXPECT_EQ(manager.m_pProgressBar, bar);
    manager.End();
}

TEST_F(KTProgressManagerTest, WithoutMainFrameNoBarIsMadeAndTheViewIsLeftAlone)
{
    g_frameHandler = nullptr;
    manager.Begin(true);
    EXPECT_EQ(manager.m_pProgressBar, nullptr);
    EXPECT_TRUE(timerRuns());
    EXPECT_TRUE(g_drawEnabled);
    manager.End();
    EXPECT_TRUE(timerRuns());
}

TEST_F(KTProgressManagerTest, BarIsCentredOverTheParentAtThePlacementPoint)
{
    window.resize(800, 600);
    manager.m_position = QPoint(100, 50);
    manager.Begin(true);
    KTProgressBar* bar = manager.m_pProgressBar;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->pos(), QPoint(400 - bar->width() / 2 + 100, 300 - bar->height() / 2 + 50));
    manager.End();
}

TEST_F(KTProgressManagerTest, FocusedWidgetIsFoundDepthFirstAndGetsTheFocusBack)
{
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    QApplication::setActiveWindow(&window);
    second->setFocus();
    QApplication::processEvents();
    if (!second->hasFocus())
        GTEST_SKIP() << "the display gives no keyboard focus";
    EXPECT_EQ(KTProgressManager::FindFocusWidget(&window), second);
    manager.Begin(true);
    first->setFocus();
    manager.End();
    QApplication::processEvents();
    EXPECT_TRUE(second->hasFocus());
}
