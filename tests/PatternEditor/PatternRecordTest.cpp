#include "PatternEditor/Pattern.h"

#include "Common/ColorAndStyle.h"
#include "Support/MessageSpy.h"
#include "Common/GarmentFileVersion.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/PrintTexture.h"
#include "PatternRecordFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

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

} // namespace
