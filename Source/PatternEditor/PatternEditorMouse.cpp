// The pattern editor's mouse handling in the pattern window, by tool mode: drawing a piece,
// picking and the rubber band, and segment sewing.

#include "PatternEditor/Editor2D.h"

#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/SeamLinePair.h"
#include "PatternEditor/Point.h"
#include "PatternEditor/UndoFunctions.h"
#include "PatternEditor/UndoRecords.h"
#include "PatternEditor/UndoTransformFunctions.h"

#include <QObject>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Tessaly {

// The colours new sewing pairs take in turn (0 to 255).
const uint8_t kSewingColours[kSewingColourCount][3] = {
    { 184, 38, 71 },  { 11, 109, 183 }, { 249, 105, 55 }, { 22, 170, 82 },  { 109, 27, 67 },  { 241, 91, 91 },
    { 0, 181, 227 },  { 156, 73, 152 }, { 159, 73, 76 },  { 0, 166, 208 },  { 46, 103, 78 },  { 45, 122, 255 },
    { 186, 65, 96 },  { 255, 70, 217 }, { 68, 140, 203 }, { 219, 78, 156 }, { 246, 58, 8 },   { 105, 121, 187 },
    { 154, 107, 49 }, { 93, 52, 98 },   { 24, 180, 233 }, { 111, 96, 110 }, { 49, 182, 117 },
};

namespace {

constexpr float kPickPixels = 6.0f;
constexpr float kOutlinePickPixels = 15.0f;
// The least distance between two points of an outline.
constexpr float kLeastPointDistance = 0.55f;
constexpr int32_t kCursorPolygon = 14;
constexpr int32_t kCursorSewing = 20;
constexpr int32_t kCursorFreeSewing = 21;
constexpr int32_t kCursorArrow = 13;

const char* const kSewingRefusedText = QT_TRANSLATE_NOOP(
    "PatternEditor",
    "The difference between the sewing lines is disproportionately large, or there is an unusual overlapping of "
    "sewing lines.");

float distance(const Vector2& a, const Vector2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool shiftDown()
{
    return (TheLibrary().mouseModifiers & Qt::ShiftModifier) != 0;
}

// The point turned about the anchor onto the nearest multiple of 45 degrees, its distance kept.
Vector2 constrainTo45(const Vector2& anchor, const Vector2& point)
{
    const float dx = point.x - anchor.x;
    const float dy = point.y - anchor.y;
    const float length = std::hypot(dx, dy);
    if (length <= 0.0f)
        return point;
    const float step = float(M_PI) / 4.0f;
    const float angle = std::round(std::atan2(dy, dx) / step) * step;
    return { anchor.x + length * std::cos(angle), anchor.y + length * std::sin(angle) };
}

Selection snapshotSelection()
{
    Selection selection;
    TheLibrary().CollectSelectedElements(selection);
    return selection;
}

} // namespace

float PatternEditor::PixelsToModel(float pixels) const
{
    return 2.0f * pixels * camera.halfWidth / float(std::max<int32_t>(1, camera.viewportWidth));
}

Shape2D* PatternEditor::PickShape(const Vector2& point, int32_t flags)
{
    const float pixelSize = PixelsToModel(1.0f);
    const float tolerance = PixelsToModel(kPickPixels);
    // The piece drawn last lies on top.
    for (auto it = patterns.rbegin(); it != patterns.rend(); ++it) {
        Pattern* pattern = *it;
        if (!pattern)
            continue;
        if (Shape2D* hit = pattern->PickChild(point, tolerance, true, flags, pixelSize))
            return hit;
    }
    return nullptr;
}

void PatternEditor::RecordSelectionChange(const Selection& before)
{
    const Selection after = snapshotSelection();
    if (IsSameSelection(before, after))
        return;
    AddUndo(std::make_unique<UnReSelection>(this, before, after));
}

void PatternEditor::SelectInRubberBand(const Selection& before, bool add)
{
    if (!add)
        DeselectAll();
    const float left = std::min(rubberBandRect[0], rubberBandRect[2]);
    const float right = std::max(rubberBandRect[0], rubberBandRect[2]);
    const float bottom = std::min(rubberBandRect[1], rubberBandRect[3]);
    const float top = std::max(rubberBandRect[1], rubberBandRect[3]);
    for (Pattern* pattern : patterns) {
        if (!pattern || IsLocked(pattern))
            continue;
        pattern->UpdateBoundingBox(false);
        const BoundingRectangle& box = pattern->boundingRectangle;
        if (box.minX >= left && box.maxX <= right && box.minY >= bottom && box.maxY <= top)
            pattern->Select();
    }
    FitSelectionToSelected();
    RecordSelectionChange(before);
}

bool PatternEditor::FixSegmentSeamLine(SeamLine& seam, Shape2D* shape, const Vector2& world)
{
    if (!shape)
        return false;
    // The outline line nearest the press, whole, starting at the end nearer the press.
    const Matrix3 toLocal = InvertMatrix3(shape->GetWorldMatrix());
    const Vector2 local = TransformPoint2D(toLocal, world);
    Line* best = nullptr;
    float bestDistance = 0.0f;
    float bestParameter = 0.0f;
    for (Line* line : shape->lines) {
        if (!line)
            continue;
        Vector2 foot;
        float t = 0.0f;
        line->FindNearestPoint(local, foot, t);
        const float d = distance(foot, local);
        if (!best || d < bestDistance) {
            best = line;
            bestDistance = d;
            bestParameter = t;
        }
    }
    if (!best)
        return false;
    const bool forward = bestParameter < 0.5f;
    seam.InitSeamAllowance(shape, seam.color, best, best, forward ? 0.0f : 1.0f, forward ? 1.0f : 0.0f, forward);
    return true;
}

void PatternEditor::OnMousePress(const Vector2& worldIn, int32_t& cursor, bool doubleClickIn)
{
    Vector2 world = gridActive ? SnapToGrid(worldIn) : worldIn;
    shiftHeld = shiftDown();
    // A polygon's next point with Shift keeps to 45-degree steps from the last one.
    if (shiftHeld && (toolMode == ToolMode::CreatePattern || toolMode == ToolMode::CreateInnerPolygon)
        && !clickedPoints.empty())
        world = constrainTo45(clickedPoints.back(), world);
    pressPos = cursorPos = lastMousePos = world;
    doubleClick = doubleClickIn;

    switch (toolMode) {
    case ToolMode::CreatePattern: {
        cursor = kCursorPolygon;
        const float tolerance = std::max(PixelsToModel(kPickPixels), kLeastPointDistance);
        if (clickedPoints.empty()) {
            trackCursor = true;
        } else {
            if (distance(world, clickedPoints.back()) <= tolerance)
                return;
            if (clickedPoints.size() >= 3 && distance(world, clickedPoints.front()) <= tolerance) {
                std::vector<int32_t> kinds(clickedPointKinds.begin(), clickedPointKinds.end());
                auto* pattern = new Pattern(clickedPoints, kinds);
                if (pattern->Validate(false))
                    RecordSinglePatternChange(pattern, true, nullptr);
                else
                    delete pattern;
                Reset();
                return;
            }
        }
        // The first point is always a corner.
        clickedPointKinds.push_back(curvePointHeld && !clickedPoints.empty() ? 2 : 0);
        clickedPoints.push_back(world);
        return;
    }
    case ToolMode::SegmentSewing:
    case ToolMode::SegmentSewing1toN: {
        cursor = kCursorSewing;
        Shape2D* shape = hoverShapes[0];
        if (!shape) {
            // A press without a move before it picks the outline here.
            const float pixelSize = PixelsToModel(1.0f);
            float nearest = FLT_MAX;
            for (Pattern* pattern : patterns) {
                float d = FLT_MAX;
                if (Shape2D* hit = pattern ? pattern->PickNearestChild(world, PixelsToModel(kOutlinePickPixels), d,
                                                                       false, pixelSize)
                                           : nullptr) {
                    if (d < nearest) {
                        nearest = d;
                        shape = hit;
                    }
                }
            }
        }
        if (!shape)
            return;
        if (sewingLines.empty())
            sewingLines.push_back(std::make_unique<SeamLinePair>());
        // The first press fixes the first seam line, every later one a second seam line.
        if (fixedSeamLineCount >= 2)
            sewingLines.push_back(std::make_unique<SeamLinePair>());
        SeamLinePair& pending = *sewingLines.back();
        if (fixedSeamLineCount == 0)
            FixSegmentSeamLine(pending.firstSeamLine, shape, world);
        else {
            if (fixedSeamLineCount >= 2)
                pending.firstSeamLine.CopyFrom(&sewingLines.front()->firstSeamLine);
            FixSegmentSeamLine(pending.secondSeamLine, shape, world);
        }
        ++fixedSeamLineCount;
        hoverShapes[0] = nullptr;
        trackCursor = true;
        if (toolMode != ToolMode::SegmentSewing || shiftHeld || fixedSeamLineCount < 2)
            return;
        const bool usable = std::all_of(sewingLines.begin(), sewingLines.end(),
                                        [](const auto& pair) { return pair->IsUsable(false, true); });
        if (!usable) {
            ShowMessageBox(QObject::tr(kSewingRefusedText));
            Reset();
            return;
        }
        CompletePendingSewing();
        return;
    }
    case ToolMode::FreeSewing:
    case ToolMode::FreeSewing1toN: {
        cursor = kCursorFreeSewing;
        // A press that ends a seam line picks only on the outline it started on.
        Shape2D* only = nullptr;
        if (clickedPoints.size() % 2 == 1) {
            SeamLine* built = SeamLineBeingBuilt();
            only = built ? built->shape : nullptr;
            if (!only)
                return;
        }
        if (!HoverOutlineAt(world, only))
            return;
        trackCursor = true;
        UpdatePendingSewing(SeamLineSnapDistance());
        clickedPoints.push_back(world);
        AdvanceFreeSewing(shiftHeld || toolMode == ToolMode::FreeSewing1toN);
        return;
    }
    case ToolMode::EditPattern:
    case ToolMode::TransformShape: {
        cursor = kCursorArrow;
        // A drag whose release never came is ended first.
        if (selectionDragActive)
            FinishSelectionDrag();
        const Selection before = snapshotSelection();
        // The pick keeps the point it found, which the drag of a point needs.
        Shape2D* hit = nullptr;
        for (auto it = patterns.rbegin(); it != patterns.rend() && !hit; ++it)
            if (*it)
                hit = (*it)->PickChild(world, PixelsToModel(kPickPixels), false, 1 | 4 | 16, PixelsToModel(1.0f));
        Pattern* piece = hit ? hit->GetPattern() : nullptr;
        if (!piece || IsLocked(piece)) {
            if (!shiftHeld)
                DeselectAll();
            rubberBand = true;
            rubberBandRect[0] = rubberBandRect[2] = world.x;
            rubberBandRect[1] = rubberBandRect[3] = world.y;
            // The band's selection is recorded at release, together with this clearing.
            rubberBandStart = before;
            return;
        }
        if (hit->pickedPoint && toolMode == ToolMode::EditPattern) {
            // A point under the press: it alone (Shift adds) is dragged.
            if (!shiftHeld)
                DeselectAll();
            hit->pickedPoint->Select();
            // The piece counts as selected so that the drag finds it; only its point moves.
            piece->Select();
            currentElement = hit;
            cursor = 11;
            // With the grid on the drag starts on the point itself.
            if (gridActive)
                pressPos = cursorPos = lastMousePos
                    = TransformPoint2D(hit->GetWorldMatrix(), hit->pickedPoint->position);
        } else {
            if (!shiftHeld && !piece->IsSelected())
                DeselectAll();
            // Wholly selected, so that a drag moves the piece and not single points.
            piece->Select();
            for (Point* point : piece->points)
                if (point)
                    point->Select();
            for (Line* line : piece->lines)
                if (line)
                    line->Select();
            currentElement = piece;
            cursor = 12;
        }
        selectionDragActive = true;
        selectionDragApplied = Vector2 {};
        FitSelectionToSelected();
        RecordSelectionChange(before);
        return;
    }
    default:
        return;
    }
}

void PatternEditor::OnMouseMove(const Vector2& worldIn, int32_t& cursor, bool leftDown)
{
    shiftHeld = shiftDown();
    Vector2 world = worldIn;
    if (toolMode == ToolMode::CreatePattern || toolMode == ToolMode::CreateInnerPolygon) {
        if (gridActive)
            world = SnapToGrid(world);
        if (!clickedPoints.empty()) {
            if (shiftHeld)
                world = constrainTo45(clickedPoints.back(), world);
            // The magnet: the first point, else the last one, within six pixels.
            const float magnet = PixelsToModel(kPickPixels);
            if (distance(world, clickedPoints.front()) <= magnet)
                world = clickedPoints.front();
            else if (distance(world, clickedPoints.back()) <= magnet)
                world = clickedPoints.back();
        }
        cursor = toolMode == ToolMode::CreatePattern ? kCursorPolygon : 15;
    }
    cursorPos = world;
    if (toolMode == ToolMode::FreeSewing || toolMode == ToolMode::FreeSewing1toN) {
        HoverOutlineAt(world, nullptr);
        UpdatePendingSewing(SeamLineSnapDistance());
        cursor = kCursorFreeSewing;
        lastMousePos = world;
        return;
    }
    if (rubberBand && leftDown) {
        rubberBandRect[2] = world.x;
        rubberBandRect[3] = world.y;
        return;
    }
    if (selectionDragActive && leftDown) {
        DragSelectionTo(worldIn);
        lastMousePos = world;
        return;
    }
    if (IsSewingMode()) {
        const float pixelSize = PixelsToModel(1.0f);
        float nearest = FLT_MAX;
        hoverShapes[0] = nullptr;
        for (Pattern* pattern : patterns) {
            float d = FLT_MAX;
            Shape2D* hit
                = pattern ? pattern->PickNearestChild(world, PixelsToModel(kOutlinePickPixels), d, false, pixelSize)
                          : nullptr;
            if (hit && d < nearest) {
                nearest = d;
                hoverShapes[0] = hit;
            }
        }
        cursor = kCursorSewing;
    }
    lastMousePos = world;
}

void PatternEditor::OnMouseRelease(const Vector2& world, int32_t& cursor)
{
    Q_UNUSED(cursor);
    cursorPos = world;
    if (rubberBand) {
        rubberBandRect[2] = world.x;
        rubberBandRect[3] = world.y;
        rubberBand = false;
        const Selection before = std::move(rubberBandStart);
        rubberBandStart.clear();
        // The press already cleared the selection unless Shift was held.
        SelectInRubberBand(before, true);
    }
    if (selectionDragActive) {
        DragSelectionTo(world);
        FinishSelectionDrag();
    }
    dragActive = false;
}

Vector2 PatternEditor::DragOffsetTo(const Vector2& world, uint32_t modifiers) const
{
    const bool shift = (modifiers & Qt::ShiftModifier) != 0;
    const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
    Vector2 target = gridActive && !shift && !ctrl ? SnapToGrid(world) : world;
    if (shift)
        target = constrainTo45(pressPos, target);
    return { target.x - pressPos.x, target.y - pressPos.y };
}

void PatternEditor::DragSelectionTo(const Vector2& world)
{
    const Vector2 offset = DragOffsetTo(world, uint32_t(TheLibrary().mouseModifiers));
    const Vector2 step { offset.x - selectionDragApplied.x, offset.y - selectionDragApplied.y };
    if (step.x == 0.0f && step.y == 0.0f)
        return;
    std::vector<Shape2D*> shapes;
    CollectSelected(shapes, false);
    TransformShapes(kMove, 0, shapes, step, Vector2 {}, true);
    selectionDragApplied = offset;
}

void PatternEditor::FinishSelectionDrag()
{
    selectionDragActive = false;
    const Vector2 offset = selectionDragApplied;
    selectionDragApplied = Vector2 {};
    if (offset.x == 0.0f && offset.y == 0.0f)
        return;
    std::vector<Shape2D*> shapes;
    CollectSelected(shapes, false);
    // The records hold where the drag began.
    TransformShapes(kMove, 0, shapes, Vector2 { -offset.x, -offset.y }, Vector2 {}, true);
    std::vector<ShapePointLine> records;
    for (Shape2D* shape : shapes)
        if (shape)
            records.emplace_back(shape);
    TransformShapes(kMove, 0, shapes, offset, Vector2 {}, true);
    for (Shape2D* shape : shapes) {
        Pattern* pattern = shape ? shape->GetPattern() : nullptr;
        if (pattern && !shape->IsFullySelected(false) && !pattern->Validate(true)) {
            TransformShapes(kMove, 0, shapes, Vector2 { -offset.x, -offset.y }, Vector2 {}, true);
            return;
        }
    }
    AddUndo(std::make_unique<UnReTranslation>(this, records));
    FitSelectionToSelected();
}

} // namespace Tessaly
