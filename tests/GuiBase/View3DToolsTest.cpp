// The 3D window's tools against a known scene on the virtual display: a 200 x 200 piece facing the
// camera 1000 away, picked by a real selection pass; the view's input entry points; the camera
// drags; the gizmo; the default tool's Delete and Q.

#include "GuiBase/View3DBase.h"

#include "Cloth/ClothController.h"
#include "Cloth/Trim/Piping.h"
#include "Cloth/Trim/PipingPattern.h"
#include "Common/VectorMath.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View2DBase.h"
#include "Ingredient/AVPreset.h"
#include "Ingredient/Action/AvatarWindowMoveObjectAction.h"
#include "Ingredient/InputBindings.h"
#include "Ingredient/Pan.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Line.h"
#include "PatternEditor/Pin.h"
#include "PatternEditor/Undo3DTransformFunctions.h"
#include "PatternEditor/UndoPinFunctions.h"
#include "Support/GLTestContext.h"
#include "Support/GridMesh.h"
#include "Support/PatternFixture.h"

#include <GL/gl.h>

#include <QKeyEvent>

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

constexpr int kSize = 200;

class Frame : public MainFrameBase
{
public:
    View3DBase* Get3DView() override { return view; }
    View2DBase* Get2DView() override { return &view2D; }
    void Show3DWindowPopupMenu(int, int) override { ++viewMenus; }
    void Show3DPatternPopupMenu(int, int, bool, bool) override { ++patternMenus; }
    void ShowAvatarPopupMenu(int, int) override { ++otherMenus; }
    void ShowFabricTab() override { tab = "Fabric"; }
    void ShowButtonHeadTab() override { tab = "Button"; }
    void ShowButtonHoleTab() override { tab = "Buttonhole"; }
    void DeleteSelectedPan(Element* pan) override { deletedPans.push_back(pan); }
    void DeleteSelectedArrangement(Element* point) override { deletedPoints.push_back(point); }

    View3DBase* view = nullptr;
    class Deleting2D : public View2DBase
    {
    public:
        void DeleteSelection() override { ++deletes; }
        int deletes = 0;
    } view2D;
    int viewMenus = 0;
    int patternMenus = 0;
    int otherMenus = 0;
    std::string tab;
    std::vector<Element*> deletedPans;
    std::vector<Element*> deletedPoints;
};

class View3DToolsTest : public Test::PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        g_viewControlPreset = AVPreset::FirstStart();
        g_inputButtons = 0;
        g_inputModifiers = 0;
        View3DBase::current3DMode = -1;
        editor = std::make_unique<PatternEditor>();
        library.root.AddChild(editor.get());
        frame.view = &view;
        frame.view2D.editor = editor.get();
        view.mainFrame = &frame;
        library.mainFrame = &frame;
        library.currentClothController = &cloth;
        library.applicationMode = 1;
        view.camera.projectionMode = Camera::kPerspective;
        view.camera.SetViewport(0, 0, kSize, kSize);
        Matrix4 eye;
        eye.m[14] = -1000.0f;
        view.camera.SetLocalMatrix(eye);
        view.camera.target = {};
    }
    void TearDown() override
    {
        view.currentTool = nullptr;
        view.ownedTool.reset();
        library.mainFrame = nullptr;
        editor.reset();
        cloth.patterns.clear();
        cloth.pipings.clear();
        library.panList.clear();
        library.currentClothController = nullptr;
        g_viewControlPreset = AVPreset::FirstStart();
        g_inputButtons = 0;
        g_inputModifiers = 0;
        PatternFixture::TearDown();
    }

    // A 200 x 200 piece in the plane z, centred on the view axis, with its four corner points on
    // its mesh corners.
    Pattern* AddPiece(float z = 0.0f, bool piping = false)
    {
        const std::vector<Vector2> corners { { -100, -100 }, { 100, -100 }, { 100, 100 }, { -100, 100 } };
        auto piece = piping ? std::unique_ptr<Pattern>(new PipingPattern()) : std::make_unique<Pattern>(corners);
        // A centre vertex that carries no point.
        std::vector<Vector2> vertices = corners;
        vertices.push_back({ 0, 0 });
        Tessaly::Test::GiveMesh(*piece, vertices, { 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4 });
        for (Vector3& p : piece->Mesh3D::positions)
            p.z = z;
        for (size_t i = 0; i < piece->lines.size() && i < 4; ++i)
            piece->lines[i]->meshPointIndices = { uint32_t(i), uint32_t((i + 1) % 4) };
        cloth.patterns.push_back(piece.get());
        piece->clothController = &cloth;
        pieces.push_back(std::move(piece));
        return pieces.back().get();
    }
    // The view pixel (y down) of a world point.
    Vector2 Pixel(const Vector3& p) const
    {
        const Vector2 s = view.camera.WorldToScreen(p);
        return { s.x, float(kSize) - s.y };
    }
    AvatarWindowMoveObjectAction* Tool() { return dynamic_cast<AvatarWindowMoveObjectAction*>(view.currentTool); }
    int Commands() const { return int(editor->commandStack.size()); }
    template<typename T> T* LastCommand()
    {
        return editor->commandStack.empty() ? nullptr : dynamic_cast<T*>(editor->commandStack.back().get());
    }
    void Press(const Vector2& at, int button = kInputLeft, int modifiers = 0)
    {
        view.HandleMousePress(at, at, button, modifiers, false);
    }
    void Move(const Vector2& at, int buttons = kInputLeft, int modifiers = 0)
    {
        view.HandleMouseMove(at, buttons, modifiers);
    }
    void Release(const Vector2& at, int button = kInputLeft, int modifiers = 0)
    {
        view.HandleMouseRelease(at, at, button, modifiers);
    }

    Tessaly::Test::GLTestContext gl;
    View3DBase view;
    Frame frame;
    ClothController cloth;
    std::unique_ptr<PatternEditor> editor;
    std::vector<std::unique_ptr<Pattern>> pieces;
};

// ---- picking ----

TEST_F(View3DToolsTest, AClickNearAPiecesCornerPicksItsPointAndMode37ThePiece)
{
    TESSALYNE_REQUIRE_GL(gl);
    Pattern* piece = AddPiece();
    view.SetAction(0);
    AvatarWindowMoveObjectAction* tool = Tool();
    ASSERT_NE(tool, nullptr);
    const Vector2 nearCorner = Pixel({ -90, -90, 0 });
    Element* hit = tool->PickElement(nearCorner, PickCategory::Everything, false, false, false, kPickWindow,
                                     kPickWindow, &view.camera);
    EXPECT_EQ(hit, static_cast<Element*>(piece->lines[0]->startPoint));
    EXPECT_EQ(tool->PickElement(Pixel({ 0, 0, 0 }), PickCategory::Everything, false, false, false, kPickWindow,
                                kPickWindow, &view.camera),
              piece)
        << "the centre is nearest to no corner point";
    View3DBase::current3DMode = 37;
    EXPECT_EQ(tool->PickElement(nearCorner, PickCategory::Everything, false, false, false, kPickWindow, kPickWindow,
                                &view.camera),
              piece);
    EXPECT_EQ(tool->PickElement({ 5, 5 }, PickCategory::Everything, false, false, false, kPickWindow, kPickWindow,
                                &view.camera),
              nullptr);
}

TEST_F(View3DToolsTest, AClickOnAPipingPieceAnswersItsPiping)
{
    TESSALYNE_REQUIRE_GL(gl);
    View3DBase::current3DMode = 37;
    Pattern* piece = AddPiece(0.0f, true);
    Piping piping;
    piping.pattern = piece;
    editor->pipings.push_back(&piping);
    view.SetAction(0);
    View3DBase::current3DMode = 0;
    EXPECT_EQ(Tool()->PickElement(Pixel({ 0, 0, 0 }), PickCategory::PipingPatterns, false, false, false, kPickWindow,
                                  kPickWindow, &view.camera),
              &piping);
    editor->pipings.clear();
}

// Draws many named quads over the pick point: more hits than the first buffer holds.
class CrowdedPicker : public AvatarWindowPickingBase
{
public:
    CrowdedPicker()
        : AvatarWindowPickingBase(nullptr)
    { }
    void DrawForPicking() override
    {
        for (uint32_t i = 0; i < 300; ++i) {
            glLoadName(names[i]);
            const float z = float(i) - 400.0f;
            glBegin(GL_QUADS);
            glVertex3f(-50, -50, z);
            glVertex3f(50, -50, z);
            glVertex3f(50, 50, z);
            glVertex3f(-50, 50, z);
            glEnd();
        }
    }
    uint32_t names[300];
};

TEST_F(View3DToolsTest, AnOverflowingPassRunsAgainWithRoomAndNeverWalksTheOverflow)
{
    TESSALYNE_REQUIRE_GL(gl);
    CrowdedPicker picker;
    for (uint32_t i = 0; i < 300; ++i)
        picker.names[i] = 1000 + i;
    const int hits = picker.RenderPickables(kSize / 2, kSize / 2, 0, false, false, false, kPickWindow, kPickWindow,
                                            &view.camera);
    EXPECT_EQ(hits, 300);
    EXPECT_GE(picker.selectBuffer.size(), 1200u);
    // The nearest quad is the last drawn (z = -101 is nearest the eye at z = 1000).
    EXPECT_EQ(picker.NearestHit(hits, picker.selectBuffer), 1299);
}

// ---- dispatch ----

// Counts what reaches it.
class CountingCameraTool : public AvatarWindowCameraAction
{
public:
    explicit CountingCameraTool(Camera* camera)
        : AvatarWindowCameraAction(camera)
    { }
    bool OnMouseMove(const Vector2& p, bool s, bool c, int32_t& cursor) override
    {
        ++moves;
        return AvatarWindowCameraAction::OnMouseMove(p, s, c, cursor);
    }
    int moves = 0;
};

TEST_F(View3DToolsTest, SmallMovesAfterAPressAreNotDeliveredAndACameraDragOpensNoMenu)
{
    CountingCameraTool tool(&view.camera);
    view.currentTool = &tool;
    Press({ 100, 100 });
    Move({ 102, 102 });
    EXPECT_EQ(tool.moves, 0);
    Move({ 100, 103 });
    EXPECT_EQ(tool.moves, 1);
    Release({ 100, 103 });

    // Right is the orbit and the menu button: a drag orbits, a click opens the 3D menu.
    Press({ 100, 100 }, kInputRight);
    Move({ 130, 100 }, kInputRight);
    Release({ 130, 100 }, kInputRight);
    EXPECT_EQ(frame.viewMenus, 0);
    Press({ 100, 100 }, kInputRight);
    Release({ 100, 100 }, kInputRight);
    EXPECT_EQ(frame.viewMenus, 1);
}

TEST_F(View3DToolsTest, TabWithToolIdZeroSwitchesToTheDefaultToolAndTellsItTheModeLeft)
{
    view.SetAction(18);
    EXPECT_EQ(view.currentTool, nullptr);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    view.HandleKeyPress(tab);
    EXPECT_EQ(View3DBase::current3DMode, 0);
    ASSERT_NE(Tool(), nullptr);
    EXPECT_EQ(Tool()->toolId, 18);
}

TEST_F(View3DToolsTest, ClothWindowModesPairThe2DEditorAndModesChooseTheSideTab)
{
    for (int mode = 14; mode <= 17; ++mode) {
        view.SetAction(mode);
        EXPECT_EQ(editor->toolMode, 35 + (mode - 14));
    }
    view.SetAction(0);
    EXPECT_EQ(editor->toolMode, ToolMode::EditPattern);
    const struct {
        int mode;
        const char* tab;
    } table[] = { { 24, "Button" }, { 26, "Button" }, { 27, "Button" }, { 25, "Buttonhole" }, { 0, "Fabric" },
                  { 18, "Fabric" } };
    for (const auto& row : table) {
        view.SetAction(row.mode);
        EXPECT_EQ(frame.tab, row.tab) << row.mode;
    }
}

// ---- camera ----

TEST_F(View3DToolsTest, AnOrbitDragTurnsAboutTheUpAxisByTheWholeDragWhateverTheMovesBetween)
{
    view.SetAction(0);
    const Matrix4 start = view.camera.GetPlacement();
    Press({ 100, 100 }, kInputRight);
    Move({ 170, 140 }, kInputRight);
    Move({ 130, 95 }, kInputRight);
    Move({ 200, 100 }, kInputRight);
    Release({ 200, 100 }, kInputRight);
    Matrix4 expected;
    MultiplyMatrix4(RotationAboutCentre({ 0, 1, 0 }, -0.7f, {}), start, expected);
    const Matrix4 now = view.camera.GetPlacement();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(now.m[i], expected.m[i], 1e-3f) << i;
}

TEST_F(View3DToolsTest, AShiftOrbitNearAMultipleOf45DegreesLandsOnIt)
{
    view.SetAction(0);
    // The eye at an azimuth of 117 degrees; 40 px turn it by 16 degrees, within 5 of 135.
    Matrix4 eye;
    eye.m[14] = 1000.0f;
    Matrix4 placement;
    MultiplyMatrix4(RotationAboutCentre({ 0, 1, 0 }, -27.0f * kDegreesToRadians, {}), eye, placement);
    view.camera.SetLocalMatrix(InvertRigidMatrix4(placement));
    const Vector3 before = view.camera.GetEye();
    ASSERT_NEAR(Angle2D(before.x, before.z), 117.0f, 1e-2f);
    Press({ 100, 100 }, kInputRight, kInputShift);
    Move({ 140, 101 }, kInputRight, kInputShift);
    Release({ 140, 101 }, kInputRight, kInputShift);
    const Vector3 after = view.camera.GetEye();
    EXPECT_NEAR(Angle2D(after.x, after.z), 135.0f, 1e-2f);
    EXPECT_NEAR(after.y, before.y, 1e-2f) << "a horizontal lock never pitches";
}

TEST_F(View3DToolsTest, AZoomDragWithEqualStepsUsesTheVerticalStep)
{
    view.SetAction(0);
    // Alt and the left button zoom; the direction setting inverts the step.
    Camera expected = view.camera;
    expected.Zoom(3.0f * -(g_viewControlPreset.ZoomIncrement * 10.0f));
    Press({ 100, 100 }, kInputLeft, kInputAlt);
    Move({ 97, 103 }, kInputLeft, kInputAlt);
    Release({ 97, 103 }, kInputLeft, kInputAlt);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(view.camera.localMatrix.m[i], expected.localMatrix.m[i], 1e-3f) << i;
}

// ---- selection and drag ----

TEST_F(View3DToolsTest, AClickOnEmptySpacePushesOneSelectionStepAndWithCtrlNone)
{
    TESSALYNE_REQUIRE_GL(gl);
    Pattern* piece = AddPiece();
    view.SetAction(0);
    Press(Pixel({ 0, 0, 0 }));
    Release(Pixel({ 0, 0, 0 }));
    EXPECT_TRUE(piece->IsSelected());
    ASSERT_EQ(Commands(), 1);
    EXPECT_NE(LastCommand<UnReSelection>(), nullptr);

    Press({ 5, 5 }, kInputLeft, kInputControl);
    Release({ 5, 5 }, kInputLeft, kInputControl);
    EXPECT_EQ(Commands(), 1) << "Ctrl on empty space changes nothing";
    EXPECT_TRUE(piece->IsSelected());

    Press({ 5, 5 });
    Release({ 5, 5 });
    EXPECT_EQ(Commands(), 2);
    EXPECT_NE(LastCommand<UnReSelection>(), nullptr);
    EXPECT_FALSE(piece->IsSelected());
}

TEST_F(View3DToolsTest, DraggingAPropRecordsOneNodeMoveAndADragBackToThePressRecordsNothing)
{
    TESSALYNE_REQUIRE_GL(gl);
    auto* prop = new Pan();
    prop->radiusX = prop->radiusY = 60.0f;
    prop->height = 200.0f;
    prop->RebuildProfile();
    library.root.AddChild(prop);
    library.panList.push_back(prop);
    view.SetAction(0);
    const Vector2 at = Pixel({ 0, 0, 60 });
    Press(at);
    Move(at + Vector2 { 0, 10 });
    Move(at + Vector2 { 20, 10 });
    Release(at + Vector2 { 20, 10 });
    ASSERT_NE(LastCommand<UnReTransformTransformer3D>(), nullptr);
    const int afterDrag = Commands();
    int moves = 0;
    for (const auto& command : editor->commandStack)
        moves += dynamic_cast<UnReTransformTransformer3D*>(command.get()) ? 1 : 0;
    EXPECT_EQ(moves, 1);
    EXPECT_GT(prop->localMatrix.m[12], 1.0f) << "the prop followed the cursor to the right";

    const Vector2 again = Pixel({ prop->localMatrix.m[12], prop->localMatrix.m[13], 60 });
    Press(again);
    Move(again + Vector2 { 10, 0 });
    Move(again);
    Release(again);
    EXPECT_EQ(Commands(), afterDrag) << "a drag that ends at its press pixel records nothing";
}

TEST_F(View3DToolsTest, ARightClickOpensOnlyThePickedElementsMenu)
{
    TESSALYNE_REQUIRE_GL(gl);
    AddPiece();
    view.SetAction(0);
    Press(Pixel({ 0, 0, 0 }), kInputRight);
    Release(Pixel({ 0, 0, 0 }), kInputRight);
    EXPECT_EQ(frame.patternMenus, 1);
    EXPECT_EQ(frame.viewMenus, 0);
}

// ---- gizmo ----

TEST_F(View3DToolsTest, AScreenRingDragRecordsTheAngleOfTheMouseAndABackAndForthNothing)
{
    TESSALYNE_REQUIRE_GL(gl);
    Pattern* piece = AddPiece();
    view.gizmoSpace = Gizmo::kScreen;
    view.SetAction(0);
    AvatarWindowMoveObjectAction* tool = Tool();
    Press(Pixel({ 0, 0, 0 }));
    Release(Pixel({ 0, 0, 0 }));
    ASSERT_TRUE(tool->gizmoEnabled);
    ASSERT_TRUE(tool->CanShowGizmo());
    const int before = Commands();

    // A point of the X half ring (30 degrees along it), away from every other handle.
    const Vector2 centre = Pixel(tool->anchorPosition);
    const Vector2 at = centre + Vector2 { -80.0f * std::sin(kPi / 6) * std::cos(75 * kDegreesToRadians),
                                          -80.0f * std::cos(kPi / 6) };
    Press(at);
    Move(at + Vector2 { 0, 50 });
    Move(at + Vector2 { 0, 100 });
    Release(at + Vector2 { 0, 100 });
    auto* turn = LastCommand<UnReRotateCloth>();
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(Commands(), before + 1);
    EXPECT_NEAR(turn->angle1, 0.7f, 1e-4f);
    EXPECT_EQ(turn->elements.front(), piece);

    Press(at);
    Move(at + Vector2 { 0, 40 });
    Move(at);
    Release(at);
    EXPECT_EQ(Commands(), before + 1) << "a turn that ends where it began records nothing";
}

TEST_F(View3DToolsTest, HoveringTheGizmosHandlesShowsTheirCursors)
{
    TESSALYNE_REQUIRE_GL(gl);
    AddPiece();
    view.gizmoSpace = Gizmo::kScreen;
    view.SetAction(0);
    AvatarWindowMoveObjectAction* tool = Tool();
    Press(Pixel({ 0, 0, 0 }));
    Release(Pixel({ 0, 0, 0 }));
    ASSERT_TRUE(tool->gizmoEnabled);
    const Vector2 c = Pixel(tool->anchorPosition);
    const struct {
        const char* name;
        int32_t mode;
        Vector2 offset;
        int32_t cursor;
    } table[] = {
        { "X arrow", Gizmo::kScreen, { 60, 0 }, 8 },     { "Y arrow", Gizmo::kScreen, { 0, -60 }, 6 },
        { "Z ring", Gizmo::kScreen, { -80, 0 }, 3 },     { "XY plane", Gizmo::kScreen, { 35, -35 }, 9 },
        { "uniform scale", Gizmo::kScale, { 10, -10 }, 5 }, { "X scale", Gizmo::kScale, { 60, 0 }, 8 },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        tool->gizmo.mode = row.mode;
        view.cursorId = -1;
        Move(c + row.offset, 0);
        EXPECT_EQ(view.cursorId, row.cursor);
    }
}

TEST_F(View3DToolsTest, PlacementLiftsTheAnchorFiveUnitsOffTheTargetAndNeverTargetsTheMovedPiece)
{
    TESSALYNE_REQUIRE_GL(gl);
    Pattern* moved = AddPiece(0.0f);
    view.SetAction(0);
    AvatarWindowMoveObjectAction* tool = Tool();
    Press(Pixel({ 0, 0, 0 }));
    Release(Pixel({ 0, 0, 0 }));
    ASSERT_TRUE(moved->IsSelected());
    EXPECT_FALSE(tool->PickPlacementTarget(Pixel({ 0, 0, 0 }))) << "only the moved piece is under the cursor";

    AddPiece(-300.0f);
    ASSERT_TRUE(tool->PickPlacementTarget(Pixel({ 0, 0, 0 })));
    EXPECT_NEAR(tool->placementPoint.z, -300.0f, 1e-2f);
    EXPECT_NEAR(tool->placementNormal.z, 1.0f, 1e-4f) << "the normal faces the viewer";
    tool->anchorPosition = { 10, 20, 0 };
    tool->anchorNormal = { 0, 0, -1 };
    tool->placementSign = 1.0f;
    const Vector3 placed = TransformPoint4(tool->PlacementTransform(), tool->anchorPosition);
    const Vector3 expected = tool->placementPoint + tool->placementNormal * 5.0f;
    EXPECT_NEAR(placed.x, expected.x, 1e-2f);
    EXPECT_NEAR(placed.y, expected.y, 1e-2f);
    EXPECT_NEAR(placed.z, expected.z, 1e-2f);
}

TEST_F(View3DToolsTest, CtrlZHidesTheGizmo)
{
    TESSALYNE_REQUIRE_GL(gl);
    AddPiece();
    view.SetAction(0);
    Press(Pixel({ 0, 0, 0 }));
    Release(Pixel({ 0, 0, 0 }));
    ASSERT_TRUE(Tool()->gizmoEnabled);
    QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    view.HandleKeyPress(undo);
    EXPECT_FALSE(Tool()->gizmoEnabled);
}

// ---- the default tool's Delete and Q ----

TEST_F(View3DToolsTest, DeleteDoesNothingInPrintLayoutAndOtherwiseDeletesOnlyTheFirstSelected)
{
    view.SetAction(0);
    Pattern* piece = AddPiece();
    auto* volume = new Pan();
    library.root.AddChild(volume);
    volume->Select();
    piece->Select();
    library.applicationMode = 3;
    EXPECT_FALSE(Tool()->OnDelete());
    EXPECT_TRUE(frame.deletedPans.empty());
    EXPECT_EQ(frame.view2D.deletes, 0);

    library.applicationMode = 1;
    Selection order;
    library.CollectSelectedElements(order);
    ASSERT_GE(order.size(), 2u);
    EXPECT_TRUE(Tool()->OnDelete());
    const bool volumeFirst = order.front().GetElement() == volume;
    EXPECT_EQ(frame.deletedPans.size(), volumeFirst ? 1u : 0u);
    EXPECT_EQ(frame.view2D.deletes, volumeFirst ? 0 : 1);
}

TEST_F(View3DToolsTest, QPinsTheSelectedVerticesAsANewGroupOrUnpinsThemWhenThePickIsPinned)
{
    Pattern* piece = AddPiece();
    piece->pinVertexMarks.assign(5, 0);
    piece->pinnedVertexMarks.assign(5, 0);
    piece->inactiveVertexMarks.assign(5, 0);
    piece->vertexIdentities.assign(5, {});
    view.SetAction(0);
    piece->clothWindowSelection = { 1, 2 };
    const uint32_t groupBefore = Pin::nextPinGroupId;
    QKeyEvent q(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier);
    EXPECT_TRUE(view.HandleKeyPress(q));
    ASSERT_EQ(Commands(), 1);
    EXPECT_NE(LastCommand<UnReChangePinList>(), nullptr);
    EXPECT_EQ(Pin::nextPinGroupId, groupBefore + 1);
    EXPECT_TRUE(cloth.IsVertexPinned({ 0, 1 }));
    EXPECT_TRUE(cloth.IsVertexPinned({ 0, 2 }));

    // The pin step may have reset the pick state: the selection and the pick again.
    piece->clothWindowSelection = { 1, 2 };
    cloth.lastPickedVertex = { 0, 2 };
    EXPECT_TRUE(view.HandleKeyPress(q));
    EXPECT_EQ(Commands(), 2);
    EXPECT_FALSE(cloth.IsVertexPinned({ 0, 1 }));
    EXPECT_FALSE(cloth.IsVertexPinned({ 0, 2 }));

    piece->clothWindowSelection.clear();
    EXPECT_FALSE(Tool()->OnKeyPress(q, view.cursorId)) << "nothing selected: Q passes through";
}

} // namespace
