// The sewing preparation before the garment cloth is rebuilt: crossed outline points, virtual seam
// points where internal lines end on other lines, the outline check, overlapping sewing, the
// segments and boundary points of every piece, meshing and the seam lines' mesh points.

#include "PatternEditor/Editor2D.h"

#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "Ingredient/Library.h"
#include "PatternEditor/CurvedPattern.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/Point.h"
#include "PatternEditor/SeamLinePair.h"
#include "PatternEditor/Segment.h"
#include "PatternEditor/SegmentSet.h"
#include "PatternEditor/UBP.h"
#include "PatternEditor/VirtualSeamPoint.h"

#include <QObject>

#include <algorithm>
#include <cmath>
#include <set>

namespace Tessaly {

namespace {

// An internal-line end this close to another line is joined to it.
constexpr float kWeldTolerance = 0.5f;
// Edge ends this close count as one point; crossing parameters get this much slack.
constexpr float kSamePoint = 0.00001f;

const char* const kIntersectingText
    = QT_TRANSLATE_NOOP("PatternEditor", "Pattern outlines are intersecting. Please decrease the Particle Distance value.");
const char* const kTooCloseText
    = QT_TRANSLATE_NOOP("PatternEditor", "Pattern segments are too close. Please move them apart.");

QString patternNameSuffix(const Pattern* pattern)
{
    return QStringLiteral("Pattern Name : %1").arg(pattern ? pattern->name : QString());
}

// One straight piece of a line in world coordinates, with its line-local parameters.
struct Edge
{
    Vector2 a;
    Vector2 b;
    float ta = 0.0f;
    float tb = 1.0f;
    Line* line = nullptr;
    Shape2D* shape = nullptr;
    bool boundary = false;
    // The index of the shape's chain this edge belongs to and its place in it.
    int chain = 0;
    int order = 0;
};

void appendLineEdges(std::vector<Edge>& edges, Shape2D& shape, bool boundary, int chain, int& order)
{
    const Matrix3 world = shape.GetWorldMatrix();
    for (Line* line : shape.lines) {
        if (!line || !line->startPoint || !line->endPoint)
            continue;
        std::vector<Vector2> points;
        std::vector<float> params;
        if (!line->IsCurved() || line->samples.size() < 2 || line->sampleParameters.size() != line->samples.size()) {
            points = { line->startPoint->position, line->endPoint->position };
            params = { 0.0f, 1.0f };
        } else {
            for (size_t i = 0; i < line->samples.size(); ++i) {
                points.push_back(line->samples[i] ? line->samples[i]->position : Vector2 {});
                params.push_back(line->sampleParameters[i]);
            }
        }
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            Edge edge;
            edge.a = TransformPoint2D(world, points[i]);
            edge.b = TransformPoint2D(world, points[i + 1]);
            edge.ta = params[i];
            edge.tb = params[i + 1];
            edge.line = line;
            edge.shape = &shape;
            edge.boundary = boundary;
            edge.chain = chain;
            edge.order = order++;
            edges.push_back(edge);
        }
    }
}

// Outline, then holes (boundary), then other internal shapes.
std::vector<Edge> collectEdges(Pattern& pattern, int& boundaryChains)
{
    std::vector<Edge> edges;
    int order = 0;
    int chain = 0;
    appendLineEdges(edges, pattern, true, chain++, order);
    for (Shape2D* shape : pattern.internalShapes)
        if (shape && shape->isHole)
            appendLineEdges(edges, *shape, true, chain++, order);
    boundaryChains = chain;
    for (Shape2D* shape : pattern.internalShapes)
        if (shape && !shape->isHole)
            appendLineEdges(edges, *shape, false, chain++, order);
    return edges;
}

bool samePoint(const Vector2& p, const Vector2& q)
{
    return std::fabs(p.x - q.x) <= kSamePoint && std::fabs(p.y - q.y) <= kSamePoint;
}

int sharedEnds(const Edge& e, const Edge& f)
{
    int count = 0;
    for (const Vector2& p : { e.a, e.b })
        for (const Vector2& q : { f.a, f.b })
            if (samePoint(p, q))
                ++count;
    return count;
}

float distanceToSegment(const Vector2& p, const Vector2& a, const Vector2& b, float& u)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    u = lengthSquared > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0.0f;
    u = std::clamp(u, 0.0f, 1.0f);
    const float fx = a.x + u * dx - p.x;
    const float fy = a.y + u * dy - p.y;
    return std::sqrt(fx * fx + fy * fy);
}

// The length along the outline between two local parameters of one line.
float outlineDistance(const Line& line, float a, float b, const Shape2D& shape)
{
    return std::fabs(b - a) * line.GetLength(shape.GetWorldMatrix());
}

void addBreak(Line& line, float t)
{
    line.virtualSeamParams.push_back(t);
}

} // namespace

// ---- crossed points ----

bool PatternEditor::HasCrossedPoints(const std::vector<Pattern*>& list)
{
    for (Pattern* pattern : list) {
        if (!pattern || pattern->IsPipingPattern() || !pattern->lines.IsClosed())
            continue;
        const Matrix3 world = pattern->GetWorldMatrix();
        std::vector<Vector2> corners;
        for (Line* line : pattern->lines)
            if (line && line->startPoint)
                corners.push_back(TransformPoint2D(world, line->startPoint->position));
        const size_t n = corners.size();
        if (n < 4)
            continue;
        // Points i and i + 1 are crossed when the edges before and after them cross: the outline
        // folds back over itself between them.
        for (size_t i = 0; i < n; ++i) {
            const Vector2& before = corners[(i + n - 1) % n];
            const Vector2& p = corners[i];
            const Vector2& q = corners[(i + 1) % n];
            const Vector2& after = corners[(i + 2) % n];
            float t = 0.0f;
            float s = 0.0f;
            if (!IntersectSegments2D(before, p, q, after, t, s))
                continue;
            if (t <= kSamePoint || t >= 1.0f - kSamePoint || s <= kSamePoint || s >= 1.0f - kSamePoint)
                continue;
            ShowMessageBox(QObject::tr("Two continuous points are crossed. Please remove a point.")
                           + QStringLiteral(" ") + patternNameSuffix(pattern)
                           + QStringLiteral(", Point : %1, %2").arg(int(i) + 1).arg(int((i + 1) % n) + 1));
            return true;
        }
    }
    return false;
}

// ---- virtual seam points ----

void PatternEditor::CreateVirtualSeamPoints(const std::vector<Pattern*>& list, const std::vector<SeamLinePair*>& pairs)
{
    for (Pattern* pattern : list) {
        if (!pattern)
            continue;
        pattern->ClearVirtualSeamData();
        ClearVirtualSeamPointPairs(pattern);
    }
    // Seam-line ends cut the outline too.
    for (SeamLinePair* pair : pairs) {
        if (!pair)
            continue;
        for (SeamLine* seam : { &pair->firstSeamLine, &pair->secondSeamLine }) {
            // Only the pieces prepared now are cut; the others keep their segments.
            Pattern* owner = seam->shape ? seam->shape->GetPattern() : nullptr;
            if (std::find(list.begin(), list.end(), owner) == list.end())
                continue;
            if (seam->startLine)
                addBreak(*seam->startLine, seam->startParameter);
            if (seam->endLine)
                addBreak(*seam->endLine, seam->endParameter);
        }
    }
    for (Pattern* pattern : list) {
        if (!pattern)
            continue;
        int boundaryChains = 0;
        const std::vector<Edge> edges = collectEdges(*pattern, boundaryChains);
        for (Shape2D* shape : pattern->internalShapes) {
            if (!shape || shape->isHole || shape->lines.empty())
                continue;
            const Matrix3 world = shape->GetWorldMatrix();
            // The ends of an open internal line: its first start and its last end.
            std::vector<std::pair<Line*, float>> ends;
            if (!shape->lines.IsClosed()) {
                ends.emplace_back(shape->lines.front(), 0.0f);
                ends.emplace_back(shape->lines.back(), 1.0f);
            }
            for (const auto& [endLine, endParam] : ends) {
                if (!endLine || !endLine->startPoint || !endLine->endPoint)
                    continue;
                const Vector2 at
                    = TransformPoint2D(world, endParam == 0.0f ? endLine->startPoint->position : endLine->endPoint->position);
                const Edge* nearest = nullptr;
                float best = kWeldTolerance;
                float bestU = 0.0f;
                for (const Edge& edge : edges) {
                    if (edge.shape == shape)
                        continue;
                    float u = 0.0f;
                    const float d = distanceToSegment(at, edge.a, edge.b, u);
                    if (d <= best) {
                        best = d;
                        bestU = u;
                        nearest = &edge;
                    }
                }
                if (!nearest)
                    continue;
                Line& target = *nearest->line;
                float t = nearest->ta + bestU * (nearest->tb - nearest->ta);
                // Snap to the line's ends or an existing break within the tolerance; else a new break.
                float snapped = -1.0f;
                float snapDistance = kWeldTolerance;
                std::vector<float> candidates { 0.0f, 1.0f };
                candidates.insert(candidates.end(), target.virtualSeamParams.begin(), target.virtualSeamParams.end());
                for (float c : candidates) {
                    const float d = outlineDistance(target, c, t, *nearest->shape);
                    if (d <= snapDistance) {
                        snapDistance = d;
                        snapped = c;
                    }
                }
                if (snapped >= 0.0f)
                    t = snapped;
                else
                    addBreak(target, t);
                auto pair = std::make_unique<VirtualSeamPointPair>();
                pair->seamPoints[0].shape = shape;
                pair->seamPoints[0].line = endLine;
                pair->seamPoints[0].param = endParam;
                pair->seamPoints[1].shape = nearest->shape;
                pair->seamPoints[1].line = &target;
                pair->seamPoints[1].param = t;
                endLine->seamPointReferences.push_back(pair.get());
                target.seamPointReferences.push_back(pair.get());
                virtualSeamPointPairs[pattern].push_back(std::move(pair));
            }
        }
    }
}

// ---- outline check ----

bool PatternEditor::ValidatePatternOutlines(const std::vector<Pattern*>& list, QString& message)
{
    for (Pattern* pattern : list) {
        if (!pattern || dynamic_cast<CurvedPattern*>(pattern))
            continue;
        int boundaryChains = 0;
        const std::vector<Edge> edges = collectEdges(*pattern, boundaryChains);
        for (size_t j = 0; j < edges.size(); ++j) {
            const Edge& e = edges[j];
            if (!e.boundary)
                continue;
            for (size_t k = j + 1; k < edges.size(); ++k) {
                const Edge& f = edges[k];
                if (!f.boundary)
                    continue;
                const int shared = sharedEnds(e, f);
                // Neighbours along an outline meet at their common point.
                if (shared == 1)
                    continue;
                float t = 0.0f;
                float s = 0.0f;
                if (IntersectSegments2D(e.a, e.b, f.a, f.b, t, s) && t >= -kSamePoint && t <= 1.0f + kSamePoint
                    && s >= -kSamePoint && s <= 1.0f + kSamePoint) {
                    message = QObject::tr(kIntersectingText) + patternNameSuffix(pattern);
                    return false;
                }
                if (shared == 0 && e.chain != f.chain) {
                    // A hole point lying on another boundary.
                    for (const Vector2& p : { f.a, f.b }) {
                        float u = 0.0f;
                        if (distanceToSegment(p, e.a, e.b, u) <= kSamePoint) {
                            message = QObject::tr(kTooCloseText) + patternNameSuffix(pattern);
                            return false;
                        }
                    }
                }
            }
        }
    }
    return true;
}

// ---- overlapping sewing ----

bool PatternEditor::ValidateSeamLinePairs(const std::vector<SeamLinePair*>& candidates, bool report)
{
    auto overlaps = [](const SeamLine& a, const SeamLine& b) {
        return a.shape && a.shape == b.shape && a.IsValid() && b.IsValid() && a.Overlaps(&b, false);
    };
    for (size_t i = 0; i < candidates.size(); ++i) {
        SeamLinePair* pair = candidates[i];
        if (!pair || pair->disabled)
            continue;
        bool bad = overlaps(pair->firstSeamLine, pair->secondSeamLine);
        for (size_t j = 0; j < i && !bad; ++j) {
            const SeamLinePair* other = candidates[j];
            if (!other || other->disabled)
                continue;
            for (const SeamLine* mine : { &pair->firstSeamLine, &pair->secondSeamLine })
                for (const SeamLine* theirs : { &other->firstSeamLine, &other->secondSeamLine })
                    bad = bad || overlaps(*mine, *theirs);
        }
        if (!bad)
            continue;
        if (report) {
            ShowMessageBox(QObject::tr("Overlapping sewing line.") + QStringLiteral(" Seam Name: ") + pair->name
                           + QStringLiteral(" "));
            return false;
        }
        pair->disabled = true;
    }
    return true;
}

bool PatternEditor::HasOverlappingSewing(const std::vector<SeamLinePair*>& candidates)
{
    return !ValidateSeamLinePairs(candidates, true);
}

bool Editor2D::RecordSeamLinePairsAdded(const std::vector<SeamLinePair*>& pairs)
{
    if (pairs.empty())
        return false;
    ClothItems items;
    for (SeamLinePair* pair : pairs)
        items.seamLinePairs.push_back(pair);
    RecordPatternChange(items, FabricLibrary(), TopStitchStylePropertyLibrary(), SymmetricPairList(), false, nullptr);
    items.seamLinePairs.clear();
    return true;
}

bool PatternEditor::RecordSeamLinePairsAdded(const std::vector<SeamLinePair*>& pairs)
{
    if (pairs.empty())
        return false;
    std::vector<SeamLinePair*> candidates(seamLinePairs.begin(), seamLinePairs.end());
    candidates.insert(candidates.end(), pairs.begin(), pairs.end());
    if (HasOverlappingSewing(candidates))
        return false;
    return Editor2D::RecordSeamLinePairsAdded(pairs);
}

// ---- the preparation ----

bool PatternEditor::PrepareSewing(bool full, const std::vector<Pattern*>& list, const std::vector<SeamLinePair*>& pairs)
{
    (void)full;
    CreateVirtualSeamPoints(list, pairs);
    for (Pattern* pattern : list) {
        if (!pattern)
            continue;
        // Segments, their division counts and boundary points, before meshing.
        pattern->UpdateLineParameters(true);
        SegmentSetList sets;
        pattern->CollectSegmentParameters();
        pattern->BuildSegments(sets);
        pattern->AssignSegmentsToLines(false);
        pattern->ComputeSegmentDivisions();
        pattern->BuildBoundaryPoints();
        pattern->RebuildLineSegmentLists();
        for (Shape2D* shape : pattern->internalShapes)
            if (shape)
                shape->RebuildLineSegmentLists();
        pattern->UpdatePointChainLength();
        pattern->UpdatePointParams();
        // Internal lines ending on another line share its boundary point.
        for (auto& pair : virtualSeamPointPairs[pattern])
            pair->MergePoints();
        ClearVirtualSeamPointPairs(pattern);
        pattern->ClearVirtualSeamData();
        // The sets only live through one build.
        for (Shape2D* shape : pattern->internalShapes)
            if (shape)
                for (Segment* segment : shape->segments)
                    if (segment)
                        segment->set = nullptr;
        for (Segment* segment : pattern->segments)
            if (segment)
                segment->set = nullptr;
    }
    QString message;
    if (!ValidatePatternOutlines(list, message)) {
        for (Pattern* pattern : list)
            if (pattern)
                pattern->ClearSegments();
        ShowMessageBox(message);
        return false;
    }
    // Overlapping pairs are left out of the garment without a word.
    ValidateSeamLinePairs(pairs, false);
    return true;
}

bool PatternEditor::PrepareClothRebuild(bool full, const std::vector<Pattern*>& list,
                                        const std::vector<SeamLinePair*>& pairs)
{
    if (HasCrossedPoints(list))
        return false;
    if (!PrepareSewing(full, list, pairs))
        return false;
    for (Pattern* pattern : list)
        if (pattern)
            pattern->GenerateMesh(true, false);
    for (SeamLinePair* pair : pairs) {
        if (!pair)
            continue;
        const bool usable = pair->IsUsable(false, true);
        for (SeamLine* seam : { &pair->firstSeamLine, &pair->secondSeamLine }) {
            if (!usable) {
                seam->segments.clear();
                seam->meshPointIndexes.clear();
                continue;
            }
            seam->UpdateSegments(false);
            seam->UpdateMeshPointIndexes();
        }
    }
    return true;
}

} // namespace Tessaly
