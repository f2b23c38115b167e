#include "PatternEditor/Shape2D.h"

#include "Common/ProgramMode.h"
#include "Dialog/ColorAndStyle.h"
#include "Ingredient/Library.h"
#include "MarkDrawing.h"
#include "PatternEditor/DummyShape2D.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/Point.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

using Rgb = std::array<int, 3>;

Rgb ToRgb(const float c[3])
{
    return { int(std::lround(c[0] * 255.0f)), int(std::lround(c[1] * 255.0f)), int(std::lround(c[2] * 255.0f)) };
}

void ExpectNear(const Rgb& pixel, const Rgb& expected)
{
    for (size_t c = 0; c < 3; ++c)
        EXPECT_LE(std::abs(pixel[c] - expected[c]), 2) << "channel " << c << ": " << pixel[c] << " vs " << expected[c];
}

const std::vector<Vector2> kSquare { { 4.5f, 5.25f }, { 27.5f, 5.25f }, { 27.5f, 27.5f }, { 4.5f, 27.5f } };

// A square outline over the 32 x 32 frame; the bottom line runs along pixel row 5.
class ShapeDrawingTest : public Test::MarkDrawingTest
{
protected:
    void TearDown() override
    {
        ProgramMode = 1;
        ColorAndStyle::SetDefaultStyle();
        MarkDrawingTest::TearDown();
    }

    static std::unique_ptr<Shape2D> MakeShape()
    {
        return std::make_unique<Shape2D>(kSquare, nullptr, true, false, false);
    }

    static void Draw(Shape2D& shape, int style, int flags = 0)
    {
        const float given[3] = { 0.0f, 0.0f, 1.0f };
        shape.DrawGL(style, flags, given);
    }

    // Lit pixels of row 5 between x = 8 and x = 23.
    int LitAlongTheBottom() const
    {
        int lit = 0;
        for (int x = 8; x < 24; ++x) {
            const Rgb p = Pixel(x, 5);
            lit += (p[0] + p[1] + p[2]) > 30 ? 1 : 0;
        }
        return lit;
    }
};

TEST_F(ShapeDrawingTest, LineStatesPickTheirColours)
{
    struct Case
    {
        const char* name;
        void (*prepare)(Shape2D& shape, Line& twin);
        Rgb expected;
    };
    const Case cases[] = {
        { "normal", [](Shape2D&, Line&) {}, ToRgb(ColorAndStyle::InternalShapeColor) },
        { "selected", [](Shape2D& s, Line&) { s.lines[0]->selected = true; }, ToRgb(ColorAndStyle::SelectedColor) },
        { "highlighted", [](Shape2D& s, Line&) { s.lines[0]->highlighted = true; },
          ToRgb(ColorAndStyle::SelectingColor) },
        { "both",
          [](Shape2D& s, Line&) {
              s.lines[0]->selected = true;
              s.lines[0]->highlighted = true;
          },
          ToRgb(ColorAndStyle::SelectedColor) },
        { "twin selected",
          [](Shape2D& s, Line& twin) {
              s.lines[0]->twin = &twin;
              twin.selected = true;
          },
          ToRgb(ColorAndStyle::SymmetricSelectedColor) },
        { "locked shape",
          [](Shape2D& s, Line&) {
              s.deactivated = true;
              s.lines[0]->selected = true;
          },
          { 128, 128, 128 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT);
        auto shape = MakeShape();
        Line twin;
        c.prepare(*shape, twin);
        Draw(*shape, 0);
        shape->lines[0]->twin = nullptr;
        ExpectNear(Pixel(16, 5), c.expected);
        ExpectStateRestored();
    }
}

TEST_F(ShapeDrawingTest, ALockedPatternIsLighterGreyThanOtherLockedShapes)
{
    Pattern pattern(kSquare);
    pattern.deactivated = true;
    pattern.lines[0]->selected = true;
    Draw(pattern, 0);
    ExpectNear(Pixel(16, 5), { 153, 153, 153 });
}

TEST_F(ShapeDrawingTest, APatternWithASelectedInternalShapeIsMarkedOnlyWhereTheStyleAsks)
{
    for (const int style : { 0, 12 }) {
        SCOPED_TRACE(style);
        glClear(GL_COLOR_BUFFER_BIT);
        Pattern pattern(kSquare);
        Shape2D inner({ { 10, 10 }, { 20, 10 } }, nullptr, false, false, false);
        inner.selected = true;
        pattern.internalShapes.push_back(&inner);
        Draw(pattern, style);
        pattern.internalShapes.clear();
        ExpectNear(Pixel(16, 5), style == 0 ? ToRgb(ColorAndStyle::SelectingColor) : ToRgb(pattern.colour));
        // Only the marked outline is two pixels wide.
        const Rgb below = Pixel(16, 4);
        EXPECT_EQ(below[0] + below[1] + below[2] > 30, style == 0);
    }
}

TEST_F(ShapeDrawingTest, OutlinePointsFollowTheFlagTheModeAndTheDummyKind)
{
    struct Case
    {
        int style;
        int mode;
        bool dummy;
        bool pointDrawn;
    };
    // A 6-pixel point on the corner (4.5, 5.25) reaches pixel (2, 3), which no line touches.
    for (const Case c : { Case { 0, 1, false, true }, Case { 0, 3, false, false }, Case { 7, 3, false, true },
                          Case { 0, 1, true, false } }) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " mode " << c.mode << " dummy " << c.dummy);
        glClear(GL_COLOR_BUFFER_BIT);
        ProgramMode = c.mode;
        auto shape = MakeShape();
        shape->isDummy = c.dummy;
        Draw(*shape, c.style, 0x4);
        const Rgb corner = Pixel(2, 3);
        EXPECT_EQ(corner[0] + corner[1] + corner[2] > 30, c.pointDrawn);
        EXPECT_GT(LitAlongTheBottom(), 12);
        ExpectStateRestored();
    }
}

TEST_F(ShapeDrawingTest, ADottedInternalLineLeavesGapsAndRestoresTheStipple)
{
    for (const int lineStyle : { 0, 1 }) {
        SCOPED_TRACE(lineStyle);
        glClear(GL_COLOR_BUFFER_BIT);
        auto shape = MakeShape();
        shape->SetLineStyle(lineStyle);
        shape->lineColour[0] = shape->lineColour[1] = shape->lineColour[2] = 1.0f;
        Draw(*shape, 7);
        // Four pixels on, four off.
        if (lineStyle == 1)
            EXPECT_NEAR(LitAlongTheBottom(), 8, 1);
        else
            EXPECT_EQ(LitAlongTheBottom(), 16);
        EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
        ExpectStateRestored();
    }
}

TEST_F(ShapeDrawingTest, AHiddenShapeDrawsNothing)
{
    auto shape = MakeShape();
    shape->drawEnabled = false;
    for (const int style : { 0, 7, 8, 15 })
        Draw(*shape, style, 0x4);
    EXPECT_EQ(LitAlongTheBottom(), 0);
    ExpectStateRestored();
}

TEST_F(ShapeDrawingTest, TheArrowHeadPointsAtItsTarget)
{
    const float white[3] = { 1.0f, 1.0f, 1.0f };
    DrawArrowHead({ 0.0f, 16.0f }, { 30.0f, 16.0f }, 12.0f, 10.0f, white);
    ExpectNear(Pixel(27, 16), { 255, 255, 255 });
    ExpectNear(Pixel(20, 16), { 255, 255, 255 });
    ExpectNear(Pixel(14, 16), { 0, 0, 0 });
    ExpectNear(Pixel(20, 24), { 0, 0, 0 });
}

TEST(ShapeKindColourTest, KindColoursComeFromTheAppearanceSettings)
{
    ColorAndStyle::PatternColor[0] = 0.1f;
    ColorAndStyle::DartColor[0] = 0.2f;
    ColorAndStyle::InternalShapeColor[0] = 0.3f;
    ColorAndStyle::BaseLineColor[0] = 0.4f;
    Shape2D shape(kSquare, nullptr, true, false, false);
    struct Case
    {
        int type;
        bool hole;
        float red;
    };
    for (const Case c :
         { Case { 15, false, 0.1f }, Case { 17, true, 0.2f }, Case { 17, false, 0.3f }, Case { 31, false, 0.4f } }) {
        shape.type = c.type;
        shape.isHole = c.hole;
        shape.ApplyKindColour();
        EXPECT_FLOAT_EQ(shape.colour[0], c.red) << c.type << " " << c.hole;
    }
    ColorAndStyle::SetDefaultStyle();
}

TEST(ShapeLengthUnitTest, LabelsAndLineWidthsFollowTheDisplayUnit)
{
    struct Case
    {
        unsigned unit;
        const char* label;
        float widthAfterHalf;
        float divisor;
    };
    // A width of 0.5 display units is kept only when it comes to at least one millimetre.
    for (const Case c : { Case { 0, "0.25", 500.0f, 1000.0f }, Case { 2, "10.00", 12.7f, 25.4f },
                          Case { 3, "25.40", 5.0f, 10.0f }, Case { 4, "254.00", 3.0f, 1.0f } }) {
        SCOPED_TRACE(c.unit);
        TheLibrary().lengthUnit = c.unit;
        EXPECT_EQ(FormatLengthLabel(254.0f), QString::fromLatin1(c.label));
        Shape2D shape(kSquare, nullptr, true, false, false);
        shape.lineWidth = 3.0f;
        shape.SetLineWidthInDisplayUnits(0.5f);
        EXPECT_FLOAT_EQ(shape.lineWidth, c.widthAfterHalf);
        EXPECT_FLOAT_EQ(shape.GetLineWidthInDisplayUnits() * c.divisor, shape.lineWidth);
    }
    TheLibrary().lengthUnit = 4;
}

TEST(ShapePaintTest, ThePainterDrawsTheOutlineAndLeavesHiddenShapesOut)
{
    for (const bool shown : { true, false }) {
        QImage image(32, 32, QImage::Format_RGB32);
        image.fill(Qt::black);
        Shape2D shape(kSquare, nullptr, true, false, false);
        shape.drawEnabled = shown;
        shape.colour[0] = 1.0f;
        shape.colour[1] = shape.colour[2] = 0.0f;
        {
            QPainter painter(&image);
            shape.Paint(painter, 0);
        }
        const QColor edge = image.pixelColor(16, 5);
        EXPECT_EQ(edge.red() > 128, shown);
        EXPECT_EQ(image.pixelColor(16, 16), QColor(Qt::black));
    }
}

} // namespace
