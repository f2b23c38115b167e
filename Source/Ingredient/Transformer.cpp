#include "Ingredient/Transformer.h"

#include "Common/BinaryFile.h"
#include "Common/GarmentFileVersion.h"
#include "Common/KTMessage.h"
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
    child->owner = this;
    child->OnParentChanged();
    child->UpdateWorldTransform();
}

void Transformer::AppendIfSelected(std::vector<Element*>& out)
{
    if (IsSelected())
        out.push_back(this);
    for (Transformer* child : children)
        child->AppendIfSelected(out);
}

void Transformer::ClearTransformChanged()
{
    if (parent)
        parent->ClearTransformChanged();
}

void Transformer::OnParentChanged()
{
    for (Transformer* child : children)
        child->OnParentChanged();
}

void Transformer::ResetSubtree()
{
    Deselect();
    for (Transformer* child : children)
        child->ResetSubtree();
}

void Transformer::UpdateChildIndices()
{
    for (size_t i = 0; i < children.size(); ++i) {
        children[i]->indexInParent = int32_t(i);
        children[i]->UpdateChildIndices();
    }
}

uint32_t Transformer::GetIndexInParent() const
{
    if (!parent)
        return 0;
    const auto found = std::find(parent->children.begin(), parent->children.end(), this);
    KT_ASSERT(found != parent->children.end());
    return found == parent->children.end() ? 0 : uint32_t(found - parent->children.begin());
}

bool Transformer::ContainsNode(const Transformer* node) const
{
    if (node == this)
        return true;
    return std::any_of(children.begin(), children.end(), [node](const Transformer* c) { return c->ContainsNode(node); });
}

bool Transformer::HasSelectionInSubtree() const
{
    if (IsSelected())
        return true;
    return std::any_of(children.begin(), children.end(), [](const Transformer* c) { return c->HasSelectionInSubtree(); });
}

bool Transformer::IsSelectedOrAncestorSelected() const
{
    for (const Transformer* node = this; node; node = node->parent) {
        if (node->IsSelected())
            return true;
    }
    return false;
}

void Transformer::CollectNodesAndSelection(std::vector<Transformer*>& nodes, std::vector<bool>& selection)
{
    nodes.push_back(this);
    selection.push_back(IsSelected());
    for (Transformer* child : children)
        child->CollectNodesAndSelection(nodes, selection);
}

bool Transformer::ReorderSelected(int32_t mode)
{
    return Reorder(mode, nullptr);
}

bool Transformer::ReorderListed(int32_t mode, const std::vector<const Element*>& listed)
{
    return Reorder(mode, &listed);
}

// Order numbers are exchanged by the marks as they were before anything moved, then the list is
// sorted stably by them.
bool Transformer::Reorder(int32_t mode, const std::vector<const Element*>* listed)
{
    if (children.empty())
        return false;
    UpdateChildIndices();
    const int n = int(children.size());
    std::vector<bool> marked(size_t(n), false);
    for (int i = 0; i < n; ++i) {
        const Transformer* child = children[size_t(i)];
        marked[size_t(i)] = listed ? std::find(listed->begin(), listed->end(), child) != listed->end()
                                   : child->IsSelected();
    }
    auto order = [&](int i) -> int32_t& { return children[size_t(i)]->indexInParent; };
    if (mode == kBringForward) {
        for (int j = n - 2; j >= 0; --j) {
            if (!marked[size_t(j)])
                continue;
            for (int k = j + 1; k < n; ++k) {
                if (!marked[size_t(k)]) {
                    std::swap(order(j), order(k));
                    break;
                }
            }
        }
    } else if (mode == kBringToFront) {
        int32_t next = 0;
        for (int i = 0; i < n; ++i)
            if (!marked[size_t(i)])
                order(i) = next++;
        for (int i = 0; i < n; ++i)
            if (marked[size_t(i)])
                order(i) = next++;
    } else if (mode == kSendBackward) {
        for (int i = 0; i < n; ++i) {
            if (!marked[size_t(i)])
                continue;
            for (int j = i - 1; j >= 0; --j) {
                if (!marked[size_t(j)]) {
                    std::swap(order(i), order(j));
                    break;
                }
            }
        }
    } else {
        int32_t next = 0;
        for (int i = 0; i < n; ++i)
            if (marked[size_t(i)])
                order(i) = next++;
        int32_t back = n;
        for (int i = n - 1; i >= 0; --i)
            if (!marked[size_t(i)])
                order(i) = back--;
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const Transformer* a, const Transformer* b) { return a->indexInParent < b->indexInParent; });
    for (Transformer* child : children)
        child->Reorder(mode, listed);
    return true;
}

bool IsUnderAncestor(const Transformer* node, const Transformer* ancestor, const Transformer* barrier)
{
    for (; node; node = node->parent) {
        if (node == ancestor)
            return true;
        if (node == barrier)
            return false;
    }
    return false;
}

Transformer* FindDeepestSelectedElement(Transformer* node, int& depth)
{
    if (!node)
        return nullptr;
    Transformer* best = nullptr;
    int bestDepth = depth;
    for (Transformer* child : node->children) {
        int childDepth = depth + 1;
        Transformer* found = FindDeepestSelectedElement(child, childDepth);
        if (found && childDepth > bestDepth) {
            best = found;
            bestDepth = childDepth;
        }
    }
    if (best) {
        depth = bestDepth;
        return best;
    }
    return node->IsSelected() ? node : nullptr;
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

} // namespace Tessaly
