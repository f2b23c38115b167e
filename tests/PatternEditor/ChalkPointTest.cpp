#include "PatternEditor/ParametricChalkPoint.h"

#include "PatternEditor/Pattern.h"
#include "Support/GarmentRecordTestFile.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

std::string ChalkRecord(uint32_t version, bool withOwnerIndex, uint32_t ownerIndex = 0)
{
    std::string bytes;
    AppendF32(bytes, 1.5f);
    AppendF32(bytes, -2.0f);
    AppendU32(bytes, 1);
    AppendF32(bytes, 1.5f);
    AppendF32(bytes, -2.0f);
    if (withOwnerIndex)
        AppendU32(bytes, ownerIndex);
    AppendU32(bytes, 7);
    if (version < 272)
        bytes += std::string(8, '\x55');
    AppendF32(bytes, 0.25f);
    AppendF32(bytes, 0.5f);
    AppendF32(bytes, 0.25f);
    return bytes;
}

TEST(ChalkPointTest, ANewPointIsOnNoTriangleAndHasNoOffset)
{
    Pattern pattern;
    const float weights[3] = { 0.2f, 0.3f, 0.5f };
    ParametricChalkPoint point(&pattern, { 1, 2 }, 0, weights, false, 0);
    EXPECT_EQ(point.triangle, -1);
    EXPECT_FALSE(point.IsOnMesh());
    EXPECT_EQ(point.normalOffset, Vector3 {});
    EXPECT_EQ(point.weights[2], 0.5f);
    EXPECT_EQ(point.GetPattern(), &pattern);
    EXPECT_EQ(point.GetPosition3D(), Vector3 {});
}

TEST(ChalkPointTest, WithoutOwnerThePointHasADefinedPositionAndIsOffTheMesh)
{
    ParametricChalkPoint point(nullptr, { 4, 5 }, 0, nullptr, false, 2);
    EXPECT_FALSE(point.IsOnMesh());
    EXPECT_EQ(point.GetPosition2D(), (Vector2 { 4, 5 }));
    EXPECT_EQ(point.GetPosition3D(), Vector3 {});
    point.ApplyMatrix(Matrix3 {});
    EXPECT_EQ(point.triangle, -1);
}

TEST(ChalkPointTest, TheTwoDimensionalPositionFollowsTheOwnersWorldMatrix)
{
    Pattern pattern;
    pattern.localMatrix.m[6] = 10.0f;
    ParametricChalkPoint point(&pattern, { 1, 2 }, 0, nullptr, false, 0);
    EXPECT_EQ(point.GetPosition2D(), (Vector2 { 11, 2 }));
}

TEST(ChalkPointTest, RecordsBelow272CarryEightReservedBytes)
{
    Pattern pattern;
    for (uint32_t version : { 271u, 272u }) {
        const std::string bytes = ChalkRecord(version, false);
        RecordFile in(bytes);
        ParametricChalkPoint point;
        ASSERT_TRUE(point.ReadBinary(in.file, version, &pattern)) << version;
        EXPECT_EQ(in.Position(), long(bytes.size())) << version;
        EXPECT_EQ(point.triangle, 7);
        EXPECT_EQ(point.weights[1], 0.5f);
        EXPECT_EQ(point.owner, &pattern);
        EXPECT_EQ(point.position, (Vector2 { 1.5f, -2.0f }));
    }
}

TEST(ChalkPointTest, WritingAndReadingBackGivesTheSameBytes)
{
    const std::string bytes = ChalkRecord(272, false);
    RecordFile in(bytes);
    ParametricChalkPoint point;
    ASSERT_TRUE(point.ReadBinary(in.file, 272, nullptr));
    RecordFile out("");
    ASSERT_TRUE(point.WriteBinary(out.file));
    EXPECT_EQ(std::ftell(out.file), long(bytes.size()));
    std::string written(bytes.size(), '\0');
    std::rewind(out.file);
    ASSERT_EQ(std::fread(written.data(), 1, written.size(), out.file), written.size());
    EXPECT_EQ(written, bytes);
}

TEST(ChalkPointTest, ATruncatedRecordFailsAndLeavesThePoint)
{
    const std::string bytes = ChalkRecord(272, false);
    for (size_t cut : { size_t(3), size_t(20), bytes.size() - 1 }) {
        RecordFile in(bytes.substr(0, cut));
        ParametricChalkPoint point(nullptr, { 9, 9 }, 0, nullptr, false, 2);
        EXPECT_FALSE(point.ReadBinary(in.file, 272, nullptr)) << cut;
        EXPECT_EQ(point.position, (Vector2 { 9, 9 }));
        EXPECT_EQ(point.triangle, -1);
    }
}

TEST(ChalkPointTest, AnOwnerIndexPastTheListTakesTheLastShape)
{
    Pattern first;
    Pattern second;
    const std::vector<Shape2D*> shapes { &first, &second };
    struct Case
    {
        uint32_t base;
        uint32_t index;
        Pattern* owner;
    };
    for (const Case c : { Case { 0, 0, &first }, Case { 1, 0, &second }, Case { 1, 5, &second } }) {
        RecordFile in(ChalkRecord(272, true, c.index));
        ParametricChalkPoint point(in.file, 272, shapes, c.base);
        EXPECT_EQ(point.owner, c.owner);
        EXPECT_EQ(point.triangle, 7);
    }
}

TEST(ChalkPointTest, ACopyKeepsOwnerTriangleWeightsAndOffset)
{
    Pattern pattern;
    ParametricChalkPoint source(&pattern, { 1, 1 }, 0, nullptr, false, 0);
    source.triangle = 3;
    source.weights[0] = 1.0f;
    source.normalOffset = { 0, 0.5f, 0 };
    ParametricChalkPoint copy(source);
    EXPECT_EQ(copy.owner, &pattern);
    EXPECT_EQ(copy.triangle, 3);
    EXPECT_EQ(copy.weights[0], 1.0f);
    EXPECT_EQ(copy.normalOffset, (Vector3 { 0, 0.5f, 0 }));
}

} // namespace

namespace {

// A pattern whose 3D mesh is one triangle with the given corners.
void GiveOneTriangle(Pattern& pattern, const Vector3& a, const Vector3& b, const Vector3& c)
{
    pattern.Mesh3D::positions = { a, b, c };
    pattern.Mesh3D::vertexCount = 3;
    pattern.Mesh3D::indices = { 0, 1, 2 };
    pattern.Mesh3D::triangleCount = 1;
}

TEST(ChalkPointMeshTest, APointOnATriangleSitsHalfAUnitNormalAboveIt)
{
    Pattern pattern;
    GiveOneTriangle(pattern, { 0, 0, 0 }, { 2, 0, 0 }, { 0, 2, 0 });
    const float weights[3] = { 0.5f, 0.25f, 0.25f };
    ParametricChalkPoint point(&pattern, { 0, 0 }, 0, weights, false, 0);
    point.triangle = 0;
    point.UpdateNormalOffset();
    EXPECT_TRUE(point.IsOnMesh());
    EXPECT_EQ(point.normalOffset, (Vector3 { 0, 0, 0.5f }));
    EXPECT_EQ(point.GetPosition3D(), (Vector3 { 0.5f, 0.5f, 0.5f }));
    point.triangle = 1;
    EXPECT_FALSE(point.IsOnMesh());
}

TEST(ChalkPointMeshTest, ADegenerateTriangleGivesTheFallbackOffset)
{
    Pattern pattern;
    GiveOneTriangle(pattern, { 1, 1, 1 }, { 1, 1, 1 }, { 1, 1, 1 });
    ParametricChalkPoint point(&pattern, { 0, 0 }, 0, nullptr, false, 0);
    point.triangle = 0;
    point.UpdateNormalOffset();
    EXPECT_EQ(point.normalOffset, (Vector3 { 0.5f, 0, 0 }));
    ParametricChalkPoint copy(point);
    EXPECT_EQ(copy.GetPosition3D(), point.GetPosition3D());
}

} // namespace
