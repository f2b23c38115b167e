#include "PatternEditor/Pattern.h"

#include "Ingredient/Library.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Point.h"
#include "Renderer/Text.h"
#include "Support/TextFrame.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

// 80 mm sides in centimetres ("8.00"); the box centre is (50, 60).
const std::vector<Vector2> kSquare { { 10, 20 }, { 90, 20 }, { 90, 100 }, { 10, 100 } };
// An internal triangle with two 40 mm legs ("4.00") and a 56.57 mm side ("5.66").
const std::vector<Vector2> kTriangle { { 30, 40 }, { 70, 40 }, { 70, 80 } };

const float kBlack[3] = { 0.0f, 0.0f, 0.0f };
const float kRed2D[3] = { 0.8f, 0.0f, 0.0f };
const float kRed3D[3] = { 0.9529412f, 0.1f, 0.25490198f };

class PipingStrip : public Pattern
{
public:
    using Pattern::Pattern;
    bool IsPipingPattern() const override { return true; }
};

struct Label
{
    const float* colour;
    Vector3 at;
    const wchar_t* text;
    bool in3D = false;
};

class PatternLabelsTest : public LabelFrameTest
{
protected:
    // The labels drawn straight with the label fonts, in order.
    static Image Expected(const std::vector<Label>& labels)
    {
        Clear();
        for (const Label& label : labels) {
            glColor3fv(label.colour);
            if (label.in3D)
                Text::DrawWideText3D(label.at.x, label.at.y, label.at.z, label.text);
            else
                Text::DrawWideText2D(label.at.x, label.at.y, label.text);
        }
        glColor3f(0.0f, 1.0f, 0.0f);
        const Image image = Grab();
        Clear();
        return image;
    }
};

TEST_F(PatternLabelsTest, TheNameStandsAtTheBoxCentreShiftedLeftByHalfItsWidth)
{
    for (const wchar_t* name : { L"AB", L"\uC55E\uD310" }) {
        Pattern pattern(kSquare);
        pattern.UpdateBoundingBox(true);
        pattern.name = QString::fromWCharArray(name);
        const Image expected = Expected({ { kBlack, { 35, 60, 0 }, name } });
        ASSERT_GT(Marked(expected), 20);
        pattern.DrawName();
        EXPECT_EQ(Grab(), expected);
        ExpectStateKept();
        Clear();
    }
}

TEST_F(PatternLabelsTest, LineLengthsOfThePieceItsInternalShapesFollowSelectionAndKind)
{
    const std::vector<Label> pieceLabels { { kBlack, { 50, 20, 0 }, L"8.00" },
                                           { kBlack, { 90, 60, 0 }, L"8.00" },
                                           { kBlack, { 50, 100, 0 }, L"8.00" },
                                           { kBlack, { 10, 60, 0 }, L"8.00" } };
    const std::vector<Label> internalLabels { { kRed2D, { 50, 40, 0 }, L"4.00" },
                                              { kRed2D, { 70, 60, 0 }, L"4.00" },
                                              { kRed2D, { 50, 60, 0 }, L"5.66" } };
    std::vector<Label> everything = pieceLabels;
    everything.insert(everything.end(), internalLabels.begin(), internalLabels.end());
    struct Case
    {
        const char* name;
        bool piping;
        bool fullySelected;
        bool forced;
        std::vector<Label> expected;
    };
    const Case cases[] = {
        { "a piping pattern shows none", true, false, true, {} },
        { "a fully selected piece shows none", false, true, false, {} },
        { "forced, the piece and then its internal shapes", false, true, true, everything },
        { "partly selected: the selected line only", false, false, false, { pieceLabels.front() } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Pattern> piece
            = c.piping ? std::make_unique<PipingStrip>(kSquare) : std::make_unique<Pattern>(kSquare);
        Shape2D inner(kTriangle, nullptr, true, false, false);
        piece->internalShapes.push_back(&inner);
        piece->lines[0]->selected = true;
        if (c.fullySelected) {
            for (Line* line : piece->lines)
                line->selected = true;
            for (Point* point : piece->points)
                point->selected = true;
        }
        const Image expected = Expected(c.expected);
        piece->DrawLineLengthsGL(0, c.forced);
        EXPECT_EQ(Grab(), expected);
        ExpectStateKept();
        piece->internalShapes.clear();
        Clear();
    }
}

TEST_F(PatternLabelsTest, OnTheMeshLengthsAndNameAreRedText)
{
    for (const bool piping : { false, true }) {
        SCOPED_TRACE(piping ? "piping" : "piece");
        std::unique_ptr<Pattern> piece
            = piping ? std::make_unique<PipingStrip>(kSquare) : std::make_unique<Pattern>(kSquare);
        Shape2D inner(kTriangle, nullptr, true, false, false);
        piece->internalShapes.push_back(&inner);
        piece->Mesh3D::positions = { { 10, 20, 0 }, { 90, 20, 0 }, { 30, 40, 0 }, { 70, 40, 0 }, { 70, 80, 0 } };
        piece->Mesh3D::vertexCount = 5;
        piece->lines[0]->meshPointIndices = { 0, 1 };
        inner.lines[0]->meshPointIndices = { 2, 3 };
        inner.lines[1]->meshPointIndices = { 3, 4 };

        const Image lengths = piping ? Expected({})
                                     : Expected({ { kRed3D, { 50, 20, 0 }, L"8.00", true },
                                                  { kRed3D, { 50, 40, 0 }, L"4.00", true },
                                                  { kRed3D, { 70, 60, 0 }, L"4.00", true } });
        piece->DrawLineLengths3D();
        EXPECT_EQ(Grab(), lengths);
        ExpectStateKept();
        Clear();

        piece->name = QStringLiteral("Back");
        const Image name = piping ? Expected({}) : Expected({ { kRed3D, { 54, 40, 0 }, L"Back", true } });
        piece->DrawName3D();
        EXPECT_EQ(Grab(), name);
        ExpectStateKept();
        piece->internalShapes.clear();
        Clear();
    }
}

} // namespace
