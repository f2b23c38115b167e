// The 2D pattern window hands the press, the drag and the release to the pattern editor; a small
// wobble after a press is no drag.

#include "Tessalyne/QtView2D.h"

#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "Support/GLTestContext.h"
#include "Support/LibraryFixture.h"

#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

class QtView2DTest : public Test::LibraryFixture
{
protected:
    void Send(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QWidget* target = view.graphicsView->viewport();
        QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    QtView2D view { nullptr, nullptr };
};

TEST_F(QtView2DTest, AMoveOfTwoPixelsAfterAPressChangesNothingAndThreePixelsDrag)
{
    if (Tessaly::Test::GLTestContext::noDisplay())
        GTEST_SKIP() << "no display: run through scripts/test for the OpenGL tests";
    ASSERT_NE(view.editor, nullptr);
    EXPECT_EQ(view.graphicsView->viewport(), view.viewport);
    view.graphicsView->resize(300, 200);
    view.graphicsView->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.graphicsView));

    struct Case
    {
        const char* name;
        QPoint move;
        bool drags;
    };
    const Case cases[] = {
        { "two right", { 2, 0 }, false },  { "two down", { 0, 2 }, false }, { "two diagonal", { -2, 2 }, false },
        { "three right", { 3, 0 }, true }, { "three up", { 0, -3 }, true },
    };
    const QPoint press(100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Send(QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        EXPECT_TRUE(view.editor->dragActive);
        EXPECT_EQ(view.pressButtons, 1);
        Send(QEvent::MouseMove, press + c.move, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(view.editor->panActive, c.drags);
        EXPECT_EQ(view.pressNotMoved, !c.drags);
        Send(QEvent::MouseButtonRelease, press + c.move, Qt::LeftButton, Qt::NoButton);
        EXPECT_FALSE(view.editor->dragActive);
        EXPECT_FALSE(view.editor->panActive);
    }
}

TEST_F(QtView2DTest, TheAutoPanTimerRunsOnlyWhileSwitchedOn)
{
    view.SetTimerRunning(true);
    EXPECT_TRUE(view.autoPanOn);
    const int id = view.autoPanTimerId;
    EXPECT_NE(id, 0);
    view.SetTimerRunning(true);
    EXPECT_EQ(view.autoPanTimerId, id) << "one timer at a time";
    view.SetTimerRunning(false);
    EXPECT_EQ(view.autoPanTimerId, 0);
    EXPECT_FALSE(view.autoPanOn);
}

} // namespace
