#pragma once
// Scene tree nodes: the 2D editors and shapes, and the 3D nodes of avatars, cameras and lights.

#include "Common/Matrix.h"
#include "Common/Vector.h"
#include "Common/VectorMath.h"
#include "Ingredient/ElementVector.h"
#include "Ingredient/SceneObject.h"

#include <cstdio>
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
    void DetachFromParent() override;

    // Nothing happens for null; the child leaves any earlier parent first.
    virtual void AddChild(Transformer* child);
    // Removes the first occurrence of the child and clears its parent; nothing when absent.
    void RemoveChild(Transformer* child);
    virtual void UpdateWorldTransform() { }

    Transformer* parent = nullptr;
    std::vector<Transformer*> children;
    // The node's position in its parent's child list, written by the list's owner.
    int32_t indexInParent = 0;
};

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

class Transformer3D : public Transformer
{
public:
    Transformer3D() = default;
    ~Transformer3D() override;

    // The entry at index of the node's scene objects, or null when index is not below the count.
    SceneObject* GetSceneObject(unsigned index) const;
    void AddSceneObject(SceneObject* object);
    void RemoveSceneObject(SceneObject* object);

    Matrix4 localMatrix;
    Matrix4 worldMatrix;
    std::vector<SceneObject*> sceneObjects;
};

} // namespace Tessaly
