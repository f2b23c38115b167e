#pragma once
// The picking half of the 3D tools: an OpenGL selection pass draws every pickable thing under its
// element id in a small window around the cursor, the nearest hit wins, and a ray cast into the
// picked piece refines it (the pattern point on the nearest mesh corner, the piping of a piping
// piece). It also keeps the tool's current pick: element id, cloth vertex and anchor.

#include "Common/Vector.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Tessaly {

class Camera;
class Element;
class Pattern;
class Transformer;

// Categories of the selection pass (bits of its categories argument).
namespace PickCategory {
enum : uint32_t {
    Patterns = 0x1,
    Avatar = 0x2,
    GizmoHandles = 0x4,
    Volumes = 0x8,
    ArrangementPoints = 0x10,
    Measures = 0x20,
    SceneObjects = 0x40,
    PatternPoints = 0x80,
    AvatarRoots = 0x100,
    GrainLineHandles = 0x200,
    Avatars = 0x400,
    PipingPatterns = 0x800,
    Everything = 0xFFF,
};
} // namespace PickCategory

// Names of the gizmo's handles in the selection pass: kGizmoHandleBase + handle.
inline constexpr uint32_t kGizmoHandleBase = 300000000;
inline constexpr uint32_t kGizmoHandleLast = 400000000;
// The pick window of every built-in pick, in pixels.
inline constexpr int kPickWindow = 12;

class AvatarWindowPickingBase
{
public:
    explicit AvatarWindowPickingBase(Transformer* sceneObjects);
    virtual ~AvatarWindowPickingBase() = default;

    virtual void SetAnchor(const Vector3& position, const Vector3& normal);
    virtual void SetPickedElementId(uint32_t id) { pickedElementId = id; }
    virtual void UpdatePickedVertex();
    // A tool's own pickables, drawn at the end of every pass under their names.
    virtual void DrawForPicking() { }
    // A gizmo tool draws its handles (category 0x4) and takes a hit handle's name.
    virtual void DrawGizmoForPicking() { }
    // A name that no element carries (a handle); answers the element it stands for, or null.
    virtual Element* ResolveToolName(uint32_t name);

    // The element under the view position, or null. The view's context must be current.
    Element* PickElement(const Vector2& position, uint32_t categories, bool avatarDepthOffset,
                         bool patternDepthOffset, bool skipSelected, int windowWidth, int windowHeight,
                         Camera* camera);
    // The selection pass at GL window coordinates; the hit count, -1 without a camera. The hits
    // are left in selectBuffer.
    int RenderPickables(int x, int y, uint32_t categories, bool avatarDepthOffset, bool patternDepthOffset,
                        bool skipSelected, int windowWidth, int windowHeight, Camera* camera);
    // The name of the nearest hit among count records of the buffer, -1 for none.
    int64_t NearestHit(int count, const std::vector<uint32_t>& buffer) const;
    // The piece under the cursor with the hit triangle and its weights (1 - u - v, u, v).
    Pattern* PickPatternPoint(const Vector2& position, bool skipSelected, int& triangle, float weights[3],
                              Camera* camera);

    Element* GetPickedElement() const;
    std::pair<int, int> GetPickedClothVertex() const;
    // Resolves the pick again: the anchor from the picked element (or the given one).
    void RefreshPick(Element* element);

    // The view ray through a view position.
    static void ViewRay(const Camera& camera, const Vector2& position, Vector3& eye, Vector3& direction);

    Vector3 pickPoint;
    Vector2 dragStart;
    Vector3 firstDragAxis;
    Vector3 secondDragAxis;
    Vector3 pickedVertexPosition;
    bool vertexHover = false;
    int32_t pickedPatternIndex = -1;
    int32_t pickedVertexIndex = -1;
    // The selection buffer; grows when a pass overflows it.
    std::vector<uint32_t> selectBuffer = std::vector<uint32_t>(512);
    Vector3 anchorPosition;
    Vector3 anchorNormal { 0.0f, 1.0f, 0.0f };
    uint32_t pickedElementId = 0;
    // The scene's root node; not owned.
    Transformer* sceneObjects = nullptr;
    int32_t pickedIndex = -1;
    // The name of the last pass's winner, -1 for none.
    int64_t lastHitName = -1;
    // The centre of the last pass's pick window (GL window coordinates).
    float lastPickPoint[2] = { 0.0f, 0.0f };

protected:
    void DrawPatternsForPicking(bool pipings, bool skipSelected, bool depthOffset);
};

} // namespace Tessaly
