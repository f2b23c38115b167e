#include "PatternEditor/UBP.h"

#include "PatternEditor/Pattern.h"
#include "PatternEditor/Segment.h"
#include "ShapeBuilder.h"

#include <gtest/gtest.h>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

struct BoundaryFixture
{
    Pattern pattern;
    Shape2D inner;
    UBPList list;
};

TEST(UBPTest, FreshPointIsItsOwnRootAndMergesWithItself)
{
    BoundaryFixture f;
    UBP* p = f.list.Add({ 1, 2 }, &f.pattern);
    EXPECT_EQ(UBP::GetRoot(p), p);
    EXPECT_EQ(p->index, 0);
    EXPECT_TRUE(p->onClothBoundary);
    EXPECT_TRUE(p->Merge(p));
    EXPECT_FALSE(p->isMerged);
}

TEST(UBPTest, PatternPointStaysRootInEitherOrder)
{
    for (bool patternFirst : { true, false }) {
        BoundaryFixture f;
        UBP* outline = f.list.Add({ 0, 0 }, &f.pattern);
        UBP* internal = f.list.Add({ 0, 0 }, &f.inner);
        EXPECT_FALSE(internal->onClothBoundary);
        EXPECT_TRUE(patternFirst ? outline->Merge(internal) : internal->Merge(outline));
        EXPECT_EQ(UBP::GetRoot(internal), outline);
        EXPECT_TRUE(outline->isMerged);
        EXPECT_TRUE(internal->isMerged);
        EXPECT_TRUE(outline->isJunction);
        EXPECT_TRUE(internal->onClothBoundary);
        EXPECT_EQ(outline->members.count(internal), 1u);
    }
}

TEST(UBPTest, NeighboursAndTwoBoundaryPointsAreNotMerged)
{
    BoundaryFixture f;
    UBP* a = f.list.Add({ 0, 0 }, &f.inner);
    UBP* b = f.list.Add({ 1, 0 }, &f.inner);
    a->next = b;
    EXPECT_TRUE(b->IsNeighbourOf(a));
    EXPECT_FALSE(a->Merge(b));
    EXPECT_FALSE(a->isMerged);

    f.inner.isHole = true;
    UBP* c = f.list.Add({ 2, 0 }, &f.pattern);
    EXPECT_FALSE(c->Merge(b));
    EXPECT_EQ(UBP::GetRoot(b), b);
}

TEST(UBPTest, NearestSpanMeasuresToTheClampedSpan)
{
    BoundaryFixture f;
    UBPOnSegmentList entries;
    for (const Vector2& p : { Vector2 { 0, 0 }, Vector2 { 0, 0 }, Vector2 { 10, 0 }, Vector2 { 10, 10 } })
        entries.Append(f.list.Add(p, &f.pattern));
    UBP* query = f.list.Add({ 11, 6 }, &f.pattern);
    EXPECT_EQ(entries.FindNearestSpan(query, 0, 3), 2u);
    EXPECT_EQ(entries.FindNearestSpan(query, 1, 1), 1u);
    UBP* nearOrigin = f.list.Add({ -1, 0 }, &f.pattern);
    EXPECT_EQ(entries.FindNearestSpan(nearOrigin, 0, 3), 0u); // the zero-length span comes first
    // A range up to the count still stops at the last span.
    EXPECT_EQ(entries.FindNearestSpan(query, 0, 4), 2u);

    EXPECT_EQ(entries.InsertNearest(query, 0, 3), 3u);
    EXPECT_TRUE(entries[3]->isInserted);
    EXPECT_TRUE(query->isJunction);
}

TEST(UBPTest, FindNearestPrefersTheSegmentsCandidatesAndIncludesTheLimit)
{
    BoundaryFixture f;
    UBP* far = f.list.Add({ 3, 0 }, &f.pattern);
    UBP* close = f.list.Add({ 1, 0 }, &f.pattern);
    UBPOnSegmentList candidates;
    candidates.Append(far);
    UBP* raw = nullptr;
    EXPECT_EQ(f.list.FindNearest(candidates, raw, { 0, 0 }, 3.0f), far);
    EXPECT_EQ(raw, far);
    EXPECT_EQ(f.list.FindNearest(UBPOnSegmentList {}, raw, { 0, 0 }, 3.0f), close);
    EXPECT_EQ(f.list.FindNearest(UBPOnSegmentList {}, raw, { 0, 0 }, 0.5f), nullptr);
    EXPECT_EQ(raw, nullptr);
}

} // namespace
