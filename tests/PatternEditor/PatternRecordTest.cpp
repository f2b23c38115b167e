#include "PatternEditor/Pattern.h"

#include "Common/ColorAndStyle.h"
#include "Support/GarmentRecordTestFile.h"
#include "Support/MessageSpy.h"
#include "Common/GarmentFileVersion.h"
#include "Ingredient/Library.h"
#include "Ingredient/Texture.h"
#include "OldPatternRecords.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/PrintTexture.h"
#include "Support/PatternFixture.h"
#include "Support/PictureFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <tuple>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

std::string WrittenBy(Pattern& piece)
{
    RecordFile out("");
    if (!piece.Save(out.file))
        return {};
    return out.Written();
}

class PatternRecordTest : public PatternFixture
{
protected:
    // A 100 x 50 piece with a two-triangle mesh lifted off the plane, a hole, a
    // base line and a memo.
    std::unique_ptr<Pattern> MakePiece()
    {
        auto piece = std::make_unique<Pattern>(std::vector<Vector2> { { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } });
        GiveSquareMesh(*piece, 0, 0, 50);
        for (size_t i = 0; i < piece->Mesh3D::positions.size(); ++i)
            piece->Mesh3D::positions[i].z = 10.0f * float(i + 1);
        auto* hole
            = new Shape2D(std::vector<Vector2> { { 40, 10 }, { 60, 10 }, { 60, 30 } }, piece.get(), true, true, false);
        piece->internalShapes.push_back(hole);
        piece->AddChild(hole);
        piece->dummyShapes.push_back(new DummyShape2D(std::vector<Vector2> { { 10, 40 }, { 90, 40 } }, { 0, 0 },
                                                      piece.get(), DummyShape2D::BaseLine, false));
        piece->RefreshListPairs();
        piece->allDummyShapes.assign(piece->dummyShapes.begin(), piece->dummyShapes.end());
        piece->AddMemo(QStringLiteral("hem 2 cm"), { 20, 20 });
        return piece;
    }

    // Reads the first length bytes (all with -1) into a fresh piece.
    bool Load(Pattern& piece, const std::string& bytes, int version, int32_t fabricOffset = 0, long length = -1,
              long* left = nullptr)
    {
        RecordFile in(length < 0 ? bytes : bytes.substr(0, size_t(length)));
        const bool ok = piece.Load(in.file, version, garmentPath, 0, false, fabrics, fabricOffset, 0, 0, 0, false);
        if (left) {
            const long here = std::ftell(in.file);
            std::fseek(in.file, 0, SEEK_END);
            *left = std::ftell(in.file) - here;
        }
        return ok;
    }

    // Reads a text record into a fresh piece; rest gets what follows it, blanks skipped.
    bool LoadText(Pattern& piece, const std::string& text, int version, std::string& rest)
    {
        RecordFile in(text);
        const bool ok = piece.Load(in.file, version, garmentPath, 0, false, fabrics, 0, 0, 0, 0, false);
        rest.clear();
        for (int c = std::fgetc(in.file); c != EOF; c = std::fgetc(in.file))
            if (!std::isspace(c))
                rest.push_back(char(c));
        return ok;
    }

    // The fixture piece with a textured print on a fabric of its own.
    std::unique_ptr<Pattern> MakePieceWithPrint()
    {
        auto piece = MakePiece();
        auto* print = new PrintTexture(piece.get(), 20.0f, 10.0f, { 0.0f, 0.0f }, false, false);
        GiveSquareMesh(*print, -10.0f, -5.0f, 10.0f);
        auto* texture = new Texture(pictures.Add(QStringLiteral("logo.png")), QString());
        library.textureList.push_back(texture);
        print->GetPrintMaterial()->SetTexture(texture);
        piece->printTextures.push_back(print);
        piece->AddChild(print);
        piece->RefreshListPairs();
        return piece;
    }

    // The colour texture of the front material the old records read into.
    Texture* FrontColorTexture() const { return fabric->GetFaceColorTexture(Material2D::Front); }

    std::vector<Fabric*> fabrics;
    PictureFolder pictures;
    QString garmentPath = QStringLiteral("/tmp/garment/shirt.pac");
};

TEST_F(PatternRecordTest, SavedPieceLoadsBackWithEveryStoredField)
{
    auto piece = MakePiece();
    piece->name = QStringLiteral("Front bodice");
    piece->tag.gid = 4711;
    piece->Draped = true;
    piece->MeshResolution = 12.5f;
    piece->VisualThickness = 1.25f;
    piece->shrinkageWeft = 0.97f;
    piece->shrinkageWarp = 1.02f;
    piece->layer = 2;
    piece->additionalCollisionThickness = 3.5f;
    piece->active = false;
    piece->frozen = true;
    piece->pressure = 4.0f;
    piece->strengthened = true;
    piece->category = QStringLiteral("Tops");
    piece->quantity = 3;
    piece->arrangementMatrix.m[12] = 120.0f;
    piece->arrangementMatrix.m[5] = -1.0f;
    piece->arrangement.name = QStringLiteral("Chest");
    piece->arrangement.positionX = 0.25f;
    piece->pins.push_back(new Pin(0.0f, Vector2 { 30, 20 }, 2, 17, piece->id));
    piece->allPins.assign(piece->pins.begin(), piece->pins.end());
    auto region = std::make_unique<PatternPhysicalProperty>();
    region->name = QStringLiteral("Stiff");
    region->stretchWeft = 123.0f;
    piece->AddPartialPropertyRegion({ region.get(), { 1 } });
    piece->ownedPartialProperties.push_back(std::move(region));
    const std::string bytes = WrittenBy(*piece);
    ASSERT_FALSE(bytes.empty());

    Pattern read;
    long left = -1;
    ASSERT_TRUE(Load(read, bytes, kGarmentFileVersion, 0, -1, &left));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(read.name, piece->name);
    EXPECT_EQ(read.tag.gid, 4711);
    EXPECT_TRUE(read.Draped);
    EXPECT_EQ(read.MeshResolution, 12.5f);
    EXPECT_EQ(read.VisualThickness, 1.25f);
    EXPECT_EQ(read.shrinkageWeft, 0.97f);
    EXPECT_EQ(read.shrinkageWarp, 1.02f);
    EXPECT_EQ(read.layer, 2);
    EXPECT_EQ(read.additionalCollisionThickness, 3.5f);
    EXPECT_FALSE(read.active);
    EXPECT_TRUE(read.frozen);
    EXPECT_EQ(read.pressure, 4.0f);
    EXPECT_TRUE(read.strengthened);
    EXPECT_EQ(read.category, QStringLiteral("Tops"));
    EXPECT_EQ(read.quantity, 3);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(read.arrangementMatrix.m[i], piece->arrangementMatrix.m[i]) << i;
    EXPECT_EQ(read.fabric, fabric);
    EXPECT_EQ(read.arrangement.name, QStringLiteral("Chest"));
    EXPECT_EQ(read.arrangement.positionX, 0.25f);
    ASSERT_EQ(read.pins.size(), 1u);
    EXPECT_EQ(read.pins[0]->groupId, 17u);
    EXPECT_EQ(read.pins[0]->vertexIndex, 2);
    EXPECT_EQ(read.pins[0]->localPosition.x, 30.0f);
    EXPECT_EQ(read.allPins.size(), 1u);
    ASSERT_EQ(read.partialPhysicalProperties.size(), 1u);
    EXPECT_EQ(read.partialPhysicalProperties[0].second, std::vector<uint32_t> { 1 });
    ASSERT_NE(read.partialPhysicalProperties[0].first, nullptr);
    EXPECT_EQ(read.partialPhysicalProperties[0].first->name, QStringLiteral("Stiff"));
    EXPECT_EQ(read.partialPhysicalProperties[0].first->stretchWeft, 123.0f);

    // A piece built from points keeps its outline about the centre of its box.
    ASSERT_EQ(read.points.size(), 4u);
    EXPECT_EQ(read.points[2]->position.x, 50.0f);
    EXPECT_EQ(read.points[2]->position.y, 25.0f);
    ASSERT_EQ(read.internalShapes.size(), 1u);
    EXPECT_EQ(read.internalShapes[0]->parent, &read);
    EXPECT_TRUE(read.internalShapes[0]->isHole);
    ASSERT_EQ(read.dummyShapes.size(), 1u);
    EXPECT_EQ(read.dummyShapes[0]->dummyKind, DummyShape2D::BaseLine);
    ASSERT_EQ(read.memos.size(), 1u);
    EXPECT_EQ(read.memos[0]->text, QStringLiteral("hem 2 cm"));

    ASSERT_EQ(read.GetVertexCount(), 4u);
    EXPECT_EQ(read.Mesh2D::triangles, piece->Mesh2D::triangles);
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(read.Mesh3D::positions[i].z, piece->Mesh3D::positions[i].z) << i;
        EXPECT_EQ(read.Mesh2D::positions[i].x, piece->Mesh2D::positions[i].x) << i;
    }

    // The bookkeeping of a freshly read piece.
    EXPECT_FALSE(read.placementPending);
    EXPECT_TRUE(read.allInternalShapes.owns);
    EXPECT_TRUE(read.allDummyShapes.owns);
    EXPECT_EQ(read.allDummyShapes.size(), 1u);
    EXPECT_EQ(read.pinnedVertexMarks.size(), 4u);
    EXPECT_EQ(read.vertexTriangles.size(), 4u);
}

TEST_F(PatternRecordTest, StoredFabricIndexSelectsTheLibraryFabricAfterTheOffset)
{
    auto* second = new Fabric();
    auto* third = new Fabric();
    library.fabricList.push_back(second);
    library.fabricList.push_back(third);
    Fabric outside;

    const struct
    {
        const char* name;
        Fabric* saved;
        int32_t offset;
        Fabric* expected;
    } cases[] = {
        { "index 1, offset 0", second, 0, second },
        { "index 1, offset 1", second, 1, third },
        { "index 1 beyond the list after offset 2", second, 2, fabric },
        { "fabric outside the Library", &outside, 0, fabric },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto piece = MakePiece();
        piece->SetFabric(c.saved);
        const std::string bytes = WrittenBy(*piece);
        piece->SetFabric(fabric);
        ASSERT_FALSE(bytes.empty());
        Pattern read;
        ASSERT_TRUE(Load(read, bytes, kGarmentFileVersion, c.offset));
        EXPECT_EQ(read.fabric, c.expected);
    }
}

TEST_F(PatternRecordTest, OffsetBeyondTheLibraryIsReportedAndThePieceKeepsItsFabric)
{
    auto piece = MakePiece();
    const std::string bytes = WrittenBy(*piece);
    ASSERT_FALSE(bytes.empty());
    MessageSpy spy;
    Pattern read;
    ASSERT_TRUE(Load(read, bytes, kGarmentFileVersion, 5));
    EXPECT_EQ(read.fabric, fabric);
    EXPECT_FALSE(spy.messages().isEmpty());
}

// Every cut length is tried; the lengths are dealt round-robin to shards that CTest runs in parallel.
constexpr int kCutShards = 4;

class TruncatedPatternRecordTest : public PatternRecordTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(TruncatedPatternRecordTest, FailsWherEverItIsCut)
{
    auto piece = MakePiece();
    const std::string bytes = WrittenBy(*piece);
    ASSERT_FALSE(bytes.empty());
    for (long length = GetParam(); length < long(bytes.size()); length += kCutShards) {
        Pattern read;
        EXPECT_FALSE(Load(read, bytes, kGarmentFileVersion, 0, length)) << length << " of " << bytes.size();
    }
}

INSTANTIATE_TEST_SUITE_P(CutShards, TruncatedPatternRecordTest, ::testing::Range(0, kCutShards));

// Every shape, point, line, print and material registers itself while it lives.
size_t LiveElements()
{
    size_t count = 0;
    Element::ForEachRegistered([&](Element*) { ++count; });
    return count;
}

TEST_F(PatternRecordTest, FailedLoadFreesWhatItReadAndLeavesTheLibraryAsItWas)
{
    auto piece = MakePieceWithPrint();
    const std::string bytes = WrittenBy(*piece);
    ASSERT_FALSE(bytes.empty());
    for (long length = 0; length < long(bytes.size()); length += length + 41 < long(bytes.size()) ? 7 : 1) {
        SCOPED_TRACE(length);
        const size_t live = LiveElements();
        const size_t materials = library.materialList.size();
        const size_t textures = library.textureList.size();
        const size_t images = library.imageLibrary.size();
        {
            Pattern read;
            ASSERT_FALSE(Load(read, bytes, kGarmentFileVersion, 0, length));
            EXPECT_TRUE(read.internalShapes.empty());
            EXPECT_TRUE(read.dummyShapes.empty());
            EXPECT_TRUE(read.printTextures.empty());
            EXPECT_TRUE(read.children.empty());
            EXPECT_EQ(library.materialList.size(), materials);
            EXPECT_EQ(library.textureList.size(), textures);
            EXPECT_EQ(library.imageLibrary.size(), images);
        }
        EXPECT_EQ(LiveElements(), live);
    }
}

TEST_F(PatternRecordTest, CoordinatesBeyondTheBoundOrNotFiniteFailTheRecord)
{
    // Marked values, each found once in the record: the base line's end and a 3D vertex height.
    constexpr float kLineEnd = 77.25f;
    constexpr float kHeight = 66.5f;
    auto piece = MakePiece();
    Point* end = piece->dummyShapes[0]->points[1];
    end->position.x = kLineEnd;
    end->sizePositions.assign(1, end->position);
    piece->Mesh3D::positions[0].z = kHeight;
    const std::string bytes = WrittenBy(*piece);
    ASSERT_FALSE(bytes.empty());

    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float marker;
        float value;
        bool loads;
    } cases[] = {
        { kLineEnd, 3.0e9f, false }, { kLineEnd, -2.0e6f, false }, { kLineEnd, inf, false },
        { kLineEnd, nan, false },    { kLineEnd, 9.0e5f, true },   { kHeight, 2.0e6f, false },
        { kHeight, -inf, false },    { kHeight, nan, false },      { kHeight, -9.0e5f, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.marker << " -> " << c.value);
        std::string marker(4, '\0');
        std::memcpy(marker.data(), &c.marker, 4);
        std::string value(4, '\0');
        std::memcpy(value.data(), &c.value, 4);
        std::string damaged = bytes;
        size_t found = 0;
        for (size_t at = damaged.find(marker); at != std::string::npos; at = damaged.find(marker, at + 4), ++found)
            damaged.replace(at, 4, value);
        ASSERT_GT(found, 0u);
        Pattern read;
        EXPECT_EQ(Load(read, damaged, kGarmentFileVersion), c.loads);
    }
}

TEST_F(PatternRecordTest, NotchesAttachToTheNearestOutlineLineWithinFive)
{
    Pattern piece(std::vector<Vector2> { { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } });
    // Positions are in the piece's frame, whose origin is the centre of its box: (-20, -23) is nearest
    // the bottom line, (48, 15) the right one; the centre is too far from all.
    piece.AttachNotchesAtPositions({ { -20, -23 }, { 0, 0 }, { 48, 15 } }, piece.lines);
    ASSERT_EQ(piece.lines[0]->notches.size(), 1u);
    EXPECT_NEAR(piece.lines[0]->notches[0].parameter, 0.3f, 1e-4f);
    EXPECT_EQ(piece.lines[0]->notches[0].owner, piece.lines[0]);
    ASSERT_EQ(piece.lines[1]->notches.size(), 1u);
    EXPECT_NEAR(piece.lines[1]->notches[0].parameter, 0.8f, 1e-4f);
    EXPECT_TRUE(piece.lines[2]->notches.empty());
    EXPECT_TRUE(piece.lines[3]->notches.empty());
}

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
