#pragma once
// Builds the meshing input of a piece (segments and boundary points) the way the sewing set-up
// would, until the pieces can build it themselves.

#include "Common/VectorMath.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/Segment.h"

#include <algorithm>
#include <cmath>

namespace Tessaly::Test {

// One segment per line of the piece and of each internal shape, with points about spacing apart;
// neighbouring lines share their corner point.
inline void BuildMeshSegments(Pattern& pattern, float spacing)
{
    pattern.boundaryPoints.Clear(true);
    const auto build = [&](Shape2D& shape) {
        shape.segments.Clear(true);
        const Matrix3 world = shape.GetWorldMatrix();
        const bool closed = shape.lines.IsClosed();
        UBP* first = nullptr;
        UBP* previousEnd = nullptr;
        for (size_t i = 0; i < shape.lines.size(); ++i) {
            Line* line = shape.lines[i];
            auto* segment = new Segment(0.0f, 1.0f, line, true, &pattern, &shape);
            const float length = line->GetLength(world);
            const int pieces = std::max(1, int(std::ceil(length / spacing - 1e-3f)));
            const auto at = [&](float t) {
                return TransformPoint2D(world, line->GetPointAtParameter(t));
            };
            UBP* start = previousEnd ? previousEnd : pattern.boundaryPoints.Add(at(0.0f), &shape);
            if (!first)
                first = start;
            segment->points.Append(start);
            for (int k = 1; k < pieces; ++k)
                segment->points.Append(pattern.boundaryPoints.Add(at(float(k) / float(pieces)), &shape));
            UBP* end = closed && i + 1 == shape.lines.size() ? first : pattern.boundaryPoints.Add(at(1.0f), &shape);
            segment->points.Append(end);
            previousEnd = end;
            shape.segments.push_back(segment);
        }
    };
    build(pattern);
    for (Shape2D* shape : pattern.internalShapes)
        if (shape)
            build(*shape);
}

} // namespace Tessaly::Test
