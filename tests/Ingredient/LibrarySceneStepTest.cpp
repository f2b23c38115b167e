#include "Ingredient/Library.h"

#include "Avatar/SkinController.h"
#include "Avatar/SkinMesh.h"
#include "Ingredient/Animation.h"
#include "Ingredient/WindController.h"
#include "Solver/InteractiveMesh.h"

#include "Support/LibraryFixture.h"
#include "Support/SolverSheet.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Tessaly;

namespace {

struct Call
{
    QString who;
    float dt;
    float animationTime;
};

std::vector<Call>& calls()
{
    static std::vector<Call> log;
    return log;
}

void record(const QString& who, float dt)
{
    calls().push_back({ who, dt, TheLibrary().animationController.currentTime });
}

// A one-triangle body with the previous-position and velocity arrays the step fills.
void makeBody(SkinMesh& body)
{
    ASSERT_TRUE(body.InitFromVectors({ {}, { 1, 0, 0 }, { 0, 1, 0 } }, { 0, 1, 2 }));
    body.previousPositions = new Vector3[body.vertexCount] {};
    body.velocities = new Vector3[body.vertexCount] {};
    // The offset surface follows the skin once the body is ready for collisions.
    body.collisionReady = true;
}

class TestSkin : public SkinController
{
public:
    bool Simulate(float dt, const DeforTessalProperty* parameters) override
    {
        EXPECT_EQ(parameters, nullptr);
        record(QStringLiteral("skin"), dt);
        // The mesh moves with the skeleton; the cloth sees the move in the same sub-step.
        if (collisionMesh) {
            ++poses;
            for (uint32_t i = 0; i < collisionMesh->vertexCount; ++i)
                collisionMesh->positions[i] = Vector3 { poses, poses, poses };
        }
        return true;
    }
    float poses = 0.0f;
};

class TestWind : public WindController
{
public:
    bool Simulate(float dt, const DeforTessalProperty* parameters) override
    {
        EXPECT_EQ(parameters, nullptr);
        record(QStringLiteral("wind"), dt);
        return WindController::Simulate(dt, parameters);
    }
};

class TestCloth : public ClothController
{
public:
    explicit TestCloth(const QString& label = QStringLiteral("cloth"))
        : label(label)
    { }
    bool Simulate(float dt, const DeforTessalProperty* parameters) override
    {
        record(label, dt);
        EXPECT_NE(parameters, nullptr);
        if (parameters)
            lastParameters = *parameters;
        return true;
    }
    void PrepareCollision() override
    {
        ++prepareCalls;
        ClothController::PrepareCollision();
    }
    // A built cloth: a simulation mesh and the pattern-to-cloth vertex maps.
    void Build()
    {
        Tessaly::Test::PrepareSheet(*solver, Tessaly::Test::MakeSheet(2, 2, 10.0f), Tessaly::Test::QuietSettings(), 1);
        patterns.clothVertexTable[{ 0, 0 }] = 0;
        patterns.clothTriangleTable[{ 0, 0 }] = 0;
    }

    QString label;
    std::optional<DeforTessalProperty> lastParameters;
    int prepareCalls = 0;
};

class SceneStepTest : public Test::LibraryFixture
{
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        calls().clear();
    }
    QStringList order() const
    {
        QStringList names;
        for (const Call& call : calls())
            names << call.who;
        return names;
    }
};

TEST_F(SceneStepTest, StepLengthFollowsTheSimulationSettingsAndTheAnimation)
{
    struct Case
    {
        bool playing;
        float ahead;
        unsigned subSteps;
        float dt;
    };
    const Case cases[] = {
        { false, 0.0f, 5, 0.002f },         { true, 0.004f, 2, 0.002f }, { true, 0.001f, 1, 0.001f },
        { true, 0.00005f, 1, 3.33333e-4f }, { true, 0.0f, 5, 0.002f },
    };
    library.simulationProperties.stepTime = 0.01f;
    library.simulationProperties.subStepCount = 5;
    for (const Case& c : cases) {
        // A motion whose end lies "ahead" seconds after the current time, without looping.
        library.animationController.play = c.playing;
        library.animationController.instances.push_back({ new Animation, 0.0f });
        library.animationController.currentTime = 0.0f;
        library.animationController.endTime = c.ahead;
        float dt = 0.0f;
        unsigned subSteps = 0;
        float target = -1.0f;
        library.ComputeStepLength(dt, subSteps, target);
        EXPECT_EQ(subSteps, c.subSteps) << c.ahead;
        EXPECT_NEAR(dt, c.dt, 1e-7f) << c.ahead;
        EXPECT_EQ(target, c.playing ? c.ahead : 0.0f);
        for (AnimationInstance& instance : library.animationController.instances)
            delete instance.animation;
        library.animationController.instances.clear();
    }
}

TEST_F(SceneStepTest, RecordingClockSetsTheTargetWhenNothingPlays)
{
    library.simulationProperties.stepTime = 0.5f;
    library.simulationProperties.subStepCount = 4;
    library.animationController.play = true;
    library.recordingAnimationController.currentTime = 2.0f;
    float dt = 0.0f;
    unsigned subSteps = 0;
    float target = 0.0f;
    library.ComputeStepLength(dt, subSteps, target);
    EXPECT_EQ(target, 2.5f);
    EXPECT_EQ(subSteps, 4u);
    EXPECT_EQ(dt, 0.125f);
}

TEST_F(SceneStepTest, ZeroSubStepsRunOneInsteadOfDividingByZero)
{
    library.simulationProperties.stepTime = 0.01f;
    library.simulationProperties.subStepCount = 0;
    float dt = 0.0f;
    unsigned subSteps = 0;
    float target = 0.0f;
    library.ComputeStepLength(dt, subSteps, target);
    EXPECT_EQ(subSteps, 1u);
    EXPECT_FLOAT_EQ(dt, 0.01f);
}

TEST_F(SceneStepTest, EachSubStepRunsAnimationThenSkinThenWindThenCloth)
{
    auto* cloth = new TestCloth;
    auto* wind = new TestWind;
    auto* skin = new TestSkin;
    // List order differs from step order on purpose.
    library.AddController(cloth);
    library.AddController(wind);
    library.AddController(skin);
    library.animationController.endTime = 10.0f;

    bool ended = true;
    library.StepScene(2, 0.25f, 1, ended);
    EXPECT_FALSE(ended);
    EXPECT_EQ(order(), (QStringList { "skin", "wind", "cloth", "skin", "wind", "cloth" }));
    // The animation clock has advanced before the controllers of the same sub-step run.
    EXPECT_FLOAT_EQ(calls()[0].animationTime, 0.25f);
    EXPECT_FLOAT_EQ(calls()[3].animationTime, 0.5f);
    for (const Call& call : calls())
        EXPECT_FLOAT_EQ(call.dt, 0.25f);
}

TEST_F(SceneStepTest, ClothGetsTheBuiltInWindWhenTheSceneHasNone)
{
    auto* cloth = new TestCloth;
    library.AddController(cloth);
    library.simulationProperties.solverParameters.airDamping = 42.0f;
    bool ended = false;
    library.StepScene(1, 0.01f, 1, ended);
    ASSERT_TRUE(cloth->lastParameters.has_value());
    const WindProperty& wind = cloth->lastParameters->wind;
    EXPECT_FALSE(wind.windActivated);
    EXPECT_TRUE(wind.windPlanar);
    EXPECT_FLOAT_EQ(wind.windPosition[0], -700.0f);
    EXPECT_FLOAT_EQ(wind.windPosition[1], 1000.0f);
    EXPECT_FLOAT_EQ(wind.windPosition[2], 300.0f);
    EXPECT_FLOAT_EQ(wind.windStrength, 1000.0f);
    EXPECT_FLOAT_EQ(wind.windTurbulence, 30.0f);
    EXPECT_FLOAT_EQ(cloth->lastParameters->airDamping, 42.0f);
}

TEST_F(SceneStepTest, ClothGetsTheSceneWindUpdatedInTheSameSubStep)
{
    auto* cloth = new TestCloth;
    auto* wind = new TestWind;
    wind->windActivated = true;
    wind->windStrength = 250.0f;
    // Steady: no gusts, no disturbance.
    wind->windTurbulence = 0.0f;
    wind->currentWindStrength = 0.0f;
    library.AddController(wind);
    library.AddController(cloth);
    bool ended = false;
    library.StepScene(1, 0.01f, 1, ended);
    ASSERT_TRUE(cloth->lastParameters.has_value());
    EXPECT_TRUE(cloth->lastParameters->wind.windActivated);
    EXPECT_FLOAT_EQ(cloth->lastParameters->wind.windStrength, 250.0f);
    EXPECT_FLOAT_EQ(cloth->lastParameters->wind.currentWindStrength, 250.0f);
    // The solver's own block is not changed by the step.
    EXPECT_FALSE(library.simulationProperties.solverParameters.wind.windActivated);
}

TEST_F(SceneStepTest, TwoGarmentClothsAreSteppedInListOrder)
{
    library.AddController(new TestCloth(QStringLiteral("first")));
    library.AddController(new TestCloth(QStringLiteral("second")));
    bool ended = false;
    library.StepScene(1, 0.01f, 1, ended);
    EXPECT_EQ(order(), (QStringList { "first", "second" }));
}

TEST_F(SceneStepTest, ActiveClothKeepsItsCollisionMeshesInStep)
{
    SkinMesh body;
    makeBody(body);
    auto* cloth = new TestCloth;
    cloth->Build();
    cloth->SetActive(true);
    cloth->collisionMeshes.push_back(&body);
    auto* skin = new TestSkin;
    skin->collisionMesh = &body;
    skin->changedFlag = true;
    library.AddController(cloth);
    library.AddController(skin);

    bool ended = false;
    library.StepScene(2, 0.5f, 1, ended);
    EXPECT_EQ(cloth->prepareCalls, 1);
    // First sub-step: the skeleton moved, so the pose before the skin pass was kept and the
    // velocity follows from the move; the change mark is cleared for the second sub-step.
    EXPECT_FALSE(skin->changedFlag);
    EXPECT_FALSE(body.movingNext);
    EXPECT_FALSE(body.moving);
    for (uint32_t i = 0; i < body.vertexCount; ++i) {
        EXPECT_FLOAT_EQ(body.previousPositions[i].x, 1.0f);
        EXPECT_FLOAT_EQ(body.positions[i].y, 2.0f);
        // The second sub-step had no pose change: the offset surface was brought to rest.
        EXPECT_FLOAT_EQ(body.velocities[i].z, 0.0f);
        EXPECT_EQ(body.previousOffsetPositions[i], body.offsetPositions[i]);
    }
    cloth->collisionMeshes.clear();
    skin->collisionMesh = nullptr;
}

TEST_F(SceneStepTest, AnimationThatStopsAtItsEndReportsTheEnd)
{
    auto* animation = new Animation;
    library.animationController.instances.push_back({ animation, 0.0f });
    library.animationController.active = true;
    library.animationController.play = true;
    library.animationController.endTime = 0.02f;
    bool ended = false;
    library.StepScene(2, 0.01f, 1, ended);
    EXPECT_FALSE(ended);
    library.StepScene(1, 0.01f, 1, ended);
    EXPECT_TRUE(ended);
    EXPECT_FLOAT_EQ(library.animationController.currentTime, 0.02f);
    library.animationController.instances.clear();
    delete animation;
}

class TestRecording : public DeformableBodyAnimation
{
public:
    void Apply(float localTime, float, bool*) override { appliedAt.push_back(localTime); }
    void ResetFrameState() override { ++resets; }
    float NextFrameTime(float localTime) const override { return localTime + 0.001f; }

    std::vector<float> appliedAt;
    int resets = 0;
};

class MovingCheckCloth : public TestCloth
{
public:
    bool Simulate(float dt, const DeforTessalProperty* parameters) override
    {
        meshMovingDuringStep = !collisionMeshes.empty() && collisionMeshes[0]->movingNext;
        return TestCloth::Simulate(dt, parameters);
    }
    bool meshMovingDuringStep = false;
};

TEST_F(SceneStepTest, RecordedGarmentAnimationsPlayAtTheirLocalTimeAndMoveTheirMeshes)
{
    SkinMesh recordedBody;
    auto* recording = new TestRecording;
    recording->collisionMesh = &recordedBody;
    library.animationController.instances.push_back({ recording, 0.5f });
    library.animationController.currentTime = 1.0f;
    library.animationController.endTime = 10.0f;
    auto* cloth = new MovingCheckCloth;
    cloth->Build();
    cloth->collisionMeshes.push_back(&recordedBody);
    library.AddController(cloth);

    bool ended = false;
    library.StepScene(1, 0.25f, 1, ended);
    ASSERT_EQ(recording->appliedAt.size(), 1u);
    EXPECT_FLOAT_EQ(recording->appliedAt[0], 0.75f);
    EXPECT_EQ(recording->resets, 1);
    EXPECT_TRUE(cloth->meshMovingDuringStep);
    EXPECT_TRUE(recordedBody.moving);
    cloth->collisionMeshes.clear();
}

TEST_F(SceneStepTest, SkinPassIsTimedWithTheInjectedCounter)
{
    int64_t counter = 100;
    library.SetCounterSource([&counter] { return counter += 250; }, 1000);
    library.AddController(new TestSkin);
    bool ended = false;
    library.StepScene(1, 0.01f, 1, ended);
    EXPECT_DOUBLE_EQ(library.stepTiming.skinSeconds, 0.25);
}

TEST_F(SceneStepTest, PoseOnlyUpdateStepsOnlyMovedSkins)
{
    auto* still = new TestSkin;
    auto* moved = new TestSkin;
    // A fresh skin is due one update; this one has had it.
    still->changedFlag = false;
    library.AddController(still);
    library.AddController(moved);
    EXPECT_TRUE(library.IsAnySkinControllerMoved());
    library.UpdateSkinControllers();
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_FLOAT_EQ(calls()[0].dt, 0.0f);
    EXPECT_FALSE(moved->changedFlag);
    EXPECT_FALSE(library.IsAnySkinControllerMoved());
}

TEST_F(SceneStepTest, RemovingTheCurrentClothKeepsItsDisplayStateAndDeletesIt)
{
    auto* cloth = new TestCloth;
    cloth->displayState.showStrain = true;
    library.AddController(cloth);
    const uint32_t id = cloth->id;
    library.RemoveClothController(cloth);
    EXPECT_EQ(library.currentClothController, nullptr);
    EXPECT_TRUE(library.clothDisplayState.showStrain);
    EXPECT_EQ(Element::FindRegistered(id), nullptr);
    EXPECT_TRUE(library.controllerList.empty());
}

} // namespace
