#include "PatternEditor/Pattern.h"

#include "../Geometry/GarmentRecordTestFile.h"
#include "../Support/MessageSpy.h"
#include "GuiBase/GarmentFileVersion.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Line.h"
#include "PatternFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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

std::string WrittenOutline(Shape2D& shape)
{
    RecordFile out("");
    if (!shape.WriteBinary(out.file))
        return {};
    return out.Written();
}

void AppendString(std::string& bytes, const std::string& text)
{
    AppendU32(bytes, uint32_t(text.size()));
    bytes += text;
}

// An empty outline record of an older version: the current one with the notch
// list of 53 to 264, one stitch list only before 228 and no fabric flag before
// 251.
std::string EmptyOutline(int version)
{
    Shape2D shape;
    const std::string current = WrittenOutline(shape);
    // Header, matrix, point count and line count.
    const size_t head = 14 + 36 + 4 + 4;
    std::string tail = current.substr(head);
    if (version < 251)
        tail.pop_back();
    if (version < 228)
        tail.erase(0, 4);
    std::string bytes = current.substr(0, head);
    if (version >= 53 && version <= 264)
        AppendU32(bytes, 0);
    return bytes + tail;
}

struct OldRecordFields
{
    int version = 0;
    float visualThickness = 3.0f;
    int notchPoints = 0;
};

// A pattern record of an older version written by hand: from 202 a fabric-shape
// section with a one-triangle mesh, an empty outline and no companions, three
// 3D positions, the default arrangement point, a matrix with 33 at m12, GID 99,
// strengthening, category "Tops" and quantity 7 where present.
std::string OldRecord(const OldRecordFields& f)
{
    const int v = f.version;
    std::string b;
    if (v >= 202) {
        AppendU32(b, uint32_t(-1));
        for (float value : { 1.0f, 2.0f, 30.0f })
            AppendF32(b, value);
        if (v < 210) {
            AppendF32(b, 1.0f);
            AppendF32(b, 1.0f);
        }
        AppendU32(b, 3);
        AppendU32(b, 1);
        for (uint32_t corner : { 0u, 1u, 2u })
            AppendU32(b, corner);
        if (v >= 239)
            AppendU32(b, 0);
        for (int k = 0; k < 6; ++k)
            AppendF32(b, 0.0f);
        if (v < 227)
            b += std::string(32, '\0');
        for (float value : { 0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 10.0f })
            AppendF32(b, value);
    }
    // Dynamics: shrinkages, layer, active, collision thickness, frozen, pressure.
    AppendF32(b, 1.0f);
    AppendF32(b, 1.0f);
    AppendU32(b, 0);
    b.push_back(1);
    AppendF32(b, 3.0f);
    b.push_back(0);
    if (v >= 207)
        AppendF32(b, 0.0f);
    AppendString(b, "Old piece");
    b.push_back(0);
    AppendF32(b, 20.0f);
    AppendF32(b, f.visualThickness);
    if (v >= 64)
        AppendU32(b, 99);
    b += EmptyOutline(v);
    AppendU32(b, 0); // internal shapes
    AppendU32(b, 0); // dummy shapes
    AppendU32(b, 0); // print textures
    if (v < 214) {
        AppendU32(b, uint32_t(f.notchPoints));
        for (int k = 0; k < f.notchPoints; ++k) {
            AppendF32(b, 5.0f * float(k));
            AppendF32(b, 1.0f);
        }
    }
    AppendF32(b, 0.0f);
    AppendF32(b, 0.0f);
    if (v <= 204)
        AppendU32(b, 3);
    for (int vertex = 0; vertex < 3; ++vertex) {
        if (v >= 202 && v <= 204)
            for (int k = 0; k < 4; ++k)
                AppendF32(b, -1.0f);
        AppendF32(b, float(vertex));
        AppendF32(b, 0.0f);
        AppendF32(b, 5.0f * float(vertex + 1));
    }
    if (v <= 204) {
        AppendU32(b, 0);
        AppendU32(b, 1);
        for (uint32_t corner : { 0u, 1u, 2u })
            AppendU32(b, corner);
    }
    // The arrangement point: name, volume, type, position, offset, orientation,
    // reverse flags, wrap.
    AppendString(b, "Arrangement Point");
    AppendString(b, "");
    AppendU32(b, 1);
    for (int k = 0; k < 4; ++k)
        AppendF32(b, 0.0f);
    b.push_back(0);
    b.push_back(0);
    AppendU32(b, 1);
    for (int k = 0; k < 16; ++k)
        AppendF32(b, k == 12 ? 33.0f : 0.0f);
    if (v >= 63 && v <= 221) {
        AppendString(b, "old a");
        AppendString(b, "old b");
    }
    if (v >= 70)
        AppendU32(b, 0);
    if (v >= 208)
        b.push_back(1);
    if (v >= 229 && v <= 264)
        AppendString(b, "old");
    if (v >= 229) {
        AppendString(b, "Tops");
        AppendU32(b, 7);
    }
    if (v >= 259)
        AppendU32(b, 0);
    if (v >= 265)
        AppendU32(b, 0);
    return b;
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
        const bool ok = piece.Load(in.file, version, QStringLiteral("/tmp/garment/shirt.pac"), 0, false, fabrics,
                                   fabricOffset, 0, 0, 0, false);
        if (left) {
            const long here = std::ftell(in.file);
            std::fseek(in.file, 0, SEEK_END);
            *left = std::ftell(in.file) - here;
        }
        return ok;
    }

    std::vector<Fabric*> fabrics;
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

TEST_F(PatternRecordTest, TruncatedRecordFailsWherEverItIsCut)
{
    auto piece = MakePiece();
    const std::string bytes = WrittenBy(*piece);
    ASSERT_FALSE(bytes.empty());
    for (long length = 0; length < long(bytes.size()); ++length) {
        Pattern read;
        EXPECT_FALSE(Load(read, bytes, kGarmentFileVersion, 0, length)) << length << " of " << bytes.size();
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
        OldRecordFields fields;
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
        const std::string bytes = OldRecord(c.fields);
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

} // namespace
