#include "Cloth/ClothController.h"
#include "Common/AppInfo.h"
#include "Ingredient/InputBindings.h"
#include "PatternEditor/Line.h"
#include "Support/GridMesh.h"
#include "Support/MessageSpy.h"
#include "Support/PatternFixture.h"

#include <QSettings>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

constexpr int kKeyW = 87;

// A 30 x 10 piece with two rows of four vertices: 0-3 along the bottom line, 4-7 along the top.
// It is the first pattern of the current garment cloth.
class PatternPickPathTest : public Test::PatternFixture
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
        pattern->lines[0]->meshPointIndices = { 0, 1, 2, 3 };
        pattern->lines[1]->meshPointIndices = { 3, 7 };
        pattern->lines[2]->meshPointIndices = { 7, 6, 5, 4 };
        pattern->lines[3]->meshPointIndices = { 4, 0 };
        cloth.patterns.push_back(pattern.get());
        library.currentClothController = &cloth;
    }
    void TearDown() override
    {
        cloth.patterns.clear();
        library.currentClothController = nullptr;
        library.current3DTool = 0;
        QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("preference"));
        settings.remove(QStringLiteral("Etc/GizmoType"));
        PatternFixture::TearDown();
    }

    // A click in the pattern window next to the vertex at (x, y).
    void ClickNear(float x, float y, int modifiers = 0, bool region = false)
    {
        library.mouseModifiers = modifiers;
        pattern->SelectPicked({ x + 0.3f, y + 0.2f, 0.0f }, {}, region, false, nullptr);
    }
    Pin* PinAt(int32_t vertex) { return pattern->FindPinAtMeshVertex(vertex); }

    ClothController cloth;
    std::unique_ptr<Pattern> pattern;
};

TEST_F(PatternPickPathTest, APlainClickSelectsThePieceAndAClickOnAPinSelectsThePin)
{
    ClickNear(10, 10);
    EXPECT_TRUE(pattern->IsSelected());
    EXPECT_EQ(cloth.lastPickedVertex, (ClothController::VertexPair { 0, 5 }));

    pattern->Deselect();
    Line* line = nullptr;
    PinList before;
    PinList lineBefore;
    Pin* pin = pattern->AddPinAtMeshVertex(5, line, before, lineBefore, 0);
    pin->Deselect();
    ClickNear(10, 10);
    EXPECT_TRUE(pin->IsSelected());
    EXPECT_FALSE(pattern->IsSelected());
}

TEST_F(PatternPickPathTest, AModifierClickOnASelectedPieceOnlyDeselectsIt)
{
    library.keysDown = { kKeyW };
    for (const int modifier : { kInputShift, kInputControl }) {
        pattern->SelectWithoutTwin();
        ClickNear(10, 0, modifier);
        EXPECT_FALSE(pattern->IsSelected());
        EXPECT_EQ(PinAt(1), nullptr);
    }
}

TEST_F(PatternPickPathTest, AClickWithWPinsThePickedVertexAndKeepsOnlyPinsSelected)
{
    Line* line = nullptr;
    PinList before;
    PinList lineBefore;
    Pin* selectedPin = pattern->AddPinAtMeshVertex(6, line, before, lineBefore, 0);
    pattern->lines[1]->Select();
    pattern->lines[2]->Select();
    library.keysDown = { kKeyW };

    ClickNear(10, 0);
    EXPECT_FALSE(pattern->IsSelected());
    EXPECT_FALSE(pattern->lines[1]->IsSelected());
    EXPECT_FALSE(pattern->lines[2]->IsSelected());
    EXPECT_TRUE(selectedPin->IsSelected());
    Pin* made = PinAt(1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(pattern->lines[0]->pins.back(), made);
    EXPECT_EQ(pattern->pinVertexMarks[1], 1);
}

TEST_F(PatternPickPathTest, TheDividedGizmoMakesNoPinOnClick)
{
    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("preference"));
    settings.setValue(QStringLiteral("Etc/GizmoType"), QStringLiteral("Divided"));
    settings.sync();
    library.keysDown = { kKeyW };
    ClickNear(10, 0);
    EXPECT_EQ(PinAt(1), nullptr);
    EXPECT_FALSE(pattern->IsSelected());
}

TEST_F(PatternPickPathTest, TheClothWindowToolEditsTheVertexSelectionOfItsTarget)
{
    struct Case
    {
        const char* name;
        int modifiers;
        bool region;
        std::set<uint32_t> selectedBefore;
        std::set<uint32_t> selectedAfter;
    };
    // Vertex 2 carries a pin; the straight run through vertex 1 is {1, 2}.
    const Case cases[] = {
        { "region with Ctrl removes the run", kInputControl, true, { 0, 1, 2, 5 }, { 0, 5 } },
        { "region adds only unpinned vertices", 0, true, {}, { 1 } },
        { "region with Shift toggles unpinned vertices", kInputShift, true, { 1 }, {} },
        { "single vertex with Shift toggles", kInputShift, false, { 1, 5 }, { 5 } },
        { "single vertex with both modifiers adds", kInputShift | kInputControl, false, {}, { 1 } },
        { "single vertex with Ctrl removes", kInputControl, false, { 1 }, {} },
    };
    pattern->pinVertexMarks[2] = 1;
    pattern->clothWindowTarget = true;
    library.current3DTool = 14;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pattern->clothWindowSelection = c.selectedBefore;
        ClickNear(10, 0, c.modifiers, c.region);
        EXPECT_EQ(pattern->clothWindowSelection, c.selectedAfter);
        EXPECT_EQ(cloth.lastPickedVertex, (ClothController::VertexPair { 0, 1 }));
    }
    // Only the target piece is edited.
    pattern->clothWindowTarget = false;
    pattern->clothWindowSelection.clear();
    ClickNear(10, 0);
    EXPECT_TRUE(pattern->clothWindowSelection.empty());
}

TEST_F(PatternPickPathTest, TheClothWindowPinModesPinFreeVerticesAndHandPinnedOnesToTheirPin)
{
    pattern->clothWindowTarget = true;
    library.current3DTool = 16;
    ClickNear(10, 10);
    Pin* pin = PinAt(5);
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pattern->pinVertexMarks[5], 1);
    pin->Deselect();
    ClickNear(10, 10, kInputControl);
    EXPECT_EQ(PinAt(5), pin);
    EXPECT_TRUE(pin->IsSelected());

    library.current3DTool = 17;
    ClickNear(20, 10, kInputShift);
    EXPECT_NE(PinAt(6), nullptr);
    ClickNear(0, 10, kInputControl);
    EXPECT_EQ(PinAt(4), nullptr);
    EXPECT_EQ(cloth.lastPickedVertex, (ClothController::VertexPair { 0, 4 }));
}

TEST_F(PatternPickPathTest, ClothVertexValidityAndPinCommandsSkipWhatTheyMustNotTouch)
{
    EXPECT_TRUE(cloth.IsValidClothVertex({ 0, 0 }));
    for (const ClothController::VertexPair& pair :
         { ClothController::VertexPair { 0, -1 }, { -1, 0 }, { 1, 0 }, { 0, 8 } })
        EXPECT_FALSE(cloth.IsValidClothVertex(pair)) << pair.first << " " << pair.second;

    // An inactive piece gets no pin; a pinned vertex no second one.
    pattern->active = false;
    cloth.CreatePins({ { 0, 5 } });
    EXPECT_EQ(PinAt(5), nullptr);
    pattern->active = true;
    cloth.CreatePins({ { 0, 5 }, { 0, 9 } });
    cloth.CreatePins({ { 0, 5 } });
    EXPECT_EQ(pattern->lines[2]->pins.size(), 1u);
    cloth.TogglePins({ { 0, 5 }, { 0, 1 } });
    EXPECT_EQ(PinAt(5), nullptr);
    EXPECT_NE(PinAt(1), nullptr);

    // Removal takes every pin on the vertex.
    Line* line = nullptr;
    PinList before;
    PinList lineBefore;
    pattern->AddPinAtMeshVertex(5, line, before, lineBefore, 0);
    cloth.RemovePins({ { 0, 5 } });
    EXPECT_EQ(PinAt(5), nullptr);
    EXPECT_EQ(pattern->pinVertexMarks[5], 0);
}

} // namespace
