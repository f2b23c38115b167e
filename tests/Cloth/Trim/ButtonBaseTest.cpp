#include "Cloth/Trim/ButtonBase.h"

#include "Support/GarmentRecordTestFile.h"
#include "TrimFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace Tessaly::Test {
namespace {

constexpr unsigned kCurrent = 273;

void PutNegativeCount(std::string& bytes, size_t at)
{
    std::string field;
    AppendU32(field, uint32_t(-1));
    bytes.replace(at, 4, field);
}

class ButtonBaseTest : public TrimFixture
{
protected:
    static std::string Written(const ButtonBase& button)
    {
        RecordFile out("");
        EXPECT_TRUE(button.WriteBinary(out.file));
        return out.Written();
    }
};

TEST_F(ButtonBaseTest, RecordHoldsTheLiveEntriesOnlyAt121BytesEach)
{
    Pattern* front = AddPiece();
    Pattern* back = AddPiece(20.0f);
    Pattern gone;
    const struct
    {
        std::vector<Pattern*> patterns;
        size_t liveCount;
    } cases[] = {
        { {}, 0 },
        { { front, back }, 2 },
        // A point whose pattern left the editor is not written.
        { { front, &gone, back }, 2 },
    };
    for (const auto& c : cases) {
        ButtonBase button;
        for (Pattern* pattern : c.patterns)
            button.points.push_back(Entry(pattern, 1, 2.0f, 3.0f));
        const std::string bytes = Written(button);
        EXPECT_EQ(bytes.size(), 4 + 1 + 1 + 4 + 4 + c.liveCount * 121) << c.patterns.size();
    }
}

TEST_F(ButtonBaseTest, RecordReadsBackUnboundWithThePatternIndicesMovedByTheOffset)
{
    AddPiece();
    Pattern* second = AddPiece(20.0f);
    ButtonBase button;
    button.label = QStringLiteral("Cuff");
    button.fastened = true;
    button.undoPlacement = false;
    button.angle = 45.5f;
    button.points = { Entry(second, 1, 2.0f, 3.0f, 1), Entry(editor.patterns[0], 0, 4.0f, 5.0f) };
    const std::string bytes = Written(button);

    RecordFile in(bytes);
    ButtonBase read;
    ASSERT_TRUE(read.ReadBinary(in.file, kCurrent, 3));
    EXPECT_EQ(in.Position(), long(bytes.size()));
    EXPECT_EQ(read.label, QStringLiteral("Cuff"));
    EXPECT_TRUE(read.fastened);
    EXPECT_FALSE(read.undoPlacement);
    EXPECT_FLOAT_EQ(read.angle, 45.5f);
    ASSERT_EQ(read.points.size(), 2u);
    const ButtonPointEntry& first = read.points[0];
    EXPECT_EQ(first.point.pattern, nullptr);
    EXPECT_EQ(first.patternIndex, 1u + 3u);
    EXPECT_EQ(first.point.triangleIndex, 1);
    EXPECT_FLOAT_EQ(first.point.localPosition.x, 2.0f);
    EXPECT_FLOAT_EQ(first.point.localPosition.y, 3.0f);
    EXPECT_FLOAT_EQ(first.point.barycentric[1], 0.5f);
    EXPECT_EQ(first.side, 1);
    EXPECT_TRUE(first.placed);
    EXPECT_EQ(read.points[1].patternIndex, 0u + 3u);

    // Bound to the editor's pieces, the entries are live again and write the same record.
    RecordFile again(bytes);
    ASSERT_TRUE(read.ReadBinary(again.file, kCurrent, 0));
    read.ResolveAfterLoad(kCurrent);
    EXPECT_EQ(read.points[0].point.pattern, second);
    EXPECT_EQ(Written(read), bytes);
}

TEST_F(ButtonBaseTest, RecordsBeforeVersion245HaveNoAngle)
{
    Pattern* piece = AddPiece();
    ButtonBase button;
    button.angle = 90.0f;
    button.points = { Entry(piece, 1, 2.0f, 3.0f) };
    std::string bytes = Written(button);
    // Empty label (4 bytes) and two flags, then the angle.
    bytes.erase(6, 4);

    RecordFile in(bytes);
    ButtonBase read;
    read.angle = 12.0f;
    ASSERT_TRUE(read.ReadBinary(in.file, 244, 0));
    EXPECT_EQ(in.Position(), long(bytes.size()));
    EXPECT_FLOAT_EQ(read.angle, 12.0f);
    ASSERT_EQ(read.points.size(), 1u);
    EXPECT_EQ(read.points[0].point.triangleIndex, 1);
}

TEST_F(ButtonBaseTest, ShortOrDamagedRecordFailsAndKeepsTheFields)
{
    Pattern* piece = AddPiece();
    ButtonBase button;
    button.label = QStringLiteral("Placket");
    button.points = { Entry(piece, 1, 2.0f, 3.0f), Entry(piece, 0, 1.0f, 1.0f) };
    const std::string bytes = Written(button);
    std::string negativeCount = bytes;
    // The entry count follows the label (4 + 7 bytes), the flags and the angle.
    PutNegativeCount(negativeCount, 4 + 7 + 2 + 4);
    std::vector<std::string> cases { negativeCount };
    for (size_t length = 0; length < bytes.size(); length += 7)
        cases.push_back(bytes.substr(0, length));
    cases.push_back(bytes.substr(0, bytes.size() - 1));
    for (const std::string& record : cases) {
        RecordFile in(record);
        ButtonBase read;
        read.label = QStringLiteral("kept");
        read.points = { Entry(piece, 0, 9.0f, 9.0f) };
        EXPECT_FALSE(read.ReadBinary(in.file, kCurrent, 0)) << record.size();
        EXPECT_EQ(read.label, QStringLiteral("kept"));
        ASSERT_EQ(read.points.size(), 1u);
        EXPECT_EQ(read.points[0].point.pattern, piece);
    }
}

TEST_F(ButtonBaseTest, PlacementCountsOnlyLiveEntriesAndNeedsAValidTriangleOnEach)
{
    Pattern* piece = AddPiece();
    Pattern gone;
    const struct
    {
        const char* what;
        std::vector<ButtonPointEntry> points;
        bool placed;
    } cases[] = {
        { "no entries", {}, false },
        { "one on a triangle", { Entry(piece, 1, 2, 3) }, true },
        { "first not in the editor", { Entry(&gone, 0, 2, 3), Entry(piece, 1, 2, 3) }, false },
        { "later not in the editor", { Entry(piece, 1, 2, 3), Entry(&gone, 7, 2, 3) }, true },
        { "triangle past the mesh", { Entry(piece, 0, 2, 3), Entry(piece, 2, 2, 3) }, false },
        { "no triangle", { Entry(piece, -1, 2, 3) }, false },
    };
    for (const auto& c : cases) {
        ButtonBase button;
        button.points = c.points;
        EXPECT_EQ(button.IsPlaced(), c.placed) << c.what;
    }
}

TEST_F(ButtonBaseTest, ResolvingAfterLoadDropsUnplacedEntriesAndBindsTheOthers)
{
    Pattern* first = AddPiece();
    Pattern* second = AddPiece(20.0f);
    ButtonBase button;
    button.points.resize(3);
    button.points[0].patternIndex = 1;
    button.points[1].placed = false;
    button.points[2].patternIndex = 0;
    button.ResolveAfterLoad(kCurrent);
    ASSERT_EQ(button.points.size(), 2u);
    EXPECT_EQ(button.points[0].point.pattern, second);
    EXPECT_EQ(button.points[1].point.pattern, first);
}

TEST_F(ButtonBaseTest, OnlyALiveEntryIsHighlighted)
{
    Pattern* piece = AddPiece();
    Pattern gone;
    ButtonBase button;
    button.points = { Entry(piece, 0, 1, 1), Entry(&gone, 0, 1, 1) };
    button.HighlightPoint(1);
    EXPECT_FALSE(button.points[1].highlighted);
    EXPECT_FALSE(button.IsAnyPointHighlighted());
    button.points[1].highlighted = true;
    // A highlighted entry on a deleted pattern does not count, but is still cleared.
    EXPECT_FALSE(button.IsAnyPointHighlighted());
    button.UnhighlightPoint(1);
    EXPECT_FALSE(button.points[1].highlighted);
    button.HighlightPoint(0);
    EXPECT_TRUE(button.IsAnyPointHighlighted());
    button.HighlightPoint(5);
}

} // namespace
} // namespace Tessaly::Test
