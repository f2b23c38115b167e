#include "Common/VectorMath.h"
#include "PatternEditor/Memo.h"
#include "PatternEditor/Segment.h"
#include "Support/PatternFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tessaly;

namespace {
class PatternUpkeepTest : public Tessaly::Test::PatternFixture
{
};
} // namespace

TEST_F(PatternUpkeepTest, SegmentsMustRunForwardOnThePieceAndOnEveryInternalShape)
{
    const struct
    {
        const char* name;
        float pieceSegments[2][2];
        float innerSegment[2];
        bool ordered;
    } cases[] = {
        { "all in order", { { 0.0f, 0.5f }, { 0.5f, 1.0f } }, { 0.1f, 0.9f }, true },
        { "a segment that ends before it starts", { { 0.0f, 0.5f }, { 0.7f, 0.6f } }, { 0.1f, 0.9f }, false },
        { "a segment starting before the previous one", { { 0.5f, 0.7f }, { 0.2f, 0.9f } }, { 0.1f, 0.9f }, false },
        { "an internal shape out of order", { { 0.0f, 0.5f }, { 0.5f, 1.0f } }, { 0.9f, 0.1f }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pattern piece(Vector2 { 0, 0 }, 10, 10, 0);
        auto* inner = new Shape2D();
        piece.allInternalShapes.push_back(inner);
        piece.allInternalShapes.owns = true;
        piece.internalShapes.push_back(inner);
        piece.segments.Clear(true);
        for (const auto& range : c.pieceSegments)
            piece.segments.push_back(new Segment(range[0], range[1], nullptr, true, &piece, &piece));
        inner->segments.push_back(new Segment(c.innerSegment[0], c.innerSegment[1], nullptr, true, &piece, inner));
        EXPECT_EQ(piece.AreSegmentsOrdered(), c.ordered);
    }
}

TEST_F(PatternUpkeepTest, MemoIsAppendedAndAttachedToThePiece)
{
    Pattern piece(Vector2 { 0, 0 }, 10, 10, 0);
    Memo* memo = piece.AddMemo("hem here", Vector2 { 1, 2 });
    ASSERT_EQ(piece.memos.size(), 1u);
    EXPECT_EQ(piece.memos[0], memo);
    EXPECT_EQ(memo->ownerPattern, &piece);
}

TEST_F(PatternUpkeepTest, TurningAboutTheOriginKeepsTheOriginWhereItIs)
{
    Pattern piece(Vector2 { 0, 0 }, 10, 10, 0);
    piece.localMatrix.m[6] = 30.0f;
    piece.localMatrix.m[7] = 40.0f;
    piece.RotateAboutOrigin(90.0f);
    const Matrix3 world = piece.GetWorldMatrix();
    EXPECT_NEAR(world.m[6], 30.0f, 1e-4f);
    EXPECT_NEAR(world.m[7], 40.0f, 1e-4f);
    const Vector2 turned = TransformPoint2D(world, Vector2 { 1, 0 });
    EXPECT_NEAR(turned.x, 30.0f, 1e-4f);
    EXPECT_NEAR(turned.y, 41.0f, 1e-4f);
}
