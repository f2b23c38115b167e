#include "Ingredient/Action/AvatarWindowGizmoAction.h"

// GLEW before any other OpenGL header.
#include <GL/glew.h>

#include "Cloth/ClothController.h"
#include "Common/CommonHelpers.h"
#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View2DBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/AVPreset.h"
#include "Ingredient/Camera.h"
#include "Ingredient/InputBindings.h"
#include "Ingredient/Library.h"
#include "Ingredient/Light.h"
#include "Ingredient/Pan.h"
#include "Ingredient/Transformer.h"
#include "Ingredient/WindController.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PatternMeshAccess.h"
#include "PatternEditor/Pin.h"
#include "PatternEditor/Undo3DTransformFunctions.h"
#include "Renderer/MatMesh.h"

#include <QKeyEvent>

#include <cmath>

namespace Tessaly {

namespace {

constexpr const char* kSource = "AvatarWindowGizmoAction";
constexpr float kDragStartScale = 0.007f;
constexpr float kPlacementLift = 5.0f;
constexpr int kKeyW = 87;
constexpr int kKeyZ = 90;

bool InModes(int32_t mode, int32_t first, int32_t last)
{
    return mode >= first && mode <= last;
}

// Cursor of each handle (3 to 16).
int32_t HandleCursor(int32_t handle)
{
    switch (handle) {
    case 3:
    case 4:
    case 5:
    case 6:
        return Cursor3D::Rotate;
    case 7:
    case 13:
        return Cursor3D::ResizeHorizontal;
    case 8:
    case 9:
    case 14:
    case 15:
        return Cursor3D::ResizeVertical;
    case 16:
        return Cursor3D::ResizeDiagonalUp;
    default:
        return Cursor3D::MoveAll;
    }
}

Vector3 CameraViewDirection(const Camera& camera)
{
    const Matrix4 placement = camera.GetPlacement();
    return Unit3(-Vector3 { placement.m[8], placement.m[9], placement.m[10] });
}

Vector3 CameraAxis(const Camera& camera, int column)
{
    const Matrix4 placement = camera.GetPlacement();
    return Unit3({ placement.m[4 * column], placement.m[4 * column + 1], placement.m[4 * column + 2] });
}

Matrix4 Translate(const Vector3& t)
{
    Matrix4 m;
    m.m[12] = t.x;
    m.m[13] = t.y;
    m.m[14] = t.z;
    return m;
}

// Columns (w, n, u): n the normal, u the world Y (or the fallback) made orthogonal to n.
Matrix4 NormalFrame(Vector3 n, const Vector3& fallback)
{
    n = Unit3(n);
    Vector3 u = Vector3 { 0, 1, 0 } - n * n.y;
    if (Length(u) < 1e-5f) {
        u = fallback - n * Dot(fallback, n);
        if (Length(u) < 1e-5f)
            u = { 1, 0, 0 };
    }
    u = Unit3(u);
    const Vector3 w = Cross(n, u);
    return MatrixFromColumns(w, n, u, {});
}

Matrix4 Transposed(const Matrix4& m)
{
    Matrix4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t(r, c) = m(c, r);
    return t;
}

} // namespace

AvatarWindowGizmoAction::AvatarWindowGizmoAction(Camera* cameraIn, Transformer* sceneObjectsIn, int32_t coordinateMode)
    : AvatarWindowPickingAction(cameraIn, sceneObjectsIn)
{
    gizmo.mode = coordinateMode;
    gizmo.camera = cameraIn;
}

bool AvatarWindowGizmoAction::GizmoGate()
{
    const AVPreset& p = g_viewControlPreset;
    return IsPlainLeftClick() && !MatchesViewControlBinding(p.AVRotation_key1 | p.AVRotation_key2, p.AVRotation_mouse)
        && !IsPanningBindingActive() && !MatchesViewControlBinding(p.AVZoom_key1 | p.AVZoom_key2, p.AVZoom_mouse);
}

void AvatarWindowGizmoAction::SetGizmoVisible(bool show)
{
    gizmoEnabled = show;
    gizmo.camera = camera;
    if (!show) {
        gizmo.currentHandle = Gizmo::kNone;
        placementHighlight = false;
        gizmo.centreHighlight = false;
    }
}

void AvatarWindowGizmoAction::ResetGizmo()
{
    gizmo.currentHandle = Gizmo::kNone;
    placementHighlight = false;
    gizmo.centreHighlight = false;
}

void AvatarWindowGizmoAction::ResetState()
{
    AvatarWindowPickingAction::ResetState();
    ResetGizmo();
}

bool AvatarWindowGizmoAction::CanShowGizmo()
{
    Library& library = TheLibrary();
    if (placing || library.applicationMode == 0)
        return false;
    Element* e = GetPickedElement();
    if (!e)
        return false;
    ClothController* cloth = library.currentClothController;
    if (dynamic_cast<Pattern*>(e)) {
        if (!cloth)
            return false;
        const bool simulating = cloth->IsActive();
        if (!simulating && (cloth->interactionMode >= 6 && cloth->interactionMode <= 8))
            return false;
        const int32_t mode = View3DBase::current3DMode;
        if (mode == 0)
            return !simulating;
        if (InModes(mode, 14, 17))
            return cloth->HasSelectedVertices();
        return true;
    }
    if (dynamic_cast<Light*>(e) || dynamic_cast<Pan*>(e) || dynamic_cast<WindController*>(e)
        || dynamic_cast<Gizmo*>(e) || dynamic_cast<Pin*>(e) || dynamic_cast<Transformer3D*>(e))
        return true;
    if (dynamic_cast<MatMesh*>(e))
        return true;
    return false;
}

Element* AvatarWindowGizmoAction::ResolveToolName(uint32_t name)
{
    if (name < kGizmoHandleBase || name > kGizmoHandleLast)
        return nullptr;
    gizmo.SetCurrentHandle(GetPickedElement(), int32_t(name), int(lastPickPoint[0]), int(lastPickPoint[1]));
    return GetPickedElement();
}

void AvatarWindowGizmoAction::DrawGizmoForPicking()
{
    if (!gizmoEnabled || !CanShowGizmo() || !camera)
        return;
    Element* e = GetPickedElement();
    Matrix4 m = e->GetMatrix();
    m.m[12] = anchorPosition.x;
    m.m[13] = anchorPosition.y;
    m.m[14] = anchorPosition.z;
    gizmo.camera = camera;
    gizmo.Draw(true, m, lastPickPoint);
}

void AvatarWindowGizmoAction::Draw()
{
    if (gizmoEnabled && CanShowGizmo() && camera) {
        Element* e = GetPickedElement();
        Matrix4 m = e->GetMatrix();
        m.m[12] = anchorPosition.x;
        m.m[13] = anchorPosition.y;
        m.m[14] = anchorPosition.z;
        gizmo.camera = camera;
        const float none[2] = { 0.0f, 0.0f };
        gizmo.Draw(false, m, none);
    }
}

void AvatarWindowGizmoAction::UpdatePickedVertex()
{
    AvatarWindowPickingBase::UpdatePickedVertex();
    Element* e = GetPickedElement();
    if (!e)
        return;
    dragStart = mouseAtPress * kDragStartScale;
    const bool screen = gizmo.mode == Gizmo::kScreen;
    const int32_t handle = ActiveHandle();
    if (handle == 6) {
        firstDragAxis = { 0, 1, 0 };
        secondDragAxis = Unit3(screen && camera ? CameraAxis(*camera, 0) : Vector3 { 1, 0, 0 });
    } else if (handle >= 3 && handle <= 5) {
        const int index = handle - 3;
        if (screen && camera) {
            firstDragAxis = CameraAxis(*camera, index);
        } else {
            Vector3 axis {};
            (index == 0 ? axis.x : index == 1 ? axis.y : axis.z) = 1.0f;
            firstDragAxis = gizmo.mode == Gizmo::kLocal ? e->TransformDirection(axis) : axis;
        }
    }
}

bool AvatarWindowGizmoAction::OnMousePress(const Vector2& position, const Vector2& screenPosition, bool dbl,
                                           bool shiftHeld, bool ctrlHeld, int32_t& cursor)
{
    mouseAtPress = position;
    if (placing) {
        const bool result
            = AvatarWindowCameraAction::OnMousePress(position, screenPosition, dbl, shiftHeld, ctrlHeld, cursor);
        if (handled)
            return result;
        if (!PickPlacementTarget(position))
            placing = false;
        handled = true;
        return true;
    }
    // A click on a handle keeps the handle through the selection step.
    const int32_t heldHandle = gizmo.currentHandle;
    const bool result
        = AvatarWindowPickingAction::OnMousePress(position, screenPosition, dbl, shiftHeld, ctrlHeld, cursor);
    if (!GizmoGate())
        return result;
    if (gizmo.currentHandle == Gizmo::kNone && heldHandle != Gizmo::kNone && gizmoEnabled)
        gizmo.currentHandle = heldHandle;
    if (gizmo.currentHandle == Gizmo::kNone) {
        SetGizmoVisible(false);
        return result;
    }
    dragLockA = true;
    dragHandle = gizmo.currentHandle;
    UpdatePickedVertex();
    gizmo.Select();
    gizmo.BeginRotation(position, anchorPosition);
    if (ClothController* cloth = TheLibrary().currentClothController)
        cloth->HoldSelectedVertices();
    handled = true;
    return true;
}

bool AvatarWindowGizmoAction::OnMouseMove(const Vector2& position, bool shiftHeld, bool ctrlHeld, int32_t& cursor)
{
    if (placing) {
        const bool result = AvatarWindowCameraAction::OnMouseMove(position, shiftHeld, ctrlHeld, cursor);
        if (handled)
            return result;
        placementHitValid = PickPlacementTarget(position);
        return true;
    }
    const bool result = AvatarWindowPickingAction::OnMouseMove(position, shiftHeld, ctrlHeld, cursor);
    if (handled)
        return result;
    if (!GizmoGate()) {
        // Hover.
        if (!gizmoEnabled || !CanShowGizmo()) {
            gizmo.currentHandle = Gizmo::kNone;
            placementHighlight = false;
            cursor = Cursor3D::Point;
            return result;
        }
        gizmo.currentHandle = Gizmo::kNone;
        PickElement(position, PickCategory::GizmoHandles, false, false, false, kPickWindow, kPickWindow, camera);
        const int32_t handle = ActiveHandle();
        if (gizmo.currentHandle == Gizmo::kNone) {
            placementHighlight = false;
            cursor = Cursor3D::Point;
        } else if (handle == kPlacementButton) {
            handled = true;
            placementHighlight = true;
            cursor = Cursor3D::Point;
            return true;
        } else {
            cursor = HandleCursor(handle);
            handled = true;
            placementHighlight = false;
        }
        return true;
    }
    // Drag.
    if (gizmo.currentHandle == Gizmo::kNone) {
        SetGizmoVisible(false);
        return result;
    }
    Element* e = GetPickedElement();
    const int32_t handle = ActiveHandle();
    if (handle >= 3 && handle <= 6) {
        gizmo.DragRotate(e, position, lastPosition, anchorPosition, directClothMove);
        cursor = Cursor3D::Rotate;
    } else if (gizmo.IsMoveHandle()) {
        Vector3 pivot = anchorPosition;
        gizmo.DragMove(e, position, lastPosition, pivot, directClothMove);
        SetAnchor(pivot, anchorNormal);
    } else if (handle >= 13 && handle <= 16) {
        gizmo.DragScale(e, position, lastPosition);
        cursor = HandleCursor(handle);
    } else {
        return result;
    }
    handled = true;
    return true;
}

float AvatarWindowGizmoAction::RotationAngle(const Vector2& position, Element* element, float& secondAngle)
{
    const int32_t handle = dragHandle - int32_t(kGizmoHandleBase);
    const bool screen = gizmo.mode == Gizmo::kScreen;
    const float accumulated = gizmo.snappingOffset;
    secondAngle = 0.0f;
    const Vector2 at = position * kDragStartScale;
    Vector2 pressMouse = dragStart * (1.0f / kDragStartScale);
    switch (handle) {
    case 3:
        if (screen)
            return accumulated + at.y - dragStart.y;
        return accumulated + gizmo.RingDragAngle(position, pressMouse, anchorPosition, gizmo.GetRingAxis(element));
    case 4:
        if (screen)
            return accumulated + at.x - dragStart.x;
        return accumulated + gizmo.RingDragAngle(position, pressMouse, anchorPosition, gizmo.GetRingAxis(element));
    case 5:
        return accumulated + gizmo.RollDragAngle(position, pressMouse, anchorPosition, gizmo.GetRingAxis(element));
    case 6:
        secondAngle = at.y - dragStart.y;
        return at.x - dragStart.x;
    default:
        return 0.0f;
    }
}

Editor2D* AvatarWindowGizmoAction::RotationToCommit(const Vector2& position, Element* element, float& angle,
                                                    float& second, std::vector<Element*>& group)
{
    ktAssert(dragHandle != Gizmo::kNone, kSource, __LINE__);
    Editor2D* editor = TheLibrary().GetPatternEditor();
    if (!editor || !element)
        return nullptr;
    const int32_t saved = gizmo.currentHandle;
    gizmo.currentHandle = dragHandle;
    second = 0.0f;
    angle = RotationAngle(position, element, second);
    gizmo.currentHandle = saved;
    element->AppendIfSelectedForEdit(group);
    if (group.empty())
        group.push_back(element);
    return editor;
}

void AvatarWindowGizmoAction::CommitClothRotation(const Vector2& position, Element* element)
{
    float angle = 0.0f;
    float second = 0.0f;
    std::vector<Element*> group;
    Editor2D* editor = RotationToCommit(position, element, angle, second, group);
    if (!editor)
        return;
    // The cloth turns its selected pieces; the command names the picked one first.
    group.insert(group.begin(), element);
    const bool live = (TheLibrary().applicationMode == 1 && simulatingAtPress)
        || InModes(View3DBase::current3DMode, 14, 17);
    if (dragHandle - int32_t(kGizmoHandleBase) == 6)
        editor->AddUndo(std::make_unique<UnReRotateCloth>(editor, group, firstDragAxis, secondDragAxis, angle,
                                                          second, pickPoint, live));
    else
        editor->AddUndo(std::make_unique<UnReRotateCloth>(editor, group, firstDragAxis, angle, pickPoint, live));
}

void AvatarWindowGizmoAction::CommitObjectRotation(const Vector2& position, Element* element)
{
    float angle = 0.0f;
    float second = 0.0f;
    std::vector<Element*> group;
    Editor2D* editor = RotationToCommit(position, element, angle, second, group);
    if (!editor)
        return;
    if (dragHandle - int32_t(kGizmoHandleBase) == 6)
        editor->AddUndo(std::make_unique<UnReRotateTransformer3D>(group, firstDragAxis, secondDragAxis, angle,
                                                                  second, pickPoint));
    else
        editor->AddUndo(std::make_unique<UnReRotateTransformer3D>(group, firstDragAxis, angle, pickPoint));
}

bool AvatarWindowGizmoAction::OnMouseRelease(const Vector2& position, const float screenAndView[4], int32_t& cursor)
{
    if (placing) {
        const bool result = AvatarWindowCameraAction::OnMouseRelease(position, screenAndView, cursor);
        if (handled)
            return result;
        if (placementHitValid)
            PlaceElement(GetPickedElement());
        placing = false;
        placementHitValid = false;
        handled = true;
        return true;
    }
    const bool result = AvatarWindowPickingAction::OnMouseRelease(position, screenAndView, cursor);
    if (handled)
        return result;
    if (!GizmoGate())
        return false;
    Library& library = TheLibrary();
    Element* e = GetPickedElement();
    const int32_t held = dragHandle;
    dragHandle = Gizmo::kNone;
    dragLockA = false;
    gizmo.Deselect();
    const bool moved = position.x != pressPosition.x || position.y != pressPosition.y;
    const int32_t handle = held - int32_t(kGizmoHandleBase);

    // Commit first, by the handle the drag held: a release with W, Shift or Ctrl still records the
    // drag and frees the held vertices before the gizmo hides.
    if (held != Gizmo::kNone && handle >= 3 && handle <= 16 && e && moved && !shift && !ctrl) {
        dragHandle = held;
        const bool clothElement = dynamic_cast<Pattern*>(e) || dynamic_cast<Pin*>(e);
        if (clothElement && library.currentClothController && library.GetPatternEditor()) {
            if (handle <= 6) {
                float second = 0.0f;
                if (std::fabs(RotationAngle(position, e, second)) > 0.0f || second != 0.0f)
                    CommitClothRotation(position, e);
            } else if (handle <= 12) {
                if (IsPickMoved())
                    PushClothTransformUndo(e);
            }
        } else if (!clothElement && (dynamic_cast<Transformer3D*>(e) || dynamic_cast<MatMesh*>(e))) {
            if (handle <= 6) {
                float second = 0.0f;
                if (std::fabs(RotationAngle(position, e, second)) > 0.0f || second != 0.0f)
                    CommitObjectRotation(position, e);
            } else if (handle <= 12) {
                if (IsPickMoved())
                    PushTransformer3DUndo(e);
            }
        }
        dragHandle = Gizmo::kNone;
        handled = true;
    }
    if (held != Gizmo::kNone && handle >= 3)
        if (ClothController* cloth = library.currentClothController)
            cloth->ReleaseDraggedVertices();

    if (held == Gizmo::kNone && (!CanShowGizmo() || moved)) {
        SetGizmoVisible(false);
    } else {
        const bool hide = IsKeyHeld(kKeyW) || shift || ctrl;
        SetGizmoVisible(!hide);
        handled = true;
    }
    if (held != Gizmo::kNone && handle == kPlacementButton) {
        placing = true;
        placementHitValid = false;
        const Vector3 view = camera ? CameraViewDirection(*camera) : Vector3 { 1, 0, 0 };
        placementSign = Dot(view, anchorNormal) > 0.0f ? -1.0f : 1.0f;
    }
    gizmo.currentHandle = Gizmo::kNone;
    placementHighlight = false;
    return handled;
}

bool AvatarWindowGizmoAction::OnKeyPress(const QKeyEvent& event, int32_t& cursor)
{
    const bool result = AvatarWindowCameraAction::OnKeyPress(event, cursor);
    if (!handled && (event.modifiers() & Qt::ControlModifier) && event.key() == kKeyZ) {
        SetGizmoVisible(false);
        handled = true;
    }
    return result;
}

bool AvatarWindowGizmoAction::PickPlacementTarget(const Vector2& position)
{
    if (!camera)
        return false;
    Element* moved = GetPickedElement();
    int triangle = -1;
    float weights[3] = { 1.0f, 0.0f, 0.0f };
    Pattern* target = PickPatternPoint(position, true, triangle, weights, camera);
    bool found = false;
    if (target && target != moved && triangle >= 0) {
        const auto& positions = target->Mesh3D::positions;
        uint32_t k[3];
        if (MeshAccess::Corners3D(*target, uint32_t(triangle), k) && k[0] < positions.size()
            && k[1] < positions.size() && k[2] < positions.size()) {
            const Vector3& a = positions[k[0]];
            const Vector3& b = positions[k[1]];
            const Vector3& c = positions[k[2]];
            placementPoint = a * weights[0] + b * weights[1] + c * weights[2];
            placementNormal = Unit3(Cross(b - a, c - a));
            found = true;
        }
    }
    if (!found)
        return false;
    if (Dot(CameraViewDirection(*camera), placementNormal) > 0.0f)
        placementNormal = -placementNormal;
    return true;
}

Matrix4 AvatarWindowGizmoAction::PlacementTransform() const
{
    const Vector3 picked = anchorNormal * placementSign;
    const Matrix4 from = NormalFrame(picked, { 0, 0, 1 });
    const Vector3 fromW { from.m[0], from.m[1], from.m[2] };
    const Matrix4 to = NormalFrame(placementNormal, fromW);
    Matrix4 a, b, c, out;
    MultiplyMatrix4(Translate(placementPoint + placementNormal * kPlacementLift), to, a);
    MultiplyMatrix4(a, Transposed(from), b);
    MultiplyMatrix4(b, Translate(-anchorPosition), c);
    out = c;
    return out;
}

void AvatarWindowGizmoAction::PlaceElement(Element* element)
{
    if (!element)
        return;
    Library& library = TheLibrary();
    Editor2D* editor = library.GetPatternEditor();
    const Matrix4 m = PlacementTransform();
    if (dynamic_cast<Pattern*>(element)) {
        ClothController* cloth = library.currentClothController;
        if (!cloth)
            return;
        cloth->ApplyTransform(m, false);
        if (editor) {
            Selection states;
            library.CollectSelectedElements(states);
            std::vector<Element*> group;
            element->AppendIfSelectedForEdit(group);
            if (group.empty())
                group.push_back(element);
            cloth->RefreshPipings();
            editor->AddUndo(std::make_unique<UnReTransformCloth>(editor, element, group, states, m, false));
        }
        RefreshPick(nullptr);
    } else if (dynamic_cast<Transformer3D*>(element) || dynamic_cast<MatMesh*>(element)) {
        element->ApplyTransform(m);
        if (editor) {
            std::vector<Element*> group;
            element->AppendIfSelectedForEdit(group);
            if (group.empty())
                group.push_back(element);
            std::vector<int32_t> ids;
            for (Element* part : group)
                ids.push_back(int32_t(part->id));
            editor->AddUndo(std::make_unique<UnReTransformTransformer3D>(ids, m));
        }
        RefreshPick(nullptr);
    }
}

} // namespace Tessaly
