#include "Cloth/ClothController.h"

#include "Common/VectorMath.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Line.h"
#include "Support/PatternFixture.h"
#include "PatternEditor/UndoPinFunctions.h"
#include "Solver/DeforTessal.h"
#include "Support/GridMesh.h"
#include "Support/SolverSheet.h"

#include <functional>
#include <memory>
#include <set>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

using Pairs = std::set<ClothController::VertexPair>;

// What a pin edit changes: the pin lists of the piece and of its lines, the pin marks and which pins
// are selected.
struct PinState
{
    std::vector<Pin*> surface;
    std::vector<std::vector<Pin*>> lines;
    std::vector<uint8_t> marks;
    std::set<Pin*> selected;

    bool operator==(const PinState&) const = default;
};

// A 30 x 10 piece with vertices 0-3 along its bottom line and 4-7 along its top line, pattern 0 of
// the current garment cloth, with a pattern editor for the commands. Cloth vertex v of the piece is
// merged vertex v of an 8-vertex solver sheet.
class ClothPinsTest : public Test::PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        pattern = std::make_unique<Pattern>(std::vector<Vector2> { { 0, 0 }, { 30, 0 }, { 30, 10 }, { 0, 10 } });
        Tessaly::Test::GiveMesh(
            *pattern, { { 0, 0 }, { 10, 0 }, { 20, 0 }, { 30, 0 }, { 0, 10 }, { 10, 10 }, { 20, 10 }, { 30, 10 } },
            { 0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6 });
        pattern->pinVertexMarks.assign(8, 0);
        pattern->pinnedVertexMarks.assign(8, 0);
        pattern->inactiveVertexMarks.assign(8, 0);
        pattern->vertexIdentities.assign(8, {});
        pattern->lines[0]->meshPointIndices = { 0, 1, 2, 3 };
        pattern->lines[1]->meshPointIndices = { 3, 7 };
        pattern->lines[2]->meshPointIndices = { 7, 6, 5, 4 };
        pattern->lines[3]->meshPointIndices = { 4, 0 };
        cloth.patterns.push_back(pattern.get());
        library.currentClothController = &cloth;
        editor = std::make_unique<PatternEditor>();
        library.root.AddChild(editor.get());
    }
    void TearDown() override
    {
        // Commands go before the pieces they name.
        editor.reset();
        cloth.solver = nullptr;
        cloth.patterns.clear();
        library.currentClothController = nullptr;
        PatternFixture::TearDown();
    }

    // Gives the cloth a prepared solver whose merged vertex v is the piece's vertex v.
    void BuildSolver()
    {
        Tessaly::Test::PrepareSheet(solver, Tessaly::Test::MakeSheet(4, 2, 10.0f), Tessaly::Test::QuietSettings(), 1);
        for (int v = 0; v < 8; ++v)
            cloth.patterns.clothVertexTable[{ 0, v }] = v;
        cloth.patterns.clothTriangleTable[{ 0, 0 }] = 0;
        cloth.solver = &solver;
    }

    PinState State() const
    {
        PinState state;
        state.surface = pattern->pins;
        for (const Line* line : pattern->lines)
            state.lines.push_back(line->pins);
        state.marks = pattern->pinVertexMarks;
        const auto note = [&](Pin* pin) {
            if (pin && pin->IsSelected())
                state.selected.insert(pin);
        };
        for (Pin* pin : pattern->allPins)
            note(pin);
        for (const Line* line : pattern->lines)
            for (Pin* pin : line->ownedPins)
                note(pin);
        return state;
    }
    Pin* PinAt(int vertex) { return pattern->FindPinAtMeshVertex(vertex); }
    size_t Commands() const { return editor->commandStack.size(); }

    ClothController cloth;
    DeforTessal solver;
    std::unique_ptr<Pattern> pattern;
    std::unique_ptr<PatternEditor> editor;
};

} // namespace

TEST_F(ClothPinsTest, EachPinEditUndoneAndRedoneRestoresPinsMarksAndSelection)
{
    struct Case
    {
        const char* name;
        Pairs pinnedFirst;
        std::function<void(ClothController&)> edit;
    };
    // Every vertex lies on a line; the pin on the piece's own list at vertex 6 is made by hand.
    const Case cases[] = {
        { "create",
          { { 0, 6 } },
          [](ClothController& c) {
              c.CreatePins({ { 0, 5 }, { 0, 1 } });
          } },
        { "toggle",
          { { 0, 5 } },
          [](ClothController& c) {
              c.TogglePins({ { 0, 5 }, { 0, 6 }, { 0, 1 } });
          } },
        { "remove",
          { { 0, 5 }, { 0, 2 } },
          [](ClothController& c) {
              c.RemovePins({ { 0, 5 }, { 0, 7 } });
          } },
        { "remove all",
          { { 0, 5 }, { 0, 2 } },
          [](ClothController& c) {
              c.RemoveAllPins(false);
          } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pattern->pins.clear();
        for (Line* line : pattern->lines)
            line->pins.clear();
        pattern->UpdatePinVertexMarks();
        Pin::nextPinGroupId = 0;
        cloth.CreatePins(c.pinnedFirst);
        Pin* surface
            = new Pin(TransformPoint2D(pattern->GetInverseWorldMatrix(), Vector2 { 20.0f, 10.0f }), 6, 0, pattern->id);
        pattern->pins.push_back(surface);
        pattern->allPins.push_back(surface);
        pattern->UpdatePinVertexMarks();
        DeselectAll();
        editor->ClearUndoStack();
        Pin::nextPinGroupId = 1;

        const PinState before = State();
        c.edit(cloth);
        const PinState after = State();
        ASSERT_EQ(Commands(), 1u);
        EXPECT_FALSE(before == after);

        editor->Undo();
        EXPECT_TRUE(State() == before);
        EXPECT_EQ(State().marks, before.marks);
        editor->Redo();
        EXPECT_EQ(State().surface, after.surface);
        EXPECT_EQ(State().lines, after.lines);
        EXPECT_EQ(State().marks, after.marks);
        EXPECT_EQ(State().selected, after.selected);
        editor->Undo();
        EXPECT_TRUE(State() == before);
    }
}

TEST_F(ClothPinsTest, NewPinsJoinTheGroupOfTheSelectedPinElseTakeTheCounter)
{
    Pin::nextPinGroupId = 7;
    cloth.CreatePins({ { 0, 0 } });
    Pin* first = PinAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->groupId, 7u);

    Pin::nextPinGroupId = 9;
    DeselectAll();
    first->Select();
    cloth.CreatePins({ { 0, 1 }, { 0, 2 }, { 0, 3 } });
    for (int v : { 1, 2, 3 }) {
        ASSERT_NE(PinAt(v), nullptr) << v;
        EXPECT_EQ(PinAt(v)->groupId, 7u) << v;
    }

    DeselectAll();
    cloth.CreatePins({ { 0, 4 } });
    ASSERT_NE(PinAt(4), nullptr);
    EXPECT_EQ(PinAt(4)->groupId, 9u);
}

TEST_F(ClothPinsTest, CreatePinsSkipsPinnedAndUnheldFixedVerticesAndPushesNothingForNoPin)
{
    Pattern partner(std::vector<Vector2> { { 0, 0 }, { 1, 0 }, { 1, 1 } });
    partner.inactiveVertexMarks.assign(3, 0);
    partner.inactiveVertexMarks[2] = 1;
    cloth.patterns.push_back(&partner);
    // Vertex 1 is fixed itself, vertex 2 through its seam partner, vertex 3 is fixed but held by a drag.
    pattern->inactiveVertexMarks[1] = 1;
    pattern->vertexIdentities[2] = { { 1u, 2u } };
    pattern->inactiveVertexMarks[3] = 1;
    pattern->pinnedVertexMarks[3] = 1;

    cloth.CreatePins({ { 0, 1 }, { 0, 2 } });
    EXPECT_EQ(PinAt(1), nullptr);
    EXPECT_EQ(PinAt(2), nullptr);
    EXPECT_EQ(Commands(), 0u);

    cloth.CreatePins({ { 0, 3 } });
    EXPECT_NE(PinAt(3), nullptr);
    EXPECT_EQ(Commands(), 1u);
    cloth.CreatePins({ { 0, 3 } });
    EXPECT_EQ(Commands(), 1u);

    // Without an editor the pins change all the same.
    editor.reset();
    cloth.CreatePins({ { 0, 6 } });
    EXPECT_NE(PinAt(6), nullptr);
    cloth.patterns.pop_back();
}

TEST_F(ClothPinsTest, ToggleRemovesOnePinAndMakesAnotherInOneCommand)
{
    cloth.CreatePins({ { 0, 5 } });
    Pin* old = PinAt(5);
    editor->ClearUndoStack();
    cloth.TogglePins({ { 0, 5 }, { 0, 6 } });
    EXPECT_EQ(PinAt(5), nullptr);
    ASSERT_NE(PinAt(6), nullptr);
    ASSERT_EQ(Commands(), 1u);
    const auto* command = dynamic_cast<UnReChangePinList*>(editor->commandStack[0].get());
    ASSERT_NE(command, nullptr);
    ASSERT_EQ(command->addedPins.size(), 1u);
    EXPECT_EQ(command->addedPins[0], PinAt(6));
    // Both vertices lie on the top line: it is recorded once.
    EXPECT_EQ(command->lines, (std::vector<Line*> { pattern->lines[2] }));
    editor->Undo();
    EXPECT_EQ(PinAt(5), old);
    EXPECT_EQ(PinAt(6), nullptr);
}

TEST_F(ClothPinsTest, RemovePinsTakesEveryPinOfTheVertexAndAlwaysPushesAndClearsThePicks)
{
    cloth.RemovePins({ { 0, 5 } });
    EXPECT_EQ(Commands(), 1u);

    // A line pin and a surface pin on vertex 5.
    cloth.CreatePins({ { 0, 5 } });
    Pin* linePin = PinAt(5);
    Pin* surface
        = new Pin(TransformPoint2D(pattern->GetInverseWorldMatrix(), Vector2 { 10.0f, 10.0f }), 5, 0, pattern->id);
    pattern->pins.push_back(surface);
    pattern->allPins.push_back(surface);
    pattern->clothWindowSelection = { 1, 2 };
    editor->ClearUndoStack();

    cloth.RemovePins({ { 0, 5 } });
    EXPECT_EQ(PinAt(5), nullptr);
    EXPECT_TRUE(pattern->pins.empty());
    EXPECT_TRUE(pattern->lines[2]->pins.empty());
    EXPECT_TRUE(pattern->clothWindowSelection.empty());
    ASSERT_EQ(Commands(), 1u);

    editor->Undo();
    EXPECT_EQ(pattern->pins, (std::vector<Pin*> { surface }));
    EXPECT_EQ(pattern->lines[2]->pins, (std::vector<Pin*> { linePin }));
    EXPECT_EQ(pattern->pinVertexMarks[5], 1);
}

TEST_F(ClothPinsTest, RemovingAllPinsOfSelectedPatternsWithNoneSelectedStillPushes)
{
    cloth.CreatePins({ { 0, 5 }, { 0, 0 } });
    editor->ClearUndoStack();
    DeselectAll();
    cloth.RemoveAllPins(true);
    EXPECT_EQ(Commands(), 1u);
    EXPECT_NE(PinAt(5), nullptr);

    pattern->SelectWithoutTwin();
    cloth.RemoveAllPins(true);
    EXPECT_EQ(PinAt(5), nullptr);
    EXPECT_EQ(PinAt(0), nullptr);
    EXPECT_EQ(pattern->pinVertexMarks, std::vector<uint8_t>(8, 0));
}

TEST_F(ClothPinsTest, TheSolverHoldsPinnedVerticesAndFreesThemUnlessSomethingElseHoldsThem)
{
    BuildSolver();
    Pattern partner(std::vector<Vector2> { { 0, 0 }, { 1, 0 }, { 1, 1 } });
    Tessaly::Test::GiveMesh(partner, { { 0, 0 }, { 1, 0 }, { 1, 1 } }, { 0, 1, 2 });
    partner.pinVertexMarks.assign(3, 0);
    cloth.patterns.push_back(&partner);

    cloth.CreatePins({ { 0, 5 }, { 0, 6 }, { 0, 1 } });
    for (int v : { 5, 6, 1 })
        EXPECT_EQ(solver.vertexStates[v], kVertexFixed) << v;
    EXPECT_EQ(solver.vertexStates[2], kVertexFree);

    editor->Undo();
    for (int v : { 5, 6, 1 })
        EXPECT_EQ(solver.vertexStates[v], kVertexFree) << v;
    editor->Redo();
    for (int v : { 5, 6, 1 })
        EXPECT_EQ(solver.vertexStates[v], kVertexFixed) << v;

    // Vertex 5 is also held by a pin of its seam partner, vertex 6 by a drag.
    pattern->vertexIdentities[5] = { { 1u, 0u } };
    Pin* partnerPin = new Pin(0.0f, 0, 0, 0);
    partner.pins.push_back(partnerPin);
    partner.allPins.push_back(partnerPin);
    partner.pinVertexMarks[0] = 1;
    pattern->pinnedVertexMarks[6] = 1;
    cloth.RemovePins({ { 0, 5 }, { 0, 6 }, { 0, 1 } });
    EXPECT_EQ(solver.vertexStates[5], kVertexFixed);
    EXPECT_EQ(solver.vertexStates[6], kVertexFixed);
    EXPECT_EQ(solver.vertexStates[1], kVertexFree);
    cloth.patterns.pop_back();
}
