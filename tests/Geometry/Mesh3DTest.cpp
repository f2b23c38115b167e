#include "Geometry/Mesh3D.h"

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

TEST(Mesh3DTest, NewMeshIsEmptyAndMarked)
{
    Mesh3D mesh;
    EXPECT_EQ(mesh.GetCountA(), 0u);
    EXPECT_EQ(mesh.GetCountB(), 0u);
    EXPECT_EQ(mesh.GetData(), nullptr);
    EXPECT_FALSE(mesh.HasData());
    EXPECT_TRUE(mesh.mesh3DFlag);
    EXPECT_EQ(mesh.GetAuxData(), nullptr);
}

TEST(Mesh3DTest, CopyTakesPositionsAndCornersAndResetsTheCurvedPatternValues)
{
    Mesh3D source;
    source.positions = { Vector3 { 0, 0, 0 }, Vector3 { 1, 0, 0 }, Vector3 { 0, 1, 2 } };
    source.indices = { 0, 1, 2 };
    source.vertexCount = 3;
    source.triangleCount = 1;
    source.mesh3DFlag = false;

    Mesh3D copy;
    copy.mesh3DFlag = false;
    copy.auxValues = { 1, 2 };
    copy.CopyFrom(source);
    EXPECT_TRUE(copy.mesh3DFlag);
    EXPECT_TRUE(copy.auxValues.empty());
    EXPECT_EQ(copy.GetCountA(), 3u);
    EXPECT_EQ(copy.GetCountB(), 1u);
    EXPECT_EQ(copy.positions[2].z, 2.0f);
    ASSERT_TRUE(copy.HasData());
    EXPECT_EQ(copy.GetData()[1], 1u);
    EXPECT_TRUE(copy.IsConsistent());
}

TEST(Mesh3DTest, CopyOfAMeshWhoseCountsLieLeavesTheCopyEmpty)
{
    Mesh3D source;
    source.positions = { Vector3 { 0, 0, 0 } };
    source.SetCountA(5);
    Mesh3D copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetCountA(), 0u);
    EXPECT_FALSE(copy.HasData());
}

} // namespace
