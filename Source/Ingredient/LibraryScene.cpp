// GLEW before any OpenGL header.
#include <GL/glew.h>

#include "Ingredient/Library.h"

#include "Common/AssetFolder.h"
#include "Common/ColorAndStyle.h"
#include "Common/KTMessage.h"
#include "Common/TempFolder.h"
#include "Ingredient/SceneGraph.h"
#include "Ingredient/SceneProp.h"
#include "Ingredient/SharedQuadric.h"
#include "Renderer/GraphicOptions.h"

#include <QCoreApplication>
#include <QDir>

namespace Tessaly {

namespace {

// The working-folder counter and the second start-up value.
constexpr int32_t kStartWorkingFolderCounter = 1000;
constexpr int32_t kStartUpValue = 1;
// Preset folder kinds.
constexpr int kSimulationPresetFolder = 4;
constexpr int kRenderPresetFolder = 13;

QString Translated(const char* text)
{
    return QCoreApplication::translate("Library", text);
}

QStringList FilesIn(const QString& folder, const QString& pattern)
{
    QStringList paths;
    const QDir dir(folder);
    for (const QString& file : dir.entryList({ pattern }, QDir::Files, QDir::Name))
        paths << dir.filePath(file);
    return paths;
}

} // namespace

void Library::StartUp()
{
    CleanTemporaryFolders();
    ColorAndStyle::ReadStyleFile(GetAssetFolder() + QStringLiteral("Preferences/style.xml"));
    workingFolderCounter = kStartWorkingFolderCounter;
    startUpValue = kStartUpValue;
    topStitchStyleStore = std::make_unique<ElementPointerLibrary<TopStitchStyleProperty>>(true);
    topStitchStyleLibrary.SetLinkedLibrary(topStitchStyleStore.get());
}

void Library::SetUpScene()
{
    CreateGLResources();
    if (colorwayList.empty())
        colorwayList.resize(1);
    LoadPresetLists();
    CreateDefaultElements();
    root.name = QStringLiteral("Root");
    if (!sketchRoot) {
        sketchRoot = new Transformer3D(QStringLiteral("2D Sketch Design"));
        sketchRoot->visible = false;
        root.AddChild(sketchRoot);
    }
}

void Library::CreateGLResources()
{
    if (!IsGLContextCurrent())
        return;
    SharedQuadric();
}

void Library::LoadPresetLists()
{
    LoadSimulationPresets();
    LoadRenderPresets();
    const int32_t custom = FindRenderPresetIndex(QStringLiteral("Custom"));
    if (custom >= 0)
        renderProperties = renderPresets[size_t(custom)];
}

void Library::CreateDefaultElements()
{
    if (!defaultMaterial) {
        defaultMaterial = new Material();
        defaultMaterial->PlusRefer();
    }
}

void Library::LoadSimulationPresets()
{
    simulationPresets.clear();
    for (const QString& path : FilesIn(GetPresetFolder(kSimulationPresetFolder), QStringLiteral("*.smp"))) {
        SimulationProperties preset(simulationProperties);
        if (preset.LoadPresetFile(path))
            simulationPresets.push_back(preset);
    }
}

void Library::LoadRenderPresets()
{
    renderPresets.clear();
    for (const QString& path : FilesIn(GetPresetFolder(kRenderPresetFolder), QStringLiteral("*.isp"))) {
        RenderProperties preset;
        if (preset.LoadSizePresetFile(path))
            renderPresets.push_back(preset);
    }
}

int32_t Library::FindRenderPresetIndex(const QString& presetName) const
{
    for (size_t i = 0; i < renderPresets.size(); ++i)
        if (renderPresets[i].presetName == presetName)
            return int32_t(i);
    return -1;
}

void Library::ApplyRenderPreset(int32_t index)
{
    if (index < 0 || size_t(index) >= renderPresets.size())
        return;
    const RenderProperties& preset = renderPresets[size_t(index)];
    g_applyingRenderProperties = true;
    renderProperties.presetName = preset.presetName;
    renderProperties.width = preset.width;
    renderProperties.height = preset.height;
    renderProperties.unit = preset.unit;
    renderProperties.textListA = preset.textListA;
    renderProperties.textListB = preset.textListB;
    g_applyingRenderProperties = false;
    renderProperties.ApplyProperties();
}

int32_t Library::FindSimulationPresetIndex(const QString& presetName) const
{
    for (size_t i = 0; i < simulationPresets.size(); ++i)
        if (simulationPresets[i].presetName == presetName)
            return int32_t(i);
    return -1;
}

void Library::ApplySimulationPreset(int32_t index)
{
    if (index < 0 || size_t(index) >= simulationPresets.size())
        return;
    const SimulationProperties& preset = simulationPresets[size_t(index)];
    SimulationProperties& current = simulationProperties;
    const DeforTessalProperty& from = preset.solverParameters;
    DeforTessalProperty& to = current.solverParameters;
    current.name = preset.name;
    current.presetName = preset.presetName;
    current.SetStepTime(preset.stepTime);
    current.SetStepCount(int32_t(preset.subStepCount));
    to.airDamping = from.airDamping;
    std::copy(from.gravity, from.gravity + 3, to.gravity);
    to.cgFinishCondition = from.cgFinishCondition;
    current.SetCGIterationCount(from.cgIterationCount);
    current.SetSelfCollisionIterationCount(from.selfCollisionIterationCount);
    to.cgResidual = from.cgResidual;
    to.avatarTriangleVertex = from.avatarTriangleVertex;
    to.avatarVertexTriangle = from.avatarVertexTriangle;
    to.proximityVertexTriangle = from.proximityVertexTriangle;
    to.proximityEdgeEdge = from.proximityEdgeEdge;
    to.intersectionResolution = from.intersectionResolution;
    to.selfCollisionTriangleVertex = from.selfCollisionTriangleVertex;
    to.selfCollisionEdgeEdge = from.selfCollisionEdgeEdge;
    to.layerBasedCollision = from.layerBasedCollision;
    current.SetGroundCollision(from.groundCollision);
    current.SetGroundHeight(from.groundHeight);
    to.avoidanceStiffness = from.avoidanceStiffness;
    current.ApplyProperties();
}

void Library::CheckGraphicCapabilities(SceneGraph& scene)
{
    if (graphicCapabilitiesChecked)
        return;
    graphicCapabilitiesChecked = true;
    scene.CreateShaders();
    const bool shader = scene.mainProgram && scene.cartoonProgram && scene.normalMapProgram;
    scene.ReleaseShaders();
    bool shadow = false;
    bool normal = false;
    bool vertexBuffer = false;
    scene.TestShadowMapSupport(shadow);
    scene.TestNormalMapSupport(normal);
    scene.TestVertexBufferSupport(vertexBuffer);
    GraphicOptions& options = GraphicOptions::Instance();
    const struct
    {
        bool supported;
        bool& option;
        const char* message;
    } features[] = {
        { shader, options.useShader, "Shader is not supported on the current graphic device." },
        { shadow, options.viewShadow, "Shadow map is not supported on the current graphic device." },
        { normal, options.useNormalBump, "Normal map is not supported on the current graphic device." },
        { vertexBuffer, options.useVBOs, "Vertex buffer is not supported on the current graphic device." },
    };
    for (size_t i = 0; i < std::size(features); ++i) {
        graphicCapabilities[i] = features[i].supported;
        if (features[i].supported)
            continue;
        features[i].option = false;
        ShowMessageBox(Translated(features[i].message));
    }
}

Texture* Library::AddTexture(const QString& path, const QString& textureName)
{
    auto texture = std::make_unique<Texture>();
    if (!texture->LoadImage(path, QString()))
        return nullptr;
    texture->name = textureName;
    Texture* added = texture.release();
    textureList.push_back(added);
    return added;
}

// ---- scene props ----

void Library::RegisterSceneProp(int32_t id, const QString& path)
{
    sceneProps[id] = std::make_unique<SceneProp>();
    FileInfoRecord record;
    record.SetFilePath(path);
    scenePropFiles[id] = record;
}

void Library::ClearSceneProps()
{
    scenePropFiles.clear();
    while (!sceneProps.empty()) {
        auto first = sceneProps.begin();
        if (Transformer3D* node = first->second->node) {
            node->DeleteDescendants();
            node->DetachFromParent();
            delete node;
            first->second->node = nullptr;
            DeleteUnreferencedElements();
        }
        sceneProps.erase(first);
    }
}

int32_t Library::GetScenePropIdAt(int32_t index) const
{
    if (index < 0)
        return 0;
    for (const auto& [id, prop] : sceneProps) {
        if (index-- == 0)
            return prop && prop->node ? int32_t(prop->node->id) : 0;
    }
    return 0;
}

} // namespace Tessaly
