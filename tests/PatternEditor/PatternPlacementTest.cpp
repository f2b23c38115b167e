#include "Avatar/Avatar.h"
#include "Avatar/SkinMesh.h"
#include "Support/MeshInputBuilder.h"
#include "Support/PatternFixture.h"

#include <gtest/gtest.h>

namespace Tessaly::Test {
namespace {

class PatternPlacementTest : public PatternFixture
{
protected:
    void TearDown() override
    {
        library.currentAvatar = nullptr;
        PatternFixture::TearDown();
    }
};

TEST_F(PatternPlacementTest, PieceWithoutAvatarStandsUprightAtTheSpecifiedHeight)
{
    Pattern pattern({ { 10, 20 }, { 110, 20 }, { 110, 70 }, { 10, 70 } });
    PrepareForMeshing(pattern);
    pattern.GenerateMesh(false, false);

    EXPECT_FLOAT_EQ(pattern.arrangementMatrix.m[14], 200.0f);
    ASSERT_EQ(pattern.Mesh3D::positions.size(), pattern.Mesh2D::vertexCount);
    for (uint32_t i = 0; i < pattern.Mesh2D::vertexCount; ++i) {
        const Vector2& p = pattern.Mesh2D::positions[i];
        const Vector3& q = pattern.Mesh3D::positions[i];
        EXPECT_NEAR(q.x, p.x, 1e-3f) << i;
        EXPECT_NEAR(q.y, p.y, 1e-3f) << i;
        EXPECT_FLOAT_EQ(q.z, 200.0f) << i;
    }
    EXPECT_EQ(pattern.arrangement.name, "Arrangement Point");
    EXPECT_TRUE(pattern.arrangement.panName.isEmpty());
}

TEST_F(PatternPlacementTest, DefaultPlacementStandsBesideTheAvatarsCentre)
{
    SkinMesh body;
    const Vector3 corners[2] = { { -100, 0, -50 }, { 300, 1800, 150 } };
    body.positions = std::make_unique<Vector3[]>(2);
    body.positions[0] = corners[0];
    body.positions[1] = corners[1];
    body.vertexCount = 2;
    Avatar avatar;
    avatar.skinMeshes = { &body };
    library.currentAvatar = &avatar;

    Pattern pattern({ { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } });
    EXPECT_FLOAT_EQ(pattern.ComputeDefaultPlacement(), 250.0f);
    EXPECT_FLOAT_EQ(pattern.arrangementMatrix.m[12], 50.0f + 100.0f);
    EXPECT_FLOAT_EQ(pattern.arrangementMatrix.m[13], 25.0f);
    EXPECT_FLOAT_EQ(pattern.arrangementMatrix.m[14], 250.0f);
}

TEST_F(PatternPlacementTest, PinsAttachToTheNearestVertexAndTheLowerIndexOnATie)
{
    Pattern pattern({ { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } });
    GiveSquareMesh(pattern);
    auto* between = new Pin(0.0f, { 5.0f, 0.0f }, -1, 1, 0);
    auto* near = new Pin(0.0f, { 9.0f, 9.5f }, -1, 2, 0);
    // The piece owns its pins through allPins, as when the user places them.
    for (Pin* pin : { between, near }) {
        pattern.pins.push_back(pin);
        pattern.allPins.push_back(pin);
    }
    pattern.RefreshListPairs();
    pattern.AttachPinsToMesh(Matrix3::Identity());
    EXPECT_EQ(between->vertexIndex, 0);
    EXPECT_EQ(near->vertexIndex, 2);
}

TEST_F(PatternPlacementTest, VertexTriangleListsHoldTheirTrianglesInAscendingOrder)
{
    Pattern pattern({ { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } });
    GiveSquareMesh(pattern);
    pattern.BuildVertexTriangleLists();
    ASSERT_EQ(pattern.vertexTriangles.size(), 4u);
    EXPECT_EQ(pattern.vertexTriangles[0], (std::vector<uint32_t> { 0, 1 }));
    EXPECT_EQ(pattern.vertexTriangles[1], (std::vector<uint32_t> { 0 }));
    EXPECT_EQ(pattern.vertexTriangles[3], (std::vector<uint32_t> { 1 }));
}

} // namespace
} // namespace Tessaly::Test
