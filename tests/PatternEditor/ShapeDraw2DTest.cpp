#include <GL/glew.h>

#include "PatternEditor/Shape2D.h"

#include "Common/ColorAndStyle.h"
#include "PatternEditor/BoundingRectangle.h"
#include "PatternEditor/Line.h"
#include "Support/PatternFixture.h"
#include "PatternEditor/Point.h"
#include "Support/GLTestContext.h"
#include "Support/OffscreenFrame.h"

#include <QImage>
#include <QPainter>

#include <array>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

using Rgb = std::array<int, 3>;

constexpr int kSize = 96;
// Four pixels per world unit: the frame lies 10 pixels outside the box, the rotation handle 15
// above it.
constexpr float kPixelSize = 0.25f;
const float kRed[3] = { 1.0f, 0.0f, 0.0f };
const Rgb kGrey { 204, 204, 204 };
const Rgb kWhite { 255, 255, 255 };
const Rgb kOrange { 239, 130, 0 };

Rgb ToRgb(const float c[3])
{
    return { int(std::lround(c[0] * 255.0f)), int(std::lround(c[1] * 255.0f)), int(std::lround(c[2] * 255.0f)) };
}

bool Near(const Rgb& a, const Rgb& b)
{
    for (size_t c = 0; c < 3; ++c)
        if (std::abs(a[c] - b[c]) > 2)
            return false;
    return true;
}

// The box (20.5, 20.5)-(70.5, 60.5): the frame runs from (10.5, 10.5) to (80.5, 70.5) through pixel
// centres, its middles at x 45.5 and y 40.5, the rotation handle at (45.5, 85.5).
void SetBox(BoundingRectangle& box, float x0 = 20.5f, float y0 = 20.5f, float x1 = 70.5f, float y1 = 60.5f)
{
    box.minX = x0;
    box.minY = y0;
    box.maxX = x1;
    box.maxY = y1;
}

// A 96 x 96 frame with world units in pixels, cleared to white or black.
class ShapeDraw2DTest : public Test::PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        ColorAndStyle::SetDefaultStyle();
        if (Tessaly::Test::GLTestContext::noDisplay())
            GTEST_SKIP() << "no display: run through scripts/test for the OpenGL tests";
        gl = std::make_unique<Tessaly::Test::GLTestContext>();
        ASSERT_TRUE(gl->isValid()) << gl->error().toStdString();
        frame = std::make_unique<Tessaly::Test::OffscreenFrame>(kSize);
        ASSERT_TRUE(frame->IsComplete());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, kSize, 0.0, kSize, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        Clear(0.0f);
        glColor3f(0.0f, 1.0f, 0.0f);
        glPointSize(9.0f);
    }
    void TearDown() override
    {
        frame.reset();
        PatternFixture::TearDown();
    }

    static void Clear(float grey)
    {
        glClearColor(grey, grey, grey, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    static Rgb Pixel(int x, int y)
    {
        unsigned char rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return { rgba[0], rgba[1], rgba[2] };
    }
    // How many pixels of the square around (x, y) with the given half size have the colour.
    static int CountAround(int x, int y, int half, const Rgb& colour)
    {
        int count = 0;
        for (int j = y - half; j <= y + half; ++j)
            for (int i = x - half; i <= x + half; ++i)
                count += Near(Pixel(i, j), colour) ? 1 : 0;
        return count;
    }
    static bool AllClear(const Rgb& background)
    {
        std::vector<unsigned char> rgba(size_t(kSize) * kSize * 4);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        for (size_t i = 0; i < rgba.size(); i += 4)
            if (!Near({ rgba[i], rgba[i + 1], rgba[i + 2] }, background))
                return false;
        return true;
    }

    std::unique_ptr<Tessaly::Test::GLTestContext> gl;
    std::unique_ptr<Tessaly::Test::OffscreenFrame> frame;
};

TEST_F(ShapeDraw2DTest, TheSelectionFrameShowsItsStateInTheHandlesAndLeavesTheGLStateAsItWas)
{
    struct Case
    {
        const char* name;
        bool selected;
        bool highlighted;
        Rgb inner;
    };
    const Case cases[] = {
        { "plain", false, false, ToRgb(ColorAndStyle::PatternEditorColor) },
        { "selected", true, false, ToRgb(ColorAndStyle::SelectingColor) },
        { "highlighted", false, true, kOrange },
        { "selected wins over highlighted", true, true, ToRgb(ColorAndStyle::SelectingColor) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear(0.0f);
        BoundingRectangle box;
        SetBox(box);
        box.selected = c.selected;
        box.highlighted = c.highlighted;
        box.DrawGL(kPixelSize, kRed, 1.0f);

        // Corner, edge-middle and rotation handles: a dot of the state colour in a ring of the colour.
        // The rotation stem, drawn last, covers the dot of the top middle handle.
        for (const auto& [x, y] :
             { std::pair { 10, 10 }, std::pair { 10, 70 }, std::pair { 80, 40 }, std::pair { 45, 85 } }) {
            EXPECT_TRUE(Near(Pixel(x, y), c.inner)) << x << ", " << y;
            EXPECT_GT(CountAround(x, y, 4, { 255, 0, 0 }), 4) << x << ", " << y;
        }
        // The bottom edge between two handles: grey under red dashes, nothing else.
        int grey = 0;
        int red = 0;
        for (int x = 16; x <= 39; ++x) {
            const Rgb p = Pixel(x, 10);
            grey += Near(p, kGrey) ? 1 : 0;
            red += Near(p, { 255, 0, 0 }) ? 1 : 0;
        }
        EXPECT_GT(grey, 4);
        EXPECT_GT(red, 4);
        EXPECT_EQ(grey + red, 24);
        // The centre cross and the rotation stem.
        EXPECT_TRUE(Near(Pixel(45, 30), { 255, 0, 0 }));
        EXPECT_TRUE(Near(Pixel(30, 40), { 255, 0, 0 }));
        EXPECT_TRUE(Near(Pixel(45, 78), { 255, 0, 0 }));
        // Inside the box nothing else.
        EXPECT_TRUE(Near(Pixel(30, 30), { 0, 0, 0 }));
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    float colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[1], 1.0f);
    float size = 0.0f;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 9.0f);
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
}

TEST_F(ShapeDraw2DTest, SelectedShapesDrawTheirFrameUnlessTheirPatternIsWhollySelected)
{
    // The pattern's frame has its lower left handle at (10.5, 10.5), the child's at (25.5, 25.5).
    Pattern pattern(std::vector<Vector2> { { 20.5f, 20.5f }, { 70.5f, 20.5f }, { 70.5f, 60.5f }, { 20.5f, 60.5f } });
    auto child = std::make_unique<Shape2D>(
        std::vector<Vector2> { { 35.5f, 35.5f }, { 55.5f, 35.5f }, { 55.5f, 50.5f } }, nullptr, true, false, false);
    pattern.AddChild(child.get());
    SetBox(pattern.boundingRectangle);
    SetBox(child->boundingRectangle, 35.5f, 35.5f, 55.5f, 50.5f);
    const auto selectOutline = [](Shape2D& shape) {
        for (Point* point : shape.points)
            point->Select();
        for (Line* line : shape.lines)
            line->Select();
    };
    const auto selectWholly = [&](Pattern& whole) {
        selectOutline(whole);
        for (Transformer* node : whole.children)
            if (auto* part = dynamic_cast<Shape2D*>(node))
                selectOutline(*part);
    };

    struct Case
    {
        const char* name;
        bool patternSelected;
        bool patternWhollySelected;
        bool childSelected;
        bool patternFrame;
        bool childFrame;
    };
    const Case cases[] = {
        { "nothing selected", false, false, false, false, false },
        { "a selected part inside an unselected pattern", false, false, true, false, true },
        { "a selected pattern", true, false, false, true, false },
        { "a selected pattern and part", true, false, true, true, true },
        { "a wholly selected pattern hides its part's frame", true, true, true, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeselectAll();
        if (c.patternSelected)
            pattern.SelectWithoutTwin();
        if (c.patternWhollySelected)
            selectWholly(pattern);
        if (c.childSelected)
            child->SelectWithoutTwin();
        Clear(1.0f);
        pattern.Draw2D(kPixelSize);
        EXPECT_EQ(CountAround(10, 10, 4, { 0, 0, 0 }) > 0, c.patternFrame);
        EXPECT_EQ(CountAround(25, 25, 4, { 0, 0, 0 }) > 0, c.childFrame);
        if (!c.patternFrame && !c.childFrame) {
            EXPECT_TRUE(AllClear(kWhite));
        }
    }
    pattern.RemoveChild(child.get());
}

TEST_F(ShapeDraw2DTest, PrintingPaintsTheFrameOfSelectedAndHighlightedShapes)
{
    struct Case
    {
        const char* name;
        bool selected;
        bool highlighted;
        bool opaqueCross;
        bool framed;
        Rgb colour;
    };
    const Case cases[] = {
        { "plain", false, false, false, false, kWhite },
        { "selected", true, false, false, true, { 0, 0, 0 } },
        { "highlighted", false, true, false, true, ToRgb(ColorAndStyle::SelectingColor) },
        { "selected with an opaque cross", true, false, true, true, { 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shape2D shape(std::vector<Vector2> { { 20.5f, 20.5f }, { 70.5f, 20.5f }, { 70.5f, 60.5f } }, nullptr, true,
                      false, false);
        SetBox(shape.boundingRectangle);
        shape.boundingRectangle.crossOpaque = c.opaqueCross;
        if (c.selected)
            shape.SelectWithoutTwin();
        if (c.highlighted)
            shape.Highlight();
        QImage image(kSize, kSize, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            shape.Paint2D(painter, kPixelSize);
        }
        const auto at = [&](int x, int y) {
            const QColor q = image.pixelColor(x, y);
            return Rgb { q.red(), q.green(), q.blue() };
        };
        const auto countAround = [&](int x, int y, int half, const Rgb& colour) {
            int count = 0;
            for (int j = y - half; j <= y + half; ++j)
                for (int i = x - half; i <= x + half; ++i)
                    count += Near(at(i, j), colour) ? 1 : 0;
            return count;
        };
        if (!c.framed) {
            EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));
            EXPECT_EQ(countAround(45, 45, 40, kWhite), 81 * 81);
            continue;
        }
        // Every handle is a white dot in a ring of the frame colour.
        for (const auto& [x, y] : { std::pair { 10, 10 }, std::pair { 80, 70 }, std::pair { 45, 85 } }) {
            EXPECT_TRUE(Near(at(x, y), kWhite)) << x << ", " << y;
            EXPECT_GT(countAround(x, y, 4, c.colour), 4) << x << ", " << y;
        }
        int crossPixels = 0;
        for (int y = 25; y <= 35; ++y)
            crossPixels += Near(at(45, y), c.colour) ? 1 : 0;
        EXPECT_EQ(crossPixels > 0, c.opaqueCross);
    }
}

} // namespace
