#include "PatternEditor/SegmentSet.h"

#include "Support/PatternFixture.h"
#include "ShapeBuilder.h"
#include "Support/MessageSpy.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Tessaly::Test {
namespace {

class PipingStrip : public Pattern
{
public:
    bool IsPipingPattern() const override { return true; }
};

class SegmentSetTest : public PatternFixture
{
protected:
    // An open straight internal line of the given length with one whole-outline segment; the
    // pattern, when given, owns the line.
    Segment* MakeLine(float length, Pattern* pattern, bool forward = true)
    {
        auto* shape = new Shape2D();
        const float y = 10.0f * float(made++);
        BuildOutline(*shape, { { 0, y }, { length, y } }, false);
        if (pattern) {
            pattern->AddChild(shape);
            pattern->internalShapes.push_back(shape);
            pattern->RefreshListPairs();
        } else {
            loose.emplace_back(shape);
        }
        auto* segment = new Segment(0.0f, 1.0f, shape->lines[0], forward, pattern, shape);
        shape->segments.push_back(segment);
        return segment;
    }
    // Entries at the outline parameters, the points along the line, in the pattern's list.
    static void AddEntries(Segment* segment, const std::vector<float>& params)
    {
        for (float t : params) {
            const Vector2 at
                = TransformPoint2D(segment->shape->GetWorldMatrix(), segment->line->GetPointAtParameter(t));
            segment->points.Append(segment->pattern->boundaryPoints.Add(at, segment->shape));
            segment->points.back()->param = t;
        }
    }
    int made = 0;
    std::vector<std::unique_ptr<Shape2D>> loose;
};

TEST_F(SegmentSetTest, EqualisedCountIsTheLargestUnlessTheShortestCannotHoldIt)
{
    const struct
    {
        const char* name;
        std::vector<float> lengths;
        std::vector<int32_t> counts;
        std::vector<bool> piping;
        int32_t expected;
    } cases[] = {
        { "largest count fits", { 20, 30 }, { 4, 9 }, { false, false }, 9 },
        { "shortest length rules", { 3.5f, 10 }, { 2, 7 }, { false, false }, 3 },
        { "piping ignored", { 20, 30, 2 }, { 4, 9, 50 }, { false, false, true }, 9 },
        { "all piping", { 20, 30 }, { 4, 40 }, { true, true }, 20 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pattern plain;
        PipingStrip piping;
        SegmentSet set;
        std::vector<Segment*> made;
        for (size_t i = 0; i < c.lengths.size(); ++i) {
            Segment* segment = MakeLine(c.lengths[i], nullptr);
            segment->pattern = c.piping[i] ? static_cast<Pattern*>(&piping) : &plain;
            segment->pointCount = c.counts[i];
            set.segments.insert(segment);
            made.push_back(segment);
        }
        set.EqualizePointCounts();
        for (const Segment* segment : made)
            EXPECT_EQ(segment->pointCount, c.expected);
    }
}

TEST_F(SegmentSetTest, SplitByParametersShrinksEachSegmentAndPlacesTheRestBesideItInItsSense)
{
    Segment* forward = MakeLine(100, nullptr);
    forward->startParam = 0.2f;
    forward->endParam = 0.6f;
    forward->pointCount = 9;
    Segment* backward = MakeLine(100, nullptr, false);
    backward->startParam = 0.1f;
    backward->endParam = 0.5f;
    SegmentSet set;
    set.segments = { forward, backward };

    std::unique_ptr<SegmentSet> result(set.Split(0.25f, 0.0f, true, false, false, true, {}, nullptr));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->segments.size(), 2u);

    const SegmentList& first = forward->shape->segments;
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], forward);
    EXPECT_NEAR(forward->startParam, 0.2f, 1e-6f);
    EXPECT_NEAR(forward->endParam, 0.3f, 1e-6f);
    EXPECT_NEAR(first[1]->startParam, 0.3f, 1e-6f);
    EXPECT_NEAR(first[1]->endParam, 0.6f, 1e-6f);
    EXPECT_TRUE(first[1]->isForward);
    // 9 points over 40 is 0.225 a unit: 10 and 30 units keep 2 and 6.
    EXPECT_EQ(forward->pointCount, 2);
    EXPECT_EQ(first[1]->pointCount, 6);

    const SegmentList& second = backward->shape->segments;
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[1], backward);
    EXPECT_NEAR(backward->startParam, 0.4f, 1e-6f);
    EXPECT_NEAR(backward->endParam, 0.5f, 1e-6f);
    EXPECT_NEAR(second[0]->startParam, 0.1f, 1e-6f);
    EXPECT_NEAR(second[0]->endParam, 0.4f, 1e-6f);
    EXPECT_FALSE(second[0]->isForward);
    EXPECT_TRUE(result->Contains(first[1]) && result->Contains(second[0]));
}

TEST_F(SegmentSetTest, SplitAtAnInsertedPointSharesOneNewPointPerPatternAndUsesTheGivenPointOnItsOwn)
{
    MessageSpy spy;
    Pattern a;
    Pattern b;
    Segment* first = MakeLine(100, &a);
    Segment* second = MakeLine(100, &a);
    Segment* other = MakeLine(100, &b);
    for (Segment* segment : { first, second, other })
        AddEntries(segment, { 0.0f, 0.5f, 1.0f });
    UBP* shared = b.boundaryPoints.Add({ 25, 20 }, other->shape);
    SegmentSet set;
    set.segments = { first, second, other };

    std::unique_ptr<SegmentSet> result(set.Split(0.25f, 0.5f, true, true, true, true, { 0.0f, 1.0f, 2.0f }, shared));
    ASSERT_TRUE(result);
    for (Segment* segment : { first, second, other }) {
        ASSERT_EQ(segment->points.size(), 2u);
        const SegmentList& list = segment->shape->segments;
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0], segment);
        const Segment* rest = list[1];
        ASSERT_EQ(rest->points.size(), 3u);
        EXPECT_EQ(rest->points[0]->ubp, segment->points[1]->ubp);
        EXPECT_EQ(rest->points[0]->seamValue, 0.5f);
        EXPECT_EQ(rest->points[0]->param, 0.25f);
        EXPECT_TRUE(rest->points[0]->ubp->isJunction);
        EXPECT_EQ(rest->line, segment->line);
    }
    UBP* point = first->points[1]->ubp;
    EXPECT_EQ(second->points[1]->ubp, point);
    EXPECT_EQ(a.boundaryPoints.back(), point);
    // Made on whichever of the two lines the set visits first: a quarter along it.
    EXPECT_EQ(point->position.x, 25.0f);
    EXPECT_TRUE(point->position.y == 0.0f || point->position.y == 10.0f);
    EXPECT_FALSE(point->onClothBoundary);
    EXPECT_EQ(other->points[1]->ubp, shared);
    EXPECT_TRUE(spy.messages().isEmpty());
}

TEST_F(SegmentSetTest, SplitThatWouldJoinAnOutlinePointToAnOutlineChangesNothing)
{
    Pattern a;
    Segment* inner = MakeLine(100, &a);
    AddEntries(inner, { 0.0f, 0.5f, 1.0f });
    BuildOutline(a, { { 0, 0 }, { 100, 0 }, { 100, 100 } });
    auto* outline = new Segment(0.0f, 1.0f, a.lines[0], true, &a, &a);
    a.segments.push_back(outline);
    AddEntries(outline, { 0.0f, 0.5f, 1.0f });
    UBP* onOutline = a.boundaryPoints[3];
    SegmentSet set;
    set.segments = { inner, outline };

    EXPECT_EQ(set.Split(0.25f, 0.5f, true, true, true, true, { 0.0f, 1.0f, 2.0f }, onOutline), nullptr);
    EXPECT_EQ(inner->points.size(), 3u);
    EXPECT_EQ(outline->points.size(), 3u);
    EXPECT_EQ(a.segments.size(), 1u);
    EXPECT_EQ(a.boundaryPoints.size(), 6u);
}

TEST_F(SegmentSetTest, MergeFlipsOnlyTheMovedSegmentsAndGroupsThemUnderTheDestination)
{
    Segment* kept = MakeLine(50, nullptr);
    Segment* moved = MakeLine(50, nullptr);
    SegmentSet destination;
    destination.segments.insert(kept);
    kept->set = &destination;
    SegmentSet source;
    source.segments.insert(moved);
    moved->set = &source;

    MergeSegmentSets(destination, source, false);
    EXPECT_TRUE(kept->isForward);
    EXPECT_FALSE(moved->isForward);
    EXPECT_EQ(moved->set, &destination);
    EXPECT_TRUE(destination.Contains(moved));
    EXPECT_EQ(source.segments, destination.segments);
}

} // namespace
} // namespace Tessaly::Test
