// The pattern editor's mouse handling in the pattern window, by tool mode: drawing a piece,
// picking and the rubber band, and segment sewing.

#include "PatternEditor/Editor2D.h"

#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/SeamLinePair.h"
#include "PatternEditor/UndoFunctions.h"

#include <QObject>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Tessaly {

// The colours new sewing pairs take in turn (0 to 255).
const uint8_t kSewingColours[kSewingColourCount][3] = {
    { 184, 38, 71 },   { 38, 120, 184 }, { 71, 184, 38 },   { 230, 140, 20 }, { 120, 50, 170 }, { 20, 170, 160 },
    { 200, 70, 160 },  { 130, 110, 30 }, { 60, 60, 200 },   { 220, 60, 40 },  { 40, 150, 80 },  { 160, 40, 110 },
    { 90, 140, 200 },  { 190, 160, 40 }, { 100, 40, 60 },   { 30, 100, 120 }, { 210, 100, 120 }, { 80, 170, 120 },
    { 150, 90, 200 },  { 110, 80, 40 },  { 40, 60, 110 },   { 170, 200, 60 }, { 240, 90, 80 },
};

namespace {

constexpr float kPickPixels = 6.0f;
constexpr float kOutlinePickPixels = 15.0f;
// The least distance between two points of an outline.
constexpr float kLeastPointDistance = 0.55f;
constexpr int32_t kCursorPolygon = 14;
constexpr int32_t kCursorSewing = 20;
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
    const Vector2 world = gridActive ? SnapToGrid(worldIn) : worldIn;
    pressPos = cursorPos = lastMousePos = world;
    doubleClick = doubleClickIn;
    shiftHeld = shiftDown();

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
        std::vector<SeamLinePair*> made;
        for (size_t i = 0; i < sewingLines.size(); ++i) {
            auto* pair = new SeamLinePair(sewingLines[i]->firstSeamLine, sewingLines[i]->secondSeamLine, true);
            const uint8_t* rgb = kSewingColours[(int(i) + sewingColourCounter) % kSewingColourCount];
            for (SeamLine* seam : { &pair->firstSeamLine, &pair->secondSeamLine })
                for (int c = 0; c < 3; ++c)
                    seam->color[c] = float(rgb[c]) / 255.0f;
            made.push_back(pair);
        }
        if (RecordSeamLinePairsAdded(made))
            sewingColourCounter += int32_t(made.size());
        else
            for (SeamLinePair* pair : made)
                delete pair;
        Reset();
        return;
    }
    case ToolMode::EditPattern:
    case ToolMode::TransformShape: {
        cursor = kCursorArrow;
        const Selection before = snapshotSelection();
        Shape2D* hit = PickShape(world, 1 | 4 | 16);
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
        if (!shiftHeld && !piece->IsSelected())
            DeselectAll();
        piece->Select();
        currentElement = piece;
        cursor = 12;
        FitSelectionToSelected();
        RecordSelectionChange(before);
        return;
    }
    default:
        return;
    }
}

void PatternEditor::OnMouseMove(const Vector2& world, int32_t& cursor, bool leftDown)
{
    cursorPos = world;
    shiftHeld = shiftDown();
    if (rubberBand && leftDown) {
        rubberBandRect[2] = world.x;
        rubberBandRect[3] = world.y;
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
    dragActive = false;
}

} // namespace Tessaly
