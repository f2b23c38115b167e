#include "PatternEditor/Shape2D.h"

#include "Common/ColorAndStyle.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/Point.h"
#include "Renderer/Text.h"
#include "Support/GermanNumbers.h"
#include "Support/TextFrame.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

// 80 mm sides, shown in centimetres: every side reads "8.00".
const std::vector<Vector2> kSquare { { 10, 20 }, { 90, 20 }, { 90, 100 }, { 10, 100 } };
const Vector2 kBottom { 50, 20 };
const Vector2 kRight { 90, 60 };
const Vector2 kTop { 50, 100 };
const Vector2 kLeft { 10, 60 };

class ShapeLabelsTest : public LabelFrameTest
{
protected:
    // What the picture must be: the given texts in the 2D label font at the given raster positions.
    static Image Expected(const float colour[3], const std::vector<std::pair<Vector2, const char*>>& labels,
                          const std::function<void()>& before = {})
    {
        Clear();
        if (before)
            before();
        glColor3fv(colour);
        for (const auto& [at, text] : labels)
            GlobalText(kLabelFontSize2D).DrawText2D(at.x, at.y, text);
        glColor3f(0.0f, 1.0f, 0.0f);
        const Image image = Grab();
        Clear();
        return image;
    }
};

TEST_F(ShapeLabelsTest, EveryLineShowsItsLengthAtItsMiddleInTheColourOfItsKind)
{
    const float black[3] = { 0.0f, 0.0f, 0.0f };
    const float blue[3] = { 0.0f, 0.0f, 0.8f };
    const float red[3] = { 0.8f, 0.0f, 0.0f };
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<Shape2D>()> make;
        const float* colour;
    };
    const Case cases[] = {
        { "pattern", [] { return std::make_unique<Pattern>(kSquare); }, black },
        { "hole", [] { return std::make_unique<Shape2D>(kSquare, nullptr, true, true, false); }, blue },
        { "internal shape", [] { return std::make_unique<Shape2D>(kSquare, nullptr, true, false, false); }, red },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image expected
            = Expected(c.colour, { { kBottom, "8.00" }, { kRight, "8.00" }, { kTop, "8.00" }, { kLeft, "8.00" } });
        ASSERT_GT(Marked(expected), 100);
        auto shape = c.make();
        shape->DrawLineLengthsGL(0, true);
        EXPECT_EQ(Grab(), expected);
        ExpectStateKept();
    }
}

TEST_F(ShapeLabelsTest, WithoutAllOnlySelectedLinesOfAPartlySelectedShapeShowTheirLength)
{
    const float red[3] = { 0.8f, 0.0f, 0.0f };
    Shape2D shape(kSquare, nullptr, true, false, false);
    ASSERT_EQ(shape.lines.size(), 4u);

    shape.DrawLineLengthsGL(0, false);
    EXPECT_EQ(Marked(Grab()), 0) << "nothing selected";

    shape.lines[0]->selected = true;
    const Image bottomOnly = Expected(red, { { kBottom, "8.00" } });
    shape.DrawLineLengthsGL(0, false);
    EXPECT_EQ(Grab(), bottomOnly);

    Clear();
    for (Line* line : shape.lines)
        line->selected = true;
    for (Point* point : shape.points)
        point->selected = true;
    ASSERT_TRUE(shape.IsFullySelected(true));
    shape.DrawLineLengthsGL(0, false);
    EXPECT_EQ(Marked(Grab()), 0) << "a fully selected shape shows no lengths";
    shape.DrawLineLengthsGL(0, true);
    EXPECT_GT(Marked(Grab()), 100) << "unless all are asked for";
}

TEST_F(ShapeLabelsTest, AFontInErrorDrawsNoLabelAndDoesNotFail)
{
    GlobalText(kLabelFontSize2D).InitFromFiles({}, kLabelFontSize2D);
    GlobalText(kLabelFontSize3D).InitFromFiles({}, kLabelFontSize3D);
    ASSERT_TRUE(GlobalText(kLabelFontSize2D).HasError());
    Pattern pattern(kSquare);
    pattern.name = QStringLiteral("Front");
    pattern.DrawLineLengthsGL(0, true);
    pattern.DrawName();
    pattern.DrawName3D();
    pattern.lines[0]->meshPointIndices = { 0, 1 };
    const std::vector<Vector3> vertices { { 10, 20, 0 }, { 90, 20, 0 } };
    pattern.DrawLineLengthLabels3D(vertices);
    EXPECT_EQ(Marked(Grab()), 0);
    ExpectStateKept();

    // The split preview still shows its markers.
    const float marker[3] = { 1.0f, 0.0f, 0.0f };
    pattern.pickedPosition = { 30, 20 };
    pattern.DrawSplitPreviewGL(marker);
    const Image markersOnly = Grab();
    ASSERT_GT(Marked(markersOnly), 0);
    Clear();
    pattern.pickedLine = pattern.lines[0];
    pattern.pickedParam = 0.5f;
    pattern.DrawSplitPreviewGL(marker);
    EXPECT_EQ(Grab(), markersOnly);
    ExpectStateKept();
}

TEST_F(ShapeLabelsTest, TheSplitPreviewLabelsBothPartsOfThePickedLine)
{
    // The bottom line, 80 mm long, split at a quarter.
    struct Case
    {
        const char* name;
        std::vector<Vector2> splitPoints;
        bool dialogOption;
        Vector2 first;
        Vector2 second;
    };
    const Case cases[] = {
        { "no split points: near the first eighth and five eighths", {}, false, { 20, 20 }, { 60, 20 } },
        { "split points: the middle and the end", { { 30, 20 } }, false, { 50, 20 }, { 90, 20 } },
        { "split points with the dialog option: the middle and a tenth", { { 30, 20 } }, true, { 50, 20 }, { 18, 20 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape2D shape(kSquare, nullptr, true, false, false);
        shape.splitPoints = c.splitPoints;
        shape.splitDialogOption = c.dialogOption;
        shape.pickedPosition = { 30, 20 };
        const float marker[3] = { 1.0f, 0.0f, 0.0f };
        // The labels take the colour the markers leave current.
        const Image expected
            = Expected(ColorAndStyle::PatternEditorColor, { { c.first, "2.00" }, { c.second, "6.00" } },
                       [&] { shape.DrawSplitPreviewGL(marker); });
        ASSERT_GT(Marked(expected), 100);
        shape.pickedLine = shape.lines[0];
        shape.pickedParam = 0.25f;
        shape.DrawSplitPreviewGL(marker);
        EXPECT_EQ(Grab(), expected);
        ExpectStateKept();
        Clear();
    }
}

TEST_F(ShapeLabelsTest, TheLabelOnTheMeshSitsAtTheMiddleMeshVertex)
{
    const std::vector<Vector3> vertices { { 10, 20, 0 }, { 30, 40, 0 }, { 50, 60, 0 }, { 70, 80, 0 } };
    struct Case
    {
        const char* name;
        std::vector<uint32_t> meshPoints;
        bool drawn;
        Vector2 at;
    };
    const Case cases[] = {
        { "one mesh point", { 0 }, false, {} },
        { "three: the second vertex", { 0, 1, 2 }, true, { 30, 40 } },
        { "four: between the second and third", { 0, 1, 2, 3 }, true, { 40, 50 } },
        { "a mesh point beyond the vertices", { 0, 7 }, false, {} },
    };
    Shape2D shape(kSquare, nullptr, true, false, false);
    Line& bottom = *shape.lines[0];
    const float colour[3] = { 0.2f, 0.3f, 0.4f };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bottom.meshPointIndices = c.meshPoints;
        Image expected = Grab();
        if (c.drawn) {
            Clear();
            glColor3fv(colour);
            GlobalText(kLabelFontSize3D).DrawText3D(c.at.x, c.at.y, 0.0f, "8.00");
            expected = Grab();
            Clear();
        }
        glColor3fv(colour);
        shape.DrawLineLengthLabels3D(vertices);
        glColor3f(0.0f, 1.0f, 0.0f);
        EXPECT_EQ(Grab(), expected);
        ExpectStateKept();
        Clear();
    }
}

TEST(LengthLabelTest, LengthsReadInTheDisplayUnitWithTwoDecimals)
{
    struct Case
    {
        unsigned unit;
        float millimetres;
        const char* label;
    };
    const Case cases[] = {
        { 0, 254.0f, "0.25" },  { 1, 254.0f, "0.83" },   { 2, 254.0f, "10.00" },
        { 3, 254.0f, "25.40" }, { 4, 254.0f, "254.00" }, { 3, 1234.567f, "123.46" },
        { 4, 0.0f, "0.00" },    { 0, 1.0f, "0.00" },     { 4, 1234567.0f, "1234567.00" },
    };
    GERMAN_NUMBERS_OR_SKIP(german);
    for (const Case& c : cases) {
        TheLibrary().lengthUnit = c.unit;
        EXPECT_EQ(FormatLengthLabel(c.millimetres), QString::fromLatin1(c.label)) << c.unit << " " << c.millimetres;
    }
    TheLibrary().lengthUnit = 4;
}

} // namespace
