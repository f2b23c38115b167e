#pragma once
// The render shape of a piece of the garment on the cloth: one unified triangle list per side,
// whose vertices follow the simulation mesh of the piece.

#include "Renderer/Shape.h"

#include <vector>

namespace Tessaly {

class Mesh2D;

class ClothShape : public Shape
{
public:
    // A pattern piece: vertexCount positions (3 floats each), texture coordinates (2 floats each)
    // or null, the mesh vertex each render vertex shows or null, and one index list per side.
    // Everything is copied.
    ClothShape(uint32_t vertexCount, const float* positions, const float* texCoords, const uint32_t* meshVertices,
               const std::vector<std::vector<uint32_t>>& sideIndices, Mesh2D* owner, FabricShape2D* sourceMesh);

    PrintTexture* GetPrintTexture() const override;
    Pattern* GetOwnerPattern() const override;
    Pattern* GetPattern() const override;
    FabricShape2D* GetSourceMesh() const override { return sourceMesh; }
    FabricShape2D* GetFabricShape() const;

    // False for a curved pattern, which has one side whatever its lists.
    bool IsMultiSided() const;

    bool multiSided = false;
    // The element the shape shows and the pattern whose mesh moves it; neither is owned.
    Mesh2D* owner = nullptr;
    FabricShape2D* sourceMesh = nullptr;
    std::vector<int32_t> sideIndexCounts;
    // The thick layout: front sheet, then the extra points of internal lines, then a back sheet
    // and the side wall.
    bool thick = false;
};

} // namespace Tessaly
