#include "PatternEditor/MarkDrawing.h"

#include "Cloth/ClothController.h"
#include "Cloth/Trim/ButtonBase.h"
#include "Common/ProgramMode.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PatternPhysicalProperty.h"
#include "Renderer/GraphicOptions.h"
#include "Support/MessageSpy.h"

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

TEST_F(PatternDrawingTest, BufferObjectsAndClientArraysDrawTheSamePicture)
{
    std::vector<unsigned char> pictures[2];
    for (const bool buffers : { false, true }) {
        glClear(GL_COLOR_BUFFER_BIT);
        GraphicOptions::Instance().useVBOs = buffers;
        Pattern& piece = MakePiece();
        piece.lines[0]->notches.emplace_back(piece.lines[0], 0.5f);
        Line* line = nullptr;
        PinList before;
        PinList lineBefore;
        piece.pinVertexMarks.assign(4, 0);
        piece.AddPinAtMeshVertex(2, line, before, lineBefore, 0);
        PatternPhysicalProperty property;
        property.stretchWeft = 3.0f;
        piece.CreateBuffers();
        piece.AddPartialPropertyRegion({ &property, { 1 } });
        piece.Draw3D(0x2 | 0x80 | 0x100, false, 4, false, nullptr, true, false);
        pictures[buffers ? 1 : 0].resize(size_t(kSize * kSize * 4));
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pictures[buffers ? 1 : 0].data());
        ExpectStateRestored();
        pattern.reset();
    }
    EXPECT_EQ(pictures[0], pictures[1]);
}

TEST_F(PatternDrawingTest, TheOutlineColourFollowsTheFabricAndTheGrainLineTool)
{
    PatternEditor editor;
    TheLibrary().root.children.push_back(&editor);
    struct Case
    {
        const char* name;
        int tool;
        bool fabricSelected;
        bool fabricHighlighted;
        bool pieceSelected;
        std::array<int, 3> outline;
    };
    const Case cases[] = {
        { "selected fabric", 0, true, false, false, { 255, 0, 128 } },
        { "grain-line tool, selected piece", 39, false, false, true, { 255, 255, 0 } },
        { "grain-line tool, highlighted fabric", 39, false, true, false, { 255, 0, 150 } },
        { "highlighted fabric without the tool", 0, false, true, false, { 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT);
        editor.toolMode = c.tool;
        Pattern& piece = MakePiece();
        Fabric fabric;
        piece.fabric = &fabric;
        fabric.selected = c.fabricSelected;
        fabric.highlighted = c.fabricHighlighted;
        piece.selected = c.pieceSelected;
        // Style 4 draws in the colour it is given.
        piece.Draw3D(0, false, 4, false, nullptr, false, false);
        piece.fabric = nullptr;
        // The bottom line lies on the border of pixel rows 3 and 4.
        const std::array<int, 3> row3 = Pixel(16, 3);
        const std::array<int, 3> row4 = Pixel(16, 4);
        ExpectPixelNear(row3[0] + row3[1] + row3[2] > row4[0] + row4[1] + row4[2] ? row3 : row4, c.outline);
        pattern.reset();
    }
    TheLibrary().root.children.pop_back();
}

TEST_F(PatternDrawingTest, NotchesAndGrainLineFollowTheirFlags)
{
    for (const uint32_t flags : { 0u, 0x80u }) {
        SCOPED_TRACE(flags);
        glClear(GL_COLOR_BUFFER_BIT);
        Pattern& piece = MakePiece();
        piece.lines[0]->notches.emplace_back(piece.lines[0], 0.5f);
        piece.Draw3D(flags, false, 0, false, nullptr, false, false);
        // The red tick crosses the bottom line 20 pixels each way; it is clipped to the frame.
        const std::array<int, 3> tick = Pixel(16, 12);
        EXPECT_EQ(tick[0] > 128 && tick[1] < 64, flags == 0x80u);
        ExpectStateRestored();
        pattern.reset();
    }
}

TEST_F(PatternDrawingTest, TheSymmetryLinkBoxesTwinsOnly)
{
    Pattern& piece = MakePiece();
    const float box[4] = { 0.0f, 0.0f, 1.0f, 1.0f };
    const float link[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
    piece.UpdateBoundingBox(true);
    piece.DrawSymmetryLink(box, link);
    ExpectPixelNear(Pixel(16, 16), { 0, 0, 0 });

    Pattern other(std::vector<Vector2> { { 4, 4 }, { 28, 4 }, { 28, 28 }, { 4, 28 } });
    other.UpdateBoundingBox(true);
    piece.twin = &other;
    piece.DrawSymmetryLink(box, link);
    piece.twin = nullptr;
    // The grown box covers the frame; the link joins the two (equal) centres.
    ExpectPixelNear(Pixel(1, 1), { 0, 0, 255 });
    ExpectStateRestored();
}

TEST_F(PatternDrawingTest, VertexCellsCoverOnlyTheTrianglesOfTheirVertex)
{
    Pattern& piece = MakePiece();
    piece.vertexTriangles = { { 0, 1 }, { 0 }, { 0, 1 }, { 1 } };
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    piece.EmitVertexCells2D(piece.Mesh2D::positions, { 1 });
    glEnd();
    // Vertex 1 (28, 4) owns the lower right third of triangle 0 only.
    ExpectPixelNear(Pixel(24, 8), { 255, 255, 255 });
    ExpectPixelNear(Pixel(8, 24), { 0, 0, 0 });
    ExpectPixelNear(Pixel(8, 5), { 0, 0, 0 });

    glClear(GL_COLOR_BUFFER_BIT);
    // Lists that do not match the vertex count emit nothing.
    piece.vertexTriangles.pop_back();
    glBegin(GL_QUADS);
    piece.EmitVertexCells2D(piece.Mesh2D::positions, { 0, 1, 2 });
    glEnd();
    ExpectPixelNear(Pixel(24, 8), { 0, 0, 0 });
}

TEST_F(PatternDrawingTest, TheSideMeshCountsSixIndicesPerSegmentAndBoundaryVertex)
{
    Pattern& piece = MakePiece();
    {
        Tessaly::Test::MessageSpy spy;
        EXPECT_EQ(piece.CountSideMeshIndices(), 0u);
        EXPECT_EQ(spy.messages().size(), 1);
    }
    ClothController cloth;
    cloth.sideStripSegmentCount = 3;
    piece.clothController = &cloth;
    piece.lines[0]->meshPointIndices = { 0, 1 };
    piece.lines[1]->meshPointIndices = { 1 };
    piece.lines[2]->meshPointIndices = { 1, 2, 3 };
    Shape2D hole({ { 10, 10 }, { 20, 10 }, { 20, 20 } }, nullptr, true, true, false);
    hole.lines[0]->meshPointIndices = { 0, 2 };
    Shape2D inner({ { 10, 10 }, { 20, 10 } }, nullptr, false, false, false);
    inner.lines[0]->meshPointIndices = { 0, 2 };
    piece.internalShapes.push_back(&hole);
    piece.internalShapes.push_back(&inner);
    // Lines of 2, 3 and (hole) 2 vertices; the single-vertex line and the open shape add nothing.
    EXPECT_EQ(piece.CountSideMeshIndices(), 6u * 3u * 7u);
    piece.internalShapes.clear();
    piece.clothController = nullptr;
}

TEST_F(PatternDrawingTest, ButtonHeadsAreDrawnOverTheOtherPieces)
{
    ButtonHead button;
    button.Mesh2D::positions = { { 4, 4 }, { 28, 4 }, { 28, 28 }, { 4, 28 } };
    button.Mesh2D::vertexCount = 4;
    button.triangles = { 0, 1, 2, 0, 2, 3 };
    button.Mesh2D::triangleCount = 2;
    Pattern& piece = MakePiece();
    piece.deactivated = true;
    PatternList list;
    list.push_back(&button);
    list.push_back(&piece);
    list.DrawPatterns2D(0, false, 0, false, nullptr, true, true, false);
    // The unlocked button head's fill, not the locked piece's grey.
    ExpectPixelNear(Pixel(16, 16), { 77, 0, 0 });
    ExpectStateRestored();
}

} // namespace
