// The 3D scene node: matrices, the animation input, the drawing passes and the subtree walks.

#include "Avatar/SkinController.h"
#include "Cloth/Controller.h"
#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "Ingredient/Transformer.h"
#include "Renderer/MatShape.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace Tessaly {

Transformer3D::Transformer3D(const QString& nodeName)
{
    name = nodeName;
}

Transformer3D::~Transformer3D()
{
    for (SceneObject* object : sceneObjects)
        object->sceneParent = nullptr;
    for (Controller* controller : controllers)
        controller->sceneParent = nullptr;
}

void Transformer3D::SetLocalMatrix(const Matrix4& matrix)
{
    if (matrix == localMatrix) {
        changed = false;
        return;
    }
    localMatrix = matrix;
    changed = true;
}

Matrix4 Transformer3D::GetParentWorldMatrix() const
{
    const auto* parent3D = dynamic_cast<const Transformer3D*>(parent);
    return parent3D ? parent3D->worldMatrix : Matrix4::Identity();
}

void Transformer3D::UpdateWorldRecursive(const Matrix4& parentWorld)
{
    MultiplyMatrix4(parentWorld, localMatrix, worldMatrix);
    for (Transformer* child : children) {
        if (auto* child3D = dynamic_cast<Transformer3D*>(child))
            child3D->UpdateWorldRecursive(worldMatrix);
    }
}

void Transformer3D::RefreshWorldFromRoot()
{
    if (auto* parent3D = dynamic_cast<Transformer3D*>(parent)) {
        parent3D->RefreshWorldFromRoot();
        MultiplyMatrix4(parent3D->worldMatrix, localMatrix, worldMatrix);
    } else {
        worldMatrix = localMatrix;
    }
}

void Transformer3D::ResetWorldToIdentity()
{
    worldMatrix = Matrix4::Identity();
    for (Transformer* child : children) {
        if (auto* child3D = dynamic_cast<Transformer3D*>(child))
            child3D->UpdateWorldRecursive(worldMatrix);
    }
}

bool Transformer3D::IsTransformChanged() const
{
    return changed || (parent && parent->IsTransformChanged());
}

void Transformer3D::ClearTransformChanged()
{
    changed = false;
    if (parent)
        parent->ClearTransformChanged();
}

bool Transformer3D::IsChangedInSubtree() const
{
    if (IsTransformChanged())
        return true;
    return std::any_of(children.begin(), children.end(), [](const Transformer* child) {
        const auto* child3D = dynamic_cast<const Transformer3D*>(child);
        return child3D && child3D->IsChangedInSubtree();
    });
}

void Transformer3D::ClearChangedInSubtree()
{
    changed = false;
    for (Transformer* child : children) {
        if (auto* child3D = dynamic_cast<Transformer3D*>(child))
            child3D->ClearChangedInSubtree();
    }
}

// ---- World-space edits: the new world matrix is carried back into the local frame ----

namespace {

void SetWorld(Transformer3D& node, const Matrix4& world)
{
    Matrix4 local;
    MultiplyMatrix4(InvertMatrix4(node.GetParentWorldMatrix()), world, local);
    node.SetLocalMatrix(local);
    node.UpdateWorldTransform();
}

} // namespace

void Transformer3D::Translate(const Vector3& delta)
{
    Matrix4 world = worldMatrix;
    world.m[12] += delta.x;
    world.m[13] += delta.y;
    world.m[14] += delta.z;
    SetWorld(*this, world);
}

void Transformer3D::ApplyTransform(const Matrix4& transform)
{
    Matrix4 world;
    MultiplyMatrix4(transform, worldMatrix, world);
    SetWorld(*this, world);
}

void Transformer3D::RotateAbout(const Vector3& axis, float angle, const Vector3& pivot)
{
    const Matrix4 rotation = AxisAngleToMatrix4(axis, angle);
    Matrix4 moved = worldMatrix;
    moved.m[12] -= pivot.x;
    moved.m[13] -= pivot.y;
    moved.m[14] -= pivot.z;
    Matrix4 world;
    MultiplyMatrix4(rotation, moved, world);
    world.m[12] += pivot.x;
    world.m[13] += pivot.y;
    world.m[14] += pivot.z;
    SetWorld(*this, world);
}

void Transformer3D::ScaleAlong(float factor, const float frame[9], int32_t axis)
{
    Matrix4 rotation = worldMatrix;
    rotation.m[12] = rotation.m[13] = rotation.m[14] = 0.0f;
    Matrix4 axes;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            axes(r, c) = frame[3 * c + r];
    Matrix4 f;
    MultiplyMatrix4(axes, InvertMatrix4(rotation), f);
    Matrix4 scale;
    if (axis >= 0 && axis <= 2) {
        scale(axis, axis) = factor;
    } else {
        scale(0, 0) = factor;
        scale(1, 1) = factor;
    }
    Matrix4 a;
    Matrix4 b;
    Matrix4 world;
    MultiplyMatrix4(worldMatrix, f, a);
    MultiplyMatrix4(a, scale, b);
    MultiplyMatrix4(b, InvertMatrix4(f), world);
    SetWorld(*this, world);
}

Vector3 Transformer3D::GetCenter() const
{
    return { worldMatrix.m[12], worldMatrix.m[13], worldMatrix.m[14] };
}

Vector3 Transformer3D::GetAxis(int axis) const
{
    const int i = std::clamp(axis, 0, 2);
    Vector3 v { worldMatrix.m[4 * i], worldMatrix.m[4 * i + 1], worldMatrix.m[4 * i + 2] };
    Normalize3(v);
    return v;
}

Vector3 Transformer3D::TransformDirection(const Vector3& d) const
{
    const float* m = worldMatrix.m;
    Vector3 v { m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
                m[2] * d.x + m[6] * d.y + m[10] * d.z };
    Normalize3(v);
    return v;
}

void Transformer3D::AppendIfSelected(std::vector<Element*>& out)
{
    if (IsSelected())
        out.push_back(this);
    for (SceneObject* object : sceneObjects)
        object->AppendIfSelected(out);
    for (Controller* controller : controllers)
        controller->AppendIfSelected(out);
    for (Transformer* child : children)
        child->AppendIfSelected(out);
}

Element* Transformer3D::FindById(uint32_t wanted)
{
    if (wanted == id)
        return this;
    for (SceneObject* object : sceneObjects) {
        if (Element* found = object->FindById(wanted))
            return found;
    }
    for (Controller* controller : controllers) {
        if (controller->id == wanted)
            return controller;
    }
    for (Transformer* child : children) {
        if (Element* found = child->FindById(wanted))
            return found;
    }
    return nullptr;
}

void Transformer3D::ResetSubtree()
{
    selected = false;
    for (SceneObject* object : sceneObjects)
        object->Deselect();
    for (Controller* controller : controllers)
        controller->Deselect();
    for (Transformer* child : children)
        child->ResetSubtree();
}

// ---- Animation input ----

void Transformer3D::SetPendingMatrix(uint32_t layer, const Matrix4& matrix, bool absolute, int32_t source,
                                     float priority)
{
    if (source == pendingSource && priority > pendingPriority)
        return;
    pendingPriority = priority;
    pending = true;
    pendingSource = source;
    if (absolute) {
        overrideMatrix = matrix;
        useOverride = true;
        return;
    }
    useOverride = false;
    if (layer < layers.size()) {
        layers[layer] = matrix;
        return;
    }
    while (layers.size() < layer)
        layers.push_back(Matrix4::Identity());
    layers.push_back(matrix);
}

Matrix4 Transformer3D::TakeEffectiveLocal()
{
    const bool wasPending = pending;
    pending = false;
    pendingPriority = 3.4028235e38f;
    pendingSource = 0;
    if (useOverride)
        return wasPending ? overrideMatrix : localMatrix;
    if (layers.empty())
        return localMatrix;
    Matrix4 product = layers.front();
    for (size_t i = 1; i < layers.size(); ++i) {
        Matrix4 next;
        MultiplyMatrix4(product, layers[i], next);
        product = next;
    }
    return product;
}

// ---- Held objects ----

SceneObject* Transformer3D::GetSceneObject(unsigned index) const
{
    return index < sceneObjects.size() ? sceneObjects[index] : nullptr;
}

void Transformer3D::AddSceneObject(SceneObject* object)
{
    if (!object)
        return;
    object->DetachFromParent();
    sceneObjects.push_back(object);
    object->sceneParent = this;
}

void Transformer3D::RemoveSceneObject(SceneObject* object)
{
    const auto found = std::find(sceneObjects.begin(), sceneObjects.end(), object);
    if (found == sceneObjects.end()) {
        // A controller detaching itself comes through here as well.
        if (auto* controller = dynamic_cast<Controller*>(object))
            RemoveController(controller);
        return;
    }
    sceneObjects.erase(found);
    object->sceneParent = nullptr;
}

void Transformer3D::AddController(Controller* controller)
{
    if (!controller)
        return;
    controller->DetachFromParent();
    controllers.push_back(controller);
    controller->sceneParent = this;
}

void Transformer3D::RemoveController(Controller* controller)
{
    const auto found = std::find(controllers.begin(), controllers.end(), controller);
    if (found == controllers.end())
        return;
    controllers.erase(found);
    controller->sceneParent = nullptr;
}

// ---- Drawing ----

void Transformer3D::Draw(int32_t pass, glShader* program)
{
    if (!visible || !IsShownInScene())
        return;
    for (Transformer* child : children) {
        if (auto* child3D = dynamic_cast<Transformer3D*>(child))
            child3D->Draw(pass, program);
    }
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixf(worldMatrix.m);
    DrawSelf(pass, program, false);
    glPopMatrix();
}

void Transformer3D::DrawForPicking(bool first, bool second)
{
    if (!visible || !IsShownInScene())
        return;
    for (Transformer* child : children) {
        if (auto* child3D = dynamic_cast<Transformer3D*>(child))
            child3D->DrawForPicking(first, second);
    }
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixf(worldMatrix.m);
    DrawSelf(0, nullptr, true);
    glPopMatrix();
}

void Transformer3D::DrawSelf(int32_t pass, glShader* program, bool pickPass)
{
    if (xRay && pass != 5) {
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
        glDisable(GL_DEPTH_TEST);
        glLoadName(id);
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        if (drawsMarker) {
            glPushMatrix();
            if (IsSelected())
                glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
            else
                glColor3f(0.0f, 0.0f, 1.0f);
            GLUquadric* quadric = gluNewQuadric();
            gluSphere(quadric, 7.0, 6, 4);
            gluDeleteQuadric(quadric);
            glPopMatrix();
        }
        glPopAttrib();
    }
    for (SceneObject* object : sceneObjects) {
        if (!pickPass) {
            object->Draw(pass, program);
            continue;
        }
        object->DrawForPicking(false, true);
    }
}

// ---- Subtree walks ----

namespace {

template<typename Call> void ForEachChild3D(const std::vector<Transformer*>& children, Call call)
{
    for (Transformer* child : children) {
        if (auto* child3D = dynamic_cast<Transformer3D*>(child))
            call(*child3D);
    }
}

} // namespace

void Transformer3D::SetAccessoryRecursive(bool value)
{
    accessory = value;
    ForEachChild3D(children, [value](Transformer3D& c) { c.SetAccessoryRecursive(value); });
}

void Transformer3D::DeleteDescendants()
{
    std::vector<Transformer*> doomed;
    doomed.swap(children);
    for (Transformer* child : doomed) {
        child->parent = nullptr;
        if (auto* child3D = dynamic_cast<Transformer3D*>(child))
            child3D->DeleteDescendants();
        delete child;
    }
}

void Transformer3D::CollectNodes(std::vector<Transformer3D*>& out)
{
    out.push_back(this);
    ForEachChild3D(children, [&out](Transformer3D& c) { c.CollectNodes(out); });
}

void Transformer3D::CollectNonAccessoryNodes(std::vector<Transformer3D*>& out)
{
    if (!accessory)
        out.push_back(this);
    ForEachChild3D(children, [&out](Transformer3D& c) { c.CollectNonAccessoryNodes(out); });
}

void Transformer3D::CollectAccessoryNodes(std::vector<Transformer3D*>& out)
{
    if (accessory) {
        out.push_back(this);
        return;
    }
    ForEachChild3D(children, [&out](Transformer3D& c) { c.CollectAccessoryNodes(out); });
}

void Transformer3D::CollectBonesByName(std::map<QString, Transformer3D*>& out)
{
    out[QString::fromLocal8Bit(name.toLocal8Bit())] = this;
    ForEachChild3D(children, [&out](Transformer3D& c) { c.CollectBonesByName(out); });
}

void Transformer3D::CollectMatShapes(std::map<uint32_t, MatShape*>& out, bool onlyDisplayed)
{
    if (!onlyDisplayed || displayFilter) {
        for (SceneObject* object : sceneObjects) {
            if (auto* shape = dynamic_cast<MatShape*>(object))
                out[shape->id] = shape;
        }
    }
    ForEachChild3D(children, [&out, onlyDisplayed](Transformer3D& c) { c.CollectMatShapes(out, onlyDisplayed); });
}

void Transformer3D::CollectBodyShapes(std::vector<MatShape*>& out)
{
    if (accessory)
        return;
    for (SceneObject* object : sceneObjects) {
        if (auto* shape = dynamic_cast<MatShape*>(object))
            out.push_back(shape);
    }
    ForEachChild3D(children, [&out](Transformer3D& c) { c.CollectBodyShapes(out); });
}

void Transformer3D::CollectAccessoryShapes(std::vector<MatShape*>& out)
{
    if (!accessory)
        return;
    for (SceneObject* object : sceneObjects) {
        if (auto* shape = dynamic_cast<MatShape*>(object))
            out.push_back(shape);
    }
    ForEachChild3D(children, [&out](Transformer3D& c) { c.CollectAccessoryShapes(out); });
}

void Transformer3D::CollectSkinMeshes(std::vector<SkinController*>& out)
{
    for (Controller* controller : controllers) {
        auto* skin = dynamic_cast<SkinController*>(controller);
        if (skin && std::find(out.begin(), out.end(), skin) == out.end())
            out.push_back(skin);
    }
    ForEachChild3D(children, [&out](Transformer3D& c) { c.CollectSkinMeshes(out); });
}

Transformer3D* Transformer3D::CloneTree() const
{
    auto* copy = new Transformer3D(name);
    copy->SetLocalMatrix(localMatrix);
    copy->sourceId = int32_t(id);
    for (Transformer* child : children) {
        auto* child3D = dynamic_cast<Transformer3D*>(child);
        if (child3D && !child3D->accessory)
            copy->AddChild(child3D->CloneTree());
    }
    return copy;
}

void Transformer3D::CopyPose(const Transformer3D& source)
{
    SetLocalMatrix(source.localMatrix);
    KT_ASSERT(children.size() >= source.children.size());
    const size_t shared = std::min(children.size(), source.children.size());
    for (size_t i = 0; i < shared; ++i) {
        auto* mine = dynamic_cast<Transformer3D*>(children[i]);
        const auto* theirs = dynamic_cast<const Transformer3D*>(source.children[i]);
        if (mine && theirs)
            mine->CopyPose(*theirs);
    }
}

void Transformer3D::CompareTreeShape(const Transformer3D* a, const Transformer3D* b, bool& same)
{
    if (!a || !b)
        return;
    std::vector<const Transformer3D*> kept;
    for (const Transformer* child : a->children) {
        const auto* child3D = dynamic_cast<const Transformer3D*>(child);
        if (child3D && !child3D->accessory)
            kept.push_back(child3D);
    }
    if (kept.size() != b->children.size()) {
        same = false;
        return;
    }
    for (size_t i = 0; i < kept.size(); ++i)
        CompareTreeShape(kept[i], dynamic_cast<const Transformer3D*>(b->children[i]), same);
}

Vector3 DirectionToEulerAngles(const Vector3& d, const Vector3& up)
{
    constexpr float pi = 3.1415927f;
    float y = std::atan2(-d.x, -d.z);
    float x = std::asin(std::clamp(d.y, -1.0f, 1.0f));
    float z = 0.0f;
    if (d.z > 0.0f) {
        if (y > 0.0f)
            y -= pi;
        else if (y < 0.0f)
            y += pi;
        if (std::fabs(y) < 1.570796f) {
            if (x > 0.0f)
                x = pi - x;
            else if (x < 0.0f)
                x = -pi - x;
        }
    }
    if (d.z * up.y > 0.0f) {
        z = pi;
        x = -x;
        y = -y;
    }
    return { x, y, z };
}

} // namespace Tessaly
