#pragma once
// One primitive list of a render shape drawn with one material: the unit the 3D scene selects,
// picks and colours. PatternMatMesh is a side of a garment piece on the cloth.

#include "Ingredient/Element.h"

#include <cstdint>
#include <vector>

namespace Tessaly {

class Camera;
class IndexedMesh;
class MatShape;
class Material;
class Pattern;

class MatMesh : public Element
{
public:
    // The material gains a reference; null makes a default material kept by the Library.
    MatMesh(MatShape* owner, IndexedMesh* source, Material* material);
    ~MatMesh() override;
    MatMesh(const MatMesh&) = delete;
    MatMesh& operator=(const MatMesh&) = delete;

    Material* GetMaterial(unsigned* face) override;
    MatMesh* GetMatMesh(unsigned* face) override;
    void Deselect() override;

    void SetMaterial(Material* newMaterial);
    void ResetTextureChannels();
    // Rebuilds the index data the mesh draws from its render source.
    void RebuildIndices();
    // Stores the hit triangle, its weights, the world point and the nearest corner's vertex.
    void Pick(const Vector3& origin, const Vector3& direction, const Camera* camera);
    Vector3 GetPickedPointLocal() const;
    Vector3 GetPickedPointWorld() const;
    // Writes texture coordinates into the render source's first channel; nothing for plain meshes.
    // pairCount and indexLength bound what is read.
    virtual void SetTextureCoordinates(uint32_t cornerCount, const float* pairs, uint32_t pairCount,
                                       const uint32_t* cornerIndices, uint32_t indexLength, int sideMode);
    // Hands the last pick on; plain meshes keep it.
    virtual void ReportPick() { }
    // The pattern behind the render shape, or null.
    Pattern* GetClothPattern() const;
    // Identity when the render shape's vertices are in world space, else the parent node's.
    Matrix4 GetPickMatrix() const;
    void DrawGeometry(bool skipPatternQuads);

    MatShape* ownerShape = nullptr;
    IndexedMesh* renderSource = nullptr;
    std::vector<int32_t> textureChannels;
    Material* material = nullptr;
    Vector3 pickedPoint;
    int32_t pickedTriangle = -1;
    float pickedBarycentric[2] = { 0.0f, 0.0f };
    int32_t pickedVertex = -1;
    // Drawn and picked.
    bool shown = true;
    // 0 normal, 1 deactivated, 2 faint, 3 frozen, 4 see-through, 5 alternate colours.
    int32_t drawMode = 0;
    bool strengthened = false;
    float opacity = 0.5f;
    // 0 plain, 1 pattern, 2 print overlay.
    int32_t meshKind = 0;

protected:
    // Writes pairs[cornerIndices[read]] as the channel-0 coordinate of the vertex at corner write;
    // false when an index is out of range.
    bool WriteCorner(uint32_t write, uint32_t read, const float* pairs, uint32_t pairCount,
                     const uint32_t* cornerIndices, uint32_t indexLength) const;
};

class PatternMatMesh : public MatMesh
{
public:
    PatternMatMesh(MatShape* owner, IndexedMesh* source, Material* material);

    bool IsSelected() const override;
    void Select() override;
    void Deselect() override;
    // Side modes 0 and 2 write corner i from entry i; any other swaps the second and third corner
    // of every triangle (reversed winding).
    void SetTextureCoordinates(uint32_t cornerCount, const float* pairs, uint32_t pairCount,
                               const uint32_t* cornerIndices, uint32_t indexLength, int sideMode) override;
    // Hands the pick to the current garment cloth, mapping a back-side triangle onto the front.
    void ReportPick() override;
};

} // namespace Tessaly
