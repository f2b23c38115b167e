#include "PatternEditor/LineList.h"

#include <algorithm>
#include <cfloat>

namespace Tessaly {

bool LineList::IsClosed() const
{
    if (empty() || !front() || !back())
        return false;
    return front()->startPoint == back()->endPoint;
}

int32_t LineList::IndexOf(const Line* line) const
{
    for (size_t i = 0; i < size(); ++i) {
        if ((*this)[i] == line)
            return int32_t(i);
    }
    return -1;
}

Line* LineList::FindLineByEndPoint(const Point* point) const
{
    for (Line* line : *this) {
        if (line && line->endPoint == point)
            return line;
    }
    return nullptr;
}

Line* LineList::FindLineByStartPoint(const Point* point) const
{
    for (Line* line : *this) {
        if (line && line->startPoint == point)
            return line;
    }
    return nullptr;
}

Line* LineList::FindNearestLine(const Vector2& at, Vector2& nearest, float& t) const
{
    Line* best = nullptr;
    float bestDistance = FLT_MAX;
    for (Line* line : *this) {
        if (!line || !line->startPoint || !line->endPoint)
            continue;
        Vector2 point;
        float parameter = 0.0f;
        line->FindNearestPoint(at, point, parameter);
        const float distance = Length(point - at);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = line;
            nearest = point;
            t = parameter;
        }
    }
    return best;
}

Line* LineList::FindNearestCurvedLine(const Vector2& at) const
{
    Line* best = nullptr;
    float bestDistance = FLT_MAX;
    for (Line* line : *this) {
        if (!line || line->curveType == Line::Straight)
            continue;
        for (const Point* point : line->curvePoints) {
            if (!point)
                continue;
            const float distance = Length(point->position - at);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = line;
            }
        }
    }
    return best;
}

Line* LineList::FindLineAtParameter(float u, float& local) const
{
    u = std::clamp(u, 0.0f, 1.0f);
    Line* found = nullptr;
    for (Line* line : *this) {
        if (line && line->startParameter <= u && u <= line->endParameter) {
            found = line;
            break;
        }
    }
    if (!found) {
        local = 0.0f;
        return empty() ? nullptr : back();
    }
    local = found->ToLocalParameter(u);
    return found;
}

void LineList::UpdateParameters(const Matrix3& transform)
{
    std::vector<float> lengths;
    lengths.reserve(size());
    float total = 0.0f;
    for (const Line* line : *this) {
        const float length = line && line->startPoint && line->endPoint ? line->GetLength(transform) : 0.0f;
        lengths.push_back(length);
        total += length;
    }
    outlineLength = total;
    float sum = 0.0f;
    for (size_t i = 0; i < size(); ++i) {
        Line* line = (*this)[i];
        if (!line)
            continue;
        // A chain of no length is spread evenly instead of dividing by zero.
        line->startParameter = total > 0.0f ? sum / total : float(i) / float(size());
        sum += lengths[i];
        line->endParameter = total > 0.0f ? sum / total : float(i + 1) / float(size());
    }
    if (!empty() && back())
        back()->endParameter = 1.0f;
}

void LineList::UpdateSamples()
{
    for (Line* line : *this)
        if (line)
            line->UpdateSamples();
}

void LineList::UpdateLineIndices()
{
    for (size_t i = 0; i < size(); ++i)
        if ((*this)[i])
            (*this)[i]->lineIndex = int32_t(i);
}

void LineList::ClearVirtualSeamData()
{
    for (Line* line : *this) {
        if (!line)
            continue;
        line->virtualSeamParams.clear();
        // The sewing build owns the pairs.
        line->seamPointReferences.clear();
    }
}

bool LineList::FindShortLine(int32_t& index) const
{
    if (size() == 1 && IsClosed() && front()->curveType != Line::Straight)
        return false;
    for (size_t i = 0; i < size(); ++i) {
        const Line* line = (*this)[i];
        if (!line || !line->startPoint || !line->endPoint)
            continue;
        if (Length(line->endPoint->position - line->startPoint->position) < 0.1f) {
            index = int32_t(i);
            return true;
        }
    }
    return false;
}

} // namespace Tessaly
