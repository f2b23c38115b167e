#include "PatternEditor/Editor2D.h"

#include "Common/BugReport.h"
#include "Common/PrivateTemporaryFolder.h"
#include "GuiBase/MainFrameBase.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/Point.h"
#include "PatternEditor/UndoFunctions.h"
#include "Support/LibraryFixture.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

class PatternEditorStateTest : public Tessaly::Test::LibraryFixture
{
};

class TabFrame : public MainFrameBase
{
public:
    void ShowTopStitchStyleTab() override { tabs.push_back("Topstitch"); }
    void ShowFabricTab() override { tabs.push_back("Fabric"); }
    std::vector<std::string> tabs;
};

TEST_F(PatternEditorStateTest, ANewPatternEditorStartsInEditPatternWithItsDefaults)
{
    PatternEditor editor;
    EXPECT_EQ(editor.name, QStringLiteral("2D Pattern Design"));
    EXPECT_EQ(editor.toolMode, ToolMode::EditPattern);
    EXPECT_EQ(editor.toolMode, 9);
    EXPECT_TRUE(editor.snappingActive);
    EXPECT_TRUE(editor.showSeamLines);
    EXPECT_TRUE(editor.showBaseLines);
    EXPECT_EQ(editor.displayFlags, 0x4D5u);
    EXPECT_EQ(editor.savedStackPos, -1);
    EXPECT_EQ(editor.stackPos, -1);
    EXPECT_TRUE(editor.garmentDescription.IsEmpty());
    EXPECT_TRUE(editor.garmentDescription.showWhenLoaded);

    EXPECT_FLOAT_EQ(editor.camera.halfWidth, 1500.0f);
    const Vector3 eye = editor.camera.GetEye();
    EXPECT_NEAR(eye.x, 0.0f, 1e-3f);
    EXPECT_NEAR(eye.y, 1000.0f, 1e-3f);
    EXPECT_NEAR(eye.z, 1000.0f, 1e-3f);

    // The plain editor base starts without a mode and without snapping.
    Editor2D plain;
    EXPECT_EQ(plain.name, QStringLiteral("2D Editor"));
    EXPECT_EQ(plain.toolMode, ToolMode::NoMode);
    EXPECT_FALSE(plain.snappingActive);
}

TEST_F(PatternEditorStateTest, EachModeSetsItsOutlineCurveAndGrainLineBits)
{
    struct Case
    {
        int32_t mode;
        bool outlinePoints;
        bool curvePoints;
        bool grainLines;
    };
    const std::vector<Case> cases {
        { ToolMode::CreatePattern, true, true, false },     { ToolMode::EditCurvePoint, true, true, false },
        { ToolMode::CreateInnerCircle, true, true, false }, { ToolMode::EditPattern, true, false, false },
        { ToolMode::SegmentSewing, true, false, false },    { ToolMode::EditTexture, false, false, false },
        { ToolMode::EditGrainLine, false, false, true },    { ToolMode::TransformShape, true, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        PatternEditor editor;
        // Start from a mode whose bits differ, so every bit is really written.
        editor.SetMode(c.mode == ToolMode::EditGrainLine ? ToolMode::CreatePattern : ToolMode::EditGrainLine);
        editor.SetMode(c.mode);
        EXPECT_EQ((editor.displayFlags & 0x4) != 0, c.outlinePoints);
        EXPECT_EQ((editor.displayFlags & 0x8) != 0, c.curvePoints);
        EXPECT_EQ((editor.displayFlags & 0x100) != 0, c.grainLines);
        // The other bits are the display switches' own.
        EXPECT_EQ(editor.displayFlags & ~0x10Cu, 0x4D5u & ~0x10Cu);
    }
}

TEST_F(PatternEditorStateTest, TheSameModeAgainChangesNothingAndPasteRemembersTheModeBefore)
{
    PatternEditor editor;
    editor.clickedPoints.push_back({ 1.0f, 2.0f });
    editor.displayFlags |= 0x8;
    editor.SetMode(ToolMode::EditPattern);
    EXPECT_EQ(editor.clickedPoints.size(), 1u);
    EXPECT_EQ(editor.displayFlags & 0x8, 0x8u);

    editor.SetMode(ToolMode::TransformShape);
    EXPECT_TRUE(editor.clickedPoints.empty());
    editor.SetMode(ToolMode::Paste);
    editor.SetMode(ToolMode::Paste);
    EXPECT_EQ(editor.modeBeforePaste, ToolMode::TransformShape);
    EXPECT_TRUE(editor.trackCursor);
    EXPECT_TRUE(editor.IsStepPending());
    editor.CancelCurrentStep();
    EXPECT_EQ(editor.toolMode, ToolMode::TransformShape);
    EXPECT_FALSE(editor.IsStepPending());
}

TEST_F(PatternEditorStateTest, SeamAndStitchDisplayAndTheObjectBrowserTabFollowTheMode)
{
    struct Case
    {
        int32_t mode;
        bool seams;
        bool stitches;
        const char* tab;
    };
    const std::vector<Case> cases {
        { ToolMode::SegmentSewing, true, true, "Topstitch" }, { ToolMode::SegmentStitching, false, true, "Topstitch" },
        { ToolMode::FreeHem, false, false, "Topstitch" },     { ToolMode::PleatsSewing, true, false, "Fabric" },
        { ToolMode::CreatePattern, false, false, "Fabric" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TabFrame frame;
        PatternEditor editor(nullptr, &frame);
        editor.SetMode(c.mode);
        EXPECT_EQ(editor.showSeamLines, c.seams);
        EXPECT_EQ(editor.showStitches, c.stitches);
        ASSERT_FALSE(frame.tabs.empty());
        EXPECT_EQ(frame.tabs.back(), c.tab);
    }
}

TEST_F(PatternEditorStateTest, LeavingTheUVGuideModeHidesTheGuideItShowed)
{
    PatternEditor editor;
    editor.showUVGuide = true;
    editor.SetMode(ToolMode::TransformShape);
    EXPECT_TRUE(editor.showUVGuide);
    editor.SetMode(ToolMode::EditUVGuide);
    EXPECT_TRUE(editor.showUVGuide);
    editor.SetMode(ToolMode::EditPattern);
    EXPECT_FALSE(editor.showUVGuide);
    EXPECT_FALSE(editor.uvGuideShownByMode);
}

TEST_F(PatternEditorStateTest, SnappingToTheGridRoundsHalvesAwayFromZero)
{
    PatternEditor editor;
    editor.gridSpacing = 10.0f;
    const std::vector<std::pair<float, float>> cases {
        { 14.9f, 10.0f }, { 15.0f, 20.0f }, { -15.0f, -20.0f }, { -14.9f, -10.0f }, { 0.0f, 0.0f }, { 4.0f, 0.0f },
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        const Vector2 snapped = editor.SnapToGrid({ in, in });
        EXPECT_FLOAT_EQ(snapped.x, out);
        EXPECT_FLOAT_EQ(snapped.y, out);
    }
}

TEST_F(PatternEditorStateTest, GridDistanceAndArrowStepAreStoredInMillimetresAndReadInTheDisplayUnit)
{
    PatternEditor editor;
    library.lengthUnit = 3; // centimetres
    editor.SetGridSpacing(0.005f);
    EXPECT_FLOAT_EQ(editor.gridSpacing, 0.1f);
    EXPECT_FLOAT_EQ(editor.GetGridSpacing(), 0.01f);
    editor.SetArrowKeyStep(2.5f);
    EXPECT_FLOAT_EQ(editor.arrowKeyStep, 25.0f);
    library.lengthUnit = 2; // inches
    EXPECT_FLOAT_EQ(editor.GetArrowKeyStep(), 25.0f / 25.4f);
    editor.SetGridSpacing(std::nanf(""));
    EXPECT_FLOAT_EQ(editor.gridSpacing, 0.1f);
    library.lengthUnit = 4;
}

TEST_F(PatternEditorStateTest, ResetEndsTheTransientStateButKeepsStackModeAndSettings)
{
    PatternEditor editor;
    editor.SetMode(ToolMode::TransformShape);
    editor.AddUndo(std::make_unique<UnReFunctionCloth>(&editor));
    editor.clickedPoints = { { 1, 1 } };
    editor.clickedPointKinds = { 0 };
    editor.previewPoints = { { 2, 2 } };
    editor.rubberBand = editor.dragStarted = editor.arrowMoveActive = editor.curvePointHeld = true;
    editor.trackCursor = true;
    editor.gridSpacing = 25.0f;
    editor.Reset();
    EXPECT_TRUE(editor.clickedPoints.empty());
    EXPECT_TRUE(editor.clickedPointKinds.empty());
    EXPECT_TRUE(editor.previewPoints.empty());
    EXPECT_FALSE(editor.rubberBand || editor.dragStarted || editor.arrowMoveActive || editor.curvePointHeld);
    EXPECT_FALSE(editor.trackCursor);
    EXPECT_EQ(editor.commandStack.size(), 1u);
    EXPECT_EQ(editor.toolMode, ToolMode::TransformShape);
    EXPECT_FLOAT_EQ(editor.gridSpacing, 25.0f);
}

TEST_F(PatternEditorStateTest, ClearingTheGarmentKeepsOnlyAvatarCommandsAndMovesTheSavedPosition)
{
    PatternEditor editor;
    editor.AddUndo(std::make_unique<UnReFunctionCloth>(&editor));
    editor.AddUndo(std::make_unique<UnReFunctionAvatar>());
    editor.AddUndo(std::make_unique<UnReFunctionCloth>(&editor));
    editor.savedStackPos = 1;
    editor.garmentDescription.texts[GarmentDescription::Name] = QStringLiteral("Coat");
    editor.SetMode(ToolMode::SegmentSewing);
    editor.ClearGarment();
    ASSERT_EQ(editor.commandStack.size(), 1u);
    EXPECT_NE(dynamic_cast<UnReFunctionAvatar*>(editor.commandStack[0].get()), nullptr);
    EXPECT_EQ(editor.stackPos, 0);
    EXPECT_EQ(editor.savedStackPos, 0);
    EXPECT_EQ(editor.toolMode, ToolMode::EditPattern);
    EXPECT_TRUE(editor.garmentDescription.IsEmpty());
}

TEST_F(PatternEditorStateTest, AFailedCheckWritesTheCommandStackIntoTheBugReport)
{
    PatternEditor editor;
    library.root.AddChild(&editor);
    editor.AddUndo(std::make_unique<UnReFunctionAvatar>());
    SetBugReportClock([] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)); });
    const QString path = WriteBugReport("Source/PatternEditor/UndoFunctions", 12120);
    SetBugReportClock({});
    library.root.RemoveChild(&editor);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              QByteArray("ktAssert filePath = Source/PatternEditor/UndoFunctions, line = 12120\n"
                         "stack size: 1, curStackPos: 0\n"
                         "[0] O class Tessaly::UnReFunctionAvatar\n"
                         "- Avatar\n"));
    file.close();
    QFile::remove(path);
}

TEST_F(PatternEditorStateTest, TheShapeCursorFollowsThePickedPartOrHandle)
{
    Shape2D shape;
    const std::vector<std::pair<int32_t, int32_t>> handles {
        { -1, 12 }, { 0, 5 }, { 4, 5 }, { 1, 6 },  { 5, 6 },  { 2, 7 },
        { 6, 7 },   { 3, 8 }, { 7, 8 }, { 8, 10 }, { 9, 11 }, { 12, 10 },
    };
    for (const auto& [handle, expected] : handles) {
        SCOPED_TRACE(handle);
        shape.boundingRectangle.pickedHandle = handle;
        int32_t cursor = -5;
        Editor2D::GetShapeCursor(&shape, cursor);
        EXPECT_EQ(cursor, expected);
    }
    Point picked({ 0, 0 }, false, 0);
    shape.pickedPoint = &picked;
    int32_t cursor = -5;
    Editor2D::GetShapeCursor(&shape, cursor);
    EXPECT_EQ(cursor, 11);
    shape.pickedPoint = nullptr;
    cursor = -5;
    Editor2D::GetShapeCursor(nullptr, cursor);
    EXPECT_EQ(cursor, -5);
}

TEST_F(PatternEditorStateTest, MovingTheSelectionMovesWholeShapesOrOnlyTheirSelectedPoints)
{
    PatternEditor editor;
    const std::vector<Vector2> square { { 0, 0 }, { 20, 0 }, { 20, 20 }, { 0, 20 } };
    Pattern whole(square);
    Pattern partly(square);
    for (Point* point : whole.points)
        point->Select();
    for (Line* line : whole.lines)
        line->Select();
    partly.points[1]->Select();
    const Vector2 untouched = partly.points[0]->position;
    const Vector2 moved = partly.points[1]->position;
    const float wholeX = whole.localMatrix.m[6];
    const float partlyX = partly.localMatrix.m[6];
    editor.TransformShapes(Editor2D::kMove, 0, { &whole, &partly }, { 5, 0 }, {}, false);
    EXPECT_FLOAT_EQ(whole.localMatrix.m[6], wholeX + 5.0f);
    EXPECT_FLOAT_EQ(partly.localMatrix.m[6], partlyX);
    EXPECT_EQ(partly.points[0]->position, untouched);
    EXPECT_NE(partly.points[1]->position, moved);

    editor.patterns.push_back(&whole);
    whole.Select();
    EXPECT_TRUE(editor.AllSelectedFullySelected());
    editor.patterns.push_back(&partly);
    partly.Select();
    EXPECT_FALSE(editor.AllSelectedFullySelected());
    editor.patterns.clear();
}

} // namespace
