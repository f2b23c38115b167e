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

namespace {

// The pattern's outline cut into its four sides, each a two-point segment between shared corners.
class SegmentOutlineFixture : public SegmentFixture
{
protected:
    SegmentOutlineFixture()
    {
        for (const Vector2& p : { Vector2 { 0, 0 }, Vector2 { 100, 0 }, Vector2 { 100, 100 }, Vector2 { 0, 100 } })
            corners.push_back(pattern.boundaryPoints.Add(p, &pattern));
        for (int i = 0; i < 4; ++i) {
            Segment* side = Make(0.25f * float(i), 0.25f * float(i + 1));
            side->points.Append(corners[size_t(i)]);
            side->points.Append(corners[size_t((i + 1) % 4)]);
        }
    }

    Segment TwoPointSegment(UBP* a, UBP* b)
    {
        Segment segment(0.0f, 1.0f, true, &pattern, &inner, false, 0, 0.0f);
        segment.points.Append(a);
        segment.points.Append(b);
        return segment;
    }

    std::vector<UBP*> corners;
    Shape2D inner;
};

TEST_F(SegmentOutlineFixture, InsideTestRunsOverTheSegmentPoints)
{
    EXPECT_TRUE(pattern.IsPointInsideSegments({ 50, 50 }));
    EXPECT_FALSE(pattern.IsPointInsideSegments({ 150, 50 }));
}

TEST_F(SegmentOutlineFixture, SegmentsOutsideThePattern)
{
    // A side of the pattern run backwards is its own outline, so it counts as outside.
    Segment reversed = TwoPointSegment(corners[1], corners[0]);
    EXPECT_TRUE(pattern.IsSegmentOutside(reversed));
    // A boundary chord through the inside is not.
    Segment diagonal = TwoPointSegment(corners[0], corners[2]);
    EXPECT_FALSE(pattern.IsSegmentOutside(diagonal));

    Segment inside = TwoPointSegment(pattern.boundaryPoints.Add({ 20, 20 }, &inner),
                                     pattern.boundaryPoints.Add({ 40, 20 }, &inner));
    EXPECT_FALSE(pattern.IsSegmentOutside(inside));
    Segment away = TwoPointSegment(pattern.boundaryPoints.Add({ 200, 20 }, &inner),
                                   pattern.boundaryPoints.Add({ 240, 20 }, &inner));
    EXPECT_TRUE(pattern.IsSegmentOutside(away));
    Segment single(0.0f, 1.0f, true, &pattern, &inner, false, 0, 0.0f);
    EXPECT_TRUE(pattern.IsSegmentOutside(single));
}

TEST_F(SegmentOutlineFixture, NeighboursComeFromTheNearestSpan)
{
    UBP* mid = pattern.boundaryPoints.Add({ 100, 40 }, &pattern);
    mid->SetNeighboursOnSegment(pattern.segments[1]);
    EXPECT_EQ(mid->prev, corners[1]);
    EXPECT_EQ(mid->next, corners[2]);
}

} // namespace
