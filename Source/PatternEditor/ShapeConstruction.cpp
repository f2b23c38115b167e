// Shape2D: construction from positions and curve codes, copies, mirror images, outline ranges,
// reference copies, and the operations that copy or rewrite the outline as a whole.

#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "PatternEditor/Fabric.h"
#include "PatternEditor/ParametricChalkPoint.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/Shape2D.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Tessaly {

namespace {
const char* const kSource = "ShapeConstruction.cpp";

// A chalk point stays a chalk point, now on the given pattern when there is one.
Point* CopyPoint(const Point& source, Pattern* pattern)
{
    if (const auto* chalk = dynamic_cast<const ParametricChalkPoint*>(&source)) {
        auto* copy = new ParametricChalkPoint(*chalk);
        if (pattern)
            copy->owner = pattern;
        return copy;
    }
    return new Point(source);
}

template<typename List> void AddMissing(List& pool, const List& list)
{
    for (auto* element : list)
        if (element && std::find(pool.begin(), pool.end(), element) == pool.end())
            pool.push_back(element);
    pool.owns = true;
}

bool HasOutlineInput(const std::vector<Vector2>& positions, const std::vector<int32_t>& codes)
{
    return positions.size() >= 2 && codes.size() == positions.size();
}
} // namespace

// Constructors

Shape2D::Shape2D(const std::vector<Vector2>& positions, Transformer2D* owner, bool closed, bool hole, bool recentre)
{
    Init(false, 17);
    CreateFromIndexedPoints(positions, std::vector<int32_t>(positions.size(), 0), owner, closed, hole, recentre);
}

Shape2D::Shape2D(const std::vector<Vector2>& positions, const std::vector<int32_t>& codes, Transformer2D* owner,
                 bool closed, bool hole, bool recentre)
{
    Init(false, 17);
    CreateFromIndexedPoints(positions, codes, owner, closed, hole, recentre);
}

Shape2D::Shape2D(const std::vector<Vector2>& positions, const std::vector<int32_t>& codes, Transformer2D* owner,
                 bool closed, bool hole, bool, const std::vector<std::vector<Vector2>>& sizePositions)
{
    Init(false, 17);
    CreateFromGradedPoints(positions, codes, owner, closed, hole, sizePositions);
}

Shape2D::Shape2D(Shape2D* source, bool mirror, const Vector2& position, const Vector2& pivot, Transformer2D* owner,
                 bool keepSourceId, bool recentre)
{
    Init(false, 17);
    CopyFrom(source, mirror, position, pivot, owner, keepSourceId, recentre);
}

Shape2D::Shape2D(Shape2D* source, const Vector2& lineStart, const Vector2& lineEnd, Transformer2D* owner)
{
    Init(false, 17);
    CreateMirroredCopy(source, lineStart, lineEnd, owner);
}

Shape2D::Shape2D(const std::vector<Vector2>& positions, const std::vector<int32_t>& codes, Transformer2D* owner,
                 bool closed, bool hole, bool recentre, const std::vector<ElementTag>& lineTags)
{
    Init(false, 17);
    CreateFromCodedPoints(positions, codes, owner, closed, hole, recentre, lineTags);
}

Shape2D::Shape2D(Shape2D* source, uint32_t firstLine, uint32_t lineCount, Transformer2D* owner)
{
    Init(false, 17);
    CreateFromOutlineRange(source, firstLine, lineCount, owner);
}

// Building routines

bool Shape2D::CreateFromPoints(const std::vector<Vector2>& positions, Transformer2D* owner, bool closed)
{
    return CreateFromIndexedPoints(positions, std::vector<int32_t>(positions.size(), 0), owner, closed, false, true);
}

bool Shape2D::CreateFromIndexedPoints(const std::vector<Vector2>& positions, const std::vector<int32_t>& codes,
                                      Transformer2D* owner, bool closed, bool hole, bool recentre)
{
    if (!HasOutlineInput(positions, codes))
        return false;
    CreateOutlinePoints(positions, codes, owner, hole, {});
    BuildOutlineLines(codes, owner, closed, recentre);
    return true;
}

bool Shape2D::CreateFromGradedPoints(const std::vector<Vector2>& positions, const std::vector<int32_t>& codes,
                                     Transformer2D* owner, bool closed, bool hole,
                                     const std::vector<std::vector<Vector2>>& sizePositions)
{
    if (!HasOutlineInput(positions, codes))
        return false;
    CreateOutlinePoints(positions, codes, owner, hole, sizePositions);
    BuildOutlineLines(codes, owner, closed, true);
    return true;
}

void Shape2D::CreateOutlinePoints(const std::vector<Vector2>& positions, const std::vector<int32_t>& codes,
                                  Transformer2D* owner, bool hole,
                                  const std::vector<std::vector<Vector2>>& sizePositions)
{
    if (auto* pattern = dynamic_cast<Pattern*>(owner))
        ownerPattern = pattern;
    for (size_t i = 0; i < positions.size(); ++i) {
        const std::vector<Vector2> sizes = i < sizePositions.size() ? sizePositions[i] : std::vector<Vector2> {};
        const int32_t kind = i < codes.size() ? codes[i] : 0;
        if (type == 31)
            points.push_back(new ParametricChalkPoint(ownerPattern, positions[i], 0, nullptr, false, kind, sizes));
        else
            points.push_back(new Point(positions[i], false, kind, sizes));
    }
    isHole = hole;
}

void Shape2D::BuildOutlineLines(const std::vector<int32_t>& codes, Transformer2D* owner, bool closed, bool recentre)
{
    points.RenumberPoints();
    const int n = int(points.size());
    const int m = int(codes.size());
    if (n < 2 || m > n) {
        ktAssert(false, kSource, __LINE__);
        return;
    }
    const auto code = [&](int index) {
        return index < m ? codes[size_t(index)] : 0;
    };
    int i = 0;
    int j = 1;
    for (int step = 0; step < m; ++step) {
        if (code(i) == 0 && code(j) == 0) {
            lines.push_back(new Line(points[size_t(i)], points[size_t(j)], ElementTag {}));
            i = j;
            j = (j + 1) % n;
        } else if (code(i) == 0) {
            i = j;
            j = (j + 1) % n;
        } else if (code(i) > 0) {
            const int start = (i - 1 + n) % n;
            while (j != 0 && code(j) > 0)
                j = (j + 1) % n;
            if (j == 0 || j < i) {
                if (!closed)
                    j = m - 2;
                lines.push_back(new Line(points, start, j, code(i), ElementTag {}, ElementTag {}));
                break;
            }
            lines.push_back(new Line(points, start, j, code(i), ElementTag {}, ElementTag {}));
            i = j;
            j = (j + 1) % n;
        }
        if ((closed && j == 1) || (!closed && j == 0))
            break;
    }
    FinishOutline(owner, recentre);
}

void Shape2D::FinishOutline(Transformer2D* owner, bool recentre)
{
    // Control points live on in their lines as curve points. One a line starts or ends at (the
    // last curve of an open outline ends at its first trailing control point) stays a corner.
    const auto endsALine = [this](const Point* p) {
        return std::any_of(lines.begin(), lines.end(),
                           [p](const Line* l) { return l && (l->startPoint == p || l->endPoint == p); });
    };
    for (size_t k = 1; k < points.size();) {
        if (points[k] && points[k]->pointKind > 0 && endsALine(points[k]))
            points[k]->pointKind = 0;
        if (points[k] && points[k]->pointKind > 0) {
            delete points[k];
            points.erase(points.begin() + qsizetype(k));
        } else {
            ++k;
        }
    }
    points.RenumberPoints();
    if (owner && recentre) {
        const Vector2 t { owner->localMatrix.m[6], owner->localMatrix.m[7] };
        localMatrix.m[6] = t.x;
        localMatrix.m[7] = t.y;
        TransformPoints(Translation(-t));
        localMatrix = Multiply(owner->GetInverseWorldMatrix(), localMatrix);
    } else {
        UpdateBoundingBox(true);
        if (recentre) {
            const Vector2 centre { (boundingRectangle.minX + boundingRectangle.maxX) * 0.5f,
                                   (boundingRectangle.minY + boundingRectangle.maxY) * 0.5f };
            localMatrix.m[6] = centre.x;
            localMatrix.m[7] = centre.y;
            TransformPoints(Translation(-centre));
        }
    }
    AddMissing(pointPool, points);
    AddMissing(linePool, lines);
    UpdateGeometry(false);
    ApplyKindColour();
}

bool Shape2D::CreateFromCodedPoints(const std::vector<Vector2>& positions, const std::vector<int32_t>& codes,
                                    Transformer2D* owner, bool closed, bool hole, bool recentre,
                                    const std::vector<ElementTag>& lineTags)
{
    if (!HasOutlineInput(positions, codes))
        return false;
    if (auto* pattern = dynamic_cast<Pattern*>(owner))
        ownerPattern = pattern;
    isHole = hole;
    for (size_t k = 0; k < positions.size(); ++k)
        points.push_back(new Point(positions[k], false, codes[k] > 0 ? 1 : 0));
    points.RenumberPoints();
    const int n = int(points.size());
    const int m = int(codes.size());
    size_t made = 0;
    const auto nextTag = [&] {
        return made < lineTags.size() ? lineTags[made] : ElementTag {};
    };
    const auto isRunCode = [](int32_t c) {
        return c >= 2 && c <= 4;
    };
    int i = 0;
    int j = 1;
    for (int step = 0; step < m; ++step) {
        const int32_t ci = codes[size_t(i)];
        const int32_t cj = codes[size_t(j)];
        if (ci == 0 && cj == 0) {
            lines.push_back(new Line(points[size_t(i)], points[size_t(j)], nextTag()));
            ++made;
            i = j;
            j = (j + 1) % n;
        } else if (ci >= 1 && ci <= 4) {
            const int start = (i - 1 + n) % n;
            while (j != 0 && isRunCode(codes[size_t(j)]))
                j = (j + 1) % n;
            const bool wrapped = j == 0 || j < i;
            if (wrapped && !closed)
                j = m - 2;
            lines.push_back(new Line(points, start, j, ci, nextTag(), ElementTag {}));
            ++made;
            if (wrapped)
                break;
            i = j;
            j = (j + 1) % n;
        } else {
            i = j;
            j = (j + 1) % n;
        }
        if ((closed && j == 1) || (!closed && j == 0))
            break;
    }
    ktAssert(made == lineTags.size(), kSource, __LINE__);
    FinishOutline(owner, recentre);
    return true;
}

void Shape2D::CopyFrom(Shape2D* source, bool mirror, const Vector2& position, const Vector2& pivot,
                       Transformer2D* owner, bool keepSourceId, bool recentre)
{
    if (!source) {
        ktAssert(false, kSource, __LINE__);
        return;
    }
    if (auto* pattern = dynamic_cast<Pattern*>(owner))
        ownerPattern = pattern;
    if (keepSourceId)
        sourceId = source->id;
    source->UpdateChildIndices();
    if (source->IsSelected())
        selected = true;
    CopyShapeValues(*source);
    CopyOutlinePointsAndLines(*source);

    pickedPosition = source->pickedPosition;
    pickedParam = source->pickedParam;
    if (source->pickedLine) {
        const int32_t k = source->pickedLine->lineIndex;
        pickedLine = k >= 0 && size_t(k) < lines.size() ? lines[size_t(k)] : nullptr;
    }
    if (source->pickedPoint) {
        if (source->pickedPoint->pointKind == 0) {
            const int32_t k = source->pickedPoint->outlineIndex;
            pickedPoint = k >= 0 && size_t(k) < points.size() ? points[size_t(k)] : nullptr;
        } else {
            for (Line* line : lines) {
                for (Point* p : line->curvePoints)
                    if (p && p->IsSelected() && !pickedPoint)
                        pickedPoint = p;
            }
        }
    }

    if (owner) {
        UpdateBoundingBox(true);
        if (recentre) {
            const Vector2 centre { (boundingRectangle.minX + boundingRectangle.maxX) * 0.5f,
                                   (boundingRectangle.minY + boundingRectangle.maxY) * 0.5f };
            localMatrix.m[6] = centre.x;
            localMatrix.m[7] = centre.y;
            TransformPoints(Translation(-centre));
            localMatrix = Multiply(owner->GetInverseWorldMatrix(), localMatrix);
        }
    }
    if (mirror)
        ScaleAboutPoint({ -1.0f, 1.0f }, pivot);
    TranslateInWorld(position);
    AddMissing(pointPool, points);
    AddMissing(linePool, lines);
    for (const ThickParametricLine* stitch : source->topStitches)
        if (stitch)
            topStitches.push_back(new ThickParametricLine(*stitch, this));
    AddMissing(topStitchPool, topStitches);
    CopyOwnFabricFrom(*source);
    UpdateGeometry(true);
    ApplyKindColour();
}

void Shape2D::CopyShapeValues(const Shape2D& source)
{
    hidePoints = source.hidePoints;
    isCommentLeader = source.isCommentLeader;
    comment = source.comment;
    std::copy(source.lineColour, source.lineColour + 4, lineColour);
    lineStyle = source.lineStyle;
    lineWidth = source.lineWidth;
    nodeNumber = source.nodeNumber;
    name = source.name;
    tag = source.tag;
    localMatrix = source.localMatrix;
    splitPoints = source.splitPoints;
    CopyKindValues(source);
}

void Shape2D::CopyKindValues(const Shape2D& source)
{
    isHole = source.isHole;
    isDummy = source.isDummy;
    renderFold = source.renderFold;
    std::copy(source.colour, source.colour + 3, colour);
    innerBKScale = source.innerBKScale;
    foldAngle = source.foldAngle;
    deactivated = source.deactivated;
}

void Shape2D::CopyOutlinePointsAndLines(const Shape2D& source)
{
    for (const Point* p : source.points)
        points.push_back(p ? CopyPoint(*p, ownerPattern) : nullptr);
    const auto copied = [&](const Point* end) -> Point* {
        const int32_t k = end ? end->outlineIndex : -1;
        return k >= 0 && size_t(k) < points.size() ? points[size_t(k)] : nullptr;
    };
    for (const Line* line : source.lines) {
        if (!line)
            continue;
        auto* copy = new Line(*line);
        copy->startPoint = copied(line->startPoint);
        copy->endPoint = copied(line->endPoint);
        lines.push_back(copy);
    }
}

void Shape2D::CopyOwnFabricFrom(const Shape2D& source)
{
    isBond = source.isBond;
    skivePercent = source.skivePercent;
    if (const Fabric* own = source.GetOwnFabric()) {
        delete fabric;
        fabric = new Fabric(*own);
    }
}

bool Shape2D::CreateMirroredCopy(Shape2D* source, const Vector2& lineStart, const Vector2& lineEnd,
                                 Transformer2D* owner)
{
    if (!source) {
        ktAssert(false, kSource, __LINE__);
        return false;
    }
    Vector2 d = lineEnd - lineStart;
    Normalize2(d);
    const Matrix3 world = source->GetWorldMatrix();
    const auto mirrored = [&](const Vector2& local) {
        const Vector2 p = TransformPoint2D(world, local);
        const Vector2 q = lineStart + Dot(p - lineStart, d) * d;
        return 2.0f * q - p;
    };
    std::vector<Vector2> positions;
    std::vector<int32_t> codes;
    std::vector<std::vector<Vector2>> sizes;
    const auto take = [&](const Point* p) {
        if (!p)
            return;
        positions.push_back(mirrored(p->position));
        codes.push_back(p->pointKind);
        std::vector<Vector2> perSize;
        for (const Vector2& s : p->sizePositions)
            perSize.push_back(mirrored(s));
        sizes.push_back(std::move(perSize));
    };
    const bool closed = source->lines.IsClosed();
    for (size_t k = 0; k < source->lines.size(); ++k) {
        const Line* line = source->lines[k];
        if (!line)
            continue;
        for (int index = 0; index <= int(line->curvePoints.size()); ++index)
            take(line->GetPointAt(index));
        if (!closed && k + 1 == source->lines.size())
            take(line->endPoint);
    }
    if (!CreateFromGradedPoints(positions, codes, owner, closed, source->isHole, sizes))
        return false;
    CopyKindValues(*source);
    if (!lines.empty() && lines.size() == source->lines.size()) {
        const bool withPattern = source->GetPattern() != nullptr;
        for (size_t i = 0; i < lines.size(); ++i) {
            Line* own = lines[i];
            const Line* from = source->lines[i];
            if (!own || !from)
                continue;
            if (withPattern) {
                own->elastic = from->elastic;
                own->elasticRatio = from->elasticRatio;
                own->elasticStrength = from->elasticStrength;
            }
            own->label = from->label;
        }
    }
    sourceGid = source->tag.gid;
    CopyOwnFabricFrom(*source);
    UpdateGeometry(false);
    return true;
}

void Shape2D::CreateFromOutlineRange(Shape2D* source, uint32_t firstLine, uint32_t lineCount, Transformer2D* owner)
{
    if (!source) {
        ktAssert(false, kSource, __LINE__);
        return;
    }
    source->UpdateChildIndices();
    CopyShapeValues(*source);
    CopyOutlineRange(source, firstLine, lineCount);
    UpdateBoundingBox(true);
    AddMissing(pointPool, points);
    AddMissing(linePool, lines);
    CopyOwnFabricFrom(*source);
    UpdateGeometry(false);
    ApplyKindColour();
    if (auto* pattern = dynamic_cast<Pattern*>(owner))
        ownerPattern = pattern;
}

void Shape2D::InitAsReferenceCopy(Shape2D* source)
{
    if (!source) {
        ktAssert(false, kSource, __LINE__);
        return;
    }
    if (auto* pattern = dynamic_cast<Pattern*>(source))
        ownerPattern = pattern;
    source->UpdateChildIndices();
    selected = false;
    name = QStringLiteral("Reference Line");
    tag = source->tag;
    if (source->type == 17)
        localMatrix = source->localMatrix;
    CopyOutlinePointsAndLines(*source);
    for (Line* line : lines)
        line->dummyShapeLine = true;
}

// Outline copies and transforms

void Shape2D::CopyOutlineRange(Shape2D* source, uint32_t firstLine, uint32_t lineCount)
{
    if (!source || source->lines.empty())
        return;
    const size_t n = source->lines.size();
    const bool wholeLoop = source->lines.size() == source->points.size() && lineCount == n;
    points.clear();
    for (uint32_t i = firstLine; i < firstLine + lineCount; ++i) {
        const Line* line = source->lines[i % n];
        if (line && line->startPoint)
            points.push_back(CopyPoint(*line->startPoint, ownerPattern));
    }
    if (!wholeLoop && lineCount > 0) {
        const Line* last = source->lines[(firstLine + lineCount - 1) % n];
        if (last && last->endPoint)
            points.push_back(CopyPoint(*last->endPoint, ownerPattern));
    }
    lines.clear();
    for (uint32_t i = firstLine; i < firstLine + lineCount; ++i) {
        const Line* line = source->lines[i % n];
        if (!line)
            continue;
        auto* copy = new Line(*line);
        copy->pointerSet = line->pointerSet;
        lines.push_back(copy);
    }
    if (points.empty())
        return;
    for (size_t k = 0; k < lines.size(); ++k) {
        lines[k]->startPoint = k < points.size() ? points[k] : nullptr;
        lines[k]->endPoint = points[(k + 1) % points.size()];
    }
}

void Shape2D::TransformPoints(const Matrix3& matrix)
{
    const auto apply = [&](Point* p) {
        if (!p)
            return;
        p->SetPosition(TransformPoint2D(matrix, p->position), true);
        for (Vector2& s : p->sizePositions)
            s = TransformPoint2D(matrix, s);
    };
    for (Point* p : points)
        apply(p);
    for (Line* line : lines)
        if (line && line->curveType != Line::Straight)
            for (Point* p : line->curvePoints)
                apply(p);
}

void Shape2D::CopyPointPositions(const Shape2D& source)
{
    for (size_t i = 0; i < source.points.size() && i < points.size(); ++i)
        if (points[i] && source.points[i])
            points[i]->SetPosition(source.points[i]->position, true);
    for (size_t i = 0; i < source.lines.size() && i < lines.size(); ++i) {
        const Line* from = source.lines[i];
        Line* to = lines[i];
        if (!from || !to || from->curveType == Line::Straight)
            continue;
        for (size_t j = 0; j < from->curvePoints.size() && j < to->curvePoints.size(); ++j)
            if (to->curvePoints[j] && from->curvePoints[j])
                to->curvePoints[j]->SetPosition(from->curvePoints[j]->position, true);
    }
    UpdateGeometry(true);
}

void Shape2D::CopySelection(const Shape2D* source)
{
    if (!source || source->points.size() != points.size() || source->lines.size() != lines.size()) {
        ktAssert(false, kSource, __LINE__);
        return;
    }
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i] && source->points[i] && source->points[i]->IsSelected())
            points[i]->Select();
    for (size_t i = 0; i < lines.size(); ++i) {
        Line* to = lines[i];
        const Line* from = source->lines[i];
        if (!to || !from || !from->IsSelected())
            continue;
        to->Select();
        if (to->curvePoints.size() != from->curvePoints.size()) {
            ktAssert(false, kSource, __LINE__);
            continue;
        }
        for (size_t j = 0; j < to->curvePoints.size(); ++j)
            if (to->curvePoints[j] && from->curvePoints[j] && from->curvePoints[j]->IsSelected())
                to->curvePoints[j]->Select();
    }
}

void Shape2D::UpdateLineParameters(bool recurse)
{
    lines.UpdateParameters(GetWorldMatrix());
    if (!recurse || type != 15)
        return;
    if (auto* pattern = dynamic_cast<Pattern*>(this))
        for (Shape2D* shape : pattern->internalShapes)
            if (shape)
                shape->UpdateLineParameters(true);
}

float Shape2D::GetSelectedLinesLength(bool withTwin)
{
    const Matrix3 world = GetWorldMatrix();
    const auto* other = withTwin ? dynamic_cast<const Shape2D*>(twin) : nullptr;
    float sum = 0.0f;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line* line = lines[i];
        if (!line || !line->IsSelected())
            continue;
        sum += line->GetLength(world);
        if (other && i < other->lines.size() && other->lines[i] && !other->lines[i]->IsSelected())
            sum += other->lines[i]->GetLength(world);
    }
    return sum;
}

namespace {
// Over consecutive mesh points whose link flag is set, the 3D distance between their vertices.
float Length3D(const Line& line, const std::vector<Vector3>& positions)
{
    float sum = 0.0f;
    const auto& indices = line.meshPointIndices;
    for (size_t k = 0; k + 1 < indices.size(); ++k) {
        if (k < line.meshPointFlags.size() && !line.meshPointFlags[k])
            continue;
        if (indices[k] >= positions.size() || indices[k + 1] >= positions.size())
            continue;
        sum += Length(positions[indices[k + 1]] - positions[indices[k]]);
    }
    return sum;
}
} // namespace

float Shape2D::GetSelectedLines3DLength(bool withTwin)
{
    Pattern* pattern = GetPattern();
    if (!pattern)
        return 0.0f;
    auto* other = withTwin ? dynamic_cast<Shape2D*>(twin) : nullptr;
    Pattern* otherPattern = other ? other->GetPattern() : nullptr;
    float sum = 0.0f;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line* line = lines[i];
        if (!line || !line->IsSelected())
            continue;
        sum += Length3D(*line, pattern->Mesh3D::positions);
        if (otherPattern && i < other->lines.size() && other->lines[i] && !other->lines[i]->IsSelected())
            sum += Length3D(*other->lines[i], otherPattern->Mesh3D::positions);
    }
    return sum;
}

Shape2D* Shape2D::CreateSimplifiedCopy()
{
    std::vector<Vector2> p;
    std::vector<int32_t> k;
    for (const Line* line : lines)
        if (line && line->curveType != Line::Straight) {
            ktAssert(false, kSource, __LINE__);
            break;
        }
    for (const Point* point : points) {
        if (!point)
            continue;
        p.push_back(point->position);
        k.push_back(point->pointKind);
    }
    if (p.size() > 2) {
        struct Corner
        {
            float key;
            size_t middle;
            bool operator<(const Corner& o) const { return key < o.key || (key == o.key && middle < o.middle); }
        };
        std::set<Corner> corners;
        for (size_t j = 0; j + 2 < p.size(); ++j) {
            Vector2 a = p[j] - p[j + 1];
            Vector2 b = p[j + 2] - p[j + 1];
            Normalize2(a);
            Normalize2(b);
            corners.insert({ Dot(a, b), j + 1 });
        }
        const float limit = std::cos(3.0543263f);
        while (!corners.empty() && corners.begin()->key < limit) {
            k[corners.begin()->middle] = 2;
            corners.erase(corners.begin());
        }
    }
    std::vector<Vector2> outP;
    std::vector<int32_t> outK;
    float run = 0.0f;
    for (size_t j = 0; j < p.size(); ++j) {
        if (j == 0) {
            ktAssert(k[0] == 0, kSource, __LINE__);
            outP.push_back(p[0]);
            outK.push_back(0);
            continue;
        }
        outP.push_back(p[j]);
        run += Length(p[j] - p[j - 1]);
        if (k[j] != 0) {
            outK.push_back(k[j]);
        } else if (run > 0.1f) {
            outK.push_back(0);
            run = 0.0f;
        } else {
            outK.push_back(2);
        }
    }
    const bool closed = lines.IsClosed();
    if (closed && outP.size() >= 2 && Length(outP.front() - outP.back()) < 0.1f) {
        outP.pop_back();
        outK.pop_back();
    }
    if (outP.size() < 2)
        return nullptr;
    auto* copy = new Shape2D(outP, outK, ownerPattern, closed, false, false);
    copy->localMatrix = localMatrix;
    return copy;
}

} // namespace Tessaly
