#include "Ingredient/Pan.h"

#include "Avatar/Avatar.h"
#include "Avatar/AvatarRoot.h"
#include "Common/BinaryFile.h"
#include "Common/CommonHelpers.h"
#include "Common/LengthPrefixedString.h"
#include "Common/VectorMath.h"
#include "Geometry/GarmentRecordText.h"
#include "Ingredient/Library.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace Tessaly {

namespace {

constexpr int kFirstBinaryPanVersion = 3;


Vector3 Column(const Matrix4& m, int c)
{
    return { m.m[4 * c], m.m[4 * c + 1], m.m[4 * c + 2] };
}

bool AllFinite(const Matrix4& m)
{
    return std::all_of(std::begin(m.m), std::end(m.m), [](float v) { return std::isfinite(v); });
}

// The fields both record forms share, in their stored order.
struct PanRecord
{
    QString name;
    QString joint0;
    QString joint1;
    Matrix4 offset;
    Matrix4 local;
    float height = 1000.0f;
    float radiusX = 50.0f;
    float radiusY = 50.0f;

    bool IsSane() const
    {
        return AllFinite(offset) && AllFinite(local) && std::isfinite(height) && std::isfinite(radiusX)
            && std::isfinite(radiusY);
    }
};

bool ReadMatrixText(FILE* file, Matrix4& m)
{
    for (float& value : m.m) {
        if (!ReadScannedFloat(file, value))
            return false;
    }
    return true;
}

} // namespace

Pan::Pan()
{
    SetDefaults();
}

Pan::Pan(const Pan& source)
    : Transformer3D()
    , jointName0(source.jointName0)
    , jointName1(source.jointName1)
    , height(source.height)
    , arcLengths(source.arcLengths)
    , profile(source.profile)
    , jointFrame(source.jointFrame)
    , offsetMatrix(source.offsetMatrix)
    , radiusX(source.radiusX)
    , radiusY(source.radiusY)
{
    type = source.type;
    name = source.name;
    visible = source.visible;
    localMatrix = source.localMatrix;
    worldMatrix = source.worldMatrix;
}

void Pan::SetDefaults()
{
    type = 40;
    name = QStringLiteral("Pan");
    radiusX = radiusY = 50.0f;
    height = 1000.0f;
    visible = true;
    jointFrame = Matrix4::Identity();
    offsetMatrix = Matrix4::Identity();
    RebuildProfile();
}

void Pan::RebuildProfile()
{
    profile.clear();
    arcLengths.clear();
    // The angle is summed in single precision, as the profile has always been sampled.
    float theta = 1.5707964f;
    for (int k = 0; k < kProfileSamples; ++k) {
        profile.push_back({ std::cos(theta) * radiusX, std::sin(theta) * radiusY });
        theta += 0.12566371f;
    }
    profile.push_back({ 0.0f, radiusY });
    float sum = 0.0f;
    arcLengths.push_back(0.0f);
    for (int k = 0; k < kProfileSamples; ++k) {
        sum += Length(profile[size_t(k) + 1] - profile[size_t(k)]);
        arcLengths.push_back(sum);
    }
}

bool Pan::ProfilePointAt(float u, Vector2& point) const
{
    if (arcLengths.size() != kProfileSamples + 1 || profile.size() != kProfileSamples + 1)
        return false;
    const float perimeter = arcLengths.back();
    if (!(perimeter > 0.0f) || !std::isfinite(u))
        return false;
    const float turns = std::trunc(std::fabs(u) / perimeter);
    float s = std::fabs(u) - turns * perimeter;
    if (u > 0.0f)
        s = perimeter - s;
    s = std::clamp(s, 0.0f, perimeter);
    for (int k = 0; k < kProfileSamples; ++k) {
        const float from = arcLengths[size_t(k)];
        const float to = arcLengths[size_t(k) + 1];
        if (from <= s && s <= to) {
            const float t = to > from ? (s - from) / (to - from) : 0.0f;
            point = profile[size_t(k)] * (1.0f - t) + profile[size_t(k) + 1] * t;
            return true;
        }
    }
    return false;
}

Vector3 Pan::GetSurfacePoint(const Vector2& uv, float referenceU) const
{
    Vector2 q;
    if (!ProfilePointAt(uv.x, q))
        return {};
    const float inset = std::fabs(uv.x - referenceU) * -10.0f / GetPerimeter();
    const float length = Length(q);
    const Vector2 direction = length > 0.00001f ? q * (1.0f / length) : Vector2 { 1.0f, 0.0f };
    q = q + direction * inset;
    return TransformPoint4(localMatrix, { q.x, uv.y, q.y });
}

Matrix4 Pan::GetSurfaceFrame(const Vector2& uv) const
{
    Vector2 q;
    const Vector3 p = ProfilePointAt(uv.x, q) ? TransformPoint4(localMatrix, { q.x, uv.y, q.y }) : Vector3 {};
    const Vector3 axis = Unit3(Column(localMatrix, 1));
    Vector3 normal = p - Column(localMatrix, 3);
    normal = Unit3(normal - axis * Dot(normal, axis));
    const Vector3 tangent = Unit3(Cross(axis, normal));
    return MatrixFromColumns(tangent, axis, normal, p);
}

float Pan::ToPerimeterFraction(float u) const
{
    const float perimeter = GetPerimeter();
    if (!(perimeter > 0.0f))
        return 0.0f;
    const float w = u - std::trunc(u / perimeter) * perimeter;
    return w > perimeter ? 1.0f : w / perimeter;
}

void Pan::BuildJointFrame(const Vector3& position0, const Vector3& position1, const Vector3& hint)
{
    const Vector3 y = Unit3(position1 - position0);
    const Vector3 x = Unit3(Cross(y, hint));
    const Vector3 z = Unit3(Cross(x, y));
    jointFrame = MatrixFromColumns(x, y, z, (position0 + position1) * 0.5f);
}

void Pan::AttachToJoints(bool resetOffset, const JointMap& joints)
{
    if (jointName0.isEmpty() || jointName1.isEmpty()) {
        jointFrame = Matrix4::Identity();
        return;
    }
    const auto first = joints.find(jointName0);
    const auto second = joints.find(jointName1);
    if (first == joints.end() || second == joints.end() || !first->second || !second->second)
        return;
    const Matrix4& world0 = first->second->worldMatrix;
    const Vector3 a = Column(world0, 3);
    const Vector3 b = Column(second->second->worldMatrix, 3);
    BuildJointFrame(a, b, Unit3(Column(world0, 1)));
    if (resetOffset) {
        offsetMatrix = Matrix4::Identity();
        height = Length(b - a);
    }
    Matrix4 local;
    MultiplyMatrix4(jointFrame, offsetMatrix, local);
    SetLocalMatrix(local);
}

Pan::JointMap Pan::CollectAvatarJoints()
{
    JointMap joints;
    Library& library = TheLibrary();
    if (library.currentAvatar) {
        if (AvatarRoot* root = library.currentAvatar->GetCurrentAvatarRoot())
            root->CollectBonesByName(joints);
    }
    return joints;
}

void Pan::RecomputeOffset()
{
    MultiplyMatrix4(InvertRigidMatrix4(jointFrame), localMatrix, offsetMatrix);
}

void Pan::SetLocalAndOffset(const Matrix4& local)
{
    SetLocalMatrix(local);
    RecomputeOffset();
}

void Pan::Translate(const Vector3& delta)
{
    Matrix4 local = localMatrix;
    local.m[12] += delta.x;
    local.m[13] += delta.y;
    local.m[14] += delta.z;
    SetLocalAndOffset(local);
}

// The volume turns about its own origin.
void Pan::Rotate(const Matrix4& rotation)
{
    Matrix4 r = rotation;
    r.m[12] = r.m[13] = r.m[14] = 0.0f;
    Matrix4 turned = localMatrix;
    turned.m[12] = turned.m[13] = turned.m[14] = 0.0f;
    Matrix4 local;
    MultiplyMatrix4(r, turned, local);
    local.m[12] = localMatrix.m[12];
    local.m[13] = localMatrix.m[13];
    local.m[14] = localMatrix.m[14];
    SetLocalAndOffset(local);
}

void Pan::ApplyTransform(const Matrix4& transform)
{
    Matrix4 local;
    MultiplyMatrix4(transform, localMatrix, local);
    SetLocalAndOffset(local);
}

Vector3 Pan::GetCenter() const
{
    return Column(localMatrix, 3);
}

float Pan::GetRadius() const
{
    return std::max({ radiusX, radiusY, height / 2.0f });
}

void Pan::SelectPicked()
{
    selected = true;
}

void Pan::AppendIfSelectedForEdit(std::vector<Element*>& out)
{
    out.clear();
    for (Pan* pan : TheLibrary().panList) {
        if (pan && pan->IsSelected())
            out.push_back(pan);
    }
}

void Pan::Draw()
{
    if (!visible)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glPushMatrix();
    glMultMatrixf(localMatrix.m);
    glDisable(GL_LIGHTING);
    glLoadName(id);
    if (IsSelected())
        glColor4f(1.0f, 1.0f, 0.0f, 0.4f);
    else
        glColor4f(0.3f, 0.8f, 0.35f, 0.4f);
    const float h = height / 2.0f;
    glBegin(GL_QUADS);
    for (int k = 0; k < kProfileSamples && size_t(k) + 1 < profile.size(); ++k) {
        const Vector2& a = profile[size_t(k)];
        const Vector2& b = profile[size_t(k) + 1];
        glVertex3f(b.x, -h, b.y);
        glVertex3f(a.x, -h, a.y);
        glVertex3f(a.x, h, a.y);
        glVertex3f(b.x, h, b.y);
    }
    glEnd();
    glPopMatrix();
    glPopAttrib();
}

bool Pan::Write(FILE* file) const
{
    return file && WriteLengthPrefixedString(file, name) && WriteLengthPrefixedString(file, jointName0)
        && WriteLengthPrefixedString(file, jointName1) && WriteValues(file, offsetMatrix.m)
        && WriteValues(file, localMatrix.m) && WriteValue(file, int32_t(0)) && WriteValue(file, height)
        && WriteValue(file, radiusX) && WriteValue(file, radiusY) && WriteValue(file, 1.0f);
}

bool Pan::Read(FILE* file, int version, const JointMap& joints)
{
    if (!file)
        return false;
    PanRecord read;
    int32_t reserved = 0;
    float reservedValue = 0.0f;
    if (version >= kFirstBinaryPanVersion) {
        if (!ReadLengthPrefixedString(file, read.name) || !ReadLengthPrefixedString(file, read.joint0)
            || !ReadLengthPrefixedString(file, read.joint1) || !ReadValues(file, read.offset.m)
            || !ReadValues(file, read.local.m) || !ReadValue(file, reserved) || !ReadValue(file, read.height)
            || !ReadValue(file, read.radiusX) || !ReadValue(file, read.radiusY) || !ReadValue(file, reservedValue))
            return false;
    } else {
        ReadQuotedString(file, read.name);
        ReadQuotedString(file, read.joint0);
        ReadQuotedString(file, read.joint1);
        if (!ReadMatrixText(file, read.offset) || !ReadMatrixText(file, read.local)
            || !ReadScannedInt(file, reserved) || !ReadScannedFloat(file, read.height)
            || !ReadScannedFloat(file, read.radiusX) || !ReadScannedFloat(file, read.radiusY)
            || !ReadScannedFloat(file, reservedValue))
            return false;
        if (version <= 1) {
            if (!ReadScannedInt(file, reserved))
                return false;
        } else if (!ReadSeparator(file, "|^^|")) {
            return false;
        }
    }
    if (!read.IsSane())
        return false;
    name = read.name;
    jointName0 = read.joint0;
    jointName1 = read.joint1;
    offsetMatrix = read.offset;
    height = read.height;
    radiusX = read.radiusX;
    radiusY = read.radiusY;
    // A pan whose joints are not found keeps the stored placement.
    SetLocalMatrix(read.local);
    if (jointName0 != jointName1)
        AttachToJoints(false, joints);
    RebuildProfile();
    return true;
}

void Pan::SetJointName0(const QString& jointName)
{
    jointName0 = jointName;
    if (jointName0 != jointName1)
        AttachToJoints(true, CollectAvatarJoints());
}

void Pan::SetJointName1(const QString& jointName)
{
    jointName1 = jointName;
    if (jointName0 != jointName1)
        AttachToJoints(true, CollectAvatarJoints());
}

QStringList Pan::ListJointNames()
{
    QStringList names;
    for (const auto& [jointName, node] : CollectAvatarJoints()) {
        if (node && node->type == 4)
            names << jointName;
    }
    return names;
}

float Pan::GetHeightInUnit() const
{
    return MillimetresToUnit(height, TheLibrary().lengthUnit);
}

void Pan::SetHeightInUnit(float value)
{
    height = UnitToMillimetres(value, TheLibrary().lengthUnit);
}

float Pan::GetRadiusXInUnit() const
{
    return MillimetresToUnit(radiusX, TheLibrary().lengthUnit);
}

void Pan::SetRadiusXInUnit(float value)
{
    radiusX = UnitToMillimetres(value, TheLibrary().lengthUnit);
    RebuildProfile();
}

float Pan::GetRadiusYInUnit() const
{
    return MillimetresToUnit(radiusY, TheLibrary().lengthUnit);
}

void Pan::SetRadiusYInUnit(float value)
{
    radiusY = UnitToMillimetres(value, TheLibrary().lengthUnit);
    RebuildProfile();
}

} // namespace Tessaly
