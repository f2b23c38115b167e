// A shape's outline cut into segments, the boundary points along them, and the mesh constraint
// segments they give.

#include "Common/KTMessage.h"
#include "Common/Triangulate.h"
#include "Common/VectorMath.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/SegmentSet.h"
#include "PatternEditor/Shape2D.h"
#include "Temp_Quad/TriangulateIO.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Tessaly {

namespace {
const char* const kSource = "ShapeSegments.cpp";

// A pattern's internal shapes, for the routines that go on with them.
template<class Visit> void ForEachInternalShape(Shape2D& shape, Visit visit)
{
    if (shape.type != 15)
        return;
    auto* pattern = dynamic_cast<Pattern*>(&shape);
    if (!pattern)
        return;
    for (Shape2D* internal : pattern->internalShapes)
        if (internal)
            visit(*internal);
}

Pattern* OwningPatternOf(Shape2D& shape)
{
    if (shape.type == 15)
        if (auto* pattern = dynamic_cast<Pattern*>(&shape))
            return pattern;
    if (auto* parent = dynamic_cast<Pattern*>(shape.parent))
        return parent;
    return shape.GetPattern();
}

void ForgetLineSegments(LineList& lines)
{
    for (Line* line : lines)
        if (line)
            line->segments.clear();
}

template<class T> T* AllocateArray(size_t count)
{
    return static_cast<T*>(std::calloc(std::max<size_t>(count, 1), sizeof(T)));
}
} // namespace

void Shape2D::CollectSegmentParameters()
{
    if (lines.empty())
        return;
    segmentParams.clear();
    for (const Line* line : lines)
        if (line)
            segmentParams.insert(line->startParameter);
    if (lines.back())
        segmentParams.insert(lines.back()->endParameter);
    segmentParams.insert(1.0f);
    for (const Line* line : lines) {
        if (!line)
            continue;
        for (float v : line->virtualSeamParams)
            segmentParams.insert(line->ToRangeParameter(v));
    }
    ForEachInternalShape(*this, [](Shape2D& shape) { shape.CollectSegmentParameters(); });
}

void Shape2D::BuildSegments(SegmentSetList& sets)
{
    if (segmentParams.empty())
        return;
    ForgetLineSegments(lines);
    segments.Clear(true);
    Pattern* pattern = OwningPatternOf(*this);
    for (auto it = segmentParams.begin(); std::next(it) != segmentParams.end(); ++it)
        segments.push_back(new Segment(*it, *std::next(it), true, pattern, this, false, 0, 0.0f));
    for (Segment* segment : segments) {
        auto* set = new SegmentSet;
        set->segments.insert(segment);
        segment->set = set;
        sets.push_back(set);
    }
    ForEachInternalShape(*this, [&](Shape2D& shape) { shape.BuildSegments(sets); });
}

void Shape2D::AssignSegmentsToLines(bool useAlternativeRange)
{
    size_t s = 0;
    size_t assigned = 0;
    for (size_t i = 0; i < lines.size() && s < segments.size(); ++i) {
        Line* line = lines[i];
        if (!line)
            continue;
        const float rangeStart = useAlternativeRange ? line->alternativeStartParameter : line->startParameter;
        const float rangeEnd = useAlternativeRange ? line->alternativeEndParameter : line->endParameter;
        // A line of no length holds no segment: its start and end are one cut parameter.
        if (!(rangeEnd > rangeStart))
            continue;
        while (s < segments.size()) {
            Segment* segment = segments[s];
            ktAssert(segment && segment->endParam > segment->startParam, kSource, __LINE__);
            if (!segment || !(segment->startParam >= rangeStart && segment->endParam <= rangeEnd)) {
                ktAssert(false, kSource, __LINE__);
                break;
            }
            segment->line = line;
            ++assigned;
            ++s;
            if (segment->endParam == 1.0f || segment->endParam == line->endParameter)
                break;
        }
    }
    ktAssert(assigned == segments.size(), kSource, __LINE__);
    ForEachInternalShape(*this, [&](Shape2D& shape) { shape.AssignSegmentsToLines(useAlternativeRange); });
}

void Shape2D::ClearSegments()
{
    ForgetLineSegments(lines);
    segments.Clear(true);
    ForEachInternalShape(*this, [](Shape2D& shape) { shape.ClearSegments(); });
}

void Shape2D::ClearSegmentPoints()
{
    // The entries belong to their segment; the points stay with the pattern's list.
    for (Segment* segment : segments)
        if (segment)
            segment->points.Clear(true);
}

void Shape2D::CreateSegmentPoints(UBPList& list)
{
    if (segments.empty())
        return;
    const size_t first = list.size();
    const Matrix3 world = GetWorldMatrix();
    const auto add = [&](const Segment& segment, float t) {
        Line* line = segment.line;
        float local = 0.0f;
        if (!line)
            line = lines.FindLineAtParameter(t, local);
        else
            local = line->ToLocalParameter(std::clamp(t, line->startParameter, line->endParameter));
        const Vector2 at = line ? TransformPoint2D(world, line->GetPointAtParameter(local)) : Vector2 {};
        return list.Add(at, this);
    };

    UBP* start = nullptr;
    UBP* end = nullptr;
    for (size_t i = 0; i < segments.size(); ++i) {
        Segment* segment = segments[i];
        if (!segment)
            continue;
        ktAssert(segment->points.empty(), kSource, __LINE__);
        if (!start) {
            start = add(*segment, segment->startParam);
            segment->points.Append(start);
        } else {
            segment->points.Append(end);
        }
        const float lo = std::min(segment->startParam, segment->endParam);
        const float hi = std::max(segment->startParam, segment->endParam);
        for (int32_t j = 1; j <= segment->pointCount; ++j) {
            const float t = lo + float(j) / float(segment->pointCount + 1) * (hi - lo);
            segment->points.Append(add(*segment, t));
        }
        if (i + 1 < segments.size()) {
            end = add(*segment, segment->endParam);
            segment->points.Append(end);
        }
    }
    Segment* last = segments.back();
    if (last) {
        if (lines.IsClosed())
            last->points.Append(start);
        else
            last->points.Append(add(*last, last->endParam));
    }

    const size_t count = list.size();
    for (size_t k = first; k < count; ++k) {
        list[k]->prev = k > first ? list[k - 1] : nullptr;
        list[k]->next = k + 1 < count ? list[k + 1] : nullptr;
    }
    // A single point would be its own neighbour; it stays unlinked.
    if (count - first >= 2) {
        if (lines.IsClosed()) {
            list[first]->prev = list[count - 1];
            list[count - 1]->next = list[first];
        } else {
            ktAssert(!list[first]->prev && !list[count - 1]->next, kSource, __LINE__);
        }
    }
}

void Shape2D::RebuildLineSegmentLists()
{
    ForgetLineSegments(lines);
    for (Segment* segment : segments)
        if (segment && segment->line)
            segment->line->segments.push_back(segment);
}

void Shape2D::MapSegmentPoints(std::map<UBP*, std::vector<UBPOnSegment*>>& rootMap,
                               std::map<UBPOnSegment*, Segment*>& entryMap)
{
    for (Segment* segment : segments) {
        if (!segment)
            continue;
        for (UBPOnSegment* entry : segment->points) {
            if (!entry)
                continue;
            rootMap[entry->GetRootPoint()].push_back(entry);
            entryMap[entry] = segment;
        }
    }
}

void Shape2D::UpdatePointChainLength()
{
    float sum = 0.0f;
    for (const Segment* segment : segments) {
        if (!segment)
            continue;
        for (size_t k = 1; k < segment->points.size(); ++k)
            sum += Length(segment->points[k]->GetRootPoint()->position
                          - segment->points[k - 1]->GetRootPoint()->position);
    }
    lines.pointChainLength = sum;
    ForEachInternalShape(*this, [](Shape2D& shape) { shape.UpdatePointChainLength(); });
}

void Shape2D::UpdatePointParams()
{
    if (segments.empty())
        return;
    const float chain = lines.pointChainLength;
    ktAssert(chain > 0.0f, kSource, __LINE__);
    if (chain > 0.0f) {
        float sum = 0.0f;
        for (Segment* segment : segments) {
            if (!segment)
                continue;
            ktAssert(segment->points.size() >= 2, kSource, __LINE__);
            if (segment->points.empty())
                continue;
            segment->points.front()->param = sum / chain;
            for (size_t k = 1; k < segment->points.size(); ++k) {
                sum += Length(segment->points[k]->GetRootPoint()->position
                              - segment->points[k - 1]->GetRootPoint()->position);
                segment->points[k]->param = sum / chain;
            }
        }
        for (Line* line : lines) {
            if (!line)
                continue;
            line->alternativeStartParameter = 0.0f;
            line->alternativeEndParameter = 1.0f;
        }
        const size_t n = segments.size();
        for (size_t j = 0; j < n; ++j) {
            Segment* segment = segments[j];
            Segment* following = segments[(j + 1) % n];
            if (!segment || !following || !segment->line || !following->line || segment->line == following->line)
                continue;
            if (segment->points.size() < 2)
                continue;
            const float d = segment->GetLastPointParam();
            segment->line->alternativeEndParameter = d;
            if ((j + 1) % n != 0)
                following->line->alternativeStartParameter = d;
        }
    }
    ForEachInternalShape(*this, [](Shape2D& shape) { shape.UpdatePointParams(); });
}

void Shape2D::ClearVirtualSeamData()
{
    lines.ClearVirtualSeamData();
    ForEachInternalShape(*this, [](Shape2D& shape) { shape.ClearVirtualSeamData(); });
}

void Shape2D::CountSegmentMeshInput(uint32_t& counter) const
{
    for (const Segment* segment : segments) {
        if (!segment || segment->mark != 0 || segment->points.empty())
            continue;
        for (size_t k = 1; k < segment->points.size(); ++k)
            ktAssert(segment->points[k - 1]->GetRootPoint() != segment->points[k]->GetRootPoint(), kSource, __LINE__);
        counter += uint32_t(segment->points.size() - 1);
    }
}

void Shape2D::FillSegmentMeshInput(uint32_t& counter, int32_t* segmentList, int32_t* markerList, int32_t& marker,
                                   bool recordIndices)
{
    for (const Segment* segment : segments) {
        if (!segment || segment->mark != 0)
            continue;
        for (size_t k = 1; k < segment->points.size(); ++k) {
            segmentList[2 * counter] = segment->points[k - 1]->GetRootPoint()->index;
            segmentList[2 * counter + 1] = segment->points[k]->GetRootPoint()->index;
            markerList[counter] = isHole ? -marker : marker;
            ++counter;
        }
    }
    ++marker;
    if (!recordIndices)
        return;
    for (Segment* segment : segments) {
        if (!segment)
            continue;
        segment->meshPointIndices.clear();
        if (segment->mark != 0)
            continue;
        for (const UBPOnSegment* entry : segment->points)
            segment->meshPointIndices.push_back(entry->GetRootPoint()->index);
    }
}

Vector2 Shape2D::GetInteriorPointFromBoundary()
{
    Pattern* pattern = GetPattern();
    if (!pattern) {
        ktAssert(false, kSource, __LINE__);
        return GetInteriorPoint();
    }
    const auto isInput = [](UBP* point) {
        return point && UBP::GetRoot(point) == point && (point->onClothBoundary || point->segmentMark == 0)
            && point->usedByMesher;
    };
    size_t pointCount = 0;
    for (UBP* point : pattern->boundaryPoints)
        if (isInput(point))
            ++pointCount;
    uint32_t segmentCount = 0;
    CountSegmentMeshInput(segmentCount);

    triangulateio in;
    triangulateio out;
    in.pointlist = AllocateArray<double>(pointCount * 2);
    in.segmentlist = AllocateArray<int>(size_t(segmentCount) * 2);
    in.segmentmarkerlist = AllocateArray<int>(segmentCount);
    if (!in.pointlist || !in.segmentlist || !in.segmentmarkerlist) {
        FreeTriangulateIO(&in);
        return GetInteriorPoint();
    }
    size_t written = 0;
    for (UBP* point : pattern->boundaryPoints) {
        if (!isInput(point))
            continue;
        in.pointlist[2 * written] = point->position.x;
        in.pointlist[2 * written + 1] = point->position.y;
        ++written;
    }
    uint32_t filled = 0;
    int32_t marker = 1;
    FillSegmentMeshInput(filled, in.segmentlist, in.segmentmarkerlist, marker, false);
    ktAssert(written == pointCount && filled == segmentCount, kSource, __LINE__);
    in.numberofpoints = int(written);
    in.numberofsegments = int(filled);
    return FindInteriorPoint(in, out);
}

int Shape2D::CountBoundaryMeshPoints() const
{
    int count = 0;
    const size_t n = lines.size();
    for (size_t i = 0; i < n; ++i) {
        const Line* line = lines[i];
        if (!line || line->meshPointIndices.size() < 2)
            continue;
        count += int(line->meshPointIndices.size());
        const Line* following = lines[(i + 1) % n];
        if (following && !following->meshPointIndices.empty()
            && following->meshPointIndices.front() == line->meshPointIndices.back())
            --count;
    }
    return count;
}

Vector2 FindInteriorPoint(triangulateio& in, triangulateio& out)
{
    in.numberofholes = 0;
    in.numberofregions = 0;
    // Without a triangle that has an area the mean of the input stands in.
    Vector2 result;
    if (in.pointlist && in.numberofpoints > 0) {
        double x = 0.0;
        double y = 0.0;
        for (int i = 0; i < in.numberofpoints; ++i) {
            x += in.pointlist[2 * i];
            y += in.pointlist[2 * i + 1];
        }
        result = { float(x / in.numberofpoints), float(y / in.numberofpoints) };
    }
    triangulate("pzYP", &in, &out, nullptr);
    ktAssert(out.numberoftriangles > 0, kSource, __LINE__);
    for (int t = 0; t < out.numberoftriangles && out.trianglelist && out.pointlist; ++t) {
        const int* corner = out.trianglelist + 3 * t;
        if (std::min({ corner[0], corner[1], corner[2] }) < 0
            || std::max({ corner[0], corner[1], corner[2] }) >= out.numberofpoints)
            continue;
        const float xa = float(out.pointlist[2 * corner[0]]), ya = float(out.pointlist[2 * corner[0] + 1]);
        const float xb = float(out.pointlist[2 * corner[1]]), yb = float(out.pointlist[2 * corner[1] + 1]);
        const float xc = float(out.pointlist[2 * corner[2]]), yc = float(out.pointlist[2 * corner[2] + 1]);
        const float twiceArea = (yc - ya) * (xb - xa) - (yb - ya) * (xc - xa);
        if (std::fabs(twiceArea) > 0.0f)
            result = { (xa + xb + xc) * 0.33333334f, (ya + yb + yc) * 0.33333334f };
    }
    out.holelist = nullptr;
    out.regionlist = nullptr;
    FreeTriangulateIO(&in);
    FreeTriangulateIO(&out);
    return result;
}

} // namespace Tessaly
