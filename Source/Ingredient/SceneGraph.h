#pragma once
// The 3D scene behind the 3D view: the node tree under "3D Simulation" with the garment's "Cloth"
// node, the cameras, the lights, the background and ground, and the GL resources a frame is drawn
// with (programs, shadow map, normal-map buffer). The 3D view base derives from it, so there is one
// scene per 3D view.

#include "Ingredient/Window.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace Tessaly {

class Avatar;
class AvatarRoot;
class Camera;
class ClothFileInfo;
class FBXLoader;
class Framebuffer;
class InteractiveMesh;
class Light;
class ModelParameter;
class PartialPhysicalPropertyHelper;
class PatternEditor;
struct ProjectLoaders;
class RenderProperties;
class SimulationProperties;
class Texture;
class Transformer3D;
class glShader;
class glShaderManager;
struct Vector3;

// The background picture drawn behind a new scene, inside the asset folder.
extern const char* const kDefaultBackgroundImage;
// The default lights' grey values (ambient, diffuse, specular of the camera light, then of the
// shadow light), also the environment description's defaults.
extern const float kDefaultLightGreys[6];
// The clear colour of a new scene.
extern const float kDefaultBackgroundColor[4];

// The avatar properties a bare body model is loaded with: skin offset (millimetres), static and
// kinetic friction.
inline constexpr float kDefaultSkinOffset = 3.0f;
inline constexpr float kDefaultStaticFriction = 0.8f;
inline constexpr float kDefaultKineticFriction = 0.05f;

// Texture units and device limits, queried once a context exists.
struct GraphicLimits
{
    int32_t maxVertexAttributes = 0;
    int32_t maxTextureImageUnits = 0;
    int32_t maxColorAttachments = 0;
    int32_t maxSamples = 0;
    int32_t shadowMapUnit = 7;
    int32_t normalMapUnit = 6;
};
extern GraphicLimits g_graphicLimits;
// The scene's shader manager once a view has set up GL; null before.
extern glShaderManager* g_shaderManager;
// The scene's multisampled normal-map buffer; null while normal maps are off or unsupported.
extern PartialPhysicalPropertyHelper* g_normalMapBuffer;

class SceneGraph : public Window
{
public:
    SceneGraph();
    ~SceneGraph() override;

    // ---- the window's half, supplied by the 3D view ----
    void RenderScene() override;

    // ---- GL set-up and teardown (context current) ----
    // Once per context: extensions, device limits, fixed state, background picture, shader
    // manager, and the once-per-run capability check.
    void InitializeView();
    // Nothing when the context cannot be made current.
    void ReleaseGLResources();
    void SetupRenderState();
    void SetSize(int32_t newWidth, int32_t newHeight);
    QString GetGLVendor() const;

    // ---- the scene ----
    // position and angles are in/out: the stored view preferences may replace their y and x.
    Camera* AddCamera(Vector3& position, Vector3& angles, bool makeCurrent, bool ignoreSettings);
    // Builds the start-up scene; with loadProject it opens the project as the start-up project.
    void StartScene(const QString& projectPath, PatternEditor* editor, std::vector<ClothFileInfo>* history,
                    QString* garmentInfo, bool loadProject);
    // Opens a project as the start-up project (the project reader's part).
    void OpenStartUpProject(const QString& projectPath, PatternEditor* editor, std::vector<ClothFileInfo>* history,
                            QString* garmentInfo);
    // ---- files that fill the scene ----
    // A garment file into the editor, its cloth under "Cloth"; false on every reported failure.
    bool LoadGarmentFile(const QString& path, PatternEditor* editor, bool add, std::vector<ClothFileInfo>* history,
                         QString* garmentInfo, bool fitToAvatar, bool unused, bool inProject, bool passThrough,
                         const Vector3& offset);
    // Wind, lights, ground and background from a project's environment description.
    bool LoadEnvironmentXml(const QString& path);
    // The archive of a project (its extracted body or the file itself), whole or merged at the offset.
    bool LoadProjectMeta(const QString& archivePath, PatternEditor* editor, std::vector<ClothFileInfo>* history,
                         QString* garmentInfo, bool garmentOption, bool merge, const Vector3& offset);
    // Vertex caches onto the target mesh; nothing without one.
    void ImportMayaCache(const QString& path, InteractiveMesh* target, const ModelParameter& parameters,
                         float timeScale);
    void ImportPointCache(const QString& path, InteractiveMesh* target, const ModelParameter& parameters,
                          float framesPerSecond);
    void ImportMddCache(const QString& path, InteractiveMesh* target, const ModelParameter& parameters,
                        float timeScale, bool restFrame);
    void FrontViewAfterImport(size_t animationsBefore);
    // The bodies a garment cloth read into the scene collides with: the current cloth's, else none
    // here; the 3D view adds the avatars' skins.
    virtual std::vector<InteractiveMesh*> CollectCollisionMeshes();

    // ---- avatars, accessories and props ----
    // An avatar file (".avt"): the body model and the files that dress it. The offset moves the
    // loaded avatar.
    bool LoadAvatarFile(const QString& path, bool keepAvatars, const Vector3& offset);
    // One body model by its extension as a new avatar root under the avatar node; without keeping,
    // every avatar goes first. Negative avatar properties are not applied.
    bool LoadAvatarModel(const QString& path, const ModelParameter& parameters, float skinOffset,
                         float staticFriction, float kineticFriction, bool keepAvatars, const QString& avatarId,
                         bool exportObj, bool useOldPose);
    // A COLLADA model under the parent (none: left unattached for the caller); null when it failed.
    Transformer3D* LoadColladaModel(Transformer3D* parent, const QString& path, bool makeSkins, float scale,
                                    bool skipOptimisation);
    // Hair or shoes (".zacs", or an older ".dae" with its ".acc" map) onto the target avatar, or
    // onto the one the file fits when none is given.
    void LoadAccessoryFile(const QString& path, const ModelParameter& parameters, AvatarRoot* target);
    // A prop under the root, registered with the Library; null when it could not be read.
    Transformer3D* LoadSceneProp(const QString& path, const ModelParameter& parameters, const float (&transform)[16]);
    // Drops the cameras that came with an imported scene.
    void RemoveImportedCameras();
    // The avatar manager the loaders fill: the Library's, else one the scene makes and keeps.
    Avatar& GetAvatarManager();
    // The avatar node under the root, made when there is none.
    Transformer3D* EnsureAvatarNode();
    // Every avatar and its accessories leave; the avatar side of the Library is reset.
    void RemoveAllAvatars();
    // A project's avatars, props and the moving of merged avatars go to these loaders.
    void SetAvatarLoaders(ProjectLoaders& loaders);
    // Presets 0-3 (2, 2, 3, 3 lights); any other value only removes the lights.
    void CreateDefaultLights(int32_t preset);
    void SetLightsVisible(bool visible);
    void CollectLights(std::vector<Transformer3D*>& out) const;
    void SetBackgroundImage(const QString& path);
    bool HasTransparentBackground() const;
    void SaveSimulationState();
    void RestoreSimulationState();
    void RecordGarmentAnimation(bool start);
    // The children of the root that are lights, in order.
    std::vector<Light*> GetLights() const;

    // ---- node tree ----
    // The first node of that name in the tree (pre-order), or null.
    Transformer3D* FindNode(const QString& nodeName) const;
    // Hangs the node under the parent (the root for null).
    void AddNode(Transformer3D* node, Transformer3D* parent = nullptr);
    // Detaches the node and deletes it with its descendants; false for the root, the cloth node or
    // a node outside the tree.
    bool RemoveNode(Transformer3D* node);

    // ---- drawing a frame (context current) ----
    void Render(uint32_t frameWidth, uint32_t frameHeight, bool stereo);
    void DrawScene(float frameWidth, float frameHeight, bool stereo, bool keepColors, bool leftEye);
    void DrawPasses();
    // What the view draws into the lit scene beside the nodes (the floor grid); nothing here.
    virtual void DrawViewExtras() { }
    void SetLightUniforms(glShader* program);
    void DrawBackground();
    void DrawGround();
    Light* FindShadowLight() const;
    void DrawShadowMap();
    bool SetupShadowTexture(bool stereo, bool leftEye);
    // The capability check builds and probes through these; a view may answer for its device.
    virtual void CreateShaders();
    virtual void ReleaseShaders();
    void CreateShadowBuffer();
    void CreateNormalMapBuffer(int32_t bufferWidth, int32_t bufferHeight);
    virtual void TestShadowMapSupport(bool& supported);
    virtual void TestNormalMapSupport(bool& supported);
    virtual void TestVertexBufferSupport(bool& supported);
    // The viewport for a frame of the given size: the whole frame, or the fixed output size fitted
    // (and centred with the centre flag). out: x, y, width, height.
    void FitViewport(float frameWidth, float frameHeight, bool integerHalf, int32_t out[4]) const;
    // The drawing program of a frame: cartoon or main, null when shaders are off or it failed.
    glShader* DrawingProgram() const;

    Camera* currentCamera = nullptr;
    bool autoAim = false;
    std::vector<Camera*> cameras;
    std::unique_ptr<glShaderManager> shaderManager;
    glShader* mainProgram = nullptr;
    glShader* cartoonProgram = nullptr;
    glShader* normalMapProgram = nullptr;
    // One reference held while set.
    Texture* backgroundTexture = nullptr;
    // Red, green, blue, alpha in 0-1: the clear colour.
    float backgroundColor[4] = { 0.4f, 0.4f, 0.4f, 1.0f };
    // Draws the background quad (with the picture when there is one).
    bool showBackgroundTexture = true;
    bool cartoon = false;
    std::unique_ptr<Framebuffer> shadowFramebuffer;
    bool showGround = true;
    std::unique_ptr<Transformer3D> root;
    Transformer3D* clothNode = nullptr;
    bool doubleSided = false;
    bool captureBlend = false;
    bool fixedSize = false;
    bool centerFixedSize = true;
    bool showPiping = true;
    float fixedWidth = 0.0f;
    float fixedHeight = 0.0f;
    bool frameDrawn = true;
    float recordingStartTime = 0.0f;
    bool lightsVisible = false;
    float groundHeight = -0.1f;
    float groundHalfWidth = 10000.0f;
    float groundNearZ = 10000.0f;
    float groundFarZ = -10000.0f;
    bool restorePending = false;
    bool rememberedSimulating = false;
    bool rememberedArrangementShown = false;
    // The current FBX avatar's importer; made by the avatar loader, which knows its type.
    std::shared_ptr<FBXLoader> fbxLoader;
    bool backgroundExtentsOverride = false;
    float backgroundLeft = 0.0f;
    float backgroundRight = 0.0f;
    float backgroundTop = 0.0f;
    float backgroundBottom = 0.0f;
    // The once-per-context set-up ran.
    bool viewInitialized = false;
    // The avatar manager made by the loaders when the Library had none.
    std::unique_ptr<Avatar> ownedAvatar;
    // The avatars the current project load added, moved together when it is merged.
    size_t addedAvatars = 0;
};

} // namespace Tessaly
