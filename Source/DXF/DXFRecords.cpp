#include "DXF/DXFRecords.h"

#include "Common/OutlineThinning.h"
#include "Common/SmallGeometry.h"
#include "Common/VectorMath.h"
#include "DXF/GradeRuleTable.h"

#include <algorithm>
#include <cmath>

namespace Tessaly {

namespace {

float Distance(const Vector2& a, const Vector2& b)
{
    return Length(a - b);
}

DXFPolyline PlainCopy(const DXFPolyline& source)
{
    DXFPolyline copy = MakeDXFPolyline(source.points, IsPolylineClosed(source), source.layer, source.styleCode);
    return copy;
}

// The signed turn from direction a to direction b in (-180, 180].
float Turn(const Vector2& a, const Vector2& b)
{
    float angle = Angle2D(b) - Angle2D(a);
    while (angle > 180.0f)
        angle -= 360.0f;
    while (angle <= -180.0f)
        angle += 360.0f;
    return angle;
}

float DistanceToSegment(const Vector2& a, const Vector2& b, const Vector2& p)
{
    Vector2 foot;
    float t = 0.0f;
    ClosestPointOnSegment2D(foot, a, b, p, t);
    return Distance(foot, p);
}

} // namespace

// ---- polylines ----

DXFPolyline MakeDXFPolyline(std::vector<Vector2> points, bool closed, int32_t layer, int32_t styleCode)
{
    DXFPolyline polyline;
    polyline.kinds.assign(points.size(), DXFVertexPoint);
    polyline.points = std::move(points);
    polyline.closed = closed;
    polyline.layer = layer;
    polyline.styleCode = styleCode;
    return polyline;
}

bool IsPolylineClosed(const DXFPolyline& polyline)
{
    return polyline.points.size() >= 3
        && (polyline.closed || Distance(polyline.points.front(), polyline.points.back()) < kDXFEndTolerance);
}

float PolylinePerimeter(const std::vector<Vector2>& points)
{
    if (points.size() < 2)
        return 0.0f;
    float sum = 0.0f;
    for (size_t i = 1; i < points.size(); ++i)
        sum += Distance(points[i - 1], points[i]);
    return sum + Distance(points.back(), points.front());
}

void DXFPolylineBounds(const std::vector<Vector2>& points, Vector2& minimum, Vector2& maximum)
{
    minimum = {};
    maximum = {};
    if (points.empty())
        return;
    minimum = maximum = points.front();
    for (const Vector2& p : points) {
        minimum.x = std::min(minimum.x, p.x);
        minimum.y = std::min(minimum.y, p.y);
        maximum.x = std::max(maximum.x, p.x);
        maximum.y = std::max(maximum.y, p.y);
    }
}

void DXFPolyline::RemoveMarkedGradedPositions(const DXFMask& mask)
{
    if (gradedPositions.size() != mask.size())
        return;
    std::vector<std::vector<Vector2>> kept;
    for (size_t i = 0; i < mask.size(); ++i)
        if (!mask[i])
            kept.push_back(std::move(gradedPositions[i]));
    gradedPositions = std::move(kept);
}

void DXFPolyline::RemoveMarkedPoints(const DXFMask& mask)
{
    if (points.size() == mask.size()) {
        std::vector<Vector2> keptPoints;
        std::vector<int32_t> keptKinds;
        for (size_t i = 0; i < mask.size(); ++i) {
            if (mask[i])
                continue;
            keptPoints.push_back(points[i]);
            if (i < kinds.size())
                keptKinds.push_back(kinds[i]);
        }
        points = std::move(keptPoints);
        kinds = std::move(keptKinds);
    }
    RemoveMarkedGradedPositions(mask);
}

// ---- outline assembly ----

bool JoinTwoPolylines(DXFPolyline& a, DXFPolyline& b, std::vector<DXFPolyline>& out, bool& closedMade, int32_t layer,
                      int32_t styleCode)
{
    const auto& A = a.points;
    const auto& B = b.points;
    if (A.size() < 2 || B.size() < 2)
        return false;
    const Vector2 a0 = A.front(), an = A.back(), b0 = B.front(), bm = B.back();
    if (Distance(an, b0) < kDXFEndTolerance && Distance(a0, bm) < kDXFEndTolerance) {
        std::vector<Vector2> points = A;
        points.insert(points.end(), B.begin() + 1, B.end());
        out.push_back(MakeDXFPolyline(std::move(points), true, layer, styleCode));
        closedMade = true;
        return true;
    }
    if (Distance(a0, b0) < kDXFEndTolerance && Distance(an, bm) < kDXFEndTolerance) {
        std::vector<Vector2> points = A;
        points.insert(points.end(), B.rbegin() + 1, B.rend());
        out.push_back(MakeDXFPolyline(std::move(points), true, layer, styleCode));
        closedMade = true;
        return true;
    }
    std::vector<Vector2> joined;
    if (Distance(an, b0) < kDXFEndTolerance) {
        joined = A;
        joined.insert(joined.end(), B.begin() + 1, B.end());
    } else if (Distance(a0, b0) < kDXFEndTolerance) {
        joined.assign(A.rbegin(), A.rend());
        joined.insert(joined.end(), B.begin() + 1, B.end());
    } else if (Distance(an, bm) < kDXFEndTolerance) {
        joined = A;
        joined.insert(joined.end(), B.rbegin() + 1, B.rend());
    } else {
        return false;
    }
    b.points = std::move(joined);
    b.kinds.assign(b.points.size(), DXFVertexPoint);
    a.points.clear();
    a.kinds.clear();
    return true;
}

void JoinLayerPolylines(DXFBlock& block, std::vector<DXFPolyline>& list)
{
    const size_t n = list.size();
    if (n == 0)
        return;
    if (n == 1) {
        const DXFPolyline& first = list.front();
        if (first.points.size() < 2)
            return;
        DXFPolyline kept;
        kept.closed = first.closed;
        kept.layer = first.layer;
        kept.styleCode = first.styleCode;
        kept.points.push_back(first.points[0]);
        kept.kinds.push_back(first.kinds.empty() ? DXFVertexPoint : first.kinds[0]);
        size_t i = 1;
        for (; i < first.points.size(); ++i) {
            if (i != 1 && Distance(first.points[i], first.points[0]) < kDXFSamePoint)
                break;
            kept.points.push_back(first.points[i]);
            kept.kinds.push_back(i < first.kinds.size() ? first.kinds[i] : DXFVertexPoint);
        }
        if (first.points.size() - i > 2) {
            DXFPolyline tail;
            tail.layer = 8;
            tail.points.assign(first.points.begin() + long(i), first.points.end());
            for (size_t k = i; k < first.points.size(); ++k)
                tail.kinds.push_back(k < first.kinds.size() ? first.kinds[k] : DXFVertexPoint);
            block.internalPolylines.push_back(std::move(tail));
        }
        list.assign(1, std::move(kept));
        return;
    }
    std::vector<DXFPolyline> result;
    const int32_t layer = list.front().layer;
    const int32_t styleCode = list.front().styleCode;
    size_t c = 0;
    for (size_t step = 0; step < n; ++step) {
        const size_t d = (c + 1) % n;
        DXFPolyline& pc = list[c];
        DXFPolyline& pd = list[d];
        if (!IsPolylineClosed(pc) && !IsPolylineClosed(pd) && pc.points.size() >= 2 && pd.points.size() >= 2) {
            bool closedMade = false;
            if (!JoinTwoPolylines(pc, pd, result, closedMade, layer, styleCode))
                result.push_back(PlainCopy(pc));
            c = closedMade ? (d + 1) % n : d;
        } else {
            if (!pc.points.empty())
                result.push_back(PlainCopy(pc));
            c = d;
        }
        if (c == 0)
            break;
    }
    list = std::move(result);
}

void CloseLongestPolyline(std::vector<DXFPolyline>& list)
{
    DXFPolyline* longest = nullptr;
    float best = -1.0f;
    for (DXFPolyline& polyline : list) {
        if (IsPolylineClosed(polyline))
            return;
        const float perimeter = PolylinePerimeter(polyline.points);
        if (perimeter >= best) {
            best = perimeter;
            longest = &polyline;
        }
    }
    if (longest)
        longest->closed = true;
}

void MarkCurvePoints(std::vector<DXFPolyline>& list, const std::vector<Vector2>& curvePoints)
{
    if (curvePoints.empty())
        return;
    for (DXFPolyline& polyline : list) {
        polyline.kinds.resize(polyline.points.size(), DXFVertexPoint);
        for (size_t j = 1; j < polyline.points.size(); ++j)
            for (const Vector2& c : curvePoints)
                if (Distance(c, polyline.points[j]) < kDXFSamePoint) {
                    polyline.kinds[j] = DXFCurvePoint;
                    break;
                }
    }
}

void DXFBlock::AssembleLayers()
{
    JoinLayerPolylines(*this, sewPolylines);
    JoinLayerPolylines(*this, boundaryPolylines);
    CloseLongestPolyline(sewPolylines);
    CloseLongestPolyline(boundaryPolylines);
    MarkCurvePoints(boundaryPolylines, boundaryCurvePoints);
    MarkCurvePoints(internalPolylines, internalCurvePoints);
    MarkCurvePoints(cutoutPolylines, cutoutCurvePoints);
    MarkCurvePoints(sewPolylines, sewCurvePoints);
}

bool DXFBlock::ChooseOutline(bool swapOutline)
{
    if (sewPolylines.empty() && boundaryPolylines.empty())
        return false;
    DXFPolyline* sew = nullptr;
    float s = 0.0f;
    for (DXFPolyline& polyline : sewPolylines) {
        const float perimeter = PolylinePerimeter(polyline.points);
        if (!sew || perimeter >= s) {
            s = perimeter;
            sew = &polyline;
        }
    }
    DXFPolyline* boundary = nullptr;
    float b = 0.0f;
    for (DXFPolyline& polyline : boundaryPolylines) {
        if (!IsPolylineClosed(polyline))
            continue;
        const float perimeter = PolylinePerimeter(polyline.points);
        if (!boundary || perimeter >= b) {
            b = perimeter;
            boundary = &polyline;
        }
    }
    DXFPolyline* chosen = nullptr;
    if (s > 0.0f && b > 0.0f)
        chosen = swapOutline ? sew : boundary;
    else if (b > 0.0f)
        chosen = boundary;
    else if (s > 0.0f)
        chosen = sew;
    if (!chosen)
        return false;
    chosen->usedAsOutline = true;
    DXFPolyline copy = *chosen;
    if (copy.points.size() < 2)
        return false;
    outline = copy;
    auto removeUsed = [](std::vector<DXFPolyline>& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [](const DXFPolyline& p) { return p.usedAsOutline; }),
                   list.end());
    };
    if (copy.layer == 1)
        removeUsed(boundaryPolylines);
    else if (copy.layer == 14 || copy.layer == 84)
        removeUsed(sewPolylines);
    return true;
}

void DXFBlock::CollectInternalLines(bool ownFile)
{
    for (auto* list : { &sewPolylines, &boundaryPolylines, &internalPolylines, &cutoutPolylines, &otherPolylines })
        internalLines.insert(internalLines.end(), list->begin(), list->end());
    if (ownFile)
        internalLines.insert(internalLines.end(), grainLineSegments.begin(), grainLineSegments.end());
    for (const DXFCircle& circle : circles) {
        std::vector<Vector2> points;
        std::vector<int> kinds;
        MakeCirclePolygon(circle.centre, circle.radius, points, kinds);
        if (points.size() < 3)
            continue;
        DXFPolyline polygon = MakeDXFPolyline(std::move(points), true, 8, 1);
        polygon.kinds.assign(kinds.begin(), kinds.end());
        internalLines.push_back(std::move(polygon));
    }
    sewPolylines.clear();
    boundaryPolylines.clear();
    internalPolylines.clear();
    otherPolylines.clear();
    grainLineSegments.clear();
}

// A notch drawn as a short line: the end nearer the outline is the notch, pointing along the line.
void DXFBlock::PlaceNotchLines()
{
    const auto& p = outline.points;
    for (const DXFPolyline& line : notchLines) {
        if (line.points.size() < 2)
            continue;
        const Vector2 a = line.points[0], b = line.points[1];
        float da = 1e30f, db = 1e30f;
        for (size_t i = 0; i < p.size() && p.size() >= 2; ++i) {
            const Vector2& s0 = p[i];
            const Vector2& s1 = p[(i + 1) % p.size()];
            da = std::min(da, DistanceToSegment(s0, s1, a));
            db = std::min(db, DistanceToSegment(s0, s1, b));
        }
        const bool atA = da <= db;
        const Vector2 end = atA ? a : b;
        const Vector2 other = atA ? b : a;
        notches.push_back({ end, Angle2D(other - end) });
    }
    notchLines.clear();
}

bool DXFBlock::ValidateOutline()
{
    auto& p = outline.points;
    auto& k = outline.kinds;
    if (p.size() >= 2 && Distance(p.back(), p.front()) < kDXFSamePoint) {
        p.pop_back();
        if (k.size() > p.size())
            k.pop_back();
    }
    if (p.size() < 3 || std::find(k.begin(), k.end(), DXFVertexPoint) == k.end())
        return false;
    for (size_t i = 1; i + 1 < p.size(); ++i)
        if (Distance(p[i], p.back()) < kDXFEndTolerance)
            return false;
    if (p.size() != k.size() || k.size() < 3)
        return false;
    outlineBackup = outline;
    return true;
}

// ---- pieces ----

bool DXFPiece::AcceptsBlock(const DXFBlock& block) const
{
    if (block.sizeName.isEmpty())
        return true;
    for (const DXFBlock& own : blocks)
        if (!own.sizeName.isEmpty() && own.sizeName.compare(block.sizeName, Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

void DXFPiece::AddBlock(const DXFBlock& block)
{
    if (blocks.empty())
        name = block.pieceName;
    blocks.push_back(block);
}

bool DXFPiece::BlocksCorrespond() const
{
    if (sampleIndex < 0 || size_t(sampleIndex) >= blocks.size())
        return false;
    const DXFBlock& sample = blocks[size_t(sampleIndex)];
    for (const DXFBlock& block : blocks) {
        if (block.outline.points.size() != sample.outline.points.size()
            || block.internalLines.size() != sample.internalLines.size())
            return false;
        for (size_t i = 0; i < block.internalLines.size(); ++i)
            if (block.internalLines[i].points.size() != sample.internalLines[i].points.size())
                return false;
    }
    return true;
}

void DXFPiece::SelectSampleSize(const QString& sampleSizeName)
{
    if (blocks.size() <= 1 || sampleSizeName.isEmpty())
        return;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].sizeName.compare(sampleSizeName, Qt::CaseInsensitive) == 0) {
            sampleIndex = int32_t(i);
            break;
        }
    }
    graded = BlocksCorrespond();
    if (!graded)
        return;
    DXFBlock& sample = blocks[size_t(sampleIndex)];
    auto fill = [&](DXFPolyline& line, auto&& polylineOf) {
        line.gradedPositions.assign(line.points.size(), {});
        for (size_t j = 0; j < line.points.size(); ++j)
            for (DXFBlock& block : blocks)
                line.gradedPositions[j].push_back(polylineOf(block).points[j]);
    };
    fill(sample.outline, [](DXFBlock& block) -> DXFPolyline& { return block.outline; });
    for (size_t i = 0; i < sample.internalLines.size(); ++i)
        fill(sample.internalLines[i], [i](DXFBlock& block) -> DXFPolyline& { return block.internalLines[i]; });
}

void DXFPiece::PrepareBlocks(bool ownFile, bool swapOutline)
{
    for (DXFBlock& block : blocks)
        block.AssembleLayers();
    for (DXFBlock& block : blocks) {
        block.outline.valid = block.ChooseOutline(swapOutline);
        block.CollectInternalLines(ownFile);
        block.PlaceNotchLines();
    }
}

void DXFBlock::ApplyGradeRules(const GradeRuleTable& table, float scale)
{
    auto grade = [&](DXFPolyline& line) {
        line.gradedPositions.resize(line.points.size());
        if (table.sizes.isEmpty())
            return;
        for (size_t i = 0; i < line.points.size(); ++i) {
            const Vector2 point = line.points[i];
            for (const DXFGradeLabel& label : gradeLabels) {
                if (Distance(label.position, point) >= kDXFEndTolerance)
                    continue;
                const GradeRule* rule = table.FindRule(label.ruleNumber);
                if (!rule)
                    continue;
                for (const QString& size : table.sizes)
                    line.gradedPositions[i].push_back(point + rule->Delta(size) * scale);
                break;
            }
        }
    };
    grade(outline);
    for (DXFPolyline& line : internalLines)
        grade(line);
}

void DXFPiece::ApplyGradeRules(const GradeRuleTable& table, float scale)
{
    sampleIndex = 0;
    if (!blocks.empty())
        blocks.front().ApplyGradeRules(table, scale);
}

// ---- reduction across sizes ----

int32_t DXFPiece::ChooseBaseBlock() const
{
    if (!graded)
        return sampleIndex >= 0 ? sampleIndex : 0;
    if (blocks.size() == 1)
        return 0;
    int32_t best = 0;
    float bestPerimeter = -1.0f;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (!blocks[i].outline.valid)
            continue;
        const float perimeter = PolylinePerimeter(blocks[i].outline.points);
        if (perimeter >= bestPerimeter) {
            bestPerimeter = perimeter;
            best = int32_t(i);
        }
    }
    return best;
}

void DXFPiece::ThinVertexRuns(const std::vector<Vector2>& points, const std::vector<int32_t>& kinds, DXFMask& mask)
{
    mask.clear();
    const size_t n = points.size();
    std::vector<Vector2> run;
    auto kindAt = [&](size_t i) { return i < kinds.size() ? kinds[i] : DXFVertexPoint; };
    for (size_t i = 0; i < n; ++i) {
        if (kindAt(i) == DXFVertexPoint)
            run.push_back(points[i]);
        else
            run.clear();
        std::vector<bool> bits;
        if (kindAt(i) == DXFVertexPoint && kindAt((i + 1) % n) == DXFCurvePoint) {
            MarkThinnedPoints(run, bits, kDXFThinning);
            mask.insert(mask.end(), bits.begin(), bits.end());
            run.clear();
        } else if (kindAt(i) == DXFVertexPoint && i == n - 1) {
            run.push_back(points[0]);
            MarkThinnedPoints(run, bits, kDXFThinning);
            mask.insert(mask.end(), bits.begin(), bits.end() - 1);
            run.clear();
        } else if (kindAt(i) != DXFVertexPoint) {
            mask.push_back(false);
        }
    }
    // A run left open at the end of an open line gets no bits; keep one bit per point.
    mask.resize(n, false);
}

namespace {

struct VertexRecord
{
    Vector2 point;
    size_t index;
};

bool NextCornerTriple(const size_t in[3], size_t out[3], const std::vector<VertexRecord>& v, const DXFMask& mask,
                      bool foundByCoincidence)
{
    auto stays = [&](size_t i) { return !mask[v[i].index]; };
    if (!foundByCoincidence) {
        for (size_t k = in[0]; k-- > 1;) {
            if (stays(k)) {
                out[0] = k;
                out[1] = in[0];
                out[2] = in[2];
                return true;
            }
        }
    }
    out[0] = in[0];
    size_t c1 = in[2];
    while (c1 < v.size() && !stays(c1))
        ++c1;
    if (c1 >= v.size())
        return false;
    size_t c2 = c1 + 1;
    while (c2 < v.size() && !stays(c2))
        ++c2;
    if (c2 >= v.size())
        return false;
    out[1] = c1;
    out[2] = c2;
    return true;
}

} // namespace

std::vector<DXFPolyline> DXFPiece::ExtractSpikes(const std::vector<Vector2>& points, std::vector<int32_t>& kinds,
                                                 DXFMask& mask)
{
    const size_t n = points.size();
    mask.assign(n, false);
    kinds.resize(n, DXFVertexPoint);
    std::vector<VertexRecord> v;
    for (size_t i = 0; i < n; ++i)
        if (kinds[i] == DXFVertexPoint)
            v.push_back({ points[i], i });
    const size_t m = v.size();
    std::vector<DXFPolyline> result;
    if (m < 3)
        return result;
    size_t t[3] = { 0, 1, 2 };
    // Every step either moves on or removes points; the bound only guards against a pathological cycle.
    for (size_t guard = 0; t[0] + 1 < m && guard < 8 * m + 64; ++guard) {
        const size_t bIndex = v[t[0]].index, c1Index = v[t[1]].index, c2Index = v[t[2]].index;
        bool hit = false;
        bool coincidence = false;
        if (Distance(v[t[0]].point, v[t[2]].point) < kDXFEndTolerance) {
            for (size_t j = bIndex + 1; j <= c2Index && j < n; ++j)
                mask[j] = true;
            hit = coincidence = true;
        } else if (bIndex < c1Index && c1Index < c2Index) {
            for (size_t j = bIndex; j + 1 < c1Index && !hit; ++j) {
                for (size_t k = c1Index + 1; k < c2Index; ++k) {
                    if (DistanceToSegment(points[j], points[j + 1], points[k]) <= kDXFEndTolerance) {
                        hit = true;
                        break;
                    }
                }
            }
            if (hit)
                for (size_t j = bIndex + 1; j < c2Index; ++j)
                    mask[j] = true;
        }
        if (!hit) {
            t[0] = t[1];
            t[1] = t[2];
            t[2] = (t[2] + 1) % m;
            continue;
        }
        size_t next[3];
        if (!NextCornerTriple(t, next, v, mask, coincidence))
            break;
        std::copy(next, next + 3, t);
    }
    for (size_t j = 0; j + 1 < n; ++j)
        if (mask[j] && kinds[j] == DXFVertexPoint && kinds[j + 1] > 0)
            kinds[j + 1] = DXFVertexPoint;
    DXFPolyline current = MakeDXFPolyline({}, false, 8, 0);
    auto flush = [&]() {
        if (current.points.size() >= 2) {
            current.kinds.front() = DXFVertexPoint;
            current.kinds.back() = DXFVertexPoint;
            result.push_back(current);
        }
        current = MakeDXFPolyline({}, false, 8, 0);
    };
    bool first = true;
    size_t previous = 0;
    for (size_t j = 0; j < n; ++j) {
        if (!mask[j])
            continue;
        if (!first && j != previous + 1 && current.points.size() >= 2)
            flush();
        current.points.push_back(points[j]);
        current.kinds.push_back(kinds[j]);
        first = false;
        previous = j;
    }
    flush();
    return result;
}

void DXFPiece::ReduceOutline(int32_t base)
{
    if (base < 0 || size_t(base) >= blocks.size())
        return;
    std::vector<DXFBlock*> targets;
    for (size_t i = 0; i < blocks.size(); ++i)
        if (graded ? blocks[i].outline.valid : int32_t(i) == base)
            targets.push_back(&blocks[i]);
    DXFPolyline& baseOutline = blocks[size_t(base)].outline;
    DXFMask mask;
    ThinVertexRuns(baseOutline.points, baseOutline.kinds, mask);
    for (DXFBlock* block : targets)
        block->outline.RemoveMarkedPoints(mask);
    if (baseOutline.points.size() != baseOutline.kinds.size())
        return;
    std::vector<Vector2> points;
    std::vector<int32_t> kinds;
    ClassifyAndThinCurves(baseOutline.points, baseOutline.kinds, points, kinds, mask, true, kDXFThinning);
    baseOutline.points = points;
    baseOutline.kinds = kinds;
    baseOutline.RemoveMarkedGradedPositions(mask);
    for (DXFBlock* block : targets)
        if (&block->outline != &baseOutline)
            block->outline.RemoveMarkedPoints(mask);
    const std::vector<DXFPolyline> spikes = ExtractSpikes(baseOutline.points, baseOutline.kinds, mask);
    for (DXFBlock* block : targets) {
        block->outline.RemoveMarkedPoints(mask);
        block->internalPolylines.insert(block->internalPolylines.end(), spikes.begin(), spikes.end());
    }
    if (graded)
        for (DXFBlock& block : blocks)
            if (&block != &blocks[size_t(base)] && block.outline.valid
                && block.outline.kinds.size() == baseOutline.kinds.size())
                block.outline.kinds = baseOutline.kinds;
}

void DXFPiece::ReduceInternalLines(int32_t base)
{
    if (base < 0 || size_t(base) >= blocks.size())
        return;
    DXFBlock& baseBlock = blocks[size_t(base)];
    auto forEachCorresponding = [&](size_t i, auto&& action) {
        if (graded) {
            for (DXFBlock& block : blocks)
                if (&block != &baseBlock && i < block.internalLines.size())
                    action(block, block.internalLines[i]);
        }
    };
    for (size_t i = 0; i < baseBlock.internalLines.size(); ++i) {
        DXFPolyline& line = baseBlock.internalLines[i];
        DXFMask mask;
        ThinVertexRuns(line.points, line.kinds, mask);
        forEachCorresponding(i, [&](DXFBlock&, DXFPolyline& other) { other.RemoveMarkedPoints(mask); });
        line.RemoveMarkedPoints(mask);
    }
    for (size_t i = 0; i < baseBlock.internalLines.size(); ++i) {
        DXFPolyline& line = baseBlock.internalLines[i];
        if (line.points.size() != line.kinds.size())
            continue;
        std::vector<Vector2> points;
        std::vector<int32_t> kinds;
        DXFMask mask;
        ClassifyAndThinCurves(line.points, line.kinds, points, kinds, mask, false, kDXFThinning);
        line.points = points;
        line.kinds = kinds;
        line.RemoveMarkedGradedPositions(mask);
        forEachCorresponding(i, [&](DXFBlock& block, DXFPolyline& other) {
            other.RemoveMarkedPoints(mask);
            if (block.outline.valid && other.kinds.size() == line.kinds.size())
                other.kinds = line.kinds;
        });
    }
}

void DXFPiece::Finalize()
{
    if (blocks.empty())
        return;
    const int32_t base = ChooseBaseBlock();
    ReduceOutline(base);
    ReduceInternalLines(base);
    for (DXFBlock& block : blocks)
        if (block.outline.valid)
            block.outline.valid = block.ValidateOutline();
}

// ---- thinning ----

void ClassifyAndThinCurves(const std::vector<Vector2>& points, const std::vector<int32_t>& kinds,
                           std::vector<Vector2>& pointsOut, std::vector<int32_t>& kindsOut, DXFMask& mask, bool closed,
                           float distance)
{
    pointsOut.clear();
    kindsOut.clear();
    const size_t n = points.size();
    mask.assign(n, false);
    if (n == 0)
        return;
    auto given = [&](size_t i) { return i < kinds.size() ? kinds[i] : DXFVertexPoint; };
    auto hasNext = [&](size_t i) { return closed || i + 1 < n; };
    auto next = [&](size_t i) { return (i + 1) % n; };
    auto turnAt = [&](size_t i) {
        const size_t prev = (i + n - 1) % n;
        return Turn(points[i] - points[prev], points[next(i)] - points[i]);
    };
    std::vector<int32_t> detected(n, DXFVertexPoint);
    std::vector<bool> reclassified(n, false);
    for (size_t i = 1; i < n; ++i) {
        if (given(i) == DXFCurvePoint) {
            detected[i] = DXFCurvePoint;
            continue;
        }
        if (!hasNext(i) || n < 3)
            continue;
        const size_t prev = i - 1;
        const size_t nx = next(i);
        if (given(prev) != DXFVertexPoint || given(nx) != DXFVertexPoint)
            continue;
        const Vector2 in = points[i] - points[prev];
        const Vector2 out = points[nx] - points[i];
        if (Length(in) >= 20.0f || Length(out) >= 20.0f)
            continue;
        const float turn = turnAt(i);
        if (std::fabs(turn) >= 30.0f)
            continue;
        bool curve = false;
        if (reclassified[prev]) {
            curve = std::fabs(turn - turnAt(prev)) < 30.0f;
        } else if (hasNext(nx) && given(next(nx)) == DXFVertexPoint) {
            curve = std::fabs(turn - turnAt(nx)) < 30.0f;
        }
        if (curve) {
            detected[i] = DXFCurvePoint;
            reclassified[i] = true;
        }
    }
    // Thin every run of curve points between its two vertices; the vertices always stay.
    size_t runStart = 0;
    auto thinRun = [&](size_t from, size_t toIndex, bool wrapToFirst) {
        std::vector<Vector2> run;
        std::vector<size_t> indices;
        for (size_t k = from; k < (wrapToFirst ? n : toIndex + 1); ++k) {
            run.push_back(points[k]);
            indices.push_back(k);
        }
        if (wrapToFirst) {
            run.push_back(points[0]);
            indices.push_back(0);
        }
        if (run.size() < 3)
            return;
        std::vector<bool> bits;
        MarkThinnedPoints(run, bits, distance);
        for (size_t k = 1; k + 1 < run.size(); ++k)
            if (bits[k])
                mask[indices[k]] = true;
    };
    for (size_t i = 1; i < n; ++i) {
        if (detected[i] == DXFVertexPoint) {
            if (i - runStart > 1)
                thinRun(runStart, i, false);
            runStart = i;
        }
    }
    if (closed && n - runStart > 1)
        thinRun(runStart, 0, true);
    for (size_t i = 0; i < n; ++i) {
        if (mask[i])
            continue;
        pointsOut.push_back(points[i]);
        kindsOut.push_back(detected[i]);
    }
}

// ---- segment lists ----

void DXFBlock::BuildSegmentLists(std::vector<std::vector<DXFSegment>>& out) const
{
    int32_t w = 1;
    auto cut = [&](const DXFPolyline& source, bool closed) {
        const auto& p = source.points;
        const size_t n = p.size();
        std::vector<Vector2> vertices;
        std::vector<Vector2> curve;
        std::vector<DXFSegment> segments;
        for (size_t k = 0; k < n; ++k) {
            if (source.kinds[k] != DXFVertexPoint) {
                curve.push_back(p[k]);
            } else {
                vertices.push_back(p[k]);
                if (vertices.size() == 2) {
                    segments.push_back({ vertices[0], vertices[1], w++, curve });
                    curve.clear();
                    vertices.erase(vertices.begin());
                }
            }
            if (k == n - 1 && closed) {
                const Vector2 from = vertices.empty() ? p[n - 1] : vertices.back();
                segments.push_back({ from, p[0], w++, curve });
                curve.clear();
                vertices.clear();
            }
        }
        if (!segments.empty())
            out.push_back(std::move(segments));
    };
    if (outline.points.size() >= 3 && outline.points.size() == outline.kinds.size())
        cut(outline, true);
    for (const DXFPolyline& line : internalLines)
        if (line.points.size() >= 2 && line.points.size() == line.kinds.size())
            cut(line, IsPolylineClosed(line));
    if (outlineBackup.points.size() >= 3 && outlineBackup.points.size() == outlineBackup.kinds.size())
        cut(outlineBackup, true);
}

} // namespace Tessaly
