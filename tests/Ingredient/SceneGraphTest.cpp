#include "Ingredient/Camera.h"
#include "Ingredient/Library.h"
#include "Ingredient/Light.h"
#include "Ingredient/SceneGraph.h"
#include "Ingredient/WindController.h"
#include "Renderer/GraphicOptions.h"

#include "Support/BareScene.h"
#include "Support/LibraryFixture.h"
#include "Support/MessageSpy.h"

#include <gtest/gtest.h>

namespace Tessaly {
namespace {

using Test::BareScene;

class SceneGraphTest : public Test::LibraryFixture
{
};

TEST_F(SceneGraphTest, ANewSceneHasItsRootWithTheClothNodeAndOneCurrentCamera)
{
    BareScene scene;
    ASSERT_TRUE(scene.root);
    EXPECT_EQ(scene.root->name, QStringLiteral("3D Simulation"));
    ASSERT_FALSE(scene.root->children.empty());
    EXPECT_EQ(scene.root->children.front(), scene.clothNode);
    EXPECT_EQ(scene.clothNode->name, QStringLiteral("Cloth"));
    EXPECT_EQ(scene.FindNode(QStringLiteral("Cloth")), scene.clothNode);
    ASSERT_EQ(scene.cameras.size(), 1u);
    EXPECT_EQ(scene.currentCamera, scene.cameras.front());
    EXPECT_TRUE(scene.root->ContainsNode(scene.currentCamera));
    const float grey[4] = { 0.4f, 0.4f, 0.4f, 1.0f };
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(scene.backgroundColor[i], grey[i]);
    EXPECT_TRUE(scene.showBackgroundTexture);
    EXPECT_TRUE(scene.showGround);
}

TEST_F(SceneGraphTest, EveryNewCameraStartsWithItsEyeAtTheFrontOfTheScene)
{
    BareScene scene;
    // Whatever position is passed, the eye is placed; no turn for a zero angle.
    Vector3 position { 500.0f, -20.0f, 7.0f };
    Vector3 angles {};
    Camera* camera = scene.AddCamera(position, angles, false, true);
    for (Camera* each : { scene.cameras.front(), camera }) {
        const Vector3 eye = each->GetEye();
        EXPECT_NEAR(eye.x, 0.0f, 1e-3f);
        EXPECT_NEAR(eye.y, 920.0f, 1e-3f);
        EXPECT_NEAR(eye.z, 3000.0f, 1e-3f);
    }
    EXPECT_EQ(scene.currentCamera, scene.cameras.front()) << "a camera not made current leaves the current one";
    EXPECT_FALSE(camera->isCurrent);
    Vector3 p2 {};
    Vector3 a2 {};
    Camera* third = scene.AddCamera(p2, a2, true, true);
    EXPECT_EQ(scene.currentCamera, third);
    EXPECT_EQ(scene.cameras.size(), 3u);
}

TEST_F(SceneGraphTest, LightPresetsReplaceTheLightsAndKeepTheVisibleFlag)
{
    BareScene scene;
    scene.SetLightsVisible(true);
    const struct
    {
        int preset;
        size_t count;
    } cases[] = { { 0, 2 }, { 1, 2 }, { 2, 3 }, { 3, 3 }, { 1, 2 }, { 7, 0 }, { -1, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        scene.CreateDefaultLights(c.preset);
        const std::vector<Light*> lights = scene.GetLights();
        EXPECT_EQ(lights.size(), c.count);
        for (Light* light : lights)
            EXPECT_TRUE(light->visible);
        std::vector<Transformer3D*> collected;
        scene.CollectLights(collected);
        EXPECT_EQ(collected.size(), c.count);
    }
    EXPECT_EQ(scene.FindNode(QStringLiteral("Cloth")), scene.clothNode) << "only lights go";
}

TEST_F(SceneGraphTest, TheDefaultSceneHasOneShadowLightAndOneLightFollowingTheCamera)
{
    BareScene scene;
    scene.CreateDefaultLights(0);
    const std::vector<Light*> lights = scene.GetLights();
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_TRUE(lights[0]->attachedOnCamera);
    EXPECT_FALSE(lights[0]->shadow);
    EXPECT_FALSE(lights[1]->attachedOnCamera);
    EXPECT_TRUE(lights[1]->shadow);
    EXPECT_EQ(scene.FindShadowLight(), lights[1]);
    EXPECT_FLOAT_EQ(lights[0]->diffuse[0], 210.0f / 255.0f);
    EXPECT_FLOAT_EQ(lights[1]->ambient[1], kDefaultLightGreys[3]);
    lights[1]->on = false;
    EXPECT_EQ(scene.FindShadowLight(), nullptr) << "a light that is off casts no shadow";
}

TEST_F(SceneGraphTest, TheBackgroundIsTransparentOnlyThroughAnAlphaOrA32BitPicture)
{
    BareScene scene;
    scene.backgroundColor[3] = 0.5f;
    EXPECT_FALSE(scene.HasTransparentBackground()) << "shown, without picture";
    scene.showBackgroundTexture = false;
    EXPECT_TRUE(scene.HasTransparentBackground());
    scene.backgroundColor[3] = 1.0f;
    EXPECT_FALSE(scene.HasTransparentBackground());
}

TEST_F(SceneGraphTest, AFixedOutputSizeFitsAndCentresTheViewport)
{
    BareScene scene;
    const struct
    {
        bool fixed;
        float w, h;
        int32_t expected[4];
    } cases[] = {
        { false, 400, 400, { 0, 0, 800, 600 } },
        { true, 400, 400, { 200, 100, 400, 400 } },
        { true, 1600, 800, { 0, 100, 800, 400 } },
        { true, 800, 600, { 0, 0, 800, 600 } },
        { true, 600, 1200, { 250, 0, 300, 600 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fixed << " " << c.w << "x" << c.h);
        scene.fixedSize = c.fixed;
        scene.fixedWidth = c.w;
        scene.fixedHeight = c.h;
        for (const bool integerHalf : { true, false }) {
            int32_t viewport[4] = {};
            scene.FitViewport(800.0f, 600.0f, integerHalf, viewport);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(viewport[i], c.expected[i]) << i;
        }
    }
    scene.fixedSize = true;
    scene.centerFixedSize = false;
    scene.fixedWidth = scene.fixedHeight = 400.0f;
    int32_t viewport[4] = {};
    scene.FitViewport(800.0f, 600.0f, true, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
}

TEST_F(SceneGraphTest, NodesAreAddedFoundAndRemovedButTheFixedNodesStay)
{
    BareScene scene;
    auto* avatar = new Transformer3D(QStringLiteral("Avatar"));
    auto* hand = new Transformer3D(QStringLiteral("Hand"));
    scene.AddNode(avatar);
    scene.AddNode(hand, avatar);
    EXPECT_EQ(scene.FindNode(QStringLiteral("Hand")), hand);
    EXPECT_EQ(hand->parent, avatar);
    EXPECT_FALSE(scene.RemoveNode(scene.root.get()));
    EXPECT_FALSE(scene.RemoveNode(scene.clothNode));
    Transformer3D outside(QStringLiteral("Outside"));
    EXPECT_FALSE(scene.RemoveNode(&outside));
    Vector3 p {};
    Vector3 a {};
    Camera* second = scene.AddCamera(p, a, false, true);
    scene.AddNode(second, avatar);
    EXPECT_TRUE(scene.RemoveNode(avatar));
    EXPECT_EQ(scene.FindNode(QStringLiteral("Hand")), nullptr);
    EXPECT_EQ(scene.cameras.size(), 1u) << "a camera removed with its node leaves the list";
}

TEST_F(SceneGraphTest, StartingTheSceneHangsTheSettingsTheWindAndTheDefaultLights)
{
    BareScene scene;
    scene.StartScene(QString(), nullptr, nullptr, nullptr, false);
    const auto& objects = scene.root->sceneObjects;
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0], &library.simulationProperties);
    EXPECT_EQ(objects[1], &library.renderProperties);
    EXPECT_EQ(objects[2], library.currentWindController);
    EXPECT_EQ(library.simulationProperties.sceneParent, scene.root.get());
    EXPECT_EQ(scene.GetLights().size(), 2u);
    EXPECT_EQ(library.root.name, QStringLiteral("Root"));
    ASSERT_NE(library.sketchRoot, nullptr);
    EXPECT_EQ(library.sketchRoot->name, QStringLiteral("2D Sketch Design"));
    EXPECT_FALSE(library.sketchRoot->visible);
}

TEST_F(SceneGraphTest, TheSceneGoesWithoutLeavingTheLibrarysObjectsPointingAtIt)
{
    {
        BareScene scene;
        scene.StartScene(QString(), nullptr, nullptr, nullptr, false);
    }
    EXPECT_EQ(library.simulationProperties.sceneParent, nullptr);
    EXPECT_EQ(library.renderProperties.sceneParent, nullptr);
}

TEST_F(SceneGraphTest, SimulationStateIsRememberedOnceAroundAPoseChange)
{
    BareScene scene;
    scene.RestoreSimulationState();
    EXPECT_FALSE(scene.restorePending);
    scene.SaveSimulationState();
    EXPECT_TRUE(scene.restorePending);
    EXPECT_FALSE(scene.rememberedSimulating) << "no garment";
    EXPECT_FALSE(scene.rememberedArrangementShown) << "no arrangements";
    scene.RestoreSimulationState();
    EXPECT_FALSE(scene.restorePending);
}

// ---- the once-per-run capability check ----

TEST_F(SceneGraphTest, MissingGraphicFeaturesAreSwitchedOffWithTheirMessagesInOrderOncePerRun)
{
    Tessaly::Test::MessageSpy spy;
    GraphicOptions& options = GraphicOptions::Instance();
    const GraphicOptions saved = options;
    options.useShader = options.viewShadow = options.useNormalBump = options.useVBOs = true;
    library.graphicCapabilitiesChecked = false;
    BareScene scene;
    scene.shadow = scene.normal = scene.vertexBuffer = false;
    library.CheckGraphicCapabilities(scene);
    library.CheckGraphicCapabilities(scene);
    const QStringList expected = {
        QStringLiteral("Shader is not supported on the current graphic device."),
        QStringLiteral("Shadow map is not supported on the current graphic device."),
        QStringLiteral("Normal map is not supported on the current graphic device."),
        QStringLiteral("Vertex buffer is not supported on the current graphic device."),
    };
    ASSERT_EQ(spy.messages().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(spy.messages()[i].text, expected[i]);
    EXPECT_EQ(scene.shaderBuilds, 1);
    EXPECT_FALSE(options.useShader);
    EXPECT_FALSE(options.viewShadow);
    EXPECT_FALSE(options.useNormalBump);
    EXPECT_FALSE(options.useVBOs);
    options = saved;
}

TEST_F(SceneGraphTest, ASupportedFeatureStaysOnWithoutMessage)
{
    Tessaly::Test::MessageSpy spy;
    GraphicOptions& options = GraphicOptions::Instance();
    const GraphicOptions saved = options;
    options.useVBOs = true;
    options.viewShadow = true;
    library.graphicCapabilitiesChecked = false;
    BareScene scene;
    scene.shadow = false;
    library.CheckGraphicCapabilities(scene);
    ASSERT_EQ(spy.messages().size(), 2) << "shaders (none built here) and shadows";
    EXPECT_EQ(spy.messages()[1].text, QStringLiteral("Shadow map is not supported on the current graphic device."));
    EXPECT_TRUE(options.useVBOs);
    EXPECT_TRUE(library.graphicCapabilities[3]);
    EXPECT_FALSE(library.graphicCapabilities[1]);
    options = saved;
}

// ---- start-up and release ----

TEST_F(SceneGraphTest, StartUpSetsTheWorkingFolderCounterAndLinksTheTopStitchStore)
{
    library.StartUp();
    EXPECT_EQ(library.workingFolderCounter, 1000);
    EXPECT_EQ(library.startUpValue, 1);
    ASSERT_TRUE(library.topStitchStyleStore);
    EXPECT_TRUE(library.topStitchStyleStore->owns);
    EXPECT_EQ(library.topStitchStyleLibrary.linkedLibrary, library.topStitchStyleStore.get());
    library.ReleaseAll();
    EXPECT_FALSE(library.topStitchStyleStore);
    library.ReleaseAll();
    EXPECT_EQ(library.defaultMaterial, nullptr);
    EXPECT_EQ(library.sketchRoot, nullptr);
}

TEST_F(SceneGraphTest, ScenePropsAreRegisteredByIdAndClearedWithTheirNodes)
{
    library.RegisterSceneProp(7, QStringLiteral("/tmp/a.obj"));
    library.RegisterSceneProp(3, QStringLiteral("/tmp/b.obj"));
    library.RegisterSceneProp(7, QStringLiteral("/tmp/c.obj"));
    ASSERT_EQ(library.sceneProps.size(), 2u);
    EXPECT_TRUE(library.scenePropFiles.at(7).path.endsWith(QStringLiteral("c.obj")));
    auto* node = new Transformer3D(QStringLiteral("Prop"));
    library.sceneProps.at(3)->node = node;
    EXPECT_EQ(library.GetScenePropIdAt(0), int32_t(node->id)) << "in id order";
    EXPECT_EQ(library.GetScenePropIdAt(2), 0);
    library.ClearSceneProps();
    EXPECT_TRUE(library.sceneProps.empty());
    EXPECT_TRUE(library.scenePropFiles.empty());
}

} // namespace
} // namespace Tessaly
