#pragma once
// One strip of a thick line: a stitch row, a puckering band, a seam-allowance band, an offset band
// or the normal-map band under a stitch row. It follows the line's path and keeps its own flat mesh,
// which is later laid over the pattern's mesh so that it follows the garment.

#include "Ingredient/Element.h"
#include "PatternEditor/Mesh2D.h"

#include <cstdint>
#include <vector>

namespace Tessaly {

class ThickParametricLine;
class Voxel;

class ThickRegion : public Element, public Mesh2D
{
public:
    enum StripKind : int32_t {
        StitchStrip = 0,
        PuckeringStrip = 1,
        SeamAllowanceImageStrip = 2,
        SeamAllowanceStrip = 3,
        OffsetStrip = 4,
        StitchNormalMapStrip = 5
    };

    ThickRegion(ThickParametricLine* followed, int32_t stripKind, int32_t piecePlacement);
    ~ThickRegion() override = default;

    // Recomputes the path and the pieces from the line as it is now.
    virtual void Rebuild();
    // Rebuilds, then cuts the strip by the pattern's triangles, found through their search data.
    virtual void BuildStitchMesh(const std::vector<Mesh2D::TriangleBox>& triangleBoxes, const Voxel& triangleGrid);

    int32_t kind = StitchStrip;
    // How the piece builder lays each quad across the path.
    int32_t placement = 0;
    // The line followed; not owned.
    ThickParametricLine* line = nullptr;
    // A stitch row's number: each row lies one row distance further out.
    int32_t rowIndex = 0;
    // Multiplies the stitch period to give the tile length.
    float lengthScale = 1.0f;
    // Seam-allowance strips: which side of the seam, for the image direction.
    bool flipTexture = true;
};

} // namespace Tessaly
