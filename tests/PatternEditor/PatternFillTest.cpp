#include "PatternEditor/MarkDrawing.h"

#include "Cloth/ClothController.h"
#include "Common/ProgramMode.h"
#include "Ingredient/Library.h"
#include "Ingredient/Texture.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PrintTexture.h"
#include "Renderer/GraphicOptions.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

using Rgb = std::array<int, 3>;
constexpr Rgb kRed { 255, 0, 0 };
constexpr Rgb kGreen { 0, 255, 0 };
constexpr Rgb kBlue { 0, 0, 255 };
constexpr Rgb kWhite { 255, 255, 255 };
constexpr Rgb kBlack { 0, 0, 0 };

// A 24 x 24 piece over pixels 4 to 28, lit only by a white ambient light so that a lit fill shows
// its material's ambient colour times the texture.
class PatternFillTest : public Test::MarkDrawingTest
{
protected:
    void SetUp() override
    {
        MarkDrawingTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Library& library = TheLibrary();
        library.colorwayList.assign(1, ColorWay());
        library.currentColorwayIndex = 0;
        fabric = std::make_unique<Fabric>();
        const GLfloat white[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);
        Material* front = Front();
        const float ambient[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
        const float diffuse[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
        std::copy(ambient, ambient + 4, front->frontAmbient);
        std::copy(diffuse, diffuse + 4, front->frontDiffuse);
    }
    void TearDown() override
    {
        if (pattern)
            pattern->fabric = nullptr;
        pattern.reset();
        fabric.reset();
        GraphicOptions::Instance().useVBOs = false;
        ProgramMode = 1;
        TheLibrary().ReleaseAll();
        TheLibrary().InitializeMembers();
        MarkDrawingTest::TearDown();
    }

    Material* Front() const { return fabric->GetColorwayFace(0, 0); }

    Pattern& MakePiece(bool withMesh = true)
    {
        if (pattern)
            pattern->fabric = nullptr;
        pattern = std::make_unique<Pattern>(std::vector<Vector2> { { 4, 4 }, { 28, 4 }, { 28, 28 }, { 4, 28 } });
        pattern->fabric = fabric.get();
        if (withMesh) {
            auto& mesh = static_cast<Mesh2D&>(*pattern);
            mesh.positions = { { 4, 4 }, { 28, 4 }, { 28, 28 }, { 4, 28 } };
            mesh.vertexCount = 4;
            pattern->triangles = { 0, 1, 2, 0, 2, 3 };
            mesh.triangleCount = 2;
            pattern->ComputeTextureCoordinates(false);
        }
        pattern->UpdateBoundingBox(true);
        return *pattern;
    }

    // A 2 x 2 picture: red and green over blue and white, sampled without blending, one repeat
    // 24 millimetres square.
    Texture* AddQuarteredTexture()
    {
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.setPixel(0, 0, QColor(Qt::red).rgb());
        picture.setPixel(1, 0, QColor(Qt::green).rgb());
        picture.setPixel(0, 1, QColor(Qt::blue).rgb());
        picture.setPixel(1, 1, QColor(Qt::white).rgb());
        const QString path = pictures.path() + QStringLiteral("/quarters.png");
        EXPECT_TRUE(picture.save(path, "PNG"));
        auto* texture = new Texture(path, QString());
        EXPECT_NE(texture->image, nullptr);
        texture->minFilter = GL_NEAREST;
        texture->magFilter = GL_NEAREST;
        texture->scaleX = 24.0f;
        texture->scaleY = 24.0f;
        TheLibrary().textureList.push_back(texture);
        Front()->SetTexture(texture);
        return texture;
    }

    static void ExpectPixelNear(const Rgb& pixel, const Rgb& expected)
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(pixel[size_t(c)] - expected[size_t(c)]), 2) << "channel " << c;
    }

    std::vector<unsigned char> Frame() const
    {
        std::vector<unsigned char> frame(size_t(kSize * kSize * 4));
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
        return frame;
    }

    QTemporaryDir pictures;
    std::unique_ptr<Fabric> fabric;
    std::unique_ptr<Pattern> pattern;
};

TEST_F(PatternFillTest, TheTextureLiesOnThePieceByTheGrainLineAngleAndOffset)
{
    struct Case
    {
        const char* name;
        float angle;
        Vector2 offset;
        Rgb lowerLeft, lowerRight, upperLeft, upperRight;
    };
    // The offset is in the piece's frame, whose origin is the centre of the square.
    const Case cases[] = {
        { "texture origin at the lower left corner", 0.0f, { -12, -12 }, kBlue, kWhite, kRed, kGreen },
        { "turned by 90 degrees", 90.0f, { -12, -12 }, kRed, kBlue, kGreen, kWhite },
        { "texture origin at the centre", 0.0f, { 0, 0 }, kGreen, kRed, kWhite, kBlue },
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> frames[2];
        for (const bool buffers : { false, true }) {
            SCOPED_TRACE(testing::Message() << c.name << (buffers ? ", buffer objects" : ", client arrays"));
            glClear(GL_COLOR_BUFFER_BIT);
            GraphicOptions::Instance().useVBOs = buffers;
            Pattern& piece = MakePiece();
            AddQuarteredTexture();
            piece.entries[0] = GrainLineInfo();
            piece.entries[0].offsetX = c.offset.x;
            piece.entries[0].offsetY = c.offset.y;
            piece.entries[0].angle = c.angle;
            piece.Draw3D(0x1, false, 0, false, nullptr, true, false);
            EXPECT_EQ(piece.HasBuffers(), buffers);
            ExpectPixelNear(Pixel(8, 8), c.lowerLeft);
            ExpectPixelNear(Pixel(22, 8), c.lowerRight);
            ExpectPixelNear(Pixel(8, 22), c.upperLeft);
            ExpectPixelNear(Pixel(22, 22), c.upperRight);
            ExpectPixelNear(Pixel(1, 1), kBlack);
            ExpectStateRestored();
            frames[buffers ? 1 : 0] = Frame();
        }
        EXPECT_EQ(frames[0], frames[1]) << c.name;
    }
}

TEST_F(PatternFillTest, PlacementOnFabricDrawsThePieceWhereItLiesOnTheTexture)
{
    Pattern& piece = MakePiece();
    AddQuarteredTexture();
    piece.entries[0].offsetX = -12.0f;
    piece.entries[0].offsetY = -12.0f;
    ProgramMode = 3;
    piece.Draw3D(0x1, false, 0, false, nullptr, true, false);
    // On the fabric the texture origin (the piece's lower left corner) sits at the window origin:
    // the piece covers pixels 0 to 24 instead of 4 to 28.
    ExpectPixelNear(Pixel(1, 1), kBlue);
    ExpectPixelNear(Pixel(22, 22), kGreen);
    ExpectPixelNear(Pixel(26, 26), kBlack);
    ExpectStateRestored();
}

TEST_F(PatternFillTest, APieceWithoutMeshShowsTheTextureOverItsWholeOutlineBox)
{
    pattern = std::make_unique<Pattern>(std::vector<Vector2> { { 4, 4 }, { 28, 4 }, { 4, 28 } });
    pattern->fabric = fabric.get();
    pattern->UpdateBoundingBox(true);
    AddQuarteredTexture();
    pattern->entries[0].offsetX = pattern->boundingRectangle.outlineMinX - pattern->GetWorldMatrix().m[6];
    pattern->entries[0].offsetY = pattern->boundingRectangle.outlineMinY - pattern->GetWorldMatrix().m[7];
    pattern->Draw3D(0x1, false, 0, false, nullptr, true, false);
    // The upper right pixel lies outside the triangle but inside its box.
    ExpectPixelNear(Pixel(22, 22), kGreen);
    ExpectPixelNear(Pixel(8, 8), kBlue);
    ExpectPixelNear(Pixel(30, 30), kBlack);
    ExpectStateRestored();

    // Without the material flag nothing is drawn for a piece without a mesh.
    glClear(GL_COLOR_BUFFER_BIT);
    pattern->Draw3D(0, false, 0, false, nullptr, true, false);
    ExpectPixelNear(Pixel(8, 8), kBlack);
}

TEST_F(PatternFillTest, UntexturedFillsTakeTheMaterialOrTheStateColour)
{
    ClothController cloth;
    struct Case
    {
        const char* name;
        uint32_t flags;
        bool locked;
        bool inCloth;
        int updateLevel;
        Rgb inside;
    };
    const Case cases[] = {
        { "material colour", 0x1, false, false, 0, { 51, 102, 153 } },
        { "locked material", 0x1, true, false, 0, { 153, 153, 153 } },
        { "synchronised", 0, false, true, 5, { 0, 0, 77 } },
        { "pending remesh", 0, false, true, 6, { 77, 0, 0 } },
        { "not in a garment", 0, false, false, 0, { 77, 0, 0 } },
        { "locked", 0, true, true, 0, { 153, 153, 153 } },
    };
    const float ambient[4] = { 0.2f, 0.4f, 0.6f, 1.0f };
    std::copy(ambient, ambient + 4, Front()->frontAmbient);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT);
        Pattern& piece = MakePiece();
        piece.deactivated = c.locked;
        piece.clothController = c.inCloth ? &cloth : nullptr;
        piece.updateLevel = c.updateLevel;
        piece.Draw3D(c.flags, true, 0, false, nullptr, true, false);
        piece.clothController = nullptr;
        ExpectPixelNear(Pixel(16, 16), c.inside);
        ExpectPixelNear(Pixel(1, 1), kBlack);
        ExpectStateRestored();
    }
}

TEST_F(PatternFillTest, PrintsShowTheirPictureUnlessStyleElevenOrOnTheFabric)
{
    struct Case
    {
        const char* name;
        int style;
        int mode;
        bool printFill;
        bool pictureShown;
    };
    const Case cases[] = {
        { "plain", 0, 1, true, true },
        { "style 11", 11, 1, true, false },
        { "print fill off", 0, 1, false, false },
        { "placement on fabric", 0, 3, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT);
        Pattern& piece = MakePiece(false);
        // A 12 x 12 print about the piece's centre (pixels 10 to 22), its picture one repeat over it.
        auto print = std::make_unique<PrintTexture>(&piece, 12.0f, 12.0f, Vector2 { 16.0f, 16.0f }, false, false);
        piece.printTextures.push_back(print.get());
        Material* material = print->GetPrintMaterial();
        ASSERT_NE(material, nullptr);
        const float white[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
        std::copy(white, white + 4, material->frontAmbient);
        QImage picture(1, 1, QImage::Format_RGB32);
        picture.fill(Qt::green);
        const QString path = pictures.path() + QStringLiteral("/logo.png");
        ASSERT_TRUE(picture.save(path, "PNG"));
        auto* texture = new Texture(path, QString());
        texture->scaleX = 12.0f;
        texture->scaleY = 12.0f;
        TheLibrary().textureList.push_back(texture);
        material->SetTexture(texture);
        ProgramMode = c.mode;
        piece.Draw3D(0x1, false, c.style, false, nullptr, false, c.printFill);
        ProgramMode = 1;
        ExpectPixelNear(Pixel(16, 16), c.pictureShown ? kGreen : kBlack);
        ExpectPixelNear(Pixel(8, 8), kBlack);
        ExpectStateRestored();
        pattern.reset();
    }
}

} // namespace
