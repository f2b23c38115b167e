#pragma once
// The transform handle of the 3D window: rings to turn, arrows and squares to move, bars and a
// triangle to scale, drawn in screen pixels around the edited object's screen position so that it
// keeps its size at any zoom. The owning tool draws it, picks its handles and turns mouse steps into
// rotations, moves and scalings of its target.

#include "Common/Matrix.h"
#include "Common/Vector.h"
#include "Ingredient/Element.h"

#include <cstdint>

namespace Tessaly {

class Camera;

class Gizmo : public Element
{
public:
    // Handle ids: the names of the handles in the selection pass.
    enum Handle : int32_t {
        kNone = 300000001,
        kFreeMove = 300000002,
        kRingX = 300000003,
        kRingY = 300000004,
        kRingZ = 300000005,
        kArrowX = 300000007,
        kArrowY = 300000008,
        kArrowZ = 300000009,
        kPlaneXY = 300000010,
        kPlaneYZ = 300000011,
        kPlaneXZ = 300000012,
        kScaleX = 300000013,
        kScaleY = 300000014,
        kScaleZ = 300000015,
        kScaleUniform = 300000016,
    };
    // Handle layouts: 0 world, 1 screen, 2 object axes, 3 scale, 4 and 6 ring and square, 5 fold arrows.
    enum Mode : int32_t { kWorld = 0, kScreen = 1, kLocal = 2, kScale = 3 };

    Gizmo();

    // picking: drawn for the selection pass with a 12 x 12 pixel pick window at pickPoint (viewport
    // pixels, y up). The matrix's translation is the anchor, its rotation the object frame.
    void Draw(bool picking, const Matrix4& object, const float pickPoint[2]);
    void SetCurrentHandle(Element* object, int32_t handle, int x, int y);
    Vector3 GetRingAxis(Element* object) const;
    bool IsMoveHandle() const { return currentHandle >= kArrowX && currentHandle <= kPlaneXZ; }
    bool IsRingHandle() const { return currentHandle >= kRingX && currentHandle <= kRingZ; }
    bool IsScaleHandle() const { return currentHandle >= kScaleX && currentHandle <= kScaleUniform; }

    // ---- drags: mouse positions are window pixels, y down ----
    void BeginRotation(const Vector2& mouse, const Vector3& pivot);
    // Turns the object live by the step since the last move; true when something turned.
    void DragRotate(Element* object, const Vector2& now, const Vector2& before, const Vector3& pivot, bool flag);
    // Moves the object live; the pivot follows.
    void DragMove(Element* object, const Vector2& now, const Vector2& before, Vector3& pivot, bool flag);
    void DragScale(Element* object, const Vector2& now, const Vector2& before);
    float RingDragAngle(const Vector2& now, const Vector2& before, const Vector3& pivot, const Vector3& axis) const;
    float EdgeOnRingDragAngle(const Vector2& now, const Vector2& before, const Vector3& axis) const;
    float RollDragAngle(const Vector2& now, const Vector2& before, const Vector3& pivot, const Vector3& axis) const;
    Vector3 AxisDragOffset(const Vector2& now, const Vector2& before, const Vector3& pivot, const Vector3& axis) const;
    Vector3 PlaneDragOffset(const Vector2& now, const Vector2& before, const Vector3& pivot,
                            const Vector3& normal) const;
    // The applied step for a raw step, snapped to 45 degrees near them; the raw sum already advanced.
    float SnapRotation(float rawStep);

    // The mouse ray from the eye through a window position.
    Vector3 MouseRay(const Vector2& mouse) const;

    int32_t mode = kScreen;
    bool visible = true;
    int32_t currentHandle = kNone;
    Camera* camera = nullptr;
    float rawAngleSum = 0.0f;
    float appliedAngleSum = 0.0f;
    float snappingOffset = 0.0f;
    // 0 everything, 1 nothing, 2 arrows and planes, 3 rings.
    int32_t shownParts = 0;
    bool centreHighlight = false;
    bool ringEdgeOn = false;
};

// Angles wrapped into [0, 2 pi).
float WrapAngle(float angle);

} // namespace Tessaly
