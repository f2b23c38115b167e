// Points bound to pattern meshes and solids, and the per-size positions of outline points.

#include "PatternEditor/ParametricPoint.h"

#include "Common/GarmentFileVersion.h"
#include "Common/VectorMath.h"
#include "PatternEditor/Point.h"
#include "SeamFixture.h"

#include <gtest/gtest.h>

namespace Tessaly::Test {
namespace {

class ParametricPointTest : public SeamFixture
{
};

TEST_F(ParametricPointTest, APatternPointRecordIs28BytesAndNamesItsPieceWithTheOffset)
{
    Pattern* first = AddSquare();
    Pattern* second = AddSquare(10.0f, 20.0f);
    GiveSquareMesh(*second, 20.0f, 0.0f, 10.0f);
    ParametricPoint point;
    const float weights[3] = { 0.25f, 0.25f, 0.5f };
    point.SetOnTriangle(second, 1, weights);
    // Triangle 1 is (0, 2, 3): 0.25 (20, 0) + 0.25 (30, 10) + 0.5 (20, 10), kept in the piece's own frame.
    const Vector2 world = TransformPoint2D(second->GetWorldMatrix(), point.localPosition);
    EXPECT_NEAR(world.x, 22.5f, 1e-4f);
    EXPECT_NEAR(world.y, 7.5f, 1e-4f);
    const std::string bytes = Written(point);
    ASSERT_EQ(bytes.size(), size_t(ParametricPoint::kRecordSize));

    patterns.insert(patterns.begin(), new Pattern({ { 0, 0 }, { 5, 0 }, { 5, 5 } }));
    patterns.UpdateIndices();
    RecordFile in(bytes);
    ParametricPoint read;
    ASSERT_TRUE(read.ReadBinary(in.file, patterns, 1));
    EXPECT_EQ(read.pattern, second);
    EXPECT_EQ(read.triangleIndex, 1);
    EXPECT_EQ(read.barycentric[2], 0.5f);
    (void)first;

    // An index past the list leaves the point unbound.
    RecordFile again(bytes);
    ParametricPoint outside;
    EXPECT_TRUE(outside.ReadBinary(again.file, patterns, 5));
    EXPECT_EQ(outside.pattern, nullptr);
    // A record cut short fails.
    RecordFile shortRecord(bytes.substr(0, 20));
    EXPECT_FALSE(ParametricPoint().ReadBinary(shortRecord.file, patterns, 0));
}

TEST_F(ParametricPointTest, AnUnboundPointHasTheUpNormal)
{
    ParametricPoint point;
    const Vector3 n = point.GetNormal();
    EXPECT_EQ(n.y, 1.0f);
    Pattern* piece = AddSquare();
    GiveSquareMesh(*piece);
    point.pattern = piece;
    point.triangleIndex = 7;
    EXPECT_EQ(point.GetNormal().y, 1.0f);
}

TEST_F(ParametricPointTest, ASolidPointRecordIs45BytesWithItsTapeFieldsFromVersion242)
{
    SolidParametricPoint point;
    point.triangleIndex = 12;
    point.barycentric[0] = 0.5f;
    point.solidIndex = 2;
    point.solidTriangleCount = 100;
    point.solidVertexCount = 60;
    point.onTape = true;
    point.tapeIndex = 3;
    point.tapeSegmentCount = 9;
    point.segmentIndex = 4;
    point.segmentParameter = 0.75f;
    const std::string bytes = Written(point);
    ASSERT_EQ(bytes.size(), size_t(SolidParametricPoint::kRecordSize));
    {
        RecordFile in(bytes);
        SolidParametricPoint read;
        ASSERT_TRUE(read.ReadBinary(in.file, kGarmentFileVersion));
        EXPECT_EQ(Written(read), bytes);
    }
    {
        // Version 241 stops after the solid's counts: a point on a solid.
        RecordFile in(bytes);
        SolidParametricPoint read;
        ASSERT_TRUE(read.ReadBinary(in.file, 241));
        EXPECT_EQ(in.Position(), 28);
        EXPECT_FALSE(read.onTape);
        EXPECT_EQ(read.tapeIndex, 0u);
        EXPECT_EQ(read.solidVertexCount, 60);
        EXPECT_EQ(Written(read).size(), size_t(SolidParametricPoint::kRecordSize));
    }
    const int32_t vertices[] = { 0, 0, 60 };
    const int32_t triangles[] = { 0, 0, 100 };
    const int32_t segments[] = { 0, 0, 0, 9 };
    EXPECT_TRUE(point.IsValid(vertices, triangles, 3, segments, 4));
    EXPECT_FALSE(point.IsValid(vertices, triangles, 3, segments, 3));
    point.onTape = false;
    EXPECT_TRUE(point.IsValid(vertices, triangles, 3, segments, 4));
    EXPECT_FALSE(point.IsValid(vertices, triangles, 2, segments, 4));
}

TEST_F(ParametricPointTest, PositionsForSizesFallBackToTheLastOrToThePosition)
{
    Point graded({ 1.0f, 1.0f }, false, 0, { { 1.0f, 1.0f }, { 2.0f, 2.0f }, { 3.0f, 3.0f } });
    EXPECT_EQ(graded.GetPositionForSize(7).x, 3.0f);
    EXPECT_EQ(graded.GetPositionForSize(1).x, 2.0f);
    graded.SetSizeIndex(7);
    EXPECT_EQ(graded.position.x, 3.0f);
    Point plain;
    plain.position = { 5.0f, 6.0f };
    EXPECT_EQ(plain.GetPositionForSize(2).x, 5.0f);
    plain.ResetSizePositions(3, 1, { 9.0f, 9.0f });
    ASSERT_EQ(plain.sizePositions.size(), 3u);
    EXPECT_EQ(plain.sizePositions[1].x, 9.0f);
    EXPECT_EQ(plain.sizePositions[0].x, 0.0f);
}

} // namespace
} // namespace Tessaly::Test
