// Pattern pieces built from a garment DXF file: the outline of each piece's sample size becomes the
// piece, its contours internal shapes or base lines, its notches, drill holes and texts follow.

#include "Common/KTMessage.h"
#include "Common/KTProgressManager.h"
#include "Common/SmallGeometry.h"
#include "Common/VectorMath.h"
#include "DXF/DXFLoader.h"
#include "DXF/GradeRuleTable.h"
#include "PatternEditor/DummyShape2D.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PatternDXF.h"
#include "PatternEditor/PatternList.h"
#include "PatternEditor/Point.h"

#include <QObject>

#include <cmath>

namespace Tessaly {

namespace {

// Larger than this many square millimetres the drawing is taken to be in another unit.
constexpr float kMaxTotalOutlineArea = 4.0e8f;

void SetProgress(int percent)
{
    if (g_progressManager)
        g_progressManager->SetProgress(percent);
}

std::vector<Vector2> ToLocal(const Pattern& pattern, const std::vector<Vector2>& points)
{
    const Matrix3 inverse = pattern.GetInverseWorldMatrix();
    std::vector<Vector2> local;
    local.reserve(points.size());
    for (const Vector2& p : points)
        local.push_back(TransformPoint2D(inverse, p));
    return local;
}

// Per-size positions of a contour, mapped into the piece's frame; empty when it is not graded.
std::vector<std::vector<Vector2>> GradedLocal(const Pattern& pattern, const DXFPolyline& contour)
{
    if (contour.gradedPositions.size() != contour.points.size())
        return {};
    std::vector<std::vector<Vector2>> out;
    out.reserve(contour.gradedPositions.size());
    for (const auto& sizes : contour.gradedPositions)
        out.push_back(ToLocal(pattern, sizes));
    return out;
}

void LabelLines(Shape2D& shape, const QString& source, int gid, int32_t& counter)
{
    for (Line* line : shape.lines) {
        if (!line)
            continue;
        line->label = ElementTag(source, gid, counter++);
        line->label.flagA = false;
        line->label.isBlank = false;
    }
}

bool SegmentsCross(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d)
{
    const float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
    const float d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

bool InsidePolygon(const std::vector<Vector2>& polygon, const Vector2& p)
{
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vector2& a = polygon[i];
        const Vector2& b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Whether the contour can stand inside the piece as an internal shape: inside its outline and
// crossing neither the outline nor itself.
bool ContourFits(const DXFPolyline& outline, const DXFPolyline& contour, bool closed)
{
    const auto& o = outline.points;
    const auto& c = contour.points;
    if (o.size() < 3)
        return false;
    for (const Vector2& p : c)
        if (!InsidePolygon(o, p))
            return false;
    const size_t cn = closed ? c.size() : c.size() - 1;
    for (size_t i = 0; i < cn; ++i) {
        const Vector2& a = c[i];
        const Vector2& b = c[(i + 1) % c.size()];
        for (size_t j = 0; j < o.size(); ++j)
            if (SegmentsCross(a, b, o[j], o[(j + 1) % o.size()]))
                return false;
        for (size_t j = i + 2; j < cn; ++j) {
            if (closed && i == 0 && j + 1 == cn)
                continue;
            if (SegmentsCross(a, b, c[j], c[(j + 1) % c.size()]))
                return false;
        }
    }
    return true;
}

} // namespace

void Pattern::ApplyDxfPieceAttributes(const DXFBlock& piece)
{
    name = piece.pieceName;
    pieceName = piece.pieceName;
    category = piece.category;
    quantity = piece.quantity;
    const Matrix3 world = GetWorldMatrix();
    (void)world;
    for (const DXFAnnotation& annotation : piece.annotations)
        AddMemo(annotation.text, annotation.position);
    SetGrainDirection(piece.grainAngle);
}

void AddDxfPieceContents(Pattern* pattern, PatternEditor* /*editor*/, DXFLoader& loader, const DXFBlock& piece,
                         bool trace, const QString& source, int32_t& lineCounter, bool autoTrace)
{
    if (!pattern)
        return;
    const std::vector<DXFPolyline>& contours = piece.internalLines;
    for (size_t i = 0; i < contours.size(); ++i) {
        const DXFPolyline& contour = contours[i];
        if (contour.points.size() < 2)
            continue;
        std::vector<int32_t> kinds = contour.kinds;
        kinds.resize(contour.points.size(), DXFVertexPoint);
        const std::vector<Vector2> local = ToLocal(*pattern, contour.points);
        const auto graded = GradedLocal(*pattern, contour);
        if (!trace) {
            auto* base = new DummyShape2D(local, kinds, pattern, DummyShape2D::BaseLine, IsPolylineClosed(contour));
            LabelLines(*base, source, int(i), lineCounter);
            pattern->dummyShapes.push_back(base);
            continue;
        }
        const bool closed = contour.points.size() == 2 ? false : contour.closed || IsPolylineClosed(contour);
        const bool hole = contour.layer == 11 && (contour.closed || IsPolylineClosed(contour));
        // A cut-out turns the layer rule on for the rest of the piece.
        if (hole)
            autoTrace = true;
        const int32_t layer = contour.layer;
        const bool traceLayer = layer == 1 || layer == 8 || layer == 11 || layer == 14 || layer == 84;
        bool internal = false;
        bool keepHole = true;
        if (autoTrace) {
            internal = traceLayer;
        } else if (loader.version > 0 && contour.styleCode != 0) {
            internal = ContourFits(piece.outline, contour, closed);
        } else {
            internal = (layer == 1 || layer == 14 || layer == 84) && ContourFits(piece.outline, contour, closed);
            keepHole = false;
        }
        Shape2D* made = nullptr;
        if (internal) {
            Shape2D* shape = graded.empty()
                ? new Shape2D(local, kinds, pattern, closed, hole && keepHole, false)
                : new Shape2D(local, kinds, pattern, closed, hole && keepHole, false, graded);
            pattern->AddChild(shape);
            pattern->internalShapes.push_back(shape);
            made = shape;
        } else {
            auto* base = new DummyShape2D(local, kinds, pattern, DummyShape2D::BaseLine, closed);
            if (!graded.empty() && base->points.size() == graded.size())
                for (size_t k = 0; k < graded.size(); ++k)
                    base->points[k]->sizePositions = graded[k];
            pattern->dummyShapes.push_back(base);
            made = base;
        }
        LabelLines(*made, source, int(i) + 1, lineCounter);
    }

    if (!piece.notches.empty()) {
        std::vector<Vector2> world;
        for (const DXFNotch& notch : piece.notches)
            world.push_back(notch.position);
        pattern->AttachNotchesAtPositions(ToLocal(*pattern, world), pattern->lines);
    }

    for (size_t k = 0; k < piece.drillHoles.size(); ++k) {
        std::vector<Vector2> circle;
        std::vector<int> corners;
        MakeCirclePolygon(piece.drillHoles[k], 5.0f, circle, corners);
        const std::vector<int32_t> codes(corners.begin(), corners.end());
        auto* marker = new DummyShape2D(ToLocal(*pattern, circle), codes, pattern, DummyShape2D::Marker, true);
        pattern->dummyShapes.push_back(marker);
        LabelLines(*marker, source, int(k), lineCounter);
    }

    if (!pattern->internalShapes.empty()) {
        pattern->allInternalShapes.assign(pattern->internalShapes.begin(), pattern->internalShapes.end());
        pattern->allInternalShapes.owns = true;
    }
    if (!pattern->dummyShapes.empty()) {
        pattern->allDummyShapes.assign(pattern->dummyShapes.begin(), pattern->dummyShapes.end());
        pattern->allDummyShapes.owns = true;
    }
}

Pattern* PatternList::AddPatternFromShape(PatternEditor* editor, Pattern& source, const DXFBlock& entry,
                                          const QString& text, int32_t groupIndex, int32_t& lineCounter)
{
    auto* piece = new Pattern(source, false, Vector2 {}, Vector2 {}, false, 0, false, false, true);
    piece->ApplyDxfPieceAttributes(entry);
    ElementTag tag(text, groupIndex, lineCounter);
    tag.isBlank = false;
    piece->SetTag(tag);
    for (Line* line : piece->lines) {
        if (!line)
            continue;
        line->label = ElementTag(text, groupIndex, lineCounter++);
        line->label.isBlank = false;
    }
    AddPattern(piece, editor);
    return piece;
}

void PatternList::LoadGradeRules(PatternEditor* /*editor*/, DXFLoader& loader, bool /*merge*/, bool& graded)
{
    graded = false;
    const QString rulPath = FindRulFile(loader.filePath, loader.gradeRuleTableName);
    std::unique_ptr<GradeRuleTable> table;
    if (!rulPath.isEmpty()) {
        table = std::make_unique<GradeRuleTable>();
        if (!ReadRulFile(*table, rulPath))
            table.reset();
    }
    loader.ApplySizes(table.get());
    if (table) {
        const QStringList sizes = table->Sizes();
        if (!sizes.isEmpty()) {
            for (const QString& size : sizes)
                sizeNames.push_back(size);
            currentSizeIndex = table->SampleSizeIndex();
            graded = true;
        } else {
            currentSizeIndex = 0;
        }
        return;
    }
    if (!loader.pieces.empty() && loader.pieces.front().blocks.size() >= 2) {
        for (const DXFBlock& block : loader.pieces.front().blocks)
            sizeNames.push_back(block.sizeName);
        currentSizeIndex = std::max(0, loader.pieces.front().sampleIndex);
    } else {
        currentSizeIndex = 0;
    }
}

bool PatternList::BuildFromDxf(PatternEditor* editor, DXFLoader& loader, std::vector<Vector2>& positions)
{
    bool allBaseLines = false;
    if (loader.HasNoOutline() || loader.pieces.empty()) {
        ShowMessageBox(QObject::tr("This software only supports DXF-AAMA file format. The loaded pattern file is not "
                                   "DXF-AAMA. All lines will be loaded as base lines."));
        allBaseLines = true;
        if (loader.pieces.empty())
            return false;
    }
    int progress = 60;
    SetProgress(progress);
    const int step = 30 / int(loader.pieces.size());
    int32_t counter = 1;
    const QString path = loader.GetFilePath();
    const bool trace = loader.ownFile || loader.autoTrace;
    for (size_t i = 0; i < loader.pieces.size(); ++i) {
        progress += step;
        SetProgress(progress);
        const DXFPiece& group = loader.pieces[i];
        const size_t index = size_t(std::max(0, group.sampleIndex));
        if (index >= group.blocks.size())
            continue;
        const DXFBlock& entry = group.blocks[index];
        const DXFPolyline& outline = entry.outline;
        if (outline.points.size() < 3 || outline.kinds.size() < 3)
            continue;
        std::vector<int32_t> kinds = outline.kinds;
        kinds.resize(outline.points.size(), DXFVertexPoint);
        Pattern temporary(outline.points, kinds);
        if (outline.gradedPositions.size() == outline.points.size() && temporary.points.size() == outline.points.size()) {
            const std::vector<std::vector<Vector2>> local = GradedLocal(temporary, outline);
            for (size_t k = 0; k < local.size(); ++k)
                if (!local[k].empty())
                    temporary.points[k]->sizePositions = local[k];
        }
        Pattern* made = nullptr;
        if (!allBaseLines && temporary.Validate(false)) {
            made = AddPatternFromShape(editor, temporary, entry, path, int32_t(i), counter);
            if (made)
                AddDxfPieceContents(made, editor, loader, entry, trace, path, counter, loader.autoTrace);
        } else {
            Vector2 low, high;
            DXFPolylineBounds(outline.points, low, high);
            Pattern rectangle(std::vector<Vector2> { low, { high.x, low.y }, high, { low.x, high.y } });
            made = AddPatternFromShape(editor, rectangle, entry, path, int32_t(i), counter);
            if (made) {
                auto* base = new DummyShape2D(ToLocal(*made, outline.points), kinds, made, DummyShape2D::BaseLine, true);
                made->dummyShapes.push_back(base);
                for (Line* line : base->lines) {
                    if (!line)
                        continue;
                    line->label = ElementTag(path, int(entry.internalLines.size()), counter++);
                    line->label.isBlank = false;
                }
                AddDxfPieceContents(made, editor, loader, entry, trace, path, counter, loader.autoTrace);
            }
        }
        if (made)
            positions.push_back(entry.insertPosition);
    }
    SetProgress(90);
    return true;
}

bool UpdatePatternFromDxfPiece(Pattern* pattern, const DXFBlock& piece)
{
    if (!pattern)
        return false;
    std::vector<std::vector<DXFSegment>> rows;
    DXFBlock outlineOnly;
    outlineOnly.outline = piece.outline;
    outlineOnly.BuildSegmentLists(rows);
    if (rows.empty())
        return false;
    const std::vector<DXFSegment>& row = rows.front();
    if (row.size() != pattern->lines.size())
        return false;
    for (size_t i = 0; i < row.size(); ++i) {
        const Line* line = pattern->lines[i];
        if (!line || !line->startPoint || line->curvePoints.size() != row[i].curvePoints.size())
            return false;
    }
    pattern->UpdateBoundingBox(true);
    const Vector2 centre = pattern->GetBoundingBoxCenter();
    Vector2 low, high;
    DXFPolylineBounds(piece.outline.points, low, high);
    const Vector2 middle = (low + high) * 0.5f;
    for (size_t i = 0; i < row.size(); ++i) {
        Line* line = pattern->lines[i];
        line->startPoint->position = row[i].start - middle;
        line->startPoint->sizePositions.clear();
        for (size_t k = 0; k < row[i].curvePoints.size(); ++k) {
            line->curvePoints[k]->position = row[i].curvePoints[k] - middle;
            line->curvePoints[k]->sizePositions.clear();
        }
        line->notches.clear();
    }
    pattern->localMatrix.m[6] = centre.x;
    pattern->localMatrix.m[7] = centre.y;
    pattern->UpdateGeometry(true);
    if (!piece.notches.empty()) {
        const Matrix3 world = pattern->GetWorldMatrix();
        std::vector<Vector2> positions;
        for (const DXFNotch& notch : piece.notches)
            positions.push_back(TransformPoint2D(world, notch.position - middle));
        pattern->AttachNotchesAtPositions(ToLocal(*pattern, positions), pattern->lines);
    }
    pattern->UpdateBoundingBox(true);
    return true;
}

void PatternList::RefreshFromDxf(PatternEditor* editor, DXFLoader& loader, const QString& path,
                                 std::vector<Pattern*>& added, const std::function<void(Pattern*)>& beforeChange)
{
    SetProgress(60);
    const int groups = int(loader.pieces.size());
    const int step = groups > 0 ? 60 / groups : 0;
    int value = 30;
    int32_t counter = 1;
    for (size_t n = 0; n < loader.pieces.size(); ++n) {
        const DXFPiece& group = loader.pieces[n];
        if (group.blocks.empty())
            continue;
        value += step;
        SetProgress(value);
        for (DXFBlock entry : group.blocks) {
            // The refresh reads the assembled outline as it is: a closing point that repeats the
            // first is dropped here.
            DXFPolyline& outline = entry.outline;
            if (outline.points.size() > 3 && Length(outline.points.back() - outline.points.front()) < kDXFSamePoint) {
                outline.points.pop_back();
                outline.kinds.resize(outline.points.size());
            }
            if (outline.points.size() < 3 || outline.kinds.size() < 3)
                continue;
            std::vector<int32_t> kinds = outline.kinds;
            kinds.resize(outline.points.size(), DXFVertexPoint);
            Pattern temporary(outline.points, kinds);
            if (!temporary.Validate(false))
                continue;
            Pattern* existing = nullptr;
            for (Pattern* piece : *this)
                if (piece && piece->GetName() == entry.pieceName) {
                    existing = piece;
                    break;
                }
            if (existing) {
                if (beforeChange)
                    beforeChange(existing);
                UpdatePatternFromDxfPiece(existing, entry);
            } else if (Pattern* made = AddPatternFromShape(editor, temporary, entry, path, int32_t(n), counter)) {
                added.push_back(made);
                AddDxfPieceContents(made, editor, loader, entry, false, path, counter, false);
            }
        }
    }
    SetProgress(100);
}

bool PatternList::ImportDxf(PatternEditor* editor, DXFLoader& loader, uint32_t startIndex, bool merge)
{
    bool graded = false;
    LoadGradeRules(editor, loader, merge, graded);
    loader.FinalizePieces();
    if (loader.GetTotalOutlineArea() > kMaxTotalOutlineArea) {
        ShowMessageBox(QObject::tr("The pattern size is extremely large. Please check the units of the patterns."));
        return false;
    }
    std::vector<Vector2> positions;
    if (!BuildFromDxf(editor, loader, positions))
        return false;
    if (loader.UsesInsertPositions()) {
        const size_t fresh = size() > startIndex ? size() - startIndex : 0;
        KT_ASSERT(fresh == positions.size());
        for (size_t i = 0; i < fresh && i < positions.size(); ++i) {
            Pattern* piece = (*this)[startIndex + i];
            piece->TranslateInWorld(positions[i]);
            piece->UpdateGeometry(true);
        }
    } else {
        ArrangeInGrid(startIndex, 5);
    }
    const float angle = loader.rotationAngle;
    if (angle != 0.0f || std::isnan(angle)) {
        for (size_t i = startIndex; i < size(); ++i) {
            Pattern* piece = (*this)[i];
            piece->UpdateBoundingBox(true);
            piece->Rotate(angle, piece->GetBoundingBoxCenter(), true);
        }
    }
    return size() > startIndex;
}

} // namespace Tessaly
