// The mesh vertices that lie along a shape's outline lines, and straight runs of the outline.

#include "Common/KTMessage.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/Segment.h"
#include "PatternEditor/Shape2D.h"
#include "PatternEditor/UBP.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

namespace Tessaly {

namespace {

constexpr float kStraightRunBend = 20.0f;

// The outline's mesh vertices in order, each once, as a ring.
std::vector<uint32_t> OutlineRing(const Shape2D& shape)
{
    std::vector<uint32_t> ring;
    for (const Line* line : shape.lines) {
        if (!line)
            continue;
        for (uint32_t v : line->meshPointIndices)
            if (ring.empty() || ring.back() != v)
                ring.push_back(v);
    }
    if (ring.size() > 1 && ring.front() == ring.back())
        ring.pop_back();
    return ring;
}

// 180 minus the angle at v between its neighbours, in degrees; 180 when unknown.
float BendAt(const Pattern& pattern, uint32_t previous, uint32_t vertex, uint32_t next, bool use3D)
{
    double a[3] = {};
    double b[3] = {};
    if (use3D) {
        const auto& p = pattern.Mesh3D::positions;
        if (std::max({ previous, vertex, next }) >= p.size())
            return 180.0f;
        a[0] = p[previous].x - p[vertex].x, a[1] = p[previous].y - p[vertex].y, a[2] = p[previous].z - p[vertex].z;
        b[0] = p[next].x - p[vertex].x, b[1] = p[next].y - p[vertex].y, b[2] = p[next].z - p[vertex].z;
    } else {
        const auto& p = pattern.Mesh2D::positions;
        if (std::max({ previous, vertex, next }) >= p.size())
            return 180.0f;
        a[0] = p[previous].x - p[vertex].x, a[1] = p[previous].y - p[vertex].y;
        b[0] = p[next].x - p[vertex].x, b[1] = p[next].y - p[vertex].y;
    }
    const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    if (la < 1e-5 || lb < 1e-5)
        return 180.0f;
    const double c = std::clamp((a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (la * lb), -1.0, 1.0);
    return float(180.0 - std::acos(c) * 180.0 / std::numbers::pi);
}

} // namespace

void Shape2D::ClearLineMeshPoints()
{
    for (Line* line : lines) {
        if (!line)
            continue;
        line->meshPointIndices.clear();
        line->meshPointFlags.clear();
        line->springIndices.clear();
    }
}

void Shape2D::MapSegmentMeshPointsToLines(bool useAlternativeRange)
{
    if (lines.empty())
        return;
    const size_t count = segments.size();
    size_t s = 0;
    for (Line* line : lines) {
        if (!line)
            continue;
        line->meshPointIndices.clear();
        line->meshPointFlags.clear();
        const size_t first = s;
        const float lineStart = useAlternativeRange ? line->alternativeStartParameter : line->startParameter;
        const float lineEnd = useAlternativeRange ? line->alternativeEndParameter : line->endParameter;
        while (s < count) {
            const Segment* segment = segments[s];
            if (!segment)
                break;
            float a = segment->startParam;
            float b = segment->endParam;
            if (useAlternativeRange) {
                a = segment->GetFirstPointParam();
                b = segment->GetLastPointParam();
            }
            const float lo = std::min(a, b);
            const float hi = std::max(a, b);
            KT_ASSERT(lo < hi);
            if (!(lo >= lineStart && hi <= lineEnd)) {
                KT_ASSERT(first < s);
                break;
            }
            if (segment->mark == 0) {
                const bool previousMarked = s != first && segments[s - 1] && segments[s - 1]->mark != 0;
                const bool previousFree = s != first && segments[s - 1] && segments[s - 1]->mark == 0;
                for (size_t k = 0; k < segment->meshPointIndices.size(); ++k) {
                    const int32_t vertex = segment->meshPointIndices[k];
                    if (k == 0 && previousFree)
                        continue;
                    if (vertex < 0)
                        continue;
                    line->meshPointIndices.push_back(uint32_t(vertex));
                    line->meshPointFlags.push_back(!(k == 0 && previousMarked));
                }
            }
            ++s;
        }
        if (s >= count)
            s = first;
    }
}

void Shape2D::CollectStraightOutlineRun(uint32_t vertex, std::set<uint32_t>& out, bool use3D)
{
    out.insert(vertex);
    const Pattern* pattern = GetPattern();
    const std::vector<uint32_t> ring = OutlineRing(*this);
    const size_t n = ring.size();
    if (!pattern || n < 3)
        return;
    auto bend = [&](size_t i) {
        return BendAt(*pattern, ring[(i + n - 1) % n], ring[i], ring[(i + 1) % n], use3D);
    };
    const auto start = std::find(ring.begin(), ring.end(), vertex);
    if (start == ring.end())
        return;
    const size_t first = size_t(start - ring.begin());
    if (bend(first) > kStraightRunBend)
        return;
    std::vector<bool> added(n, false);
    added[first] = true;
    std::deque<size_t> queue { first };
    while (!queue.empty()) {
        const size_t i = queue.front();
        queue.pop_front();
        for (size_t j : { (i + n - 1) % n, (i + 1) % n }) {
            if (added[j] || bend(j) > kStraightRunBend)
                continue;
            added[j] = true;
            out.insert(ring[j]);
            queue.push_back(j);
        }
    }
}

} // namespace Tessaly
