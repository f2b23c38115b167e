#include "Ingredient/Camera.h"

#include "Avatar/Avatar.h"
#include "Common/VectorMath.h"
#include "Ingredient/Library.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Tessaly {

namespace {


double NowSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Vector3 Column(const Matrix4& m, int c)
{
    return { m.m[4 * c], m.m[4 * c + 1], m.m[4 * c + 2] };
}

// The avatar's centre, else the garment's, else the origin.
Vector3 SceneCentre()
{
    Library& library = TheLibrary();
    if (library.currentAvatar && library.currentAvatar->avatarNode)
        return library.currentAvatar->GetCenter();
    if (library.currentClothController)
        return library.currentClothController->GetCenter();
    return {};
}

} // namespace

Camera::Camera()
{
    Init();
    isCurrent = true;
}

Camera::Camera(const Vector3& offset, const Vector3& angles, bool current, bool ignorePreferences)
{
    Init();
    ignoreViewPreferences = ignorePreferences;
    SetViewOffsets(offset, angles);
    isCurrent = current;
}

void Camera::Init()
{
    localMatrix = Matrix4::Identity();
    type = 14;
    name = QStringLiteral("Camera");
    projectionMode = kPerspective;
    oneToOneReference = 1;
    viewportX = viewportY = 0;
    viewportWidth = viewportHeight = 100;
    nearPlane = 10.0f;
    farPlane = 100000.0f;
    fieldOfView = 40.0f;
    focalLength = 2000.0f;
    eyeSeparation = 30.0f;
    target = viewAngles = viewOffset = {};
    transitionDuration = 0;
    transitionStartPlacement = transitionTargetPlacement = Matrix4::Identity();
    visible = false;
    ignoreViewPreferences = false;
    isCurrent = true;
}

void Camera::SetViewOffsets(const Vector3& offset, const Vector3& angles)
{
    if (ignoreViewPreferences) {
        viewOffset = viewAngles = {};
    } else {
        viewOffset = offset;
        viewAngles = angles;
    }
    SetFrontView(3000.0f);
}

// ---- Projection and viewport ----

void Camera::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    viewportX = x;
    viewportY = y;
    viewportWidth = width;
    viewportHeight = height;
    const float w = float(width);
    const float h = std::max(1.0f, float(height));
    const float safeW = std::max(1.0f, w);
    switch (projectionMode) {
    case kPerspective:
        halfHeight = std::tan(fieldOfView * kPi / 180.0f * 0.5f) * nearPlane;
        halfWidth = w * halfHeight / h;
        break;
    case kOneToOne:
        // Without a known resolution the half width stays, as with the reference set.
        if (oneToOneReference != 1 && screenResolution > 0.0f)
            halfWidth = std::floor(25.4f / screenResolution * w * 0.5f + 0.5f);
        halfHeight = h * halfWidth / safeW;
        break;
    case kOrthographic:
        halfWidth = w * halfHeight / h;
        break;
    default:
        break;
    }
    glViewport(x, y, width, height);
    glScissor(x, y, width, height);
}

void Camera::ApplyProjection(bool resetMatrix)
{
    if (resetMatrix) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
    }
    const double aspect = double(viewportWidth) / double(std::max(1, viewportHeight));
    if (projectionMode == kPerspective)
        gluPerspective(fieldOfView, aspect, nearPlane, farPlane);
    else if (projectionMode == kFrustum)
        glFrustum(frustumLeft, frustumRight, frustumBottom, frustumTop, nearPlane, farPlane);
    else
        glOrtho(-halfWidth, halfWidth, -halfHeight, halfHeight, -1.0, farPlane);
}

float Camera::FitOrthoToSize(float width, float height)
{
    const float r = halfHeight / halfWidth;
    if (height / width > r)
        halfWidth = height * 0.5f / r + 10.0f;
    else
        halfWidth = width * 0.5f + 10.0f;
    halfHeight = r * halfWidth;
    return height / width;
}

void Camera::ApplyView(bool stereo, bool leftEye, bool advanceMove)
{
    if (advanceMove && transitionDuration != 0)
        StepMove();
    if (!stereo) {
        glMultMatrixf(localMatrix.m);
        return;
    }
    glMultMatrixf(InvertRigidMatrix4(GetStereoEyePlacement(leftEye)).m);
}

Matrix4 Camera::GetStereoEyePlacement(bool leftEye) const
{
    Matrix4 placement = GetPlacement();
    Vector3 right = Column(placement, 0);
    if (Length(right) < 1e-5f)
        right = { 1.0f, 0.0f, 0.0f };
    else
        right = right / Length(right);
    const float shift = (leftEye ? -0.5f : 0.5f) * eyeSeparation;
    placement.m[12] += right.x * shift;
    placement.m[13] += right.y * shift;
    placement.m[14] += right.z * shift;
    return placement;
}

void Camera::BeginGLSelectPicking(int x, int y, int width, int height, uint32_t* buffer, int bufferSize)
{
    GLint viewport[4] = { viewportX, viewportY, viewportWidth, viewportHeight };
    glSelectBuffer(bufferSize, buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPickMatrix(double(x), double(y), double(width), double(height), viewport);
    ApplyProjection(false);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMultMatrixf(localMatrix.m);
}

// ---- Screen and world ----

Vector3 Camera::GetEye() const
{
    const Matrix4 p = GetPlacement();
    return { p.m[12], p.m[13], p.m[14] };
}

Vector3 Camera::GetViewDirection() const
{
    Vector3 d = -Column(GetPlacement(), 2);
    Normalize3(d);
    return d;
}

Vector3 Camera::ScreenToWorld(const float n[2]) const
{
    return TransformPoint4(GetPlacement(), { n[0] * halfWidth, n[1] * halfHeight, -nearPlane - 0.0001f });
}

bool Camera::ProjectToNearPlane(Vector3& p) const
{
    p = TransformPoint4(localMatrix, p);
    if (p.z >= -nearPlane)
        return false;
    if (projectionMode == kPerspective || projectionMode == kFrustum)
        p = { p.x * nearPlane / -p.z, p.y * nearPlane / -p.z, -nearPlane };
    else
        p.z = -nearPlane;
    return true;
}

Vector2 Camera::WorldToScreen(const Vector3& point) const
{
    Vector3 v = point;
    ProjectToNearPlane(v);
    float nx = 0.0f;
    float ny = 0.0f;
    if (projectionMode == kFrustum) {
        nx = (v.x - (frustumLeft + frustumRight) / 2.0f) / ((frustumRight - frustumLeft) / 2.0f);
        ny = (v.y - (frustumBottom + frustumTop) / 2.0f) / ((frustumTop - frustumBottom) / 2.0f);
    } else {
        nx = v.x / halfWidth;
        ny = v.y / halfHeight;
    }
    return { (nx * 0.5f + 0.5f) * float(viewportWidth) + float(viewportX),
             (ny * 0.5f + 0.5f) * float(viewportHeight) + float(viewportY) };
}

float Camera::GetPickRay(int x, int y, Vector3& origin, Vector3& direction) const
{
    origin = GetEye();
    const float n[2] = { (float(x) - (float(viewportX) + float(viewportWidth) / 2.0f)) / (float(viewportWidth) / 2.0f),
                         (float(y) - (float(viewportY) + float(viewportHeight) / 2.0f))
                             / (float(viewportHeight) / 2.0f) };
    direction = ScreenToWorld(n) - origin;
    return Normalize3(direction);
}

Vector3 Camera::DirectionToWorld(const Vector3& d) const
{
    const Matrix4 p = GetPlacement();
    return Column(p, 0) * d.x + Column(p, 1) * d.y + Column(p, 2) * d.z;
}

float Camera::DistanceToEye(const Vector3& point) const
{
    return Length(GetEye() - point);
}

// ---- Navigation ----

void Camera::StorePlacement(const Matrix4& placement)
{
    SetLocalMatrix(InvertRigidMatrix4(placement));
}

void Camera::SetPosition(const Vector3& eye)
{
    Matrix4 p = GetPlacement();
    p.m[12] = eye.x;
    p.m[13] = eye.y;
    p.m[14] = eye.z;
    StorePlacement(p);
}

void Camera::MoveBy(const Vector3& offset)
{
    SetPosition(GetEye() + offset);
}

void Camera::SetOrientation(const Vector3& axis, float angle)
{
    const Vector3 eye = GetEye();
    Matrix4 p = AxisAngleToMatrix4(axis, angle);
    p.m[12] = eye.x;
    p.m[13] = eye.y;
    p.m[14] = eye.z;
    StorePlacement(p);
}

void Camera::RotateInPlace(const Vector3& axis, float angle)
{
    RotateAround(angle, GetEye(), axis);
}

void Camera::RotateAround(float angle, const Vector3& pivot, const Vector3& axis)
{
    Matrix4 toPivot;
    toPivot.m[12] = pivot.x;
    toPivot.m[13] = pivot.y;
    toPivot.m[14] = pivot.z;
    Matrix4 fromPivot;
    fromPivot.m[12] = -pivot.x;
    fromPivot.m[13] = -pivot.y;
    fromPivot.m[14] = -pivot.z;
    Matrix4 a;
    Matrix4 b;
    Matrix4 p;
    MultiplyMatrix4(toPivot, AxisAngleToMatrix4(axis, angle), a);
    MultiplyMatrix4(a, fromPivot, b);
    MultiplyMatrix4(b, GetPlacement(), p);
    StorePlacement(p);
}

void Camera::Zoom(float amount)
{
    const float depth = Dot(target - GetEye(), GetViewDirection());
    float step = amount;
    if (nearPlane <= depth) {
        const float s = depth / 1500.0f * amount;
        step = std::fabs(s) >= 10.0f ? s : (amount < 0.0f ? -10.0f : 10.0f);
    }
    Matrix4 view = localMatrix;
    view.m[14] += step;
    SetLocalMatrix(view);
}

void Camera::Pan(int32_t width, int32_t height, const float delta[2])
{
    Matrix4 view = localMatrix;
    const float w = float(std::max(1, width));
    const float h = float(std::max(1, height));
    if (projectionMode == kOneToOne) {
        view.m[12] += delta[0];
        view.m[13] -= delta[1];
    } else {
        const float depth = Dot(target - GetEye(), GetViewDirection());
        if (nearPlane > depth) {
            view.m[12] += delta[0] * 4000.0f / w;
            view.m[13] -= delta[1] * 4000.0f / h;
        } else {
            view.m[12] += delta[0] / w * 2.0f * halfWidth * depth / nearPlane;
            view.m[13] -= delta[1] / h * 2.0f * halfHeight * depth / nearPlane;
        }
    }
    SetLocalMatrix(view);
}

void Camera::ZoomOrtho(int32_t step)
{
    const float r = halfHeight / halfWidth;
    int16_t s = int16_t(step);
    if (s < 0 || halfWidth > 500.0f)
        s = int16_t(std::trunc(halfWidth / 500.0f * float(s)));
    halfWidth += float(s);
    if (s >= 0 && halfWidth > 10000.0f)
        halfWidth = 10000.0f;
    if (s < 0 && halfWidth < 10.0f)
        halfWidth = 10.0f;
    halfHeight = r * halfWidth;
}

void Camera::ZoomOrthoAt(int32_t step, const float cursor[2])
{
    const float nx = (cursor[0] - (float(viewportX) + float(viewportWidth) / 2.0f)) / (float(viewportWidth) / 2.0f);
    const float ny = (cursor[1] - (float(viewportY) + float(viewportHeight) / 2.0f)) / (float(viewportHeight) / 2.0f);
    const float w0 = halfWidth;
    const float h0 = halfHeight;
    ZoomOrtho(step);
    MoveBy({ nx * (w0 - halfWidth), ny * (h0 - halfHeight), 0.0f });
}

void Camera::SetPresetView(float distance, float turn, bool withHeight)
{
    const Vector3 c = SceneCentre();
    target = c;
    const float h = viewOffset.y;
    SetPosition({ c.x, c.y + (withHeight ? h : 0.0f), c.z + distance });
    SetOrientation({ 0.0f, 1.0f, 0.0f }, 0.0f);
    RotateAround(viewAngles.x * kPi / 180.0f, { c.x, c.y + h, c.z }, { 1.0f, 0.0f, 0.0f });
    if (turn != 0.0f)
        RotateAround(turn, { c.x, 0.0f, c.z }, { 0.0f, 1.0f, 0.0f });
}

void Camera::SetFrontView(float distance)
{
    SetPresetView(distance, 0.0f, true);
}

void Camera::SetBackView(float distance)
{
    SetPresetView(distance, 3.1415927f, true);
}

void Camera::SetLeftView(float distance)
{
    SetPresetView(distance, 1.5707964f, true);
}

void Camera::SetRightView(float distance)
{
    SetPresetView(distance, 4.712389f, true);
}

void Camera::SetFrontRightView(float distance)
{
    SetPresetView(distance, 5.4977875f, false);
}

void Camera::SetTopView()
{
    const Vector3 c = SceneCentre();
    target = c;
    SetPosition({ c.x, 3500.0f, c.z });
    SetOrientation({ 1.0f, 0.0f, 0.0f }, -1.5707964f);
}

void Camera::SetBottomView()
{
    const Vector3 c = SceneCentre();
    target = c;
    SetPosition({ c.x, -1500.0f, c.z });
    SetOrientation({ 1.0f, 0.0f, 0.0f }, 1.5707964f);
}

void Camera::FocusOn(const Vector3& centre, const Vector3& direction, float radius, bool animate)
{
    float d = nearPlane * radius / std::min(halfWidth, halfHeight);
    if (nearPlane + radius > d)
        d = nearPlane + radius + 10.0f;
    if (animate) {
        const Vector3 eye = centre + direction * d;
        transitionStartPlacement = GetPlacement();
        MakeLookAtFrame(transitionTargetPlacement, eye, centre, { 0.0f, 1.0f, 0.0f });
        transitionDuration = 1;
        firstFrame = true;
        return;
    }
    MoveBy(centre - GetViewDirection() * d - GetEye());
}

void Camera::StepMove()
{
    const double now = NowSeconds();
    double elapsed = 0.0;
    if (firstFrame) {
        transitionStart = now;
        firstFrame = false;
    } else {
        elapsed = now - transitionStart;
    }
    const float f = float(std::min(elapsed, 1.0) / double(transitionDuration));
    Matrix4 placement;
    InterpolateMatrix4(transitionStartPlacement, transitionTargetPlacement, f, placement);
    StorePlacement(placement);
    if (elapsed >= double(transitionDuration))
        transitionDuration = 0;
}

void Camera::GetEulerAngles(float out[3]) const
{
    const Matrix4 p = GetPlacement();
    Vector3 v = -Column(p, 2);
    if (Normalize3(v) < 1e-5f)
        v = { 1.0f, 0.0f, 0.0f };
    const Vector3 second = Column(p, 1);
    const float secondLength = Length(second);
    const float u = secondLength < 1e-5f ? 0.0f : second.y / secondLength;
    float yaw = std::atan2(-v.x, -v.z);
    float pitch = std::asin(std::clamp(v.y, -1.0f, 1.0f));
    float roll = 0.0f;
    if (v.z > 0.0f) {
        if (yaw > 0.0f)
            yaw -= kPi;
        else if (yaw < 0.0f)
            yaw += kPi;
        if (std::fabs(yaw) < 1.570796f && pitch != 0.0f)
            pitch = pitch > 0.0f ? kPi - pitch : -kPi - pitch;
    }
    if (u * v.z > 0.0f) {
        pitch = -pitch;
        yaw = -yaw;
        roll = kPi;
    }
    out[0] = pitch;
    out[1] = yaw;
    out[2] = roll;
}

} // namespace Tessaly
