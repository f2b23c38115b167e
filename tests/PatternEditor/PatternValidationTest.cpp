#include "PatternEditor/Line.h"
#include "PatternEditor/Point.h"
#include "PatternEditor/ShapeBuilder.h"
#include "Support/MessageSpy.h"
#include "Support/PatternFixture.h"

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

using namespace Tessaly;
using Tessaly::Test::BuildOutline;
using Tessaly::Test::MessageSpy;

namespace {

const char* const kShortLines = "Points are too close together. Please move or remove a point.";
const char* const kCloseLines = "Lines and/or points are too close together. Please move them apart.";
const char* const kHolesOverlap = "Hole shapes should not overlap.";
const char* const kHoleOutside = "Hole shapes should be inside a pattern.";
const char* const kGraphicOutside = "Graphics must be placed inside a pattern.";
const char* const kCrossing = "Pattern outlines and/or holes are intersecting.";

std::vector<Vector2> Square(float x0, float y0, float size)
{
    return { { x0, y0 }, { x0 + size, y0 }, { x0 + size, y0 + size }, { x0, y0 + size } };
}

// A piece with internal shapes and prints that are its scene children; they are detached before
// anything is destroyed. Shapes and prints are given in the coordinates of the outline, whose
// origin the piece moves to the centre of its box.
struct Piece
{
    explicit Piece(const std::vector<Vector2>& outline)
        : pattern(outline)
        , origin { pattern.localMatrix.m[6], pattern.localMatrix.m[7] }
    { }
    ~Piece()
    {
        for (auto& shape : shapes)
            pattern.RemoveChild(shape.get());
        for (auto& print : prints)
            pattern.RemoveChild(print.get());
        pattern.internalShapes.clear();
        pattern.printTextures.clear();
    }
    Shape2D& AddShape(const std::vector<Vector2>& outline, bool hole)
    {
        shapes.push_back(std::make_unique<Shape2D>());
        Shape2D& shape = *shapes.back();
        shape.isHole = hole;
        pattern.AddChild(&shape);
        BuildOutline(shape, InPieceFrame(outline));
        pattern.internalShapes.push_back(&shape);
        return shape;
    }
    PrintTexture& AddPrint(const std::vector<Vector2>& outline)
    {
        prints.push_back(std::make_unique<PrintTexture>());
        PrintTexture& print = *prints.back();
        pattern.AddChild(&print);
        BuildOutline(print, InPieceFrame(outline));
        pattern.printTextures.push_back(&print);
        return print;
    }

    std::vector<Vector2> InPieceFrame(std::vector<Vector2> positions) const
    {
        for (Vector2& p : positions)
            p = p - origin;
        return positions;
    }

    std::vector<std::unique_ptr<Shape2D>> shapes;
    std::vector<std::unique_ptr<PrintTexture>> prints;
    Pattern pattern;
    Vector2 origin;
};

class PatternValidationTest : public Test::PatternFixture
{
protected:
    // Validates with the report on and off and checks both give the verdict; returns the texts
    // shown with the report on.
    QStringList Run(Pattern& pattern, bool expected)
    {
        MessageSpy spy;
        EXPECT_EQ(pattern.Validate(false), expected);
        EXPECT_TRUE(spy.messages().isEmpty()) << "quiet mode showed a box";
        EXPECT_EQ(pattern.Validate(true), expected);
        QStringList texts;
        for (const MessageRecord& record : spy.messages())
            texts << record.text;
        return texts;
    }
};

// ---- Short outline line check ----

TEST_F(PatternValidationTest, ALineIsShortBelowOneTenthAndNotAtIt)
{
    struct Case
    {
        float gap;
        bool shortLine;
    };
    for (const Case c : { Case { 0.099f, true }, Case { 0.1f, false }, Case { 0.05f, true }, Case { 5.0f, false } }) {
        Pattern pattern({ { 0, 0 }, { c.gap, 0 }, { 50, 50 }, { 0, 50 } });
        int32_t index = -1;
        EXPECT_EQ(pattern.lines.FindShortLine(index), c.shortLine) << c.gap;
        if (c.shortLine) {
            EXPECT_EQ(index, 0);
        }
        EXPECT_EQ(pattern.HasShortOutlineLine(false), c.shortLine) << c.gap;
    }
}

TEST_F(PatternValidationTest, ASingleClosedCurveIsNotShortButASingleClosedStraightLineIs)
{
    for (const int32_t curveType : { int32_t(Line::CubicCurve), int32_t(Line::Straight) }) {
        Shape2D shape;
        shape.AddOutlinePoint(new Point({ 1, 2 }, false, 0));
        auto* line = new Line(shape.points[0], shape.points[0]);
        line->curveType = curveType;
        shape.AddOutlineLine(line);
        int32_t index = -1;
        EXPECT_EQ(shape.lines.FindShortLine(index), curveType == Line::Straight) << curveType;
    }
}

TEST_F(PatternValidationTest, TheReportNamesThePieceAndThePointsOfTheFirstShortLineOfTheFirstShapeThatHasOne)
{
    Transformer2D editor;
    Pattern first, second;
    Piece piece(Square(0, 0, 100));
    editor.AddChild(&first);
    editor.AddChild(&second);
    editor.AddChild(&piece.pattern);
    piece.AddShape(Square(10, 10, 10), false);
    // Points 5 and 6 of the second internal shape make its first short line, points 6 and 7 a second one.
    piece.AddShape({ { 40, 40 },
                     { 60, 40 },
                     { 60, 41 },
                     { 60, 50 },
                     { 55, 55 },
                     { 50, 60 },
                     { 50.05f, 60 },
                     { 50.05f, 60.05f },
                     { 40, 60 } },
                   false);

    MessageSpy spy;
    EXPECT_TRUE(piece.pattern.HasShortOutlineLine(false));
    EXPECT_TRUE(spy.messages().isEmpty());
    EXPECT_TRUE(piece.pattern.HasShortOutlineLine(true));
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages()[0].text,
              "Two continuous points are crossed. Please remove a point.(Pattern: 2, Points: 5 and 6)");

    editor.RemoveChild(&first);
    editor.RemoveChild(&second);
    editor.RemoveChild(&piece.pattern);
}

// ---- Validation ----

TEST_F(PatternValidationTest, APlainPieceWithAHoleInsidePassesSilently)
{
    Piece piece(Square(0, 0, 100));
    piece.pattern.localMatrix = Tessaly::Test::Rotation(30.0f, { 200, -50 });
    piece.AddShape(Square(20, 20, 20), true);
    piece.AddShape(Square(60, 60, 20), true);
    EXPECT_TRUE(Run(piece.pattern, true).isEmpty());
}

TEST_F(PatternValidationTest, EachFailedCheckShowsItsOwnMessage)
{
    struct Case
    {
        const char* name;
        std::function<void(Piece&)> build;
        std::vector<Vector2> outline;
        const char* message;
    };
    const std::vector<Vector2> square = Square(0, 0, 100);
    const std::vector<Case> cases = {
        { "line ends 0.05 apart",
          nullptr,
          { { 0, 0 }, { 0.05f, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } },
          kShortLines },
        // Two wedge tips 0.09 apart, not ends of one line.
        { "points 0.09 apart",
          nullptr,
          { { 0, 0 }, { 100, 0 }, { 50, 49.955f }, { 100, 100 }, { 0, 100 }, { 50, 50.045f } },
          kCloseLines },
        { "spike folding back",
          nullptr,
          { { 0, 0 }, { 100, 0 }, { 100, 100 }, { 50, 100 }, { 80, 100.05f }, { 0, 100 } },
          kCloseLines },
        { "hole with close points",
          [](Piece& p) {
              p.AddShape({ { 20, 20 }, { 40, 20 }, { 40, 40 }, { 20.05f, 20.05f + 0.02f }, { 20, 40 } }, true);
          },
          square, kCloseLines },
        { "hole touching the outline",
          [](Piece& p) {
              p.AddShape({ { 20, 0.05f }, { 40, 0.05f }, { 40, 20 }, { 20, 20 } }, true);
          },
          square, kCloseLines },
        { "hole inside a hole",
          [](Piece& p) {
              p.AddShape(Square(10, 10, 50), true);
              p.AddShape(Square(20, 20, 10), true);
          },
          square, kHolesOverlap },
        { "hole around a hole",
          [](Piece& p) {
              p.AddShape(Square(20, 20, 10), true);
              p.AddShape(Square(10, 10, 50), true);
          },
          square, kHolesOverlap },
        { "crossing holes",
          [](Piece& p) {
              p.AddShape(Square(10, 10, 30), true);
              p.AddShape(Square(25, 25, 30), true);
          },
          square, kHolesOverlap },
        { "hole outside", [](Piece& p) { p.AddShape(Square(200, 0, 10), true); }, square, kHoleOutside },
        { "graphic outside", [](Piece& p) { p.AddPrint(Square(200, 0, 10)); }, square, kGraphicOutside },
        { "hole crossing the outline", [](Piece& p) { p.AddShape(Square(90, 40, 20), true); }, square, kCrossing },
        { "outline crossing itself", nullptr, { { 0, 0 }, { 100, 0 }, { 0, 100 }, { 100, 100 } }, kCrossing },
        // The short line comes first even though the hole lies outside.
        { "short line before hole outside",
          [](Piece& p) { p.AddShape(Square(200, 0, 10), true); },
          { { 0, 0 }, { 0.05f, 0 }, { 100, 0 }, { 100, 100 }, { 0, 100 } },
          kShortLines },
    };
    for (const Case& c : cases) {
        Piece piece(c.outline);
        if (c.build)
            c.build(piece);
        EXPECT_EQ(Run(piece.pattern, false), QStringList { QString(c.message) }) << c.name;
    }
}

TEST_F(PatternValidationTest, ShapesThatAreNotHolesAndGraphicsCoveringThePiecePass)
{
    Piece piece(Square(0, 0, 100));
    piece.AddShape(Square(90, 40, 20), false);
    piece.AddPrint(Square(-50, -50, 200));
    piece.AddPrint(Square(90, 90, 20));
    EXPECT_TRUE(Run(piece.pattern, true).isEmpty());
}

TEST_F(PatternValidationTest, CrossingsAreFoundInWorldCoordinatesOfAPlacedHole)
{
    Piece piece(Square(0, 0, 100));
    Shape2D& hole = piece.AddShape(Square(0, 0, 20), true);
    hole.localMatrix = Tessaly::Translation({ 40, 40 });
    EXPECT_TRUE(piece.pattern.ValidateOutlineIntersections(false));
    hole.localMatrix = Tessaly::Translation({ 90, 40 });
    MessageSpy spy;
    EXPECT_FALSE(piece.pattern.ValidateOutlineIntersections(true));
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages()[0].text, kCrossing);
}

} // namespace
