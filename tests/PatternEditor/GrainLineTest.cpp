#include "PatternEditor/GrainLine.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Notch.h"

#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "Support/MarkDrawing.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

void ExpectAt(const Vector3& p, float x, float y)
{
    EXPECT_NEAR(p.x, x, 1e-4f);
    EXPECT_NEAR(p.y, y, 1e-4f);
    EXPECT_EQ(p.z, 0.0f);
}

TEST(GrainLineTest, NewGrainLineIsVisibleTypeThirtySevenAndEmpty)
{
    const GrainLine line;
    EXPECT_EQ(line.type, 37);
    EXPECT_EQ(line.isVisible, 1);
    EXPECT_EQ(line.length, 0.0f);
    EXPECT_FALSE(line.mirrored);
}

TEST(GrainLineTest, ArrowOfLengthZeroCollapsesToItsCentre)
{
    GrainLine line;
    line.centre = { 12.0f, -3.0f };
    line.Update(33.0f);
    for (const Vector3* p : { &line.p1, &line.p2, &line.p3, &line.p4 })
        ExpectAt(*p, 12.0f, -3.0f);
}

TEST(GrainLineTest, UnturnedArrowRunsAlongTheYAxisWithBarbsOnOppositeSides)
{
    GrainLine line;
    line.centre = { 10.0f, 20.0f };
    line.length = 100.0f;
    line.Update(0.0f);
    // h = 40, l = 12, m = 6
    ExpectAt(line.p1, 10.0f, 60.0f);
    ExpectAt(line.p2, 10.0f, -20.0f);
    ExpectAt(line.p3, 4.0f, 48.0f);
    ExpectAt(line.p4, 16.0f, -8.0f);
}

TEST(GrainLineTest, QuarterTurnPutsTheShaftTipLeftOfTheCentre)
{
    GrainLine line;
    line.length = 100.0f;
    line.Update(90.0f);
    ExpectAt(line.p1, -40.0f, 0.0f);
    ExpectAt(line.p2, 40.0f, 0.0f);
    ExpectAt(line.p3, -28.0f, -6.0f);
    ExpectAt(line.p4, 28.0f, 6.0f);
}

class NotchTest : public ::testing::Test
{
protected:
    std::unique_ptr<Point> a = std::make_unique<Point>(Vector2 { 0.0f, 0.0f }, false, 0);
    std::unique_ptr<Point> b = std::make_unique<Point>(Vector2 { 10.0f, 0.0f }, false, 0);
};

TEST_F(NotchTest, TickStandsAcrossAStraightLineAtEitherEnd)
{
    Line line(a.get(), b.get());
    line.UpdateSamples();
    for (const float t : { 0.0f, 0.5f, 1.0f }) {
        const Notch notch(&line, t);
        float x = 0.0f;
        float y = 0.0f;
        notch.GetTickDirection(x, y);
        EXPECT_NEAR(std::fabs(y), 1.0f, 1e-6f) << t;
        EXPECT_NEAR(x, 0.0f, 1e-6f) << t;
    }
}

TEST_F(NotchTest, TickWithoutADirectionOrOwnerStandsAlongY)
{
    // The end of a curved line: its reference sample is the notch point itself.
    Line curved(a.get(), b.get(), { Vector2 { 5.0f, 5.0f } }, Line::CubicCurve, {}, {});
    curved.UpdateSamples();
    for (const Notch& notch : { Notch(&curved, 1.0f), Notch(nullptr, 0.3f) }) {
        float x = 1.0f;
        float y = 0.0f;
        notch.GetTickDirection(x, y);
        EXPECT_EQ(x, 0.0f);
        EXPECT_EQ(y, 1.0f);
    }
}

using Pixel3 = std::array<int, 3>;

class GrainLineDrawingTest : public Tessaly::Test::MarkDrawingTest
{
};

TEST_F(GrainLineDrawingTest, ShaftTakesTheInnerColourAndTheEditToolAddsTheOuterStroke)
{
    GrainLine line;
    line.centre = { 16.5f, 16.5f };
    line.length = 40.0f;
    line.Update(0.0f);

    line.isVisible = 0;
    line.Draw(false);
    EXPECT_EQ(Pixel(16, 20), (Pixel3 { 0, 0, 0 }));

    line.isVisible = 1;
    line.Draw(false);
    ExpectStateRestored();
    EXPECT_EQ(Pixel(16, 20), (Pixel3 { 200, 200, 200 }));
    EXPECT_EQ(Pixel(17, 20), (Pixel3 { 0, 0, 0 }));

    PatternEditor editor;
    editor.toolMode = 39;
    TheLibrary().root.AddChild(&editor);
    line.Draw(true);
    EXPECT_EQ(Pixel(17, 20), (Pixel3 { 0, 0, 0 }));
    line.Draw(false);
    TheLibrary().root.RemoveChild(&editor);
    ExpectStateRestored();
    EXPECT_EQ(Pixel(16, 20), (Pixel3 { 200, 200, 200 }));
    EXPECT_EQ(Pixel(17, 20), (Pixel3 { 100, 100, 100 }));
}

TEST_F(GrainLineDrawingTest, NotchIsARedTickAcrossItsLine)
{
    Point a(Vector2 { 4.5f, 16.5f }, false, 0);
    Point b(Vector2 { 28.5f, 16.5f }, false, 0);
    Line line(&a, &b);
    line.UpdateSamples();
    const Notch notch(&line, 0.5f);
    notch.Draw(4.0f);
    ExpectStateRestored();
    EXPECT_EQ(Pixel(16, 19), (Pixel3 { 255, 0, 0 }));
    EXPECT_EQ(Pixel(16, 13), (Pixel3 { 255, 0, 0 }));
    EXPECT_EQ(Pixel(16, 22), (Pixel3 { 0, 0, 0 }));
    EXPECT_EQ(Pixel(12, 16), (Pixel3 { 0, 0, 0 }));
}

} // namespace
