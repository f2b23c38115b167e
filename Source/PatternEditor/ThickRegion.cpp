#include "PatternEditor/ThickRegion.h"

namespace Tessaly {

ThickRegion::ThickRegion(ThickParametricLine* followed, int32_t stripKind, int32_t piecePlacement)
    : kind(stripKind)
    , placement(piecePlacement)
    , line(followed)
{ }

void ThickRegion::Rebuild()
{
    // The path is laid out by the strip kinds' builders; a strip without one keeps its mesh.
}

void ThickRegion::BuildStitchMesh(const std::vector<Mesh2D::TriangleBox>& /*triangleBoxes*/,
                                  const Voxel& /*triangleGrid*/)
{
    Rebuild();
}

} // namespace Tessaly
