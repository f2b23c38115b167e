#include "PatternEditor/BoundingRectangle.h"

#include "PatternEditor/Shape2D.h"

#include <cfloat>
#include <cmath>

namespace Tessaly {

namespace {
constexpr float kFrameOffsetPx = 40.0f;
constexpr float kRotationHandlePx = 60.0f;
constexpr float kHandleTolerancePx = 12.0f;
constexpr float kPivotTolerancePx = 14.0f;
} // namespace

float PixelSize(float visibleExtent, int32_t viewWidth)
{
    return viewWidth > 0 ? visibleExtent / float(viewWidth) : 0.0f;
}

Vector2 BoundingRectangle::GetHandlePosition(int32_t handle, float pixelSize) const
{
    const float l = minX - kFrameOffsetPx * pixelSize;
    const float b = minY - kFrameOffsetPx * pixelSize;
    const float r = maxX + kFrameOffsetPx * pixelSize;
    const float t = maxY + kFrameOffsetPx * pixelSize;
    const float mx = (l + r) / 2.0f;
    const float my = (b + t) / 2.0f;
    switch (handle) {
    case 0:
        return { l, b };
    case 1:
        return { mx, b };
    case 2:
        return { r, b };
    case 3:
        return { r, my };
    case 4:
        return { r, t };
    case 5:
        return { mx, t };
    case 6:
        return { l, t };
    case 7:
        return { l, my };
    case 8:
        return { mx, t + kRotationHandlePx * pixelSize };
    default:
        return pivot;
    }
}

int32_t BoundingRectangle::PickHandle(const Vector2& point, float pixelSize)
{
    pickedHandle = -1;
    const float pivotTolerance = kPivotTolerancePx * pixelSize;
    if (std::fabs(pivot.x - point.x) < pivotTolerance && std::fabs(pivot.y - point.y) < pivotTolerance) {
        pickedHandle = 9;
        return pickedHandle;
    }
    const float tolerance = kHandleTolerancePx * pixelSize;
    for (int32_t handle = 0; handle <= 8; ++handle) {
        const Vector2 h = GetHandlePosition(handle, pixelSize);
        if (std::fabs(h.x - point.x) < tolerance && std::fabs(h.y - point.y) < tolerance) {
            pickedHandle = handle;
            break;
        }
    }
    return pickedHandle;
}

bool BoundingRectangle::IsNearCentre(float pixelSize, const Vector2& point) const
{
    const float radius = std::max(8.0f * pixelSize, 2.0f);
    const Vector2 centre { (minX + maxX) / 2.0f, (minY + maxY) / 2.0f };
    return Length(point - centre) <= radius;
}

Vector2 BoundingRectangle::GetHandleScale(int32_t code, const Vector2& delta) const
{
    constexpr float eps = 1e-5f;
    const float w = maxX - minX;
    const float h = maxY - minY;
    const auto corner = [&](float sx, float sy) -> Vector2 {
        if (w <= eps || h <= eps)
            return { 1.0f, 1.0f };
        const float s = std::max((w + sx * delta.x) / w, (h + sy * delta.y) / h);
        return { s, s };
    };
    const auto ratio = [&](float size, float change) {
        return size <= eps ? 1.0f : (size + change) / size;
    };
    switch (code) {
    case 2:
        return corner(-1.0f, -1.0f);
    case 3:
        return corner(1.0f, -1.0f);
    case 5:
        return corner(1.0f, 1.0f);
    case 4:
        return corner(-1.0f, 1.0f);
    case 8:
        return { 1.0f, ratio(h, -delta.y) };
    case 9:
        return { 1.0f, ratio(h, delta.y) };
    case 7:
        return { ratio(w, delta.x), 1.0f };
    default:
        return { ratio(w, -delta.x), 1.0f };
    }
}

Vector2 GetHandleAnchor(int32_t code, const Vector2& a, const Vector2& b)
{
    switch (code) {
    case 1:
    case 10:
        return { (a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f };
    case 2:
    case 6:
        return b;
    case 3:
    case 7:
    case 8:
        return { a.x, b.y };
    case 4:
        return { b.x, a.y };
    case 5:
    case 9:
        return a;
    default:
        return {};
    }
}

void BoundingRectangle::FitShapes(const std::vector<Shape2D*>& shapes)
{
    minX = minY = FLT_MAX;
    maxX = maxY = -FLT_MAX;
    for (const Shape2D* shape : shapes) {
        if (!shape)
            continue;
        const BoundingRectangle& box = shape->boundingRectangle;
        if (box.minX < minX)
            minX = box.minX;
        if (box.minY < minY)
            minY = box.minY;
        if (box.maxX > maxX)
            maxX = box.maxX;
        if (box.maxY > maxY)
            maxY = box.maxY;
    }
}

void BoundingRectangle::MakeSquare(float pixelSize)
{
    const float w = maxX - minX;
    const float h = maxY - minY;
    float side = h > w ? h : w;
    const float least = kFrameOffsetPx * pixelSize;
    if (side < least || w < least || h < least)
        side = least;
    maxY = minY + side;
    maxX = minX + side;
}

bool BoundingRectangle::IsValid() const
{
    return Length(Vector2 { maxX - minX, maxY - minY }) >= 1e-5f;
}

} // namespace Tessaly
