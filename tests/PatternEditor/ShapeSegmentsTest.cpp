#include "PatternEditor/Pattern.h"
#include "PatternEditor/SegmentSet.h"

#include "ShapeBuilder.h"
#include "Support/MessageSpy.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

std::vector<int> LineIndicesOf(const Shape2D& shape)
{
    std::vector<int> out;
    for (const Segment* segment : shape.segments)
        out.push_back(shape.lines.IndexOf(segment->line));
    return out;
}

void Cut(Shape2D& shape, SegmentSetList& sets)
{
    shape.CollectSegmentParameters();
    shape.BuildSegments(sets);
    shape.AssignSegmentsToLines(false);
    shape.RebuildLineSegmentLists();
}

TEST(ShapeSegmentsTest, OutlineIsCutAtLineEndsAndVirtualSeamPointsAndEachSegmentFindsItsLine)
{
    const struct
    {
        const char* name;
        std::vector<Vector2> outline;
        int seamLine;
        std::vector<float> seamParams;
        std::vector<float> cuts;
        std::vector<int> lines;
    } cases[] = {
        // Sides 30, 50 and 40 of 120.
        { "triangle", { { 0, 0 }, { 30, 0 }, { 0, 40 } }, -1, {}, { 0.0f, 0.25f, 80.0f / 120.0f, 1.0f }, { 0, 1, 2 } },
        { "seam point inside the long side",
          { { 0, 0 }, { 30, 0 }, { 0, 40 } },
          1,
          { 0.5f },
          { 0.0f, 0.25f, 55.0f / 120.0f, 80.0f / 120.0f, 1.0f },
          { 0, 1, 1, 2 } },
        // The second line has no length: its start and end are one cut.
        { "zero-length line",
          { { 0, 0 }, { 10, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } },
          -1,
          {},
          { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f },
          { 0, 2, 3, 4 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageSpy spy;
        Shape2D shape;
        BuildOutline(shape, c.outline);
        if (c.seamLine >= 0)
            shape.lines[size_t(c.seamLine)]->virtualSeamParams = c.seamParams;
        SegmentSetList sets;
        Cut(shape, sets);

        ASSERT_EQ(shape.segmentParams.size(), c.cuts.size());
        size_t k = 0;
        for (float cut : shape.segmentParams)
            EXPECT_NEAR(cut, c.cuts[k++], 1e-6f);
        ASSERT_EQ(shape.segments.size(), c.cuts.size() - 1);
        for (size_t i = 0; i < shape.segments.size(); ++i) {
            EXPECT_EQ(shape.segments[i]->startParam, *std::next(shape.segmentParams.begin(), std::ptrdiff_t(i)));
            EXPECT_TRUE(shape.segments[i]->isForward);
            ASSERT_EQ(shape.segments[i]->set, sets[i]);
            EXPECT_TRUE(sets[i]->Contains(shape.segments[i]));
        }
        EXPECT_EQ(LineIndicesOf(shape), c.lines);
        size_t listed = 0;
        for (const Line* line : shape.lines)
            listed += line->segments.size();
        EXPECT_EQ(listed, shape.segments.size());
        EXPECT_TRUE(spy.messages().isEmpty());
    }
}

TEST(ShapeSegmentsTest, ClearingSegmentsLeavesNoLineHoldingThem)
{
    Shape2D shape;
    BuildOutline(shape, { { 0, 0 }, { 30, 0 }, { 0, 40 } });
    SegmentSetList sets;
    Cut(shape, sets);
    shape.ClearSegments();
    EXPECT_TRUE(shape.segments.empty());
    for (const Line* line : shape.lines)
        EXPECT_TRUE(line->segments.empty());
}

TEST(ShapeSegmentsTest, BoundaryPointsAreSharedAtJointsAndLinkedAlongTheOutlineInWorldCoordinates)
{
    const struct
    {
        bool closed;
        size_t points;
    } cases[] = { { true, 3 }, { false, 4 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closed ? "closed" : "open");
        Shape2D shape;
        const std::vector<Vector2> corners { { 0, 0 }, { 30, 0 }, { 0, 40 }, { -10, 40 } };
        BuildOutline(shape, c.closed ? std::vector<Vector2>(corners.begin(), corners.end() - 1) : corners, c.closed);
        shape.localMatrix = MakeTransform2D({ 5, 7 });
        shape.UpdateLineParameters(false);
        SegmentSetList sets;
        Cut(shape, sets);
        UBPList list;
        shape.CreateSegmentPoints(list);

        ASSERT_EQ(list.size(), c.points);
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i]->position, (corners[i] + Vector2 { 5, 7 })) << i;
            EXPECT_EQ(list[i]->shape, &shape);
        }
        for (size_t i = 0; i < shape.segments.size(); ++i) {
            const auto& entries = shape.segments[i]->points;
            ASSERT_EQ(entries.size(), 2u);
            EXPECT_EQ(entries[0]->ubp, list[i]);
            EXPECT_EQ(entries[1]->ubp, list[(i + 1) % list.size()]);
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const bool first = i == 0;
            const bool last = i + 1 == list.size();
            EXPECT_EQ(list[i]->next, last ? (c.closed ? list[0] : nullptr) : list[i + 1]) << i;
            EXPECT_EQ(list[i]->prev, first ? (c.closed ? list.back() : nullptr) : list[i - 1]) << i;
        }
    }
}

TEST(ShapeSegmentsTest, SegmentPointsAreSpreadEvenlyOverItsOutlineRange)
{
    Shape2D shape;
    BuildOutline(shape, { { 0, 0 }, { 100, 0 } }, false);
    shape.lines[0]->virtualSeamParams = { 0.2f, 0.5f };
    SegmentSetList sets;
    Cut(shape, sets);
    ASSERT_EQ(shape.segments.size(), 3u);
    shape.segments[1]->pointCount = 2;
    UBPList list;
    shape.CreateSegmentPoints(list);

    const auto& middle = shape.segments[1]->points;
    ASSERT_EQ(middle.size(), 4u);
    const float expected[] = { 20, 30, 40, 50 };
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(middle[i]->ubp->position.x, expected[i], 1e-4f) << i;
    EXPECT_EQ(shape.segments[0]->points.back()->ubp, middle.front()->ubp);
}

TEST(ShapeSegmentsTest, PointParamsRunAlongTheChainAndGiveEachLineItsChainRange)
{
    Shape2D shape;
    BuildOutline(shape, { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } });
    // The first side is cut in two at its first quarter.
    shape.lines[0]->virtualSeamParams = { 0.25f };
    SegmentSetList sets;
    Cut(shape, sets);
    for (Segment* segment : shape.segments)
        segment->pointCount = 1;
    UBPList list;
    shape.CreateSegmentPoints(list);
    shape.UpdatePointChainLength();
    shape.UpdatePointParams();

    EXPECT_NEAR(shape.lines.pointChainLength, 40.0f, 1e-4f);
    EXPECT_EQ(shape.segments.front()->points.front()->param, 0.0f);
    EXPECT_EQ(shape.segments.back()->points.back()->param, 1.0f);
    EXPECT_NEAR(shape.segments[0]->points[1]->param, 1.25f / 40.0f, 1e-6f);
    const float chain[4][2] = { { 0.0f, 0.25f }, { 0.25f, 0.5f }, { 0.5f, 0.75f }, { 0.75f, 1.0f } };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(shape.lines[i]->alternativeStartParameter, chain[i][0], 1e-6f) << i;
        EXPECT_NEAR(shape.lines[i]->alternativeEndParameter, chain[i][1], 1e-6f) << i;
    }
}

TEST(ShapeSegmentsTest, MeshInputSegmentsNumberTheRootsAndGiveEachShapeItsOwnMarker)
{
    auto* pattern = new Pattern({ { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } });
    auto* hole
        = new Shape2D({ { 40, 40 }, { 60, 40 }, { 60, 60 }, { 40, 60 } }, { 0, 0, 0, 0 }, pattern, true, true, true);
    pattern->AddChild(hole);
    pattern->internalShapes.push_back(hole);
    pattern->RefreshListPairs();
    SegmentSetList sets;
    Cut(*pattern, sets);
    hole->RebuildLineSegmentLists();
    pattern->segments[0]->pointCount = 1;
    pattern->BuildBoundaryPoints();
    hole->segments[2]->mark = 1;

    uint32_t counted = 0;
    pattern->CountSegmentMeshInput(counted);
    hole->CountSegmentMeshInput(counted);
    ASSERT_EQ(counted, 5u + 3u);
    std::vector<int32_t> pairs(counted * 2, -7);
    std::vector<int32_t> markers(counted, 0);
    uint32_t filled = 0;
    int32_t marker = 1;
    pattern->FillSegmentMeshInput(filled, pairs.data(), markers.data(), marker, true);
    hole->FillSegmentMeshInput(filled, pairs.data(), markers.data(), marker, true);

    EXPECT_EQ(filled, counted);
    EXPECT_EQ(marker, 3);
    const std::vector<int32_t> expectedPairs { 0, 1, 1, 2, 2, 3, 3, 4, 4, 0, 5, 6, 6, 7, 8, 5 };
    EXPECT_EQ(pairs, expectedPairs);
    const std::vector<int32_t> expectedMarkers { 1, 1, 1, 1, 1, -2, -2, -2 };
    EXPECT_EQ(markers, expectedMarkers);
    EXPECT_EQ(pattern->segments[0]->meshPointIndices, (std::vector<int32_t> { 0, 1, 2 }));
    EXPECT_TRUE(hole->segments[2]->meshPointIndices.empty());
    EXPECT_EQ(hole->segments[3]->meshPointIndices, (std::vector<int32_t> { 8, 5 }));
    delete pattern;
}

TEST(ShapeSegmentsTest, BoundaryMeshPointsCountSharedLineEndsOnce)
{
    const struct
    {
        const char* name;
        std::vector<std::vector<uint32_t>> lines;
        int count;
    } cases[] = {
        { "closed ring", { { 0, 1, 2 }, { 2, 3 }, { 3, 0 } }, 4 },
        { "a line with one vertex counts nothing", { { 0, 1, 2 }, { 2 }, { 2, 3, 0 } }, 4 },
        { "lines that do not meet", { { 0, 1 }, { 2, 3 }, { 4, 5 } }, 6 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shape2D shape;
        BuildOutline(shape, { { 0, 0 }, { 30, 0 }, { 0, 40 } });
        for (size_t i = 0; i < 3; ++i)
            shape.lines[i]->meshPointIndices = c.lines[i];
        EXPECT_EQ(shape.CountBoundaryMeshPoints(), c.count);
    }
}

} // namespace
