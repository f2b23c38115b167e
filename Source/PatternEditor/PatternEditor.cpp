// The pattern editor behind the 2D pattern window: construction, clearing, reset and tool modes.

#include "PatternEditor/Editor2D.h"

#include "Common/BugReport.h"
#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Action/PatternWindowAction.h"
#include "Ingredient/Library.h"
#include "PatternEditor/CurvedPattern.h"
#include "PatternEditor/DummyShape2D.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/UndoFunctions.h"
#include "PatternEditor/VirtualSeamPoint.h"

#include <QWidget>

#include <algorithm>
#include <cfloat>

namespace Tessaly {

namespace {

// The 2D camera of a new editor: half-width in millimetres and its place.
constexpr float kInitialHalfWidth = 1500.0f;
const Vector3 kInitialCameraPosition { 0.0f, 1000.0f, 1000.0f };

bool isOneOf(int32_t mode, std::initializer_list<int32_t> modes)
{
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

} // namespace

PatternEditor::PatternEditor(QWidget* viewIn, MainFrameBase* frame)
{
    type = 1;
    Init();
    mainFrame = frame;
    view = viewIn;
    camera.projectionMode = Camera::kOrthographic;
    camera.halfWidth = kInitialHalfWidth;
    const int width = view ? view->width() : camera.viewportWidth;
    const int height = view ? view->height() : camera.viewportHeight;
    camera.halfHeight = width > 0 ? kInitialHalfWidth * float(height) / float(width) : kInitialHalfWidth;
    camera.SetPosition(kInitialCameraPosition);
    // A failed check's bug report ends with the command stack of the editor in charge.
    SetBugReportAppendix([](FILE* file) {
        if (Editor2D* editor = TheLibrary().GetPatternEditor())
            editor->DumpStack(file);
    });
}

PatternEditor::~PatternEditor()
{
    currentAction.reset();
    // The commands go first: an undone command may still hold items whose release reaches the editor.
    ReleaseAll();
}

void PatternEditor::Init()
{
    Editor2D::Init();
    view = nullptr;
    // No mode yet, so that the switch to EditPattern below applies all its settings.
    toolMode = ToolMode::NoMode;
    name = QStringLiteral("2D Pattern Design");
    type = 1;
    showSeamLines = showBaseLines = showReferenceLines = showButtons = paintDone = true;
    showLineLength = showSeamLineLength = checkSewingLength = showStitches = false;
    stitchPreview = stitchPairPreview = textureSnapshot = false;
    showSeamAllowance = showPatternNames = showAnnotations = false;
    pasteCount = 1;
    displayFlags = kDefaultDisplayFlags;
    pasteOffset = Vector2 {};
    snappingActive = true;
    savedStackPos = -1;
    pendingSyncLevel = 0;
    modeBeforePaste = ToolMode::EditPattern;
    lineLengthSum = 0.0f;
    showUVGuide = uvGuideShownByMode = false;
    uvGuideFrame[0] = uvGuideFrame[1] = Vector2 {};
    ClearGarment();
    // The start-up switch to EditPattern hides seams like any mode without sewing; a new editor
    // still shows them.
    showSeamLines = true;
}

void PatternEditor::ClearGarment()
{
    KeepOnlyAvatarCommands(&savedStackPos);
    pendingSyncLevel = 0;
    // The garment's items belong to the Library's lists; the editor only forgets them.
    for (Transformer* child : children)
        if (child)
            child->parent = nullptr;
    children.clear();
    ClothItems::Clear(false);
    sewingColourCounter = 0;
    textureSnapshot = false;
    showStitches = false;
    SetMode(ToolMode::EditPattern);
    Reset();
    garmentDescription = GarmentDescription();
}

void PatternEditor::Reset()
{
    // A drag cut short puts the selection back where it began.
    if (selectionDragActive) {
        const Vector2 back { -selectionDragApplied.x, -selectionDragApplied.y };
        selectionDragActive = false;
        selectionDragApplied = Vector2 {};
        if (back.x != 0.0f || back.y != 0.0f) {
            std::vector<Shape2D*> shapes;
            CollectSelected(shapes, false);
            TransformShapes(kMove, 0, shapes, back, Vector2 {}, true);
        }
    }
    hoverLine = nullptr;
    sewingDirectionFixed = false;
    Editor2D::Reset();
    trackCursor = menuSuspend = menuSuspend2 = false;
    seamLinePairs.lastPair = nullptr;
    seamLinePairs.lastPairSecondLine = nullptr;
    fixedSeamLineCount = 0;
    sewingLines.clear();
    rubberBand = false;
    rubberBandStart.clear();
    pressRangeParameter = 0.0f;
    stitchPreview = stitchPairPreview = false;
    // A rotation about a fixed centre leaves its centre as the pivot.
    if (handleFlags[1]) {
        pivotStart = pivot;
        handleFlags[1] = false;
    }
    pasteCount = 1;
}

void PatternEditor::SetMode(int32_t mode)
{
    if (mode == toolMode)
        return;
    if (mode == ToolMode::Paste)
        modeBeforePaste = toolMode;
    currentAction.reset();
    Reset();
    toolMode = mode;

    switch (mode) {
    case ToolMode::SegmentSewing:
    case ToolMode::SegmentSewing1toN:
    case ToolMode::FreeSewing:
    case ToolMode::FreeSewing1toN:
    case ToolMode::SeamModify:
    case ToolMode::EditStitch:
    case ToolMode::SeamLineStitching:
        showSeamLines = showStitches = true;
        break;
    case ToolMode::SegmentStitching:
    case ToolMode::FreeStitching:
        showSeamLines = false;
        showStitches = true;
        break;
    case ToolMode::Paste:
        trackCursor = true;
        showSeamLines = showStitches = false;
        break;
    case ToolMode::EditUVGuide:
        showUVGuide = uvGuideShownByMode = true;
        break;
    case ToolMode::PleatsSewing:
        showSeamLines = true;
        showStitches = false;
        break;
    default:
        showSeamLines = showStitches = false;
        break;
    }
    if (uvGuideShownByMode && mode != ToolMode::EditUVGuide)
        showUVGuide = uvGuideShownByMode = false;
    CreateModeTool();

    if (mainFrame) {
        if (isOneOf(mode,
                    { ToolMode::SegmentSewing, ToolMode::SegmentSewing1toN, ToolMode::FreeSewing,
                      ToolMode::FreeSewing1toN, ToolMode::SeamModify, ToolMode::SegmentStitching,
                      ToolMode::FreeStitching, ToolMode::EditStitch, ToolMode::FreeHem, ToolMode::SeamLineStitching }))
            mainFrame->ShowTopStitchStyleTab();
        else
            mainFrame->ShowFabricTab();
    }

    if (mode == ToolMode::EditTexture || mode == ToolMode::EditGrainLine)
        displayFlags &= ~uint32_t(kShowOutlinePoints | kShowCurvePoints);
    else if (isOneOf(mode,
                     { ToolMode::CreatePattern, ToolMode::CreateRectanglePattern, ToolMode::CreateDart,
                       ToolMode::CreateInnerPolygon, ToolMode::CreateInnerRectangle, ToolMode::EditCurvePoint,
                       ToolMode::CreateCirclePattern, ToolMode::CreateInnerCircle }))
        displayFlags |= kShowOutlinePoints | kShowCurvePoints;
    else
        displayFlags = (displayFlags | kShowOutlinePoints) & ~uint32_t(kShowCurvePoints);
    // Grain lines show only while their tool is active.
    if (mode == ToolMode::EditGrainLine)
        displayFlags |= kShowGrainLines;
    else
        displayFlags &= ~uint32_t(kShowGrainLines);
}

bool PatternEditor::IsStepPending() const
{
    switch (toolMode) {
    case ToolMode::SegmentSewing:
    case ToolMode::SegmentSewing1toN:
        return fixedSeamLineCount != 0;
    case ToolMode::Paste:
        return true;
    default:
        return !clickedPoints.empty();
    }
}

void PatternEditor::CancelCurrentStep()
{
    if (toolMode == ToolMode::Paste)
        SetMode(modeBeforePaste);
    else
        Reset();
    if (view)
        view->update();
}

void PatternEditor::SetShowBaseLines(bool on)
{
    showBaseLines = on;
    if (on)
        displayFlags |= kShowBaseLines;
    else
        displayFlags &= ~uint32_t(kShowBaseLines);
}

void PatternEditor::CollectSelected(std::vector<Shape2D*>& out, bool withTwins)
{
    // Curved patterns (buttons among them) never take part in the 2D transforms.
    for (Pattern* pattern : patterns) {
        if (!pattern || !pattern->IsSelected() || dynamic_cast<CurvedPattern*>(pattern))
            continue;
        out.push_back(pattern);
        if (withTwins)
            if (auto* twin = dynamic_cast<Shape2D*>(pattern->twin))
                out.push_back(twin);
    }
}

void PatternEditor::CollectSelectedTransformers(TransformerList& out)
{
    for (Pattern* pattern : patterns)
        if (pattern && pattern->IsSelected())
            out.push_back(pattern);
}

void PatternEditor::FitCameraToShapes(const std::vector<Shape2D*>& shapes)
{
    if (shapes.empty())
        return;
    Vector2 low { FLT_MAX, FLT_MAX };
    Vector2 high { -FLT_MAX, -FLT_MAX };
    auto grow = [&](Shape2D* shape) {
        if (!shape)
            return;
        shape->UpdateBoundingBox(false);
        const BoundingRectangle& box = shape->boundingRectangle;
        low = { std::min(low.x, box.minX), std::min(low.y, box.minY) };
        high = { std::max(high.x, box.maxX), std::max(high.y, box.maxY) };
    };
    if (showBaseLines)
        for (Pattern* pattern : patterns)
            if (pattern)
                for (DummyShape2D* dummy : pattern->dummyShapes)
                    if (dummy && dummy->dummyKind == DummyShape2D::BaseLine)
                        grow(dummy);
    for (Shape2D* shape : shapes)
        grow(shape);
    if (!(low.x <= high.x) || !(low.y <= high.y))
        return;
    camera.SetPosition({ (low.x + high.x) / 2.0f, (low.y + high.y) / 2.0f, 0.0f });
    camera.FitOrthoToSize(high.x - low.x, high.y - low.y);
}

void PatternEditor::FitAllPatterns()
{
    std::vector<Shape2D*> shapes;
    for (Pattern* pattern : patterns)
        if (pattern && !dynamic_cast<CurvedPattern*>(pattern))
            shapes.push_back(pattern);
    FitCameraToShapes(shapes);
}

} // namespace Tessaly
