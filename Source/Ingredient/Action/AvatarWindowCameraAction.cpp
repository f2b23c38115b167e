#include "Ingredient/Action/AvatarWindowCameraAction.h"

#include "Cloth/ClothController.h"
#include "Common/VectorMath.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/AVPreset.h"
#include "Ingredient/Camera.h"
#include "Ingredient/InputBindings.h"
#include "Ingredient/Library.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace Tessaly {

namespace {

// The view's frame rate under which a camera drag pauses a running simulation.
constexpr float kPauseFrameRate = 3.0f;
// A release this close to its press is a click.
constexpr float kClickDistance = 0.1f;
constexpr float kSnapDegrees = 45.0f;
constexpr float kSnapWindowDegrees = 5.0f;

bool RotationBindingMatches()
{
    const AVPreset& p = g_viewControlPreset;
    return MatchesViewControlBinding(p.AVRotation_key1 | p.AVRotation_key2, p.AVRotation_mouse);
}

bool ZoomBindingMatches()
{
    const AVPreset& p = g_viewControlPreset;
    return MatchesViewControlBinding(p.AVZoom_key1 | p.AVZoom_key2, p.AVZoom_mouse);
}

bool PanningButtonAxisMovement()
{
    return IsAxisMovementBindingActive();
}

// Physical dots per inch of the desktop screen; a virtual display reports 0 or less, read as 96.
float ScreenDotsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->physicalDotsPerInchX() : 0.0;
    return dpi > 0.0 ? float(dpi) : 96.0f;
}

// The remainder of t to the nearest multiple of 45 degrees.
float SnapRemainder(float t)
{
    const float n = std::floor(t / kSnapDegrees + 0.5f);
    return t - kSnapDegrees * n;
}

} // namespace

AvatarWindowCameraAction::AvatarWindowCameraAction(Camera* cameraIn)
    : camera(cameraIn)
{ }

float AvatarWindowCameraAction::SnapYaw(float yaw, float azimuthDegrees)
{
    const float r = SnapRemainder(azimuthDegrees - yaw / kDegreesToRadians);
    return std::fabs(r) < kSnapWindowDegrees ? yaw + r * kDegreesToRadians : yaw;
}

float AvatarWindowCameraAction::SnapPitch(float pitch, float upAngleDegrees)
{
    const float r = SnapRemainder(upAngleDegrees + pitch / kDegreesToRadians);
    return std::fabs(r) < kSnapWindowDegrees ? pitch - r * kDegreesToRadians : pitch;
}

void AvatarWindowCameraAction::PauseSimulationForView()
{
    Library& library = TheLibrary();
    ClothController* cloth = library.currentClothController;
    if (!library.mainFrame || !cloth || !cloth->IsActive())
        return;
    View3DBase* view = library.mainFrame->Get3DView();
    if (view && view->tickRate.rate > 0.0f && view->tickRate.rate < kPauseFrameRate)
        library.mainFrame->Set3DViewTimer(false);
}

bool AvatarWindowCameraAction::CameraPress(const Vector2& position, const Vector2& screenPosition, bool doubleClick,
                                           bool shiftHeld, bool ctrlHeld, int32_t& cursor)
{
    if ((camera && camera->projectionMode == Camera::kOneToOne) || multiviewOpen) {
        handled = true;
        if (camera)
            startCameraMatrix = camera->localMatrix;
        return false;
    }
    const bool result = OnMousePress(position, screenPosition, doubleClick, shiftHeld, ctrlHeld, cursor);
    pressPosition = position;
    lastPosition = position;
    return result;
}

bool AvatarWindowCameraAction::CameraRelease(const Vector2& position, const float screenAndView[4], int32_t& cursor)
{
    if ((camera && camera->projectionMode == Camera::kOneToOne) || multiviewOpen) {
        handled = true;
        return false;
    }
    return OnMouseRelease(position, screenAndView, cursor);
}

bool AvatarWindowCameraAction::OnMousePress(const Vector2&, const Vector2&, bool, bool shiftHeld, bool ctrlHeld,
                                            int32_t& cursor)
{
    shift = shiftHeld;
    ctrl = ctrlHeld;
    if (handled)
        return false;
    if (camera)
        startCameraMatrix = camera->localMatrix;
    if (ClothController* cloth = TheLibrary().currentClothController)
        cloth->ReleaseDraggedVertices();
    if (IsPanningBindingActive()) {
        // The axis-movement key with neither panning button starts a free pan.
        if (!PanningButtonAxisMovement())
            panAxisLock = false;
        cursor = Cursor3D::Pan;
        handled = true;
        return false;
    }
    if (RotationBindingMatches()) {
        orbitAxisLock = false;
        cursor = Cursor3D::Rotate;
        handled = true;
        return false;
    }
    return false;
}

bool AvatarWindowCameraAction::OnMouseMove(const Vector2& p, bool shiftHeld, bool ctrlHeld, int32_t& cursor)
{
    if (!IsPlainLeftClick()) {
        shift = shiftHeld;
        ctrl = ctrlHeld;
    }
    if (handled || !camera)
        return false;
    const AVPreset& preset = g_viewControlPreset;
    const Vector2 step = p - lastPosition;

    if (ZoomBindingMatches()) {
        PauseSimulationForView();
        handled = true;
        float factor = preset.ZoomIncrement * 10.0f;
        if (preset.ZoomDirection != 0)
            factor = -factor;
        const float d = std::fabs(step.x) > std::fabs(step.y) ? step.x : step.y;
        camera->Zoom(d * factor);
        cursor = Cursor3D::Zoom;
        return true;
    }

    if (!IsPlainLeftClick() && IsPanningBindingActive()) {
        PauseSimulationForView();
        handled = true;
        float dx = step.x;
        float dy = step.y;
        if (IsAxisMovementBindingActive() && !panAxisLock) {
            panAxisLock = true;
            lockHorizontal = std::fabs(dx) >= std::fabs(dy);
        }
        if (camera->projectionMode == Camera::kOneToOne) {
            const float mm = 25.4f / ScreenDotsPerInch();
            const float delta[2] = { dx * mm, dy * mm };
            camera->Pan(camera->viewportWidth, camera->viewportHeight, delta);
        } else {
            if (panAxisLock) {
                if (lockHorizontal)
                    dy = 0.0f;
                else
                    dx = 0.0f;
            }
            const float delta[2] = { dx, dy };
            camera->Pan(camera->viewportWidth, camera->viewportHeight, delta);
        }
        cursor = Cursor3D::Pan;
        return true;
    }

    if (!IsPlainLeftClick() && RotationBindingMatches()) {
        PauseSimulationForView();
        // Every move applies the whole turn since the press.
        camera->SetLocalMatrix(startCameraMatrix);
        const Vector3 pivot = camera->target;
        const float dx = p.x - pressPosition.x;
        const float dy = p.y - pressPosition.y;
        if (shift && !orbitAxisLock) {
            orbitAxisLock = true;
            lockHorizontal = std::fabs(dx) >= std::fabs(dy);
        }
        const Vector3 up { 0.0f, 1.0f, 0.0f };
        // The up vector of the press view, for the pitch snap.
        const Matrix4 pressPlacement = camera->GetPlacement();
        const Vector3 pressUp { pressPlacement.m[4], pressPlacement.m[5], pressPlacement.m[6] };

        float yaw = -kOrbitRadiansPerPixel * dx;
        if (orbitAxisLock && !lockHorizontal) {
            yaw = 0.0f;
        } else if (orbitAxisLock) {
            const Vector3 eye = camera->GetEye() - pivot;
            yaw = SnapYaw(yaw, Angle2D(eye.x, eye.z));
        }
        camera->RotateAround(yaw, pivot, up);

        float pitch = -kOrbitRadiansPerPixel * dy;
        if (orbitAxisLock && lockHorizontal)
            pitch = 0.0f;
        else if (orbitAxisLock)
            pitch = SnapPitch(pitch, Angle2D(pressUp.y, pressUp.z));
        if (pitch != 0.0f) {
            const Matrix4 placement = camera->GetPlacement();
            const Vector3 right = Unit3({ placement.m[0], placement.m[1], placement.m[2] });
            camera->RotateAround(pitch, pivot, right);
        }
        cursor = Cursor3D::Rotate;
        handled = true;
        return true;
    }
    return false;
}

bool AvatarWindowCameraAction::OnMouseRelease(const Vector2&, const float*, int32_t&)
{
    const AVPreset& p = g_viewControlPreset;
    const bool panning = MatchesViewControlBinding(p.AVPanning_key1 | p.AVPanning_key2, p.AVPanning_mouse)
        || MatchesViewControlBinding(p.AVPanning_key1 | p.AVPanning_key2, p.AVPanning_sub_mouse);
    const bool rotating = RotationBindingMatches();
    if (!panning && !rotating && !ZoomBindingMatches())
        return false;
    if (Length(pressPosition - lastPosition) <= kClickDistance)
        return false;
    if (MainFrameBase* frame = TheLibrary().mainFrame) {
        frame->Set3DViewTimer(true);
        if (rotating)
            frame->UpdateColorwayListIfShown();
    }
    handled = true;
    return true;
}

bool AvatarWindowCameraAction::OnKeyPress(const QKeyEvent& event, int32_t& cursor)
{
    AvatarWindowAction::OnKeyPress(event, cursor);
    // The arrow-key jumps between strain regions need the cloth's strain display, which does not
    // exist yet: the keys pass through.
    return false;
}

bool AvatarWindowCameraAction::OnKeyRelease(const QKeyEvent& event, int32_t& cursor)
{
    return AvatarWindowAction::OnKeyRelease(event, cursor);
}

} // namespace Tessaly
