#include "Ingredient/Transformer.h"

#include "Common/BinaryFile.h"
#include "Common/GarmentFileVersion.h"
#include "Common/VectorMath.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace Tessaly {

Transformer::Transformer()
{
    type = 3;
}

// A copy is a new node outside any tree.
Transformer::Transformer(const Transformer& other)
    : SceneObject(other)
{ }

Transformer::~Transformer()
{
    Transformer::DetachFromParent();
    for (Transformer* child : children)
        child->parent = nullptr;
}

Element* Transformer::FindById(uint32_t wanted)
{
    if (wanted == id)
        return this;
    for (Transformer* child : children) {
        if (Element* found = child->FindById(wanted))
            return found;
    }
    return nullptr;
}

void Transformer::DetachFromParent()
{
    if (parent)
        parent->RemoveChild(this);
    SceneObject::DetachFromParent();
}

void Transformer::AddChild(Transformer* child)
{
    if (!child || child == this)
        return;
    if (child->parent)
        child->parent->RemoveChild(child);
    children.push_back(child);
    child->parent = this;
    child->UpdateWorldTransform();
}

void Transformer::RemoveChild(Transformer* child)
{
    const auto found = std::find(children.begin(), children.end(), child);
    if (found == children.end())
        return;
    children.erase(found);
    child->parent = nullptr;
}

Matrix3 Transformer2D::GetWorldMatrix() const
{
    const auto* parent2D = dynamic_cast<const Transformer2D*>(parent);
    if (!parent2D)
        return localMatrix;
    Matrix3 world;
    MultiplyMatrix3(parent2D->GetWorldMatrix(), localMatrix, world);
    return world;
}

// The linear part by its determinant, then the translation carried back through it.
Matrix3 Transformer2D::GetInverseWorldMatrix() const
{
    const Matrix3 w = GetWorldMatrix();
    const float det = w.m[0] * w.m[4] - w.m[3] * w.m[1];
    Matrix3 inverse;
    if (det == 0.0f)
        return inverse; // a collapsed node has no inverse; the identity keeps callers finite
    inverse.m[0] = w.m[4] / det;
    inverse.m[1] = -w.m[1] / det;
    inverse.m[3] = -w.m[3] / det;
    inverse.m[4] = w.m[0] / det;
    inverse.m[6] = -(inverse.m[0] * w.m[6] + inverse.m[3] * w.m[7]);
    inverse.m[7] = -(inverse.m[1] * w.m[6] + inverse.m[4] * w.m[7]);
    return inverse;
}

float Transformer2D::GetWorldRotation() const
{
    const Matrix3 w = GetWorldMatrix();
    // An unrotated frame's y axis points at 90 degrees.
    return Angle2D(w.m[3], w.m[4]) - 90.0f;
}

void Transformer2D::Init()
{
    type = 3;
    for (Transformer* child : children)
        child->parent = nullptr;
    children.clear();
    localMatrix = Matrix3();
}

bool Transformer2D::ReadTransform(FILE* file, int version)
{
    if (version >= kFirstBinaryVersion) {
        Matrix3 read;
        if (!ReadValues(file, read.m))
            return false;
        localMatrix = read;
        return true;
    }
    localMatrix = Matrix3();
    char line[512] = {};
    if (!std::fgets(line, sizeof(line), file))
        return false;
    constexpr std::string_view prefix = "Transformer:";
    std::string_view text(line);
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    // The rows (a, b, c) and (d, e, f) of x' = a x + b y + c, y' = d x + e y + f.
    float values[6] = {};
    for (float& value : values) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || !std::isfinite(value))
            return false;
        text.remove_prefix(static_cast<size_t>(end - text.data()));
    }
    static constexpr int entries[6] = { 0, 3, 6, 1, 4, 7 };
    for (int i = 0; i < 6; ++i)
        localMatrix.m[entries[i]] = values[i];
    return true;
}

Transformer3D::~Transformer3D()
{
    for (SceneObject* object : sceneObjects)
        object->sceneParent = nullptr;
}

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
    if (found == sceneObjects.end())
        return;
    sceneObjects.erase(found);
    object->sceneParent = nullptr;
}

} // namespace Tessaly
