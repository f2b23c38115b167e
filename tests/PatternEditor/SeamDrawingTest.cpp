// Sewing pairs drawn in the pattern window and their ribbon over the garment, read back as pixels.

#include "Support/MarkDrawing.h"

#include "Common/ColorAndStyle.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/SeamLinePair.h"

#include <memory>

#include <gtest/gtest.h>

namespace Tessaly::Test {
namespace {

// Two pieces side by side in the 32 x 32 frame, their facing edges at x = 10.5 and x = 21.5.
class SeamDrawingTest : public MarkDrawingTest
{
protected:
    void SetUp() override
    {
        MarkDrawingTest::SetUp();
        if (IsSkipped())
            return;
        glLineWidth(1.0f);
        left = MakePiece(1.5f, 10.5f, 27.5f);
        right = MakePiece(21.5f, 30.5f, 27.5f);
        glLineWidth(7.0f);
    }

    static std::unique_ptr<Pattern> MakePiece(float x0, float x1, float top)
    {
        auto piece = std::make_unique<Pattern>(std::vector<Vector2> { { x0, 4.5f }, { x1, 4.5f }, { x1, top }, { x0, top } });
        piece->lines.UpdateParameters(piece->GetWorldMatrix());
        auto& mesh = static_cast<Mesh2D&>(*piece);
        mesh.positions = { { x0, 4.5f }, { x1, 4.5f }, { x1, top }, { x0, top } };
        mesh.vertexCount = 4;
        piece->triangles = { 0, 1, 2, 0, 2, 3 };
        mesh.triangleCount = 2;
        piece->Mesh3D::positions.clear();
        for (const Vector2& p : mesh.positions)
            piece->Mesh3D::positions.push_back({ p.x, p.y, 0.0f });
        piece->Mesh3D::vertexCount = 4;
        return piece;
    }

    // The left piece's right edge (line 1, upwards) sewn to the right piece's left edge (line 3,
    // run backward so that it also goes upwards).
    void Sew(SeamLinePair& pair, const float colour[3])
    {
        pair.firstSeamLine.InitSeamAllowance(left.get(), colour, left->lines[1], left->lines[1], 0.0f, 1.0f, true);
        pair.secondSeamLine.InitSeamAllowance(right.get(), colour, right->lines[3], right->lines[3], 1.0f, 0.0f,
                                              false);
        pair.firstSeamLine.meshPointIndexes = { 1, 2 };
        pair.secondSeamLine.meshPointIndexes = { 0, 3 };
    }

    std::unique_ptr<Pattern> left;
    std::unique_ptr<Pattern> right;
};

TEST_F(SeamDrawingTest, APairDrawsItsLinesAndDashedConnectorsInItsOwnColour)
{
    const float blue[3] = { 0.0f, 0.0f, 1.0f };
    SeamLinePair pair;
    Sew(pair, blue);
    pair.DrawInPattern(SeamLine::DisplayNormal, false, true, nullptr, false);
    EXPECT_EQ(Pixel(10, 16), (std::array<int, 3> { 0, 0, 255 }));
    EXPECT_EQ(Pixel(21, 16), (std::array<int, 3> { 0, 0, 255 }));
    // The connector joins the two starts, 4 pixels off and 4 on along x from 10.5.
    EXPECT_EQ(Pixel(16, 4), (std::array<int, 3> { 0, 0, 255 }));
    EXPECT_EQ(Pixel(16, 16), (std::array<int, 3> { 0, 0, 0 }));
    ExpectStateRestored();
}

TEST_F(SeamDrawingTest, WithoutForceAQuietPairHasNoConnectorsAndAnInactiveOneIsGrey)
{
    const float blue[3] = { 0.0f, 0.0f, 1.0f };
    SeamLinePair pair;
    Sew(pair, blue);
    pair.DrawInPattern(SeamLine::DisplayNormal, false, false, nullptr, false);
    EXPECT_EQ(Pixel(16, 4), (std::array<int, 3> { 0, 0, 0 }));
    glClear(GL_COLOR_BUFFER_BIT);
    pair.SetActive(false);
    pair.DrawInPattern(SeamLine::DisplayNormal, false, true, nullptr, false);
    EXPECT_EQ(Pixel(16, 4), (std::array<int, 3> { 182, 182, 182 }));
    EXPECT_EQ(Pixel(10, 16), (std::array<int, 3> { 182, 182, 182 }));
    ExpectStateRestored();
}

TEST_F(SeamDrawingTest, ThePairIsDrawnInTheWarningColourWhenTheLengthCheckFails)
{
    const float blue[3] = { 0.0f, 0.0f, 1.0f };
    // Equal lengths pass the check and keep their own colour.
    SeamLinePair pair;
    Sew(pair, blue);
    EXPECT_EQ(pair.CheckedDisplayType(SeamLine::DisplayLengthWarning), SeamLine::DisplayNormal);
    // The right piece made shorter: 23 against 13 fails.
    right = MakePiece(21.5f, 30.5f, 17.5f);
    SeamLinePair uneven;
    Sew(uneven, blue);
    ASSERT_EQ(uneven.CheckedDisplayType(SeamLine::DisplayLengthWarning), SeamLine::DisplayLengthWarning);
    uneven.DrawInPattern(SeamLine::DisplayLengthWarning, false, true, nullptr, false);
    const float* warning = ColorAndStyle::WarningColor;
    EXPECT_EQ(Pixel(10, 16),
              (std::array<int, 3> { int(warning[0] * 255 + 0.5f), int(warning[1] * 255 + 0.5f),
                                    int(warning[2] * 255 + 0.5f) }));
    ExpectStateRestored();
}

TEST_F(SeamDrawingTest, TheRibbonRunsAlongTheSeamOverThe3DMesh)
{
    const float blue[3] = { 0.0f, 0.0f, 1.0f };
    SeamLinePair pair;
    Sew(pair, blue);
    pair.AllocateSewingLineRibbon();
    ASSERT_EQ(pair.ribbonVertices.size(), 2u * 2u * 3u);
    pair.UpdateSewingLineRibbon();
    glDisable(GL_DEPTH_TEST);
    pair.DrawSewingLineRibbon(0);
    // One unit to each side of the edge at x = 10.5.
    EXPECT_EQ(Pixel(10, 16), (std::array<int, 3> { 255, 255, 255 }));
    EXPECT_EQ(Pixel(13, 16), (std::array<int, 3> { 0, 0, 0 }));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // A first side with one mesh point has no ribbon.
    SeamLinePair single;
    Sew(single, blue);
    single.firstSeamLine.meshPointIndexes = { 1 };
    single.AllocateSewingLineRibbon();
    EXPECT_TRUE(single.ribbonVertices.empty());
}

} // namespace
} // namespace Tessaly::Test
