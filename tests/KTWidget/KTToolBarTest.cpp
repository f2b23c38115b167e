#include "KTWidget/KTMainDockWidget.h"
#include "KTWidget/KTToolBar.h"
#include "KTWidget/TessalyneInterface.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace Tessaly;

namespace {

struct FakeMain : TessalyneInterface
{
    QAction first { QStringLiteral("first menu") };
    QAction second { QStringLiteral("second menu") };
    int refreshes = 0;
    void GetFirstToolBarMenuActions(QList<QAction*>& a) override { a << &first; }
    void GetSecondToolBarMenuActions(QList<QAction*>& a) override { a << &second; }
    void UpdateToolBarVisibility() override { ++refreshes; }
};

// The texts of the menu the tool bar opens on a right click.
QStringList ContextMenuOf(KTToolBar* bar)
{
    QStringList texts;
    QTimer::singleShot(50, [&texts, bar] {
        if (auto* menu = bar->findChild<QMenu*>()) {
            for (QAction* a : menu->actions())
                texts << a->text();
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), bar->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(bar, &event);
    return texts;
}

} // namespace

TEST(KTToolBar, VerticalDockingHidesTheEndPiecesAndHorizontalShowsThem)
{
    QMainWindow window;
    auto* bar = new KTToolBar(QStringLiteral("Tools"), &window, nullptr, 1);
    window.addToolBar(Qt::TopToolBarArea, bar);
    window.show();
    window.addToolBar(Qt::LeftToolBarArea, bar);
    EXPECT_FALSE(bar->leftEndAction->isVisible());
    EXPECT_FALSE(bar->rightEndAction->isVisible());
    EXPECT_TRUE(bar->styleSheet().contains(QStringLiteral("Toolbar_Handle_Vertical.svg")));
    window.addToolBar(Qt::TopToolBarArea, bar);
    EXPECT_TRUE(bar->leftEndAction->isVisible());
    EXPECT_TRUE(bar->rightEndAction->isVisible());
}

TEST(KTToolBar, AddedToolButtonsKeepTheRightEndPieceLast)
{
    KTToolBar bar(QStringLiteral("Tools"), nullptr, nullptr, 1);
    QAction a(QStringLiteral("A")), b(QStringLiteral("B"));
    bar.AddToolButton(&a);
    bar.AddToolButton(&b);
    EXPECT_EQ(bar.actions().last(), bar.rightEndAction);
    EXPECT_EQ(bar.actions().first(), bar.leftEndAction);
    EXPECT_EQ(bar.actions().size(), 4);
}

TEST(KTToolBar, ContextMenuListsTheOtherWindowsToolBarsByParentName)
{
    FakeMain main;
    QMainWindow second;
    second.setObjectName(QStringLiteral("DUMMYWIN2"));
    auto* inSecond = new KTToolBar(QStringLiteral("2D"), &second, &main, 1);
    QMainWindow first;
    first.setObjectName(QStringLiteral("dummyWin1"));
    auto* inFirst = new KTToolBar(QStringLiteral("3D"), &first, &main, 1);
    QMainWindow other;
    auto* elsewhere = new KTToolBar(QStringLiteral("x"), &other, &main, 1);
    second.show();
    first.show();
    other.show();
    EXPECT_EQ(ContextMenuOf(inSecond), QStringList { QStringLiteral("first menu") });
    EXPECT_EQ(ContextMenuOf(inFirst), QStringList { QStringLiteral("second menu") });
    EXPECT_TRUE(ContextMenuOf(elsewhere).isEmpty());
    EXPECT_EQ(main.refreshes, 3);
}

TEST(KTToolButton, TriggeringHandsTheFocusToTheViewArea)
{
    QMainWindow window;
    auto* central = new QLabel;
    central->setFocusPolicy(Qt::StrongFocus);
    window.setCentralWidget(central);
    auto* bar = new KTToolBar(QStringLiteral("Tools"), &window, nullptr, 1);
    window.addToolBar(bar);
    QAction action(QStringLiteral("Act"));
    bar->AddToolButton(&action);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    bar->setFocus();
    auto* button = bar->findChild<KTToolButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->objectName(), QStringLiteral("KTToolButton"));
    button->click();
    QApplication::processEvents();
    EXPECT_TRUE(central->hasFocus());
}

TEST(KTMainDockWidget, MaximiseCoversTheScreensFreeAreaLessOneRowAndRestores)
{
    QMainWindow window;
    auto* dock = new KTMainDockWidget(&window, nullptr);
    dock->setWidget(new QLabel(QStringLiteral("content")));
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    window.show();
    ASSERT_FALSE(dock->titleBar->closeButton->isVisibleTo(dock));
    dock->titleBar->floatingButton->click();
    ASSERT_TRUE(dock->isFloating());
    EXPECT_TRUE(dock->titleBar->maxButton->isVisibleTo(dock));
    dock->setGeometry(100, 120, 300, 200);
    const QRect before = dock->geometry();
    dock->titleBar->maxButton->click();
    QRect available = dock->screen()->availableGeometry();
    available.setHeight(available.height() - 1);
    EXPECT_EQ(dock->geometry(), available);
    EXPECT_TRUE(dock->titleBar->maxButton->styleSheet().contains(QStringLiteral("resize")));
    dock->titleBar->maxButton->click();
    EXPECT_EQ(dock->geometry(), before);
    EXPECT_FALSE(dock->titleBar->maximised);
}

TEST(KTMainDockWidget, WithoutTitleBarItShowsNoTitle)
{
    KTMainDockWidget dock(nullptr);
    EXPECT_EQ(dock.titleBar, nullptr);
    EXPECT_EQ(dock.titleBarWidget(), dock.emptyTitleWidget);
    EXPECT_EQ(dock.features(), QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetFloatable);
}
