// GLEW before any OpenGL header.
#include <GL/glew.h>

#include "Ingredient/SceneGraph.h"

#include "Avatar/Avatar.h"
#include "Cloth/ClothController.h"
#include "Common/AppInfo.h"
#include "Common/KTMessage.h"
#include "Common/ProgramMode.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Animation.h"
#include "Ingredient/Camera.h"
#include "Ingredient/Library.h"
#include "Ingredient/Light.h"
#include "Ingredient/RenderProperties.h"
#include "Ingredient/SimulationProperties.h"
#include "Ingredient/Texture.h"
#include "Ingredient/Transformer.h"
#include "Ingredient/WindController.h"
#include "PatternEditor/PartialPhysicalPropertyHelper.h"
#include "Renderer/Framebuffer.h"
#include "Renderer/GraphicOptions.h"
#include "Renderer/Shader.h"

#include <QSettings>

#include <algorithm>

namespace Tessaly {

const char* const kDefaultBackgroundImage = "Preferences/3D_Background_Image/img_3dwindow_bg_Sewlane.png";
const float kDefaultLightGreys[6] = { 140.0f / 255.0f, 210.0f / 255.0f, 70.0f / 255.0f,
                                      140.0f / 255.0f, 110.0f / 255.0f, 60.0f / 255.0f };
const float kDefaultBackgroundColor[4] = { 0.4f, 0.4f, 0.4f, 1.0f };

GraphicLimits g_graphicLimits;
glShaderManager* g_shaderManager = nullptr;
PartialPhysicalPropertyHelper* g_normalMapBuffer = nullptr;

namespace {

// The element type code of lights.
constexpr int32_t kLightType = 13;
// Where every new camera's eye starts.
const Vector3 kCameraEye { 0.0f, 920.0f, 3000.0f };

struct LightPreset
{
    float position[4];
    float ambient[4];
    float diffuse[4];
    float specular[4];
    bool attachedToCamera;
    bool shadow;
};

constexpr float g(float v) { return v; }
#define GREY(v) { g(v), g(v), g(v), 1.0f }

const LightPreset kPreset0[] = {
    { { 0.0f, 0.0f, 1.0f, 0.0f }, GREY(140.0f / 255.0f), GREY(210.0f / 255.0f), GREY(70.0f / 255.0f), true, false },
    { { 1500.0f, 3000.0f, 1500.0f, 0.0f }, GREY(140.0f / 255.0f), GREY(110.0f / 255.0f), GREY(60.0f / 255.0f), false,
      true },
};
const LightPreset kPreset1[] = {
    { { -0.5f, 0.2f, 0.0f, 0.0f }, GREY(0.8f), GREY(0.3f), GREY(0.2f), false, false },
    { { 1500.0f, 3000.0f, 1500.0f, 0.0f }, GREY(0.2f), GREY(0.6f), GREY(0.4f), false, true },
};
const LightPreset kPreset2[] = {
    { { -0.5f, 0.1f, -0.5f, 0.0f }, GREY(0.4f), { 0.3f, 0.3f, 0.2f, 1.0f }, GREY(0.1f), false, false },
    { { -0.5f, 0.2f, 0.3f, 0.0f }, GREY(0.4f), { 0.3f, 0.2f, 0.3f, 1.0f }, GREY(0.2f), false, false },
    { { 1500.0f, 3000.0f, 1500.0f, 0.0f }, GREY(0.2f), { 0.3f, 0.3f, 0.6f, 1.0f }, GREY(0.5f), false, true },
};
const LightPreset kPreset3[] = {
    { { -0.5f, 0.1f, -0.5f, 0.0f }, GREY(0.4f), { 0.3f, 0.3f, 0.1f, 1.0f }, GREY(0.3f), false, false },
    { { -0.5f, 0.2f, 0.3f, 0.0f }, GREY(0.4f), { 0.1f, 0.3f, 0.1f, 1.0f }, GREY(0.3f), false, false },
    { { 1500.0f, 3000.0f, 1500.0f, 0.0f }, GREY(0.2f), { 0.2f, 0.2f, 0.6f, 1.0f }, GREY(0.5f), false, true },
};
#undef GREY

Transformer3D* FindIn(Transformer3D* node, const QString& nodeName)
{
    if (!node)
        return nullptr;
    if (node->name == nodeName)
        return node;
    for (Transformer* child : node->children) {
        if (Transformer3D* found = FindIn(dynamic_cast<Transformer3D*>(child), nodeName))
            return found;
    }
    return nullptr;
}

} // namespace

SceneGraph::SceneGraph()
{
    root = std::make_unique<Transformer3D>(QStringLiteral("3D Simulation"));
    clothNode = new Transformer3D(QStringLiteral("Cloth"));
    root->AddChild(clothNode);
    Vector3 position {};
    Vector3 angles {};
    AddCamera(position, angles, true, false);
    groundHeight = TheLibrary().groundTriangle.height - 0.1f;
}

SceneGraph::~SceneGraph()
{
    // Without a current context the OpenGL objects cannot be deleted; they go with the context.
    if (!IsGLContextCurrent()) {
        if (shaderManager)
            for (auto& program : shaderManager->programs)
                program.release();
        (void)shadowFramebuffer.release();
    }
    if (g_shaderManager == shaderManager.get())
        g_shaderManager = nullptr;
    // The garment cloth outlives the scene in the Library: it must not keep the "Cloth" node.
    if (ClothController* cloth = TheLibrary().currentClothController; cloth && cloth->renderNode == clothNode)
        cloth->renderNode = nullptr;
    // The avatar manager owns its node: the one the scene made goes now, another manager's node
    // only leaves the tree.
    if (ownedAvatar) {
        if (TheLibrary().currentAvatar == ownedAvatar.get())
            TheLibrary().currentAvatar = nullptr;
        ownedAvatar->Reset();
        ownedAvatar.reset();
    }
    if (Avatar* manager = TheLibrary().currentAvatar; manager && manager->avatarNode && root
        && root->ContainsNode(manager->avatarNode))
        manager->avatarNode->DetachFromParent();
    if (root) {
        // The property objects and the wind are the Library's: the root only lets go of them.
        for (SceneObject* object : root->sceneObjects)
            if (object->referCount > 0)
                object->MinusRefer();
        root->DeleteDescendants();
        root->DetachFromParent();
        root.reset();
    }
    clothNode = nullptr;
    currentCamera = nullptr;
    cameras.clear();
    fbxLoader.reset();
}

void SceneGraph::RenderScene()
{
    if (!renderTarget)
        return;
    // Resources follow the options as for a frame on screen.
    SetSize(width, height);
    renderTarget->Render(*this);
    frameDrawn = true;
}

// ---- the scene ----

Camera* SceneGraph::AddCamera(Vector3& position, Vector3& angles, bool makeCurrent, bool ignoreSettings)
{
    if (!ignoreSettings) {
        QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("preference"));
        settings.beginGroup(QStringLiteral("Etc"));
        bool ok = false;
        if (settings.contains(QStringLiteral("camera_axisY_position"))) {
            const float y = settings.value(QStringLiteral("camera_axisY_position")).toFloat(&ok);
            if (ok)
                position.y = y;
        }
        if (settings.contains(QStringLiteral("camera_axisX_angle"))) {
            const float x = settings.value(QStringLiteral("camera_axisX_angle")).toFloat(&ok);
            if (ok)
                angles.x = x;
        }
    }
    auto* camera = new Camera(position, angles, makeCurrent, ignoreSettings);
    root->AddChild(camera);
    cameras.push_back(camera);
    camera->SetPosition(kCameraEye);
    camera->RotateInPlace({ 0.0f, 1.0f, 0.0f }, angles.x);
    camera->isCurrent = makeCurrent;
    if (makeCurrent)
        currentCamera = camera;
    return camera;
}

void SceneGraph::StartScene(const QString& projectPath, PatternEditor* editor, std::vector<ClothFileInfo>* history,
                            QString* garmentInfo, bool loadProject)
{
    Library& library = TheLibrary();
    library.SetUpScene();
    for (SceneObject* object : { static_cast<SceneObject*>(&library.simulationProperties),
                                 static_cast<SceneObject*>(&library.renderProperties) }) {
        root->AddSceneObject(object);
        object->PlusRefer();
    }
    auto* wind = new WindController();
    library.AddController(wind);
    root->AddSceneObject(wind);
    wind->PlusRefer();
    CreateDefaultLights(0);
    if (loadProject)
        OpenStartUpProject(projectPath, editor, history, garmentInfo);
}

std::vector<Light*> SceneGraph::GetLights() const
{
    std::vector<Light*> lights;
    for (Transformer* child : root->children) {
        if (child->type == kLightType)
            if (auto* light = dynamic_cast<Light*>(child))
                lights.push_back(light);
    }
    return lights;
}

void SceneGraph::CreateDefaultLights(int32_t preset)
{
    for (Light* light : GetLights()) {
        root->RemoveChild(light);
        delete light;
    }
    const LightPreset* table = nullptr;
    size_t count = 0;
    switch (preset) {
    case 0: table = kPreset0; count = std::size(kPreset0); break;
    case 1: table = kPreset1; count = std::size(kPreset1); break;
    case 2: table = kPreset2; count = std::size(kPreset2); break;
    case 3: table = kPreset3; count = std::size(kPreset3); break;
    default: break;
    }
    for (size_t i = 0; i < count; ++i) {
        const LightPreset& p = table[i];
        root->AddChild(new Light(p.position, p.ambient, p.diffuse, p.specular, p.attachedToCamera, p.shadow));
    }
    SetLightsVisible(lightsVisible);
}

void SceneGraph::SetLightsVisible(bool visible)
{
    lightsVisible = visible;
    for (Light* light : GetLights())
        light->visible = visible;
}

void SceneGraph::CollectLights(std::vector<Transformer3D*>& out) const
{
    for (Light* light : GetLights())
        out.push_back(light);
}

void SceneGraph::SetBackgroundImage(const QString& path)
{
    Library& library = TheLibrary();
    if (backgroundTexture) {
        backgroundTexture->MinusRefer();
        backgroundTexture = nullptr;
        library.imageLibrary.DeleteUnreferenced();
        library.textureList.DeleteUnreferenced();
    }
    if (Texture* texture = library.AddTexture(path, QString())) {
        texture->PlusRefer();
        backgroundTexture = texture;
    }
    if (IsGLContextCurrent())
        glFinish();
}

bool SceneGraph::HasTransparentBackground() const
{
    if (!showBackgroundTexture)
        return backgroundColor[3] != 1.0f;
    return backgroundTexture && backgroundTexture->image && backgroundTexture->image->bitsPerPixel == 32;
}

void SceneGraph::SaveSimulationState()
{
    Library& library = TheLibrary();
    rememberedSimulating = library.currentClothController && library.currentClothController->IsActive();
    rememberedArrangementShown = !library.arrangementList.empty() && library.arrangementList.front()->visible;
    restorePending = true;
}

void SceneGraph::RestoreSimulationState()
{
    if (!restorePending)
        return;
    Library& library = TheLibrary();
    MainFrameBase* frame = g_mainFrame;
    if (View3DBase* view = frame ? frame->Get3DView() : nullptr) {
        view->SetSimulationState(rememberedSimulating, 1);
        library.ReattachPans();
        view->Repaint(false);
        library.ShowArrangements(rememberedArrangementShown);
    }
    restorePending = false;
}

void SceneGraph::RecordGarmentAnimation(bool start)
{
    if (g_workingMode != kAnimationMode)
        return;
    Library& library = TheLibrary();
    AnimationController& global = library.animationController;
    AnimationController& recorder = library.recordingAnimationController;
    MainFrameBase* frame = g_mainFrame;
    ClothController* cloth = library.currentClothController;
    if (start && !global.recording) {
        ktAssert(cloth != nullptr, "Source/Ingredient/SceneGraph", __LINE__);
        if (!cloth)
            return;
        if (!library.arrangementList.empty() && library.arrangementList.front()->visible) {
            library.ShowArrangements(false);
            if (frame)
                frame->SetAvatarEditorOption(false);
        }
        cloth->SetActive(true);
        auto* animation = new DeformableBodyAnimation();
        animation->name = QStringLiteral("Cloth");
        recordingStartTime = global.instances.empty() ? 0.0f : global.currentTime;
        recorder.instances.push_back({ animation, 0.0f });
        recorder.currentTime = recordingStartTime;
    } else if (!start && global.recording) {
        // The recorded animations pass to the scene's animations.
        for (AnimationInstance& instance : recorder.instances)
            global.instances.push_back(instance);
        global.currentTime = recorder.currentTime;
        recorder.instances.clear();
        if (cloth)
            cloth->SetActive(false);
        global.SetActive(false);
    }
    if (frame)
        frame->SetEditActionsEnabled(!start);
    global.recording = start;
}

// ---- node tree ----

Transformer3D* SceneGraph::FindNode(const QString& nodeName) const
{
    return FindIn(root.get(), nodeName);
}

void SceneGraph::AddNode(Transformer3D* node, Transformer3D* parent)
{
    if (!node)
        return;
    (parent ? parent : root.get())->AddChild(node);
}

bool SceneGraph::RemoveNode(Transformer3D* node)
{
    if (!node || node == root.get() || node == clothNode || !root->ContainsNode(node))
        return false;
    if (node->ContainsNode(clothNode) || (currentCamera && node->ContainsNode(currentCamera)))
        return false;
    cameras.erase(std::remove_if(cameras.begin(), cameras.end(),
                                 [node](Camera* camera) { return node->ContainsNode(camera); }),
                  cameras.end());
    node->DeleteDescendants();
    node->DetachFromParent();
    delete node;
    return true;
}

} // namespace Tessaly
