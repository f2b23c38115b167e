// The pattern window at work: its picture grabbed from the OpenGL viewport, and pieces drawn,
// selected and sewn with the mouse, the 3D garment cloth following every step.

#include "Tessalyne/QtView2D.h"

#include "Cloth/ClothController.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/SeamLinePair.h"
#include "PatternEditor/Point.h"
#include "PatternEditor/UndoFunctions.h"
#include "PatternEditor/UndoTransformFunctions.h"
#include "Common/VectorMath.h"
#include "Support/GLTestContext.h"
#include "Support/MessageSpy.h"
#include "Support/PatternFixture.h"

#include <QApplication>
#include <QGraphicsView>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Tessaly;

namespace {

class Frame : public MainFrameBase
{
public:
    View3DBase* Get3DView() override { return &view3D; }
    View2DBase* Get2DView() override { return view2D; }

    View3DBase view3D;
    View2DBase* view2D = nullptr;
};

// The view is 400 x 300 pixels over 400 x 300 millimetres centred on (150, 50): one pixel a millimetre.
constexpr int kWidth = 400;
constexpr int kHeight = 300;
const Vector2 kCentre { 150.0f, 50.0f };

class PatternWindowTest : public Tessaly::Test::PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        if (Tessaly::Test::GLTestContext::noDisplay())
            GTEST_SKIP() << "no display: run through scripts/test for the OpenGL tests";
        view = std::make_unique<QtView2D>(&frame, nullptr);
        frame.view2D = view.get();
        editor = view->editor;
        library.root.AddChild(editor);
        library.mainFrame = &frame;
        view->graphicsView->resize(kWidth, kHeight);
        view->graphicsView->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view->graphicsView));
        editor->camera.SetPosition({ kCentre.x, kCentre.y, 0.0f });
        editor->camera.halfWidth = kWidth / 2.0f;
        editor->camera.viewportWidth = view->viewport->width();
        editor->camera.viewportHeight = view->viewport->height();
    }
    void TearDown() override
    {
        if (view) {
            if (ClothController* cloth = library.currentClothController) {
                if (cloth->referCount > 0)
                    cloth->MinusRefer();
                library.RemoveClothController(cloth);
            }
            editor->ClearUndoStack();
            editor->ClothItems::DeleteContents();
            view.reset();
        }
        library.mainFrame = nullptr;
        PatternFixture::TearDown();
    }

    // The viewport pixel showing a point of the pattern plane.
    QPoint PixelOf(const Vector2& world) const
    {
        const float halfHeight = kWidth / 2.0f * float(view->viewport->height()) / float(view->viewport->width());
        return QPoint(int(std::floor(world.x - (kCentre.x - kWidth / 2.0f))),
                      int(std::floor((kCentre.y + halfHeight) - world.y)));
    }
    void Send(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QWidget* target = view->graphicsView->viewport();
        QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    void Send(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held,
              Qt::KeyboardModifiers modifiers)
    {
        QWidget* target = view->graphicsView->viewport();
        QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held, modifiers);
        QApplication::sendEvent(target, &event);
    }
    void Click(const Vector2& world, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint at = PixelOf(world);
        Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, modifiers);
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
        Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
    }
    void ReleaseKey(Qt::Key key)
    {
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(view->graphicsView, &event);
    }
    // Draws a closed square piece with clicks in CreatePattern.
    Pattern* DrawSquare(float x0)
    {
        editor->SetMode(ToolMode::CreatePattern);
        const size_t before = editor->patterns.size();
        for (const Vector2& p : { Vector2 { x0, 0 }, Vector2 { x0 + 100, 0 }, Vector2 { x0 + 100, 100 },
                                  Vector2 { x0, 100 }, Vector2 { x0, 0 } })
            Click(p);
        return editor->patterns.size() == before + 1 ? editor->patterns.back() : nullptr;
    }
    // Pixels of a red hue (the first sewing colour, drawn translucently), where the window is grey.
    static int CountReddish(const QImage& image, const QRect& area)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                if (!image.rect().contains(x, y))
                    continue;
                const QRgb p = image.pixel(x, y);
                if (qRed(p) - qGreen(p) > 40 && qRed(p) - qBlue(p) > 30)
                    ++count;
            }
        return count;
    }
    void Band(const Vector2& from, const Vector2& to)
    {
        Send(QEvent::MouseButtonPress, PixelOf(from), Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseMove, PixelOf({ (from.x + to.x) / 2, (from.y + to.y) / 2 }), Qt::NoButton, Qt::LeftButton);
        Send(QEvent::MouseMove, PixelOf(to), Qt::NoButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, PixelOf(to), Qt::LeftButton, Qt::NoButton);
    }
    Pattern* AddSquare(float x0, const char* name)
    {
        auto* piece = new Pattern(std::vector<Vector2> { { x0, 0 }, { x0 + 100, 0 }, { x0 + 100, 100 }, { x0, 100 } });
        piece->name = QString::fromLatin1(name);
        editor->RecordSinglePatternChange(piece, false, nullptr);
        return piece;
    }
    QImage Grab()
    {
        QImage image = view->viewport->grabFramebuffer();
        return image.convertToFormat(QImage::Format_RGB32);
    }
    static int CountColour(const QImage& image, const QRect& area, QRgb colour)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.rect().contains(x, y) && (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff))
                    ++count;
        return count;
    }

    Frame frame;
    std::unique_ptr<QtView2D> view;
    PatternEditor* editor = nullptr;
    Tessaly::Test::MessageSpy spy;
};

TEST_F(PatternWindowTest, TheWindowShowsBackgroundGridPiecesAndLabels)
{
    library.CreateTextObjects();
    editor->showPatternNames = true;
    AddSquare(0.0f, "Front");
    AddSquare(200.0f, "Back");
    const QRgb background = qRgb(199, 199, 199);
    const QRgb fine = qRgb(186, 186, 186);

    struct Case
    {
        const char* name;
        float spacing;
        bool fineLines;
    };
    // One pixel is a millimetre: 20 mm cells are 20 px wide, 10 mm cells exactly 10 px.
    const Case cases[] = { { "20 px cells", 20.0f, true }, { "10 px cells", 10.0f, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor->gridSpacing = c.spacing;
        const QImage image = Grab();
        ASSERT_FALSE(image.isNull());
        const QRect empty(PixelOf({ 110, 90 }), PixelOf({ 190, 10 }));
        EXPECT_GT(CountColour(image, empty, background), empty.width() * empty.height() / 2);
        EXPECT_EQ(CountColour(image, image.rect(), fine) > 0, c.fineLines);
    }

    const QImage image = Grab();
    if (qEnvironmentVariableIsSet("TESSALYNE_KEEP_PICTURES"))
        image.save(QStringLiteral("/tmp/pattern_window.png"));
    // The outline of "Front" along x = 0, away from grid lines of either spacing.
    int outline = 0;
    for (int dx = -1; dx <= 1; ++dx) {
        const QPoint p = PixelOf({ 0, 55 }) + QPoint(dx, 0);
        const QRgb colour = image.pixel(p) & 0xffffff;
        if (colour != (background & 0xffffff) && colour != (fine & 0xffffff) && qRed(colour) < 150)
            ++outline;
    }
    EXPECT_GT(outline, 0) << "the piece's outline";
    // The name in black near the piece's centre.
    int dark = 0;
    const QRect label(PixelOf({ 5, 65 }), PixelOf({ 95, 35 }));
    for (int y = label.top(); y <= label.bottom(); ++y)
        for (int x = label.left(); x <= label.right(); ++x)
            if (qGray(image.pixel(x, y)) < 60)
                ++dark;
    EXPECT_GT(dark, 10) << "the label";
}

TEST_F(PatternWindowTest, ClicksInCreatePatternMakeOnePieceAsOneLevelFiveStepThatUndoes)
{
    AddSquare(200.0f, "Back");
    ClothController* before = library.currentClothController;
    ASSERT_NE(before, nullptr);
    const size_t steps = editor->commandStack.size();
    editor->SetMode(ToolMode::CreatePattern);

    for (const Vector2& p : { Vector2 { 0, 0 }, Vector2 { 100, 0 }, Vector2 { 100, 100 }, Vector2 { 0, 100 } })
        Click(p);
    ASSERT_EQ(editor->clickedPoints.size(), 4u);
    // Within max(6 px, 0.55) of the last point: nothing.
    Click({ 4, 100 });
    EXPECT_EQ(editor->clickedPoints.size(), 4u);
    EXPECT_EQ(view->cursorCode, 14);
    // On the first point: the piece.
    Click({ 2, 1 });
    EXPECT_TRUE(editor->clickedPoints.empty());
    ASSERT_EQ(editor->patterns.size(), 2u);
    ASSERT_EQ(editor->commandStack.size(), steps + 1);
    EXPECT_EQ(editor->commandStack.back()->GetSyncLevel(), 5);
    ClothController* after = library.currentClothController;
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->patterns.size(), 2u);

    editor->Undo();
    EXPECT_EQ(editor->patterns.size(), 1u);
    ASSERT_NE(library.currentClothController, nullptr);
    EXPECT_NE(library.currentClothController, after) << "the cloth is recreated without the piece";
    EXPECT_EQ(library.currentClothController->patterns.size(), 1u);
}

TEST_F(PatternWindowTest, ARubberBandRecordsOneSelectionChangeAndNeverSelectsALockedPiece)
{
    Pattern* front = AddSquare(0.0f, "Front");
    Pattern* back = AddSquare(200.0f, "Back");
    editor->SetLocked(back, true);
    editor->SetMode(ToolMode::EditPattern);
    const size_t steps = editor->commandStack.size();

    Band({ -20, 150 }, { 320, -20 });
    EXPECT_TRUE(front->IsSelected());
    EXPECT_FALSE(back->IsSelected());
    ASSERT_EQ(editor->commandStack.size(), steps + 1);
    EXPECT_NE(dynamic_cast<UnReSelection*>(editor->commandStack.back().get()), nullptr);

    Band({ -20, 150 }, { 320, -20 });
    EXPECT_EQ(editor->commandStack.size(), steps + 1) << "the same selection again records nothing";
    EXPECT_TRUE(front->IsSelected());

    editor->Undo();
    EXPECT_FALSE(front->IsSelected());
}

TEST_F(PatternWindowTest, SegmentSewingAddsOneColouredPairAndRefusesAnUnusableOne)
{
    Pattern* left = AddSquare(0.0f, "Front");
    Pattern* right = AddSquare(200.0f, "Back");
    ClothController* before = library.currentClothController;
    editor->SetMode(ToolMode::SegmentSewing);
    editor->sewingColourCounter = 0;

    Click({ 100, 50 });
    EXPECT_TRUE(editor->seamLinePairs.empty()) << "the first press only fixes the first seam line";
    Click({ 200, 50 });
    ASSERT_EQ(editor->seamLinePairs.size(), 1u);
    SeamLinePair* pair = editor->seamLinePairs[0];
    EXPECT_EQ(pair->firstSeamLine.shape, left);
    EXPECT_EQ(pair->secondSeamLine.shape, right);
    EXPECT_NEAR(pair->firstSeamLine.color[0], 184.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(pair->firstSeamLine.color[1], 38.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(pair->firstSeamLine.color[2], 71.0f / 255.0f, 1e-6f);
    EXPECT_EQ(editor->sewingColourCounter, 1);
    ClothController* sewn = library.currentClothController;
    ASSERT_NE(sewn, nullptr);
    EXPECT_NE(sewn, before);
    EXPECT_EQ(std::count(sewn->seamLinePairs.begin(), sewn->seamLinePairs.end(), pair), 1);

    // Both sides on one line: refused, nothing added.
    spy.clear();
    Click({ 50, 0 });
    Click({ 50, 0 });
    EXPECT_EQ(editor->seamLinePairs.size(), 1u);
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages().front().text,
              QStringLiteral("The difference between the sewing lines is disproportionately large, or there is an "
                             "unusual overlapping of sewing lines."));
    EXPECT_EQ(library.currentClothController, sewn);
}

TEST_F(PatternWindowTest, TwoDrawnPiecesFreeSewnWithClicksShowTheSeamAndUndoRemovesIt)
{
    Pattern* left = DrawSquare(0.0f);
    Pattern* right = DrawSquare(200.0f);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    editor->SetMode(ToolMode::FreeSewing);
    editor->sewingColourCounter = 0;
    const size_t steps = editor->commandStack.size();
    const QRect seamArea(PixelOf({ 96, 75 }), PixelOf({ 104, 25 }));
    EXPECT_EQ(CountReddish(Grab(), seamArea), 0);

    // Start and end of the first seam line on the right edge of the left piece, then the second
    // on the left edge of the right piece.
    Click({ 100, 20 });
    Click({ 100, 80 });
    EXPECT_TRUE(editor->seamLinePairs.empty());
    EXPECT_EQ(editor->fixedSeamLineCount, 1);
    Click({ 200, 20 });
    Click({ 200, 80 });
    ASSERT_EQ(editor->seamLinePairs.size(), 1u);
    SeamLinePair* pair = editor->seamLinePairs[0];
    EXPECT_EQ(pair->firstSeamLine.shape, left);
    EXPECT_EQ(pair->secondSeamLine.shape, right);
    EXPECT_NEAR(pair->firstSeamLine.GetLength(), 60.0f, 0.5f);
    EXPECT_NEAR(pair->secondSeamLine.GetLength(), 60.0f, 0.5f);
    EXPECT_NEAR(pair->firstSeamLine.color[0], 184.0f / 255.0f, 1e-6f);
    ASSERT_EQ(editor->commandStack.size(), steps + 1);
    EXPECT_TRUE(editor->sewingLines.empty()) << "the construction ends with the sewing";
    ClothController* cloth = library.currentClothController;
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(std::count(cloth->seamLinePairs.begin(), cloth->seamLinePairs.end(), pair), 1);

    const QImage sewn = Grab();
    if (qEnvironmentVariableIsSet("TESSALYNE_KEEP_PICTURES"))
        sewn.save(QStringLiteral("/tmp/pattern_window_sewn.png"));
    EXPECT_GT(CountReddish(sewn, seamArea), 20) << "the seam is drawn along the edge in its colour";

    editor->Undo();
    EXPECT_TRUE(editor->seamLinePairs.empty());
    EXPECT_EQ(CountReddish(Grab(), seamArea), 0) << "undo takes the seam away";
    editor->Redo();
    EXPECT_EQ(editor->seamLinePairs.size(), 1u);
}

TEST_F(PatternWindowTest, OneFirstSeamLineSewnToTwoIsSharedOutAndReturnFinishes)
{
    Pattern* left = AddSquare(0.0f, "Front");
    AddSquare(200.0f, "Back");
    editor->SetMode(ToolMode::FreeSewing1toN);
    // Every click stays more than the 10 px snap distance from corners and other ends, except the
    // last, which lands on the place where the sides are equally long.
    Click({ 100, 20 });
    Click({ 100, 80 });
    Click({ 200, 15 });
    Click({ 200, 45 });
    Click({ 200, 60 });
    Click({ 200, 90 });
    EXPECT_TRUE(editor->seamLinePairs.empty()) << "one to many goes on until Return";
    ReleaseKey(Qt::Key_Shift);
    EXPECT_TRUE(editor->seamLinePairs.empty()) << "Shift does not finish in the one-to-many mode";
    ReleaseKey(Qt::Key_Return);
    ASSERT_EQ(editor->seamLinePairs.size(), 2u);
    float shared = 0.0f;
    for (SeamLinePair* pair : editor->seamLinePairs) {
        EXPECT_EQ(pair->firstSeamLine.shape, left);
        EXPECT_NEAR(pair->firstSeamLine.GetLength(), 30.0f, 1.0f);
        EXPECT_NEAR(pair->secondSeamLine.GetLength(), 30.0f, 1.0f);
        shared += pair->firstSeamLine.GetLength();
    }
    EXPECT_NEAR(shared, 60.0f, 1.0f);
    editor->Undo();
    EXPECT_TRUE(editor->seamLinePairs.empty()) << "both pairs are one step";
}

TEST_F(PatternWindowTest, AFreeSeamLineEndingOnAnotherPieceIsNotTaken)
{
    AddSquare(0.0f, "Front");
    AddSquare(200.0f, "Back");
    editor->SetMode(ToolMode::FreeSewing);
    Click({ 100, 20 });
    ASSERT_EQ(editor->clickedPoints.size(), 1u);
    Click({ 200, 50 });
    EXPECT_EQ(editor->clickedPoints.size(), 1u) << "the end must lie on the outline the seam line started on";
    EXPECT_EQ(editor->fixedSeamLineCount, 0);
}

TEST_F(PatternWindowTest, ShiftKeepsTheNextPolygonPointOnA45DegreeStep)
{
    editor->SetMode(ToolMode::CreatePattern);
    Click({ 0, 0 });
    Click({ 100, 12 }, Qt::ShiftModifier);
    ASSERT_EQ(editor->clickedPoints.size(), 2u);
    // The view hands the pixel's centre: the horizontal runs through the first point.
    EXPECT_NEAR(editor->clickedPoints[1].y, editor->clickedPoints[0].y, 1e-3f);
    Click({ 160, 70 }, Qt::ShiftModifier);
    ASSERT_EQ(editor->clickedPoints.size(), 3u);
    const Vector2 step = editor->clickedPoints[2] - editor->clickedPoints[1];
    EXPECT_NEAR(step.x, step.y, 1e-3f) << "a diagonal";
}

TEST_F(PatternWindowTest, DraggingAPieceSnapsToTheGridAndAPointWithShiftKeepsToTheAxis)
{
    Pattern* piece = AddSquare(0.0f, "Front");
    editor->SetMode(ToolMode::EditPattern);
    editor->gridActive = true;
    editor->gridSpacing = 10.0f;
    const size_t steps = editor->commandStack.size();
    const auto drag = [this](const Vector2& from, const Vector2& to, Qt::KeyboardModifiers modifiers) {
        // Shift is taken at the moves: pressed with it, the press would add to the selection.
        Send(QEvent::MouseButtonPress, PixelOf(from), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        Send(QEvent::MouseMove, PixelOf({ (from.x + to.x) / 2, (from.y + to.y) / 2 }), Qt::NoButton, Qt::LeftButton,
             modifiers);
        Send(QEvent::MouseMove, PixelOf(to), Qt::NoButton, Qt::LeftButton, modifiers);
        Send(QEvent::MouseButtonRelease, PixelOf(to), Qt::LeftButton, Qt::NoButton, modifiers);
    };
    const auto corner = [piece](size_t i) {
        return TransformPoint2D(piece->GetWorldMatrix(), piece->points[i]->position);
    };

    // Inside the piece: the whole piece moves by a whole number of grid cells.
    drag({ 50, 50 }, { 73, 58 }, Qt::NoModifier);
    EXPECT_NEAR(corner(0).x, 20.0f, 1e-3f);
    EXPECT_NEAR(corner(0).y, 10.0f, 1e-3f);
    ASSERT_EQ(editor->commandStack.size(), steps + 2) << "a selection step and one move";
    EXPECT_NE(dynamic_cast<UnReTranslation*>(editor->commandStack.back().get()), nullptr);
    editor->Undo();
    EXPECT_NEAR(corner(0).x, 0.0f, 1e-3f);
    EXPECT_NEAR(corner(0).y, 0.0f, 1e-3f);

    // The corner at (100, 100) with Shift: the drag keeps to the horizontal through the point.
    drag({ 101, 101 }, { 160, 108 }, Qt::ShiftModifier);
    EXPECT_NEAR(corner(2).y, 100.0f, 1e-3f);
    EXPECT_NEAR(corner(2).x, 160.0f, 1.5f);
    EXPECT_NEAR(corner(0).x, 0.0f, 1e-3f) << "only the point moved";
    editor->Undo();
    EXPECT_NEAR(corner(2).x, 100.0f, 1e-3f);
}

} // namespace
