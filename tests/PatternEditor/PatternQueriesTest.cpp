#include "Cloth/ClothController.h"
#include "Support/GridMesh.h"
#include "Support/PatternFixture.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

class PatternQueriesTest : public Test::PatternFixture
{
};

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(PatternQueriesTest, CentreWithoutMeshIsTheOutlineBoxCentreAboveThePlane)
{
    Pattern pattern({ { 0, 0 }, { 20, 0 }, { 20, 10 }, { 0, 10 } });
    ExpectNear(pattern.GetCenter(), { 10, 5, 1 });
    EXPECT_EQ(pattern.GetRadius(), 0.0f);
    ExpectNear(pattern.GetBoundingBoxCentre3D(), { 0, 0, 0 });
}

TEST_F(PatternQueriesTest, CentreNormalAndRadiusComeFromThe3DMesh)
{
    Pattern pattern;
    Tessaly::Test::GiveGridMesh(pattern);
    pattern.Mesh3D::positions[8] = { 20, 20, 9 };
    // Mean of nine positions: z = 1.
    ExpectNear(pattern.GetCenter(), { 10, 10, 1 });
    ExpectNear(pattern.GetBoundingBoxCentre3D(), { 10, 10, 4.5f });
    EXPECT_NEAR(pattern.GetRadius(), std::sqrt(200.0f + 64.0f), 1e-3f);

    Pattern flat;
    Tessaly::Test::GiveGridMesh(flat);
    ExpectNear(flat.GetNormal(), { 0, 0, 1 });
    Pattern empty;
    ExpectNear(empty.GetNormal(), { 1, 0, 0 });
}

TEST_F(PatternQueriesTest, ClothWindowVerticesAloneAreTransformed)
{
    Pattern pattern;
    Tessaly::Test::GiveGridMesh(pattern);
    Matrix4 lift;
    lift.m[14] = 5.0f;
    pattern.TransformClothWindowVertices(lift);
    for (const Vector3& p : pattern.Mesh3D::positions)
        EXPECT_EQ(p.z, 0.0f);
    pattern.clothWindowSelection = { 2, 4 };
    pattern.TransformClothWindowVertices(lift);
    EXPECT_EQ(pattern.Mesh3D::positions[2].z, 5.0f);
    EXPECT_EQ(pattern.Mesh3D::positions[4].z, 5.0f);
    EXPECT_EQ(pattern.Mesh3D::positions[3].z, 0.0f);
    pattern.TransformAllVertices3D(lift);
    EXPECT_EQ(pattern.Mesh3D::positions[3].z, 5.0f);
}

TEST_F(PatternQueriesTest, RollUpWithoutTurningStillMirrorsTheSelection)
{
    Pattern pattern;
    Tessaly::Test::GiveGridMesh(pattern);
    pattern.clothWindowSelection = { 5 };
    pattern.RollUpClothWindowVertices(Matrix4 {}, { 1, 0, 0 }, { 15, 0, 0 });
    ExpectNear(pattern.Mesh3D::positions[5], { 10, 10, 0 });
    ExpectNear(pattern.Mesh3D::positions[2], { 20, 0, 0 });
}

TEST_F(PatternQueriesTest, RollUpTurnsAboutTheCentreWhenThePieceBelongsToACloth)
{
    Pattern pattern;
    Tessaly::Test::GiveGridMesh(pattern);
    ClothController cloth;
    pattern.clothController = &cloth;
    pattern.clothWindowSelection = { 2 };
    // A half turn about z through (10, 0, 0), then the mirror in the plane x = 10.
    Matrix4 halfTurn;
    halfTurn.m[0] = -1.0f;
    halfTurn.m[5] = -1.0f;
    pattern.RollUpClothWindowVertices(halfTurn, { 1, 0, 0 }, { 10, 0, 0 });
    ExpectNear(pattern.Mesh3D::positions[2], { 20, 0, 0 });
    pattern.clothController = nullptr;
}

TEST_F(PatternQueriesTest, TriangleTestsOfTheSewingSetUp)
{
    Pattern pattern;
    Tessaly::Test::GiveMesh(pattern, { { 0, 0 }, { 10, 0 }, { 0, 10 }, { 10, 0.01f }, { 10, 0.05f }, { 0.05f, 0 } },
                            { 0, 1, 2, 0, 1, 3, 0, 1, 4, 1, 4, 2, 0, 5, 2 });
    EXPECT_FALSE(pattern.IsTinyTriangle2D(0));
    EXPECT_TRUE(pattern.IsTinyTriangle2D(1));

    struct Case
    {
        uint32_t triangle;
        bool collapses;
        uint32_t a, b;
    };
    // A short first edge gives (corner 1, corner 0), a short second edge (corner 1, corner 2).
    const Case cases[] = { { 0, false, 0, 0 }, { 1, true, 1, 3 }, { 3, true, 4, 1 }, { 4, true, 5, 0 } };
    for (const Case& c : cases) {
        uint32_t a = 99;
        uint32_t b = 99;
        EXPECT_EQ(pattern.FindCollapsingEdge(c.triangle, a, b), c.collapses) << c.triangle;
        if (c.collapses) {
            EXPECT_EQ(a, c.a) << c.triangle;
            EXPECT_EQ(b, c.b) << c.triangle;
        }
    }

    EXPECT_TRUE(pattern.HasDirectedEdge(0, 0, 1));
    EXPECT_TRUE(pattern.HasDirectedEdge(0, 2, 0));
    EXPECT_FALSE(pattern.HasDirectedEdge(0, 0, 2));
    EXPECT_FALSE(pattern.HasDirectedEdge(0, 1, 0));
    EXPECT_FALSE(pattern.HasDirectedEdge(7, 0, 1));
}

} // namespace
