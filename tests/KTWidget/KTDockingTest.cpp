#include "Common/AppInfo.h"
#include "Common/ProgramMode.h"
#include "KTWidget/KTDocking/KTDockWidget.h"
#include "KTWidget/KTDocking/KTDockingBar.h"
#include "KTWidget/KTDocking/KTPushButton.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QSettings>
#include <QTest>
#include <QToolButton>

using namespace Tessaly;

namespace {

// A main window with a docking bar at the left edge and tool docks beside it, as the program has.
struct DockedWindow
{
    QMainWindow window;
    KTDockingBar* bar = new KTDockingBar(&window);
    QList<KTDockWidget*> docks;

    explicit DockedWindow(const QStringList& titles)
    {
        bar->setObjectName(QStringLiteral("LeftDockingBar"));
        window.addDockWidget(Qt::LeftDockWidgetArea, bar);
        for (const QString& title : titles) {
            auto* dock = new KTDockWidget(&window);
            dock->setObjectName(QStringLiteral("dock") + QString(title).remove(QLatin1Char(' ')));
            dock->SetTitle(title);
            dock->setWidget(new QLabel(title));
            window.addDockWidget(Qt::LeftDockWidgetArea, dock);
            dock->titleBar->dockingBar = bar;
            dock->titleBar->ConnectSignals();
            docks << dock;
        }
        window.resize(800, 600);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void Collapse(KTDockWidget* dock) { QTest::mouseClick(dock->titleBar->hideLeftButton, Qt::LeftButton); }
    KTPushButton* PushOf(int i) { return bar->buttons.at(i)->pushButton; }
};

} // namespace

TEST(KTDocking, CollapsedDockBecomesAnUpperCaseUprightButtonInANarrowBarAndReopens)
{
    g_workingMode = kSimulationMode;
    DockedWindow w({ QStringLiteral("Object Browser") });
    KTDockWidget* dock = w.docks.first();
    ASSERT_TRUE(dock->titleBar->hideLeftButton->isVisible());
    EXPECT_FALSE(w.bar->isVisible());

    w.Collapse(dock);
    QTest::qWait(20);
    EXPECT_FALSE(dock->isVisible());
    EXPECT_TRUE(w.bar->isVisible());
    EXPECT_EQ(w.bar->width(), 25);
    ASSERT_EQ(w.bar->buttons.size(), 1);
    EXPECT_EQ(w.PushOf(0)->text(), QStringLiteral("OBJECT BROWSER"));
    EXPECT_EQ(w.PushOf(0)->GetOrientation(), Qt::Vertical);
    // Upright: taller than wide.
    EXPECT_GT(w.PushOf(0)->sizeHint().height(), w.PushOf(0)->sizeHint().width());
    EXPECT_TRUE(dock->IsVisibleInMode(kSimulationMode));

    QTest::mouseClick(w.PushOf(0), Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_TRUE(dock->isVisible());
    EXPECT_FALSE(dock->IsVisibleInMode(kSimulationMode));
    EXPECT_TRUE(w.bar->buttons.isEmpty());
    EXPECT_FALSE(w.bar->isVisible());
}

TEST(KTDocking, ButtonsStackFromTheTopWithSeparatorsBelowTheFirst)
{
    DockedWindow w({ QStringLiteral("Library"), QStringLiteral("Property Editor"), QStringLiteral("Render") });
    for (KTDockWidget* dock : w.docks)
        w.Collapse(dock);
    ASSERT_EQ(w.bar->buttons.size(), 3);
    EXPECT_EQ(w.bar->buttons.at(0)->GetText(), QStringLiteral("LIBRARY"));
    EXPECT_EQ(w.bar->buttons.at(2)->GetText(), QStringLiteral("RENDER"));
    EXPECT_EQ(w.bar->buttons.at(0)->separator, nullptr);
    EXPECT_NE(w.bar->buttons.at(1)->separator, nullptr);
    EXPECT_NE(w.bar->buttons.at(2)->separator, nullptr);

    QTest::mouseClick(w.PushOf(0), Qt::LeftButton);
    ASSERT_EQ(w.bar->buttons.size(), 2);
    EXPECT_FALSE(w.bar->buttons.at(0)->separator->isVisible());
    EXPECT_TRUE(w.bar->isVisible());
}

TEST(KTDocking, ReopenedDockGetsBackTheMinimumSizeItHadWhenCollapsed)
{
    DockedWindow w({ QStringLiteral("Library") });
    KTDockWidget* dock = w.docks.first();
    dock->setMinimumSize(200, 100);
    w.Collapse(dock);
    dock->setMinimumSize(10, 10);
    QTest::mouseClick(w.PushOf(0), Qt::LeftButton);
    EXPECT_EQ(dock->minimumSize(), QSize(200, 100));
}

TEST(KTDocking, UntitledDockCannotCollapse)
{
    DockedWindow w({ QStringLiteral("Library") });
    KTDockWidget* dock = w.docks.first();
    dock->SetTitle(QString());
    EXPECT_FALSE(w.bar->AddDockWidget(dock));
    EXPECT_TRUE(dock->isVisible());
    EXPECT_TRUE(w.bar->buttons.isEmpty());
    EXPECT_FALSE(w.bar->AddDockWidget(nullptr));
}

TEST(KTDocking, RemovingADockFindsItsButtonIgnoringCaseAndLeavesTheDockHidden)
{
    DockedWindow w({ QStringLiteral("Object Browser"), QStringLiteral("Library") });
    w.Collapse(w.docks.at(0));
    w.Collapse(w.docks.at(1));
    w.bar->RemoveDockWidget(w.docks.at(0));
    ASSERT_EQ(w.bar->buttons.size(), 1);
    EXPECT_EQ(w.bar->buttons.first()->GetText(), QStringLiteral("LIBRARY"));
    EXPECT_FALSE(w.docks.at(0)->isVisible());
    w.bar->RemoveAllButtons();
    EXPECT_TRUE(w.bar->buttons.isEmpty());
}

TEST(KTDocking, CloseStoresTheCollapsedFlagPerModeUnderStatusDocking)
{
    QSettings(AppInfo::Instance().GetProductName(), QStringLiteral("Status")).remove(QStringLiteral("Docking"));
    DockedWindow w({ QStringLiteral("Animation Editor") });
    KTDockWidget* dock = w.docks.first();
    dock->setObjectName(QStringLiteral("dockWidgetAnimationEditor"));
    g_workingMode = kAnimationMode;
    dock->SetVisibleInMode(kSimulationMode, true);
    dock->close();
    g_workingMode = kSimulationMode;

    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("Status"));
    settings.beginGroup(QStringLiteral("Docking"));
    const QVariantMap map = settings.value(QStringLiteral("DOCKWIDGETANIMATIONEDITOR")).toMap();
    EXPECT_EQ(map.size(), 2);
    EXPECT_EQ(map.value(QStringLiteral("0")).toBool(), false);
    EXPECT_EQ(map.value(QStringLiteral("1")).toBool(), true);
}

TEST(KTDocking, ModeThatWasNeverStoredReadsExpandedAndGetsAnEntry)
{
    KTDockWidget dock(nullptr);
    EXPECT_FALSE(dock.IsVisibleInMode(3));
    dock.EnsureModeEntry(3);
    EXPECT_TRUE(dock.modeMap.contains(QStringLiteral("3")));
    EXPECT_FALSE(dock.modeMap.value(QStringLiteral("3")).toBool());
}

TEST(KTDocking, TitleBarOrdersItsButtonsByTheDockArea)
{
    KTDockWidget dock(nullptr);
    KTDockWidgetTitleBar* bar = dock.titleBar;
    bar->OnSetTitleBarLayout(Qt::LeftDockWidgetArea);
    EXPECT_EQ(bar->innerLayout->indexOf(bar->hideLeftButton), 3);
    EXPECT_EQ(bar->innerLayout->indexOf(bar->hideRightButton), -1);
    EXPECT_FALSE(bar->hideRightButton->isVisibleTo(&dock));
    bar->OnSetTitleBarLayout(Qt::RightDockWidgetArea);
    EXPECT_EQ(bar->innerLayout->indexOf(bar->hideRightButton), 0);
    EXPECT_EQ(bar->innerLayout->indexOf(bar->closeButton), 3);
    bar->OnSetTitleBarLayout(Qt::BottomDockWidgetArea);
    EXPECT_EQ(bar->innerLayout->count(), 3);
    EXPECT_EQ(bar->innerLayout->indexOf(bar->titleLabel), 0);
}

TEST(KTDocking, OnlyTheFloatingButtonFloatsTheDockAndItsPictureFollows)
{
    DockedWindow w({ QStringLiteral("Library") });
    KTDockWidget* dock = w.docks.first();
    QTest::mouseDClick(dock->titleBar, Qt::LeftButton);
    EXPECT_FALSE(dock->isFloating());
    QTest::mouseClick(dock->titleBar->floatingButton, Qt::LeftButton);
    EXPECT_TRUE(dock->isFloating());
    EXPECT_TRUE(dock->titleBar->floatingButton->styleSheet().contains(QStringLiteral("refloating")));
    // Docked by other means than the button, the picture still follows.
    dock->setFloating(false);
    EXPECT_FALSE(dock->titleBar->floating);
    EXPECT_FALSE(dock->titleBar->floatingButton->styleSheet().contains(QStringLiteral("refloating")));
}
