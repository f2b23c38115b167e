#include "PatternEditor/LineListQueries.h"

#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Point.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Tessaly {

namespace {

constexpr const char* kLineListSource = "Source/PatternEditor/LineList";

float chainParameter(const Line* line, float t)
{
    if (!line)
        return 0.0f;
    if (t == 0.0f)
        return line->startParameter;
    if (t == 1.0f)
        return line->endParameter;
    return (1.0f - t) * line->startParameter + t * line->endParameter;
}

bool validIndex(const LineList& lines, int32_t index)
{
    return index >= 0 && size_t(index) < lines.size() && lines[size_t(index)];
}

} // namespace

float GetTotalLength(const LineList& lines, const Matrix3& transform)
{
    float total = 0.0f;
    for (const Line* line : lines)
        if (line && line->startPoint && line->endPoint)
            total += line->GetLength(transform);
    return total;
}

void FindClosestParameter(const LineList& lines, const std::vector<Line*>& candidateLines,
                          const std::vector<float>& candidateParameters, const Line* line, float& t, float threshold,
                          bool endsFirst)
{
    if (!line)
        return;
    const float here = chainParameter(line, t);
    float best = FLT_MAX;
    float bestTarget = t;
    const auto test = [&](float target) {
        const float distance
            = std::fabs(ParameterDifference(lines, chainParameter(line, target), here)) * lines.outlineLength;
        if (distance < best) {
            best = distance;
            bestTarget = target;
        }
    };
    const auto testEnds = [&] {
        test(0.0f);
        test(1.0f);
    };
    const auto testCandidates = [&] {
        const size_t count = std::min(candidateLines.size(), candidateParameters.size());
        for (size_t i = 0; i < count; ++i)
            if (candidateLines[i] == line)
                test(candidateParameters[i]);
    };
    if (endsFirst)
        testEnds();
    else
        testCandidates();
    if (best < threshold) {
        t = bestTarget;
        return;
    }
    if (endsFirst)
        testCandidates();
    else
        testEnds();
    if (best < threshold)
        t = bestTarget;
}

namespace {

// The vertices one line adds to the outline polygon.
template<typename Emit> void emitLineVertices(const Line& line, Emit sink)
{
    const bool sampledCurve = line.curveType != Line::Straight && !line.samples.empty();
    if (sampledCurve) {
        for (size_t i = 0; i + 1 < line.samples.size(); ++i)
            if (line.samples[i])
                sink(line.samples[i]->position);
    } else if (line.startPoint) {
        sink(line.startPoint->position);
    }
}

template<typename Emit> void emitOutline(const LineList& lines, Emit sink)
{
    for (const Line* line : lines)
        if (line)
            emitLineVertices(*line, sink);
    if (!lines.IsClosed() && !lines.empty() && lines.back() && lines.back()->endPoint)
        sink(lines.back()->endPoint->position);
}

} // namespace

uint32_t CountOutlineVertices(const LineList& lines)
{
    uint32_t count = 0;
    emitOutline(lines, [&](const Vector2&) { ++count; });
    return count;
}

void FillOutlinePolygon(const LineList& lines, std::vector<QPointF>& out)
{
    emitOutline(lines, [&](const Vector2& p) { out.emplace_back(p.x, p.y); });
}

void SetToSelectedOf(LineList& target, const LineList& source)
{
    target.clear();
    target.owns = false;
    for (Line* line : source)
        if (line && line->IsSelected())
            target.push_back(line);
}

float ParameterDifference(const LineList& lines, float a, float b)
{
    float d = b - a;
    if (lines.IsClosed() && std::fabs(d) >= 0.5f)
        d = d > 0.0f ? d - 1.0f : d + 1.0f;
    return d;
}

float LengthBetween(const LineList& lines, const Line* first, float firstT, const Line* second, float secondT)
{
    return ParameterDifference(lines, chainParameter(first, firstT), chainParameter(second, secondT))
        * lines.outlineLength;
}

Line* GetPreviousLine(const LineList& lines, int32_t index)
{
    if (lines.size() == 1 || index < 0 || size_t(index) >= lines.size())
        return nullptr;
    if (index > 0)
        return lines[size_t(index) - 1];
    return lines.IsClosed() ? lines.back() : nullptr;
}

Line* GetNextLine(const LineList& lines, int32_t index)
{
    if (lines.size() == 1 || index < 0 || size_t(index) >= lines.size())
        return nullptr;
    if (size_t(index) + 1 < lines.size())
        return lines[size_t(index) + 1];
    return lines.IsClosed() ? lines.front() : nullptr;
}

int32_t IndexOfLineStartingAt(const LineList& lines, const Point* point)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] && lines[i]->startPoint == point)
            return int32_t(i);
    return -1;
}

bool ContainsLine(const LineList& lines, const Point* start, const Point* end)
{
    for (const Line* line : lines)
        if (line && line->startPoint == start && line->endPoint == end)
            return true;
    return false;
}

bool IsNoneSelected(const LineList& lines)
{
    for (const Line* line : lines)
        if (line && line->IsSelected())
            return false;
    return true;
}

void CollectSelected(const LineList& lines, std::vector<Line*>& out)
{
    for (Line* line : lines)
        if (line && line->IsSelected())
            out.push_back(line);
}

void CollectFixedPoints(LineList& lines, std::set<Point*>& out)
{
    lines.UpdateLineIndices();
    const auto unselected = [](const Line* line) {
        return !line || !line->IsSelected();
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        Line* line = lines[i];
        if (!line || line->IsSelected())
            continue;
        if (line->startPoint && unselected(GetPreviousLine(lines, int32_t(i))) && !line->startPoint->IsSelected())
            out.insert(line->startPoint);
        if (line->endPoint && unselected(GetNextLine(lines, int32_t(i))) && !line->endPoint->IsSelected())
            out.insert(line->endPoint);
    }
}

bool FindMeshPoint(const LineList& lines, uint32_t meshIndex, int32_t& lineIndex, int32_t& position)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i])
            continue;
        const std::vector<uint32_t>& entries = lines[i]->meshPointIndices;
        for (size_t k = 0; k < entries.size(); ++k)
            if (entries[k] == meshIndex) {
                lineIndex = int32_t(i);
                position = int32_t(k);
                return true;
            }
    }
    return false;
}

bool GetPreviousMeshPoint(const LineList& lines, uint32_t meshIndex, uint32_t& out)
{
    int32_t b = 0;
    int32_t c = 0;
    if (!FindMeshPoint(lines, meshIndex, b, c))
        return false;
    if (c > 0) {
        out = lines[size_t(b)]->meshPointIndices[size_t(c) - 1];
        return true;
    }
    // The line before, whether or not the chain is closed; its last entry is the shared joint.
    const int32_t previous = b > 0 ? b - 1 : int32_t(lines.size()) - 1;
    if (!validIndex(lines, previous))
        return false;
    const std::vector<uint32_t>& entries = lines[size_t(previous)]->meshPointIndices;
    int32_t k = int32_t(entries.size()) - 2;
    if (k < 0)
        return false;
    if (k > 0 && entries[size_t(k) - 1] == entries[size_t(k)])
        --k;
    out = entries[size_t(k)];
    return true;
}

bool GetNextMeshPoint(const LineList& lines, uint32_t meshIndex, uint32_t& out)
{
    int32_t b = 0;
    int32_t c = 0;
    if (!FindMeshPoint(lines, meshIndex, b, c))
        return false;
    const std::vector<uint32_t>& own = lines[size_t(b)]->meshPointIndices;
    if (size_t(c) + 1 < own.size()) {
        out = own[size_t(c) + 1];
        return true;
    }
    const int32_t next = size_t(b) + 1 < lines.size() ? b + 1 : 0;
    if (!validIndex(lines, next))
        return false;
    const std::vector<uint32_t>& entries = lines[size_t(next)]->meshPointIndices;
    size_t k = 1;
    if (entries.size() >= 3 && entries[1] == entries[2])
        k = 2;
    if (k >= entries.size())
        return false;
    out = entries[k];
    return true;
}

Vector3& GetMeshTangent(const LineList& lines, Vector3& out, int32_t lineIndex, int32_t position,
                        const std::vector<Vector3>& meshPositions)
{
    out = { 1.0f, 0.0f, 0.0f };
    const int32_t count = int32_t(lines.size());
    if (!validIndex(lines, lineIndex)) {
        ktAssert(false, kLineListSource, 687);
        return out;
    }
    const auto enough = [&](int32_t index) {
        return validIndex(lines, index) && lines[size_t(index)]->meshPointIndices.size() >= 2;
    };
    const bool own = enough(lineIndex);
    ktAssert(own, kLineListSource, 687);
    ktAssert(enough((count + lineIndex - 1) % count), kLineListSource, 688);
    ktAssert(enough((lineIndex + 1) % count), kLineListSource, 689);
    if (!own)
        return out;
    const std::vector<uint32_t>& e = lines[size_t(lineIndex)]->meshPointIndices;
    const int32_t last = int32_t(e.size()) - 1;
    if (position < 0 || position > last)
        return out;
    const size_t from = position == 0 ? size_t(0) : size_t(position) - 1;
    const size_t to = position == last ? size_t(last) : size_t(position) + 1;
    if (e[from] >= meshPositions.size() || e[to] >= meshPositions.size())
        return out;
    const Vector3& a = meshPositions[e[from]];
    const Vector3& b = meshPositions[e[to]];
    out = { b.x - a.x, b.y - a.y, b.z - a.z };
    Normalize3(out);
    return out;
}

bool IsNextMeshPointUnflagged(const LineList& lines, int32_t lineIndex, int32_t position)
{
    if (!validIndex(lines, lineIndex) || position < 0)
        return false;
    const std::vector<bool>& flags = lines[size_t(lineIndex)]->meshPointFlags;
    return size_t(position) + 1 < flags.size() && !flags[size_t(position) + 1];
}

} // namespace Tessaly
