#include "Support/MeshInputBuilder.h"
#include "Support/PatternFixture.h"
#include "Support/MessageSpy.h"

#include <gtest/gtest.h>

namespace Tessaly::Test {
namespace {

class PatternQuadMeshingTest : public PatternFixture
{
};

TEST_F(PatternQuadMeshingTest, QuadPieceMeshesIntoQuadsWhoseHalvesAreTheSimulationTriangles)
{
    MessageSpy spy;
    Pattern pattern({ { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } });
    pattern.MeshResolution = 10.0f;
    pattern.isQuadMesh = true;
    PrepareForMeshing(pattern);
    pattern.GenerateMesh(false, false);

    ASSERT_GT(pattern.quadCount, 0u);
    EXPECT_TRUE(pattern.Mesh2D::IsConsistent());
    EXPECT_TRUE(pattern.isQuadMesh);
    // Quad q stores its split: simulation triangles q0-q1-q2 and q2-q3-q0, in face order.
    std::vector<uint32_t> halves;
    uint32_t triangleFaces = 0;
    for (uint32_t q = 0; q < pattern.quadCount; ++q) {
        const int32_t* c = &pattern.quads[q * 4];
        if (c[3] == c[2]) {
            ++triangleFaces;
            halves.insert(halves.end(), { uint32_t(c[0]), uint32_t(c[1]), uint32_t(c[2]) });
        } else {
            halves.insert(
                halves.end(),
                { uint32_t(c[0]), uint32_t(c[1]), uint32_t(c[2]), uint32_t(c[2]), uint32_t(c[3]), uint32_t(c[0]) });
        }
    }
    EXPECT_EQ(pattern.triangles, halves);
    EXPECT_LT(triangleFaces * 4, pattern.quadCount);
    // The outline points stay the first vertices, so the lines still find theirs.
    EXPECT_EQ(pattern.lines[0]->meshPointIndices.front(), 0u);
    for (const Line* line : pattern.lines)
        for (uint32_t index : line->meshPointIndices)
            ASSERT_LT(index, pattern.Mesh2D::vertexCount);
    EXPECT_EQ(pattern.Mesh2D::positions[0], (Vector2 { 0, 0 }));
    EXPECT_EQ(pattern.Mesh3D::positions.size(), pattern.Mesh2D::vertexCount);
    EXPECT_EQ(pattern.Mesh3D::triangleCount, pattern.Mesh2D::triangleCount);
    EXPECT_EQ(pattern.vertexTriangles.size(), pattern.Mesh2D::vertexCount);
    EXPECT_TRUE(spy.messages().isEmpty());

    // Back to triangles: the quads are dropped.
    pattern.isQuadMesh = false;
    PrepareForMeshing(pattern);
    pattern.GenerateMesh(false, false);
    EXPECT_EQ(pattern.quadCount, 0u);
    EXPECT_TRUE(pattern.quads.empty());
    EXPECT_TRUE(pattern.quadEdges.empty());
    EXPECT_GT(pattern.Mesh2D::triangleCount, 0u);
}

} // namespace
} // namespace Tessaly::Test
