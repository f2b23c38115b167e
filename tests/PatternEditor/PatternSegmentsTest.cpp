#include "PatternEditor/SegmentSet.h"

#include "Support/MeshInputBuilder.h"
#include "Support/MessageSpy.h"
#include "Support/PatternFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tessaly::Test {
namespace {

class PatternSegmentsTest : public PatternFixture
{
protected:
    static void Cut(Pattern& pattern)
    {
        SegmentSetList sets;
        pattern.UpdateLineParameters(true);
        pattern.CollectSegmentParameters();
        pattern.BuildSegments(sets);
        pattern.AssignSegmentsToLines(false);
        pattern.ComputeSegmentDivisions();
    }
    static std::vector<int32_t> CountsOf(const Shape2D& shape)
    {
        std::vector<int32_t> out;
        for (const Segment* segment : shape.segments)
            out.push_back(segment->pointCount);
        return out;
    }
    // A closed curve through four points on a circle of the radius: one line, one segment.
    static const std::vector<Vector2> Circle(float r) { return { { r, 0 }, { 0, r }, { -r, 0 }, { 0, -r } }; }
};

TEST_F(PatternSegmentsTest, DivisionsFollowTheParticleDistanceAndACurveIsAlwaysDivided)
{
    MessageSpy spy;
    Pattern pattern;
    // Sides of 100, 10, 100 and a curve of about 14 through (-5, 5) closing the end.
    ASSERT_TRUE(pattern.CreateFromIndexedPoints({ { 0, 0 }, { 100, 0 }, { 100, 10 }, { 0, 10 }, { -5, 5 } },
                                                { 0, 0, 0, 0, 1 }, nullptr, true, false, false));
    ASSERT_EQ(pattern.lines.size(), 4u);
    pattern.MeshResolution = 20.0f;
    Cut(pattern);
    EXPECT_EQ(CountsOf(pattern), (std::vector<int32_t> { 5, 0, 5, 1 }));
    pattern.MeshResolution = 40.0f;
    Cut(pattern);
    EXPECT_EQ(CountsOf(pattern), (std::vector<int32_t> { 2, 0, 2, 1 }));
    EXPECT_TRUE(spy.messages().isEmpty());
}

TEST_F(PatternSegmentsTest, SmallClosedCurveOfOneSegmentGetsTwoDivisionsOnThePieceAndOnAnInternalShape)
{
    MessageSpy spy;
    Pattern pattern;
    ASSERT_TRUE(pattern.CreateFromIndexedPoints(Circle(3.0f), { 0, 2, 2, 2 }, nullptr, true, false, false));
    ASSERT_EQ(pattern.lines.size(), 1u);
    auto* inner = new Shape2D(Circle(1.0f), { 0, 2, 2, 2 }, &pattern, true, false, true);
    pattern.AddChild(inner);
    pattern.internalShapes.push_back(inner);
    pattern.RefreshListPairs();
    Cut(pattern);
    EXPECT_EQ(CountsOf(pattern), (std::vector<int32_t> { 2 }));
    EXPECT_EQ(CountsOf(*inner), (std::vector<int32_t> { 2 }));

    // Meshed, the small circle has its three outline points.
    Pattern alone;
    ASSERT_TRUE(alone.CreateFromIndexedPoints(Circle(3.0f), { 0, 2, 2, 2 }, nullptr, true, false, false));
    PrepareForMeshing(alone);
    alone.GenerateMesh(false, false);
    EXPECT_EQ(alone.boundaryPoints.size(), 3u);
    EXPECT_GE(alone.Mesh2D::triangleCount, 1u);
    EXPECT_TRUE(spy.messages().isEmpty());
}

TEST_F(PatternSegmentsTest, BoundaryPointsAreRenewedPieceFirstAndClearedWithTheSegmentsEntries)
{
    auto* pattern = new Pattern({ { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } });
    auto* inner = new Shape2D({ { 20, 20 }, { 60, 20 } }, { 0, 0 }, pattern, false, false, true);
    pattern->AddChild(inner);
    pattern->internalShapes.push_back(inner);
    pattern->RefreshListPairs();
    PrepareForMeshing(*pattern);
    const size_t first = pattern->boundaryPoints.size();
    // 4 sides of 100 at 20: 24 points; the open internal line of 40: 4.
    ASSERT_EQ(first, 24u + 4u);
    EXPECT_EQ(pattern->boundaryPoints.back()->shape, inner);
    EXPECT_EQ(pattern->boundaryPoints.front()->shape, pattern);

    pattern->BuildBoundaryPoints();
    EXPECT_EQ(pattern->boundaryPoints.size(), first);
    for (const UBP* point : pattern->boundaryPoints)
        EXPECT_EQ(std::count_if(pattern->boundaryPoints.begin(), pattern->boundaryPoints.end(),
                                [&](const UBP* other) { return other == point; }),
                  1);
    EXPECT_EQ(inner->segments[0]->points.front()->ubp, pattern->boundaryPoints[24]);

    pattern->ClearBoundaryPoints();
    EXPECT_TRUE(pattern->boundaryPoints.empty());
    EXPECT_TRUE(pattern->segments[0]->points.empty());
    EXPECT_TRUE(inner->segments[0]->points.empty());
    delete pattern;
}

TEST_F(PatternSegmentsTest, ReferenceLinesCloneThePieceAndEachInternalShape)
{
    auto* pattern = new Pattern({ { 0, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } });
    for (float y : { 30.0f, 60.0f }) {
        auto* inner = new Shape2D({ { 20, y }, { 60, y } }, { 0, 0 }, pattern, false, false, true);
        pattern->AddChild(inner);
        pattern->internalShapes.push_back(inner);
    }
    pattern->RefreshListPairs();
    DummyShape2DList out;
    pattern->CloneAsReferenceLines(out);

    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(pattern->referenceLines.size(), 3u);
    const int32_t kinds[]
        = { DummyShape2D::PatternReference, DummyShape2D::ShapeReference, DummyShape2D::ShapeReference };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(out[i], pattern->referenceLines[i]);
        EXPECT_EQ(out[i]->dummyKind, kinds[i]) << i;
    }
    EXPECT_EQ(out[0]->lines.size(), 4u);
    EXPECT_EQ(out[2]->lines.size(), 1u);
    delete pattern;
}

} // namespace
} // namespace Tessaly::Test
