// Pattern records of older versions, binary and text: what each version gate reads, and that a cut
// record fails wherever it is cut.
#include "PatternEditor/Pattern.h"

#include "Common/ColorAndStyle.h"
#include "Support/MessageSpy.h"
#include "Common/GarmentFileVersion.h"
#include "Ingredient/Library.h"
#include "Ingredient/Texture.h"
#include "OldPatternRecords.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/PrintTexture.h"
#include "PatternRecordFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <tuple>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

TEST_F(PatternRecordTest, OlderRecordsReadAsTheirVersionGatesSay)
{
    const struct
    {
        OldPieceFields fields;
        float visualThickness;
        bool strengthened;
        const char* category;
    } cases[] = {
        { { 204 }, 2.5f, false, "" },         { { 205 }, 2.5f, false, "" },    { { 213, 3.0f, 4 }, 2.5f, true, "" },
        { { 213, 3.0f, 1 }, 2.5f, true, "" }, { { 214 }, 2.5f, true, "" },     { { 221 }, 2.5f, true, "" },
        { { 222 }, 2.5f, true, "" },          { { 229 }, 2.5f, true, "Tops" }, { { 259 }, 2.5f, true, "Tops" },
        { { 265 }, 2.5f, true, "Tops" },      { { 266 }, 3.0f, true, "Tops" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields.version);
        SCOPED_TRACE(c.fields.notchPoints);
        const std::string bytes = OldBinaryPattern(c.fields);
        Pattern read;
        long left = -1;
        ASSERT_TRUE(Load(read, bytes, c.fields.version, 0, -1, &left));
        EXPECT_EQ(left, 0);
        EXPECT_EQ(read.name, QStringLiteral("Old piece"));
        EXPECT_EQ(read.tag.gid, 99);
        EXPECT_EQ(read.VisualThickness, c.visualThickness);
        EXPECT_EQ(read.strengthened, c.strengthened);
        EXPECT_EQ(read.category, QLatin1String(c.category));
        EXPECT_EQ(read.quantity, c.category[0] ? 7 : 1);
        EXPECT_EQ(read.arrangementMatrix.m[12], 33.0f);
        EXPECT_EQ(read.fabric, fabric);
        EXPECT_EQ(read.Mesh2D::triangleCount, 1u);
        ASSERT_EQ(read.Mesh3D::positions.size(), 3u);
        EXPECT_EQ(read.Mesh3D::positions[2].z, 15.0f);
        EXPECT_FALSE(read.placementPending);
    }
}

TEST_F(PatternRecordTest, BinaryRecordsBeforeSharedFabricsReadAsTheirVersionGatesSay)
{
    garmentPath = pictures.Folder() + QStringLiteral("shirt.pac");
    const QString picture = pictures.Add(QStringLiteral("silk.png"));
    const Pattern fresh;
    const struct
    {
        int version;
        bool named;
        bool hasGid;
        bool clothIndices;
        // Up to 57 the stored scale is a fraction of the initial texture size.
        bool relativeScale;
    } cases[] = {
        { 50, false, false, true, true },  { 51, true, false, true, true },   { 53, true, false, true, true },
        { 54, true, false, true, true },   { 57, true, false, true, true },   { 58, true, false, true, false },
        { 59, true, false, true, false },  { 62, true, false, true, false },  { 63, true, false, true, false },
        { 64, true, true, true, false },   { 69, true, true, true, false },   { 70, true, true, true, false },
        { 74, true, true, true, false },   { 88, true, true, true, false },   { 199, true, true, true, false },
        { 200, true, true, false, false }, { 201, true, true, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const std::string bytes = OldBinaryPattern(TurnedPiece(c.version, picture));
        fabric->physicalProperty = PatternPhysicalProperty();
        Pattern read;
        long left = -1;
        ASSERT_TRUE(Load(read, bytes, c.version, 0, -1, &left));
        EXPECT_EQ(left, 0);
        EXPECT_EQ(read.name == QStringLiteral("Old piece"), c.named);
        EXPECT_EQ(read.tag.gid, c.hasGid ? 99 : fresh.tag.gid);
        const std::vector<int32_t> clothIndices
            = c.clothIndices ? std::vector<int32_t> { 40, 41, 42 } : std::vector<int32_t>();
        EXPECT_EQ(read.clothVertexIndices, clothIndices);
        // Values of the pattern's own simulation fields, and those the old section gives its fabric.
        EXPECT_FLOAT_EQ(read.VisualThickness, 2.5f);
        EXPECT_EQ(read.fabric, fabric);
        EXPECT_EQ(fabric->physicalProperty.name, QLatin1String(c.version < 200 ? "Linen" : "Default"));

        // The mesh with its 2D positions.
        ASSERT_EQ(read.Mesh2D::vertexCount, 3u);
        ASSERT_EQ(read.Mesh2D::positions.size(), 3u);
        EXPECT_EQ(read.Mesh2D::positions[1].x, 10.0f);
        EXPECT_EQ(read.Mesh2D::positions[2].y, 10.0f);
        EXPECT_EQ(read.Mesh2D::triangles, (std::vector<uint32_t> { 0, 1, 2 }));
        ASSERT_EQ(read.Mesh3D::positions.size(), 3u);
        EXPECT_EQ(read.Mesh3D::positions[2].z, 15.0f);
        EXPECT_EQ(read.arrangementMatrix.m[12], 33.0f);
        EXPECT_EQ(read.arrangement.wrapDirection, c.version >= 88 ? 1 : fresh.arrangement.wrapDirection);
        ASSERT_EQ(read.points.size(), 4u);
        EXPECT_EQ(read.points[3]->position.y, 70.0f);

        // The old material took the texture, and the texture's placement became the piece's.
        Texture* texture = FrontColorTexture();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetFilePath(), picture);
        EXPECT_FLOAT_EQ(texture->scaleX, c.relativeScale ? 50.0f : 2.0f);
        EXPECT_FLOAT_EQ(texture->scaleY, c.relativeScale ? 50.0f : 4.0f);
        ASSERT_EQ(read.entries.size(), 1u);
        EXPECT_FLOAT_EQ(read.entries[0].angle, 30.0f);
        EXPECT_FLOAT_EQ(read.entries[0].offsetX, 4.0f);
        EXPECT_FLOAT_EQ(read.entries[0].offsetY, 6.0f);
    }
}

TEST_F(PatternRecordTest, TextRecordsReadTheLinesTheirVersionHolds)
{
    garmentPath = pictures.Folder() + QStringLiteral("shirt.pac");
    const QString picture = pictures.Add(QStringLiteral("silk.png"));
    const Pattern fresh;
    for (int version : { 30, 31, 32, 36, 37, 38, 39, 40, 44, 46, 47, 48, 49 }) {
        SCOPED_TRACE(version);
        const std::string text = OldTextPattern(TurnedPiece(version, picture)) + "END";
        fabric->physicalProperty.presetKind = 7;
        Pattern read;
        std::string rest;
        ASSERT_TRUE(LoadText(read, text, version, rest));
        EXPECT_EQ(rest, "END");
        EXPECT_EQ(read.Draped, version >= 37);
        EXPECT_EQ(read.MeshResolution, version >= 37 ? 15.0f : fresh.MeshResolution);
        EXPECT_FLOAT_EQ(read.VisualThickness, version >= 32 ? 2.5f : fresh.VisualThickness);
        EXPECT_EQ(read.arrangement.name, version >= 39 ? QStringLiteral("Chest") : fresh.arrangement.name);
        EXPECT_EQ(read.arrangementMatrix.m[12], version >= 40 ? 33.0f : fresh.arrangementMatrix.m[12]);
        EXPECT_EQ(fabric->physicalProperty.presetKind, version >= 36 ? 2 : 0);
        EXPECT_EQ(read.clothVertexIndices, (std::vector<int32_t> { 40, 41, 42 }));
        ASSERT_EQ(read.Mesh2D::positions.size(), 3u);
        EXPECT_EQ(read.Mesh2D::positions[1].x, 10.0f);
        EXPECT_EQ(read.Mesh2D::triangles, (std::vector<uint32_t> { 0, 1, 2 }));
        EXPECT_EQ(read.Mesh3D::positions[2].z, 15.0f);
        EXPECT_EQ(read.points.size(), 4u);
        Texture* texture = FrontColorTexture();
        ASSERT_NE(texture, nullptr);
        EXPECT_FLOAT_EQ(texture->scaleX, 50.0f);
        EXPECT_FLOAT_EQ(texture->scaleY, 50.0f);
        ASSERT_EQ(read.entries.size(), 1u);
        EXPECT_FLOAT_EQ(read.entries[0].angle, 30.0f);
        EXPECT_FLOAT_EQ(read.entries[0].offsetX, 4.0f);
        EXPECT_FALSE(read.placementPending);
    }
}

TEST_F(PatternRecordTest, OldPlacementNeedsATextureAndAUsableScale)
{
    garmentPath = pictures.Folder() + QStringLiteral("shirt.pac");
    const QString picture = pictures.Add(QStringLiteral("silk.png"));
    const struct
    {
        const char* name;
        QString picture;
        float scaleX;
        float initialWidth;
        // -1 when the piece keeps no texture.
        float expectedScaleX;
        float expectedAngle;
    } cases[] = {
        { "no texture: the grain line stays", QString(), 2.0f, 100.0f, -1.0f, 0.0f },
        { "a missing picture drops the texture", pictures.Folder() + QStringLiteral("gone.png"), 2.0f, 100.0f, -1.0f,
          0.0f },
        { "a zero scale is kept", picture, 0.0f, 100.0f, 0.0f, 30.0f },
        { "a zero initial size keeps the scale", picture, 2.0f, 0.0f, 2.0f, 30.0f },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OldPieceFields f = TurnedPiece(57, c.picture);
        f.textureScale[0] = c.scaleX;
        f.initialTextureSize[0] = c.initialWidth;
        MessageSpy spy;
        Pattern read;
        ASSERT_TRUE(Load(read, OldBinaryPattern(f), 57));
        Texture* texture = FrontColorTexture();
        if (c.expectedScaleX < 0.0f) {
            EXPECT_EQ(texture, nullptr);
        } else {
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->scaleX, c.expectedScaleX);
            EXPECT_EQ(texture->scaleY, 4.0f);
        }
        ASSERT_EQ(read.entries.size(), 1u);
        EXPECT_EQ(read.entries[0].angle, c.expectedAngle);
    }
}

// Where the vertices of a print lie on the fixture piece's triangle (0, 0), (10, 0), (0, 10).
const Vector2 kPrintMeshPositions[4] = { { 1, 1 }, { 5, 1 }, { 5, 3 }, { 1, 3 } };

TEST_F(PatternRecordTest, OldPrintsReadTheirOutlineFlagsMaterialAndMesh)
{
    garmentPath = pictures.Folder() + QStringLiteral("shirt.pac");
    const QString picture = pictures.Add(QStringLiteral("silk.png"));
    const struct
    {
        int version;
        // From 49 a print has a material and a mesh of its own.
        bool material;
        // Up to 57 the picture takes the outline's size; later the stored one, 1 x 1.
        bool outlineSizesPicture;
        size_t lines;
    } cases[] = {
        { 47, false, true, 4 }, { 48, false, true, 4 }, { 49, true, true, 4 },
        { 50, true, true, 0 },  { 57, true, true, 0 },  { 201, true, false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        OldPieceFields f = TurnedPiece(c.version, picture);
        f.prints = 2;
        f.printMesh = c.material;
        Pattern read;
        std::string rest;
        if (c.version < 50) {
            ASSERT_TRUE(LoadText(read, OldTextPattern(f) + "END", c.version, rest));
            EXPECT_EQ(rest, "END");
        } else {
            ASSERT_TRUE(Load(read, OldBinaryPattern(f), c.version));
        }
        ASSERT_EQ(read.printTextures.size(), 2u);
        const struct
        {
            Vector2 corner;
            Vector2 translation;
            bool hole;
            bool folded;
            Vector2 size;
        } expected[] = { { { -20, -10 }, { 0, 0 }, false, true, { 40, 20 } },
                         { { -15, -5 }, { 5, 5 }, true, false, { 30, 10 } } };
        for (size_t k = 0; k < 2; ++k) {
            SCOPED_TRACE(k);
            PrintTexture* print = read.printTextures[k];
            EXPECT_EQ(print->parent, &read);
            EXPECT_EQ(print->ownerPattern, &read);
            EXPECT_TRUE(print->isDummy);
            EXPECT_EQ(print->isHole, expected[k].hole);
            EXPECT_EQ(print->renderFold, expected[k].folded);
            ASSERT_EQ(print->points.size(), 4u);
            EXPECT_EQ(print->points[0]->position.x, expected[k].corner.x);
            EXPECT_EQ(print->points[0]->position.y, expected[k].corner.y);
            EXPECT_EQ(print->lines.size(), c.lines);
            EXPECT_NEAR(print->localMatrix.m[6], expected[k].translation.x, 1e-6f);
            EXPECT_NEAR(print->localMatrix.m[7], expected[k].translation.y, 1e-6f);
            EXPECT_EQ(print->initTextureWidth, expected[k].size.x);
            EXPECT_EQ(print->initTextureHeight, expected[k].size.y);
            EXPECT_EQ(print->face, PrintTexture::FrontFace);
            ASSERT_NE(print->fabric, nullptr);
            EXPECT_TRUE(print->fabric->ownedByShape);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(print->colour[i], ColorAndStyle::PrintTextureColor[i]);

            // The material's texture, and its placement moved to the grain line.
            Texture* texture = print->GetColorTexture();
            ASSERT_EQ(print->entries.size(), 1u);
            if (c.material) {
                ASSERT_NE(texture, nullptr);
                EXPECT_EQ(texture->GetFilePath(), picture);
                EXPECT_EQ(texture->scaleX, c.outlineSizesPicture ? expected[k].size.x : 1.0f);
                EXPECT_EQ(texture->scaleY, c.outlineSizesPicture ? expected[k].size.y : 1.0f);
                EXPECT_FLOAT_EQ(print->entries[0].angle, 30.0f);
                EXPECT_FLOAT_EQ(print->entries[0].offsetX, 4.0f);
                EXPECT_FLOAT_EQ(print->entries[0].offsetY, 6.0f);
            } else {
                EXPECT_EQ(texture, nullptr);
                EXPECT_EQ(print->entries[0].angle, 0.0f);
            }
        }

        // The first print's mesh lies on the piece's mesh; its texture coordinates are the
        // positions in the print's frame, which the piece turns by 90 degrees and moves to (200, 300).
        const PrintTexture* print = read.printTextures[0];
        ASSERT_TRUE(print->Mesh2D::IsConsistent());
        if (!c.material) {
            EXPECT_EQ(print->Mesh2D::vertexCount, 0u);
            EXPECT_EQ(print->Mesh2D::triangleCount, 0u);
            continue;
        }
        ASSERT_EQ(print->Mesh2D::vertexCount, 4u);
        EXPECT_EQ(print->Mesh2D::triangleCount, 2u);
        EXPECT_EQ(print->triangles, (std::vector<uint32_t> { 0, 1, 2, 0, 2, 3 }));
        EXPECT_EQ(print->vertexRecords.size(), 4u);
        ASSERT_EQ(print->Mesh2D::positions.size(), 4u);
        ASSERT_EQ(print->textureCoordinates.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const Vector2 p = kPrintMeshPositions[i];
            EXPECT_NEAR(print->Mesh2D::positions[i].x, p.x, 1e-5f);
            EXPECT_NEAR(print->Mesh2D::positions[i].y, p.y, 1e-5f);
            EXPECT_NEAR(print->textureCoordinates[i].x, p.y - 300.0f, 1e-3f);
            EXPECT_NEAR(print->textureCoordinates[i].y, 200.0f - p.x, 1e-3f);
            const PrintTexture::TrianglePoint point = PrintTexture::ToTrianglePoint(print->vertexRecords[i]);
            EXPECT_EQ(point.a, 0);
            EXPECT_EQ(point.b, 1);
            EXPECT_EQ(point.c, 2);
            EXPECT_EQ(point.weightB, kPrintMeshWeights[i][1]);
            EXPECT_EQ(point.weightC, kPrintMeshWeights[i][2]);
        }
    }
}

TEST_F(PatternRecordTest, TextNotchPointsAttachToTheOutlineFromWorldPositions)
{
    for (int version : { 47, 48, 49 }) {
        SCOPED_TRACE(version);
        OldPieceFields f = TurnedPiece(version, QString());
        f.outlineLines = true;
        // The middles of the first two lines, (60, 20) and (110, 45) in the piece's frame, and a
        // point far from every line.
        f.worldNotches = { { 180, 360 }, { 155, 410 }, { 0, 0 } };
        Pattern read;
        std::string rest;
        ASSERT_TRUE(LoadText(read, OldTextPattern(f) + "END", version, rest));
        EXPECT_EQ(rest, "END");
        ASSERT_EQ(read.lines.size(), 4u);
        const size_t expected = version >= 48 ? 1 : 0;
        for (size_t k = 0; k < 2; ++k) {
            SCOPED_TRACE(k);
            ASSERT_EQ(read.lines[k]->notches.size(), expected);
            if (expected) {
                EXPECT_EQ(read.lines[k]->notches[0].owner, read.lines[k]);
                EXPECT_NEAR(read.lines[k]->notches[0].parameter, 0.5f, 1e-4f);
            }
        }
        EXPECT_TRUE(read.lines[2]->notches.empty());
        EXPECT_TRUE(read.lines[3]->notches.empty());
    }
}

TEST_F(PatternRecordTest, OldPrintMeshThatCannotLieOnThePieceIsRefused)
{
    OldPieceFields f = TurnedPiece(49, QString());
    f.prints = 1;
    f.printMesh = true;
    const std::string text = OldTextPattern(f);
    const struct
    {
        const char* name;
        std::string from;
        std::string to;
    } cases[] = {
        { "a triangle names a vertex the print lacks", "IndexCount: 6\n0 1 2 0 2 3", "IndexCount: 6\n0 1 2 0 2 4" },
        { "a triangle point names a vertex the piece lacks", "0 0 1 2 0.8", "0 0 1 3 0.8" },
        { "more vertices than triangle points", "VertexCount: 4\n", "VertexCount: 5\n-1 -1 " },
        { "a negative index count", "IndexCount: 6", "IndexCount: -6" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string damaged = text;
        const size_t at = damaged.find(c.from);
        ASSERT_NE(at, std::string::npos);
        damaged.replace(at, c.from.size(), c.to);
        Pattern read;
        std::string rest;
        EXPECT_FALSE(LoadText(read, damaged, 49, rest));
    }
}

// One version and one shard of the cut lengths per test, so that CTest runs them in parallel.
class TruncatedOldPatternRecordTest : public PatternRecordTest,
                                      public ::testing::WithParamInterface<std::tuple<int, int>>
{
};

TEST_P(TruncatedOldPatternRecordTest, FailsWherEverItIsCut)
{
    garmentPath = pictures.Folder() + QStringLiteral("shirt.pac");
    const QString picture = pictures.Add(QStringLiteral("silk.png"));
    const auto [version, shard] = GetParam();
    {
        OldPieceFields f = TurnedPiece(version, picture);
        // Prints where they are text, and once in binary.
        f.prints = version < 50 || version == 201 ? 2 : 0;
        f.printMesh = version >= 49;
        const std::string bytes = version < 50 ? OldTextPattern(f) : OldBinaryPattern(f);
        // A text record cut inside or after its last number still holds every number.
        const size_t end = version < 50 ? bytes.find_last_of(" \n", bytes.find_last_not_of(" \n")) + 1 : bytes.size();
        for (long length = shard; length < long(end); length += kCutShards) {
            Pattern read;
            EXPECT_FALSE(Load(read, bytes, version, 0, length)) << length << " of " << bytes.size();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(VersionsAndCutShards, TruncatedOldPatternRecordTest,
                         ::testing::Combine(::testing::Values(47, 49, 50, 63, 70, 199, 201),
                                            ::testing::Range(0, kCutShards)));

} // namespace
