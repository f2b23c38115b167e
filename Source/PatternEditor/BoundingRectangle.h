#pragma once
// The world box of a shape with the transform frame the 2D editor draws around a selection.

#include "Common/Vector.h"

#include <cstdint>
#include <vector>

class QPainter;

namespace Tessaly {

class Shape2D;

// One pixel of the 2D view in world units: the visible world extent over the view width.
float PixelSize(float visibleExtent, int32_t viewWidth);

class BoundingRectangle
{
public:
    BoundingRectangle() = default;
    virtual ~BoundingRectangle() = default;

    // 0-7 frame handles from the lower left corner counter-clockwise, 8 rotation, 9 pivot, -1 none.
    // Also stored in pickedHandle.
    int32_t PickHandle(const Vector2& point, float pixelSize);
    bool IsNearCentre(float pixelSize, const Vector2& point) const;
    // Scale factors of dragging handle code (the editor's drag codes) by delta.
    Vector2 GetHandleScale(int32_t code, const Vector2& delta) const;
    // The union of the shapes' boxes; an empty list leaves the inverted box.
    void FitShapes(const std::vector<Shape2D*>& shapes);
    // A square of the larger side, at least 40 px.
    void MakeSquare(float pixelSize);
    bool IsValid() const;
    // The handle position of a pick number 0-8 under the view scale.
    Vector2 GetHandlePosition(int32_t handle, float pixelSize) const;

    float maxX = 0.0f;
    float maxY = 0.0f;
    float minX = 0.0f;
    float minY = 0.0f;
    float outlineMaxX = 0.0f;
    float outlineMaxY = 0.0f;
    float outlineMinX = 0.0f;
    float outlineMinY = 0.0f;
    int32_t selectedHandle = -1;
    int32_t pickedHandle = -1;
    Vector2 pivot;
    bool crossOpaque = false;
    bool highlighted = false;
    bool selected = false;
    // ---- drawing ----
    // The frame in world coordinates: a grey frame under a dashed one in the colour, the centre
    // cross, the eight handles and the rotation handle with inner dots in the state colour.
    void DrawGL(float pixelSize, const float colour[3], float pointSize);
    // The same frame for printing: dashed frame, rotation stem, the cross when opaque, nine handles.
    virtual void Paint(QPainter& painter, float pixelSize, const float colour[3]);
};

// The point that stays fixed while a handle drag scales the box from min corner a to max corner b.
Vector2 GetHandleAnchor(int32_t code, const Vector2& a, const Vector2& b);

// Drawing parameters of points or lines: index 0 normal, 1 selected, 2 highlighted, 3 both.
struct DisplayStatePointLine
{
    virtual ~DisplayStatePointLine() = default;
    int32_t flags = 0;
    float sizes[4] = {};
    float stateColours[4][3] = {};
};

struct DisplayState2D
{
    virtual ~DisplayState2D() = default;
    DisplayStatePointLine points;
    DisplayStatePointLine lines;
};

} // namespace Tessaly
