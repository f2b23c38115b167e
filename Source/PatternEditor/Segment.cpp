#include "PatternEditor/Segment.h"

#include "Common/KTMessage.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Shape2D.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Tessaly {

namespace {
const char* const kSource = "Segment.cpp";

Line* lineAtParameter(const Shape2D* shape, float u)
{
    float local = 0.0f;
    return shape ? shape->lines.FindLineAtParameter(u, local) : nullptr;
}
} // namespace

Segment::Segment(float start, float end, bool forward, Pattern* owner, Shape2D* onShape, bool rangeFromPoints,
                 uint8_t segmentMark, float density)
    : isForward(forward)
    , pattern(owner)
    , shape(onShape)
    , mark(segmentMark)
{
    ktAssert(start < end, kSource, __LINE__);
    if (!rangeFromPoints) {
        startParam = start;
        endParam = end;
        pointCount = int32_t(GetLength() * density);
    }
    line = lineAtParameter(shape, (start + end) / 2.0f);
}

Segment::Segment(float start, float end, Line* onLine, bool forward, Pattern* owner, Shape2D* onShape)
    : startParam(start)
    , endParam(end)
    , isForward(forward)
    , line(onLine)
    , pattern(owner)
    , shape(onShape)
{
    ktAssert(start < end, kSource, __LINE__);
}

Segment::Segment(const Segment& source)
    : startParam(source.startParam)
    , endParam(source.endParam)
    , isForward(source.isForward)
    , line(source.line)
    , pattern(source.pattern)
    , shape(source.shape)
{
    ktAssert(startParam < endParam, kSource, __LINE__);
}

float Segment::GetLength() const
{
    if (!shape) {
        ktAssert(false, kSource, __LINE__);
        return 0.0f;
    }
    return std::fabs(endParam - startParam) * shape->lines.outlineLength;
}

float Segment::GetPointSpacing(bool fromPoints) const
{
    if (!fromPoints)
        return GetLength() / float(pointCount + 1);
    ktAssert(points.size() >= 2, kSource, __LINE__);
    float smallest = FLT_MAX;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        smallest
            = std::min(smallest, Length(points[i + 1]->GetRootPoint()->position - points[i]->GetRootPoint()->position));
    return smallest;
}

int32_t Segment::GetMeshPointIndex(int32_t i) const
{
    const bool valid = i >= 0 && size_t(i) < meshPointIndices.size() && endParam > startParam;
    ktAssert(valid, kSource, __LINE__);
    return valid ? meshPointIndices[size_t(i)] : -1;
}

float Segment::GetFirstPointParam() const
{
    ktAssert(points.size() >= 2, kSource, __LINE__);
    return points.empty() ? 0.0f : points.front()->param;
}

float Segment::GetLastPointParam() const
{
    ktAssert(points.size() >= 2, kSource, __LINE__);
    return points.empty() ? 0.0f : points.back()->param;
}

Vector2 Segment::GetPositionAtParam(float t) const
{
    bool matched = false;
    float lo = 0.0f;
    float hi = 0.0f;
    Vector2 plo;
    Vector2 phi;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const float a = points[i]->param;
        const float b = points[i + 1]->param;
        if ((a <= t && t <= b) || (b <= t && t <= a)) {
            matched = true;
            const bool ascending = a <= b;
            lo = ascending ? a : b;
            hi = ascending ? b : a;
            plo = (ascending ? points[i] : points[i + 1])->GetRootPoint()->position;
            phi = (ascending ? points[i + 1] : points[i])->GetRootPoint()->position;
        }
    }
    ktAssert(matched, kSource, __LINE__);
    if (!matched)
        return {};
    const float s = hi > lo ? (t - lo) / (hi - lo) : 0.0f;
    return plo * (1.0f - s) + phi * s;
}

bool Segment::HasSameRoots(const Segment& other) const
{
    if (points.size() != other.points.size())
        return false;
    for (const UBPOnSegment* entry : points) {
        const UBP* root = entry->GetRootPoint();
        bool found = false;
        for (const UBPOnSegment* candidate : other.points) {
            if (candidate->GetRootPoint() == root) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

UBP* Segment::GetSharedEndPoint(const Segment* other) const
{
    if (!other || points.empty() || other->points.empty())
        return nullptr;
    UBP* f = points.front()->GetRootPoint();
    UBP* l = points.back()->GetRootPoint();
    UBP* f2 = other->points.front()->GetRootPoint();
    UBP* l2 = other->points.back()->GetRootPoint();
    if (f == f2 || f == l2)
        return f;
    if (l == f2 || l == l2)
        return l;
    return nullptr;
}

bool SegmentGroupsContainShape(const Shape2D* shape, const std::vector<SegmentList>& groups)
{
    for (const SegmentList& group : groups) {
        for (const Segment* segment : group) {
            if (segment && segment->shape == shape)
                return true;
        }
    }
    return false;
}

int32_t SegmentList::IndexOf(const Segment* segment) const
{
    for (size_t i = 0; i < size(); ++i) {
        if ((*this)[i] == segment)
            return int32_t(i);
    }
    return -1;
}

bool SegmentList::HasSegmentSharingPoint(const Segment* segment, const UBP* root) const
{
    if (IndexOf(segment) >= 0)
        return false;
    for (const Segment* listed : *this) {
        if (listed && listed->GetSharedEndPoint(segment) == root)
            return true;
    }
    return false;
}

int32_t SegmentList::CountRunOnSameLine(int32_t index) const
{
    const int32_t count = int32_t(size());
    if (index < 0 || index >= count || !(*this)[size_t(index)])
        return 0;
    const Line* line = (*this)[size_t(index)]->line;
    int32_t run = 1;
    for (int32_t step = 1; step < count; ++step) {
        const Segment* other = (*this)[size_t((index + step) % count)];
        if (!other || other->line != line)
            break;
        if (other->shape && other->shape->lines.IsClosed() && other->shape->lines.size() < 2)
            break;
        ++run;
    }
    return run;
}

} // namespace Tessaly
