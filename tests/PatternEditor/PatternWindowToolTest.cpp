// The pattern window's tool modes: the editor builds the tool of a mode, hands it the window's
// input and commands, and lets undo cancel a busy tool's step instead of undoing.

#include "Ingredient/Action/PatternWindowAction.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/UndoFunctions.h"
#include "Support/PatternFixture.h"

#include <QKeyEvent>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

// Writes every call it receives into a shared log.
class RecordingTool : public PatternWindowAction
{
public:
    explicit RecordingTool(std::vector<std::string>& logIn)
        : log(logIn)
    { }
    ~RecordingTool() override { log.push_back("destroyed"); }

    void OnMousePress(const Vector2&, bool doubleClick, uint32_t, int32_t&) override
    {
        log.push_back(doubleClick ? "double" : "press");
    }
    bool OnMouseMove(const Vector2&, bool, uint32_t, int32_t&, bool firstDragMove) override
    {
        log.push_back(firstDragMove ? "first move" : "move");
        return false;
    }
    void OnMouseRelease(const Vector2&, const Vector2& dragVector) override
    {
        log.push_back("release " + std::to_string(int(dragVector.x)) + "," + std::to_string(int(dragVector.y)));
    }
    void OnKeyPress(const QKeyEvent&, int32_t&) override { log.push_back("key"); }
    void Draw() override { log.push_back("draw"); }
    bool OnDelete() override
    {
        log.push_back("delete");
        return true;
    }
    void Finish() override
    {
        log.push_back("finish");
        busy = false;
    }
    bool IsBusy() override { return busy; }

    std::vector<std::string>& log;
    bool busy = false;
};

class CountingCommand : public UnReFunction
{
public:
    explicit CountingCommand(int& undosIn)
        : undos(undosIn)
    { }
    void Undo(Editor2D*) override { ++undos; }
    int& undos;
};

class PatternWindowToolTest : public Test::PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        for (int mode : { 34, 35, 36, 47, 52 })
            editor.toolFactories[mode] = [this](PatternEditor&) {
                ++built;
                return std::make_unique<RecordingTool>(log);
            };
    }
    RecordingTool* Tool() { return static_cast<RecordingTool*>(editor.currentAction.get()); }

    // The log outlives the editor, whose tool writes to it when destroyed.
    std::vector<std::string> log;
    PatternEditor editor;
    int built = 0;
    int32_t cursor = 0;
};

TEST_F(PatternWindowToolTest, TheToolOfAModeReceivesTheWindowsInputAndCommands)
{
    editor.SetMode(ToolMode::BoxSelection);
    ASSERT_NE(Tool(), nullptr);
    bool repaint = false;
    EXPECT_TRUE(editor.ToolMousePress({ 10, 10 }, false, 0, cursor));
    EXPECT_TRUE(editor.ToolMouseMove({ 12, 10 }, true, 0, cursor, repaint));
    EXPECT_TRUE(editor.ToolMouseMove({ 14, 10 }, true, 0, cursor, repaint));
    EXPECT_TRUE(editor.ToolMouseRelease({ 15, 13 }));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    EXPECT_TRUE(editor.ToolKeyPress(key, cursor));
    EXPECT_TRUE(editor.ToolKeyRelease(key, cursor)) << "one operation answers both";
    EXPECT_TRUE(editor.ToolDraw());
    EXPECT_EQ(log, (std::vector<std::string> { "press", "first move", "move", "release 5,3", "key", "key", "draw" }));

    // Delete and Escape belong to the editor in this mode.
    EXPECT_FALSE(editor.ToolDelete());
    EXPECT_FALSE(editor.ToolEscape());

    // Modes without a tool leave every event to the editor.
    editor.SetMode(ToolMode::EditPattern);
    EXPECT_EQ(Tool(), nullptr);
    EXPECT_FALSE(editor.ToolMousePress({ 0, 0 }, false, 0, cursor));
    EXPECT_FALSE(editor.ToolDraw());
}

TEST_F(PatternWindowToolTest, DeleteEscapeAndCursorsGoToTheToolsThatOwnThem)
{
    editor.SetMode(ToolMode::SetSubLayer);
    EXPECT_TRUE(editor.ToolDelete());
    EXPECT_TRUE(editor.ToolEscape());
    editor.ToolMousePress({ 0, 0 }, false, 0, cursor);
    EXPECT_EQ(cursor, 112);
    EXPECT_TRUE(editor.ToolMouseRelease({ 1, 1 }));
    EXPECT_EQ(log, (std::vector<std::string> { "delete", "finish", "press" })) << "the sub-layer tool acts on the press";

    log.clear();
    editor.SetMode(ToolMode::RoundCorner);
    EXPECT_FALSE(editor.ToolDelete()) << "the round-corner tool has no delete role";
    bool repaint = false;
    editor.ToolMouseMove({ 0, 0 }, false, 0, cursor, repaint);
    EXPECT_EQ(cursor, 113);
    EXPECT_TRUE(repaint);
}

TEST_F(PatternWindowToolTest, AModeChangeRebuildsTheToolAndTheSameModeKeepsIt)
{
    editor.SetMode(ToolMode::BoxSelection);
    RecordingTool* first = Tool();
    editor.SetMode(ToolMode::BoxSelection);
    EXPECT_EQ(Tool(), first);
    EXPECT_EQ(built, 1);
    editor.SetMode(ToolMode::LassoSelection);
    EXPECT_EQ(built, 2);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "destroyed");
}

TEST_F(PatternWindowToolTest, UndoWhileTheToolIsBusyCancelsItsStepAndLeavesTheStack)
{
    int undos = 0;
    editor.AddUndo(std::make_unique<CountingCommand>(undos));
    editor.SetMode(ToolMode::RoundCorner);
    Tool()->busy = true;
    editor.Undo();
    EXPECT_EQ(undos, 0);
    EXPECT_EQ(editor.stackPos, 0);
    EXPECT_EQ(log, (std::vector<std::string> { "finish" }));
    editor.Undo();
    EXPECT_EQ(undos, 1) << "an idle tool lets undo through";
    EXPECT_EQ(editor.stackPos, -1);
}

} // namespace
