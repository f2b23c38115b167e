#include "PatternEditor/ParametricLine.h"

#include "Common/BinaryFile.h"
#include "Common/GarmentFileVersion.h"
#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "Geometry/GarmentRecordText.h"
#include "PatternEditor/LineList.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PatternList.h"
#include "PatternEditor/Shape2D.h"

#include <algorithm>
#include <cmath>

namespace Tessaly {

namespace {

constexpr const char* kSource = "ParametricLine";
// Text records carry their colour from this version on.
constexpr int kTextColourVersion = 13;

float Snapped(float t)
{
    if (std::fabs(t) < ParametricLine::kEndSnap)
        return 0.0f;
    if (std::fabs(t - 1.0f) < ParametricLine::kEndSnap)
        return 1.0f;
    return t;
}

// A fraction brought into 0..1 on a loop; exactly 1 stays 1.
float Wrapped(float x)
{
    if (x < 0.0f)
        x += 1.0f;
    else if (x > 1.0f)
        x -= 1.0f;
    return x;
}

float LineLengthSum(const LineList& lines, const Matrix3& transform)
{
    float total = 0.0f;
    for (const Line* line : lines)
        if (line)
            total += line->GetLength(transform);
    return total;
}

Line* LineAt(const LineList& lines, int32_t index)
{
    return index >= 0 && size_t(index) < lines.size() ? lines[size_t(index)] : nullptr;
}

} // namespace

void ParametricLine::Select()
{
    Element::Select();
    selectedPart = 3;
}

void ParametricLine::Deselect()
{
    Element::Deselect();
    selectedPart = 0;
}

void ParametricLine::ResetLineFields()
{
    shape = nullptr;
    startLine = nullptr;
    endLine = nullptr;
    color[0] = 184.0f / 255.0f;
    color[1] = 38.0f / 255.0f;
    color[2] = 71.0f / 255.0f;
    selectedPart = 0;
    fullLoop = true;
    altStartFraction = 0.0f;
    altEndFraction = 0.0f;
}

void ParametricLine::Init(Shape2D* onShape, Line* start, Line* end, float startT, float endT, bool runsForward)
{
    ResetLineFields();
    Set(onShape, start, end, startT, endT, runsForward);
}

void ParametricLine::Set(Shape2D* onShape, Line* start, Line* end, float startT, float endT, bool runsForward)
{
    shape = onShape;
    startLine = start;
    endLine = end;
    startParameter = startT;
    endParameter = endT;
    forward = runsForward;
    Normalize();
}

void ParametricLine::Normalize()
{
    if (!shape)
        return;
    startParameter = Snapped(startParameter);
    endParameter = Snapped(endParameter);
    const LineList& outline = shape->lines;
    const int32_t count = int32_t(outline.size());
    if (count == 0)
        return;
    const bool closed = outline.IsClosed();
    const auto next = [&](int32_t i) { return outline[size_t((i + 1) % count)]; };
    const auto previous = [&](int32_t i) { return outline[size_t((i + count - 1) % count)]; };

    // A line that is not on the outline has no neighbours to move to.
    const int32_t start = outline.IndexOf(startLine);
    if (start >= 0) {
        if (startParameter == 1.0f && forward && (closed || start != count - 1)) {
            startLine = next(start);
            startParameter = 0.0f;
        } else if (startParameter == 0.0f && !forward && (closed || start != 0)) {
            startLine = previous(start);
            startParameter = 1.0f;
        }
    }
    const int32_t end = outline.IndexOf(endLine);
    if (end >= 0) {
        if (endParameter == 0.0f && forward && (closed || end != 0)) {
            endLine = previous(end);
            endParameter = 1.0f;
        } else if (endParameter == 1.0f && !forward && (closed || end != count - 1)) {
            endLine = next(end);
            endParameter = 0.0f;
        }
    }
}

void ParametricLine::SetEnd(Line* line, float parameter)
{
    if (!fullLoop && line && endLine) {
        const Vector2 now = endLine->GetPointAtParameter(endParameter);
        const Vector2 then = line->GetPointAtParameter(parameter);
        if (now.x != then.x || now.y != then.y)
            fullLoop = true;
    }
    endLine = line;
    endParameter = parameter;
    Normalize();
}

void ParametricLine::ShiftEnds(bool moveStart, bool moveEnd, float delta)
{
    if (!shape || !startLine || !endLine)
        return;
    const bool closed = IsOutlineClosed();
    const auto shifted = [&](float fraction) {
        float value = fraction + delta;
        if (value >= 1.0f)
            value = closed ? value - 1.0f : 1.0f;
        else if (value < 0.0f)
            value = closed ? value + 1.0f : 0.0f;
        return value;
    };
    if (moveStart) {
        float t = 0.0f;
        if (Line* line = shape->lines.FindLineAtParameter(shifted(GetStartFraction()), t)) {
            startLine = line;
            startParameter = t;
        }
    }
    if (moveEnd) {
        float t = 0.0f;
        if (Line* line = shape->lines.FindLineAtParameter(shifted(GetEndFraction()), t)) {
            endLine = line;
            endParameter = t;
        }
    }
    Normalize();
}

void ParametricLine::SetAltStartFraction(float x)
{
    if (IsOutlineClosed() && forward && x == 1.0f)
        x = 0.0f;
    else if (IsOutlineClosed() && !forward && x == 0.0f)
        x = 1.0f;
    altStartFraction = x;
}

void ParametricLine::SetAltEndFraction(float x)
{
    if (IsOutlineClosed() && forward && x == 0.0f)
        x = 1.0f;
    else if (IsOutlineClosed() && !forward && x == 1.0f)
        x = 0.0f;
    altEndFraction = x;
}

// ---- measures ----

float ParametricLine::GetStartFraction(bool alt) const
{
    if (alt)
        return altStartFraction;
    return startLine ? startLine->ToRangeParameter(startParameter) : 0.0f;
}

float ParametricLine::GetEndFraction(bool alt) const
{
    if (alt)
        return altEndFraction;
    return endLine ? endLine->ToRangeParameter(endParameter) : 0.0f;
}

bool ParametricLine::IsOutlineClosed() const
{
    return shape && shape->lines.IsClosed();
}

float ParametricLine::OutlineLength(bool alt) const
{
    if (!shape)
        return 0.0f;
    return alt ? shape->alternativeOutlineLength : shape->lines.outlineLength;
}

bool ParametricLine::AreEndsCoincident(bool alt) const
{
    const float s = GetStartFraction(alt);
    const float e = GetEndFraction(alt);
    if (s == e)
        return true;
    return IsOutlineClosed() && ((s == 0.0f && e == 1.0f) || (s == 1.0f && e == 0.0f));
}

bool ParametricLine::IsValid(bool alt) const
{
    if (!shape || !shape->GetPattern() || !startLine || !endLine)
        return false;
    const float s = GetStartFraction(alt);
    const float e = GetEndFraction(alt);
    if (!IsOutlineClosed())
        return s != e;
    return fullLoop || !AreEndsCoincident(alt);
}

bool ParametricLine::IsFullLoop(bool alt) const
{
    return IsOutlineClosed() && startLine && endLine && fullLoop && AreEndsCoincident(alt);
}

float CircularSpan(float a, float b, bool forward)
{
    float d = forward ? b - a : a - b;
    if (d < 0.0f)
        d += 1.0f;
    ktAssert(d >= 0.0f && d <= 1.0f, kSource, 130);
    return d;
}

float ParametricLine::GetParameterSpan(bool alt) const
{
    if (!IsValid(alt))
        return 0.0f;
    if (IsFullLoop(alt))
        return 1.0f;
    return CircularSpan(GetStartFraction(alt), GetEndFraction(alt), forward);
}

float ParametricLine::GetLength(bool alt) const
{
    return shape ? GetParameterSpan(alt) * OutlineLength(alt) : 0.0f;
}

float ParametricLine::OutlineFractionAt(float t, bool alt) const
{
    if (std::fabs(t) < kEndSnap)
        return GetStartFraction(alt);
    if (std::fabs(t - 1.0f) < kEndSnap)
        return GetEndFraction(alt);
    const float b = GetParameterSpan(alt) * t;
    const float s = GetStartFraction(alt);
    return Wrapped(forward ? s + b : s - b);
}

float ParametricLine::FractionAlong(float x) const
{
    const float s = GetStartFraction();
    const float e = GetEndFraction();
    float a = forward ? e - s : s - e;
    float offset = forward ? x - s : s - x;
    if (a < 0.0f)
        a += 1.0f;
    if (a == 0.0f)
        a = 1.0f;
    if (offset < 0.0f)
        offset += 1.0f;
    return std::clamp(offset / a, 0.0f, 1.0f);
}

bool ParametricLine::ContainsFraction(float x, bool inclusive, bool alt) const
{
    if (IsFullLoop(alt))
        return true;
    const float s = GetStartFraction(alt);
    const float e = GetEndFraction(alt);
    // The stretch in outline order runs from lo to hi, passing fraction 0 when lo > hi.
    const float lo = forward ? s : e;
    const float hi = forward ? e : s;
    const auto test = [&](float v) {
        if (inclusive)
            return lo > hi ? (v >= lo || v <= hi) : (lo <= v && v <= hi);
        return lo > hi ? (v > lo || v < hi) : (lo < v && v < hi);
    };
    if (test(x))
        return true;
    if (!inclusive || !IsOutlineClosed())
        return false;
    if (x == 0.0f)
        return test(1.0f);
    if (x == 1.0f)
        return test(0.0f);
    return false;
}

Line* ParametricLine::PointAtDistanceFromStart(float d, float& parameter) const
{
    parameter = 0.0f;
    if (!shape)
        return nullptr;
    const float total = LineLengthSum(shape->lines, shape->GetWorldMatrix());
    if (total <= 0.0f)
        return nullptr;
    const float s = GetStartFraction();
    float x = std::fmod(forward ? s + d / total : s - d / total, 1.0f);
    if (x < 0.0f)
        x += 1.0f;
    return shape->lines.FindLineAtParameter(x, parameter);
}

Line* ParametricLine::PointAtDistanceFromEnd(float d, float& parameter) const
{
    parameter = 0.0f;
    if (!shape)
        return nullptr;
    const float total = LineLengthSum(shape->lines, shape->GetWorldMatrix());
    if (total <= 0.0f)
        return nullptr;
    const float e = GetEndFraction();
    float x = std::fmod(forward ? e - d / total : e + d / total, 1.0f);
    if (x < 0.0f)
        x += 1.0f;
    return shape->lines.FindLineAtParameter(x, parameter);
}

Vector2 ParametricLine::GetStartPoint() const
{
    return startLine ? startLine->GetPointAtParameter(startParameter) : Vector2 {};
}

Vector2 ParametricLine::GetEndPoint() const
{
    return endLine ? endLine->GetPointAtParameter(endParameter) : Vector2 {};
}

Vector2 ParametricLine::GetStartWorldPoint() const
{
    return shape ? TransformPoint2D(shape->GetWorldMatrix(), GetStartPoint()) : GetStartPoint();
}

Vector2 ParametricLine::GetEndWorldPoint() const
{
    return shape ? TransformPoint2D(shape->GetWorldMatrix(), GetEndPoint()) : GetEndPoint();
}

int32_t ParametricLine::PickPart(const Vector2& point, float pointFraction, float tolerance) const
{
    if (!shape || !startLine || !endLine)
        return 0;
    const auto near = [&](const Vector2& p) { return Length(p - point) < tolerance; };
    if (near(GetStartWorldPoint()))
        return 1;
    if (near(GetEndWorldPoint()))
        return 2;
    return ContainsFraction(pointFraction, true, false) ? 3 : 0;
}

bool ParametricLine::EndsInRectangle(const Vector2& minCorner, const Vector2& maxCorner) const
{
    if (!shape || !startLine || !endLine)
        return false;
    const auto inside = [&](const Vector2& p) {
        return p.x >= minCorner.x && p.x <= maxCorner.x && p.y >= minCorner.y && p.y <= maxCorner.y;
    };
    return inside(GetStartWorldPoint()) && inside(GetEndWorldPoint());
}

void ParametricLine::CollectEndFractionsOnLine(const Line* line, std::vector<float>& startFractions,
                                               std::vector<float>& endFractions) const
{
    if (!line)
        return;
    const bool holdsStart = startLine == line;
    const bool holdsEnd = endLine == line;
    if (!holdsStart && !holdsEnd)
        return;
    startFractions.push_back(holdsStart ? GetStartFraction() : -1.0f);
    endFractions.push_back(holdsEnd ? GetEndFraction() : -1.0f);
}

int32_t MeshSegmentAt(float t, const Line* line, bool alt)
{
    if (!line)
        return 0;
    const std::vector<float>& p = alt ? line->meshArcParameters : line->meshPointParameters;
    if (line->meshPointParameters.empty() || line->meshArcParameters.empty() || p.size() < 2 || t < p[0])
        return 0;
    const int32_t count = int32_t(p.size());
    for (int32_t i = 0; i + 1 < count; ++i)
        if (std::fabs(t - p[size_t(i)]) <= 1e-5f || (p[size_t(i)] < t && t < p[size_t(i) + 1]))
            return i;
    return count - 2;
}

float MeshSegmentFraction(int32_t i, const Line* line, float t, bool alt)
{
    if (!line || line->meshPointParameters.empty() || line->meshArcParameters.empty())
        return 0.0f;
    const std::vector<float>& p = alt ? line->meshArcParameters : line->meshPointParameters;
    if (i < 0 || size_t(i) + 1 >= p.size())
        return 0.0f;
    const float width = p[size_t(i) + 1] - p[size_t(i)];
    if (width < 0.001f)
        return 0.0f;
    float f = (t - p[size_t(i)]) / width;
    if (std::fabs(f) < 0.001f)
        f = 0.0f;
    if (std::fabs(f - 1.0f) < 0.001f || f > 1.0f)
        f = 1.0f;
    return f;
}

bool ParametricLine::Get3DEnds(Vector3& outStart, Vector3& outEnd, bool alt, const Pattern* pattern) const
{
    if (!pattern || !startLine || !endLine || startLine->meshPointIndices.empty() || endLine->meshPointIndices.empty())
        return false;
    const std::vector<Vector3>& positions = pattern->Mesh3D::positions;
    const auto pointOn = [&](const Line* line, float t, Vector3& out) {
        const std::vector<uint32_t>& v = line->meshPointIndices;
        if (v.size() == 1)
            return v[0] < positions.size() ? (out = positions[v[0]], true) : false;
        const int32_t i = std::min(MeshSegmentAt(t, line, alt), int32_t(v.size()) - 2);
        const float f = MeshSegmentFraction(i, line, t, alt);
        if (v[size_t(i)] >= positions.size() || v[size_t(i) + 1] >= positions.size())
            return false;
        out = positions[v[size_t(i)]] * (1.0f - f) + positions[v[size_t(i) + 1]] * f;
        return true;
    };
    return pointOn(startLine, startParameter, outStart) && pointOn(endLine, endParameter, outEnd);
}

void InvertLineSelection(const std::vector<ParametricLine*>& lines)
{
    for (ParametricLine* line : lines) {
        if (!line)
            continue;
        if (line->IsSelected())
            line->Deselect();
        else
            line->selectedPart = 3;
    }
}

// ---- copies ----

void ParametricLine::CopyOntoShapes(const std::vector<Shape2D*>& sourceShapes, const ParametricLine& source,
                                    const std::vector<Shape2D*>& targetShapes)
{
    ResetLineFields();
    const auto found = std::find(sourceShapes.begin(), sourceShapes.end(), source.shape);
    const size_t position = size_t(found - sourceShapes.begin());
    if (found == sourceShapes.end() || position >= targetShapes.size() || !targetShapes[position])
        return;
    for (Shape2D* s : sourceShapes)
        if (s)
            s->UpdateChildIndices();
    Shape2D* target = targetShapes[position];
    const int32_t startIndex = source.shape->lines.IndexOf(source.startLine);
    const int32_t endIndex = source.shape->lines.IndexOf(source.endLine);
    const int32_t count = int32_t(target->lines.size());
    ktAssert(startIndex < count && endIndex < count, kSource, 420);
    shape = target;
    startLine = LineAt(target->lines, startIndex);
    endLine = LineAt(target->lines, endIndex);
    startParameter = source.startParameter;
    endParameter = source.endParameter;
    forward = source.forward;
}

void ParametricLine::CopyOntoPatterns(const std::vector<Pattern*>& sourcePatterns, const ParametricLine& source,
                                      const std::vector<Pattern*>& targetPatterns)
{
    ResetLineFields();
    Shape2D* sourceShape = source.shape;
    Pattern* sourcePattern = sourceShape ? sourceShape->GetPattern() : nullptr;
    const auto found = std::find(sourcePatterns.begin(), sourcePatterns.end(), sourcePattern);
    const size_t position = size_t(found - sourcePatterns.begin());
    if (found == sourcePatterns.end() || position >= targetPatterns.size() || !targetPatterns[position])
        return;
    for (Pattern* p : sourcePatterns)
        if (p)
            p->UpdateChildIndices();
    Pattern* targetPattern = targetPatterns[position];
    Shape2D* target = targetPattern;
    if (static_cast<Shape2D*>(sourcePattern) != sourceShape) {
        const int32_t internal = sourceShape->GetInternalShapeIndex();
        if (internal < 0 || size_t(internal) >= targetPattern->internalShapes.size())
            return;
        target = targetPattern->internalShapes[size_t(internal)];
    }
    if (!target)
        return;
    const int32_t startIndex = sourceShape->lines.IndexOf(source.startLine);
    const int32_t endIndex = sourceShape->lines.IndexOf(source.endLine);
    const int32_t count = int32_t(target->lines.size());
    ktAssert(startIndex < count && endIndex < count, kSource, 450);
    shape = target;
    startLine = LineAt(target->lines, startIndex);
    endLine = LineAt(target->lines, endIndex);
    startParameter = source.startParameter;
    endParameter = source.endParameter;
    forward = source.forward;
}

ParametricLine* ParametricLine::CreateOnShape(const ParametricLine& source, const std::map<Line*, Line*>& lineMap,
                                              Shape2D* onShape, bool keepDirection)
{
    if (!onShape)
        return nullptr;
    const auto image = [&](Line* line) -> Line* {
        const auto it = lineMap.find(line);
        return it == lineMap.end() ? nullptr : it->second;
    };
    Line* start = image(source.startLine);
    Line* end = image(source.endLine);
    if (!start) {
        ktAssert(!end, kSource, 480);
        return nullptr;
    }
    ktAssert(end != nullptr, kSource, 484);
    if (!end)
        return nullptr;
    auto* line = new ParametricLine();
    if (keepDirection)
        line->Set(onShape, start, end, source.startParameter, source.endParameter, source.forward);
    else
        line->Set(onShape, start, end, 1.0f - source.startParameter, 1.0f - source.endParameter, !source.forward);
    return line;
}

// ---- the record ----

bool ParametricLine::WriteBinary(FILE* file) const
{
    Pattern* pattern = shape ? shape->GetPattern() : nullptr;
    if (!file || !pattern)
        return false;
    const bool internal = static_cast<Shape2D*>(pattern) != shape;
    const int32_t pathLength = internal ? 2 : 1;
    bool ok = WriteI32(file, pathLength);
    if (internal) {
        const int32_t internalIndex = shape->GetInternalShapeIndex();
        ktAssert(internalIndex >= 0, kSource, 520);
        ok = ok && internalIndex >= 0 && WriteI32(file, internalIndex);
    }
    const int32_t startIndex = shape->lines.IndexOf(startLine);
    const int32_t endIndex = shape->lines.IndexOf(endLine);
    // A line off its outline would be read back onto other lines: it is not written.
    return ok && startIndex >= 0 && endIndex >= 0 && WriteI32(file, pattern->indexInParent)
        && WriteValues(file, color) && WriteI32(file, startIndex) && WriteI32(file, endIndex)
        && WriteF32(file, startParameter) && WriteF32(file, endParameter) && WriteFlag(file, forward);
}

bool ParametricLine::ReadLineFields(FILE* file)
{
    float readColour[3];
    int32_t startIndex = 0;
    int32_t endIndex = 0;
    float startT = 0.0f;
    float endT = 0.0f;
    bool runsForward = true;
    if (!ReadValues(file, readColour) || !ReadI32(file, startIndex) || !ReadI32(file, endIndex)
        || !ReadF32(file, startT) || !ReadF32(file, endT) || !ReadFlag(file, runsForward))
        return false;
    Line* start = LineAt(shape->lines, startIndex);
    Line* end = LineAt(shape->lines, endIndex);
    if (!start || !end)
        return false;
    std::copy(readColour, readColour + 3, color);
    startLine = start;
    endLine = end;
    startParameter = startT;
    endParameter = endT;
    forward = runsForward;
    return true;
}

bool ParametricLine::Read(FILE* file, int version, const PatternList& patterns, int32_t patternIndexBase)
{
    ResetLineFields();
    if (!file)
        return false;
    const bool binary = version >= kFirstBinaryVersion;
    const auto readInt = [&](int32_t& value) { return binary ? ReadI32(file, value) : ReadTextInt(file, value); };
    int32_t pathLength = 0;
    if (!readInt(pathLength) || pathLength < 1 || pathLength > 2)
        return false;
    int32_t path[2] = { 0, 0 };
    for (int32_t i = 0; i < pathLength; ++i)
        if (!readInt(path[i]))
            return false;
    const int64_t patternPosition = int64_t(path[pathLength - 1]) + patternIndexBase;
    Pattern* pattern = patternPosition >= 0 && patternPosition < int64_t(patterns.size())
        ? patterns[size_t(patternPosition)]
        : nullptr;
    if (!pattern)
        return false;
    Shape2D* onShape = pattern;
    if (pathLength == 2) {
        if (path[0] < 0 || size_t(path[0]) >= pattern->internalShapes.size())
            return false;
        onShape = pattern->internalShapes[size_t(path[0])];
        if (!onShape)
            return false;
    }
    shape = onShape;
    pattern->UpdateChildIndices();
    if (binary) {
        if (ReadLineFields(file))
            return true;
        ResetLineFields();
        return false;
    }
    float readColour[3] = { color[0], color[1], color[2] };
    if (version >= kTextColourVersion)
        for (float& c : readColour)
            if (!ReadTextFloat(file, c)) {
                ResetLineFields();
                return false;
            }
    int32_t startIndex = 0;
    int32_t endIndex = 0;
    float startT = 0.0f;
    float endT = 0.0f;
    int32_t direction = 0;
    Line* start = nullptr;
    Line* end = nullptr;
    if (!ReadTextInt(file, startIndex) || !ReadTextInt(file, endIndex) || !ReadTextFloat(file, startT)
        || !ReadTextFloat(file, endT) || !ReadTextInt(file, direction)
        || !(start = LineAt(shape->lines, startIndex)) || !(end = LineAt(shape->lines, endIndex))) {
        ResetLineFields();
        return false;
    }
    std::copy(readColour, readColour + 3, color);
    startLine = start;
    endLine = end;
    startParameter = startT;
    endParameter = endT;
    forward = direction != 0;
    return true;
}

bool ParametricLine::ReadOnShape(FILE* file, int /*version*/, Shape2D* onShape)
{
    ResetLineFields();
    if (!file || !onShape)
        return false;
    int32_t pathLength = 0;
    if (!ReadI32(file, pathLength) || pathLength < 1 || pathLength > 2)
        return false;
    for (int32_t i = 0; i < pathLength; ++i) {
        int32_t skipped = 0;
        if (!ReadI32(file, skipped))
            return false;
    }
    shape = onShape;
    onShape->UpdateChildIndices();
    if (ReadLineFields(file))
        return true;
    ResetLineFields();
    return false;
}

} // namespace Tessaly
