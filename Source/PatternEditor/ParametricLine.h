#pragma once
// A stretch of a shape's outline: from a parameter on one outline line, along the outline in one
// direction, to a parameter on another. It keeps no coordinates, so it follows outline edits.

#include "Ingredient/Element.h"

#include <cstdint>

namespace Tessaly {

class Line;
class Shape2D;

class ParametricLine : public Element
{
public:
    ParametricLine() = default;
    ~ParametricLine() override = default;

    bool IsSelected() const override { return selectedPart != 0; }
    void Select() override;
    void Deselect() override;

    // Every field back to its initial value, then the six values, then Normalize.
    virtual void Init(Shape2D* onShape, Line* start, Line* end, float startT, float endT, bool runsForward);
    // The six values only (colour, selection, loop flag and alternative fractions stay), then Normalize.
    void Set(Shape2D* onShape, Line* start, Line* end, float startT, float endT, bool runsForward);
    // Parameters within 0.001 of 0 or 1 snap to it, and an end on an outline corner is referred to
    // the outline line the stretch runs along next to it.
    void Normalize();

    // The shape whose outline the line follows: a pattern or one of its internal shapes; not owned.
    Shape2D* shape = nullptr;
    Line* startLine = nullptr;
    Line* endLine = nullptr;
    float startParameter = 0.0f;
    float endParameter = 0.0f;
    // Runs in the outline's order (rising line index and parameter).
    bool forward = true;
    float color[3] = { 184.0f / 255.0f, 38.0f / 255.0f, 71.0f / 255.0f };
    // 0 none, 1 the start end, 2 the end, 3 the whole line.
    int32_t selectedPart = 0;
    // Coincident ends on a closed outline: the whole outline (true) or nothing.
    bool fullLoop = true;
    float altStartFraction = 0.0f;
    float altEndFraction = 0.0f;

protected:
    // The initial values of every field but the six that Init and Set store.
    void ResetLineFields();
};

} // namespace Tessaly
