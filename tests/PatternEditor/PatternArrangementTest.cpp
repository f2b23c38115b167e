#include "Ingredient/Pan.h"
#include "Support/MeshInputBuilder.h"
#include "Support/PatternFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tessaly::Test {
namespace {

class PatternArrangementTest : public PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        library.currentClothController = &cloth;
        pan.name = "Torso";
        library.panList.assign({ &pan });
        front.name = "Front";
        front.panName = "Torso";
        back.name = "Back";
        back.panName = "Torso";
        back.positionX = 0.5f;
        library.arrangementList.assign({ &front, &back });
    }
    void TearDown() override
    {
        library.panList.clear();
        library.arrangementList.clear();
        library.currentClothController = nullptr;
        PatternFixture::TearDown();
    }
    // A 100 x 50 piece, meshed.
    static void Mesh(Pattern& pattern)
    {
        PrepareForMeshing(pattern);
        pattern.GenerateMesh(false, false);
    }
    static float DistanceFromAxis(const Vector3& p) { return std::hypot(p.x, p.z); }

    ClothController cloth;
    Pan pan;
    Arrangement front;
    Arrangement back;
};

TEST_F(PatternArrangementTest, AssigningAPointKeepsThePiecesOwnStyleAndClearsDraped)
{
    Pattern pattern({ { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } });
    pattern.arrangement.type = Arrangement::Flat;
    pattern.arrangement.orientation = 30.0f;
    pattern.arrangement.leftRightReverse = true;
    pattern.Draped = true;
    back.type = Arrangement::Curved;
    back.orientation = 90.0f;
    pattern.SetArrangementPointIndex(1);

    EXPECT_EQ(pattern.arrangement.name, "Back");
    EXPECT_EQ(pattern.arrangement.panName, "Torso");
    EXPECT_FLOAT_EQ(pattern.arrangement.positionX, 0.5f);
    EXPECT_EQ(pattern.GetArrangementType(), Arrangement::Flat);
    EXPECT_FLOAT_EQ(pattern.arrangement.orientation, 30.0f);
    EXPECT_TRUE(pattern.GetLeftRightReverse());
    EXPECT_FALSE(pattern.Draped);
    EXPECT_EQ(pattern.GetArrangementPointIndex(), 1);
}

TEST_F(PatternArrangementTest, NotAssignedGivesTheDefaultPointFoundAgainInAnyLetterCase)
{
    Pattern pattern({ { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } });
    EXPECT_EQ(pattern.GetArrangementPointNames(), (QStringList { "Front", "Back", "not assigned" }));
    pattern.SetArrangementPointIndex(2);
    EXPECT_EQ(pattern.arrangement.name, "Arrangement Point");
    EXPECT_TRUE(pattern.arrangement.panName.isEmpty());
    EXPECT_EQ(pattern.GetArrangementPointIndex(), -1);
    back.name = "ARRANGEMENT point";
    EXPECT_EQ(pattern.GetArrangementPointIndex(), 1);
}

TEST_F(PatternArrangementTest, FrameLiesOnTheVolumeInflatedByTheOffsetAndLeavesTheVolumeAlone)
{
    Pattern pattern({ { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } });
    const struct
    {
        float positionX;
        float offset;
        Vector3 point;
    } cases[] = { { 0.0f, 0.0f, { 0, 500, 50 } }, { 0.0f, 30.0f, { 0, 500, 80 } }, { 0.5f, 0.0f, { 0, 500, -50 } } };
    for (const auto& c : cases) {
        pattern.arrangement.panName = "Torso";
        pattern.arrangement.positionX = c.positionX;
        pattern.arrangement.positionY = 0.5f;
        pattern.arrangement.offset = c.offset;
        const Matrix4 frame = pattern.GetArrangementMatrix();
        EXPECT_NEAR(frame.m[12], c.point.x, 1e-3f) << c.positionX << " " << c.offset;
        EXPECT_NEAR(frame.m[13], c.point.y, 1e-3f) << c.positionX << " " << c.offset;
        EXPECT_NEAR(frame.m[14], c.point.z, 1e-3f) << c.positionX << " " << c.offset;
        // Up is the volume's axis.
        EXPECT_NEAR(frame.m[5], 1.0f, 1e-5f);
    }
    EXPECT_FLOAT_EQ(pan.radiusX, 50.0f);
    EXPECT_FLOAT_EQ(pan.radiusY, 50.0f);
    pattern.arrangement.panName = "Nowhere";
    EXPECT_EQ(pattern.GetArrangementMatrix(), Matrix4::Identity());
}

TEST_F(PatternArrangementTest, FlatTypeLaysThePieceOnTheTangentPlaneAndReverseMirrorsIt)
{
    Pattern pattern({ { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } });
    Mesh(pattern);
    pattern.arrangement.type = Arrangement::Flat;
    pattern.SetArrangementPointIndex(0);
    for (const Vector3& p : pattern.Mesh3D::positions)
        EXPECT_NEAR(p.z, 50.0f, 1e-3f);
    const Vector3 corner = pattern.Mesh3D::positions[0];
    pattern.SetLeftRightReverse(true);
    EXPECT_NEAR(pattern.Mesh3D::positions[0].x, -corner.x, 1e-3f);
    EXPECT_NEAR(pattern.Mesh3D::positions[0].y, corner.y, 1e-3f);
}

TEST_F(PatternArrangementTest, CurvedTypeWrapsThePieceSinkingAwayFromItsReferenceEdge)
{
    pan.radiusX = pan.radiusY = 100.0f;
    pan.RebuildProfile();
    Pattern pattern({ { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } });
    Mesh(pattern);
    pattern.arrangement.type = Arrangement::Curved;
    pattern.SetArrangementPointIndex(0);
    const float perimeter = pan.GetPerimeter();
    float outermost = 0.0f;
    for (uint32_t i = 0; i < pattern.Mesh2D::vertexCount; ++i) {
        const float r = DistanceFromAxis(pattern.Mesh3D::positions[i]);
        EXPECT_LE(r, 100.0f + 1e-3f) << i;
        EXPECT_GE(r, 100.0f - 10.0f * 100.0f / perimeter - 0.25f) << i;
        outermost = std::max(outermost, r);
    }
    EXPECT_NEAR(outermost, 100.0f, 0.25f);
}

TEST_F(PatternArrangementTest, CopyOfAVolumeTakesItsGeometryButNoSceneReferences)
{
    SceneObject object;
    pan.radiusX = 70.0f;
    pan.height = 400.0f;
    pan.worldMatrix.m[12] = 5.0f;
    pan.sceneObjects.push_back(&object);
    {
        Pan copy(pan);
        EXPECT_FLOAT_EQ(copy.radiusX, 70.0f);
        EXPECT_FLOAT_EQ(copy.height, 400.0f);
        EXPECT_EQ(copy.worldMatrix, pan.worldMatrix);
        EXPECT_TRUE(copy.sceneObjects.empty());
    }
    pan.sceneObjects.clear();
}

} // namespace
} // namespace Tessaly::Test
