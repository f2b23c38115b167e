#pragma once
// The camera behaviour of the 3D tools: orbit about the camera's target, pan and drag-zoom by the
// view-control bindings, with Shift locking an orbit to one axis and snapping it to 45 degrees.
// Almost every 3D tool derives from it and acts only when the camera left an event alone.

#include "Ingredient/Action/AvatarWindowAction.h"

namespace Tessaly {

class AvatarWindowCameraAction : public AvatarWindowAction
{
public:
    explicit AvatarWindowCameraAction(Camera* camera);

    bool OnMousePress(const Vector2& position, const Vector2& screenPosition, bool doubleClick, bool shift, bool ctrl,
                      int32_t& cursor) override;
    bool OnMouseMove(const Vector2& position, bool shift, bool ctrl, int32_t& cursor) override;
    bool OnMouseRelease(const Vector2& position, const float screenAndView[4], int32_t& cursor) override;
    bool OnKeyPress(const QKeyEvent& event, int32_t& cursor) override;
    bool OnKeyRelease(const QKeyEvent& event, int32_t& cursor) override;

    // The dispatch's camera steps around the tool's own press and release: in the 1:1 orthographic
    // mode or while the multiview dialog is open the tool never sees them.
    bool CameraPress(const Vector2& position, const Vector2& screenPosition, bool doubleClick, bool shift, bool ctrl,
                     int32_t& cursor);
    bool CameraRelease(const Vector2& position, const float screenAndView[4], int32_t& cursor);

    // The yaw applied for a drag dx from the press with a horizontal lock: snapped onto a multiple
    // of 45 degrees of azimuth when within 5 degrees of it.
    static float SnapYaw(float yaw, float azimuthDegrees);
    // The pitch applied with a vertical lock, likewise from the up vector's angle.
    static float SnapPitch(float pitch, float upAngleDegrees);

    Camera* camera = nullptr;
    bool orbitAxisLock = false;
    bool panAxisLock = false;
    bool lockHorizontal = false;
    // Read by the camera press: the multiview dialog is open.
    static inline bool multiviewOpen = false;

protected:
    // Stops the view's tick while the camera moves and the garment simulates slowly.
    void PauseSimulationForView();
};

// Radians per pixel of an orbit.
inline constexpr float kOrbitRadiansPerPixel = 0.007f;

} // namespace Tessaly
