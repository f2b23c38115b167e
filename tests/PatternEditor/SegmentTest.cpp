#include "PatternEditor/Segment.h"

#include "PatternEditor/Pattern.h"
#include "ShapeBuilder.h"
#include "Support/MessageSpy.h"

#include <gtest/gtest.h>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

class SegmentFixture : public ::testing::Test
{
protected:
    SegmentFixture() { BuildOutline(pattern, { { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } }); }

    Segment* Make(float start, float end)
    {
        auto* segment = new Segment(start, end, true, &pattern, &pattern, false, 0, 0.1f);
        pattern.segments.push_back(segment);
        return segment;
    }
    void AddPoints(Segment* segment, const std::vector<std::pair<Vector2, float>>& points)
    {
        for (const auto& [position, param] : points) {
            segment->points.Append(pattern.boundaryPoints.Add(position, &pattern));
            segment->points.back()->param = param;
        }
    }

    Pattern pattern;
};

TEST_F(SegmentFixture, LengthCountAndLineComeFromTheOutline)
{
    Segment* segment = Make(0.25f, 0.5f);
    EXPECT_NEAR(segment->GetLength(), 100.0f, 1e-3f);
    EXPECT_EQ(segment->pointCount, 10);
    EXPECT_EQ(segment->line, pattern.lines[1]);
    segment->pointCount = 0;
    EXPECT_NEAR(segment->GetPointSpacing(false), 100.0f, 1e-3f);

    Segment fromPoints(0.25f, 0.5f, true, &pattern, &pattern, true, 0, 0.1f);
    EXPECT_EQ(fromPoints.startParam, 0.0f);
    EXPECT_EQ(fromPoints.endParam, 1.0f);
    EXPECT_EQ(fromPoints.pointCount, 0);
}

TEST_F(SegmentFixture, PositionAtASharedParameterIsTheSharedPoint)
{
    Segment* segment = Make(0.0f, 0.25f);
    AddPoints(segment, { { { 0, 0 }, 0.0f }, { { 50, 0 }, 0.125f }, { { 100, 0 }, 0.25f } });
    EXPECT_EQ(segment->GetPositionAtParam(0.125f), (Vector2 { 50, 0 }));
    EXPECT_EQ(segment->GetPositionAtParam(0.0625f), (Vector2 { 25, 0 }));
    EXPECT_NEAR(segment->GetPointSpacing(true), 50.0f, 1e-4f);
}

TEST_F(SegmentFixture, SharedEndPointIsTheFirstEndOfTheSegmentAsked)
{
    Segment* a = Make(0.0f, 0.25f);
    Segment* b = Make(0.25f, 0.5f);
    UBP* start = pattern.boundaryPoints.Add({ 0, 0 }, &pattern);
    UBP* end = pattern.boundaryPoints.Add({ 100, 0 }, &pattern);
    for (Segment* s : { a, b }) {
        s->points.Append(start);
        s->points.Append(end);
    }
    EXPECT_EQ(a->GetSharedEndPoint(b), start);
    EXPECT_EQ(a->GetSharedEndPoint(nullptr), nullptr);
    EXPECT_TRUE(a->HasSameRoots(*b));

    SegmentList others;
    others.push_back(b);
    EXPECT_TRUE(others.HasSegmentSharingPoint(a, start));
    EXPECT_FALSE(others.HasSegmentSharingPoint(b, start));
}

TEST_F(SegmentFixture, RunOnTheSameLineCountsFollowingSegmentsCyclically)
{
    Make(0.0f, 0.1f);
    Make(0.1f, 0.2f);
    Make(0.3f, 0.4f);
    Make(0.2f, 0.25f);
    EXPECT_EQ(pattern.segments.CountRunOnSameLine(0), 2);
    EXPECT_EQ(pattern.segments.CountRunOnSameLine(2), 1);
    // From the last segment the walk wraps round to the first two on the same line.
    EXPECT_EQ(pattern.segments.CountRunOnSameLine(3), 3);
    EXPECT_EQ(pattern.segments.IndexOf(nullptr), -1);
    SegmentList borrowed;
    borrowed.assign(pattern.segments.begin(), pattern.segments.end());
    EXPECT_TRUE(SegmentGroupsContainShape(&pattern, { SegmentList {}, borrowed }));
    EXPECT_FALSE(SegmentGroupsContainShape(&pattern, { SegmentList {} }));
}

TEST_F(SegmentFixture, MeshPointIndexOutsideTheListIsReportedNotRead)
{
    Tessaly::Test::MessageSpy spy;
    Segment* segment = Make(0.0f, 0.5f);
    segment->meshPointIndices = { 7, 8 };
    EXPECT_EQ(segment->GetMeshPointIndex(1), 8);
    EXPECT_EQ(segment->GetMeshPointIndex(2), -1);
    EXPECT_FALSE(spy.messages().empty());
}

} // namespace
