#include "PatternEditor/VirtualSeamPoint.h"

#include "Common/KTMessage.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Segment.h"

#include <cmath>

namespace Tessaly {

namespace {
const char* const kSource = "VirtualSeamPoint.cpp";
constexpr float kSameParameter = 1e-7f;
} // namespace

UBP* VirtualSeamPoint::GetBoundaryPoint() const
{
    ktAssert(line != nullptr, kSource, __LINE__);
    if (!line)
        return nullptr;
    const float t = line->ToRangeParameter(param);
    for (const Segment* segment : line->segments) {
        if (!segment || segment->points.empty())
            continue;
        if (std::fabs(segment->startParam - t) < kSameParameter)
            return segment->points.front()->ubp;
        if (std::fabs(segment->endParam - t) < kSameParameter)
            return segment->points.back()->ubp;
    }
    ktAssert(false, kSource, __LINE__);
    return nullptr;
}

void VirtualSeamPointPair::MergePoints()
{
    UBP* a = seamPoints[0].GetBoundaryPoint();
    UBP* b = seamPoints[1].GetBoundaryPoint();
    if (!a || !b || a->IsNeighbourOf(b))
        return;
    UBP::GetRoot(a)->Merge(UBP::GetRoot(b));
}

} // namespace Tessaly
