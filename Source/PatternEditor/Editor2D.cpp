// The 2D editor base: defaults, reset, grid and mode queries.

#include "PatternEditor/Editor2D.h"

#include "Common/CommonHelpers.h"
#include "Common/KTMessage.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/UndoFunctions.h"

#include <algorithm>
#include <cmath>

namespace Tessaly {

namespace {

// Setters of lengths never store less.
constexpr float kLeastStoredLength = 0.1f;

float snapCoordinate(float x, float spacing)
{
    if (x > 0.0f)
        return std::trunc((x + spacing / 2.0f) / spacing) * spacing;
    return std::trunc((x - spacing / 2.0f) / spacing) * spacing;
}

float displayFactor()
{
    return UnitToMillimetres(1.0f, TheLibrary().lengthUnit);
}

} // namespace

Editor2D::Editor2D()
{
    Transformer2D::Init();
    Init();
}

Editor2D::~Editor2D()
{
    ReleaseAll();
}

void Editor2D::Init()
{
    ktAssert(commandStack.empty(), "Source/PatternEditor/Editor2D", 76);
    name = QStringLiteral("2D Editor");
    toolMode = ToolMode::NoMode;
    gridActive = false;
    showGrid = true;
    showMemos = true;
    arrowKeyStep = 10.0f;
    dragActive = panActive = popupPressActive = false;
    pasteMirrored = pasteSymmetric = false;
    currentElement = nullptr;
    snappingActive = false;
    doubleClick = false;
    cursorPos = pressPos = lastMousePos = zoomAnchor = Vector2 {};
    clickedPoints.clear();
    clickedPointKinds.clear();
    std::fill(std::begin(hoverShapes), std::end(hoverShapes), nullptr);
    shapeCopies.clear();
    twinShapeCopies.clear();
    activeHandle = -1;
    pivot = pivotStart = Vector2 {};
    handleFlags[0] = false;
    handleFlags[1] = false;
    handleFlags[2] = true;
    handleFlags[3] = false;
    handleKind = 0;
    gridDisplayList = 0;
    gridSpacing = 10.0f;
    arrowMoveActive = false;
    arrowMoveStart = arrowMovePos = Vector2 {};
    currentCopyIndex = -1;
    dragStarted = false;
    rubberBand = false;
    std::fill(std::begin(rubberBandRect), std::end(rubberBandRect), 0.0f);
    curvePointHeld = false;
    previewPoints.clear();
    shiftHeld = false;
    lengthDialogOpen = false;
    trackCursor = menuSuspend = menuSuspend2 = false;
}

void Editor2D::ReleaseAll()
{
    // The grid's display list goes with the view's context; only the name is forgotten here.
    gridDisplayList = 0;
    shapeCopies.clear();
    twinShapeCopies.clear();
    ClearUndoStack();
}

void Editor2D::Reset()
{
    currentElement = nullptr;
    std::fill(std::begin(hoverShapes), std::end(hoverShapes), nullptr);
    rubberBand = false;
    dragStarted = false;
    arrowMoveActive = false;
    clickedPoints.clear();
    clickedPointKinds.clear();
    shapeCopies.clear();
    twinShapeCopies.clear();
    curvePointHeld = false;
    previewPoints.clear();
}

void Editor2D::CollectSelected(std::vector<Shape2D*>& out, bool withTwins)
{
    for (Pattern* pattern : patterns) {
        if (!pattern || !pattern->IsSelected())
            continue;
        out.push_back(pattern);
        if (withTwins)
            if (auto* twin = dynamic_cast<Shape2D*>(pattern->twin))
                out.push_back(twin);
    }
}

void Editor2D::TransformShapes(int32_t kind, int32_t pointMoveMode, const std::vector<Shape2D*>& shapes,
                               const Vector2& value, const Vector2& centre, bool alsoTwin)
{
    for (Shape2D* shape : shapes) {
        if (!shape)
            continue;
        if (kind == kMove) {
            if (shape->IsFullySelected(false))
                shape->Translate(value, alsoTwin);
            else
                shape->MoveSelectedPoints(value, pointMoveMode);
        } else if (kind == kRotate) {
            shape->Rotate(value.x, centre, alsoTwin);
        } else {
            shape->Scale(value, centre, alsoTwin);
        }
    }
}

bool Editor2D::AllSelectedFullySelected()
{
    constexpr int32_t kInternalShapeType = 17;
    constexpr int32_t kPatternType = 15;
    TransformerList selected;
    CollectSelectedTransformers(selected);
    for (Transformer* node : selected) {
        auto* shape = dynamic_cast<Shape2D*>(node);
        if (!shape || !shape->IsFullySelected(false))
            return false;
        if (shape->type != kInternalShapeType)
            continue;
        // The nearest pattern above, through parents or, where a node has none, its owner.
        Transformer* up = shape->parent ? shape->parent : shape->owner;
        while (up && up->type != kPatternType)
            up = up->parent ? up->parent : (up->owner != up ? up->owner : nullptr);
        if (!up || !up->IsSelected())
            return false;
    }
    return true;
}

void Editor2D::GetShapeCursor(const Shape2D* shape, int32_t& cursor)
{
    if (!shape)
        return;
    if (shape->pickedPoint || shape->pickedLine) {
        cursor = 11;
        return;
    }
    const int32_t handle = shape->boundingRectangle.pickedHandle;
    if (handle < 0)
        cursor = 12;
    else if (handle == 9)
        cursor = 11;
    else if (handle == 8 || handle > 9)
        cursor = 10;
    else
        cursor = 5 + handle % 4;
}

bool Editor2D::IsSewingMode() const
{
    switch (toolMode) {
    case ToolMode::SegmentSewing:
    case ToolMode::SegmentSewing1toN:
    case ToolMode::FreeSewing:
    case ToolMode::FreeSewing1toN:
    case ToolMode::SeamModify:
        return true;
    default:
        return false;
    }
}

bool Editor2D::CanEditPoints() const
{
    if (toolMode != ToolMode::EditPattern && toolMode != ToolMode::ChangeToCurve
        && toolMode != ToolMode::EditCurvePoint)
        return false;
    if (!currentElement || selectionBounds.pickedHandle >= 0 || shapeCopies.empty())
        return false;
    auto* shape = dynamic_cast<Shape2D*>(currentElement);
    return shape && !shape->IsFullySelected(false);
}

Vector2 Editor2D::SnapToGrid(const Vector2& point) const
{
    if (!(gridSpacing > 0.0f))
        return point;
    return { snapCoordinate(point.x, gridSpacing), snapCoordinate(point.y, gridSpacing) };
}

float Editor2D::GetGridSpacing() const
{
    return gridSpacing / displayFactor();
}

void Editor2D::SetGridSpacing(float value)
{
    const float stored = value * displayFactor();
    gridSpacing = stored >= kLeastStoredLength ? stored : kLeastStoredLength;
}

float Editor2D::GetArrowKeyStep() const
{
    return arrowKeyStep / displayFactor();
}

void Editor2D::SetArrowKeyStep(float value)
{
    const float stored = value * displayFactor();
    arrowKeyStep = stored >= kLeastStoredLength ? stored : kLeastStoredLength;
}

} // namespace Tessaly
