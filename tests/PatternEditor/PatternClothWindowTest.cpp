#include "Support/GridMesh.h"
#include "Support/PatternFixture.h"

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

// The 3 x 3 grid over (0, 0)-(20, 20) in the plane z = 0, looked at from above.
class PatternClothWindowTest : public Test::PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        pattern = std::make_unique<Pattern>(std::vector<Vector2> { { 0, 0 }, { 20, 0 }, { 20, 20 }, { 0, 20 } });
        Tessaly::Test::GiveGridMesh(*pattern);
        library.current3DTool = 14;
    }

    bool PickedAt(float x, float y)
    {
        return pattern->IsPickedVertexInClothWindow({ x, y, 50.0f }, { 0.0f, 0.0f, -1.0f });
    }

    std::unique_ptr<Pattern> pattern;
};

TEST_F(PatternClothWindowTest, TheVertexNearestTheHitDecidesWhetherThePickIsInTheSelection)
{
    struct Case
    {
        const char* name;
        float x;
        float y;
        bool expected;
    };
    // Selected: vertex 4 (10, 10) and vertex 8 (20, 20).
    const Case cases[] = {
        { "just off the selected centre vertex", 10.5f, 9.2f, true },
        { "near the selected far corner", 19.0f, 19.4f, true },
        { "inside a triangle, nearest an unselected corner", 12.0f, 1.0f, false },
        { "an unselected vertex", 0.4f, 0.3f, false },
        // A ray past the piece takes the nearest edge and its nearer end.
        { "past the piece beyond the selected corner", 35.0f, 35.0f, true },
        { "past the piece beyond an unselected corner", -30.0f, -30.0f, false },
    };
    pattern->clothWindowSelection = { 4, 8 };
    for (const unsigned tool : { 14u, 15u, 16u, 17u }) {
        library.current3DTool = tool;
        for (const Case& c : cases)
            EXPECT_EQ(PickedAt(c.x, c.y), c.expected) << c.name << ", tool " << tool;
    }
}

TEST_F(PatternClothWindowTest, AnEmptySelectionHoldsNoPickedVertex)
{
    EXPECT_FALSE(PickedAt(10.0f, 10.0f));
    pattern->clothWindowSelection = { 4 };
    EXPECT_TRUE(PickedAt(10.0f, 10.0f));
    pattern->ResetPickState();
    EXPECT_FALSE(PickedAt(10.0f, 10.0f));
}

} // namespace
