// The 2D window hands its mouse to the tool of a tool mode: a click with a small jitter is a press
// and a release, a double click a second press.

#include "Tessalyne/QtView2D.h"

#include "Ingredient/Action/PatternWindowAction.h"
#include "PatternEditor/Editor2D.h"
#include "Support/GLTestContext.h"
#include "Support/LibraryFixture.h"

#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QTest>

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

class LoggingTool : public PatternWindowAction
{
public:
    explicit LoggingTool(std::vector<std::string>& logIn)
        : log(logIn)
    { }
    void OnMousePress(const Vector2&, bool doubleClick, uint32_t, int32_t&) override
    {
        log.push_back(doubleClick ? "double" : "press");
    }
    bool OnMouseMove(const Vector2&, bool buttonHeld, uint32_t, int32_t&, bool) override
    {
        if (buttonHeld)
            log.push_back("move");
        return false;
    }
    void OnMouseRelease(const Vector2&, const Vector2&) override { log.push_back("release"); }
    void Draw() override { }
    std::vector<std::string>& log;
};

class QtView2DToolTest : public Test::LibraryFixture
{
protected:
    void Send(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QWidget* target = view.graphicsView->viewport();
        QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    QtView2D view { nullptr, nullptr };
    std::vector<std::string> log;
};

TEST_F(QtView2DToolTest, AJitteredClickIsPressAndReleaseAndADoubleClickASecondPress)
{
    if (Tessaly::Test::GLTestContext::noDisplay())
        GTEST_SKIP() << "no display: run through scripts/test for the OpenGL tests";
    ASSERT_NE(view.editor, nullptr);
    view.editor->toolFactories[ToolMode::BoxSelection]
        = [this](PatternEditor&) { return std::make_unique<LoggingTool>(log); };
    view.editor->SetMode(ToolMode::BoxSelection);
    view.graphicsView->resize(300, 200);
    view.graphicsView->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.graphicsView));

    const QPoint at(100, 100);
    Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, at + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, at + QPoint(1, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(log, (std::vector<std::string> { "press", "release" }));

    log.clear();
    Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    Send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "press");
    EXPECT_EQ(log[1], "release");
    EXPECT_EQ(log[2], "double");
}

} // namespace
