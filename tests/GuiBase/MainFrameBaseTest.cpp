// The main frame's pause stack around modal work, and its harmless defaults.

#include "GuiBase/MainFrameBase.h"

#include "GuiBase/View2DBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Action/AvatarWindowAction.h"
#include "PatternEditor/Editor2D.h"

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

class Frame : public MainFrameBase
{
public:
    View3DBase* Get3DView() override { return withView ? &view : nullptr; }
    View2DBase* Get2DView() override { return &view2D; }
    bool withView = true;
    View3DBase view;
    View2DBase view2D;
};

class CountingTool : public AvatarWindowAction
{
public:
    void Finish() override { ++finishes; }
    int finishes = 0;
};

class CountingEditor : public PatternEditor
{
public:
    void Reset() override { ++resets; }
    int resets = 0;
};

TEST(MainFrameBaseTest, NestedPausesRestoreTheTimerInReverseOrder)
{
    Frame frame;
    frame.view.CreateTimer();
    ASSERT_TRUE(frame.view.IsTimerRunning());
    frame.Pause3DViewTimer();
    frame.Pause3DViewTimer();
    EXPECT_FALSE(frame.view.IsTimerRunning());
    frame.Resume3DViewTimer();
    EXPECT_FALSE(frame.view.IsTimerRunning()) << "the inner pause saw a stopped timer";
    frame.Resume3DViewTimer();
    EXPECT_TRUE(frame.view.IsTimerRunning());
    EXPECT_TRUE(frame.timerStates.empty());
}

TEST(MainFrameBaseTest, AResumeWithoutAPauseStartsTheTimerAndAPauseWithoutAViewSavesStopped)
{
    Frame frame;
    frame.view.CreateTimer();
    frame.view.SetTimerRunning(false);
    frame.Resume3DViewTimer();
    EXPECT_TRUE(frame.view.IsTimerRunning());

    frame.withView = false;
    frame.Pause3DViewTimer();
    ASSERT_EQ(frame.timerStates.size(), 1u);
    EXPECT_FALSE(frame.timerStates.back());
    frame.withView = true;
    frame.Resume3DViewTimer();
    EXPECT_FALSE(frame.view.IsTimerRunning()) << "the state saved without a view was stopped";
}

TEST(MainFrameBaseTest, CancellingEndsTheToolTheEditorAndTheMouseState)
{
    Frame frame;
    CountingTool tool;
    CountingEditor editor;
    frame.view.currentTool = &tool;
    frame.view2D.editor = &editor;
    frame.view.leftDown = frame.view.rightDown = frame.view.middleDown = frame.view.doubleClicked = true;
    frame.CancelCurrentActions();
    EXPECT_EQ(tool.finishes, 1);
    EXPECT_EQ(editor.resets, 1);
    EXPECT_FALSE(frame.view.leftDown || frame.view.rightDown || frame.view.middleDown || frame.view.doubleClicked);

    // Neither view: nothing to do, nothing fails.
    MainFrameBase bare;
    bare.CancelCurrentActions();
    bare.Pause3DViewTimer();
    bare.Resume3DViewTimer();
}

TEST(MainFrameBaseTest, DefaultsAreHarmless)
{
    MainFrameBase frame;
    EXPECT_EQ(frame.Get3DView(), nullptr);
    EXPECT_EQ(frame.Get2DView(), nullptr);
    EXPECT_FALSE(frame.IsModified());
    EXPECT_EQ(frame.FindButtonHoleIndex(QStringLiteral("x")), -1);
    EXPECT_EQ(frame.ShowInputDialog(QString(), QString(), nullptr, 0), -1);
    EXPECT_EQ(frame.LoadPose(QString(), nullptr, false), 1);
    EXPECT_TRUE(frame.ReloadSizeList(nullptr, false));
    EXPECT_TRUE(frame.Capture3DImage(true, true).isNull());
    EXPECT_EQ(frame.Get2DViewCenter(), QPoint(0, 0));
    EXPECT_TRUE(frame.Get2DViewGeometry().isNull());
    EXPECT_FALSE(frame.SaveGarmentAs(QStringLiteral("x.zpac"), 29, false));
    EXPECT_EQ(frame.Get2DViewSize(), QSize(0, 0));
    const QRect geometry = frame.Get2DViewGeometry();
    EXPECT_EQ(geometry.left(), 0);
    EXPECT_EQ(geometry.right(), -1);
    EXPECT_EQ(geometry.bottom(), -1);
    EXPECT_EQ(frame.ChooseAvatarFromList(QStringLiteral("t"), QStringLiteral("x"), { QStringLiteral("a") }), -1);
    EXPECT_FALSE(frame.Is3DViewTimerRunning());
    frame.Set3DViewTimer(true);
    EXPECT_FALSE(frame.Is3DViewTimerRunning());
}

TEST(MainFrameBaseTest, EscapeFinishesThe3DToolCancelsThe2DToolAndRedrawsBoth)
{
    class RepaintCounting2D : public View2DBase
    {
    public:
        void Repaint() override { ++repaints; }
        int repaints = 0;
    };
    class EscapeFrame : public Frame
    {
    public:
        View2DBase* Get2DView() override { return &counting2D; }
        RepaintCounting2D counting2D;
    };
    EscapeFrame frame;
    CountingTool tool;
    CountingEditor editor;
    frame.view.currentTool = &tool;
    frame.counting2D.editor = &editor;
    frame.view.leftDown = frame.view.doubleClicked = true;
    frame.EscapeCurrentTool();
    EXPECT_EQ(tool.finishes, 1);
    EXPECT_EQ(editor.resets, 1) << "without a tool step to end the editor resets";
    EXPECT_FALSE(frame.view.leftDown || frame.view.doubleClicked);
    EXPECT_EQ(frame.counting2D.repaints, 1);

    MainFrameBase bare;
    bare.EscapeCurrentTool();
}

TEST(MainFrameBaseTest, AFrameDestroyedWithPausedStatesLeavesTheViewAlone)
{
    View3DBase view;
    view.CreateTimer();
    {
        class ViewFrame : public MainFrameBase
        {
        public:
            explicit ViewFrame(View3DBase* v) : view(v) { }
            View3DBase* Get3DView() override { return view; }
            View3DBase* view;
        } frame(&view);
        frame.Pause3DViewTimer();
        frame.Pause3DViewTimer();
        frame.fileHistory.resize(2);
        view.SetTimerRunning(true);
    }
    EXPECT_TRUE(view.IsTimerRunning());
}

} // namespace
