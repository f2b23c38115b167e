#include "PatternEditor/Editor2D.h"
#include "Support/PatternFixture.h"

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

class PatternPageAccessorsTest : public Test::PatternFixture
{
protected:
    Pattern piece { std::vector<Vector2> { { 0, 0 }, { 100, 0 }, { 100, 50 }, { 0, 50 } } };
};

TEST_F(PatternPageAccessorsTest, TheOrientationSliderRunsFromZeroToThreeSixtyForMinusToPlusHalfATurn)
{
    struct Case
    {
        float orientation;
        int32_t shown;
    };
    for (const Case& c : { Case { 0.0f, 180 }, Case { -180.0f, 0 }, Case { 179.6f, 359 }, Case { -0.7f, 180 } }) {
        piece.arrangement.orientation = c.orientation;
        EXPECT_EQ(piece.GetArrangementOrientationPageValue(), c.shown) << c.orientation;
    }
    piece.Draped = true;
    piece.SetArrangementOrientationPageValue(270.0f);
    EXPECT_FLOAT_EQ(piece.arrangement.orientation, 90.0f);
    EXPECT_FALSE(piece.Draped);

    piece.Draped = true;
    piece.SetArrangementOffset(12.5f);
    EXPECT_FLOAT_EQ(piece.arrangement.offset, 12.5f);
    EXPECT_FALSE(piece.Draped);
}

TEST_F(PatternPageAccessorsTest, TheGrainDirectionIsStoredInRangeAndShownAsTypedOnTheEditorsHandle)
{
    EXPECT_EQ(piece.SetGrainDirection(-30.0f), nullptr);
    EXPECT_FLOAT_EQ(piece.GetGrainDirection(), 330.0f);

    PatternEditor editor;
    library.root.AddChild(&editor);
    EXPECT_EQ(piece.SetGrainDirection(-45.0f), &editor);
    EXPECT_FLOAT_EQ(editor.lastGrainAngle, -45.0f);
    EXPECT_FLOAT_EQ(piece.GetGrainDirection(), 315.0f);
    library.root.RemoveChild(&editor);
}

} // namespace
