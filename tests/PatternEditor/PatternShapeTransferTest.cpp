#include "Support/MeshInputBuilder.h"
#include "Support/PatternFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tessaly::Test {
namespace {

class PatternShapeTransferTest : public PatternFixture
{
protected:
    // The old mesh is the 10 x 10 square moved rigidly to (x + 5, y, 7) in 3D; then the new mesh
    // replaces it and the shape is transferred.
    void Transfer(Pattern& pattern, const std::vector<Vector2>& newPositions, const std::vector<uint32_t>& newTriangles)
    {
        GiveSquareMesh(pattern);
        for (Vector3& p : pattern.Mesh3D::positions)
            p = { p.x + 5.0f, p.y, 7.0f };
        const std::vector<Vector3> old3D = pattern.Mesh3D::positions;
        const std::vector<Vector2> old2D = pattern.Mesh2D::positions;
        pattern.BuildPointLocation(old2D);

        pattern.Mesh2D::positions = newPositions;
        pattern.Mesh2D::vertexCount = uint32_t(newPositions.size());
        pattern.triangles = newTriangles;
        pattern.Mesh2D::triangleCount = uint32_t(newTriangles.size() / 3);
        pattern.Mesh3D::vertexCount = pattern.Mesh2D::vertexCount;
        pattern.Mesh3D::positions.assign(newPositions.size(), { NAN, NAN, NAN });
        pattern.TransferShapeToNewMesh(old3D, old2D);
    }
    static void ExpectNear(const Vector3& a, const Vector3& b, const char* what)
    {
        EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
        EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
    }
};

TEST_F(PatternShapeTransferTest, GrownPieceExtrapolatesBeyondTheOldOutlineAndPlacesUnreachedVerticesFlat)
{
    Pattern pattern({ { 0, 0 }, { 20, 0 }, { 20, 10 }, { 0, 10 } });
    Transfer(pattern, { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 }, { 20, 0 }, { 20, 10 }, { 60, 60 } },
             { 0, 1, 2, 0, 2, 3, 1, 4, 5, 1, 5, 2 });
    ExpectNear(pattern.Mesh3D::positions[0], { 5, 0, 7 }, "located");
    ExpectNear(pattern.Mesh3D::positions[2], { 15, 10, 7 }, "located");
    ExpectNear(pattern.Mesh3D::positions[4], { 25, 0, 7 }, "extrapolated");
    ExpectNear(pattern.Mesh3D::positions[5], { 25, 10, 7 }, "extrapolated");
    // A vertex of no triangle is laid flat, never left undefined.
    const Vector3& lone = pattern.Mesh3D::positions[6];
    EXPECT_TRUE(std::isfinite(lone.x) && std::isfinite(lone.y) && std::isfinite(lone.z));
    EXPECT_FLOAT_EQ(lone.z, 0.0f);
}

TEST_F(PatternShapeTransferTest, TranslatedMeshIsMovedBackOverTheOldOne)
{
    Pattern pattern({ { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } });
    Transfer(pattern, { { 100, 0 }, { 110, 0 }, { 110, 10 }, { 100, 10 }, { 105, 5 } },
             { 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4 });
    ExpectNear(pattern.Mesh3D::positions[0], { 5, 0, 7 }, "corner");
    ExpectNear(pattern.Mesh3D::positions[2], { 15, 10, 7 }, "corner");
    ExpectNear(pattern.Mesh3D::positions[4], { 10, 5, 7 }, "centre");
}

TEST_F(PatternShapeTransferTest, DisjointMeshesSeedTheFirstTriangleFromAnOldTriangle)
{
    Pattern pattern({ { -20, -20 }, { 30, -20 }, { 30, 10 }, { -20, 10 } });
    // No new vertex lies over the old mesh: triangle 0 takes the affine map of old triangle 0 (rigid
    // here); the unconnected triangle keeps its flat, defined positions.
    Transfer(pattern, { { 20, 0 }, { 30, 0 }, { 30, 10 }, { -20, -20 }, { -10, -20 }, { -10, -10 } },
             { 0, 1, 2, 3, 4, 5 });
    for (uint32_t i = 0; i < 3; ++i) {
        const Vector2& p = pattern.Mesh2D::positions[i];
        ExpectNear(pattern.Mesh3D::positions[i], { p.x + 5.0f, p.y, 7.0f }, "seeded");
    }
    for (uint32_t i = 3; i < 6; ++i)
        EXPECT_TRUE(std::isfinite(pattern.Mesh3D::positions[i].x)) << i;
}

TEST_F(PatternShapeTransferTest, KeepShapeRemeshOfADrapedPieceKeepsTheOldPositionsOfCoincidentVertices)
{
    Pattern pattern({ { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } });
    PrepareForMeshing(pattern);
    pattern.GenerateMesh(false, false);
    // Drape it: bend the piece around the y axis.
    for (uint32_t i = 0; i < pattern.Mesh2D::vertexCount; ++i) {
        const Vector2& p = pattern.Mesh2D::positions[i];
        pattern.Mesh3D::positions[i] = { 60.0f * std::sin(p.x / 60.0f), p.y, 60.0f * std::cos(p.x / 60.0f) };
    }
    pattern.Draped = true;
    const std::vector<Vector2> old2D = pattern.Mesh2D::positions;
    const std::vector<Vector3> old3D = pattern.Mesh3D::positions;

    pattern.GenerateMesh(true, false);
    ASSERT_EQ(pattern.Mesh2D::vertexCount, old2D.size());
    size_t coincident = 0;
    for (uint32_t i = 0; i < pattern.Mesh2D::vertexCount; ++i) {
        for (size_t j = 0; j < old2D.size(); ++j) {
            if (Length(pattern.Mesh2D::positions[i] - old2D[j]) < 1e-5f) {
                ExpectNear(pattern.Mesh3D::positions[i], old3D[j], "coincident");
                ++coincident;
            }
        }
    }
    EXPECT_EQ(coincident, old2D.size());
}

TEST_F(PatternShapeTransferTest, KeepShapeWithoutAMeshLaysThePieceOut)
{
    Pattern pattern({ { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } });
    PrepareForMeshing(pattern);
    pattern.GenerateMesh(true, false);
    ASSERT_GT(pattern.Mesh2D::vertexCount, 0u);
    for (const Vector3& p : pattern.Mesh3D::positions)
        EXPECT_FLOAT_EQ(p.z, 200.0f);
}

} // namespace
} // namespace Tessaly::Test
