#include "PatternEditor/PatternList.h"

#include "../Geometry/GarmentRecordTestFile.h"
#include "../Support/MessageSpy.h"
#include "Cloth/Trim/ButtonBase.h"
#include "Cloth/Trim/PipingPattern.h"
#include "GuiBase/GarmentFileVersion.h"
#include "Ingredient/Library.h"
#include "PatternEditor/CurvedPattern.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Pattern.h"
#include "PatternFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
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
    const long size = std::ftell(out.file);
    std::string bytes(size_t(size), '\0');
    std::rewind(out.file);
    if (std::fread(bytes.data(), 1, bytes.size(), out.file) != bytes.size())
        return {};
    return bytes;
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
        const bool ok = editor.patterns.Load(in.file, version, &editor, QStringLiteral("/tmp/garment/coat.pac"), start,
                                             0, merge, fabrics, 0, 0, 0, ask);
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
};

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
        // Before 91 the record starts with the piece count; the sizes stay as they were.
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

// Loads each record and checks that it fails with the text and leaves the editor, the Library and
// the fabric vector as they were.
void ExpectRefused(PatternListRecordTest& test, const std::vector<std::pair<std::string, QString>>& cases);

TEST_F(PatternListRecordTest, UnknownKindsAndButtonHeadsAreRefused)
{
    const struct
    {
        int32_t kind;
        QString message;
    } kinds[] = {
        { 7, kCorrupted },
        { -1, kCorrupted },
        { 3, QStringLiteral("Failed to load. Buttons cannot be read by this version.") },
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

void ExpectRefused(PatternListRecordTest& test, const std::vector<std::pair<std::string, QString>>& cases)
{
    Pattern* present = test.AddToEditor(QStringLiteral("present"));
    test.editor.patterns.sizeNames = { QStringLiteral("M") };
    Library& library = TheLibrary();
    const size_t libraryPieces = library.patternList.size();
    const size_t libraryFabrics = library.fabricList.size();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        MessageSpy spy;
        EXPECT_FALSE(test.LoadRecord(cases[i].first, kGarmentFileVersion));
        ASSERT_EQ(spy.messages().size(), 1);
        EXPECT_EQ(spy.messages()[0].text, cases[i].second);
        ASSERT_EQ(test.editor.patterns.size(), 1u);
        EXPECT_EQ(test.editor.patterns[0], present);
        EXPECT_EQ(test.editor.children.size(), 1u);
        EXPECT_EQ(test.editor.patterns.sizeNames, std::vector<QString> { QStringLiteral("M") });
        EXPECT_EQ(library.patternList.size(), libraryPieces);
        EXPECT_EQ(library.fabricList.size(), libraryFabrics);
        EXPECT_TRUE(test.fabrics.empty());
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

} // namespace
