#include "GuiBase/TitleBar.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QToolButton>

using namespace Tessaly;

namespace {

class TitleBarTest : public ::testing::Test
{
protected:
    // Presses at `local` in the title bar (the owner's top-left is at 100, 100) and drags by `delta`.
    void drag(TitleBar& bar, QPoint local, QPoint delta)
    {
        const QPoint global = QPoint(100, 100) + local;
        QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&bar, &press);
        QMouseEvent move(QEvent::MouseMove, local + delta, local + delta, global + delta, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&bar, &move);
    }
};

TEST_F(TitleBarTest, CloseButtonClosesTheDialogOrSignals)
{
    QWidget closing;
    TitleBar closer(&closing, QStringLiteral("t"), true, true);
    QSignalSpy closerSignal(&closer, &TitleBar::XButtonClicked);
    closing.show();
    closer.findChild<QToolButton*>()->click();
    EXPECT_FALSE(closing.isVisible());
    EXPECT_EQ(closerSignal.count(), 0);

    QWidget staying;
    TitleBar signaller(&staying, QStringLiteral("t"), false, true);
    QSignalSpy signal(&signaller, &TitleBar::XButtonClicked);
    staying.show();
    signaller.findChild<QToolButton*>()->click();
    EXPECT_TRUE(staying.isVisible());
    EXPECT_EQ(signal.count(), 1);
}

TEST_F(TitleBarTest, TopLeftCornerResizesWithinFivePixelsAndMovesBeyond)
{
    struct DragCase
    {
        QPoint press;
        bool resizable;
        QRect expected;
    };
    const DragCase cases[] = {
        { { 5, 5 }, true, QRect(110, 110, 290, 190) }, // corner: shrinks, bottom-right stays
        { { 6, 6 }, true, QRect(110, 110, 300, 200) }, // too far from the corner: moves
        { { 5, 5 }, false, QRect(110, 110, 300, 200) }, // not resizable: moves
    };
    for (const DragCase& c : cases) {
        QWidget owner(nullptr, Qt::FramelessWindowHint);
        owner.setGeometry(100, 100, 300, 200);
        TitleBar bar(&owner, QStringLiteral("t"), true, c.resizable);
        bar.setGeometry(0, 0, 300, 25);
        drag(bar, c.press, { 10, 10 });
        EXPECT_EQ(owner.geometry(), c.expected) << c.press.x() << " resizable " << c.resizable;
    }
}

} // namespace
