// The grain placement of garments up to version 57, brought into the shape's frame once read.

#include "Common/VectorMath.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/FabricShape2D.h"

namespace Tessaly {

namespace {

// Old files placed the grain line only where the fabric showed a picture.
bool HasFrontColorTexture(const Fabric* fabric)
{
    return fabric && fabric->GetFaceColorTexture(Material2D::Front);
}

} // namespace

void FabricShape2D::ConvertLegacyGrainLineOffset()
{
    if (!HasFrontColorTexture(fabric))
        return;
    GrainLineInfo* info = GetInfo(TheLibrary().currentColorwayIndex);
    if (!info)
        return;
    ComputeBoundingBox();
    const BoundingRectangle& box = boundingRectangle;
    // A shape without points has no corner to measure from.
    if (!(box.minX <= box.maxX && box.minY <= box.maxY))
        return;
    const Vector2 world { info->offsetX + box.minX, info->offsetY + box.minY };
    const Vector2 local = TransformPoint2D(GetInverseWorldMatrix(), world);
    info->offsetX = local.x;
    info->offsetY = local.y;
}

void FabricShape2D::ConvertLegacyGrainLineAngle()
{
    if (!HasFrontColorTexture(fabric))
        return;
    GrainLineInfo* info = GetInfo(TheLibrary().currentColorwayIndex);
    if (!info)
        return;
    SetGrainLineAngle(info->angle - GetWorldRotation());
}

} // namespace Tessaly
