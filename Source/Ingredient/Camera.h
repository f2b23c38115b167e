#pragma once
// A view point of the 3D scene. The local matrix is the view matrix (world to camera); its rigid
// inverse is the placement, whose translation is the eye. The camera looks along its -Z with +Y up.

#include "Ingredient/Transformer.h"

#include <cstdint>

namespace Tessaly {

class Camera : public Transformer3D
{
public:
    enum ProjectionMode : int32_t { kPerspective = 0, kOneToOne = 1, kOrthographic = 2, kFrustum = 3 };

    Camera();
    // The scene camera: the preset views' height offset and tilt, then a front view at 3000.
    Camera(const Vector3& offset, const Vector3& angles, bool current, bool ignoreViewPreferences);

    void Init();
    void SetViewOffsets(const Vector3& offset, const Vector3& angles);

    // ---- Projection and viewport ----
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);
    // With reset the projection matrix is loaded; without it the projection multiplies the current one.
    void ApplyProjection(bool resetMatrix);
    float FitOrthoToSize(float width, float height);
    void ApplyView(bool stereo, bool leftEye, bool advanceMove);
    Matrix4 GetStereoEyePlacement(bool leftEye) const;
    // Selection mode over the pick rectangle, both matrices pushed; the caller pops them. The
    // buffer holds bufferSize entries.
    void BeginGLSelectPicking(int x, int y, int width, int height, uint32_t* buffer, int bufferSize = 512);

    // ---- Screen and world ----
    Matrix4 GetPlacement() const { return InvertRigidMatrix4(localMatrix); }
    Vector3 GetEye() const;
    Vector3 GetViewDirection() const;
    Vector3 ScreenToWorld(const float normalised[2]) const;
    bool ProjectToNearPlane(Vector3& point) const;
    Vector2 WorldToScreen(const Vector3& point) const;
    float GetPickRay(int x, int y, Vector3& origin, Vector3& direction) const;
    Vector3 DirectionToWorld(const Vector3& direction) const;
    float DistanceToEye(const Vector3& point) const;

    // ---- Navigation ----
    void SetPosition(const Vector3& eye);
    void MoveBy(const Vector3& offset);
    void SetOrientation(const Vector3& axis, float angle);
    // Turns the view about the axis through the eye.
    void RotateInPlace(const Vector3& axis, float angle);
    void RotateAround(float angle, const Vector3& pivot, const Vector3& axis);
    // A dolly scaled by the depth of the target, at least 10 each way.
    void Zoom(float amount);
    void Pan(int32_t width, int32_t height, const float delta[2]);
    void ZoomOrtho(int32_t step);
    void ZoomOrthoAt(int32_t step, const float cursor[2]);
    void SetFrontView(float distance);
    void SetBackView(float distance);
    void SetLeftView(float distance);
    void SetRightView(float distance);
    void SetFrontRightView(float distance);
    void SetTopView();
    void SetBottomView();
    void FocusOn(const Vector3& centre, const Vector3& direction, float radius, bool animate);
    void GetEulerAngles(float out[3]) const;

    int32_t projectionMode = kPerspective;
    int32_t oneToOneReference = 1;
    float screenResolution = 0.0f;
    int32_t viewportWidth = 100;
    int32_t viewportHeight = 100;
    int32_t viewportX = 0;
    int32_t viewportY = 0;
    float frustumLeft = 0.0f;
    float frustumRight = 0.0f;
    float frustumBottom = 0.0f;
    float frustumTop = 0.0f;
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    float fieldOfView = 40.0f;
    float nearPlane = 10.0f;
    float farPlane = 100000.0f;
    float focalLength = 2000.0f;
    float eyeSeparation = 30.0f;
    // Seconds; 0 while no animated move runs.
    uint32_t transitionDuration = 0;
    double transitionStart = 0.0;
    Matrix4 transitionStartPlacement;
    Matrix4 transitionTargetPlacement;
    Vector3 target;
    // x: the preset views' tilt in degrees.
    Vector3 viewAngles;
    // y: the preset views' height offset.
    Vector3 viewOffset;
    bool firstFrame = false;
    bool isCurrent = true;
    // Came with an imported scene; leaves with the avatar scene.
    bool importedWithScene = false;
    bool ignoreViewPreferences = false;

private:
    void SetPresetView(float distance, float turn, bool withHeight);
    void StepMove();
    void StorePlacement(const Matrix4& placement);
};

} // namespace Tessaly
