#include "PatternEditor/ThickParametricLine.h"

#include "PatternEditor/Shape2D.h"

namespace Tessaly {

ThickParametricLine::ThickParametricLine()
{
    Reset();
}

ThickParametricLine::ThickParametricLine(const ThickParametricLine& source, Shape2D* onShape)
{
    Reset();
    // The copy's outline has the source's lines in the same order.
    const auto lineOnCopy = [&](const Line* line) -> Line* {
        if (!source.shape || !onShape)
            return nullptr;
        const int32_t index = source.shape->lines.IndexOf(line);
        return index >= 0 && size_t(index) < onShape->lines.size() ? onShape->lines[size_t(index)] : nullptr;
    };
    shape = onShape;
    startLine = lineOnCopy(source.startLine);
    endLine = lineOnCopy(source.endLine);
    startParameter = source.startParameter;
    endParameter = source.endParameter;
    forward = source.forward;
    Normalize();
    kind = source.kind;
    NameByKind();
}

void ThickParametricLine::Reset()
{
    ResetLineFields();
    type = 29;
    extendStart = true;
    extendEnd = true;
    flip = false;
    reversed = false;
    curved = false;
    stitchStyleDirection = 3;
    stitchLengthScale = 1.0f;
    kind = KindPlain;
    active = true;
    showLine = true;
    regions.owns = true;
    retiredRegions.owns = true;
}

void ThickParametricLine::ResetStitch()
{
    regions.Clear(true);
    retiredRegions.Clear(true);
}

void ThickParametricLine::NameByKind()
{
    switch (kind) {
    case KindHem:
        name = QStringLiteral("Hem_%1").arg(id);
        break;
    case KindTopStitch:
        name = QStringLiteral("Stitch_%1").arg(id);
        break;
    case KindSeamAllowance:
        name = QStringLiteral("Seam Allowance%1").arg(id);
        break;
    case KindSeamLineStitch:
        name = QStringLiteral("SeamLine Stitch_%1").arg(id);
        break;
    default:
        break;
    }
}

QStringList ThickParametricLine::GetStitchStyleDirectionNames()
{
    return { QStringLiteral("Seam 1#"), QStringLiteral("Seam 2#"), QStringLiteral("Seam Both") };
}

void ThickParametricLine::UpdateRegions()
{
    for (ThickRegion* region : regions)
        if (region)
            region->Rebuild();
}

void ThickParametricLine::RetireRegions()
{
    for (ThickRegion* region : regions)
        if (region)
            retiredRegions.push_back(region);
    regions.clear();
}

void ThickParametricLine::BuildStitchMeshes(const std::vector<Mesh2D::TriangleBox>& triangleBoxes,
                                            const Voxel& triangleGrid)
{
    for (ThickRegion* region : regions)
        if (region)
            region->BuildStitchMesh(triangleBoxes, triangleGrid);
}

void ThickParametricLineList::BuildStitchMeshes(const std::vector<Mesh2D::TriangleBox>& triangleBoxes,
                                                const Voxel& triangleGrid)
{
    for (ThickParametricLine* line : *this)
        if (line)
            line->BuildStitchMeshes(triangleBoxes, triangleGrid);
}

} // namespace Tessaly
