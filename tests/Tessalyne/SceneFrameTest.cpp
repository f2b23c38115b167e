// Frames of the 3D scene as the real view widget draws them on the virtual display.

#include "Tessalyne/ViewHostWidgets.h"

#include "GuiBase/View3DBase.h"
#include "Renderer/GraphicOptions.h"
#include "Renderer/Shader.h"
#include "Support/GLTestContext.h"
#include "Support/LibraryFixture.h"
#include "Support/MessageSpy.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

class SceneFrameTest : public LibraryFixture
{
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        saved = GraphicOptions::Instance();
    }
    void TearDown() override { GraphicOptions::Instance() = saved; }

    // A grab of a fresh frame of the shown widget.
    static QImage Frame(View3DWidget& widget)
    {
        widget.update();
        return widget.grabFramebuffer();
    }

    MessageSpy spy;
    GraphicOptions saved;
};

TEST_F(SceneFrameTest, AFrameShowsTheBackgroundPictureOrTheGreyClearColour)
{
    if (GLTestContext::noDisplay())
        GTEST_SKIP() << "no display: run through scripts/test for the OpenGL tests";
    View3DWidget widget(View3DWidget::DefaultFormat(), nullptr, nullptr);
    widget.view->gridVisible = false;
    widget.resize(320, 240);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    const QImage picture = Frame(widget);
    ASSERT_FALSE(picture.isNull());
    // The picture runs from a light grey at the top to a darker one at the bottom.
    const QRgb top = picture.pixel(picture.width() / 2, 2);
    const QRgb bottom = picture.pixel(picture.width() / 2, picture.height() - 3);
    EXPECT_NEAR(qRed(top), 214, 6);
    EXPECT_NEAR(qRed(bottom), 132, 6);
    EXPECT_GT(qBlue(top), qRed(top));

    widget.view->showBackgroundTexture = false;
    const QImage plain = Frame(widget);
    for (const QPoint at : { QPoint(2, 2), QPoint(plain.width() / 2, plain.height() - 3) }) {
        const QRgb pixel = plain.pixel(at);
        EXPECT_EQ(qRed(pixel), 102);
        EXPECT_EQ(qGreen(pixel), 102);
        EXPECT_EQ(qBlue(pixel), 102);
    }
    widget.close();
}

TEST_F(SceneFrameTest, TheThreeProgramsBuildFromTheShippedFilesAndShadersOffStillDraws)
{
    if (GLTestContext::noDisplay())
        GTEST_SKIP() << "no display: run through scripts/test for the OpenGL tests";
    GraphicOptions::Instance().useShader = true;
    View3DWidget widget(View3DWidget::DefaultFormat(), nullptr, nullptr);
    View3DBase& scene = *widget.view;
    scene.CreateDefaultLights(0);
    widget.resize(200, 200);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    ASSERT_FALSE(Frame(widget).isNull());
    for (glShader* program : { scene.mainProgram, scene.cartoonProgram, scene.normalMapProgram }) {
        ASSERT_NE(program, nullptr);
        EXPECT_TRUE(program->linked);
        // The logs are empty: the program answers with its "not available" texts.
        EXPECT_STREQ(program->GetLinkerLog(), "[e05] Linker log is not available!");
        EXPECT_EQ(program->shaderObjects.size(), 2u);
        for (glShaderObject* object : program->shaderObjects)
            EXPECT_STREQ(object->GetCompilerLog(), "[e06] Compiler log is not available!");
    }
    EXPECT_EQ(scene.mainProgram->kind, 0);
    EXPECT_EQ(scene.normalMapProgram->kind, 1);
    EXPECT_EQ(scene.cartoonProgram->kind, 3);
    EXPECT_EQ(scene.SceneProgram(), scene.mainProgram);
    scene.cartoon = true;
    EXPECT_EQ(scene.SceneProgram(), scene.cartoonProgram);
    scene.cartoon = false;

    // Shaders off: the programs go, and the frame is still drawn.
    GraphicOptions::Instance().useShader = false;
    scene.frameDrawn = false;
    const QImage fixed = Frame(widget);
    ASSERT_FALSE(fixed.isNull());
    EXPECT_TRUE(scene.frameDrawn);
    EXPECT_EQ(scene.mainProgram, nullptr);
    EXPECT_EQ(scene.SceneProgram(), nullptr);
    EXPECT_NEAR(qRed(fixed.pixel(100, 2)), 214, 6) << "the background is drawn without programs";
    widget.close();
}

TEST_F(SceneFrameTest, AFixedOutputSizeLeavesTheRestOfTheWindowInTheClearColour)
{
    if (GLTestContext::noDisplay())
        GTEST_SKIP() << "no display: run through scripts/test for the OpenGL tests";
    View3DWidget widget(View3DWidget::DefaultFormat(), nullptr, nullptr);
    View3DBase& scene = *widget.view;
    scene.gridVisible = false;
    scene.fixedSize = true;
    scene.fixedWidth = 400.0f;
    scene.fixedHeight = 400.0f;
    widget.resize(800, 600);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    const QImage picture = Frame(widget);
    ASSERT_FALSE(picture.isNull());
    const double ratio = widget.devicePixelRatioF();
    auto at = [&](int x, int y) { return picture.pixel(int(x * ratio), int(y * ratio)); };
    // Outside the centred 400 x 400 viewport at (200, 100): the clear colour.
    EXPECT_EQ(qRed(at(100, 300)), 102);
    EXPECT_EQ(qRed(at(700, 300)), 102);
    // Inside, the top of the background picture.
    EXPECT_NEAR(qRed(at(400, 103)), 214, 6);
    EXPECT_EQ(scene.currentCamera->viewportX, int(200 * ratio));
    EXPECT_EQ(scene.currentCamera->viewportWidth, int(400 * ratio));
    widget.close();
}

} // namespace
