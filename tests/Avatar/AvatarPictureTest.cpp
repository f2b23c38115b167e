// The default avatar seen through the scene camera on the virtual display: the body is drawn in its
// skin colour where the camera looks, and in x-ray its joints are picked back by their ids.

#include "DefaultAvatarScene.h"

#include "Ingredient/Camera.h"
#include "Support/GLTestContext.h"
#include "Support/LibraryFixture.h"
#include "Support/MessageSpy.h"
#include "Support/OffscreenFrame.h"

#include <GL/glew.h>

#include <QImage>

#include <gtest/gtest.h>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

constexpr int kSize = 256;

class AvatarPictureTest : public LibraryFixture
{
protected:
    // The camera's frame of the scene: projection, view, then the scene's nodes.
    QImage Render(Camera& camera, Transformer3D& scene)
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        camera.SetViewport(0, 0, kSize, kSize);
        camera.ApplyProjection(true);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        camera.ApplyView(false, false, true);
        glEnable(GL_DEPTH_TEST);
        scene.Draw(0, nullptr);
        glFinish();
        QImage picture(kSize, kSize, QImage::Format_RGBA8888);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, picture.bits());
        // OpenGL counts rows from the bottom.
        return picture.mirrored();
    }

    MessageSpy spy;
};

bool IsSkin(QRgb pixel)
{
    return qRed(pixel) > 60 && qRed(pixel) > qGreen(pixel) && qGreen(pixel) > qBlue(pixel);
}

TEST_F(AvatarPictureTest, FrontViewShowsTheBodyAndXRayPicksItsJoints)
{
    GLTestContext context;
    TESSALYNE_REQUIRE_GL(context);
    OffscreenFrame frame(kSize);
    ASSERT_TRUE(frame.IsComplete());
    DefaultAvatarScene scene;
    ASSERT_TRUE(scene.completed);

    Camera camera;
    camera.SetViewport(0, 0, kSize, kSize);
    camera.SetFrontView(3000.0f);
    const Vector3 centre = scene.manager.GetCenter();
    EXPECT_NEAR(camera.target.y, centre.y, 1e-3f) << "the front view aims at the avatar";

    QImage picture = Render(camera, *scene.manager.avatarNode);
    // The chest, where the camera looks, and the empty corners.
    const Vector2 chest = camera.WorldToScreen(scene.Find(QStringLiteral("j_c_chest"))->GetCenter());
    const QRgb atChest = picture.pixel(int(chest.x), kSize - 1 - int(chest.y));
    EXPECT_TRUE(IsSkin(atChest)) << std::hex << atChest;
    EXPECT_EQ(qRed(picture.pixel(2, 2)), 0);
    EXPECT_EQ(qRed(picture.pixel(kSize - 3, kSize - 3)), 0);
    // Beside the hips, between the arm and the leg, the background shows.
    const Vector2 hip = camera.WorldToScreen(scene.Find(QStringLiteral("j_l_thigh"))->GetCenter());
    EXPECT_FALSE(IsSkin(picture.pixel(int(hip.x) + 45, kSize - 1 - int(hip.y))));

    // Hidden: nothing of the avatar is drawn.
    scene.root->avatarShown = false;
    picture = Render(camera, *scene.manager.avatarNode);
    EXPECT_FALSE(IsSkin(picture.pixel(int(chest.x), kSize - 1 - int(chest.y))));
    scene.root->avatarShown = true;

    // X-ray: the skeleton over a see-through body; the left knee is picked by its id.
    scene.manager.SetXRay(true);
    Transformer3D* knee = scene.Find(QStringLiteral("j_l_knee"));
    const Vector2 at = camera.WorldToScreen(knee->GetCenter());
    GLuint buffer[512] = {};
    camera.BeginGLSelectPicking(int(at.x), int(at.y), 3, 3, buffer);
    scene.manager.Draw(nullptr);
    const GLint hits = glRenderMode(GL_RENDER);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    ASSERT_GT(hits, 0);
    std::vector<GLuint> names;
    for (GLint h = 0, at = 0; h < hits && at + 3 < 512; ++h) {
        const GLuint count = buffer[at];
        for (GLuint k = 0; k < count && at + 3 + int(k) < 512; ++k)
            names.push_back(buffer[at + 3 + int(k)]);
        at += 3 + int(count);
    }
    EXPECT_NE(std::find(names.begin(), names.end(), knee->id), names.end());

    // The picture with the skeleton drawn over the faint body still shows the body.
    picture = Render(camera, *scene.manager.avatarNode);
    scene.manager.Draw(nullptr);
    EXPECT_GT(qRed(picture.pixel(int(chest.x), kSize - 1 - int(chest.y))), 0);
    EXPECT_TRUE(spy.messages().isEmpty());
}

} // namespace
