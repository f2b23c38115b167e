#include "PatternEditor/MarkDrawing.h"

#include "PatternEditor/Pattern.h"
#include "PatternEditor/PatternPhysicalProperty.h"
#include "Renderer/GraphicOptions.h"
#include "Tessalyne/ProgramMode.h"

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

// The pieces cover pixels 4 to 28 of the 32 x 32 frame.
class PatternDrawingTest : public Test::MarkDrawingTest
{
protected:
    void TearDown() override
    {
        pattern.reset();
        GraphicOptions::Instance().useVBOs = false;
        ProgramMode = 1;
        MarkDrawingTest::TearDown();
    }

    Pattern& MakePiece()
    {
        pattern = std::make_unique<Pattern>(std::vector<Vector2> { { 4, 4 }, { 28, 4 }, { 28, 28 }, { 4, 28 } });
        auto& mesh = static_cast<Mesh2D&>(*pattern);
        mesh.positions = { { 4, 4 }, { 28, 4 }, { 28, 28 }, { 4, 28 } };
        mesh.vertexCount = 4;
        pattern->triangles = { 0, 1, 2, 0, 2, 3 };
        mesh.triangleCount = 2;
        pattern->Mesh3D::positions.clear();
        for (const Vector2& p : mesh.positions)
            pattern->Mesh3D::positions.push_back({ p.x, p.y, 0.0f });
        pattern->Mesh3D::vertexCount = 4;
        return *pattern;
    }

    static void ExpectPixelNear(const std::array<int, 3>& pixel, const std::array<int, 3>& expected)
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(pixel[size_t(c)] - expected[size_t(c)]), 2) << "channel " << c;
    }

    std::unique_ptr<Pattern> pattern;
};

TEST_F(PatternDrawingTest, TheStateColourFillDrawsWithAndWithoutBufferObjects)
{
    for (const bool buffers : { false, true }) {
        SCOPED_TRACE(buffers ? "buffer objects" : "client arrays");
        glClear(GL_COLOR_BUFFER_BIT);
        GraphicOptions::Instance().useVBOs = buffers;
        Pattern& piece = MakePiece();
        piece.Draw3D(0, false, 0, false, nullptr, true, false);
        EXPECT_EQ(piece.HasBuffers(), buffers);
        // "PatternNonSyncColor" (0.3, 0, 0) inside, nothing outside.
        ExpectPixelNear(Pixel(16, 16), { 77, 0, 0 });
        ExpectPixelNear(Pixel(1, 1), { 0, 0, 0 });
        ExpectStateRestored();
        pattern.reset();
    }
}

TEST_F(PatternDrawingTest, ALockedPieceFillsInTheLockColour)
{
    Pattern& piece = MakePiece();
    piece.deactivated = true;
    piece.Draw3D(0, true, 0, false, nullptr, true, false);
    ExpectPixelNear(Pixel(16, 16), { 153, 153, 153 });
    ExpectStateRestored();
}

TEST_F(PatternDrawingTest, AHiddenPieceDrawsNothing)
{
    for (const bool buffers : { false, true }) {
        GraphicOptions::Instance().useVBOs = buffers;
        Pattern& piece = MakePiece();
        piece.drawEnabled = false;
        piece.Draw3D(0x1 | 0x2 | 0x100, true, 0, true, nullptr, true, true);
        EXPECT_FALSE(piece.HasBuffers());
        ExpectPixelNear(Pixel(16, 16), { 0, 0, 0 });
        ExpectPixelNear(Pixel(4, 4), { 0, 0, 0 });
        ExpectStateRestored();
        pattern.reset();
    }
}

TEST_F(PatternDrawingTest, RegionsAreTintedByTheSignOfTheirWeftStretch)
{
    struct Case
    {
        float stretch;
        std::array<int, 3> pixel;
    };
    // Blended over black: the region colour times its alpha.
    for (const Case c : { Case { 5.0f, { 58, 34, 6 } }, Case { -5.0f, { 62, 62, 62 } }, Case { 0.0f, { 0, 0, 0 } } }) {
        for (const bool buffers : { false, true }) {
            SCOPED_TRACE(testing::Message() << c.stretch << (buffers ? " buffer objects" : " client arrays"));
            glClear(GL_COLOR_BUFFER_BIT);
            GraphicOptions::Instance().useVBOs = buffers;
            Pattern& piece = MakePiece();
            piece.CreateBuffers();
            PatternPhysicalProperty property;
            property.stretchWeft = c.stretch;
            piece.AddPartialPropertyRegion({ &property, { 0 } });
            EXPECT_EQ(piece.region2DIndexBuffers.size(), buffers ? 1u : 0u);
            piece.Draw3D(0, false, 0, false, nullptr, false, false);
            // Triangle 0 is the lower right half.
            ExpectPixelNear(Pixel(24, 8), c.pixel);
            ExpectPixelNear(Pixel(8, 24), { 0, 0, 0 });
            ExpectStateRestored();
            pattern.reset();
        }
    }
}

TEST_F(PatternDrawingTest, PlacementOnFabricLeavesTheRegionsOut)
{
    Pattern& piece = MakePiece();
    PatternPhysicalProperty property;
    piece.AddPartialPropertyRegion({ &property, { 0, 1 } });
    ProgramMode = 3;
    piece.Draw3D(0, false, 0, false, nullptr, false, false);
    ExpectPixelNear(Pixel(16, 16), { 0, 0, 0 });
    ProgramMode = 1;
    piece.Draw3D(0, false, 0, false, nullptr, false, false);
    ExpectPixelNear(Pixel(16, 16), { 58, 34, 6 });
    ExpectStateRestored();
}

} // namespace
