// Stretches of outlines: their place after normalising, the outline measures and the record.

#include "PatternEditor/ParametricLine.h"

#include "Common/GarmentFileVersion.h"
#include "SeamFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Tessaly::Test {
namespace {

class ParametricLineOnSquareTest : public SeamFixture
{
protected:
    void SetUp() override
    {
        SeamFixture::SetUp();
        square = AddSquare();
    }
    Line* L(int i) const { return square->lines[size_t(i)]; }
    // A line on the square from one outline fraction to another; quarter fractions land on corners.
    ParametricLine Between(float from, float to, bool forward)
    {
        ParametricLine line;
        float t0 = 0.0f;
        float t1 = 0.0f;
        Line* a = square->lines.FindLineAtParameter(from, t0);
        Line* b = square->lines.FindLineAtParameter(to, t1);
        line.Init(square, a, b, t0, t1, forward);
        return line;
    }

    Pattern* square = nullptr;
};

TEST_F(ParametricLineOnSquareTest, ForwardEndsOnCornersAreReferredToTheLineBetweenThem)
{
    ParametricLine line;
    line.Init(square, L(0), L(2), 1.0f, 0.0f, true);
    EXPECT_EQ(line.startLine, L(1));
    EXPECT_EQ(line.startParameter, 0.0f);
    EXPECT_EQ(line.endLine, L(1));
    EXPECT_EQ(line.endParameter, 1.0f);

    ParametricLine backward;
    backward.Init(square, L(2), L(0), 0.0f, 1.0f, false);
    EXPECT_EQ(backward.startLine, L(1));
    EXPECT_EQ(backward.startParameter, 1.0f);
    EXPECT_EQ(backward.endLine, L(1));
    EXPECT_EQ(backward.endParameter, 0.0f);
}

TEST_F(ParametricLineOnSquareTest, EndsOfAnOpenOutlineStayWhereTheyAre)
{
    auto* open = new Pattern({ { 0, 0 }, { 10, 0 }, { 10, 10 } });
    patterns.push_back(open);
    // Two lines, not closing back.
    open->lines.pop_back();
    open->lines.UpdateParameters(open->GetWorldMatrix());
    ASSERT_FALSE(open->lines.IsClosed());
    Line* last = open->lines.back();
    Line* first = open->lines.front();
    ParametricLine line;
    line.Init(open, last, first, 1.0f, 0.0f, true);
    EXPECT_EQ(line.startLine, last);
    EXPECT_EQ(line.startParameter, 1.0f);
    EXPECT_EQ(line.endLine, first);
    EXPECT_EQ(line.endParameter, 0.0f);
}

TEST_F(ParametricLineOnSquareTest, ParametersWithinAThousandthOfAnEndSnapToIt)
{
    struct Case
    {
        float given;
        float expected;
    };
    const Case cases[] = { { 0.0009f, 0.0f }, { 0.9991f, 1.0f }, { 0.002f, 0.002f }, { 0.998f, 0.998f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // The start runs forward and the end backward from line 1, so a snapped end stays on line 1.
        ParametricLine line;
        line.Init(square, L(1), L(1), c.given < 0.5f ? c.given : 0.0f, c.given < 0.5f ? 1.0f : c.given, true);
        EXPECT_EQ(line.startLine, L(1));
        EXPECT_EQ(line.endLine, L(1));
        EXPECT_EQ(c.given < 0.5f ? line.startParameter : line.endParameter, c.expected);
    }
}

TEST_F(ParametricLineOnSquareTest, OutlineFractionAtWrapsPastTheOutlineStartButKeepsExactlyOne)
{
    const ParametricLine forward = Between(0.75f, 0.25f, true);
    EXPECT_FLOAT_EQ(forward.GetStartFraction(), 0.75f);
    EXPECT_FLOAT_EQ(forward.GetEndFraction(), 0.25f);
    EXPECT_FLOAT_EQ(forward.OutlineFractionAt(0.75f), 0.125f);
    EXPECT_EQ(forward.OutlineFractionAt(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(forward.OutlineFractionAt(0.0f), 0.75f);
    EXPECT_FLOAT_EQ(forward.OutlineFractionAt(1.0f), 0.25f);

    const ParametricLine backward = Between(0.25f, 0.75f, false);
    EXPECT_FLOAT_EQ(backward.OutlineFractionAt(0.75f), 0.875f);
}

TEST_F(ParametricLineOnSquareTest, SpansFollowTheDirectionAndTheLoopFlag)
{
    EXPECT_FLOAT_EQ(Between(0.75f, 0.5f, true).GetParameterSpan(), 0.75f);
    EXPECT_FLOAT_EQ(Between(0.75f, 0.5f, false).GetParameterSpan(), 0.25f);
    EXPECT_FLOAT_EQ(Between(0.75f, 0.5f, true).GetLength(), 30.0f);

    ParametricLine loop = Between(0.5f, 0.5f, true);
    EXPECT_TRUE(loop.IsValid());
    EXPECT_TRUE(loop.IsFullLoop());
    EXPECT_EQ(loop.GetParameterSpan(), 1.0f);
    loop.fullLoop = false;
    EXPECT_FALSE(loop.IsValid());
    EXPECT_EQ(loop.GetParameterSpan(), 0.0f);
    EXPECT_EQ(loop.GetLength(), 0.0f);

    const ParametricLine nowhere;
    EXPECT_FALSE(nowhere.IsValid());
    EXPECT_EQ(nowhere.GetLength(), 0.0f);
}

TEST_F(ParametricLineOnSquareTest, InclusiveContainsTriesTheOutlineStartAsItsEndOnAClosedOutline)
{
    const ParametricLine line = Between(0.75f, 1.0f, true);
    EXPECT_TRUE(line.ContainsFraction(0.0f, true));
    EXPECT_FALSE(line.ContainsFraction(0.0f, false));
    EXPECT_TRUE(line.ContainsFraction(0.8f, false));
    EXPECT_FALSE(line.ContainsFraction(0.5f, true));
    // The backward line between the same points holds the rest.
    const ParametricLine back = Between(0.75f, 0.25f, false);
    EXPECT_TRUE(back.ContainsFraction(0.5f, false));
    EXPECT_FALSE(back.ContainsFraction(0.9f, false));
}

TEST_F(ParametricLineOnSquareTest, ShiftingAnEndPastTheOutlineEndWrapsOnlyOnAClosedOutline)
{
    ParametricLine line = Between(0.25f, 0.875f, true);
    line.ShiftEnds(false, true, 0.25f);
    EXPECT_NEAR(line.GetEndFraction(), 0.125f, 1e-6f);
    EXPECT_EQ(line.endLine, L(0));
}

TEST_F(ParametricLineOnSquareTest, AnEmptyNewLineBecomesAFullLoopOnlyAfterItsEndHasMoved)
{
    ParametricLine line = Between(0.5f, 0.5f, true);
    line.fullLoop = false;
    line.SetEnd(line.endLine, line.endParameter);
    EXPECT_FALSE(line.fullLoop);
    EXPECT_FALSE(line.IsValid());
    line.SetEnd(L(3), 0.5f);
    EXPECT_TRUE(line.fullLoop);
    line.SetEnd(L(2), 0.0f);
    EXPECT_TRUE(line.IsFullLoop());
}

TEST_F(ParametricLineOnSquareTest, EndFractionsAreCollectedOnlyFromTheLinesThatHoldThem)
{
    const ParametricLine line = Between(0.3f, 0.6f, true);
    std::vector<float> starts;
    std::vector<float> ends;
    line.CollectEndFractionsOnLine(L(3), starts, ends);
    EXPECT_TRUE(starts.empty());
    line.CollectEndFractionsOnLine(L(2), starts, ends);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], -1.0f);
    EXPECT_FLOAT_EQ(ends[0], 0.6f);
}

TEST_F(ParametricLineOnSquareTest, PickingPrefersTheStartThenTheEndThenTheStretch)
{
    const ParametricLine line = Between(0.0f, 0.5f, true);
    EXPECT_EQ(line.PickPart({ 0.1f, 0.0f }, 0.0f, 0.5f), 1);
    EXPECT_EQ(line.PickPart({ 10.0f, 10.2f }, 0.5f, 0.5f), 2);
    EXPECT_EQ(line.PickPart({ 10.0f, 5.0f }, 0.375f, 0.5f), 3);
    EXPECT_EQ(line.PickPart({ 0.0f, 5.0f }, 0.875f, 0.5f), 0);
}

TEST_F(ParametricLineOnSquareTest, RecordsRoundTripByteForByteOnPiecesAndInternalShapes)
{
    AddSquare(20.0f, 30.0f);
    Pattern* second = patterns[1];
    Shape2D* inner = AddInnerTriangle(second);

    ParametricLine onPiece;
    onPiece.Init(second, second->lines[3], second->lines[1], 0.25f, 0.5f, false);
    onPiece.color[1] = 0.5f;
    ParametricLine onInner;
    onInner.Init(inner, inner->lines[0], inner->lines[2], 0.2f, 0.7f, true);

    for (const ParametricLine* line : { &onPiece, &onInner }) {
        const std::string bytes = Written(*line);
        const bool internal = line == &onInner;
        EXPECT_EQ(bytes.size(), size_t(internal ? ParametricLine::kInternalRecordSize : ParametricLine::kRecordSize));
        RecordFile in(bytes);
        ParametricLine read;
        ASSERT_TRUE(read.Read(in.file, kGarmentFileVersion, patterns, 0));
        EXPECT_EQ(read.shape, line->shape);
        EXPECT_EQ(read.startLine, line->startLine);
        EXPECT_EQ(read.endParameter, line->endParameter);
        EXPECT_EQ(Written(read), bytes);
    }
}

TEST_F(ParametricLineOnSquareTest, APatternIndexBaseNamesThePiecesOfAnAddedGarment)
{
    Pattern* added = AddSquare(20.0f, 30.0f);
    ParametricLine line;
    line.Init(square, L(0), L(1), 0.5f, 0.5f, true);
    const std::string bytes = Written(line);
    RecordFile in(bytes);
    ParametricLine read;
    ASSERT_TRUE(read.Read(in.file, kGarmentFileVersion, patterns, 1));
    EXPECT_EQ(read.shape, added);
    EXPECT_EQ(read.startLine, added->lines[0]);
}

TEST_F(ParametricLineOnSquareTest, DamagedRecordsFailAndLeaveTheLineEmpty)
{
    ParametricLine line;
    line.Init(square, L(0), L(1), 0.5f, 0.5f, true);
    const std::string good = Written(line);
    std::string badLine = good;
    badLine.replace(20, 4, std::string("\x07\0\0\0", 4));
    std::string badPattern = good;
    badPattern.replace(4, 4, std::string("\x05\0\0\0", 4));
    std::string badPath = good;
    badPath.replace(0, 4, std::string("\0\0\0\0", 4));
    const std::pair<const char*, std::string> cases[] = {
        { "truncated", good.substr(0, good.size() - 1) },
        { "line index past the outline", badLine },
        { "pattern index past the list", badPattern },
        { "empty path", badPath },
        { "empty", std::string() },
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        RecordFile in(bytes);
        ParametricLine read;
        EXPECT_FALSE(read.Read(in.file, kGarmentFileVersion, patterns, 0));
        EXPECT_EQ(read.shape, nullptr);
        EXPECT_EQ(read.startLine, nullptr);
    }
}

TEST_F(ParametricLineOnSquareTest, OldTextRecordsReadTheirColourFromVersionThirteen)
{
    const float defaultGreen = ParametricLine().color[1];
    {
        RecordFile in("1 0 2 3 0.25 0.75 0 ");
        ParametricLine read;
        ASSERT_TRUE(read.Read(in.file, 12, patterns, 0));
        EXPECT_EQ(read.color[1], defaultGreen);
        EXPECT_EQ(read.startLine, L(2));
        EXPECT_EQ(read.endLine, L(3));
        EXPECT_FALSE(read.forward);
    }
    {
        RecordFile in("1 0 0.1 0.2 0.3 2 3 0.25 0.75 5 ");
        ParametricLine read;
        ASSERT_TRUE(read.Read(in.file, 13, patterns, 0));
        EXPECT_FLOAT_EQ(read.color[1], 0.2f);
        EXPECT_TRUE(read.forward);
        EXPECT_EQ(read.endParameter, 0.75f);
    }
}

TEST_F(ParametricLineOnSquareTest, ReadingOntoAShapeSkipsTheStoredPath)
{
    Pattern* other = AddSquare(20.0f, 30.0f);
    ParametricLine line;
    line.Init(square, L(2), L(3), 0.5f, 0.25f, true);
    RecordFile in(Written(line));
    ParametricLine read;
    ASSERT_TRUE(read.ReadOnShape(in.file, kGarmentFileVersion, other));
    EXPECT_EQ(read.shape, other);
    EXPECT_EQ(read.startLine, other->lines[2]);
}

TEST_F(ParametricLineOnSquareTest, CopiesLandOnTheSameLinesOfTheMatchingPiece)
{
    Pattern* copy = AddSquare(20.0f, 30.0f);
    ParametricLine line;
    line.Init(square, L(2), L(3), 0.5f, 0.25f, false);
    ParametricLine onCopy;
    onCopy.CopyOntoPatterns({ square }, line, { copy });
    EXPECT_EQ(onCopy.shape, copy);
    EXPECT_EQ(onCopy.startLine, copy->lines[2]);
    EXPECT_EQ(onCopy.endLine, copy->lines[3]);
    EXPECT_FALSE(onCopy.forward);

    std::map<Line*, Line*> map;
    for (size_t i = 0; i < 4; ++i)
        map[square->lines[i]] = copy->lines[3 - i];
    std::unique_ptr<ParametricLine> mirrored(ParametricLine::CreateOnShape(line, map, copy, false));
    ASSERT_TRUE(mirrored);
    EXPECT_EQ(mirrored->startLine, copy->lines[1]);
    EXPECT_FLOAT_EQ(mirrored->startParameter, 0.5f);
    EXPECT_TRUE(mirrored->forward);
    EXPECT_EQ(ParametricLine::CreateOnShape(line, {}, copy, true), nullptr);
}

} // namespace
} // namespace Tessaly::Test
