#include "Common/VectorMath.h"
#include "Ingredient/Image.h"
#include "Ingredient/Texture.h"
#include "PatternEditor/Fabric.h"
#include "Support/PatternFixture.h"
#include "Support/PictureFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

// The square piece (4, 4)-(28, 4)-(28, 28)-(4, 28); its frame's origin is the square's centre.
class PatternTextureMatricesTest : public PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        piece = std::make_unique<Pattern>(std::vector<Vector2> { { 4, 4 }, { 28, 4 }, { 28, 28 }, { 4, 28 } });
        GiveSquareMesh(*piece, 4.0f, 4.0f, 24.0f);
    }
    void TearDown() override
    {
        piece.reset();
        PatternFixture::TearDown();
    }

    Material* Front() const { return fabric->GetColorwayFace(0, 0); }

    Texture* AddTexture(Material* material, float width, float height, float angle, int pixels = 8)
    {
        auto* texture = new Texture(
            pictures.Add(QStringLiteral("t%1.png").arg(library.textureList.size()), pixels, pixels), QString());
        texture->scaleX = width;
        texture->scaleY = height;
        texture->SetRotation(angle);
        library.textureList.push_back(texture);
        material->SetTexture(texture);
        return texture;
    }

    static void ExpectPoint(const Vector2& actual, const Vector2& expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    }

    PictureFolder pictures;
    std::unique_ptr<Pattern> piece;
};

TEST_F(PatternTextureMatricesTest, TheFaceMatrixTakesWorldPointsToRepeatsFromTheGrainLinePoint)
{
    struct Case
    {
        const char* name;
        float worldRotation;
        float textureAngle;
        float grainAngle;
        // A world point and its texture coordinate.
        std::vector<std::pair<Vector2, Vector2>> points;
    };
    // Repeat 20 x 10; the offset (2, 3) lies at world (18, 19) unturned, at (13, 18) when the
    // piece is turned by 90 degrees about its centre (16, 16).
    const Case cases[] = {
        { "unturned",
          0.0f,
          0.0f,
          0.0f,
          { { { 18, 19 }, { 0, 0 } }, { { 38, 19 }, { 1, 0 } }, { { 18, 29 }, { 0, 1 } } } },
        { "grain line at 90 degrees", 0.0f, 0.0f, 90.0f, { { { 18, 39 }, { 1, 0 } }, { { 8, 19 }, { 0, 1 } } } },
        { "texture angle adds to the grain angle",
          0.0f,
          30.0f,
          60.0f,
          { { { 18, 39 }, { 1, 0 } }, { { 8, 19 }, { 0, 1 } } } },
        { "piece turned by 90 degrees",
          90.0f,
          0.0f,
          0.0f,
          { { { 13, 18 }, { 0, 0 } }, { { 13, 38 }, { 1, 0 } }, { { 3, 18 }, { 0, 1 } } } },
        { "negative angles wrap", 0.0f, 0.0f, -270.0f, { { { 18, 39 }, { 1, 0 } } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Front()->RemoveAllTextures();
        AddTexture(Front(), 20.0f, 10.0f, c.textureAngle);
        const float r = c.worldRotation * kPi / 180.0f;
        Matrix3 local;
        local.m[0] = std::cos(r);
        local.m[1] = std::sin(r);
        local.m[3] = -std::sin(r);
        local.m[4] = std::cos(r);
        local.m[6] = 16.0f;
        local.m[7] = 16.0f;
        piece->localMatrix = local;
        piece->entries[0].offsetX = 2.0f;
        piece->entries[0].offsetY = 3.0f;
        piece->entries[0].angle = NormalizeGrainLineAngle(c.grainAngle);
        const Matrix3 matrix = piece->GetFaceTextureMatrix(0);
        for (const auto& [world, repeat] : c.points)
            ExpectPoint(TransformPoint2D(matrix, world), repeat);
    }
}

TEST_F(PatternTextureMatricesTest, TheGrainMatrixWorksInTheFrameWithoutTheRigidPlacement)
{
    AddTexture(Front(), 20.0f, 10.0f, 45.0f);
    piece->entries[0].offsetX = 2.0f;
    piece->entries[0].offsetY = 3.0f;
    piece->entries[0].angle = 90.0f;
    const Matrix3 matrix = piece->GetGrainTextureMatrix(0);
    // The texture's own angle is not part of it; (2, 3) is the origin, x runs along +y.
    ExpectPoint(TransformPoint2D(matrix, { 2, 3 }), { 0, 0 });
    ExpectPoint(TransformPoint2D(matrix, { 2, 23 }), { 1, 0 });
    ExpectPoint(TransformPoint2D(matrix, { -8, 3 }), { 0, 1 });
}

TEST_F(PatternTextureMatricesTest, TransformedVerticesAreThePositionsThroughTheFaceMatrix)
{
    AddTexture(Front(), 24.0f, 24.0f, 0.0f);
    piece->entries[0].offsetX = -12.0f;
    piece->entries[0].offsetY = -12.0f;
    const std::unique_ptr<Vector2[]> uv = piece->GetTransformedMeshVertices(0);
    ASSERT_NE(uv, nullptr);
    const Vector2 expected[] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    for (size_t i = 0; i < 4; ++i)
        ExpectPoint(uv[i], expected[i]);
}

TEST_F(PatternTextureMatricesTest, APieceWithoutVerticesHasNoTextureCoordinates)
{
    Pattern empty(std::vector<Vector2> { { 0, 0 }, { 10, 0 }, { 10, 10 } });
    AddTexture(Front(), 20.0f, 10.0f, 30.0f);
    empty.entries[0].angle = 45.0f;
    EXPECT_EQ(empty.GetFaceTextureMatrix(0), Matrix3::Identity());
    EXPECT_EQ(empty.GetTransformedMeshVertices(0), nullptr);
}

TEST_F(PatternTextureMatricesTest, ANewPictureIsSizedByItsResolutionAndCentredOnThePiece)
{
    struct Case
    {
        const char* name;
        int dotsPerMetre;
        float expectedSize;
    };
    // Without a resolution 96 dots per inch: 378 pixels are just over 100 millimetres.
    const Case cases[] = {
        { "no resolution", 0, 378.0f / 3.7793308f },
        { "1000 dots per metre", 1000, 378.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Front()->RemoveAllTextures();
        auto* texture = new Texture(pictures.Add(QStringLiteral("p%1.png").arg(c.dotsPerMetre), 378, 378), QString());
        ASSERT_NE(texture->image, nullptr);
        texture->image->resolution = uint32_t(c.dotsPerMetre);
        library.textureList.push_back(texture);
        Front()->SetTexture(texture);
        piece->UpdateTextureCoordinates(0, texture);
        EXPECT_NEAR(texture->scaleX, c.expectedSize, 1e-3f);
        EXPECT_NEAR(texture->scaleY, c.expectedSize, 1e-3f);
        // One repeat centred on the frame's origin, the centre of the square.
        EXPECT_NEAR(piece->entries[0].offsetX, -c.expectedSize / 2.0f, 1e-3f);
        EXPECT_NEAR(piece->entries[0].offsetY, -c.expectedSize / 2.0f, 1e-3f);
    }
}

TEST_F(PatternTextureMatricesTest, ABackPictureFollowsTheFrontPictureWithoutMovingTheGrainLine)
{
    auto* back = new FaceMaterial();
    fabric->entries[0]->material->SetFace(Material2D::Back, back);
    struct Case
    {
        const char* name;
        bool frontPicture;
        bool offsetMoves;
    };
    const Case cases[] = {
        { "front shows a picture", true, false },
        { "front without picture", false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Front()->RemoveAllTextures();
        back->RemoveAllTextures();
        if (c.frontPicture)
            AddTexture(Front(), 50.0f, 50.0f, 0.0f);
        Texture* backTexture = AddTexture(back, 1.0f, 1.0f, 0.0f, 378);
        ASSERT_NE(backTexture->image, nullptr);
        backTexture->image->resolution = 0;
        piece->entries[0].offsetX = 7.0f;
        piece->entries[0].offsetY = 9.0f;
        piece->UpdateTextureCoordinates(1, backTexture);
        // The back texture is sized either way.
        EXPECT_NEAR(backTexture->scaleX, 378.0f / 3.7793308f, 1e-3f);
        if (c.offsetMoves) {
            EXPECT_NEAR(piece->entries[0].offsetX, -backTexture->scaleX / 2.0f, 1e-3f);
        } else {
            EXPECT_EQ(piece->entries[0].offsetX, 7.0f);
            EXPECT_EQ(piece->entries[0].offsetY, 9.0f);
        }
    }
}

TEST_F(PatternTextureMatricesTest, TriangleNormalsComeFromTheThreeDimensionalCorners)
{
    piece->Mesh3D::positions = { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 0, 10 }, { 0, 0, 0 } };
    // Triangle 0 stands in the xz plane; triangle 1 collapses onto a line.
    const Vector3 normal = piece->GetTriangleNormal3D(0);
    EXPECT_NEAR(normal.x, 0.0f, 1e-6f);
    EXPECT_NEAR(normal.y, -1.0f, 1e-6f);
    EXPECT_NEAR(normal.z, 0.0f, 1e-6f);
    const Vector3 degenerate = piece->GetTriangleNormal3D(1);
    EXPECT_EQ(degenerate.x, 1.0f);
    EXPECT_EQ(degenerate.y, 0.0f);
    const Vector3 missing = piece->GetTriangleNormal3D(7);
    EXPECT_EQ(missing.x, 1.0f);
}

TEST_F(PatternTextureMatricesTest, OutlinePointsOnTheFabricLeaveTheGrainLineAndThePlacement)
{
    std::vector<Vector2> world;
    piece->CollectOutlinePoints(world);
    ASSERT_FALSE(world.empty());
    ExpectPoint(world[0], { 4, 4 });

    piece->entries[0].angle = 90.0f;
    std::vector<Vector2> onFabric { { 99, 99 } };
    piece->CollectOutlinePointsOnFabric(onFabric);
    ASSERT_EQ(onFabric.size(), world.size() + 1);
    ExpectPoint(onFabric[0], { 99, 99 });
    // (4, 4) turned back by the grain line to (4, -4), then moved by the placement's -(16, 16).
    ExpectPoint(onFabric[1], { -12, -20 });
}

} // namespace
