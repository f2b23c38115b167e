#include "PatternEditor/Pattern.h"

#include "PatternEditor/Line.h"
#include "PatternFixture.h"

#include <gtest/gtest.h>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

using PatternRecordTest = PatternFixture;

TEST_F(PatternRecordTest, NotchesAttachToTheNearestOutlineLineWithinFive)
{
    Pattern piece(std::vector<Vector2> { { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } });
    // (30, 2) is nearest the bottom line, (98, 40) the right one; (50, 25) is too far from all.
    piece.AttachNotchesAtPositions({ { 30, 2 }, { 50, 25 }, { 98, 40 } }, piece.lines);
    ASSERT_EQ(piece.lines[0]->notches.size(), 1u);
    EXPECT_NEAR(piece.lines[0]->notches[0].parameter, 0.3f, 1e-4f);
    EXPECT_EQ(piece.lines[0]->notches[0].owner, piece.lines[0]);
    ASSERT_EQ(piece.lines[1]->notches.size(), 1u);
    EXPECT_NEAR(piece.lines[1]->notches[0].parameter, 0.8f, 1e-4f);
    EXPECT_TRUE(piece.lines[2]->notches.empty());
    EXPECT_TRUE(piece.lines[3]->notches.empty());
}

} // namespace
