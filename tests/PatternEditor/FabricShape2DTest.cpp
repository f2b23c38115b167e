#include "PatternEditor/FabricShape2D.h"

#include "Common/VectorMath.h"
#include "Ingredient/PictureFolder.h"
#include "Ingredient/Shape.h"
#include "Ingredient/Texture.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/PatternFixture.h"
#include "PatternEditor/ShapeBuilder.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#include <gtest/gtest.h>

using namespace Tessaly;
using Tessaly::Test::Rotation;

namespace {

class FabricShape2DTest : public Test::PatternFixture
{
};

void ExpectNear(const Vector2& a, const Vector2& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

TEST_F(FabricShape2DTest, GrainLineAnglesAreStoredNormalisedAndReadInOneTurn)
{
    // -400 is stored as -40: a negative angle gets one turn, then whole turns of what is left go.
    // Reading normalises once more, so what comes back always lies in [0, 360).
    FabricShape2D shape;
    struct Case
    {
        float angle, stored, read;
    };
    for (const Case& c : { Case { 725.5f, 5.5f, 5.5f }, Case { -30.0f, 330.0f, 330.0f }, Case { 360.0f, 0.0f, 0.0f },
                           Case { -400.0f, -40.0f, 320.0f } }) {
        ASSERT_NE(shape.SetGrainLineAngle(c.angle), nullptr);
        EXPECT_FLOAT_EQ(shape.entries[0].angle, c.stored) << c.angle;
        EXPECT_FLOAT_EQ(shape.GetGrainLineAngle(), c.read) << c.angle;
    }
}

TEST_F(FabricShape2DTest, ButtonStyleKeepsItsAngleInTheFirstColorway)
{
    library.colorwayList.assign(3, ColorWay());
    library.currentColorwayIndex = 2;
    FabricShape2D button(false, true, false, false);
    ASSERT_EQ(button.entries.size(), 3u);
    EXPECT_EQ(button.fabric->name, QStringLiteral("BTN_FABRIC"));
    button.SetGrainLineAngle(45.0f);
    EXPECT_FLOAT_EQ(button.entries[0].angle, 45.0f);
    EXPECT_FLOAT_EQ(button.entries[2].angle, 0.0f);
    // Offset edits use the current colourway.
    button.entries[2].offsetX = 1.0f;
    button.RotateGrainLine(90.0f, 0.0f, 0.0f);
    ExpectNear({ button.entries[2].offsetX, button.entries[2].offsetY }, { 0, 1 });
    EXPECT_FLOAT_EQ(button.entries[0].offsetX, 0.0f);
}

TEST_F(FabricShape2DTest, PlainShapesHoldOneReferenceOfTheirFabric)
{
    {
        FabricShape2D shape;
        EXPECT_EQ(shape.fabric, fabric);
        EXPECT_EQ(fabric->referCount, 1u);
        shape.SetFabric(fabric);
        EXPECT_EQ(fabric->referCount, 1u);
        auto* other = new Fabric();
        library.fabricList.push_back(other);
        shape.SetFabric(other);
        EXPECT_EQ(fabric->referCount, 0u);
        EXPECT_EQ(other->referCount, 1u);
        shape.SetFabric(fabric);
    }
    EXPECT_EQ(fabric->referCount, 0u);

    FabricShape2D auxiliary(false, false, true, false);
    EXPECT_EQ(auxiliary.fabric, nullptr);
    FabricShape2D print(true, false, false, false);
    ASSERT_NE(print.fabric, nullptr);
    EXPECT_EQ(print.fabric->name, QStringLiteral("PT_FABRIC"));
    EXPECT_TRUE(print.fabric->ownedByShape);
    EXPECT_EQ(fabric->referCount, 0u);
}

TEST_F(FabricShape2DTest, DestroyedShapeLeavesItsRenderShapeWithoutLink)
{
    MatShape render;
    {
        FabricShape2D shape;
        shape.matShape = &render;
        render.fabricShape = &shape;
    }
    EXPECT_EQ(render.fabricShape, nullptr);
}

TEST_F(FabricShape2DTest, GrainLineTurnsAboutAWorldCentreInTheShapeFrame)
{
    FabricShape2D shape;
    shape.localMatrix = Rotation(30.0f, { 4, 2 });
    const Vector2 centre { 1, 1 };
    const Vector2 local = TransformPoint2D(shape.GetInverseWorldMatrix(), centre + Vector2 { 1, 0 });
    shape.entries[0].offsetX = local.x;
    shape.entries[0].offsetY = local.y;
    shape.entries[0].angle = 12.0f;
    shape.RotateGrainLine(90.0f, centre.x, centre.y);
    ExpectNear(TransformPoint2D(shape.GetWorldMatrix(), { shape.entries[0].offsetX, shape.entries[0].offsetY }),
               centre + Vector2 { 0, 1 });
    EXPECT_FLOAT_EQ(shape.entries[0].angle, 12.0f);
}

TEST_F(FabricShape2DTest, InverseRigidWorldMatrixRemovesRotationAndTranslationButKeepsScale)
{
    FabricShape2D shape;
    Matrix3 m = Rotation(90.0f, { 5, 5 });
    for (int k : { 0, 1, 3, 4 })
        m.m[k] *= 2.0f;
    shape.localMatrix = m;
    const Matrix3 inverse = shape.GetInverseRigidWorldMatrix();
    ExpectNear(TransformPoint2D(inverse, TransformPoint2D(shape.GetWorldMatrix(), { 1, 3 })), { 2, 6 });
}

TEST_F(FabricShape2DTest, GrainLineMatrixTurnsByTheAngleInWholeTurns)
{
    FabricShape2D shape;
    shape.localMatrix = Rotation(0.0f, { 3, 4 });
    shape.entries[0].offsetX = 1.0f;
    for (const auto& [angle, turned] : { std::pair { -90.0f, 270.0f }, { 450.0f, 90.0f }, { 30.0f, 30.0f } }) {
        shape.entries[0].angle = angle;
        Matrix3 m;
        shape.GetGrainLineMatrix(m);
        const float a = turned * kPi / 180.0f;
        EXPECT_NEAR(m.m[0], std::cos(a), 1e-5f) << angle;
        EXPECT_NEAR(m.m[1], std::sin(a), 1e-5f) << angle;
        EXPECT_NEAR(m.m[3], -std::sin(a), 1e-5f) << angle;
        // The offset in the rigid frame: the world translation is taken out again.
        EXPECT_NEAR(m.m[6], 1.0f, 1e-5f) << angle;
        EXPECT_NEAR(m.m[7], 0.0f, 1e-5f) << angle;
    }
}

TEST_F(FabricShape2DTest, CollectsSelectedFabricShapesAmongTheParentsChildren)
{
    Transformer2D parent;
    FabricShape2D a;
    FabricShape2D b;
    Shape2D plain;
    parent.AddChild(&a);
    parent.AddChild(&plain);
    parent.AddChild(&b);
    b.selected = true;
    plain.selected = true;
    std::vector<FabricShape2D*> found { &a };
    a.CollectSelectedSiblings(found);
    EXPECT_EQ(found, (std::vector<FabricShape2D*> { &b }));
    parent.RemoveChild(&a);
    parent.RemoveChild(&plain);
    parent.RemoveChild(&b);
}

// ---- The fabric-shape record section ----

FILE* WrittenSection(const FabricShape2D& shape)
{
    FILE* file = std::tmpfile();
    EXPECT_TRUE(shape.WriteRecord(file));
    std::rewind(file);
    return file;
}

TEST_F(FabricShape2DTest, SectionRoundTripsFabricIndexGrainLinesAndMesh)
{
    library.colorwayList.assign(2, ColorWay());
    FabricShape2D shape;
    shape.entries[1].offsetX = 3.0f;
    shape.entries[1].angle = 20.0f;
    GiveSquareMesh(shape);
    FILE* file = WrittenSection(shape);
    FabricShape2D read;
    int32_t index = 7;
    ASSERT_TRUE(read.ReadRecord(file, 300, QString(), &index, true));
    std::fclose(file);
    EXPECT_EQ(index, 0);
    EXPECT_FLOAT_EQ(read.entries[1].offsetX, 3.0f);
    EXPECT_FLOAT_EQ(read.entries[1].angle, 20.0f);
    EXPECT_EQ(read.Mesh2D::positions, shape.Mesh2D::positions);
    EXPECT_EQ(read.triangles, shape.triangles);
}

TEST_F(FabricShape2DTest, GrainLineBlockIsFittedToTheColorwayCount)
{
    library.colorwayList.assign(3, ColorWay());
    FabricShape2D three;
    for (int i = 0; i < 3; ++i)
        three.entries[i].angle = 10.0f * float(i + 1);
    FILE* file = WrittenSection(three);
    library.colorwayList.assign(5, ColorWay());
    FabricShape2D five;
    ASSERT_TRUE(five.ReadRecord(file, 300, QString(), nullptr, true));
    std::fclose(file);
    ASSERT_EQ(five.entries.size(), 5u);
    EXPECT_FLOAT_EQ(five.entries[2].angle, 30.0f);
    EXPECT_FLOAT_EQ(five.entries[3].angle, 10.0f);
    EXPECT_FLOAT_EQ(five.entries[4].angle, 10.0f);

    file = WrittenSection(five);
    library.colorwayList.assign(3, ColorWay());
    FabricShape2D again;
    ASSERT_TRUE(again.ReadRecord(file, 300, QString(), nullptr, true));
    std::fclose(file);
    EXPECT_EQ(again.entries.size(), 3u);
}

TEST_F(FabricShape2DTest, OldSinglePlacementWithoutNumbersBecomesTheOrigin)
{
    library.colorwayList.assign(2, ColorWay());
    FILE* file = std::tmpfile();
    const float values[3] = { std::numeric_limits<float>::quiet_NaN(), 7.0f, 33.0f };
    const int32_t fabricIndex = 0;
    std::fwrite(&fabricIndex, 4, 1, file);
    std::fwrite(values, 4, 3, file);
    const uint32_t emptyMesh[3] = { 0, 0, 0 };
    std::fwrite(emptyMesh, 4, 3, file);
    std::rewind(file);
    FabricShape2D shape;
    ASSERT_TRUE(shape.ReadRecord(file, 250, QString(), nullptr, true));
    std::fclose(file);
    for (const GrainLineInfo& info : shape.entries) {
        EXPECT_EQ(info.offsetX, 0.0f);
        EXPECT_EQ(info.offsetY, 0.0f);
        EXPECT_EQ(info.angle, 33.0f);
    }
}

TEST_F(FabricShape2DTest, TruncatedSectionChangesNothing)
{
    FabricShape2D shape;
    GiveSquareMesh(shape);
    shape.entries[0].angle = 5.0f;
    FILE* file = WrittenSection(shape);
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::rewind(file);
    std::vector<unsigned char> bytes(static_cast<size_t>(size), 0);
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    FILE* cut = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size() - 5, cut);
    std::rewind(cut);

    FabricShape2D target;
    target.entries[0].angle = 77.0f;
    int32_t index = 9;
    EXPECT_FALSE(target.ReadRecord(cut, 300, QString(), &index, true));
    std::fclose(cut);
    EXPECT_EQ(index, 9);
    EXPECT_FLOAT_EQ(target.entries[0].angle, 77.0f);
    EXPECT_EQ(target.Mesh2D::vertexCount, 0u);
}

// ---- Meshes ----

TEST_F(FabricShape2DTest, MirroredCopyReflectsAboutTheCentreAndReversesWinding)
{
    FabricShape2D source;
    GiveSquareMesh(source, 12.0f, 0.0f, 2.0f);
    FabricShape2D copy;
    copy.CopyFromSource(source, true, {}, { 10, 0 }, true, false, 0.0f);
    EXPECT_FLOAT_EQ(copy.Mesh2D::positions[0].x, 8.0f);
    EXPECT_EQ(copy.triangles, (std::vector<uint32_t> { 0, 2, 1, 0, 3, 2 }));
    EXPECT_FLOAT_EQ(copy.Mesh3D::positions[0].x, 8.0f);
    EXPECT_EQ(copy.textureCoordinates.size(), 4u);
}

TEST_F(FabricShape2DTest, MirroringTwiceRestoresPositionsAndWinding)
{
    FabricShape2D shape;
    GiveSquareMesh(shape, 3.0f, 1.0f);
    const auto positions = shape.Mesh2D::positions;
    const auto triangles = shape.triangles;
    shape.MirrorMesh({ 2, 0 }, {});
    EXPECT_NE(shape.Mesh2D::positions, positions);
    shape.MirrorMesh({ 2, 0 }, {});
    EXPECT_EQ(shape.Mesh2D::positions, positions);
    EXPECT_EQ(shape.triangles, triangles);
}

TEST_F(FabricShape2DTest, FlatSquareHasUpwardVertexNormals)
{
    FabricShape2D shape;
    GiveSquareMesh(shape);
    std::vector<Vector3> normals;
    shape.ComputeVertexNormals3D(normals);
    ASSERT_EQ(normals.size(), 4u);
    for (const Vector3& n : normals) {
        EXPECT_NEAR(n.x, 0.0f, 1e-6f);
        EXPECT_NEAR(n.z, 1.0f, 1e-6f);
    }
}

TEST_F(FabricShape2DTest, TextureCoordinatesDropTheWorldRotationAndTranslation)
{
    FabricShape2D shape;
    shape.localMatrix = Rotation(90.0f, { 5, 5 });
    GiveSquareMesh(shape);
    ASSERT_TRUE(shape.ComputeTextureCoordinates(false));
    // (10, 0) in the window is (5, -5) from the translation, turned back by 90 degrees.
    ExpectNear(shape.textureCoordinates[1], { -5, -5 });
}

TEST_F(FabricShape2DTest, TextureAxesNeedANonDegenerateTriangle)
{
    FabricShape2D shape;
    GiveSquareMesh(shape);
    Vector3 u { 9, 9, 9 };
    Vector3 v;
    ASSERT_TRUE(shape.GetTextureAxesOnTriangle(u, v, true, 0.0f, 0));
    EXPECT_NEAR(u.x, 0.1f, 1e-5f);
    // The 3D edges are taken as unit directions, so the diagonal's length does not count.
    EXPECT_NEAR(v.y, 0.0707107f, 1e-5f);
    shape.Mesh2D::positions[2] = { 20, 0 };
    u = { 9, 9, 9 };
    EXPECT_FALSE(shape.GetTextureAxesOnTriangle(u, v, true, 0.0f, 0));
    EXPECT_EQ(u.x, 9.0f);
}

TEST_F(FabricShape2DTest, PickTriangleOrEdgeFindsHitsAndNearEdgesOnly)
{
    FabricShape2D shape;
    GiveSquareMesh(shape);
    Vector3 hit;
    const Vector3 down { 0, 0, -1 };
    EXPECT_EQ(shape.PickTriangleOrEdge({ 8, 2, 10 }, down, hit, 0.01f, 100.0f), 0);
    EXPECT_NEAR(hit.z, 10.0f, 1e-5f);
    // Half a unit beside the square: within 0.01 per unit of depth at depth 100.
    EXPECT_EQ(shape.PickTriangleOrEdge({ 5, -0.5f, 10 }, down, hit, 0.01f, 100.0f), 0);
    EXPECT_EQ(shape.PickTriangleOrEdge({ 5, -50.0f, 10 }, down, hit, 0.01f, 100.0f), -1);
}

TEST_F(FabricShape2DTest, LegacyPlacementMovesIntoTheFrameOnlyUnderAColourTexture)
{
    Tessaly::Test::PictureFolder pictures;
    auto* texture = new Texture(pictures.Add(QStringLiteral("silk.png")), QString());
    library.textureList.push_back(texture);
    const struct
    {
        const char* name;
        bool textured;
        bool withOutline;
        Vector2 offset;
        float angle;
    } cases[] = {
        // The world offset (4, 6) from the box corner (130, 310) is (16, 66) in a frame turned by
        // 90 degrees about (200, 300); 30 world degrees are 300 in that frame.
        { "textured", true, true, { 16, 66 }, 300.0f },
        { "no texture: nothing to convert", false, true, { 4, 6 }, 30.0f },
        { "no outline: the offset has no corner", true, false, { 4, 6 }, 300.0f },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FaceMaterial* front = fabric->GetColorwayFace(0, Material2D::Front);
        ASSERT_NE(front, nullptr);
        front->ReleaseTextures();
        if (c.textured)
            front->SetTexture(texture);
        FabricShape2D shape;
        shape.localMatrix = Rotation(90.0f, { 200, 300 });
        if (c.withOutline)
            Tessaly::Test::BuildOutline(shape, { { 10, 20 }, { 110, 20 }, { 110, 70 }, { 10, 70 } });
        shape.entries[0].offsetX = 4.0f;
        shape.entries[0].offsetY = 6.0f;
        shape.entries[0].angle = 30.0f;
        shape.ConvertLegacyGrainLineOffset();
        shape.ConvertLegacyGrainLineAngle();
        ExpectNear({ shape.entries[0].offsetX, shape.entries[0].offsetY }, c.offset, 1e-3f);
        EXPECT_NEAR(shape.entries[0].angle, c.angle, 1e-3f);
    }
}

} // namespace
