#include "Support/GridMesh.h"
#include "Ingredient/SelectedElement.h"
#include "PatternEditor/Line.h"
#include "Support/MessageSpy.h"
#include "Support/PatternFixture.h"

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

// The grid piece over its square outline; the bottom line lists the vertices 0, 1, 2.
class PatternPickingTest : public Test::PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        pattern = std::make_unique<Pattern>(std::vector<Vector2> { { 0, 0 }, { 20, 0 }, { 20, 20 }, { 0, 20 } });
        Tessaly::Test::GiveGridMesh(*pattern);
        pattern->pinVertexMarks.assign(9, 0);
        pattern->lines[0]->meshPointIndices = { 0, 1, 2 };
        bottom = pattern->lines[0];
    }
    std::unique_ptr<Pattern> pattern;
    Line* bottom = nullptr;
};

TEST_F(PatternPickingTest, ClothWindowVerticesKeepThePieceSelectedUntilDeselected)
{
    EXPECT_FALSE(pattern->IsSelected());
    pattern->clothWindowSelection = { 3, 4 };
    EXPECT_TRUE(pattern->IsSelected());
    pattern->Deselect();
    EXPECT_TRUE(pattern->clothWindowSelection.empty());
    EXPECT_FALSE(pattern->IsSelected());
    pattern->Select();
    EXPECT_TRUE(pattern->IsSelected());
}

TEST_F(PatternPickingTest, PinOnAnOutlineVertexGoesToTheLineWithItsParameter)
{
    Line* line = nullptr;
    PinList patternBefore;
    PinList lineBefore;
    Pin* pin = pattern->AddPinAtMeshVertex(1, line, patternBefore, lineBefore, 3);
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(line, bottom);
    EXPECT_TRUE(lineBefore.empty());
    EXPECT_EQ(bottom->pins.back(), pin);
    EXPECT_TRUE(pattern->pins.empty());
    EXPECT_EQ(pin->vertexIndex, 1);
    EXPECT_EQ(pin->groupId, 3u);
    EXPECT_EQ(pin->patternId, pattern->id);
    EXPECT_TRUE(pin->IsSelected());
    EXPECT_EQ(pattern->pinVertexMarks[1], 1);
    const Vector2 at = TransformPoint2D(pattern->GetWorldMatrix(), bottom->GetPointAtParameter(pin->lineParameter));
    EXPECT_NEAR(at.x, 10.0f, 1e-3f);
    EXPECT_NEAR(at.y, 0.0f, 1e-3f);
    EXPECT_EQ(pattern->FindPinAtMeshVertex(1), pin);
}

TEST_F(PatternPickingTest, PinOnAnInnerVertexGoesToThePieceWithItsLocalPosition)
{
    Line* line = bottom;
    PinList patternBefore;
    PinList lineBefore;
    Pin* pin = pattern->AddPinAtMeshVertex(4, line, patternBefore, lineBefore, 0);
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(line, nullptr);
    EXPECT_TRUE(patternBefore.empty());
    EXPECT_EQ(pattern->pins.back(), pin);
    const Vector2 at = TransformPoint2D(pattern->GetWorldMatrix(), pin->localPosition);
    EXPECT_NEAR(at.x, 10.0f, 1e-3f);
    EXPECT_NEAR(at.y, 10.0f, 1e-3f);
    EXPECT_EQ(pattern->pinVertexMarks[4], 1);
    EXPECT_EQ(pattern->FindPinAtMeshVertex(4), pin);
    EXPECT_EQ(pattern->FindPinAtMeshVertex(5), nullptr);
}

TEST_F(PatternPickingTest, VerticesOutOfRangeAreReportedAndGetNoPin)
{
    for (int32_t vertex : { -1, 9, 1000 }) {
        Tessaly::Test::MessageSpy spy;
        Line* line = nullptr;
        PinList patternBefore;
        PinList lineBefore;
        EXPECT_EQ(pattern->AddPinAtMeshVertex(vertex, line, patternBefore, lineBefore, 0), nullptr);
        EXPECT_EQ(pattern->FindPinAtMeshVertex(vertex), nullptr);
        pattern->RemovePinAtMeshVertex(vertex, line, patternBefore, lineBefore);
        EXPECT_EQ(spy.messages().size(), 3) << vertex;
    }
    EXPECT_TRUE(pattern->pins.empty());
    EXPECT_TRUE(bottom->pins.empty());
}

TEST_F(PatternPickingTest, RemovingPinsClearsTheirMarksButKeepsThePins)
{
    Line* line = nullptr;
    PinList patternBefore;
    PinList lineBefore;
    Pin* onLine = pattern->AddPinAtMeshVertex(2, line, patternBefore, lineBefore, 0);
    Pin* inside = pattern->AddPinAtMeshVertex(4, line, patternBefore, lineBefore, 0);

    pattern->RemovePinAtMeshVertex(2, line, patternBefore, lineBefore);
    EXPECT_EQ(line, bottom);
    EXPECT_EQ(lineBefore.size(), 1u);
    EXPECT_EQ(lineBefore[0], onLine);
    EXPECT_TRUE(bottom->pins.empty());
    EXPECT_EQ(pattern->pinVertexMarks[2], 0);

    pattern->RemovePinAtMeshVertex(4, line, patternBefore, lineBefore);
    EXPECT_EQ(line, nullptr);
    EXPECT_EQ(patternBefore.size(), 1u);
    EXPECT_EQ(patternBefore[0], inside);
    EXPECT_TRUE(pattern->pins.empty());
    EXPECT_EQ(pattern->pinVertexMarks[4], 0);
    EXPECT_EQ(inside->vertexIndex, 4);
}

TEST_F(PatternPickingTest, RemovingFromAVertexWithoutPinChangesNothingButHandsBackTheList)
{
    Line* line = nullptr;
    PinList patternBefore;
    PinList lineBefore;
    Pin* inside = pattern->AddPinAtMeshVertex(4, line, patternBefore, lineBefore, 0);
    pattern->RemovePinAtMeshVertex(7, line, patternBefore, lineBefore);
    EXPECT_EQ(line, nullptr);
    EXPECT_EQ(patternBefore.size(), 1u);
    EXPECT_EQ(pattern->pins.size(), 1u);
    EXPECT_EQ(pattern->pins[0], inside);
    EXPECT_EQ(pattern->pinVertexMarks[4], 1);
}

TEST_F(PatternPickingTest, IndexedRemovalsClearTheMarks)
{
    Line* line = nullptr;
    PinList patternBefore;
    PinList lineBefore;
    pattern->AddPinAtMeshVertex(0, line, patternBefore, lineBefore, 0);
    pattern->AddPinAtMeshVertex(8, line, patternBefore, lineBefore, 0);
    pattern->RemoveLinePin(0, 0);
    pattern->RemovePatternPin(0);
    EXPECT_TRUE(bottom->pins.empty());
    EXPECT_TRUE(pattern->pins.empty());
    EXPECT_EQ(pattern->pinVertexMarks, std::vector<uint8_t>(9, 0));

    Tessaly::Test::MessageSpy spy;
    pattern->RemovePatternPin(0);
    pattern->RemoveLinePin(7, 0);
    EXPECT_EQ(spy.messages().size(), 2);
}

TEST_F(PatternPickingTest, PinSnapshotsListOnlySelectedPins)
{
    Line* line = nullptr;
    PinList patternBefore;
    PinList lineBefore;
    Pin* first = pattern->AddPinAtMeshVertex(1, line, patternBefore, lineBefore, 0);
    Pin* second = pattern->AddPinAtMeshVertex(4, line, patternBefore, lineBefore, 0);
    first->Deselect();
    std::vector<SelectedElement> out;
    pattern->AppendPinSnapshots(out);
    ASSERT_EQ(out.size(), 1u);
    second->Deselect();
    out.clear();
    pattern->AppendPinSnapshots(out);
    EXPECT_TRUE(out.empty());
}

TEST_F(PatternPickingTest, ClearingLineMeshPointsReachesInternalShapes)
{
    Shape2D inner({ { 5, 5 }, { 10, 5 }, { 10, 10 } }, nullptr, true, false, false);
    inner.lines[0]->meshPointIndices = { 4, 5 };
    pattern->internalShapes.push_back(&inner);
    pattern->ClearLineMeshPoints();
    EXPECT_TRUE(bottom->meshPointIndices.empty());
    EXPECT_TRUE(inner.lines[0]->meshPointIndices.empty());
    pattern->internalShapes.clear();
}

} // namespace
