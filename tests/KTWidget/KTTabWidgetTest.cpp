#include "KTWidget/KTTabWidget.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

using namespace Tessaly;

namespace {

struct PlusTabs
{
    KTTabWidget tabs { true };
    QPointer<QLabel> pages[3];

    PlusTabs()
    {
        for (int i = 0; i < 3; ++i) {
            pages[i] = new QLabel(QStringLiteral("page %1").arg(i + 1));
            tabs.AddTab(pages[i], QStringLiteral("Page %1").arg(i + 1));
        }
        tabs.resize(400, 200);
        tabs.show();
    }
    QTabBar* bar() { return tabs.tabWidget->TabBar(); }
};

} // namespace

TEST(KTTabWidget, NewPlusFormShowsOnlyTheDisabledPlusTabWithItsHint)
{
    KTTabWidget tabs(true);
    ASSERT_EQ(tabs.tabWidget->count(), 1);
    EXPECT_FALSE(tabs.tabWidget->isTabEnabled(0));
    EXPECT_EQ(tabs.tabWidget->hintLabel->text(), QStringLiteral(" Press \"+\" to add tabs."));
    EXPECT_EQ(tabs.tabWidget->TabBar()->tabButton(0, QTabBar::RightSide), nullptr);
    EXPECT_EQ(tabs.tabWidget->TabBar()->tabButton(0, QTabBar::LeftSide), tabs.tabWidget->plusButton);
    QSignalSpy plus(tabs.tabWidget, &KTQTabWidgetEdit::PlusButtonClicked);
    tabs.show();
    QTest::mouseClick(tabs.tabWidget->plusButton, Qt::LeftButton);
    EXPECT_EQ(plus.count(), 1);
}

TEST(KTTabWidget, PagesStandBeforeThePlusTabEachWithItsCloseButton)
{
    PlusTabs t;
    ASSERT_EQ(t.tabs.tabWidget->count(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.tabs.tabWidget->widget(i), t.pages[i]);
        EXPECT_NE(qobject_cast<CloseButton*>(t.bar()->tabButton(i, QTabBar::RightSide)), nullptr);
    }
    EXPECT_EQ(t.tabs.tabWidget->widget(3), t.tabs.tabWidget->hintLabel);
    EXPECT_EQ(t.tabs.tabWidget->currentIndex(), 2);
    EXPECT_FALSE(t.tabs.tabWidget->isTabEnabled(3));
    EXPECT_FALSE(t.tabs.tabWidget->isMovable());
}

TEST(KTTabWidget, ClosingTheMiddlePageReportsItAndSelectsThePageBeforeSilently)
{
    PlusTabs t;
    QSignalSpy closed(&t.tabs, &KTTabWidget::TabClosed);
    QSignalSpy changed(&t.tabs, &KTTabWidget::currentChanged);
    auto* closer = qobject_cast<CloseButton*>(t.bar()->tabButton(1, QTabBar::RightSide));
    ASSERT_NE(closer, nullptr);
    QTest::mouseClick(closer, Qt::LeftButton);
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.first().first().toInt(), 1);
    EXPECT_TRUE(t.pages[1].isNull());
    EXPECT_EQ(t.tabs.tabWidget->count(), 3);
    EXPECT_EQ(t.tabs.tabWidget->currentIndex(), 0);
    EXPECT_EQ(changed.count(), 0);

    // Closing the first page keeps index 0 current.
    qobject_cast<CloseButton*>(t.bar()->tabButton(0, QTabBar::RightSide))->click();
    EXPECT_EQ(closed.last().first().toInt(), 0);
    EXPECT_EQ(t.tabs.tabWidget->currentIndex(), 0);
    EXPECT_EQ(t.tabs.tabWidget->widget(0), t.pages[2]);
}

TEST(KTTabWidget, PlainFormKeepsMovableTabsWithoutCloseButtonsAndRelaysUserChanges)
{
    auto* first = new QLabel(QStringLiteral("one"));
    KTTabWidget tabs(first, QStringLiteral("One"));
    tabs.AddTab(new QLabel(QStringLiteral("two")), QStringLiteral("Two"));
    EXPECT_TRUE(tabs.tabWidget->isMovable());
    EXPECT_EQ(tabs.tabWidget->TabBar()->tabButton(0, QTabBar::RightSide), nullptr);
    QSignalSpy changed(&tabs, &KTTabWidget::currentChanged);
    tabs.tabWidget->setCurrentIndex(1);
    EXPECT_EQ(changed.count(), 1);
    tabs.SetCurrentIndex(0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(tabs.objectName(), QStringLiteral("KTTabWidget"));
}
