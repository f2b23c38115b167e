// Where a piece shows its grain-line glyph.

#include "PatternEditor/Pattern.h"

#include "Common/ProgramMode.h"
#include "Common/VectorMath.h"

namespace Tessaly {

void Pattern::UpdateGrainLineGlyph()
{
    const BoundingRectangle& box = boundingRectangle;
    grainLine.length = box.outlineMaxY - box.outlineMinY;
    Vector2 centre { (box.minX + box.maxX) * 0.5f, (box.minY + box.maxY) * 0.5f };
    const bool onFabric = ProgramMode == kPlacementOnFabricMode;
    if (onFabric)
        centre = TransformPoint2D(GetFabricPlacementMatrix(), centre);
    grainLine.centre = centre;
    // On the fabric the piece lies along its grain, so the glyph stands upright.
    grainLine.Update(onFabric ? 0.0f : GetGrainLineAngle() + GetWorldRotation());
}

} // namespace Tessaly
