#include "Common/VectorMath.h"
#include "Ingredient/Light.h"
#include "Ingredient/WindController.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Tessaly;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

Vector3 Column(const Matrix4& m, int c)
{
    return { m.m[4 * c], m.m[4 * c + 1], m.m[4 * c + 2] };
}

Vector3 Direction(const WindController& wind)
{
    return { wind.windDirection[0], wind.windDirection[1], wind.windDirection[2] };
}

TEST(WindControllerTest, GustsSwingTheStrengthWithThePeriod)
{
    WindController wind;
    wind.random = [] { return 50; }; // no disturbance
    wind.windFrequency = 2.0f;
    wind.windStrength = 1000.0f;
    wind.windTurbulence = 0.0f;
    std::vector<float> strengths;
    for (int step = 0; step < 4; ++step) {
        EXPECT_TRUE(wind.Simulate(0.5f, nullptr));
        strengths.push_back(wind.currentWindStrength);
    }
    const std::vector<float> expected { 1500.0f, 500.0f, -500.0f, 500.0f };
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(strengths[i], expected[i], 1e-2f) << i;
    EXPECT_FLOAT_EQ(wind.gustTime, 2.0f);
}

TEST(WindControllerTest, TurbulenceAndTheGustThreshold)
{
    const struct
    {
        float frequency;
        float turbulence;
        int random;
        float expected; // per unit strength, first step
    } cases[] = {
        { 0.0f, 0.0f, 7, 1.0f },     // steady
        { 0.09f, 0.0f, 7, 1.0f },    // below the gust threshold
        { 0.1f, 0.0f, 50, 1.5f },    // gusts from 0.1 s: the factor starts at its top
        { 0.0f, 25.0f, 0, 0.0f },    // the weakest disturbance
        { 0.0f, 25.0f, 99, 1.98f },  // the strongest
    };
    for (const auto& c : cases) {
        WindController wind;
        wind.random = [r = c.random] { return r; };
        wind.windFrequency = c.frequency;
        wind.windTurbulence = c.turbulence;
        wind.windStrength = 100.0f;
        wind.Simulate(0.1f, nullptr);
        EXPECT_NEAR(wind.currentWindStrength, c.expected * 100.0f, 1e-3f) << c.frequency << " " << c.random;
        ExpectNear({ wind.currentWindDirection[0], wind.currentWindDirection[1], wind.currentWindDirection[2] },
                   Direction(wind));
    }
}

TEST(WindControllerTest, FrameFollowsPlacementAndTurnsAboutThePosition)
{
    WindController wind;
    EXPECT_EQ(wind.type, 11);
    EXPECT_FALSE(wind.visible);
    EXPECT_TRUE(wind.IsActive());
    wind.windDirection[0] = 0.0f;
    wind.windDirection[1] = 1.0f;
    wind.windDirection[2] = 0.0f;
    wind.RebuildFrame();
    ExpectNear(Column(wind.frame, 0), { 0.0f, 0.0f, 1.0f });
    ExpectNear(Column(wind.frame, 1), { 1.0f, 0.0f, 0.0f });

    wind.windPosition[0] = 100.0f;
    wind.windPosition[1] = wind.windPosition[2] = 0.0f;
    wind.windDirection[0] = 1.0f;
    wind.windDirection[1] = 0.0f;
    wind.RebuildFrame();
    ExpectNear(Column(wind.frame, 0), { 0.0f, 0.0f, -1.0f });
    ExpectNear(Column(wind.frame, 1), { 0.0f, 1.0f, 0.0f });
    wind.Rotate(AxisAngleToMatrix4({ 0.0f, 1.0f, 0.0f }, 1.5707964f));
    ExpectNear(wind.GetCenter(), { 100.0f, 0.0f, 0.0f });
    ExpectNear(Direction(wind), { 0.0f, 0.0f, -1.0f });
    wind.Translate({ 10.0f, 0.0f, 0.0f });
    EXPECT_FLOAT_EQ(wind.windPosition[0], 110.0f);
    ExpectNear(Direction(wind), { 0.0f, 0.0f, -1.0f });

    EXPECT_EQ(WindController::GetKindNames().first(), QStringLiteral("Spherical"));
    wind.SetKind(0);
    EXPECT_EQ(wind.GetKind(), 0);
    wind.SetKind(1);
    EXPECT_EQ(wind.GetKind(), 1);
}

Light MakeLight(float x, float y, float z, float w)
{
    const float position[4] = { x, y, z, w };
    const float grey[4] = { 0.5f, 0.5f, 0.5f, 1.0f };
    return Light(position, grey, grey, grey, false, false);
}

TEST(LightTest, DirectionalAndPointLights)
{
    const Light sun = MakeLight(1500.0f, 3000.0f, 1500.0f, 0.0f);
    EXPECT_EQ(sun.type, 13);
    EXPECT_TRUE(sun.directional);
    ExpectNear(Column(sun.localMatrix, 2), { 0.408f, 0.816f, 0.408f });
    ExpectNear(Column(sun.localMatrix, 1), { 0.0f, 0.447f, -0.894f });
    ExpectNear(Column(sun.localMatrix, 0), { 0.913f, -0.365f, -0.183f });
    EXPECT_EQ(sun.GetPositionText(), QStringLiteral("0, 1, 0"));
    EXPECT_EQ(sun.GetTypeName(), QStringLiteral("Directional Light"));

    const Light bulb = MakeLight(100.0f, 200.0f, 300.0f, 1.0f);
    float position[4];
    bulb.GetLightPosition(position);
    EXPECT_EQ(std::vector<float>(position, position + 4), (std::vector<float> { 100.0f, 200.0f, 300.0f, 1.0f }));
    EXPECT_EQ(bulb.GetTypeName(), QStringLiteral("Point Light"));

    Light along = MakeLight(1.0f, 0.0f, 0.0f, 0.0f);
    ExpectNear(Column(along.localMatrix, 0), { 0.0f, 0.0f, -1.0f });
    ExpectNear(Column(along.localMatrix, 1), { 0.0f, 1.0f, 0.0f });
    along.UpdateWorldTransform();
    along.Rotate(AxisAngleToMatrix4({ 0.0f, 1.0f, 0.0f }, 1.5707964f));
    along.GetLightPosition(position);
    ExpectNear({ position[0], position[1], position[2] }, { 0.0f, 0.0f, -1.0f });
    ExpectNear(Column(along.localMatrix, 3), { 1.0f, 0.0f, 0.0f });
}

TEST(LightTest, ColoursRoundTripThroughEightBits)
{
    Light light = MakeLight(0.0f, 1.0f, 0.0f, 0.0f);
    light.SetAmbientColor(QColor(255, 128, 0));
    EXPECT_FLOAT_EQ(light.ambient[1], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(light.ambient[3], 1.0f);
    EXPECT_EQ(light.GetAmbientColor(), QColor(255, 128, 0, 255));
    for (int v = 0; v < 256; ++v) {
        light.SetDiffuseColor(QColor(v, v, v));
        ASSERT_EQ(light.GetDiffuseColor().red(), v);
    }
}

} // namespace
