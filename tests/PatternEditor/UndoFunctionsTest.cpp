#include "PatternEditor/UndoFunctions.h"

#include "PatternEditor/Editor2D.h"
#include "PatternEditor/UndoPinFunctions.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

// Writes what happens to it into a shared log.
class LoggingCommand : public UnReFunction
{
public:
    LoggingCommand(std::vector<std::string>& log, std::string name, int level = 0)
        : m_log(log)
        , m_name(std::move(name))
        , m_level(level)
    { }
    ~LoggingCommand() override { m_log.push_back("delete " + m_name); }
    void Undo(Editor2D*) override { m_log.push_back("undo " + m_name); }
    void Redo(Editor2D*) override { m_log.push_back("redo " + m_name); }
    int GetSyncLevel() override { return m_level; }
    int PrepareSync() override
    {
        m_log.push_back("prepare " + m_name);
        return m_level;
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    int m_level;
};

std::string Dump(const Editor2D& editor)
{
    FILE* file = std::tmpfile();
    editor.DumpStack(file);
    std::rewind(file);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, file))
        text += buffer;
    std::fclose(file);
    return text;
}

} // namespace

TEST(UndoFunctionsTest, ACompositeUndoesLastFirstRedoesFirstToLastAndReportsItsHighestLevel)
{
    std::vector<std::string> log;
    auto composite = std::make_unique<UnReMultipleOperations>(nullptr);
    composite->Append(std::make_unique<LoggingCommand>(log, "first", 3));
    composite->Append(std::make_unique<LoggingCommand>(log, "second", 5));
    composite->Append(nullptr);
    composite->Append(std::make_unique<LoggingCommand>(log, "third", 0));

    composite->Undo(nullptr);
    composite->Redo(nullptr);
    EXPECT_EQ(composite->GetSyncLevel(), 5);
    EXPECT_EQ(composite->PrepareSync(), 5);
    composite.reset();
    const std::vector<std::string> expected { "undo third",    "undo second",  "undo first",    "redo first",
                                              "redo second",   "redo third",   "prepare first", "prepare second",
                                              "prepare third", "delete third", "delete second", "delete first" };
    EXPECT_EQ(log, expected);

    UnReMultipleOperations empty(nullptr);
    empty.Undo(nullptr);
    empty.Redo(nullptr);
    EXPECT_EQ(empty.GetSyncLevel(), 0);
    EXPECT_EQ(empty.PrepareSync(), 0);

    // A negative child level never lowers the composite below 0.
    std::vector<std::string> quiet;
    UnReMultipleOperations negative(nullptr);
    negative.Append(std::make_unique<LoggingCommand>(quiet, "negative", -2));
    EXPECT_EQ(negative.GetSyncLevel(), 0);
}

TEST(UndoFunctionsTest, PushingAfterTwoUndosDeletesTheUndoneCommandsTopFirstBeforeAppending)
{
    std::vector<std::string> log;
    PatternEditor editor;
    for (const char* name : { "a", "b", "c" })
        editor.AddUndo(std::make_unique<LoggingCommand>(log, name));
    EXPECT_EQ(editor.stackPos, 2);
    editor.Undo();
    editor.Undo();
    EXPECT_EQ(editor.stackPos, 0);
    editor.AddUndo(std::make_unique<LoggingCommand>(log, "d"));
    const std::vector<std::string> expected { "undo c", "undo b", "delete c", "delete b" };
    EXPECT_EQ(log, expected);
    ASSERT_EQ(editor.commandStack.size(), 2u);
    EXPECT_EQ(editor.stackPos, 1);

    log.clear();
    editor.Undo();
    editor.Redo();
    EXPECT_EQ(log, (std::vector<std::string> { "undo d", "redo d" }));
}

TEST(UndoFunctionsTest, ClearingTheStackOrDestroyingTheEditorDeletesEveryCommandAndTheCompositesChildren)
{
    std::vector<std::string> log;
    {
        PatternEditor editor;
        auto composite = std::make_unique<UnReMultipleOperations>(&editor);
        composite->Append(std::make_unique<LoggingCommand>(log, "child 1"));
        composite->Append(std::make_unique<LoggingCommand>(log, "child 2"));
        editor.AddUndo(std::make_unique<LoggingCommand>(log, "a"));
        editor.AddUndo(std::move(composite));
        editor.AddUndo(std::make_unique<LoggingCommand>(log, "b"));
        // An undone command sits above the current position and still belongs to the stack.
        editor.Undo();
        log.clear();
        editor.ClearUndoStack();
        EXPECT_EQ(log, (std::vector<std::string> { "delete b", "delete child 2", "delete child 1", "delete a" }));
        EXPECT_TRUE(editor.commandStack.empty());
        EXPECT_EQ(editor.stackPos, -1);

        log.clear();
        editor.AddUndo(std::make_unique<LoggingCommand>(log, "kept"));
        editor.AddUndo(std::make_unique<LoggingCommand>(log, "undone"));
        editor.Undo();
    }
    EXPECT_EQ(log, (std::vector<std::string> { "undo undone", "delete undone", "delete kept" }));
}

TEST(UndoFunctionsTest, UndoAndRedoDoNothingAtTheEndsOfTheStackOrWhileTheEditorIsBusy)
{
    std::vector<std::string> log;
    PatternEditor editor;
    editor.Undo();
    editor.Redo();
    EXPECT_EQ(editor.stackPos, -1);

    editor.AddUndo(std::make_unique<LoggingCommand>(log, "only"));
    editor.Redo();
    editor.panActive = true;
    editor.Undo();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(editor.stackPos, 0);

    editor.panActive = false;
    editor.Undo();
    editor.Undo();
    editor.dragActive = true;
    editor.Redo();
    EXPECT_EQ(log, (std::vector<std::string> { "undo only" }));
    EXPECT_EQ(editor.stackPos, -1);
}

TEST(UndoFunctionsTest, TheStackDumpListsEachEntryWithItsOwnLines)
{
    PatternEditor editor;
    EXPECT_EQ(Dump(editor), "stack size: 0, curStackPos: -1\n");

    std::vector<std::string> log;
    auto composite = std::make_unique<UnReMultipleOperations>(&editor);
    composite->Append(std::make_unique<UnReFunctionCloth>(&editor));
    editor.AddUndo(std::move(composite));
    editor.AddUndo(std::make_unique<UnReFunctionCloth>(&editor));
    editor.AddUndo(std::make_unique<UnReFunctionAvatar>());
    PinList added;
    added.push_back(nullptr);
    editor.AddUndo(std::make_unique<UnReChangePinList>(
        &editor, std::vector<Pattern*> { nullptr }, std::vector<Line*> {}, std::vector<PinList>(1),
        std::vector<PinList> {}, Selection {}, Selection { SelectedElement(nullptr) }, added));
    editor.AddUndo(std::make_unique<UnReReleaseAllPins>(&editor, std::vector<Pattern*> {},
                                                        std::vector<Line*> { nullptr, nullptr },
                                                        std::vector<PinList> {}, std::vector<PinList>(2)));
    editor.Undo();

    EXPECT_EQ(Dump(editor),
              "stack size: 5, curStackPos: 3\n"
              "[0] O class Tessaly::UnReMultipleOperations\n"
              "[1] O class Tessaly::UnReFunctionCloth\n"
              "- Cloth\n"
              "[2] O class Tessaly::UnReFunctionAvatar\n"
              "- Avatar\n"
              "[3] O class Tessaly::UnReChangePinList\n"
              "- patternList size : 1, lineList size : 0, prePatternPinList size : 1, preLinePinList.size : 0, "
              "BeforeSelectedElement size : 0, AfterSelectedElement size : 1, addedPinList size : 1 \n"
              "[4] O class Tessaly::UnReReleaseAllPins\n"
              "- patternList size : 0, lineList size : 2, prePatternPinList size : 0, preLinePinList.size : 2 \n");
}

TEST(UndoFunctionsTest, AClothCommandPutsTheSelectionCentreBackOnUndoAndForwardOnRedo)
{
    PatternEditor editor;
    editor.pivot = { 1.0f, 2.0f };
    editor.AddUndo(std::make_unique<UnReFunctionCloth>(&editor));
    // The change moved the selection.
    editor.pivot = { 5.0f, 6.0f };
    editor.pivotStart = { 7.0f, 8.0f };

    editor.Undo();
    EXPECT_EQ(editor.pivot, (Vector2 { 1.0f, 2.0f }));
    EXPECT_EQ(editor.pivotStart, (Vector2 { 1.0f, 2.0f }));
    editor.Redo();
    EXPECT_EQ(editor.pivot, (Vector2 { 5.0f, 6.0f }));
    EXPECT_EQ(editor.pivotStart, (Vector2 { 5.0f, 6.0f }));

    // Built without an editor it holds (0, 0) and still exchanges.
    UnReFunctionCloth loose(nullptr);
    EXPECT_EQ(loose.savedSelectionCenter, (Vector2 { 0.0f, 0.0f }));
    loose.SwapSelectionCenter(&editor);
    EXPECT_EQ(editor.pivot, (Vector2 { 0.0f, 0.0f }));
    EXPECT_EQ(loose.savedSelectionCenter, (Vector2 { 5.0f, 6.0f }));
    // A plain 2D editor is no pattern editor: nothing moves.
    Editor2D plain;
    plain.pivot = { 3.0f, 3.0f };
    loose.SwapSelectionCenter(&plain);
    EXPECT_EQ(plain.pivot, (Vector2 { 3.0f, 3.0f }));
}

namespace {

// A named avatar-side command for the stack-thinning tests.
class NamedAvatarCommand : public UnReFunctionAvatar
{
public:
    explicit NamedAvatarCommand(std::string n)
        : name(std::move(n))
    { }
    std::string name;
};

class NamedClothCommand : public UnReFunctionCloth
{
public:
    explicit NamedClothCommand(std::string n)
        : UnReFunctionCloth(nullptr)
        , name(std::move(n))
    { }
    std::string name;
};

std::string NameOf(const UnReFunction* command)
{
    if (auto* avatar = dynamic_cast<const NamedAvatarCommand*>(command))
        return avatar->name;
    if (auto* cloth = dynamic_cast<const NamedClothCommand*>(command))
        return cloth->name;
    return "?";
}

std::vector<std::string> Names(const Editor2D& editor)
{
    std::vector<std::string> names;
    for (const auto& command : editor.commandStack)
        names.push_back(NameOf(command.get()));
    return names;
}

// "X" cloth commands, "A" avatar commands; a trailing "*" sets the full-synchronisation flag.
void Fill(Editor2D& editor, const std::vector<std::string>& entries)
{
    for (const std::string& entry : entries) {
        const bool full = entry.back() == '*';
        const std::string name = full ? entry.substr(0, entry.size() - 1) : entry;
        std::unique_ptr<UnReFunction> command;
        if (name[0] == 'A')
            command = std::make_unique<NamedAvatarCommand>(name);
        else
            command = std::make_unique<NamedClothCommand>(name);
        command->synchronizedFully = full;
        editor.AddUndo(std::move(command));
    }
}

struct ThinningCase
{
    const char* what;
    bool dropAvatar;
    std::vector<std::string> stack;
    int32_t stackPos;
    int32_t outside;
    std::vector<std::string> left;
    int32_t expectedPos;
    int32_t expectedOutside;
    // Names of the commands left with the full-synchronisation flag.
    std::vector<std::string> fullyFlagged;
};

} // namespace

TEST(UndoFunctionsTest, DroppingOrKeepingAvatarCommandsThinsTheStackAndKeepsThePositionsOnTheSameCommands)
{
    const std::vector<ThinningCase> cases {
        { "middle avatar command with its flag", true, { "X", "A*", "Y" }, 2, 2, { "X", "Y" }, 1, 1, { "X" } },
        { "bottom avatar command keeps no flag", true, { "A*", "X" }, 1, -1, { "X" }, 0, -1, {} },
        { "position below the removed command", true, { "X", "Y", "A" }, 0, 0, { "X", "Y" }, 0, 0, {} },
        { "two avatar commands", true, { "A1", "X", "A2*" }, 2, 1, { "X" }, 0, 0, { "X" } },
        { "keeping avatar commands with nothing done", false, { "X", "A", "Y" }, -1, 2, { "A" }, -1, 0, {} },
        { "keeping avatar commands keeps flags", false, { "A*", "X", "Y" }, 2, 1, { "A" }, 0, 0, { "A" } },
    };
    for (const ThinningCase& c : cases) {
        SCOPED_TRACE(c.what);
        PatternEditor editor;
        Fill(editor, c.stack);
        editor.stackPos = c.stackPos;
        int32_t outside = c.outside;
        if (c.dropAvatar)
            editor.DropAvatarCommands(&outside);
        else
            editor.KeepOnlyAvatarCommands(&outside);
        EXPECT_EQ(Names(editor), c.left);
        EXPECT_EQ(editor.stackPos, c.expectedPos);
        EXPECT_EQ(outside, c.expectedOutside);
        std::vector<std::string> flagged;
        for (const auto& command : editor.commandStack)
            if (command->synchronizedFully)
                flagged.push_back(NameOf(command.get()));
        EXPECT_EQ(flagged, c.fullyFlagged);
    }
}

TEST(UndoFunctionsTest, ACompositeIsNeverDroppedAsAnAvatarCommandWhateverItsChildren)
{
    PatternEditor editor;
    auto composite = std::make_unique<UnReMultipleOperations>(&editor);
    composite->Append(std::make_unique<UnReFunctionAvatar>());
    editor.AddUndo(std::move(composite));
    editor.DropAvatarCommands(nullptr);
    EXPECT_EQ(editor.commandStack.size(), 1u);
    EXPECT_EQ(editor.stackPos, 0);
}

TEST(UndoFunctionsTest, ThePatternEditorPreparesTheSynchronisationOnlyAboveLevelTwo)
{
    std::vector<std::string> log;
    PatternEditor editor;
    editor.AddUndo(std::make_unique<LoggingCommand>(log, "moved", 2));
    editor.Undo();
    editor.Redo();
    EXPECT_EQ(editor.pendingSyncLevel, 0);
    EXPECT_EQ(log, (std::vector<std::string> { "undo moved", "redo moved" }));

    log.clear();
    editor.AddUndo(std::make_unique<LoggingCommand>(log, "outline", 5));
    editor.Undo();
    EXPECT_EQ(log, (std::vector<std::string> { "prepare outline", "undo outline", "prepare outline" }));
    EXPECT_EQ(editor.pendingSyncLevel, 5);
}
