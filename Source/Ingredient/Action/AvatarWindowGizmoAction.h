#pragma once
// The 3D tool that shows the transform gizmo on the element picked last and turns, moves or scales
// it by the gizmo's handles; a button beside the gizmo arms surface placement, which drops the
// element onto the garment or the avatar under the next click. Each finished turn or move is one
// undoable step.

#include "Ingredient/Action/AvatarWindowPickingAction.h"
#include "Ingredient/Gizmo.h"

#include <vector>

namespace Tessaly {

class Editor2D;

class AvatarWindowGizmoAction : public AvatarWindowPickingAction
{
public:
    // Handle 2, the placement button, in the gizmo tool's numbering (handle n is name base + n).
    static constexpr int32_t kPlacementButton = 2;

    AvatarWindowGizmoAction(Camera* camera, Transformer* sceneObjects, int32_t coordinateMode);

    void SetGizmoVisible(bool show) override;
    void ResetState() override;
    void Draw() override;
    void ResetGizmo() override;
    bool OnMousePress(const Vector2& position, const Vector2& screenPosition, bool doubleClick, bool shift, bool ctrl,
                      int32_t& cursor) override;
    bool OnMouseMove(const Vector2& position, bool shift, bool ctrl, int32_t& cursor) override;
    bool OnMouseRelease(const Vector2& position, const float screenAndView[4], int32_t& cursor) override;
    bool OnKeyPress(const QKeyEvent& event, int32_t& cursor) override;
    void UpdatePickedVertex() override;
    void DrawGizmoForPicking() override;
    Element* ResolveToolName(uint32_t name) override;

    bool CanShowGizmo();
    bool PickPlacementTarget(const Vector2& position);
    void CommitClothRotation(const Vector2& position, Element* element);
    void CommitObjectRotation(const Vector2& position, Element* element);
    // The dragged handle's angles and the picked element's selected group; null when nothing can
    // be recorded.
    Editor2D* RotationToCommit(const Vector2& position, Element* element, float& angle, float& second,
                               std::vector<Element*>& group);
    // The angle a rotation drag recorded, by the active handle.
    float RotationAngle(const Vector2& position, Element* element, float& secondAngle);
    // The placement transform of the picked anchor onto the last placement target.
    Matrix4 PlacementTransform() const;
    // The active handle in the tool's numbering: 1 none, 2 placement button, 3 to 16.
    int32_t ActiveHandle() const { return gizmo.currentHandle - int32_t(kGizmoHandleBase); }

    Gizmo gizmo;
    bool gizmoEnabled = false;
    bool placing = false;
    bool placementHitValid = false;
    float placementSign = 1.0f;
    Vector3 placementPoint;
    Vector3 placementNormal { 0.0f, 1.0f, 0.0f };
    bool placementHighlight = false;
    // The mouse at the last press, for the drag start.
    Vector2 mouseAtPress;

protected:
    // The gate of gizmo work: a plain left click without a camera binding.
    static bool GizmoGate();
    void PlaceElement(Element* element);
    // The handle held during the drag; the release commits by it even after the gizmo hid.
    int32_t dragHandle = Gizmo::kNone;
};

} // namespace Tessaly
