#include "KTWidget/KTMainDockWidget.h"
#include "Tessalyne/KTTitleBar.h"
#include "Tessalyne/ViewHostWidgets.h"
#include "TessalyneFixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace Tessaly;
using Tessaly::Test::MainWindowTest;

namespace {

// The visible entries of a menu: sub-menus and actions by text, separators as "-".
QStringList EntriesOf(QMenu* menu)
{
    QStringList entries;
    for (QAction* a : menu->actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return entries;
}

} // namespace

TEST_F(MainWindowTest, TheTitleBarHoldsTheFourteenMenusInOrder)
{
    KTTitleBar* bar = frame->titleBar;
    ASSERT_EQ(bar->menuWidget, w()->myMenuBar);
    EXPECT_TRUE(bar->isAncestorOf(w()->myMenuBar));
    EXPECT_EQ(bar->height(), 40);
    QStringList titles;
    for (QAction* a : w()->myMenuBar->actions())
        titles << a->text();
    const QStringList expected = { "File",      "Edit",    "3D Garment", "2D Pattern",  "Sewing",
                                   "Materials", "Avatar",  "Comment",    "Animation",   "Render",
                                   "Display",   "Preferences", "Settings", "Help" };
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(w()->objectName(), QStringLiteral("Tessalyne"));
    EXPECT_EQ(w()->windowTitle(), AppInfo::Instance().GetProductName());
}

TEST_F(MainWindowTest, HelpReadsManualNewFeaturesAndAboutWithEnglishAndKoreanManuals)
{
    EXPECT_EQ(EntriesOf(w()->menu_Help),
              (QStringList { "Manual", "-", "New Features", "-", "About" }));
    EXPECT_EQ(EntriesOf(w()->menuManual), (QStringList { "English", QString::fromUtf8("한국어") }));
    EXPECT_EQ(w()->action_FAQ, nullptr);
    EXPECT_EQ(w()->action_QA, nullptr);
    EXPECT_EQ(w()->actionWhat_s_New_in_NQ, nullptr);
    EXPECT_EQ(w()->actionJapanese_Manual, nullptr);
    EXPECT_EQ(w()->actionChinese_Manual, nullptr);
    EXPECT_EQ(w()->actionEnglish_Tutorial, nullptr);
    EXPECT_EQ(w()->actionGlue, nullptr);
}

TEST_F(MainWindowTest, FileMenuEntriesAndVideoCaptureHoldingOnlyTurntable)
{
    EXPECT_EQ(EntriesOf(w()->menu_File),
              (QStringList { "New", "Open", "Add", "Save", "Save Project", "Save As", "-", "Import", "Import (Add)",
                             "Export", "-", "Snapshot", "Video Capture", "-", "Recent", "-", "Garment Info", "-",
                             "Quit" }));
    EXPECT_EQ(EntriesOf(w()->menuVideo_Capture), QStringList { "Turntable" });
    EXPECT_EQ(w()->action_NewFile->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(w()->actionOpen_Project->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
    // The "2D CAD" titles stay: their Gerber, Lectra and Optitex entries exist outside the menus.
    EXPECT_NE(w()->action_Import_2DCAD_Menu, nullptr);
    EXPECT_FALSE(w()->action_Import_2DCAD_Menu->isEnabled());
    EXPECT_FALSE(w()->actionTextile_Coordination_File_Load->isVisible());
    EXPECT_TRUE(w()->menuRecent->actions().isEmpty());
}

TEST_F(MainWindowTest, EveryFormObjectIsNamedAsItsMember)
{
    EXPECT_EQ(w()->FormMenuCount(), 60);
    for (QAction* a : { w()->action_NewFile, w()->action_Impport_ADD_2DCAD_Menu, w()->actionCapture_3D_Cloth_Window })
        EXPECT_EQ(w()->findChild<QAction*>(a->objectName()), a);
    // The menus went with the menu bar into the title bar.
    EXPECT_EQ(w()->FormMenu(QStringLiteral("menu_File")), w()->menu_File);
    EXPECT_EQ(w()->menu_File->objectName(), QStringLiteral("menu_File"));
    EXPECT_EQ(w()->menu_Import_Add->parent(), w()->menu_File);
    EXPECT_EQ(w()->actionCapture_3D_Cloth_Window->text(), QStringLiteral("3D Window"));
    EXPECT_EQ(w()->action_QuarterTime ? w()->action_QuarterTime->text() : QString(), QStringLiteral("1/4x"));
    EXPECT_NE(w()->findChild<QAction*>(QStringLiteral("actionSelectUVGuide")), nullptr);
    EXPECT_EQ(w()->menuLanguage->actions().size(), 12);
    EXPECT_TRUE(w()->actionKorean->isCheckable());
    EXPECT_EQ(w()->actionKorean->toolTip(), QStringLiteral("Korean"));
    EXPECT_EQ(w()->action_QuarterTime->isCheckable(), true);
}

TEST_F(MainWindowTest, ThreeDGarmentWindowStandsLeftOfThe2DPatternWindow)
{
    frame->show();
    frame->resize(1200, 800);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    auto* garment = qobject_cast<KTMainDockWidget*>(w()->window3D);
    auto* pattern = qobject_cast<KTMainDockWidget*>(w()->window2D);
    ASSERT_NE(garment, nullptr);
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(garment->objectName(), QStringLiteral("3D Garment Window"));
    EXPECT_EQ(pattern->objectName(), QStringLiteral("2D Pattern Window"));
    EXPECT_EQ(garment->titleBar->titleLabel->text(), QStringLiteral("Untitled"));
    EXPECT_EQ(w()->dummy3DWindow->objectName(), QStringLiteral("dummyWin1"));
    EXPECT_EQ(w()->dummy2DWindow->objectName(), QStringLiteral("dummyWin2"));
    EXPECT_EQ(w()->dummyWindow->dockWidgetArea(garment), Qt::LeftDockWidgetArea);
    EXPECT_EQ(w()->dummyWindow->dockWidgetArea(pattern), Qt::RightDockWidgetArea);
    EXPECT_LT(garment->mapTo(w(), QPoint(0, 0)).x(), pattern->mapTo(w(), QPoint(0, 0)).x());
    EXPECT_EQ(w()->view3DWidget->objectName(), QStringLiteral("widget3d"));
    EXPECT_TRUE(w()->m_GarmentViewHolder->isAncestorOf(w()->view3DWidget));
}

TEST_F(MainWindowTest, QuitClosesTheTitleFrame)
{
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    w()->action_AppExit->trigger();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(quit.quits, 1);
}

TEST_F(MainWindowTest, FeatureSwitchesOfTheBuild)
{
    for (int off : { 13, 17, 24, 45, 54, 55, 58 })
        EXPECT_FALSE(IsPlugInEnabled(off)) << off;
    EXPECT_TRUE(IsPlugInEnabled(10));
    EXPECT_FALSE(IsPlugInEnabled(72));
    EXPECT_FALSE(IsPlugInEnabled(-1));
    EXPECT_TRUE(w()->IsFileKindEnabled(15));
    EXPECT_TRUE(w()->IsFileKindEnabled(31));
    EXPECT_EQ(w()->actionTurntable_For_Web, nullptr);
    EXPECT_EQ(w()->actionSwitching_Window, nullptr);
}
