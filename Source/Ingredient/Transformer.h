#pragma once
// Scene tree nodes: the 2D editors and shapes, and the 3D nodes of avatars, cameras and lights.

#include "Common/Matrix.h"
#include "Common/Vector.h"
#include "Common/VectorMath.h"
#include "Ingredient/ElementVector.h"
#include "Ingredient/SceneObject.h"

#include <QString>

#include <cstdio>
#include <map>
#include <vector>

class QPainter;

namespace Tessaly {

class Transformer : public SceneObject
{
public:
    Transformer();
    Transformer(const Transformer& other);
    ~Transformer() override;

    Element* FindById(uint32_t id) override;
    // Pre-order: this node when selected, then each child's selection.
    void AppendIfSelected(std::vector<Element*>& out) override;
    void DetachFromParent() override;

    // Nothing happens for null; the child leaves any earlier parent first.
    virtual void AddChild(Transformer* child);
    // Removes the first occurrence of the child and clears its parent; nothing when absent.
    void RemoveChild(Transformer* child);
    virtual void UpdateWorldTransform() { }
    virtual bool IsTransformChanged() const { return false; }
    virtual void ClearTransformChanged();
    virtual void OnParentChanged();
    virtual void ResetSubtree();

    // Numbers the children by their place, down the whole subtree.
    void UpdateChildIndices();
    // The node's place in its parent's list; 0 for a root.
    uint32_t GetIndexInParent() const;
    bool ContainsNode(const Transformer* node) const;
    bool HasSelectionInSubtree() const;
    bool IsSelectedOrAncestorSelected() const;
    // Pre-order; both vectors stay parallel.
    void CollectNodesAndSelection(std::vector<Transformer*>& nodes, std::vector<bool>& selection);

    // The drawing order commands, down the whole subtree. False for a node without children.
    enum ReorderMode : int32_t { kBringForward = 0, kBringToFront = 1, kSendBackward = 2, kSendToBack = 3 };
    bool ReorderSelected(int32_t mode);
    bool ReorderListed(int32_t mode, const std::vector<const Element*>& listed);

    Transformer* parent = nullptr;
    // The node that last adopted this one; detaching keeps it.
    Transformer* owner = nullptr;
    std::vector<Transformer*> children;
    // The node's position in its parent's child list, written by the list's owner.
    int32_t indexInParent = 0;
    // The id of the node this one was copied from.
    int32_t sourceId = -1;

private:
    bool Reorder(int32_t mode, const std::vector<const Element*>* listed);
};

// True when walking up from node reaches ancestor (the node itself counts) before barrier.
bool IsUnderAncestor(const Transformer* node, const Transformer* ancestor, const Transformer* barrier);
// The first selected node of the greatest depth below node; depth is in/out.
Transformer* FindDeepestSelectedElement(Transformer* node, int& depth);

// A node of the 2D scene. Matrices map local points (x, y) to (m0 x + m3 y + m6, m1 x + m4 y + m7).
class Transformer2D : public Transformer
{
public:
    Transformer2D() = default;

    // Back to a fresh node: scene-node type, no children, identity matrix.
    void Init();
    // The local matrix of a shape record: 36 bytes from version 50, one "Transformer:" text line
    // before. False on a short or damaged field, which leaves the matrix as it was (the identity
    // for the text form).
    bool ReadTransform(FILE* file, int version);

    // The parent's world matrix times the local matrix when the parent is a 2D node, else the local matrix.
    Matrix3 GetWorldMatrix() const;
    // Maps world (pattern-window) points into the node's local frame; the identity when the world
    // matrix is singular.
    Matrix3 GetInverseWorldMatrix() const;
    // Degrees in [-90, 270): the direction of the world y axis, minus 90.
    float GetWorldRotation() const;

    Matrix3 localMatrix;
    // The node's number in the mesh-point maps of its garment.
    int32_t nodeNumber = 0;
    // ---- 2D drawing hooks ----
    // The view is given by its pixel size (world units per screen pixel). The defaults hand the call
    // on to every child, first to last.
    virtual void Draw2D(float pixelSize);
    virtual void Paint2D(QPainter& painter, float pixelSize);
};

class Controller;
class MatShape;
class SkinController;
class glShader;

// The options a model file was imported with, kept so it can be imported the same way again.
class ModelParameter
{
public:
    virtual ~ModelParameter() = default;

    float scale = 1.0f;
    bool autoUnit = false;
    int32_t sourceAxis[3] = { 0, 1, 2 };
    bool negate[3] = { false, false, false };
};

// A node of the 3D scene: world = parent world (identity under a non-3D parent) x local, refreshed by
// explicit calls. Scene objects and controllers are held, not owned.
class Transformer3D : public Transformer
{
public:
    Transformer3D() = default;
    explicit Transformer3D(const QString& nodeName);
    ~Transformer3D() override;

    // ---- Element operations, all in world space ----
    void Translate(const Vector3& delta) override;
    void ApplyTransform(const Matrix4& transform) override;
    Vector3 GetCenter() const override;
    Vector3 GetAxis(int axis) const override;
    Vector3 TransformDirection(const Vector3& direction) const override;
    Matrix4 GetMatrix() const override { return worldMatrix; }
    void AppendIfSelected(std::vector<Element*>& out) override;
    // Turns the node by angle radians about the unit axis through pivot.
    void RotateAbout(const Vector3& axis, float angle, const Vector3& pivot);
    // Scales along axis k (0-2; other values the first two) of the frame given column by column.
    void ScaleAlong(float factor, const float frame[9], int32_t axis);

    Element* FindById(uint32_t id) override;
    void ResetSubtree() override;
    bool IsTransformChanged() const override;
    void ClearTransformChanged() override;
    void UpdateWorldTransform() override { UpdateWorldRecursive(GetParentWorldMatrix()); }

    // Marks the node changed only when the matrix differs; the world matrix is left alone.
    virtual void SetLocalMatrix(const Matrix4& matrix);
    // False for an avatar the user hid: it and its subtree are not drawn.
    virtual bool IsShownInScene() const { return true; }
    Matrix4 GetParentWorldMatrix() const;
    void UpdateWorldRecursive(const Matrix4& parentWorld);
    // Only the path from the root down to this node.
    void RefreshWorldFromRoot();
    void ResetWorldToIdentity();
    bool IsChangedInSubtree() const;
    void ClearChangedInSubtree();

    // The node keeps only what it was last offered; a lower priority from the same source wins.
    void SetPendingMatrix(uint32_t layer, const Matrix4& matrix, bool absolute, int32_t source, float priority);
    Matrix4 TakeEffectiveLocal();

    // The node's scene objects, or null when index is not below the count.
    SceneObject* GetSceneObject(unsigned index) const;
    void AddSceneObject(SceneObject* object);
    void RemoveSceneObject(SceneObject* object);
    void AddController(Controller* controller);
    void RemoveController(Controller* controller);

    // ---- Drawing: each node applies its own world matrix ----
    void Draw(int32_t pass, glShader* program) override;
    void DrawForPicking(bool first, bool second) override;
    virtual void DrawSelf(int32_t pass, glShader* program, bool pickPass);

    // ---- Subtree walks, pre-order ----
    void SetAccessoryRecursive(bool value);
    // Deletes every descendant; the node stays.
    void DeleteDescendants();
    void CollectNodes(std::vector<Transformer3D*>& out);
    void CollectNonAccessoryNodes(std::vector<Transformer3D*>& out);
    void CollectAccessoryNodes(std::vector<Transformer3D*>& out);
    void CollectBonesByName(std::map<QString, Transformer3D*>& out);
    void CollectMatShapes(std::map<uint32_t, MatShape*>& out, bool onlyDisplayed);
    void CollectBodyShapes(std::vector<MatShape*>& out);
    void CollectAccessoryShapes(std::vector<MatShape*>& out);
    // Each skin controller once, in first-met order.
    void CollectSkinMeshes(std::vector<SkinController*>& out);
    // A detached copy of the non-accessory tree: names, local matrices and source ids. The caller owns it.
    Transformer3D* CloneTree() const;
    void CopyPose(const Transformer3D& source);
    static void CompareTreeShape(const Transformer3D* a, const Transformer3D* b, bool& same);

    bool changed = true;
    Matrix4 worldMatrix;
    std::vector<Matrix4> layers;
    Matrix4 overrideMatrix;
    bool useOverride = true;
    bool pending = false;
    int32_t pendingSource = 0;
    float pendingPriority = 3.4028235e38f;
    bool xRay = false;
    std::vector<SceneObject*> sceneObjects;
    std::vector<Controller*> controllers;
    Matrix4 localMatrix;
    bool accessory = false;
    // 1 hair, 2 right shoe, 3 left shoe, 0 none.
    int32_t accessoryType = 0;
    bool displayFilter = true;
    // Set on the avatar manager's node, the one node whose x-ray marker is visible.
    bool drawsMarker = false;
};

// A skeleton joint of an imported or generated avatar.
class Joint : public Transformer3D
{
public:
    Joint() { type = 4; }
    explicit Joint(const QString& nodeName)
        : Transformer3D(nodeName)
    {
        type = 4;
    }
};

// Euler angles (radians) of a view direction with an up vector.
Vector3 DirectionToEulerAngles(const Vector3& direction, const Vector3& up);

} // namespace Tessaly
