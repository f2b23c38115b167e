#pragma once
// The toolkit-free half of the 3D window: the current 3D tool, the 1 ms tick that advances the
// simulation at most once per drawn frame, and the drawing of every frame.

#include "Common/Vector.h"
#include "Ingredient/Camera.h"
#include "Ingredient/SceneGraph.h"

#include <QMutex>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QKeyEvent;
class QTimer;
class QOpenGLWidget;

namespace Tessaly {

class Avatar;
class AvatarWindowAction;
class ClothController;
class Kizket;
class MainFrameBase;
class Pattern;
class PatternEditor;
class glShader;
class glShaderManager;

// Ticks per second over a window of ticks, from a high-resolution counter.
struct FrameRateCounter
{
    int32_t count = 0;
    int32_t window = 2;
    float rate = 0.0f;
    bool updated = false;
    int64_t last = 0;
    int64_t current = 0;
    int64_t frequency = 1;

    // Counts one tick; every window-th tick refreshes the rate from the counter values read.
    void Advance(int64_t now, int64_t later);
};

class View3DBase : public SceneGraph
{
public:
    View3DBase();
    ~View3DBase() override;
    View3DBase(const View3DBase&) = delete;
    View3DBase& operator=(const View3DBase&) = delete;

    // ---- the widget's half ----
    // Makes the view's OpenGL context current; true on success.
    bool MakeCurrent() override { return false; }
    // The widget presents its frame buffer itself: nothing to swap.
    void SwapBuffers() override { }
    QOpenGLContext* GetContext() override { return nullptr; }
    // The view's 2D overlay over the scene: none here.
    void Draw2DOverlay() override { }
    bool IsOverlayOn() const override { return false; }
    virtual void DrawGrid();
    virtual bool IsGridVisible() const { return gridVisible; }
    virtual void UpdateCursor() { }
    // The 1 ms tick: creates and starts it, starts or stops it; nothing before it exists.
    virtual void SetTimerRunning(bool run);
    virtual void CreateTimer();
    virtual bool IsTimerRunning() const;
    // Asks for a redraw of the whole scene.
    virtual void Repaint(bool force) { Q_UNUSED(force); }
    virtual QOpenGLWidget* GetGLWidget() { return nullptr; }
    virtual void OnNormalSimulation() { }
    virtual void OnCompleteSimulation() { }

    // ---- the tick ----
    void Tick();
    // One simulation step of the garment cloth; frameEnd receives the animation time aimed at.
    void StepSimulation(float& frameEnd);
    void SetSimulationState(bool start, int kind);
    void RequestBatchSaveAtEnd(const QString& folder, int a, int b, float c, bool d, const QString& e, int f, int g);
    // Queues a packet the local socket reader has checked; the queue owns it. Any thread.
    void QueuePacket(std::unique_ptr<Kizket> packet);
    size_t QueuedPacketCount();
    // "remain time: h : m : s" for a number of seconds.
    static QString FormatRemainTime(int seconds);
    // "Poly Count: N tris, M verts".
    static QString PolyCountText(int triangles, int vertices);
    // The garment's counts for the status overlay: the pieces' triangles and 3D vertices.
    virtual void ClothCounts(ClothController& cloth, int& triangles, int& vertices);

    // ---- the garment cloth ----
    // Replaces the garment cloth by a new one built from the editor's garment (removes it when the
    // editor has no pieces); the listed pieces' meshes are built in it. The display state carries over.
    void RecreateCloth(PatternEditor* editor, const std::vector<Pattern*>& patterns, int unused);
    std::vector<InteractiveMesh*> CollectCollisionMeshes() override;

    // ---- the 3D tools ----
    // Makes the tool of a 3D mode current (none for modes without one); the current mode again with
    // a tool changes nothing.
    void SetAction(int32_t mode);
    // After the garment changed: the picking tool's pick is resolved again, or moved to the first
    // selected piece of the cloth, or dropped.
    void RevalidatePick();
    // A picking tool's anchor follows its picked element again.
    void RefreshToolPick();
    // Clears the button-down flags and finishes the current tool.
    void EndToolInteraction();
    // The 3D view's input, from the widget: positions in view pixels (y down), screen positions
    // for menus, the button and modifier words of the event. Each rebuilds the global words.
    void HandleMousePress(const Vector2& position, const Vector2& screenPosition, int buttons, int modifiers,
                          bool doubleClick);
    void HandleMouseMove(const Vector2& position, int buttons, int modifiers);
    // released: the button word of the button that went up.
    void HandleMouseRelease(const Vector2& position, const Vector2& screenPosition, int released, int modifiers);
    // Answers whether the tool or the view used the key.
    bool HandleKeyPress(const QKeyEvent& event);
    void HandleKeyRelease(const QKeyEvent& event);
    void HandleWheel(float delta);
    // The current 3D tool mode, read by the tools; written only by SetAction.
    static inline int32_t current3DMode = -1;
    // The avatar is drawn see-through with its joints.
    static inline bool avatarXRay = false;
    // The tool made by SetAction; currentTool points to it.
    std::unique_ptr<AvatarWindowAction> ownedTool;
    // The cursor the current tool asked for.
    int32_t cursorId = 0;
    // Where each button (left, right, middle) went down, and whether the pointer has left it.
    Vector2 buttonDownPosition[3];
    bool leftThePress = false;

    // ---- drawing ----
    // One frame into the current context: the scene through the view's camera, the status overlay;
    // sets frameDrawn. Nothing while drawing is disabled.
    void DrawFrame(float width, float height);
    void DrawStatusOverlay();
    // Frames the avatar from the front when it first appears.
    void FrameAvatar(int width, int height);
    // The floor grid, drawn into the lit scene.
    void DrawViewExtras() override;
    // The frame's drawing program, or null for fixed-function drawing (shaders off, no GLSL, or the
    // sources failed to build).
    glShader* SceneProgram();

    MainFrameBase* mainFrame = nullptr;
    FrameRateCounter tickClock;
    FrameRateCounter tickRate;
    bool stereo = false;
    bool saveAtEnd = false;
    QString saveFolder;
    int32_t saveArgA = 0;
    int32_t saveArgB = 0;
    float saveArgC = 0.0f;
    bool saveArgD = false;
    QString saveArgE;
    int32_t saveArgF = 0;
    int32_t saveArgG = 0;
    bool showStatus = false;
    double drawTime = 0.0;
    uint32_t sampleCount = 0;
    double phaseF = 0.0, phaseI = 0.0, phaseP = 0.0, phaseS = 0.0, phaseO = 0.0;
    double stepTime = 0.0;
    double averages[9] = {};
    double samples[9][10] = {};
    int32_t prepareCount = 0;
    QString statusText;
    QString remainText;
    // The progress text and percentage of the preparation last shown.
    QString prepareText;
    int32_t preparePercent = -1;
    QMutex queueMutex;
    // The current 3D tool: ownedTool, or a tool a test installs.
    AvatarWindowAction* currentTool = nullptr;
    bool preparing = false;
    bool leftDown = false;
    bool middleDown = false;
    bool rightDown = false;
    bool doubleClicked = false;
    int32_t interactionState = 0;
    std::vector<std::unique_ptr<Kizket>> packetQueue;
    int32_t gizmoSpace = 1;
    bool gridVisible = true;
    uint8_t gridShade = 160;
    uint8_t axisShade = 100;
    uint8_t gridAlpha = 100;
    uint8_t axisAlpha = 100;

    // The scene's first camera; it frames the avatar from the front on the first drawn frame.
    Camera& camera;
    bool cameraFramed = false;
    // The avatar the camera last framed; not owned, only compared.
    const Avatar* framedAvatar = nullptr;
    // Ticks run so far.
    long long tickCount = 0;
    // Frees the programs and the scene's GL resources; needs the view's context current.
    void ReleaseGLResources();

    // The first tick's start-up runs once per process; tests put it back.
    static bool firstTick;

protected:
    // The garment's preparation (folding, then draping), through the garment cloth.
    virtual bool ClothNeedsPreparation(ClothController& cloth);
    virtual bool ClothHasUnfinishedFold(ClothController& cloth);
    virtual bool ClothHasFoldAngle(ClothController& cloth);
    virtual void SaveClothFoldStates(ClothController& cloth);
    virtual void RestoreClothFoldStates(ClothController& cloth);
    virtual void MarkClothSewingDone(ClothController& cloth);
    virtual void SimulateClothSteps(ClothController& cloth, unsigned count, float dt, int mode);

private:
    void ShowPrepareProgress(const QString& text, int percent);
    std::unique_ptr<QTimer> timer;
    int32_t foldTicks = 0;
    // The preparation began a progress report of its own, which it ends.
    bool prepareProgressBegun = false;
};

// The 1 ms tick's interval.
constexpr int kTickIntervalMs = 1;

} // namespace Tessaly
