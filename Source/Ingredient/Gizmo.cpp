#include "Ingredient/Gizmo.h"

// GLEW before any other OpenGL header.
#include <GL/glew.h>
#include <GL/glu.h>

#include "Cloth/ClothController.h"
#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "Ingredient/Camera.h"
#include "Ingredient/InputBindings.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/Pin.h"
#include "PatternEditor/Undo3DTransformFunctions.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tessaly {

namespace {

constexpr const char* kSource = "Source/Ingredient/Gizmo";
constexpr float kTwoPi = 6.2831855f;
constexpr float kRingRadius = 80.0f;
constexpr float kArrowLength = 80.0f;
constexpr float kPlaneSize = 40.0f;
constexpr float kScreenRadiansPerPixel = 0.007f;
constexpr float kEdgeOnLimit = 0.05f;
constexpr float kScaleDivisor = 1000.0f;
// The oblique Z direction of the screen layouts.
constexpr float kObliqueTiltX = 0.34906587f;
constexpr float kObliqueTurnY = -0.24434611f;

void DrawArc(float radius, float degrees)
{
    const int segments = std::max(8, int(degrees / 5.0f));
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i <= segments; ++i) {
        const float a = degrees * kDegreesToRadians * float(i) / float(segments);
        glVertex3f(radius * std::cos(a), radius * std::sin(a), 0.0f);
    }
    glEnd();
}

void DrawCone(float base, float top)
{
    GLUquadric* quadric = gluNewQuadric();
    gluCylinder(quadric, base, top, 10.0, 10, 5);
    gluDeleteQuadric(quadric);
}

void DrawLine(const Vector3& a, const Vector3& b)
{
    glBegin(GL_LINES);
    glVertex3f(a.x, a.y, a.z);
    glVertex3f(b.x, b.y, b.z);
    glEnd();
}

Matrix4 ObliqueRotation()
{
    Matrix4 out;
    return MultiplyMatrix4(AxisAngleToMatrix4({ 1, 0, 0 }, kObliqueTiltX), AxisAngleToMatrix4({ 0, 1, 0 }, kObliqueTurnY),
                           out);
}

Vector3 RotationOf(const Matrix4& m, const Vector3& v)
{
    return { m.m[0] * v.x + m.m[4] * v.y + m.m[8] * v.z, m.m[1] * v.x + m.m[5] * v.y + m.m[9] * v.z,
             m.m[2] * v.x + m.m[6] * v.y + m.m[10] * v.z };
}

float ScreenDotsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->physicalDotsPerInchX() : 0.0;
    return dpi > 0.0 ? float(dpi) : 96.0f;
}

Matrix4 TranslationOf(const Vector3& t)
{
    Matrix4 m;
    m.m[12] = t.x;
    m.m[13] = t.y;
    m.m[14] = t.z;
    return m;
}

// The elements a drag acts on: a piece or a pin itself, anything else its parts.
std::vector<Element*> DragTargets(Element* object)
{
    std::vector<Element*> targets;
    if (dynamic_cast<Pattern*>(object) || dynamic_cast<Pin*>(object)) {
        targets.push_back(object);
    } else {
        object->AppendIfSelectedForEdit(targets);
        if (targets.empty())
            targets.push_back(object);
    }
    return targets;
}

void TranslateTarget(Element* target, const Vector3& offset, bool flag)
{
    if (dynamic_cast<Pattern*>(target)) {
        if (ClothController* cloth = TheLibrary().currentClothController)
            cloth->ApplyTransform(TranslationOf(offset), flag);
    } else if (auto* pin = dynamic_cast<Pin*>(target)) {
        TransformPin(*pin, TranslationOf(offset));
    } else {
        target->Translate(offset);
    }
}

} // namespace

float WrapAngle(float a)
{
    a = a - kTwoPi * std::trunc(a / kTwoPi);
    return a < 0.0f ? a + kTwoPi : a;
}

Gizmo::Gizmo()
{
    type = 36;
}

Vector3 Gizmo::MouseRay(const Vector2& mouse) const
{
    if (!camera)
        return { 1.0f, 0.0f, 0.0f };
    const float w = float(std::max(1, camera->viewportWidth));
    const float h = float(std::max(1, camera->viewportHeight));
    const float n[2] = { (mouse.x - (float(camera->viewportX) + w / 2.0f)) / (w / 2.0f),
                         (h - mouse.y - (float(camera->viewportY) + h / 2.0f)) / (h / 2.0f) };
    return Unit3(camera->ScreenToWorld(n) - camera->GetEye());
}

void Gizmo::Draw(bool picking, const Matrix4& object, const float pickPoint[2])
{
    if (!visible || !camera)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    if (picking) {
        GLint viewport[4] = { camera->viewportX, camera->viewportY, camera->viewportWidth, camera->viewportHeight };
        gluPickMatrix(double(pickPoint[0]), double(pickPoint[1]), 12.0, 12.0, viewport);
    }
    glOrtho(double(camera->viewportX), double(camera->viewportX + camera->viewportWidth), double(camera->viewportY),
            double(camera->viewportY + camera->viewportHeight), -1000.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    const Vector2 s = camera->WorldToScreen({ object.m[12], object.m[13], object.m[14] });
    auto width = [this](int32_t handle) { glLineWidth(handle == currentHandle ? 3.0f : 1.0f); };
    // The X and Y rings turned into place (whole or half in front), the Z ring always whole.
    auto drawRings = [&](float xRingTurn, float yRingTurn, float sweep) {
        glPushMatrix();
        glLoadName(GLuint(kRingX));
        glColor4f(1, 0, 0, 1);
        width(kRingX);
        glRotatef(xRingTurn, 0, 1, 0);
        glRotatef(90, 0, 0, 1);
        DrawArc(kRingRadius, sweep);
        glPopMatrix();
        glPushMatrix();
        glLoadName(GLuint(kRingY));
        glColor4f(0, 1, 0, 1);
        width(kRingY);
        glRotatef(yRingTurn, 1, 0, 0);
        DrawArc(kRingRadius, sweep);
        glPopMatrix();
        glLoadName(GLuint(kRingZ));
        glColor4f(0, 0, 1, 1);
        width(kRingZ);
        DrawArc(kRingRadius, 360.0f);
    };
    auto alpha = [this](int32_t handle) { return handle == currentHandle ? 0.8f : 0.3f; };
    const bool rings = shownParts == 0 || shownParts == 3;
    const bool arrows = shownParts == 0 || shownParts == 2;

    if (mode != kScale && mode != 5 && mode != 6 && shownParts != 1) {
        glPushMatrix();
        glTranslatef(s.x + 70.0f, s.y + 75.0f, 0.0f);
        glLoadName(GLuint(kFreeMove));
        glColor3f(0.4f, 0.4f, 0.6f);
        glLineWidth(1.0f);
        DrawArc(7.0f, 360.0f);
        DrawArc(4.5f, 360.0f);
        glLineWidth(centreHighlight ? 3.0f : 1.0f);
        DrawLine({ -10, 0, 0 }, { -1, 0, 0 });
        DrawLine({ 1, 0, 0 }, { 10, 0, 0 });
        DrawLine({ 0, -10, 0 }, { 0, -1, 0 });
        DrawLine({ 0, 1, 0 }, { 0, 10, 0 });
        glPopMatrix();
    }

    if (mode == kWorld || mode == kLocal) {
        Matrix4 frame = camera->localMatrix;
        if (mode == kLocal) {
            Matrix4 out;
            frame = MultiplyMatrix4(camera->localMatrix, object, out);
        }
        frame.m[12] = s.x;
        frame.m[13] = s.y;
        frame.m[14] = 0.0f;
        glMultMatrixf(frame.m);
        if (rings)
            drawRings(90.0f, 90.0f, 360.0f);
        if (arrows) {
            const struct {
                int32_t handle;
                Vector3 axis;
                float colour[3];
            } table[3] = { { kArrowX, { 1, 0, 0 }, { 1, 0, 0 } },
                           { kArrowY, { 0, 1, 0 }, { 0, 1, 0 } },
                           { kArrowZ, { 0, 0, 1 }, { 0, 0, 1 } } };
            for (const auto& row : table) {
                glLoadName(GLuint(row.handle));
                glColor4f(row.colour[0], row.colour[1], row.colour[2], 1.0f);
                width(row.handle);
                DrawLine(row.axis * -kArrowLength, row.axis * kArrowLength);
                for (int end = 0; end < 2; ++end) {
                    glPushMatrix();
                    const Vector3 at = row.axis * (end == 0 ? 70.0f : -kArrowLength);
                    glTranslatef(at.x, at.y, at.z);
                    if (row.handle == kArrowX)
                        glRotatef(90, 0, 1, 0);
                    else if (row.handle == kArrowY)
                        glRotatef(-90, 1, 0, 0);
                    else
                        glRotatef(90, 0, 0, 1);
                    DrawCone(end == 0 ? 5.0f : 0.0f, end == 0 ? 0.0f : 5.0f);
                    glPopMatrix();
                }
            }
            const struct {
                int32_t handle;
                Vector3 a, b;
                float fill[3];
            } planes[3] = { { kPlaneXY, { 1, 0, 0 }, { 0, 1, 0 }, { 0.8f, 0.8f, 0.0f } },
                            { kPlaneXZ, { 1, 0, 0 }, { 0, 0, 1 }, { 0.8f, 0.0f, 0.8f } },
                            { kPlaneYZ, { 0, 0, 1 }, { 0, 1, 0 }, { 0.0f, 0.8f, 0.8f } } };
            for (const auto& plane : planes) {
                glLoadName(GLuint(plane.handle));
                glColor4f(plane.fill[0], plane.fill[1], plane.fill[2], alpha(plane.handle));
                const Vector3 a = plane.a * kPlaneSize;
                const Vector3 b = plane.b * kPlaneSize;
                glBegin(GL_QUADS);
                glVertex3f(0, 0, 0);
                glVertex3f(a.x, a.y, a.z);
                glVertex3f(a.x + b.x, a.y + b.y, a.z + b.z);
                glVertex3f(b.x, b.y, b.z);
                glEnd();
            }
        }
    } else if (mode == kScreen || mode == kScale) {
        glTranslatef(s.x, s.y, 0.0f);
        const Matrix4 q = ObliqueRotation();
        const Vector3 o = RotationOf(q, { 0, 0, 1 });
        // Screen x and y, and the oblique depth axis, each with its own pick name.
        auto drawAxes = [&](int32_t x, int32_t y, int32_t z) {
            const struct {
                int32_t handle;
                Vector3 end;
            } axes[3] = { { x, { kArrowLength, 0, 0 } }, { y, { 0, kArrowLength, 0 } }, { z, o * kArrowLength } };
            for (int i = 0; i < 3; ++i) {
                glLoadName(GLuint(axes[i].handle));
                glColor4f(float(i == 0), float(i == 1), float(i == 2), 1.0f);
                width(axes[i].handle);
                DrawLine({ 0, 0, 0 }, axes[i].end);
            }
        };
        if (mode == kScreen) {
            if (rings)
                drawRings(75.0f, 110.0f, 180.0f);
            if (arrows) {
                drawAxes(kArrowX, kArrowY, kArrowZ);
                glLoadName(GLuint(kPlaneXY));
                glColor4f(0.8f, 0.8f, 0.0f, alpha(kPlaneXY));
                glBegin(GL_QUADS);
                glVertex3f(0, 0, 0);
                glVertex3f(kPlaneSize, 0, 0);
                glVertex3f(kPlaneSize, kPlaneSize, 0);
                glVertex3f(0, kPlaneSize, 0);
                glEnd();
            }
        } else {
            drawAxes(kScaleX, kScaleY, kScaleZ);
            glLoadName(GLuint(kScaleUniform));
            glColor4f(0.8f, 0.8f, 0.0f, alpha(kScaleUniform));
            glBegin(GL_TRIANGLES);
            glVertex3f(0, 0, 0);
            glVertex3f(kPlaneSize, 0, 0);
            glVertex3f(0, kPlaneSize, 0);
            glEnd();
        }
    } else if (mode == 4 || mode == 6) {
        Matrix4 frame;
        MultiplyMatrix4(camera->localMatrix, object, frame);
        frame.m[12] = s.x;
        frame.m[13] = s.y;
        frame.m[14] = 0.0f;
        glMultMatrixf(frame.m);
        glPushMatrix();
        glLoadName(GLuint(kRingY));
        glColor4f(0, 1, 0, 1);
        width(kRingY);
        glRotatef(90, 1, 0, 0);
        DrawArc(kRingRadius, 360.0f);
        glPopMatrix();
        glLoadName(GLuint(kPlaneXZ));
        glColor4f(0.8f, 0.0f, 0.8f, alpha(kPlaneXZ));
        glBegin(GL_QUADS);
        glVertex3f(-8, 0, -8);
        glVertex3f(8, 0, -8);
        glVertex3f(8, 0, 8);
        glVertex3f(-8, 0, 8);
        glEnd();
        glLoadName(GLuint(kNone));
        glColor4f(0, 0, 1, 1);
        glLineWidth(1.0f);
        DrawLine({ 0, 0, 8 }, { 0, 0, 80 });
    }

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

void Gizmo::SetCurrentHandle(Element* object, int32_t handle, int x, int y)
{
    currentHandle = handle;
    if (!IsSelected() || (mode != kWorld && mode != kLocal) || !camera)
        return;
    if (handle >= kRingX && handle <= kRingZ) {
        const Vector3 axis = GetRingAxis(object);
        const float w = float(std::max(1, camera->viewportWidth));
        const float h = float(std::max(1, camera->viewportHeight));
        const float n[2] = { (float(x) - (float(camera->viewportX) + w / 2.0f)) / (w / 2.0f),
                             (float(y) - (float(camera->viewportY) + h / 2.0f)) / (h / 2.0f) };
        const Vector3 ray = Unit3(camera->ScreenToWorld(n) - camera->GetEye());
        ringEdgeOn = std::fabs(Dot(axis, ray)) < kEdgeOnLimit;
    }
}

Vector3 Gizmo::GetRingAxis(Element* object) const
{
    Vector3 axis;
    switch (currentHandle) {
    case kRingX:
        axis = { 1, 0, 0 };
        break;
    case kRingY:
        axis = { 0, 1, 0 };
        break;
    case kRingZ:
        axis = { 0, 0, 1 };
        break;
    default:
        ktAssert(false, kSource, __LINE__);
        return {};
    }
    if (mode == kScreen && camera)
        return camera->DirectionToWorld(axis);
    if (mode == kLocal && object)
        return object->TransformDirection(axis);
    return axis;
}

void Gizmo::BeginRotation(const Vector2& mouse, const Vector3& pivot)
{
    rawAngleSum = appliedAngleSum = snappingOffset = 0.0f;
    if (mode != kWorld || !camera)
        return;
    Vector3 a, s;
    switch (currentHandle) {
    case kRingX:
        a = { 1, 0, 0 };
        s = { 0, 1, 0 };
        break;
    case kRingY:
        a = { 0, 1, 0 };
        s = { 0, 0, 1 };
        break;
    case kRingZ:
        a = { 0, 0, 1 };
        s = { 1, 0, 0 };
        break;
    default:
        return;
    }
    const Vector3 r = MouseRay(mouse);
    const float k = Dot(a, r);
    if (std::fabs(k) < 1e-5f)
        return;
    const Vector3 eye = camera->GetEye();
    const Vector3 hit = eye + r * (Dot(a, pivot - eye) / k);
    Vector3 v = hit - pivot;
    v = v - a * Dot(v, a);
    rawAngleSum = appliedAngleSum = SignedAngleAboutAxis(v, s, a);
}

float Gizmo::RingDragAngle(const Vector2& now, const Vector2& before, const Vector3& pivot, const Vector3& a) const
{
    if (!camera)
        return 0.0f;
    const Vector3 rN = MouseRay(now);
    const Vector3 rB = MouseRay(before);
    if (std::fabs(Dot(a, rN)) < 1e-5f || std::fabs(Dot(a, rB)) < 1e-5f)
        return 0.0f;
    const Vector3 eye = camera->GetEye();
    const float k = Dot(a, pivot - eye);
    Vector3 hN = eye + rN * (k / Dot(a, rN)) - pivot;
    Vector3 hB = eye + rB * (k / Dot(a, rB)) - pivot;
    return SignedAngleAboutAxis(hN, hB, a);
}

float Gizmo::EdgeOnRingDragAngle(const Vector2& now, const Vector2& before, const Vector3& a) const
{
    if (!camera)
        return 0.0f;
    const Vector3 v = camera->GetViewDirection();
    const Vector3 u = Unit3(a - v * Dot(a, v));
    const float w = float(std::max(1, camera->viewportWidth));
    const float h = float(std::max(1, camera->viewportHeight));
    auto toWorld = [&](const Vector2& m) {
        const float n[2] = { (m.x - (float(camera->viewportX) + w / 2.0f)) / (w / 2.0f),
                             (h - m.y - (float(camera->viewportY) + h / 2.0f)) / (h / 2.0f) };
        return camera->ScreenToWorld(n);
    };
    const Vector3 d = toWorld(now) - toWorld(before);
    const Vector3 dp = d - u * Dot(d, u);
    const float length = Length(dp);
    return Dot(Cross(u, dp), v) >= 0.0f ? length : -length;
}

float Gizmo::RollDragAngle(const Vector2& now, const Vector2& before, const Vector3& pivot, const Vector3& a) const
{
    if (!camera)
        return 0.0f;
    if (mode == kScreen) {
        const Vector2 c = camera->WorldToScreen(pivot);
        const float h = float(camera->viewportHeight);
        Vector2 p { before.x - c.x, h - before.y - c.y };
        Vector2 q { now.x - c.x, h - now.y - c.y };
        Normalize2(p);
        Normalize2(q);
        const float angle = std::acos(std::clamp(Dot(p, q), -1.0f, 1.0f));
        return p.x * q.y - q.x * p.y < 0.0f ? -angle : angle;
    }
    return ringEdgeOn ? EdgeOnRingDragAngle(now, before, a) : RingDragAngle(now, before, pivot, a);
}

float Gizmo::SnapRotation(float t)
{
    const float degrees = rawAngleSum / kDegreesToRadians;
    float s = rawAngleSum;
    static const float windows[9][3] = { { 0, 5, 0 },       { 40, 50, 45 },   { 85, 95, 90 },
                                         { 130, 140, 135 }, { 175, 185, 180 }, { 220, 230, 225 },
                                         { 265, 275, 270 }, { 310, 320, 315 }, { 355, 360, 360 } };
    for (const auto& window : windows)
        if (degrees > window[0] && degrees <= window[1])
            s = window[2] * kDegreesToRadians;
    const float step = s - appliedAngleSum;
    appliedAngleSum = WrapAngle(appliedAngleSum + step);
    snappingOffset = WrapAngle(step + snappingOffset - t);
    return step;
}

void Gizmo::DragRotate(Element* object, const Vector2& now, const Vector2& before, const Vector3& pivot, bool flag)
{
    if (!object || !camera)
        return;
    Vector3 axes[3] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
    for (Vector3& axis : axes) {
        if (mode == kScreen)
            axis = Unit3(camera->DirectionToWorld(axis));
        else if (mode == kLocal)
            axis = object->TransformDirection(axis);
    }
    for (Element* target : DragTargets(object)) {
        float t = 0.0f;
        Vector3 axis;
        if (currentHandle == kRingX || currentHandle == kRingY) {
            const bool isX = currentHandle == kRingX;
            axis = axes[isX ? 0 : 1];
            if (mode == kScreen)
                t = (isX ? now.y - before.y : now.x - before.x) * kScreenRadiansPerPixel;
            else
                t = ringEdgeOn ? EdgeOnRingDragAngle(now, before, axis) : RingDragAngle(now, before, pivot, axis);
        } else if (currentHandle == kRingZ) {
            axis = axes[2];
            t = RollDragAngle(now, before, pivot, axis);
        } else {
            return;
        }
        rawAngleSum = WrapAngle(rawAngleSum + t);
        if ((g_inputModifiers & (kInputShift | kInputControl | kInputAlt)) == kInputShift)
            t = SnapRotation(t);
        else
            appliedAngleSum = WrapAngle(appliedAngleSum + t);
        RotateElementAbout(target, axis, t, pivot, flag);
    }
}

void Gizmo::DragMove(Element* object, const Vector2& now, const Vector2& before, Vector3& pivot, bool flag)
{
    if (!camera)
        return;
    ClothController* cloth = TheLibrary().currentClothController;
    if (!object && !cloth)
        return;
    const float w = float(std::max(1, camera->viewportWidth));
    const float h = float(std::max(1, camera->viewportHeight));
    Vector3 o;
    if (camera->projectionMode == Camera::kOneToOne) {
        const float mm = 25.4f / ScreenDotsPerInch();
        const Vector2 d { (now.x - before.x) * mm, -(now.y - before.y) * mm };
        switch (currentHandle) {
        case kArrowX:
            o = { d.x, 0, 0 };
            break;
        case kArrowY:
            o = { 0, d.y, 0 };
            break;
        case kArrowZ:
            return;
        case kPlaneXY:
            o = { d.x, d.y, 0 };
            break;
        default:
            ktAssert(false, kSource, __LINE__);
            return;
        }
    } else if (mode == kScreen) {
        const Vector2 d { (now.x - before.x) / w * 2.0f, -(now.y - before.y) / h * 2.0f };
        switch (currentHandle) {
        case kArrowX:
            o = { d.x * camera->halfWidth, 0, 0 };
            break;
        case kArrowY:
            o = { 0, d.y * camera->halfHeight, 0 };
            break;
        case kArrowZ:
            o = { 0, 0, -d.y * camera->halfHeight };
            break;
        case kPlaneXY:
            o = { d.x * camera->halfWidth, d.y * camera->halfHeight, 0 };
            break;
        default:
            ktAssert(false, kSource, __LINE__);
            return;
        }
        o = camera->DirectionToWorld(o) * (camera->DistanceToEye(pivot) / camera->nearPlane);
    } else {
        Vector3 n;
        switch (currentHandle) {
        case kArrowX:
        case kPlaneYZ:
            n = { 1, 0, 0 };
            break;
        case kArrowY:
        case kPlaneXZ:
            n = { 0, 1, 0 };
            break;
        case kArrowZ:
        case kPlaneXY:
            n = { 0, 0, 1 };
            break;
        default:
            ktAssert(false, kSource, __LINE__);
            return;
        }
        if (mode == kLocal && object)
            n = object->TransformDirection(n);
        const bool arrow = currentHandle >= kArrowX && currentHandle <= kArrowZ;
        o = arrow ? AxisDragOffset(now, before, pivot, n) : PlaneDragOffset(now, before, pivot, n);
    }
    if (object) {
        for (Element* target : DragTargets(object))
            TranslateTarget(target, o, flag);
    } else if (cloth) {
        cloth->ApplyTransform(TranslationOf(o), true);
    }
    pivot = pivot + o;
}

void Gizmo::DragScale(Element* object, const Vector2& now, const Vector2& before)
{
    if (!object)
        return;
    const float dx = now.x - before.x;
    const float dy = now.y - before.y;
    float factor = 1.0f;
    int index = 0;
    switch (currentHandle) {
    case kScaleX:
        factor = dx / kScaleDivisor + 1.0f;
        index = 0;
        break;
    case kScaleY:
        factor = -dy / kScaleDivisor + 1.0f;
        index = 1;
        break;
    case kScaleZ:
        factor = -dy / kScaleDivisor + 1.0f;
        index = 2;
        break;
    case kScaleUniform:
        factor = (-dy + dx) / kScaleDivisor + 1.0f;
        index = 3;
        break;
    default:
        return;
    }
    // The element scales along the camera axis of the index (all three for the uniform handle).
    Vector3 factors { 1.0f, 1.0f, 1.0f };
    if (index == 3)
        factors = { factor, factor, factor };
    else if (index == 0)
        factors.x = factor;
    else if (index == 1)
        factors.y = factor;
    else
        factors.z = factor;
    object->Scale(factors);
}

Vector3 Gizmo::AxisDragOffset(const Vector2& now, const Vector2& before, const Vector3& pivot, const Vector3& a) const
{
    if (!camera)
        return {};
    const Vector3 eye = camera->GetEye();
    const Vector3 rN = MouseRay(now);
    const Vector3 rB = MouseRay(before);
    auto along = [](float d) { return std::fabs(d) > 0.99999f && std::fabs(d) < 1.00001f; };
    if (along(Dot(a, rN)) || along(Dot(a, rB)))
        return {};
    auto parameter = [&](const Vector3& r) {
        const Vector3 q = eye + r;
        const Vector3 ar = Cross(a, r);
        const float d = Dot(ar, ar);
        return d > 0.0f ? Dot(Cross(q - pivot, r), ar) / d : 0.0f;
    };
    return a * (parameter(rN) - parameter(rB));
}

Vector3 Gizmo::PlaneDragOffset(const Vector2& now, const Vector2& before, const Vector3& pivot,
                               const Vector3& n) const
{
    if (!camera)
        return {};
    const Vector3 rN = MouseRay(now);
    const Vector3 rB = MouseRay(before);
    if (std::fabs(Dot(n, rN)) < 1e-5f || std::fabs(Dot(n, rB)) < 1e-5f)
        return {};
    const Vector3 eye = camera->GetEye();
    const float k = Dot(n, pivot - eye);
    return (eye + rN * (k / Dot(n, rN))) - (eye + rB * (k / Dot(n, rB)));
}

} // namespace Tessaly
