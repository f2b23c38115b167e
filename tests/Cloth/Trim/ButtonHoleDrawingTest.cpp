#include "Cloth/Trim/ButtonBase.h"

#include "Ingredient/Library.h"
#include "PatternEditor/CurvedPattern.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/MarkDrawing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace Tessaly::Test {
namespace {

// A hole across the middle of a piece that covers the 32 x 32 frame: its slit runs along y = 16
// from x = 4 to x = 28, its ends are the lines x = 4 and x = 28 from y = 13 to y = 19.
class ButtonHoleDrawingTest : public MarkDrawingTest
{
protected:
    void SetUp() override
    {
        MarkDrawingTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TheLibrary().root.AddChild(&editor);
    }
    void TearDown() override
    {
        hole.reset();
        editor.patterns.clear();
        editor.DetachFromParent();
        MarkDrawingTest::TearDown();
    }

    template<class Kind> Kind& AddPiece()
    {
        auto piece = std::make_unique<Kind>();
        static_cast<Mesh2D&>(*piece).positions = { { 0, 0 }, { 32, 0 }, { 32, 32 }, { 0, 32 } };
        static_cast<Mesh2D&>(*piece).vertexCount = 4;
        piece->triangles = { 0, 1, 2, 0, 2, 3 };
        static_cast<Mesh2D&>(*piece).triangleCount = 2;
        Kind& raw = *piece;
        editor.patterns.push_back(&raw);
        pieces.push_back(std::move(piece));
        return raw;
    }

    ButtonHole& AddHole(Pattern& piece)
    {
        hole = std::make_unique<ButtonHole>();
        EXPECT_TRUE(hole->CreateFromIndexedPoints({ { 4, 13 }, { 28, 13 }, { 28, 19 }, { 4, 19 } }, { 0, 0, 0, 0 },
                                                  nullptr, true, false, false));
        ButtonPointEntry entry;
        entry.point.pattern = &piece;
        entry.point.triangleIndex = 0;
        hole->ButtonBase::points = { entry };
        hole->UpdatePlacement();
        return *hole;
    }

    static void ExpectPixelNear(const std::array<int, 3>& pixel, const std::array<int, 3>& expected)
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(pixel[size_t(c)] - expected[size_t(c)]), 2) << "channel " << c;
    }

    PatternEditor editor;
    std::vector<std::unique_ptr<Pattern>> pieces;
    std::unique_ptr<ButtonHole> hole;
};

TEST_F(ButtonHoleDrawingTest, APlacedHoleDrawsItsSlitEndsAndLockPoint)
{
    Pattern& piece = AddPiece<Pattern>();
    AddHole(piece);
    ASSERT_TRUE(hole->IsHolePlaced());
    hole->Draw2D();
    // "ButtonHoleTopmostColor" on the slit and the ends, "ButtonHoleLockPositionColor" at 50 %.
    ExpectPixelNear(Pixel(10, 15), { 135, 135, 135 });
    ExpectPixelNear(Pixel(4, 18), { 135, 135, 135 });
    ExpectPixelNear(Pixel(16, 15), { 0, 255, 0 });
    ExpectPixelNear(Pixel(10, 10), { 0, 0, 0 });
    ExpectStateRestored();
}

TEST_F(ButtonHoleDrawingTest, AHoleOnAButtonOrNotPlacedDrawsNothing)
{
    const auto drawsNothing = [&] {
        glClear(GL_COLOR_BUFFER_BIT);
        hole->Draw2D();
        ExpectPixelNear(Pixel(10, 15), { 0, 0, 0 });
        ExpectPixelNear(Pixel(16, 15), { 0, 0, 0 });
        ExpectStateRestored();
    };
    CurvedPattern& button = AddPiece<CurvedPattern>();
    AddHole(button);
    drawsNothing();

    Pattern& piece = AddPiece<Pattern>();
    AddHole(piece);
    hole->ButtonBase::points[0].point.triangleIndex = 2;
    drawsNothing();
}

} // namespace
} // namespace Tessaly::Test
