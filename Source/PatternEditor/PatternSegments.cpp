// A piece's outline segments prepared for meshing: their division counts, their boundary points,
// and reference-line clones of the outlines.

#include "Cloth/Trim/PipingPattern.h"
#include "Common/KTMessage.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"

#include <algorithm>
#include <cmath>

namespace Tessaly {

namespace {
const char* const kSource = "PatternSegments.cpp";

// The segment's length along its line: its outline range taken into the line's own parameter, so
// that a segment covering a whole line measures exactly that line.
float LengthAlongLine(const Segment& segment, const Matrix3& world)
{
    const Line& line = *segment.line;
    const float from = std::clamp(segment.startParam, line.startParameter, line.endParameter);
    const float to = std::clamp(segment.endParam, line.startParameter, line.endParameter);
    return std::fabs(line.ToLocalParameter(to) - line.ToLocalParameter(from)) * line.GetLength(world);
}

// Boundary points inside the segment for the particle distance; a curve always gets one.
int32_t DivisionsOf(const Segment& segment, const Matrix3& world, float particleDistance)
{
    ktAssert(segment.line != nullptr, kSource, __LINE__);
    const float length = segment.line ? LengthAlongLine(segment, world) : 0.0f;
    int32_t count = int32_t(length / particleDistance);
    if (count == 0 && segment.line && segment.line->curveType > Line::Straight)
        count = 1;
    return count;
}
} // namespace

void Pattern::ComputeSegmentDivisions()
{
    lines.UpdateLineIndices();
    const float particleDistance = GetMeshingParticleDistance();
    const Matrix3 world = GetWorldMatrix();
    // ---- piping end lines ----
    // A piping strip divides its two end lines by their own distance.
    const Line* firstEnd = nullptr;
    const Line* secondEnd = nullptr;
    float endDistance = particleDistance;
    if (const auto* piping = dynamic_cast<const PipingPattern*>(this)) {
        const auto lineAt = [&](int32_t index) {
            return index >= 0 && size_t(index) < lines.size() ? lines[size_t(index)] : nullptr;
        };
        firstEnd = lineAt(piping->firstEndLineIndex);
        secondEnd = lineAt(piping->secondEndLineIndex);
        if (piping->endLineParticleDistance > 0.0f)
            endDistance = piping->endLineParticleDistance;
    }
    int32_t sum = 0;
    for (Segment* segment : segments) {
        if (!segment)
            continue;
        const bool onEnd = segment->line && (segment->line == firstEnd || segment->line == secondEnd);
        segment->pointCount = DivisionsOf(*segment, world, onEnd ? endDistance : particleDistance);
        sum += segment->pointCount;
    }
    if (segments.size() == 1 && segments[0] && sum < 2)
        segments[0]->pointCount = 2;
    for (Shape2D* shape : internalShapes) {
        if (!shape)
            continue;
        const Matrix3 shapeWorld = shape->GetWorldMatrix();
        for (Segment* segment : shape->segments)
            if (segment)
                segment->pointCount = DivisionsOf(*segment, shapeWorld, particleDistance);
        if (shape->lines.size() == 1 && shape->segments.size() == 1) {
            Segment* only = shape->segments[0];
            if (only && only->line && only->line->curveType > Line::Straight && only->pointCount < 2)
                only->pointCount = 2;
        }
    }
}

void Pattern::BuildBoundaryPoints()
{
    ClearBoundaryPoints();
    CreateSegmentPoints(boundaryPoints);
    for (Shape2D* shape : internalShapes)
        if (shape)
            shape->CreateSegmentPoints(boundaryPoints);
}

void Pattern::ClearBoundaryPoints()
{
    ClearSegmentPoints();
    for (Shape2D* shape : internalShapes)
        if (shape)
            shape->ClearSegmentPoints();
    boundaryPoints.Clear(true);
}

void Pattern::CloneAsReferenceLines(DummyShape2DList& out)
{
    const auto keep = [&](Shape2D* source) {
        auto* clone = new DummyShape2D(this, source);
        referenceLines.push_back(clone);
        allReferenceLines.push_back(clone);
        out.push_back(clone);
    };
    keep(this);
    for (Shape2D* shape : internalShapes)
        if (shape)
            keep(shape);
}

} // namespace Tessaly
