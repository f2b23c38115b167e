// The records of thick lines, seam lines, sewing pairs and the sewing record of garment files.

#include "PatternEditor/SeamLinePair.h"

#include "Common/GarmentFileVersion.h"
#include "Ingredient/Library.h"
#include "PatternEditor/TopStitchStyleProperty.h"
#include "SeamFixture.h"

#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace Tessaly::Test {
namespace {

class SeamRecordTest : public SeamFixture
{
protected:
    void SetUp() override
    {
        SeamFixture::SetUp();
        first = AddSquare();
        second = AddSquare(10.0f, 20.0f);
    }
    void TearDown() override
    {
        for (SeamLinePair* pair : read)
            pair->MinusRefer();
        library.seamLinePairList.clear();
        read.Clear(true);
        made.clear();
        library.topStitchStyleLibrary.clear();
        // The pieces (and the stitches they own) go before the styles the stitches refer to.
        SeamFixture::TearDown();
        styles.clear();
    }

    TopStitchStyleProperty* AddStyle(const QString& styleName, bool inUse = true)
    {
        styles.push_back(std::make_unique<TopStitchStyleProperty>());
        TopStitchStyleProperty* style = styles.back().get();
        style->Reset(styleName);
        style->SetInUse(inUse);
        library.topStitchStyleLibrary.push_back(style);
        return style;
    }

    // Line 1 of the first square sewn to line 3 of the second, the second running backward.
    SeamLinePair* MakePair()
    {
        made.push_back(std::make_unique<SeamLinePair>());
        SeamLinePair* pair = made.back().get();
        const float colour[3] = { 0.1f, 0.2f, 0.3f };
        pair->firstSeamLine.InitSeamAllowance(first, colour, first->lines[1], first->lines[1], 0.0f, 1.0f, true);
        pair->secondSeamLine.InitSeamAllowance(second, colour, second->lines[3], second->lines[3], 1.0f, 0.0f, false);
        pair->firstSeamLine.meshPointIndexes = { 1, 5, 2 };
        pair->secondSeamLine.meshPointIndexes = { 7, 8, 9 };
        pair->BKScale = 2.5f;
        pair->FoldAngle = -0.5f;
        pair->sewingSpringIndices = { 11, 12 };
        pair->exchangeSecondId = 42;
        pair->storedFlag = true;
        pair->topStitchSide = 1;
        pair->sewingLineType = 1;
        return pair;
    }

    Pattern* first = nullptr;
    Pattern* second = nullptr;
    std::vector<std::unique_ptr<TopStitchStyleProperty>> styles;
    std::vector<std::unique_ptr<SeamLinePair>> made;
    SeamLinePairList read;
};

std::vector<std::pair<QString, int>> g_progress;
void RecordProgress(const QString& text, int percent)
{
    g_progress.emplace_back(text, percent);
}

TEST_F(SeamRecordTest, ShapesWithTopStitchesRoundTripByteForByte)
{
    AddStyle("Plain");
    TopStitchStyleProperty* used = AddStyle("Double");
    auto* stitch = new ThickParametricLine(false);
    stitch->Init(first, first->lines[0], first->lines[2], 0.25f, 0.5f, true);
    stitch->SetStyle(used);
    stitch->flip = true;
    stitch->curved = true;
    stitch->kind = ThickParametricLine::KindTopStitch;
    first->topStitches.push_back(stitch);
    first->topStitchPool.push_back(stitch);
    EXPECT_EQ(stitch->GetStyleRecordIndex(), 1);

    RecordFile out("");
    ASSERT_TRUE(first->Shape2D::WriteBinary(out.file));
    const std::string bytes = out.Written();

    Pattern copy;
    RecordFile in(bytes);
    ASSERT_TRUE(copy.Shape2D::ReadBinary(in.file, kGarmentFileVersion, &copy, QString(), 0));
    ASSERT_EQ(copy.topStitches.size(), 1u);
    const ThickParametricLine* back = copy.topStitches[0];
    EXPECT_EQ(back->shape, &copy);
    EXPECT_EQ(back->style, used);
    EXPECT_TRUE(back->flip);
    EXPECT_TRUE(back->curved);
    EXPECT_EQ(back->name, QStringLiteral("Stitch_%1").arg(back->id));
    RecordFile again("");
    ASSERT_TRUE(copy.Shape2D::WriteBinary(again.file));
    EXPECT_EQ(again.Written(), bytes);
}

TEST_F(SeamRecordTest, ThickLineFieldsFollowTheirVersionGates)
{
    AddStyle("Plain");
    ThickParametricLine line(false);
    line.Init(first, first->lines[0], first->lines[0], 0.2f, 0.8f, true);
    line.kind = ThickParametricLine::KindSeamAllowance;
    line.curved = true;
    std::string fields;
    {
        RecordFile out("");
        ASSERT_TRUE(line.WriteBinary(out.file, false));
        fields = out.Written();
    }
    // flip, extendStart, extendEnd, kind, curved, style index.
    ASSERT_EQ(fields.size(), 3u + 4u + 1u + 4u);
    struct Case
    {
        int version;
        std::string bytes;
        int32_t kind;
        bool curved;
    };
    const std::string noKind = fields.substr(0, 3) + fields.substr(8);
    const std::string noCurved = fields.substr(0, 3) + fields.substr(3, 4) + fields.substr(8);
    const Case cases[] = {
        { 229, noKind, ThickParametricLine::KindPlain, false },
        { 249, noCurved, ThickParametricLine::KindSeamAllowance, false },
        { 274, fields, ThickParametricLine::KindSeamAllowance, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        RecordFile in(c.bytes + "tail");
        ThickParametricLine back(false);
        ASSERT_TRUE(back.ReadBinary(in.file, c.version, first, false));
        EXPECT_EQ(back.kind, c.kind);
        EXPECT_EQ(back.curved, c.curved);
        EXPECT_EQ(in.Position(), long(c.bytes.size()));
    }
    RecordFile none("xyz");
    ThickParametricLine old(false);
    EXPECT_TRUE(old.ReadBinary(none.file, 227, first, false));
    EXPECT_EQ(none.Position(), 0);
}

TEST_F(SeamRecordTest, AStyleThatIsNotSavedIsWrittenAsNoStyleNeverAsAnother)
{
    AddStyle("Plain");
    TopStitchStyleProperty* hidden = AddStyle("Hidden");
    hidden->visible = false;
    ThickParametricLine line(false);
    line.Init(first, first->lines[0], first->lines[1], 0.5f, 0.5f, true);
    line.SetStyle(hidden);
    EXPECT_EQ(line.GetStyleRecordIndex(), -1);
    RecordFile out("");
    ASSERT_TRUE(line.WriteBinary(out.file, false));
    RecordFile in(out.Written());
    ThickParametricLine back(false);
    ASSERT_TRUE(back.ReadBinary(in.file, kGarmentFileVersion, first, false));
    EXPECT_EQ(back.style, nullptr);
}

TEST_F(SeamRecordTest, SeamLinesReadTheirMeshPointsByVersion)
{
    SeamLine line;
    line.InitSeamAllowance(first, line.color, first->lines[1], first->lines[2], 0.5f, 0.5f, true);
    line.meshPointIndexes = { 3, 4 };
    std::string lineRecord;
    {
        RecordFile out("");
        ASSERT_TRUE(line.ParametricLine::WriteBinary(out.file));
        lineRecord = out.Written();
    }
    std::string binaryPoints;
    AppendI32(binaryPoints, 2);
    AppendI32(binaryPoints, 3);
    AppendI32(binaryPoints, 4);
    std::string thick;
    {
        RecordFile out("");
        ASSERT_TRUE(line.ThickParametricLine::WriteBinary(out.file, false));
        thick = out.Written();
    }
    struct Case
    {
        int version;
        std::string bytes;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        { 40, "1 0 0.5 0.5 0.5 1 2 0.5 0.5 1 \nMeshPointCount: 3\n7 8 9 \n", { 7, 8, 9 } },
        { 31, "1 0 0.5 0.5 0.5 1 2 0.5 0.5 1 ", {} },
        { 100, lineRecord + binaryPoints, { 3, 4 } },
        // Version 228 has neither the kind nor the curved flag.
        { 228, lineRecord + binaryPoints + thick.substr(0, 3) + thick.substr(8), { 3, 4 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        RecordFile in(c.bytes);
        SeamLine back;
        ASSERT_TRUE(back.ReadBinary(in.file, c.version, patterns, 0));
        EXPECT_EQ(back.meshPointIndexes, c.expected);
        EXPECT_EQ(back.startLine, first->lines[1]);
        if (c.version >= kFirstBinaryVersion) {
            EXPECT_EQ(in.Position(), long(c.bytes.size()));
        }
        EXPECT_EQ(back.kind, ThickParametricLine::KindSeamAllowance);
    }
    // A count past the end of the file fails without a huge allocation.
    std::string huge = lineRecord;
    AppendI32(huge, 0x7fffffff);
    RecordFile in(huge);
    SeamLine back;
    EXPECT_FALSE(back.ReadBinary(in.file, 100, patterns, 0));
    EXPECT_TRUE(back.meshPointIndexes.empty());
    EXPECT_EQ(back.shape, nullptr);
}

TEST_F(SeamRecordTest, MeshPointsAreWrittenAsOneBasedGarmentNumbers)
{
    SeamLine line;
    line.InitSeamAllowance(first, line.color, first->lines[1], first->lines[2], 0.5f, 0.5f, true);
    const auto xml = [&](bool useFirst) {
        QString text;
        QXmlStreamWriter writer(&text);
        line.WriteMeshPointIndexesXml(writer, { { { 0, 4 }, 20 }, { { 0, 5 }, 21 }, { { 0, 6 }, 30 } }, { 100 },
                                      useFirst);
        return text;
    };
    line.meshPointIndexes = { 4 };
    EXPECT_TRUE(xml(true).isEmpty());
    line.meshPointIndexes = { 4, 5, 6 };
    EXPECT_EQ(xml(true), QStringLiteral("<SeamLine MeshPointIndexes =\"105/106/107\"/>"));
    EXPECT_EQ(xml(false), QStringLiteral("<SeamLine MeshPointIndexes =\"21/22/31\"/>"));
}

TEST_F(SeamRecordTest, PairsRoundTripByteForByte)
{
    SeamLinePair* pair = MakePair();
    pair->active = false;
    const std::string bytes = Written(*pair);
    ASSERT_FALSE(bytes.empty());
    RecordFile in(bytes);
    SeamLinePair back;
    ASSERT_TRUE(back.Read(in.file, kGarmentFileVersion, patterns, 0));
    EXPECT_EQ(back.secondSeamLine.shape, second);
    EXPECT_FALSE(back.secondSeamLine.forward);
    EXPECT_EQ(back.firstSeamLine.meshPointIndexes, pair->firstSeamLine.meshPointIndexes);
    EXPECT_FALSE(back.active);
    EXPECT_FALSE(back.firstSeamLine.active);
    EXPECT_EQ(back.exchangeSecondId, 42);
    EXPECT_EQ(back.FoldAngle, -0.5f);
    EXPECT_FALSE(back.merged);
    EXPECT_EQ(Written(back), bytes);
}

TEST_F(SeamRecordTest, AnOldPairStaysActiveAndSkipsItsPerPointEntries)
{
    SeamLinePair* pair = MakePair();
    std::string bytes;
    for (const SeamLine* line : { &pair->firstSeamLine, &pair->secondSeamLine }) {
        RecordFile out("");
        ASSERT_TRUE(line->ParametricLine::WriteBinary(out.file));
        bytes += out.Written();
        AppendI32(bytes, 2);
        AppendI32(bytes, 10);
        AppendI32(bytes, 11);
    }
    AppendI32(bytes, 7);     // exchange id
    AppendI32(bytes, -1);    // not merged
    AppendI32(bytes, 1);     // one old entry
    AppendF32(bytes, 3.0f);  // BKScale
    AppendF32(bytes, 0.25f); // FoldAngle
    bytes += std::string(24, '\0');
    AppendI32(bytes, 1); // one spring
    AppendI32(bytes, 99);
    RecordFile in(bytes);
    SeamLinePair back;
    back.active = false;
    ASSERT_TRUE(back.Read(in.file, 74, patterns, 0));
    EXPECT_TRUE(back.active);
    EXPECT_FALSE(back.merged);
    EXPECT_EQ(back.BKScale, 3.0f);
    EXPECT_EQ(back.sewingSpringIndices, std::vector<int32_t>({ 99 }));
    EXPECT_EQ(back.sewingLineType, 0);
    EXPECT_EQ(in.Position(), long(bytes.size()));
}

TEST_F(SeamRecordTest, FourPairsShowTheirProgressAndAnAddedGarmentNamesItsOwnPieces)
{
    SeamLinePairList pairs;
    for (int i = 0; i < 4; ++i)
        pairs.push_back(MakePair());
    RecordFile out("");
    ASSERT_TRUE(pairs.WriteBinary(out.file));
    pairs.clear();

    // The garment is added to one that already holds a piece: stored index 0 is now 1.
    patterns.insert(patterns.begin(), new Pattern({ { 0, 0 }, { 5, 0 }, { 5, 5 } }));
    patterns.UpdateIndices();

    g_progress.clear();
    const auto saved = SeamLinePairList::progressSink;
    SeamLinePairList::progressSink = RecordProgress;
    RecordFile in(out.Written());
    const bool ok = read.Read(in.file, kGarmentFileVersion, patterns, 1);
    SeamLinePairList::progressSink = saved;
    ASSERT_TRUE(ok);
    ASSERT_EQ(read.size(), 4u);
    EXPECT_TRUE(read.prepared);
    EXPECT_EQ(read[0]->firstSeamLine.shape, first);
    EXPECT_EQ(read[3]->secondSeamLine.shape, second);
    EXPECT_EQ(library.seamLinePairList.size(), 4u);
    EXPECT_EQ(read[0]->referCount, 1u);
    const std::vector<std::pair<QString, int>> expected = {
        { "Loading Seam Lines ...", 25 }, { "Loading Seam Lines ...", 50 },
        { "Loading Seam Lines ...", 75 }, { "Loading Seam Lines ...", 100 } };
    EXPECT_EQ(g_progress, expected);
}

TEST_F(SeamRecordTest, AnEmptySewingRecordIsPreparedAndADamagedOneChangesNothing)
{
    std::string empty;
    AppendI32(empty, 0);
    RecordFile in(empty);
    ASSERT_TRUE(read.Read(in.file, kGarmentFileVersion, patterns, 0));
    EXPECT_TRUE(read.prepared);
    EXPECT_TRUE(read.empty());

    SeamLinePairList pairs;
    pairs.push_back(MakePair());
    pairs.push_back(MakePair());
    RecordFile out("");
    ASSERT_TRUE(pairs.WriteBinary(out.file));
    pairs.clear();
    std::string bytes = out.Written();
    // The second pair's first seam line names a piece that is not there.
    const size_t secondPair = 4 + Written(*made[0]).size();
    bytes[secondPair + 4] = 9;
    SeamLinePairList broken;
    RecordFile damaged(bytes);
    EXPECT_FALSE(broken.Read(damaged.file, kGarmentFileVersion, patterns, 0));
    EXPECT_TRUE(broken.empty());
    EXPECT_FALSE(broken.prepared);
    EXPECT_TRUE(library.seamLinePairList.empty());
}

TEST_F(SeamRecordTest, OldTextSewingRecordsAreReadWithoutProgress)
{
    const std::string text = "SeamLinePairCount 1\nSeamLinePair[0]\n0 "
                             "1 0 0.5 0.5 0.5 1 1 0.0 1.0 1 \nMeshPointCount: 2\n1 2 \n"
                             "1 1 0.5 0.5 0.5 3 3 1.0 0.0 1 \nMeshPointCount: 2\n3 4 \n"
                             "\n0 0 0 -1 2.0 0.5 \nDistanceCount: 1\n0.5 \n";
    g_progress.clear();
    const auto saved = SeamLinePairList::progressSink;
    SeamLinePairList::progressSink = RecordProgress;
    RecordFile in(text);
    const bool ok = read.Read(in.file, 40, patterns, 0);
    SeamLinePairList::progressSink = saved;
    ASSERT_TRUE(ok);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_FALSE(read.prepared);
    EXPECT_TRUE(g_progress.empty());
    // Direction flag 0 reverses the second seam line.
    EXPECT_FALSE(read[0]->secondSeamLine.forward);
    EXPECT_EQ(read[0]->secondSeamLine.startParameter, 0.0f);
    EXPECT_EQ(read[0]->BKScale, 2.0f);
}

} // namespace
} // namespace Tessaly::Test
