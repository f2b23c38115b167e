#include "PatternEditor/SegmentSet.h"

#include "Common/KTMessage.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/Segment.h"

#include <algorithm>
#include <cfloat>
#include <map>

namespace Tessaly {

namespace {
const char* const kSource = "SegmentSet.cpp";

bool IsClothBoundaryShape(const Shape2D* shape)
{
    return shape && (shape->type == 15 || shape->isHole);
}

bool IsPipingSegment(const Segment* segment)
{
    return segment->pattern && segment->pattern->IsPipingPattern();
}

// The index where the point lists are cut, counted in the segment's own direction.
size_t SplitIndex(const Segment& segment, const std::vector<float>& values, float seamValue, bool insertPoint,
                  bool listSense)
{
    const size_t count = segment.points.size();
    const bool descending = values.size() >= 2 && values[1] <= values[0];
    int64_t g = 0;
    if (insertPoint) {
        for (size_t i = 0; i + 1 < values.size(); ++i) {
            const float a = values[i];
            const float b = values[i + 1];
            ktAssert(descending ? b < a : a < b, kSource, __LINE__);
            if ((a < seamValue && seamValue < b) || (b < seamValue && seamValue < a)) {
                g = int64_t(i) + 1;
                break;
            }
        }
        if (listSense != segment.isForward)
            g = int64_t(count) - g;
    } else {
        const auto found = std::find(values.begin(), values.end(), seamValue);
        ktAssert(found != values.end(), kSource, __LINE__);
        g = found == values.end() ? 0 : int64_t(found - values.begin());
        if (listSense != segment.isForward)
            g = int64_t(count) - g - 1;
    }
    // A seam value list that does not fit the segment must not index past its entries.
    return size_t(std::clamp<int64_t>(g, 0, int64_t(count)));
}

void CopyEntries(const UBPOnSegmentList& from, size_t first, size_t last, UBPOnSegmentList& to)
{
    for (size_t i = first; i <= last && i < from.size(); ++i) {
        auto* copy = new UBPOnSegment(*from[i]);
        to.push_back(copy);
    }
}
} // namespace

bool SegmentSet::Contains(const Segment* segment) const
{
    return segments.count(const_cast<Segment*>(segment)) != 0;
}

bool SegmentSet::HasSegmentOfShape(const Shape2D* shape) const
{
    return std::any_of(segments.begin(), segments.end(), [&](const Segment* s) { return s->shape == shape; });
}

bool SegmentSet::HasClothBoundarySegmentOf(const Pattern* pattern) const
{
    return std::any_of(segments.begin(), segments.end(),
                       [&](const Segment* s) { return s->pattern == pattern && IsClothBoundaryShape(s->shape); });
}

void SegmentSet::EqualizePointCounts()
{
    ktAssert(!segments.empty(), kSource, __LINE__);
    if (segments.empty())
        return;
    const bool allPiping = std::all_of(segments.begin(), segments.end(), IsPipingSegment);
    int32_t maxCount = 0;
    float minLength = FLT_MAX;
    for (const Segment* segment : segments) {
        if (!allPiping && IsPipingSegment(segment))
            continue;
        maxCount = std::max(maxCount, segment->pointCount);
        minLength = std::min(minLength, segment->GetLength());
    }
    const int32_t count = minLength / float(maxCount + 1) < 1.0f ? int32_t(minLength) : maxCount;
    for (Segment* segment : segments)
        segment->pointCount = count;
}

SegmentSet* SegmentSet::Split(float fraction, float seamValue, bool keepSense, bool rangeFromPoints, bool insertPoint,
                              bool listSense, const std::vector<float>& seamValues, UBP* sharedPoint)
{
    std::map<Pattern*, UBP*> newPoints;
    if (sharedPoint && sharedPoint->shape)
        newPoints[sharedPoint->shape->GetPattern()] = sharedPoint;
    if (rangeFromPoints && insertPoint && sharedPoint && sharedPoint->IsOnClothBoundary()
        && std::any_of(segments.begin(), segments.end(),
                       [](const Segment* s) { return IsClothBoundaryShape(s->shape); }))
        return nullptr;
    if (rangeFromPoints && seamValues.empty()) {
        ktAssert(false, kSource, __LINE__);
        return nullptr;
    }

    auto* result = new SegmentSet;
    const Segment* before = nullptr;
    for (Segment* s : segments) {
        const float lo = rangeFromPoints ? s->GetFirstPointParam() : s->startParam;
        const float hi = rangeFromPoints ? s->GetLastPointParam() : s->endParam;
        const bool along = keepSense == s->isForward;
        const float t = along ? lo + (hi - lo) * fraction : lo + (hi - lo) * (1.0f - fraction);
        const float length = s->GetLength();
        const float density = length > 0.0f ? float(s->pointCount) / length : 0.0f;
        auto* n = new Segment(along ? t : lo, along ? hi : t, s->isForward, s->pattern, s->shape, rangeFromPoints,
                              s->mark, density);
        if (rangeFromPoints) {
            n->line = s->line;
            const bool descending = seamValues.size() >= 2 && seamValues[1] <= seamValues[0];
            size_t g = SplitIndex(*s, seamValues, seamValue, insertPoint, listSense);
            if (insertPoint) {
                const Vector2 position = s->GetPositionAtParam(t);
                UBP* point = nullptr;
                const auto known = newPoints.find(s->pattern);
                if (sharedPoint && known != newPoints.end()) {
                    point = known->second;
                } else if (s->pattern) {
                    point = s->pattern->boundaryPoints.Add(position, s->shape);
                    if (sharedPoint)
                        newPoints[s->pattern] = point;
                }
                if (point) {
                    point->isJunction = true;
                    point->segmentMark = s->mark;
                    auto* entry = new UBPOnSegment;
                    entry->ubp = point;
                    entry->isInserted = true;
                    entry->param = t;
                    s->points.insert(s->points.begin() + std::ptrdiff_t(g), entry);
                    ktAssert(g != 0 && g + 1 < s->points.size(), kSource, __LINE__);
                    const bool inner = g != 0 && g + 1 < s->points.size();
                    point->onClothBoundary = inner && s->points[g - 1]->GetRootPoint()->onClothBoundary
                        && s->points[g + 1]->GetRootPoint()->onClothBoundary;
                    entry->seamValue = seamValue;
                }
            } else {
                ktAssert(g != 0 && g + 1 < s->points.size(), kSource, __LINE__);
            }
            g = std::min(g, s->points.empty() ? size_t(0) : s->points.size() - 1);
            s->points.Renumber();
            UBPOnSegmentList kept(true);
            const bool newTakesTail = descending ? listSense != s->isForward : listSense == s->isForward;
            if (!s->points.empty()) {
                const size_t last = s->points.size() - 1;
                if (newTakesTail) {
                    CopyEntries(s->points, g, last, n->points);
                    CopyEntries(s->points, 0, g, kept);
                } else {
                    CopyEntries(s->points, 0, g, n->points);
                    CopyEntries(s->points, g, last, kept);
                }
            }
            s->points.Clear(true);
            s->points.assign(kept.begin(), kept.end());
            kept.clear();
        }
        result->segments.insert(n);

        SegmentList* list = s->shape ? &s->shape->segments : nullptr;
        const int32_t at = list ? list->IndexOf(s) : -1;
        ktAssert(at >= 0, kSource, __LINE__);
        if (list)
            list->insert(list->begin() + (at < 0 ? std::ptrdiff_t(list->size()) : at + (along ? 1 : 0)), n);
        if (!rangeFromPoints) {
            if (along)
                s->endParam = t;
            else
                s->startParam = t;
            s->pointCount = int32_t(s->GetLength() * density);
        }
        if (before)
            ktAssert(s->points.size() == before->points.size(), kSource, __LINE__);
        before = s;
    }
    return result;
}

void MergeSegmentSets(SegmentSet& destination, SegmentSet& source, bool sameSense)
{
    ktAssert(&destination != &source, kSource, __LINE__);
    if (&destination == &source)
        return;
    SegmentSet* group = destination.segments.empty() ? &destination : (*destination.segments.begin())->set;
    if (!group)
        group = &destination;
    for (Segment* segment : source.segments) {
        segment->set = group;
        destination.segments.insert(segment);
        if (!sameSense)
            segment->isForward = !segment->isForward;
    }
    source.segments = destination.segments;
    const Segment* before = nullptr;
    for (const Segment* segment : destination.segments) {
        if (before)
            ktAssert(segment->points.size() == before->points.size(), kSource, __LINE__);
        before = segment;
    }
}

SegmentSet* SegmentSetList::FindSetContaining(const Segment* segment) const
{
    for (SegmentSet* set : *this)
        if (set && set->Contains(segment))
            return set;
    return nullptr;
}

bool SegmentSetList::SharesSetWith(const SegmentSetList& other) const
{
    for (SegmentSet* set : *this)
        if (set && std::find(other.begin(), other.end(), set) != other.end())
            return true;
    return false;
}

} // namespace Tessaly
