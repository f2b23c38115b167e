#include "PatternEditor/PatternList.h"

#include "Cloth/Trim/ButtonBase.h"
#include "Cloth/Trim/PipingPattern.h"
#include "Common/GarmentFileVersion.h"
#include "Ingredient/Library.h"
#include "Ingredient/Texture.h"
#include "OldPatternRecords.h"
#include "PatternEditor/CurvedPattern.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/PrintTexture.h"
#include "Support/GarmentRecordTestFile.h"
#include "Support/MessageSpy.h"
#include "Support/PatternFixture.h"
#include "Support/PictureFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

const QString kCorrupted = QStringLiteral("Failed to load. Corrupted file.");

std::string WrittenBy(PatternList& list)
{
    RecordFile out("");
    if (!list.Save(out.file))
        return {};
    return out.Written();
}

void PutI32(std::string& bytes, size_t at, int32_t value)
{
    std::string field;
    AppendU32(field, uint32_t(value));
    bytes.replace(at, 4, field);
}

class PatternListRecordTest : public PatternFixture
{
public:
    void TearDown() override
    {
        for (Pattern* piece : editor.patterns)
            if (piece)
                piece->DetachFromParent();
        editor.patterns.clear();
        source.clear();
        pieces.clear();
        PatternFixture::TearDown();
    }

    template<class Kind = Pattern> Kind* MakePiece(const QString& name)
    {
        auto piece = std::make_unique<Kind>();
        piece->name = name;
        Kind* raw = piece.get();
        pieces.push_back(std::move(piece));
        return raw;
    }

    // A piece already in the editor before a load.
    Pattern* AddToEditor(const QString& name)
    {
        auto* piece = new Pattern();
        piece->name = name;
        editor.patterns.AddPattern(piece, &editor);
        return piece;
    }

    bool LoadRecord(const std::string& bytes, int version, bool merge = false, int32_t start = 0, bool ask = false,
                    long* left = nullptr)
    {
        RecordFile in(bytes);
        const bool ok
            = editor.patterns.Load(in.file, version, &editor, garmentPath, start, 0, merge, fabrics, 0, 0, 0, ask);
        if (left) {
            const long here = std::ftell(in.file);
            std::fseek(in.file, 0, SEEK_END);
            *left = std::ftell(in.file) - here;
        }
        return ok;
    }

    PatternEditor editor;
    PatternList source;
    std::vector<Fabric*> fabrics;
    std::vector<std::unique_ptr<Pattern>> pieces;
    QString garmentPath = QStringLiteral("/tmp/garment/coat.pac");
    PictureFolder pictures;
};

TEST_F(PatternListRecordTest, SavedListLoadsBackWithKindsSizesAndPairs)
{
    Pattern* plain = MakePiece(QStringLiteral("Front"));
    auto* curved = MakePiece<CurvedPattern>(QStringLiteral("Cap"));
    curved->Mesh3D::positions = { { 0, 0, 0 }, { 10, 0, 1 }, { 0, 10, 2 } };
    curved->Mesh3D::vertexCount = 3;
    curved->Mesh3D::indices = { 0, 1, 2 };
    curved->Mesh3D::triangleCount = 1;
    curved->mesh3DFlag = false;
    curved->auxValues = { 7, 9 };
    auto* piping = MakePiece<PipingPattern>(QStringLiteral("Piping"));
    piping->width = 12.0f;
    piping->height = 3.0f;
    Pattern* back = MakePiece(QStringLiteral("Back"));
    plain->SetSymmetricPair(back);
    source.assign({ plain, curved, piping, back });
    source.sizeNames = { QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L") };
    source.currentSizeIndex = 1;
    const std::string bytes = WrittenBy(source);
    ASSERT_FALSE(bytes.empty());

    long left = -1;
    ASSERT_TRUE(LoadRecord(bytes, kGarmentFileVersion, false, 0, false, &left));
    EXPECT_EQ(left, 0);
    PatternList& list = editor.patterns;
    ASSERT_EQ(list.size(), 4u);
    const int32_t kinds[] = { 0, 1, 2, 0 };
    const char* names[] = { "Front", "Cap", "Piping", "Back" };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(PatternList::GetPatternKind(list[i]), kinds[i]) << i;
        EXPECT_EQ(list[i]->name, QLatin1String(names[i])) << i;
        EXPECT_EQ(list[i]->parent, static_cast<Transformer*>(static_cast<Transformer2D*>(&editor))) << i;
        EXPECT_TRUE(library.patternList.Contains(list[i])) << i;
    }
    EXPECT_EQ(list[0]->twin, list[3]);
    EXPECT_EQ(list[3]->twin, list[0]);
    EXPECT_EQ(list[1]->twin, nullptr);
    EXPECT_EQ(list.sizeNames, source.sizeNames);
    EXPECT_EQ(list.currentSizeIndex, 1);

    auto* readPiping = dynamic_cast<PipingPattern*>(list[2]);
    ASSERT_NE(readPiping, nullptr);
    EXPECT_EQ(readPiping->width, 12.0f);
    EXPECT_EQ(readPiping->height, 3.0f);
    auto* readCurved = dynamic_cast<CurvedPattern*>(list[1]);
    ASSERT_NE(readCurved, nullptr);
    EXPECT_EQ(readCurved->Mesh3D::indices, curved->Mesh3D::indices);
    EXPECT_FALSE(readCurved->mesh3DFlag);
    EXPECT_EQ(readCurved->auxValues, curved->auxValues);
    ASSERT_EQ(readCurved->Mesh3D::positions.size(), 3u);
    EXPECT_EQ(readCurved->Mesh3D::positions[2].z, 2.0f);
}

TEST_F(PatternListRecordTest, MergingShiftsTwinIndicesPastThePiecesAlreadyThere)
{
    for (const char* name : { "a", "b", "c" })
        AddToEditor(QLatin1String(name));
    std::vector<Pattern*> loaded;
    for (const char* name : { "w", "x", "y", "z" })
        loaded.push_back(MakePiece(QLatin1String(name)));
    loaded[0]->SetSymmetricPair(loaded[1]);
    source.assign(loaded.begin(), loaded.end());
    const std::string bytes = WrittenBy(source);
    ASSERT_FALSE(bytes.empty());

    ASSERT_TRUE(LoadRecord(bytes, kGarmentFileVersion, true, 3));
    PatternList& list = editor.patterns;
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[3]->name, QStringLiteral("w"));
    EXPECT_EQ(list[3]->twin, list[4]);
    EXPECT_EQ(list[4]->twin, list[3]);
    for (size_t i : { 0, 1, 2, 5, 6 })
        EXPECT_EQ(list[i]->twin, nullptr) << i;
}

TEST_F(PatternListRecordTest, SavedListLoadsBackWithItsPairsWithoutMergeIntoAnEmptyOrAFilledList)
{
    std::vector<Pattern*> saved;
    for (const char* name : { "w", "x", "y" })
        saved.push_back(MakePiece(QLatin1String(name)));
    saved[0]->SetSymmetricPair(saved[2]);
    source.assign(saved.begin(), saved.end());
    const std::string bytes = WrittenBy(source);
    ASSERT_FALSE(bytes.empty());

    for (const size_t present : { 0u, 2u }) {
        SCOPED_TRACE(present);
        for (size_t i = 0; i < present; ++i)
            AddToEditor(QStringLiteral("present"));
        long left = -1;
        ASSERT_TRUE(LoadRecord(bytes, kGarmentFileVersion, false, 0, false, &left));
        EXPECT_EQ(left, 0);
        PatternList& list = editor.patterns;
        ASSERT_EQ(list.size(), present + 3);
        EXPECT_EQ(list[present]->name, QStringLiteral("w"));
        EXPECT_EQ(list[present]->twin, list[present + 2]);
        EXPECT_EQ(list[present + 2]->twin, list[present]);
        EXPECT_EQ(list[present + 1]->twin, nullptr);
        for (size_t i = 0; i < present; ++i)
            EXPECT_EQ(list[i]->twin, nullptr) << i;
        for (Pattern* piece : list)
            piece->DetachFromParent();
        list.clear();
    }
}

TEST_F(PatternListRecordTest, EmptyListWritesItsSizesAndAZeroCount)
{
    source.sizeNames = { QStringLiteral("XS") };
    source.currentSizeIndex = 0;
    std::string expected;
    AppendU32(expected, 0);
    AppendU32(expected, 1);
    AppendU32(expected, 2);
    expected += "XS";
    AppendU32(expected, 0);
    EXPECT_EQ(WrittenBy(source), expected);
}

TEST_F(PatternListRecordTest, SizePartFollowsItsVersionGate)
{
    std::string withSizes;
    AppendU32(withSizes, 2);
    AppendU32(withSizes, 3);
    for (const char* name : { "S", "", "L" }) {
        AppendU32(withSizes, uint32_t(std::strlen(name)));
        withSizes += name;
    }
    AppendU32(withSizes, 0);
    std::string countOnly;
    AppendU32(countOnly, 0);

    const struct
    {
        int version;
        std::string bytes;
        std::vector<QString> names;
        int32_t current;
    } cases[] = {
        // An empty name is skipped; the current index stays as stored.
        { 91, withSizes, { QStringLiteral("S"), QStringLiteral("L") }, 2 },
        { kGarmentFileVersion, withSizes, { QStringLiteral("S"), QStringLiteral("L") }, 2 },
        // Before 91 the record starts with the piece count; the sizes stay as
        // they were.
        { 90, countOnly, { QStringLiteral("keep") }, 5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        editor.patterns.sizeNames = { QStringLiteral("keep") };
        editor.patterns.currentSizeIndex = 5;
        long left = -1;
        ASSERT_TRUE(LoadRecord(c.bytes, c.version, false, 0, false, &left));
        EXPECT_EQ(left, 0);
        EXPECT_EQ(editor.patterns.sizeNames, c.names);
        EXPECT_EQ(editor.patterns.currentSizeIndex, c.current);
    }
}

// Loads each record and checks that it fails with the text and leaves the
// editor, the Library and the fabric vector as they were.
void ExpectRefused(PatternListRecordTest& test, const std::vector<std::pair<std::string, QString>>& cases,
                   int version = kGarmentFileVersion);

TEST_F(PatternListRecordTest, UnknownKindsAndShortButtonHeadsAreRefused)
{
    const struct
    {
        int32_t kind;
        QString message;
    } kinds[] = {
        { 7, kCorrupted },
        { -1, kCorrupted },
        // A head record is longer than the bytes that follow.
        { 3, kCorrupted },
    };
    std::vector<std::pair<std::string, QString>> cases;
    for (const auto& k : kinds) {
        std::string bytes;
        AppendU32(bytes, 0);
        AppendU32(bytes, 0);
        AppendU32(bytes, 2);
        AppendU32(bytes, uint32_t(k.kind));
        bytes += std::string(64, '\0');
        cases.push_back({ bytes, k.message });
    }
    ExpectRefused(*this, cases);
}

// Every cut length is tried; the lengths are dealt round-robin to shards that CTest runs in parallel.
constexpr int kCutShards = 4;

class TruncatedPatternListRecordTest : public PatternListRecordTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(TruncatedPatternListRecordTest, ChangesNothingAndSaysSo)
{
    source.assign({ MakePiece(QStringLiteral("one")), MakePiece(QStringLiteral("two")) });
    source.sizeNames = { QStringLiteral("S") };
    const std::string bytes = WrittenBy(source);
    ASSERT_FALSE(bytes.empty());
    std::vector<std::pair<std::string, QString>> cases;
    for (size_t length = size_t(GetParam()); length < bytes.size(); length += kCutShards)
        cases.push_back({ bytes.substr(0, length), kCorrupted });
    ExpectRefused(*this, cases);
}

INSTANTIATE_TEST_SUITE_P(CutShards, TruncatedPatternListRecordTest, ::testing::Range(0, kCutShards));

void ExpectRefused(PatternListRecordTest& test, const std::vector<std::pair<std::string, QString>>& cases, int version)
{
    Pattern* present = test.AddToEditor(QStringLiteral("present"));
    test.editor.patterns.sizeNames = { QStringLiteral("M") };
    Library& library = TheLibrary();
    const size_t libraryPieces = library.patternList.size();
    const size_t libraryFabrics = library.fabricList.size();
    const size_t libraryMaterials = library.materialList.size();
    const size_t libraryTextures = library.textureList.size();
    const size_t libraryImages = library.imageLibrary.size();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        MessageSpy spy;
        EXPECT_FALSE(test.LoadRecord(cases[i].first, version));
        ASSERT_EQ(spy.messages().size(), 1);
        EXPECT_EQ(spy.messages()[0].text, cases[i].second);
        ASSERT_EQ(test.editor.patterns.size(), 1u);
        EXPECT_EQ(test.editor.patterns[0], present);
        EXPECT_EQ(test.editor.children.size(), 1u);
        EXPECT_EQ(test.editor.patterns.sizeNames, std::vector<QString> { QStringLiteral("M") });
        EXPECT_EQ(library.patternList.size(), libraryPieces);
        EXPECT_EQ(library.fabricList.size(), libraryFabrics);
        EXPECT_EQ(library.materialList.size(), libraryMaterials);
        EXPECT_EQ(library.textureList.size(), libraryTextures);
        EXPECT_EQ(library.imageLibrary.size(), libraryImages);
        EXPECT_TRUE(test.fabrics.empty());
    }
}

TEST_F(PatternListRecordTest, TwinIndicesOutsideTheListOrOnThePieceItselfAreIgnored)
{
    source.assign({ MakePiece(QStringLiteral("one")), MakePiece(QStringLiteral("two")) });
    const std::string bytes = WrittenBy(source);
    ASSERT_FALSE(bytes.empty());
    for (const auto& [first, second] : { std::pair { 2, -1 }, { 0, 1000 }, { -7, 1 } }) {
        SCOPED_TRACE(first);
        std::string damaged = bytes;
        PutI32(damaged, damaged.size() - 8, first);
        PutI32(damaged, damaged.size() - 4, second);
        ASSERT_TRUE(LoadRecord(damaged, kGarmentFileVersion));
        ASSERT_EQ(editor.patterns.size(), 2u);
        EXPECT_EQ(editor.patterns[0]->twin, nullptr);
        EXPECT_EQ(editor.patterns[1]->twin, nullptr);
        for (Pattern* piece : editor.patterns)
            piece->DetachFromParent();
        editor.patterns.clear();
    }
}

TEST_F(PatternListRecordTest, RedundantFabricQuestionIsAskedOnlyForOldGarments)
{
    std::string empty;
    AppendU32(empty, 0);
    AppendU32(empty, 0);
    AppendU32(empty, 0);
    const struct
    {
        int version;
        bool ask;
        int questions;
    } cases[] = { { 201, true, 1 }, { 201, false, 0 }, { 202, true, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        MessageSpy spy(1);
        ASSERT_TRUE(LoadRecord(empty, c.version, false, 0, c.ask));
        ASSERT_EQ(spy.messages().size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(spy.messages()[0].text, QStringLiteral("Do you want to remove redundant Fabrics?"));
            EXPECT_EQ(spy.messages()[0].type, 3);
        }
    }
}

// A list record of an old version holding the given pattern records (binary from 50, text before).
std::string OldList(int version, const std::vector<OldPieceFields>& pieces)
{
    std::string b;
    if (version < 50) {
        b = "PatternCount: " + std::to_string(pieces.size()) + "\n";
        for (size_t i = 0; i < pieces.size(); ++i)
            b += "Pattern[" + std::to_string(i) + "]\n" + OldTextPattern(pieces[i]);
        return b;
    }
    if (version >= 91) {
        AppendU32(b, 0);
        AppendU32(b, 0);
    }
    AppendU32(b, uint32_t(pieces.size()));
    for (const OldPieceFields& piece : pieces)
        b += OldBinaryPattern(piece);
    return b;
}

TEST_F(PatternListRecordTest, OldestGarmentsBringTheGrainPlacementIntoThePiecesFrame)
{
    garmentPath = pictures.Folder() + QStringLiteral("coat.pac");
    const QString picture = pictures.Add(QStringLiteral("silk.png"));
    // A piece already in the editor, on a textured fabric, with its placement in its own frame.
    auto* texture = new Texture(pictures.Add(QStringLiteral("wool.png")), QString());
    library.textureList.push_back(texture);
    fabric->GetColorwayFace(0, Material2D::Front)->SetTexture(texture);
    Pattern* present = AddToEditor(QStringLiteral("present"));
    present->entries.assign(1, GrainLineInfo {});
    present->entries[0].offsetX = 1.0f;
    present->entries[0].angle = 45.0f;

    const struct
    {
        int version;
        Vector2 offset;
        float angle;
        // The print's box corner (190, 280) in the world is (-20, 10) in its frame.
        Vector2 printOffset;
    } cases[] = {
        // The box's world minimum corner (130, 310) is (10, 70) in the frame; the world offset
        // (4, 6) from it turns into (6, -4); 30 world degrees are 300 in a frame turned by 90.
        { 45, { 16, 66 }, 300, { 4, 6 } },
        { 49, { 16, 66 }, 300, { -14, 6 } },
        { 50, { 16, 66 }, 300, { -14, 6 } },
        { 57, { 16, 66 }, 300, { -14, 6 } },
        // From 58 the placement is stored in the frame.
        { 58, { 4, 6 }, 30, { 4, 6 } },
        { 201, { 4, 6 }, 30, { 4, 6 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        OldPieceFields piece = TurnedPiece(c.version, picture);
        // Prints kept a placement from 49 on.
        piece.prints = c.version >= 49 ? 1 : 0;
        ASSERT_TRUE(LoadRecord(OldList(c.version, { piece }), c.version, true, 1));
        ASSERT_EQ(editor.patterns.size(), 2u);
        Pattern* read = editor.patterns[1];
        ASSERT_EQ(read->entries.size(), 1u);
        EXPECT_NEAR(read->entries[0].offsetX, c.offset.x, 1e-3f);
        EXPECT_NEAR(read->entries[0].offsetY, c.offset.y, 1e-3f);
        EXPECT_NEAR(read->entries[0].angle, c.angle, 1e-3f);
        if (piece.prints > 0) {
            ASSERT_EQ(read->printTextures.size(), 1u);
            const PrintTexture* print = read->printTextures[0];
            ASSERT_EQ(print->entries.size(), 1u);
            EXPECT_NEAR(print->entries[0].offsetX, c.printOffset.x, 1e-3f);
            EXPECT_NEAR(print->entries[0].offsetY, c.printOffset.y, 1e-3f);
            EXPECT_NEAR(print->entries[0].angle, c.angle, 1e-3f);
        }
        EXPECT_EQ(present->entries[0].offsetX, 1.0f);
        EXPECT_EQ(present->entries[0].offsetY, 0.0f);
        EXPECT_EQ(present->entries[0].angle, 45.0f);
        read->DetachFromParent();
        editor.patterns.erase(editor.patterns.begin() + 1);
    }
}

// One version and one shard of the cuts per test, so that CTest runs them in parallel.
class TruncatedOldGarmentTest : public PatternListRecordTest, public ::testing::WithParamInterface<std::tuple<int, int>>
{
};

TEST_P(TruncatedOldGarmentTest, ChangesNothingAndSaysSo)
{
    garmentPath = pictures.Folder() + QStringLiteral("coat.pac");
    const QString picture = pictures.Add(QStringLiteral("silk.png"));
    const auto [version, shard] = GetParam();
    OldPieceFields piece = TurnedPiece(version, picture);
    piece.prints = 2;
    piece.printMesh = version >= 49;
    const std::string bytes = OldList(version, { piece, piece });
    // A text garment cut inside or after its last number still holds every number.
    const size_t end = version < 50 ? bytes.find_last_of(" \n", bytes.find_last_not_of(" \n")) + 1 : bytes.size();
    // Every cut inside a piece fails in the record's own test; here a spread of cuts and the
    // last bytes of the second piece.
    std::vector<std::pair<std::string, QString>> cases;
    int index = 0;
    for (size_t length = 0; length < end; length += length + 12 < end ? 11 : 1, ++index)
        if (index % kCutShards == shard)
            cases.push_back({ bytes.substr(0, length), kCorrupted });
    ExpectRefused(*this, cases, version);
    for (Pattern* piece : editor.patterns)
        piece->DetachFromParent();
    editor.patterns.clear();
}

INSTANTIATE_TEST_SUITE_P(VersionsAndCutShards, TruncatedOldGarmentTest,
                         ::testing::Combine(::testing::Values(47, 49, 57, 201), ::testing::Range(0, kCutShards)));

TEST_F(PatternListRecordTest, AnsweringTheRedundantFabricQuestionSharesOrKeepsOldFabrics)
{
    garmentPath = pictures.Folder() + QStringLiteral("coat.pac");
    const QString picture = pictures.Add(QStringLiteral("silk.png"));
    OldPieceFields other = TurnedPiece(201, picture);
    other.textureScale[0] = 9.0f;
    const std::string bytes = OldList(201, { TurnedPiece(201, picture), TurnedPiece(201, picture), other });
    const struct
    {
        const char* name;
        int answer;
        size_t fabricCount;
    } cases[] = { { "YES: equal fabrics are shared", 0, 2 }, { "NO: every piece keeps its own", 1, 3 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t libraryFabrics = library.fabricList.size();
        MessageSpy spy(c.answer);
        long left = -1;
        ASSERT_TRUE(LoadRecord(bytes, 201, false, 0, true, &left));
        EXPECT_EQ(left, 0);
        ASSERT_EQ(editor.patterns.size(), 3u);
        EXPECT_EQ(fabrics.size(), c.fabricCount);
        EXPECT_EQ(library.fabricList.size(), libraryFabrics + c.fabricCount);
        EXPECT_EQ(editor.patterns[0]->fabric == editor.patterns[1]->fabric, c.answer == 0);
        EXPECT_NE(editor.patterns[1]->fabric, editor.patterns[2]->fabric);
        for (Pattern* piece : editor.patterns) {
            EXPECT_EQ(std::count(fabrics.begin(), fabrics.end(), piece->fabric), 1);
            piece->DetachFromParent();
        }
        editor.patterns.clear();
        fabrics.clear();
    }
}

} // namespace
