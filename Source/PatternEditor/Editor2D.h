#pragma once
// The 2D editor base: a garment's contents, a node of the 2D scene, the camera, the tool mode and the
// command stack through which every edit becomes undoable. The pattern editor is the editor behind
// the 2D pattern window.

#include "Cloth/ClothItems.h"
#include "Common/ElementLists.h"
#include "Ingredient/Camera.h"
#include "Ingredient/SelectedElement.h"
#include "Ingredient/Transformer.h"
#include "PatternEditor/BoundingRectangle.h"
#include "PatternEditor/GarmentDescription.h"
#include "PatternEditor/Shape2DList.h"

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class QKeyEvent;
class QWidget;

namespace Tessaly {

class Fabric;
class FabricLibrary;
struct DXFLoadOptions;
struct DXFExportOptions;
class Line;
class MainFrameBase;
class Pattern;
class SeamLine;
class SeamLinePair;
class PatternWindowAction;
class TopStitchStylePropertyLibrary;
class UnReFunction;
class UnReMultipleOperations;
class VirtualSeamPointPair;

// The tool modes of both 2D editors; the numbers are stored and handed back, so they never change.
// 23 and 40 to 42 are no modes; 24 to 28 belong to the sketch editor only.
namespace ToolMode {
enum Mode : int32_t {
    NoMode = -1,
    CreatePattern = 0,
    CreateRectanglePattern = 1,
    CreateDart = 2,
    CreateInnerPolygon = 3,
    CreateInnerRectangle = 4,
    SegmentSewing = 5,
    SegmentSewing1toN = 6,
    FreeSewing = 7,
    FreeSewing1toN = 8,
    EditPattern = 9,
    AddPoint = 10,
    SeamModify = 11,
    ChangeToCurve = 12,
    EditTexture = 13,
    CreateTextureShape = 14,
    InsertPrintTexture = 15,
    EditCurvePoint = 16,
    CreateCirclePattern = 17,
    CreateInnerCircle = 18,
    Paste = 19,
    InsertMemo = 20,
    TransformShape = 21,
    TraceShape = 22,
    PolyPen = 24,
    FreePen = 25,
    CommentNote = 26,
    SketchEdit = 27,
    SketchOther = 28,
    SegmentStitching = 29,
    FreeStitching = 30,
    EditStitch = 31,
    FreeHem = 32,
    SeamLineStitching = 33,
    SetSubLayer = 34,
    BoxSelection = 35,
    LassoSelection = 36,
    BoxPinning = 37,
    LassoPinning = 38,
    EditGrainLine = 39,
    EditSeamTaping = 43,
    CreateButton = 44,
    CreateButtonHole = 45,
    EditButton = 46,
    RoundCorner = 47,
    EditUVGuide = 48,
    StretchTestSetup = 49,
    StiffnessTestSetup = 50,
    BendingTestSetup = 51,
    PleatsFold = 52,
    PleatsSewing = 53,
};
} // namespace ToolMode

// The bits of the pattern editor's display flags handed to the drawing of every pattern.
enum PatternDisplayFlag : uint32_t {
    kShowFabricTexture = 0x1,
    kShowMesh = 0x2,
    kShowOutlinePoints = 0x4,
    kShowCurvePoints = 0x8,
    kShowPickedPoint = 0x10,
    kShowBaseLines = 0x40 | 0x80,
    kShowGrainLines = 0x100,
    kShowReferenceLines = 0x400,
};
inline constexpr uint32_t kDefaultDisplayFlags = 0x4D5;

class Editor2D : public ClothItems, public Transformer2D
{
public:
    // Out of line, where the commands' type is complete.
    Editor2D();
    // The commands go before the editor's patterns and lists.
    ~Editor2D() override;
    Editor2D(const Editor2D&) = delete;
    Editor2D& operator=(const Editor2D&) = delete;

    // The defaults of a fresh editor and the name "2D Editor"; the stack must be empty.
    void Init();
    // Releases the grid list, empties both working lists and deletes every command, leaving null
    // entries: only destruction follows.
    void ReleaseAll();

    // ---- command stack ----
    // Deletes every command above stackPos (top first), takes the command over and makes it current.
    // A null command is ignored.
    virtual void AddUndo(std::unique_ptr<UnReFunction> command);
    // Nothing while busy or with no command done.
    virtual void Undo();
    // Nothing while busy or when the last command is current.
    virtual void Redo();
    // A mouse gesture is under way: undo and redo wait.
    bool IsBusy() const { return dragActive || panActive || popupPressActive; }
    // Ends the transient state: picks, drags, clicked points and working copies.
    virtual void Reset();
    // Commands call it after they changed pins or outlines.
    virtual void NotifyClothChanged() { }
    // "stack size: %d, curStackPos: %d" and then each command's own lines.
    void DumpStack(FILE* file) const;
    // Deletes every command, top first; the position goes back to -1.
    void ClearUndoStack();
    // Removes every avatar-side command, top down; a removed command's full-synchronisation flag
    // passes to the command below. stackPos and the outside index (may be null) follow the removals.
    void DropAvatarCommands(int32_t* outsideIndex);
    // Removes every command that is not avatar-side, with the same index adjustments.
    void KeepOnlyAvatarCommands(int32_t* outsideIndex);

    // ---- virtual hooks the views, tools and commands reach ----
    virtual void SetCurrentSize(int32_t, bool) { }
    // Appends the selected shapes (with their twins when asked).
    virtual void CollectSelected(std::vector<Shape2D*>& out, bool withTwins);
    virtual void CollectSelectedTransformers(TransformerList&) { }
    virtual void RebuildWorkingCopies() { }
    virtual void RefreshSizeList() { }

    // ---- transforms of the selection ----
    enum TransformKind : int32_t { kMove = 0, kRotate = 1 };
    // Move: a fully selected shape moves whole, another only its selected points; rotate: by
    // value.x degrees about the centre; any other kind scales by value about the centre.
    void TransformShapes(int32_t kind, int32_t pointMoveMode, const std::vector<Shape2D*>& shapes, const Vector2& value,
                         const Vector2& centre, bool alsoTwin);
    // Every selected shape fully selected, and every selected internal shape's pattern selected.
    bool AllSelectedFullySelected();
    // The cursor code of the shape under the mouse: a picked point or line 11, else by the handle
    // the pick keeps on the shape; nothing without a shape.
    static void GetShapeCursor(const Shape2D* shape, int32_t& cursor);

    // ---- modes, grid and snapping ----
    bool IsSewingMode() const;
    bool CanEditPoints() const;
    // Each coordinate to the nearest multiple of gridSpacing, halves away from zero.
    Vector2 SnapToGrid(const Vector2& point) const;
    // The grid spacing and arrow step in the display unit of the preferences; the setters store at
    // least 0.1 mm.
    float GetGridSpacing() const;
    void SetGridSpacing(float value);
    float GetArrowKeyStep() const;
    void SetArrowKeyStep(float value);

    // ---- recording new garment items as one undoable step ----
    // Inserts the items, fabrics and styles into the live garment and records the change as one
    // pattern-and-related command, pushed or appended to the composite when one is given.
    void RecordPatternChange(const ClothItems& items, const FabricLibrary& fabrics,
                             const TopStitchStylePropertyLibrary& topStitchStyles, const SymmetricPairList& pairsMade,
                             bool select, UnReMultipleOperations* composite);
    void RecordSinglePatternChange(Pattern* pattern, bool select, UnReMultipleOperations* composite);
    void RecordPatternListChange(const PatternList& patterns, bool select, UnReMultipleOperations* composite);
    void RecordTackAdded(Basting* tack);
    void RecordButtonFasteningAdded(ButtonArbiter* fastening);
    // Adds the new sewing pairs as one level-5 step; false (nothing added, the pairs untouched) when
    // they overlap sewing already there.
    virtual bool RecordSeamLinePairsAdded(const std::vector<SeamLinePair*>& pairs);
    // The selection box and pivot around the selected shapes, curved patterns left out.
    void FitSelectionToSelected();

    // ---- command stack ----
    std::vector<std::unique_ptr<UnReFunction>> commandStack;
    // The last applied command, -1 when none.
    int32_t stackPos = -1;

    Camera camera;
    int32_t toolMode = ToolMode::NoMode;
    bool gridActive = false;
    bool showGrid = true;
    bool showMemos = true;
    // Millimetres.
    float arrowKeyStep = 10.0f;
    bool dragActive = false;
    bool panActive = false;
    bool popupPressActive = false;
    bool pasteMirrored = false;
    bool pasteSymmetric = false;
    Element* currentElement = nullptr;
    bool snappingActive = false;
    bool doubleClick = false;
    Vector2 cursorPos;
    Vector2 pressPos;
    std::vector<Vector2> clickedPoints;
    std::vector<int32_t> clickedPointKinds;
    Shape2D* hoverShapes[3] = { nullptr, nullptr, nullptr };
    Shape2DList shapeCopies;
    Shape2DList twinShapeCopies;
    BoundingRectangle selectionBounds;
    int32_t activeHandle = -1;
    // The centre of the selection's box, about which the handles rotate and scale.
    Vector2 pivot;
    Vector2 pivotStart;
    // Recentre, fixed-centre rotation pending and two more handle flags, then the handle kind.
    bool handleFlags[4] = { false, false, true, false };
    int32_t handleKind = 0;
    // Null in editors without a main window.
    MainFrameBase* mainFrame = nullptr;
    uint32_t gridDisplayList = 0;
    // Millimetres.
    float gridSpacing = 10.0f;
    Vector2 lastMousePos;
    bool arrowMoveActive = false;
    Vector2 arrowMoveStart;
    Vector2 arrowMovePos;
    int32_t currentCopyIndex = -1;
    bool dragStarted = false;
    bool rubberBand = false;
    float rubberBandRect[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    bool curvePointHeld = false;
    std::vector<Vector2> previewPoints;
    Vector2 zoomAnchor;
    bool shiftHeld = false;
    bool lengthDialogOpen = false;
    bool trackCursor = false;
    bool menuSuspend = false;
    bool menuSuspend2 = false;
    std::unique_ptr<Shape2D> previewShape;
};

// How the pattern window draws the pieces in a tool mode: the pattern list's draw kind and whether
// outlines go first.
void PatternDrawKindForMode(int32_t mode, int& kind, bool& outline);

// The colours of new sewing pairs, taken in turn.
inline constexpr int kSewingColourCount = 23;
extern const uint8_t kSewingColours[kSewingColourCount][3];

// The grid of paper pages the 2D snapshot lays over all patterns while its dialog is open.
struct SnapshotPageGrid
{
    bool on = false;
    // Set when the paper width or height is below 1: one page that grows with the patterns.
    bool fitToContent = false;
    bool drawFabricImage = false;
    bool drawGraphicImage = false;
    float paperWidth = 210.0f;
    float paperHeight = 297.0f;
    int32_t pagesAcross = 1;
    int32_t pagesDown = 1;
    // Lower-left corner and size of the laid-out area.
    Vector2 layoutOrigin;
    Vector2 layoutSize;
    float margin = 2.0f;
};

class PatternEditor : public Editor2D
{
public:
    // The view that owns the editor and the main frame it belongs to; both may be null.
    explicit PatternEditor(QWidget* view = nullptr, MainFrameBase* frame = nullptr);
    ~PatternEditor() override;

    // Lays the page grid over all patterns again; nothing while the pages are off.
    void UpdateSnapshotPages();
    // Centres the 2D camera on the page grid and fits its extent to it.
    void FitViewToSnapshotPages();
    SnapshotPageGrid snapshotPages;

    // The editor's own defaults, then an empty garment in EditPattern.
    void Init();
    // Empties the editor for a new or imported garment; avatar commands stay on the stack.
    void ClearGarment();

    // ---- command stack ----
    // The stack rules, then the preparation of the synchronisation at the command's level.
    void AddUndo(std::unique_ptr<UnReFunction> command) override;
    void Undo() override;
    void Redo() override;
    void Reset() override;

    // ---- synchronisation with the 3D garment ----
    // The level to apply: with full the higher of the pending level and the command's.
    int32_t ComputeSyncLevel(bool full, int32_t position) const;
    void ClearPendingSyncLevels(bool full);
    // Brings the garment cloth up to date: incremental for the current command's pieces, full for
    // everything since the last full one. False when the sewing preparation refused the garment.
    bool SynchronizeTo3D(bool full);
    // The bodies of one undo or redo step, with the synchronisation that follows.
    void UndoCommand(UnReFunction* command, bool bottom);
    void RedoCommand(UnReFunction* command);
    // The progress texts of a synchronisation go to the progress window.
    virtual void ShowSyncProgress(const QString& text, int percent);
    // Pairs with a seam line on a piece whose pending update level is 5 or more.
    void CollectPairsOfChangedPatterns(std::vector<SeamLinePair*>& out) const;

    // ---- sewing preparation ----
    // Validates and prepares the pieces and pairs for a new cloth and meshes the pieces.
    bool PrepareClothRebuild(bool full, const std::vector<Pattern*>& patterns, const std::vector<SeamLinePair*>& pairs);
    bool PrepareSewing(bool full, const std::vector<Pattern*>& patterns, const std::vector<SeamLinePair*>& pairs);
    // Two consecutive outline points of a piece crossed (the outline folds back over itself between
    // them); the user is told which.
    bool HasCrossedPoints(const std::vector<Pattern*>& patterns);
    // Boundary edges that touch or cross fail with the message set; internal-line ends within 0.5
    // of another line are welded onto it.
    bool ValidatePatternOutlines(const std::vector<Pattern*>& patterns, QString& message);
    // Break parameters and virtual seam point pairs where internal lines end on other lines.
    void CreateVirtualSeamPoints(const std::vector<Pattern*>& patterns, const std::vector<SeamLinePair*>& pairs);
    void ClearVirtualSeamPointPairs(Pattern* pattern);
    // The lock of a piece: a locked piece is never selected in the pattern window.
    bool IsLocked(const Shape2D* shape) const { return lockedShapes.count(shape) != 0; }
    void SetLocked(const Shape2D* shape, bool on);
    // False when a candidate covers the same outline stretch as another seam line: with report the
    // user is told and nothing changes, without it the candidate is disabled.
    bool ValidateSeamLinePairs(const std::vector<SeamLinePair*>& candidates, bool report);
    // True when adding the candidates must be refused (the user was told).
    bool HasOverlappingSewing(const std::vector<SeamLinePair*>& candidates);
    bool RecordSeamLinePairsAdded(const std::vector<SeamLinePair*>& pairs) override;

    // ---- mouse in the pattern window (world points in millimetres) ----
    void OnMousePress(const Vector2& world, int32_t& cursor, bool doubleClickIn);
    void OnMouseMove(const Vector2& world, int32_t& cursor, bool leftDown);
    void OnMouseRelease(const Vector2& world, int32_t& cursor);
    // n view pixels in model units: 2n times the half-width over the viewport width.
    float PixelsToModel(float pixels) const;
    // The shape under the point within six pixels, patterns from the top of the list down.
    Shape2D* PickShape(const Vector2& point, int32_t flags);
    // Selects the unlocked pieces wholly inside the band (without add the others are deselected
    // first) and records the change against the snapshot taken before.
    void SelectInRubberBand(const Selection& before, bool add);
    // Pushes one UnReSelection when the snapshots differ.
    void RecordSelectionChange(const Selection& before);
    // The segment-sewing seam line over the whole outline line picked on the shape.
    bool FixSegmentSeamLine(SeamLine& line, Shape2D* shape, const Vector2& world);

    // ---- free sewing (world points in millimetres) ----
    // The outline line of the shape nearest the point and the parameter on it; false for none.
    static bool FindOutlinePosition(Shape2D* shape, const Vector2& world, Line*& line, float& parameter,
                                    float& distance);
    // The hovered shape, line and parameter at the point within 15 pixels: the nearest outline of
    // every piece, or only the given shape's.
    bool HoverOutlineAt(const Vector2& world, Shape2D* only);
    // The distance within which a seam line's end snaps to other ends: the snapping setting in
    // pixels, at least 0.55.
    float SeamLineSnapDistance() const;
    // The seam line the clicks are building: the side of the fixed count of the last pending pair,
    // or its second side once two are fixed; null with no pending pair.
    SeamLine* SeamLineBeingBuilt();
    // Moves the end of the seam line being built to the hovered position, snapped to the ends of
    // other seam lines and to the place where both sides are equally long.
    void UpdatePendingSewing(float snapDistance);
    // The step after each free-sewing click; false when the click was refused (the construction is
    // then reset) and true while the sewing goes on or has been added.
    bool AdvanceFreeSewing(bool oneToMany);
    // Makes the garment's pairs of the pending ones, coloured from the table, adds them as one
    // step and resets the construction.
    void CompletePendingSewing();
    // Return, Enter (and Shift in the one-to-one modes) end a sewing of many seam lines.
    void FinishPendingSewing();
    // The pattern window's key release: finishes sewing, ends the curve-point toggle.
    void OnKeyRelease(int key);
    // The pattern window's key press: Control makes new polygon points curve points.
    void OnKeyPress(int key);
    // A drag of the selected pieces or points in EditPattern and TransformShape: on while the left
    // button drags them, with the offset applied so far.
    bool selectionDragActive = false;
    Vector2 selectionDragApplied;
    // The drag's offset from the press: snapped to the grid without Shift and Ctrl, kept to
    // 45-degree steps with Shift.
    Vector2 DragOffsetTo(const Vector2& world, uint32_t modifiers) const;
    // Moves the selection by the offset since the last call.
    void DragSelectionTo(const Vector2& world);
    // Ends the drag: one UnReTranslation for the whole offset, nothing when a moved piece no longer
    // validates (it goes back where it was).
    void FinishSelectionDrag();
    // The hovered outline line and its parameter, set with hoverShapes[0] by the sewing modes.
    Line* hoverLine = nullptr;
    float hoverParameter = 0.0f;
    // On a closed outline the direction of the seam line being built has been decided.
    bool sewingDirectionFixed = false;
    // Pixels of the seam-line end snapping (the appearance setting's default).
    int32_t seamLineSnapPixels = 10;

    // ---- drawing of the pattern window ----
    // The whole window into the current GL context of width x height pixels.
    void DrawWindow(int width, int height);
    void DrawGrid(float left, float right, float bottom, float top, float pixelSize) const;
    void DrawLabels(float pixelSize) const;
    // "difference (first / second)" of the pending sewing's two sides, beside the cursor.
    void DrawPendingSewingLength(float pixelSize) const;

    // ---- tool modes ----
    // Switches the tool mode; the current mode again changes nothing.
    void SetMode(int32_t mode);
    bool IsStepPending() const;
    void CancelCurrentStep();
    void SetShowBaseLines(bool on);

    // ---- the tool object of the tool modes ----
    // Builds the tool of a mode; the editor calls it when the mode is entered.
    using ToolFactory = std::function<std::unique_ptr<PatternWindowAction>(PatternEditor&)>;
    // The modes that hand their input to a tool object.
    static bool IsToolMode(int32_t mode);
    // Each of these hands the event to the current tool and answers true when the mode is a tool
    // mode; false leaves the event to the editor's own handling.
    bool ToolMousePress(const Vector2& position, bool doubleClick, uint32_t modifiers, int32_t& cursor);
    // repaint: the views should be drawn again.
    bool ToolMouseMove(const Vector2& position, bool buttonHeld, uint32_t modifiers, int32_t& cursor, bool& repaint);
    bool ToolMouseRelease(const Vector2& position);
    bool ToolKeyPress(const QKeyEvent& event, int32_t& cursor);
    bool ToolKeyRelease(const QKeyEvent& event, int32_t& cursor);
    // Draws the patterns through the tool instead of the editor's own drawing.
    bool ToolDraw();
    // The Delete command in the modes whose tool deletes its own items.
    bool ToolDelete();
    // Escape in the modes whose tool ends its own step.
    bool ToolEscape();
    // Undo and redo while the 2D or the 3D tool is busy only end that tool's step.
    bool CancelBusyTool();

    void CollectSelected(std::vector<Shape2D*>& out, bool withTwins) override;
    // Appends the selected patterns.
    void CollectSelectedTransformers(TransformerList& out) override;

    // ---- camera ----
    // The camera on the shapes' box (and the base lines when shown); nothing for none.
    void FitCameraToShapes(const std::vector<Shape2D*>& shapes);
    void FitAllPatterns();

    QWidget* view = nullptr;
    bool showBaseLines = true;
    bool showReferenceLines = true;
    bool showLineLength = false;
    bool showSeamLineLength = false;
    bool checkSewingLength = false;
    bool showSeamLines = true;
    bool showStitches = false;
    bool textureSnapshot = false;
    bool showSeamAllowance = false;
    bool showPatternNames = false;
    bool showAnnotations = false;
    bool showButtons = true;
    bool paintDone = true;
    bool stitchPreview = false;
    bool stitchPairPreview = false;
    uint32_t displayFlags = kDefaultDisplayFlags;
    Vector2 pasteOffset;
    int32_t pasteCount = 1;
    GarmentDescription garmentDescription;
    // The value of stackPos when the garment was last saved.
    int32_t savedStackPos = -1;
    int32_t modeBeforePaste = ToolMode::EditPattern;
    int32_t sewingColourCounter = 0;
    int32_t fixedSeamLineCount = 0;
    float pressRangeParameter = 0.0f;
    float lineLengthSum = 0.0f;
    bool showUVGuide = false;
    bool uvGuideShownByMode = false;
    Vector2 uvGuideFrame[2];
    // The angle the grain-line handle shows, as last typed on a pattern's page.
    float lastGrainAngle = 0.0f;
    // Set when a command's preparation raised the pending synchronisation; the synchronisation
    // with the 3D garment reads and clears it.
    int32_t pendingSyncLevel = 0;
    // The sewing pairs a sewing tool has built so far; owned until they are recorded.
    std::vector<std::unique_ptr<SeamLinePair>> sewingLines;
    // The selection when the rubber band started.
    Selection rubberBandStart;
    // Per piece, the places where its internal lines meet other lines, found before meshing.
    std::map<const Pattern*, std::vector<std::unique_ptr<VirtualSeamPointPair>>> virtualSeamPointPairs;
    std::set<const Shape2D*> lockedShapes;
    // The pattern window's background.
    static constexpr uint8_t kBackgroundColour[3] = { 199, 199, 199 };

    // ---- garment file ----
    // The editor's section of a garment file: pieces, seam-line pairs, sub-layers, pipings,
    // bastings, button links and the UV guide frame. False when a write failed or the garment holds
    // something the section cannot store.
    bool WriteGarmentSection(FILE* file);
    // Reads the garment section of a garment file (kind 0 of the options) from the stream at the
    // file's version, or a garment DXF file (kind 1, the stream unused). Everything is read before
    // the open garment is touched: a damaged section shows "Failed to load. Corrupted file." when
    // interactive and leaves the editor, the fabrics and the colourways as they were. With the
    // options' addToGarment the pieces join the open ones as one undoable step, their fabrics after
    // those present; kind 0 without it opens the garment without a step. Kinds 2 and 3 answer false.
    bool LoadPatterns(FILE* file, unsigned version, const DXFLoadOptions& options, bool offerSizes, bool interactive);
    // Kind 1 of LoadPatterns: the pieces of a garment DXF file, beside the open ones with merge,
    // else instead of them, as one undoable step. A file that cannot be read shows "Failed to load
    // DXF file." when interactive and changes nothing.
    bool ImportDxfPatterns(const DXFLoadOptions& options, bool interactive);
    // Writes the pieces to a DXF file at path (through a temporary file); false with no pieces or
    // when the file cannot be written.
    bool ExportDXF(const QString& path, const DXFExportOptions& options);
    // What the last opened garment loaded; each element holds one reference while listed here.
    ClothItems loadedContents;
    std::vector<Fabric*> loadedFabrics;
    // The state value a garment file stores for the editor.
    int32_t garmentState = 0;

    // The tool of the current mode; null in modes without one or when its construction failed.
    std::unique_ptr<PatternWindowAction> currentAction;
    // The tool of each tool mode.
    std::map<int32_t, ToolFactory> toolFactories;
    // Where the last press went down, for the drag vector; whether a move after it was delivered.
    Vector2 toolPressPos;
    bool toolButtonHeld = false;
    bool toolMoved = false;

private:
    void CreateModeTool();
};

} // namespace Tessaly
