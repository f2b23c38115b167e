#include "Ingredient/Camera.h"

#include "Support/LibraryFixture.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

class CameraTest : public Test::LibraryFixture
{ };

TEST_F(CameraTest, NewCameraHasTheDefaults)
{
    Camera camera;
    EXPECT_EQ(camera.projectionMode, Camera::kPerspective);
    EXPECT_EQ(camera.viewportWidth, 100);
    EXPECT_EQ(camera.viewportHeight, 100);
    EXPECT_FLOAT_EQ(camera.nearPlane, 10.0f);
    EXPECT_FLOAT_EQ(camera.farPlane, 100000.0f);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 40.0f);
    EXPECT_EQ(camera.localMatrix, Matrix4::Identity());
    EXPECT_TRUE(camera.isCurrent);
    EXPECT_FALSE(camera.visible);
    EXPECT_EQ(camera.type, 14);
}

TEST_F(CameraTest, ViewportSetsTheHalfExtentsByMode)
{
    Camera camera;
    camera.SetViewport(0, 0, 800, 600);
    EXPECT_NEAR(camera.halfHeight, std::tan(20.0 * M_PI / 180.0) * 10.0, 1e-4);
    EXPECT_NEAR(camera.halfHeight, 3.64f, 0.005f);
    EXPECT_NEAR(camera.halfWidth, 4.85f, 0.005f);

    camera.projectionMode = Camera::kOneToOne;
    camera.halfWidth = 300.0f;
    camera.SetViewport(0, 0, 600, 300);
    EXPECT_FLOAT_EQ(camera.halfWidth, 300.0f);
    EXPECT_FLOAT_EQ(camera.halfHeight, 150.0f);
    // Without a resolution the half width is kept even when asked to derive it.
    camera.oneToOneReference = 0;
    camera.SetViewport(0, 0, 960, 300);
    EXPECT_FLOAT_EQ(camera.halfWidth, 300.0f);
    camera.screenResolution = 96.0f;
    camera.SetViewport(0, 0, 960, 300);
    EXPECT_FLOAT_EQ(camera.halfWidth, 127.0f);

    camera.projectionMode = Camera::kFrustum;
    camera.halfWidth = 5.0f;
    camera.SetViewport(0, 0, 10, 10);
    EXPECT_FLOAT_EQ(camera.halfWidth, 5.0f);
    EXPECT_EQ(camera.viewportWidth, 10);
}

struct ZoomCase
{
    float targetAhead;
    float amount;
    float moved;
};

class CameraZoomTest : public CameraTest, public ::testing::WithParamInterface<ZoomCase>
{ };

TEST_P(CameraZoomTest, DollyStepFollowsTheTargetDepth)
{
    const ZoomCase c = GetParam();
    Camera camera;
    camera.target = { 0.0f, 0.0f, -c.targetAhead };
    const float before = camera.GetEye().z;
    camera.Zoom(c.amount);
    EXPECT_NEAR(before - camera.GetEye().z, c.moved, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Depths, CameraZoomTest,
                         ::testing::Values(ZoomCase { 3000.0f, 120.0f, 240.0f }, ZoomCase { 100.0f, 120.0f, 10.0f },
                                           ZoomCase { -50.0f, 120.0f, 120.0f }, ZoomCase { 3000.0f, 0.0f, 10.0f }));

TEST_F(CameraTest, OrthographicZoomScalesAndClamps)
{
    Camera camera;
    camera.halfWidth = 200.0f;
    camera.halfHeight = 100.0f;
    camera.ZoomOrtho(120);
    EXPECT_FLOAT_EQ(camera.halfWidth, 320.0f);
    EXPECT_FLOAT_EQ(camera.halfHeight, 160.0f);
    camera.halfWidth = 200.0f;
    camera.ZoomOrtho(-120);
    EXPECT_FLOAT_EQ(camera.halfWidth, 152.0f);
    camera.halfWidth = 12.0f;
    camera.ZoomOrtho(-1000);
    EXPECT_FLOAT_EQ(camera.halfWidth, 10.0f);
    camera.halfWidth = 9990.0f;
    camera.ZoomOrtho(30000);
    EXPECT_FLOAT_EQ(camera.halfWidth, 10000.0f);
}

TEST_F(CameraTest, PresetViewsFaceTheSceneCentre)
{
    Camera camera;
    camera.SetFrontView(3000.0f);
    EXPECT_NEAR(camera.GetEye().z, 3000.0f, 1e-3f);
    EXPECT_NEAR(camera.GetViewDirection().z, -1.0f, 1e-5f);
    camera.SetViewport(0, 0, 800, 600);
    const Vector2 middle = camera.WorldToScreen(camera.target);
    EXPECT_NEAR(middle.x, 400.0f, 1e-3f);
    EXPECT_NEAR(middle.y, 300.0f, 1e-3f);
    float angles[3] = {};
    camera.GetEulerAngles(angles);
    EXPECT_NEAR(angles[0], 0.0f, 1e-5f);
    EXPECT_NEAR(angles[1], 0.0f, 1e-5f);

    camera.SetBackView(3000.0f);
    EXPECT_NEAR(camera.GetEye().z, -3000.0f, 1e-2f);
    EXPECT_NEAR(camera.GetViewDirection().z, 1.0f, 1e-5f);
    camera.SetTopView();
    EXPECT_NEAR(camera.GetEye().y, 3500.0f, 1e-3f);
    EXPECT_NEAR(camera.GetViewDirection().y, -1.0f, 1e-5f);
}

TEST_F(CameraTest, PickRayGoesThroughTheViewportCentreAlongTheView)
{
    Camera camera;
    camera.SetFrontView(3000.0f);
    camera.SetViewport(0, 0, 800, 600);
    Vector3 origin;
    Vector3 direction;
    camera.GetPickRay(400, 300, origin, direction);
    EXPECT_NEAR(origin.z, 3000.0f, 1e-3f);
    EXPECT_NEAR(direction.z, -1.0f, 1e-5f);
    const float n[2] = { 1.0f, 0.0f };
    EXPECT_NEAR(camera.ScreenToWorld(n).x, camera.halfWidth, 1e-3f);
}

TEST_F(CameraTest, FocusWithoutAnimationJumpsAlongTheView)
{
    Camera camera;
    camera.SetViewport(0, 0, 800, 600);
    camera.FocusOn({ 0, 0, 0 }, { 0, 0, 1 }, 0.0f, false);
    EXPECT_NEAR(camera.GetEye().z, 20.0f, 1e-3f);
}

} // namespace
