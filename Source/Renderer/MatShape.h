#pragma once
// Puts a render shape into the 3D scene: one material mesh per primitive list of the shape, drawn,
// picked and highlighted under the scene node that holds it.

#include "Ingredient/ElementVector.h"
#include "Ingredient/SceneObject.h"
#include "Renderer/MatMesh.h"

#include <cstdint>
#include <vector>

namespace Tessaly {

class FabricShape2D;
class Material;
class Shape;

class MatShape : public SceneObject
{
public:
    // An empty scene shape without a render shape.
    MatShape();
    // Takes a reference on shape. materials, when given, has one entry per primitive list. A cloth
    // shape of a pattern gets pattern meshes; any other shape plain ones.
    MatShape(Shape* shape, const std::vector<Material*>* materials, Element* sideElement);
    ~MatShape() override;
    MatShape(const MatShape&) = delete;
    MatShape& operator=(const MatShape&) = delete;

    // With one mesh that mesh; else the mesh at *face (null when out of range).
    MatMesh* GetMatMesh(unsigned* face) override;
    Material* GetMaterial(unsigned*) override { return nullptr; }

    void SetMeshesDisplayFlag(int32_t drawMode);
    int32_t GetMeshesDisplayFlag() const;
    void SetMeshesStrengthened(bool value);
    void RebuildMeshIndices();
    // A flat colour (RGBA) over the shape's meshes: polygon offset, no lighting, both faces.
    void DrawHighlight(const float colour[4]);
    // Positions only, optionally with every mesh's id as the selection name.
    void DrawForPicking(bool inWorld, bool skipPatternQuads) override;
    // Lit, in the shape's polygon mode, with each mesh's material colour.
    void Draw(int32_t pass, glShader* program) override;

    Shape* shape = nullptr;
    SuperVector<MatMesh*> meshes { true };
    // The fabric shape this render shape draws; it clears the link when it goes.
    FabricShape2D* fabricShape = nullptr;
    Element* sideElement = nullptr;
    // GL_FILL, GL_LINE, or 0 to hide the shape.
    uint32_t polygonMode = 0x1B02;
    bool textured = true;
    float offsetBase = 0.0f;

private:
    void DrawGeometryCore(bool loadNames, bool inWorld, bool skipPatternQuads);
};

} // namespace Tessaly
