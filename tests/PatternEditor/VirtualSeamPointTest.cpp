#include "PatternEditor/VirtualSeamPoint.h"

#include "PatternEditor/SegmentSet.h"
#include "Support/MessageSpy.h"
#include "Support/PatternFixture.h"

#include <gtest/gtest.h>

namespace Tessaly::Test {
namespace {

class VirtualSeamPointTest : public PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        pattern = new Pattern({ { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } });
        inner = new Shape2D({ { 20, 50 }, { 80, 50 } }, { 0, 0 }, pattern, false, false, true);
        pattern->AddChild(inner);
        pattern->internalShapes.push_back(inner);
        pattern->RefreshListPairs();
        // The bottom side is cut in its middle; no point inside any segment.
        pattern->lines[0]->virtualSeamParams = { 0.5f };
        pattern->UpdateLineParameters(true);
        SegmentSetList sets;
        pattern->CollectSegmentParameters();
        pattern->BuildSegments(sets);
        pattern->AssignSegmentsToLines(false);
        pattern->BuildBoundaryPoints();
        pattern->RebuildLineSegmentLists();
        inner->RebuildLineSegmentLists();
    }
    void TearDown() override
    {
        delete pattern;
        PatternFixture::TearDown();
    }
    static VirtualSeamPoint At(Line* line, float param)
    {
        VirtualSeamPoint place;
        place.line = line;
        place.param = param;
        return place;
    }

    Pattern* pattern = nullptr;
    Shape2D* inner = nullptr;
};

TEST_F(VirtualSeamPointTest, PlaceResolvesToThePointAtTheFirstMatchingSegmentEnd)
{
    Line* bottom = pattern->lines[0];
    ASSERT_EQ(bottom->segments.size(), 2u);
    const struct
    {
        float param;
        UBP* expected;
    } cases[] = {
        { 0.0f, bottom->segments[0]->points.front()->ubp },
        { 0.5f, bottom->segments[0]->points.back()->ubp },
        { 1.0f, bottom->segments[1]->points.back()->ubp },
    };
    for (const auto& c : cases)
        EXPECT_EQ(At(bottom, c.param).GetBoundaryPoint(), c.expected) << c.param;
    EXPECT_EQ(At(bottom, 0.5f).GetBoundaryPoint()->position, (Vector2 { 50, 0 }));

    MessageSpy spy;
    EXPECT_EQ(At(bottom, 0.25f).GetBoundaryPoint(), nullptr);
    EXPECT_FALSE(spy.messages().isEmpty());
}

TEST_F(VirtualSeamPointTest, PairJoinsItsPointsUnderTheOutlineUnlessTheyAreNeighbours)
{
    VirtualSeamPointPair neighbours;
    // The two ends of the internal line: neither lies on the cloth boundary.
    neighbours.seamPoints[0] = At(inner->lines[0], 0.0f);
    neighbours.seamPoints[1] = At(inner->lines[0], 1.0f);
    neighbours.MergePoints();
    EXPECT_FALSE(neighbours.seamPoints[0].GetBoundaryPoint()->isMerged);

    VirtualSeamPointPair sewn;
    sewn.seamPoints[0] = At(inner->lines[0], 0.0f);
    sewn.seamPoints[1] = At(pattern->lines[0], 0.5f);
    sewn.MergePoints();
    UBP* onOutline = sewn.seamPoints[1].GetBoundaryPoint();
    EXPECT_EQ(UBP::GetRoot(sewn.seamPoints[0].GetBoundaryPoint()), onOutline);
    EXPECT_TRUE(onOutline->isMerged);
}

} // namespace
} // namespace Tessaly::Test
