#include "PatternEditor/LineSpline.h"

#include "PatternEditor/Line.h"
#include "PatternEditor/ParametricChalkPoint.h"

#include <cmath>

namespace Tessaly {

void ComputeSplineTangents(const std::vector<Vector2>& points, std::vector<Vector2>& chords,
                           std::vector<Vector2>& startTangents, std::vector<Vector2>& endTangents)
{
    chords.clear();
    startTangents.clear();
    endTangents.clear();
    const size_t n = points.size();
    if (n < 2)
        return;
    const size_t segments = n - 1;
    chords.resize(segments);
    for (size_t k = 0; k < segments; ++k)
        chords[k] = points[k + 1] - points[k];
    // r[k] = |D_k| / |D_k+1|, the last one 1.
    std::vector<float> ratio(segments, 1.0f);
    for (size_t k = 0; k + 1 < segments; ++k) {
        const double a = std::hypot(double(chords[k].x), double(chords[k].y));
        const double b = std::hypot(double(chords[k + 1].x), double(chords[k + 1].y));
        ratio[k] = b > 0.0 ? float(a / b) : 1.0f;
    }

    // Row k: lower T(k-1) + diagonal T(k) + upper T(k+1) = right.
    std::vector<float> lower(n, 0.0f), diagonal(n, 0.0f), upper(n, 0.0f);
    std::vector<Vector2> right(n);
    diagonal[0] = 2.0f;
    upper[0] = ratio[0];
    right[0] = 3.0f * chords[0];
    for (size_t k = 1; k + 1 < n; ++k) {
        const float r = ratio[k - 1];
        lower[k] = 1.0f;
        diagonal[k] = 2.0f * r * (1.0f + r);
        upper[k] = r * r * ratio[k];
        right[k] = 3.0f * (r * r * chords[k] + chords[k - 1]);
    }
    lower[n - 1] = 1.0f;
    diagonal[n - 1] = 2.0f * ratio[segments - 1];
    right[n - 1] = 3.0f * chords[segments - 1];

    std::vector<Vector2> tangents(n);
    for (size_t k = 0; k < n; ++k)
        tangents[k] = diagonal[k] != 0.0f ? right[k] / diagonal[k] : Vector2 {};
    std::vector<Vector2> next(n);
    for (int sweep = 0; sweep < 10; ++sweep) {
        for (size_t k = 0; k < n; ++k) {
            Vector2 sum = right[k];
            if (k > 0)
                sum -= lower[k] * tangents[k - 1];
            if (k + 1 < n)
                sum -= upper[k] * tangents[k + 1];
            next[k] = diagonal[k] != 0.0f ? sum / diagonal[k] : Vector2 {};
        }
        tangents.swap(next);
    }
    startTangents.assign(tangents.begin(), tangents.begin() + std::ptrdiff_t(segments));
    endTangents.resize(segments);
    for (size_t k = 0; k < segments; ++k)
        endTangents[k] = ratio[k] * tangents[k + 1];
}

Vector2 EvaluateSplineSegment(const Vector2& start, const Vector2& chord, const Vector2& startTangent,
                              const Vector2& endTangent, float s)
{
    const float h01 = s * s * (3.0f - 2.0f * s);
    const float h10 = s * (s - 1.0f) * (s - 1.0f);
    const float h11 = s * s * (s - 1.0f);
    return start + h01 * chord + h10 * startTangent + h11 * endTangent;
}

void Line::SampleCubicCurve(const std::vector<Vector2>& input)
{
    DeleteOwnedObjects();
    // Coincident neighbours would give a chord of length 0 and an undefined ratio: they count once.
    std::vector<Vector2> points;
    points.reserve(input.size());
    for (const Vector2& p : input)
        if (points.empty() || !(Length(p - points.back()) <= 0.0f))
            points.push_back(p);
    if (points.size() < 2)
        return;

    const auto* chalk = dynamic_cast<const ParametricChalkPoint*>(startPoint);
    auto makeSample = [chalk](const Vector2& at) -> Point* {
        if (chalk)
            return new ParametricChalkPoint(chalk->owner, at, -1, nullptr, false, 2);
        return new Point(at, false, 0);
    };

    std::vector<Vector2> chords, startTangents, endTangents;
    ComputeSplineTangents(points, chords, startTangents, endTangents);
    samples.push_back(makeSample(points[0]));
    for (size_t k = 0; k < chords.size(); ++k) {
        auto at = [&](float s) {
            return EvaluateSplineSegment(points[k], chords[k], startTangents[k], endTangents[k], s);
        };
        const int count = ComputeSampleCount(at(0.0f), at(1.0f / 3.0f), at(2.0f / 3.0f), at(1.0f));
        for (int j = 1; j < count; ++j)
            samples.push_back(makeSample(j + 1 == count ? points[k + 1] : at(float(j) / float(count - 1))));
    }
}

void Line::SetCurveThroughPoints(Point* start, Point* end, const std::vector<Vector2>& points, const Matrix3& transform,
                                 PointList* pointList)
{
    startPoint = start;
    endPoint = end;
    curvePoints.owns = false;
    curvePoints.clear();
    DeleteOwnedObjects();
    sampleParameters.clear();
    for (const Vector2& p : points) {
        Point* made = new Point(TransformPoint2D(transform, p), false, 2);
        curvePoints.push_back(made);
        if (pointList)
            pointList->push_back(made);
    }
    if (points.empty()) {
        SetType(Straight, true);
        return;
    }
    SetType(CubicCurve, true);
    UpdatePointIndices(false);
    if (pointList)
        return;
    RefreshOwnedCurvePoints();
    UpdateSamples();
}

void Line::InitFromImportRecord(const LineImportRecord& record, int startIndex, int endIndex,
                                const PointList& shapePoints, bool closed, bool lastRecord, int importGid)
{
    Reset();
    label = record.tag;
    label.gid = importGid;
    curveType = record.curveType;
    const int count = int(shapePoints.size());
    if (endIndex >= count)
        endIndex = 0;
    // Indices outside the shape's points leave the line with its label and type only.
    if (startIndex < 0 || startIndex >= count || endIndex < 0 || !shapePoints[size_t(startIndex)]
        || !shapePoints[size_t(endIndex)])
        return;
    auto setEnds = [&] {
        startPoint = shapePoints[size_t(startIndex)];
        endPoint = shapePoints[size_t(endIndex)];
        startPoint->pointKind = 0;
        endPoint->pointKind = 0;
    };
    auto newCurvePoint = [](const LineImportPoint& from, int32_t kind) {
        return new Point(from.position, false, kind, from.sizePositions);
    };
    switch (curveType) {
    case Straight:
        setEnds();
        break;
    case Quadratic:
        if (record.points.size() < 2)
            return;
        curvePoints.push_back(newCurvePoint(record.points[1], 1));
        setEnds();
        if (startIndex + 1 < count && shapePoints[size_t(startIndex) + 1])
            shapePoints[size_t(startIndex) + 1]->pointKind = 1;
        RefreshOwnedCurvePoints();
        break;
    case CubicCurve:
    case CubicBezier:
    case Arc: {
        setEnds();
        const size_t last = record.points.size();
        for (size_t i = 1; i < last; ++i) {
            if (!closed && lastRecord && i + 1 == last)
                continue;
            curvePoints.push_back(newCurvePoint(record.points[i], curveType));
        }
        const int added = int(curvePoints.size());
        for (int i = 1; i <= added && startIndex + i < count; ++i)
            if (Point* p = shapePoints[size_t(startIndex + i)])
                p->pointKind = curveType;
        UpdatePointIndices(false);
        RefreshOwnedCurvePoints();
        break;
    }
    default:
        break;
    }
}

} // namespace Tessaly
