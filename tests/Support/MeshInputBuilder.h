#pragma once
// Prepares a piece for meshing as the synchronisation to 3D does for a piece without sewing: the
// outlines cut at their line ends, the division counts from the particle distance, the boundary
// points with their chain parameters.

#include "PatternEditor/Pattern.h"
#include "PatternEditor/SegmentSet.h"

namespace Tessaly::Test {

inline void PrepareForMeshing(Pattern& pattern)
{
    pattern.UpdateLineParameters(true);
    SegmentSetList sets;
    pattern.CollectSegmentParameters();
    pattern.BuildSegments(sets);
    pattern.AssignSegmentsToLines(false);
    pattern.ClearVirtualSeamData();
    pattern.ComputeSegmentDivisions();
    pattern.BuildBoundaryPoints();
    pattern.RebuildLineSegmentLists();
    for (Shape2D* shape : pattern.internalShapes)
        if (shape)
            shape->RebuildLineSegmentLists();
    pattern.UpdatePointChainLength();
    pattern.UpdatePointParams();
    // The sets only live through one build.
    for (Shape2D* shape : pattern.internalShapes)
        if (shape)
            for (Segment* segment : shape->segments)
                segment->set = nullptr;
    for (Segment* segment : pattern.segments)
        segment->set = nullptr;
}

} // namespace Tessaly::Test
