#include "PatternEditor/Editor2D.h"

#include "PatternEditor/Pattern.h"

#include <cfloat>
#include <cmath>

namespace Tessaly {

void PatternEditor::UpdateSnapshotPages()
{
    SnapshotPageGrid& grid = snapshotPages;
    if (!grid.on)
        return;
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    for (Pattern* pattern : patterns) {
        if (!pattern)
            continue;
        pattern->ComputeBoundingBox();
        const BoundingRectangle& box = pattern->boundingRectangle;
        if (box.minX > box.maxX || box.minY > box.maxY)
            continue;
        minX = std::min(minX, box.minX);
        minY = std::min(minY, box.minY);
        maxX = std::max(maxX, box.maxX);
        maxY = std::max(maxY, box.maxY);
    }
    // Without patterns the grid is one page at the origin, not one spanning the float range.
    if (minX > maxX) {
        minX = minY = 0.0f;
        maxX = maxY = 0.0f;
    }
    grid.layoutOrigin = { minX - grid.margin, minY - grid.margin };
    grid.layoutSize = { std::fabs(maxX - minX) + grid.margin, std::fabs(maxY - minY) + grid.margin };
    if (grid.fitToContent) {
        grid.pagesAcross = grid.pagesDown = 1;
        grid.paperHeight = grid.layoutSize.y + grid.margin;
        return;
    }
    // A paper below one unit would make the page counts absurd.
    const float width = std::max(grid.paperWidth, 1.0f);
    const float height = std::max(grid.paperHeight, 1.0f);
    grid.pagesAcross = std::max(1, int32_t(std::ceil(grid.layoutSize.x / width)));
    grid.pagesDown = std::max(1, int32_t(std::ceil(grid.layoutSize.y / height)));
}

void PatternEditor::FitViewToSnapshotPages()
{
    const SnapshotPageGrid& grid = snapshotPages;
    const float width = float(grid.pagesAcross) * grid.paperWidth;
    const float height = float(grid.pagesDown) * grid.paperHeight;
    // The camera keeps its distance from the pattern plane.
    camera.SetPosition({ grid.layoutOrigin.x + width / 2.0f, grid.layoutOrigin.y + height / 2.0f, camera.GetEye().z });
    if (width > 0.0f && height > 0.0f)
        camera.FitOrthoToSize(width, height);
}

} // namespace Tessaly
