// The 3D view host draws the avatar through its camera: a grab of the real widget on the virtual display.

#include "Tessalyne/ViewHostWidgets.h"

#include "Avatar/DefaultAvatarScene.h"
#include "Support/GLTestContext.h"
#include "Support/LibraryFixture.h"
#include "Support/MessageSpy.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

class ViewHostWidgetsTest : public LibraryFixture
{
protected:
    MessageSpy spy;
};

TEST_F(ViewHostWidgetsTest, ThreeDViewShowsTheAvatarThroughItsCamera)
{
    if (GLTestContext::noDisplay())
        GTEST_SKIP() << "no display: run through scripts/test for the OpenGL tests";
    DefaultAvatarScene scene;
    ASSERT_TRUE(scene.completed);
    View3DWidget view(View3DWidget::DefaultFormat(), nullptr, nullptr);
    view.resize(200, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QImage picture = view.grabFramebuffer();
    ASSERT_FALSE(picture.isNull());
    // The front view puts the avatar's centre in the middle; the chest lies above it.
    const Vector2 chest = view.camera.WorldToScreen(scene.Find(QStringLiteral("j_c_chest"))->GetCenter());
    // Both count device pixels; the camera counts rows from the bottom.
    const QPoint at(int(chest.x), picture.height() - 1 - int(chest.y));
    ASSERT_TRUE(picture.rect().contains(at));
    const QRgb pixel = picture.pixel(at);
    EXPECT_GT(qRed(pixel), 60);
    EXPECT_GT(qRed(pixel), qBlue(pixel));
    // The top of the shipped background picture: a light studio grey, slightly blue.
    const QRgb top = picture.pixel(3, 3);
    EXPECT_NEAR(qRed(top), 214, 3) << "the background picture fills the view";
    EXPECT_NEAR(qBlue(top), 224, 3);
    view.close();
}

} // namespace
