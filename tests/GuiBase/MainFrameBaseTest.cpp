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
}

} // namespace
