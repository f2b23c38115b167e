#include "PatternEditor/ParametricLine.h"

#include "PatternEditor/LineList.h"
#include "PatternEditor/Shape2D.h"

#include <cmath>

namespace Tessaly {

namespace {

constexpr float kSnap = 0.001f;

float Snapped(float t)
{
    if (std::fabs(t) < kSnap)
        return 0.0f;
    if (std::fabs(t - 1.0f) < kSnap)
        return 1.0f;
    return t;
}

} // namespace

void ParametricLine::Select()
{
    Element::Select();
    selectedPart = 3;
}

void ParametricLine::Deselect()
{
    Element::Deselect();
    selectedPart = 0;
}

void ParametricLine::ResetLineFields()
{
    shape = nullptr;
    startLine = nullptr;
    endLine = nullptr;
    color[0] = 184.0f / 255.0f;
    color[1] = 38.0f / 255.0f;
    color[2] = 71.0f / 255.0f;
    selectedPart = 0;
    fullLoop = true;
    altStartFraction = 0.0f;
    altEndFraction = 0.0f;
}

void ParametricLine::Init(Shape2D* onShape, Line* start, Line* end, float startT, float endT, bool runsForward)
{
    ResetLineFields();
    Set(onShape, start, end, startT, endT, runsForward);
}

void ParametricLine::Set(Shape2D* onShape, Line* start, Line* end, float startT, float endT, bool runsForward)
{
    shape = onShape;
    startLine = start;
    endLine = end;
    startParameter = startT;
    endParameter = endT;
    forward = runsForward;
    Normalize();
}

void ParametricLine::Normalize()
{
    if (!shape)
        return;
    startParameter = Snapped(startParameter);
    endParameter = Snapped(endParameter);
    const LineList& outline = shape->lines;
    const int32_t count = int32_t(outline.size());
    if (count == 0)
        return;
    const bool closed = outline.IsClosed();
    const auto next = [&](int32_t i) {
        return outline[size_t((i + 1) % count)];
    };
    const auto previous = [&](int32_t i) {
        return outline[size_t((i + count - 1) % count)];
    };

    // A line that is not on the outline has no neighbours to move to.
    const int32_t start = outline.IndexOf(startLine);
    if (start >= 0) {
        if (startParameter == 1.0f && forward && (closed || start != count - 1)) {
            startLine = next(start);
            startParameter = 0.0f;
        } else if (startParameter == 0.0f && !forward && (closed || start != 0)) {
            startLine = previous(start);
            startParameter = 1.0f;
        }
    }
    const int32_t end = outline.IndexOf(endLine);
    if (end >= 0) {
        if (endParameter == 0.0f && forward && (closed || end != 0)) {
            endLine = previous(end);
            endParameter = 1.0f;
        } else if (endParameter == 1.0f && !forward && (closed || end != count - 1)) {
            endLine = next(end);
            endParameter = 0.0f;
        }
    }
}

} // namespace Tessaly
