#include "Ingredient/SelectedElement.h"

#include "Cloth/Trim/ButtonBase.h"
#include "Cloth/Trim/Piping.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Action/AvatarWindowAction.h"
#include "Ingredient/Library.h"
#include "PatternEditor/Basting.h"
#include "PatternEditor/Editor2D.h"
#include "PatternEditor/Line.h"

#include "Support/LibraryFixture.h"
#include "Support/MessageSpy.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Tessaly;

namespace {

using SelectedElementTest = Test::LibraryFixture;

Selection capture()
{
    Selection selection;
    TheLibrary().CollectSelectedElements(selection);
    return selection;
}

void restore(const Selection& selection)
{
    DeselectAll();
    for (const SelectedElement& record : selection)
        record.Restore();
}

TEST_F(SelectedElementTest, EmptySelectionsAreTheSameButNotAnEmptyAndAFullOne)
{
    Element element;
    EXPECT_TRUE(IsSameSelection({}, {}));
    EXPECT_FALSE(IsSameSelection({}, { SelectedElement(&element) }));
    EXPECT_TRUE(IsSameSelection({ SelectedElement(&element) }, { SelectedElement(&element) }));
}

TEST_F(SelectedElementTest, DifferentCurvePointBitsMakeADifferentSelection)
{
    Element shape;
    SelectedElement a(&shape);
    a.lineBits = { true, false };
    a.curvePointBits = { { false, true } };
    SelectedElement b = a;
    EXPECT_TRUE(IsSameSelection({ a }, { b }));
    b.curvePointBits[0][0] = true;
    EXPECT_FALSE(IsSameSelection({ a }, { b }));
    // Bits that the second record lacks count as clear.
    SelectedElement shorter(&shape);
    shorter.lineBits = { true };
    EXPECT_TRUE(IsSameSelection({ SelectedElement(&shape) }, { SelectedElement(&shape) }));
    EXPECT_FALSE(IsSameSelection({ a }, { shorter }));
}

TEST_F(SelectedElementTest, RecordsOfDestroyedElementsResolveToNullAndRestoreNothing)
{
    auto first = std::make_unique<Element>();
    auto second = std::make_unique<Element>();
    const Selection a { SelectedElement(first.get()) };
    const Selection b { SelectedElement(second.get()) };
    EXPECT_FALSE(IsSameSelection(a, b));
    first.reset();
    second.reset();
    EXPECT_EQ(a[0].GetElement(), nullptr);
    EXPECT_TRUE(IsSameSelection(a, b));
    a[0].Restore();
    EXPECT_TRUE(capture().empty());
}

TEST_F(SelectedElementTest, SelectionSurvivesUndoAndRedoAndSkipsDeletedElements)
{
    Element kept;
    auto doomed = std::make_unique<Element>();
    Element other;
    kept.Select();
    doomed->Select();
    const Selection before = capture();
    ASSERT_EQ(before.size(), 2u);

    DeselectAll();
    other.Select();
    const Selection after = capture();
    EXPECT_FALSE(IsSameSelection(before, after));

    doomed.reset();
    restore(before); // undo
    EXPECT_TRUE(kept.IsSelected());
    EXPECT_FALSE(other.IsSelected());
    EXPECT_EQ(capture().size(), 1u);

    restore(after); // redo
    EXPECT_FALSE(kept.IsSelected());
    EXPECT_TRUE(other.IsSelected());
}

TEST_F(SelectedElementTest, RestoringATwinSelectsItWithoutItsTwin)
{
    SymmetricElement line;
    SymmetricElement mirror;
    line.SetSymmetricPair(&mirror);
    mirror.SelectWithoutTwin();
    SelectedElement record(&line);
    record.Restore();
    EXPECT_TRUE(line.IsSelected());
    EXPECT_TRUE(mirror.IsSelected());
}

TEST_F(SelectedElementTest, PatternSnapshotCarriesItsPickedTriangles)
{
    Pattern pattern;
    pattern.pickedTriangles = { 3, 8 };
    const Selection selection = capture();
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection[0].triangles, (std::set<int> { 3, 8 }));
    pattern.pickedTriangles = { 1 };
    selection[0].Restore();
    EXPECT_EQ(pattern.pickedTriangles, (std::set<int> { 3, 8 }));
    EXPECT_FALSE(pattern.IsSelected());
}

// A shape of three points, a straight line and a curved line with two curve points.
class ShapeFixture
{
public:
    ShapeFixture()
    {
        for (int i = 0; i < 3; ++i)
            shape.AddOutlinePoint(new Point(Vector2 { float(i), 0.0f }, false, 0));
        straight = new Line(shape.points[0], shape.points[1]);
        curved = new Line(shape.points[1], shape.points[2]);
        curved->curveType = 2;
        curved->curvePoints.assign({ &curveA, &curveB });
        shape.AddOutlineLine(straight);
        shape.AddOutlineLine(curved);
    }

    // The point, the lines and the curve points are captured on their own as well; keep the shape's record.
    Selection shapeRecord() const
    {
        Selection selection;
        for (const SelectedElement& record : capture()) {
            if (record.GetElement() == &shape)
                selection.push_back(record);
        }
        return selection;
    }

    Point curveA { Vector2 { 1.5f, 1.0f }, false, 2 };
    Point curveB { Vector2 { 1.7f, 1.0f }, false, 2 };
    Shape2D shape;
    Line* straight = nullptr;
    Line* curved = nullptr;
};

TEST_F(SelectedElementTest, RestoringAShapeSetsEveryPartAsCaptured)
{
    ShapeFixture f;
    f.shape.points[1]->Select();
    f.straight->Select();
    f.curveB.Select();
    const Selection selection = f.shapeRecord();
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection[0].pointBits, (std::vector<bool> { false, true, false }));
    EXPECT_EQ(selection[0].lineBits, (std::vector<bool> { true, false }));
    ASSERT_EQ(selection[0].curvePointBits.size(), 1u);
    EXPECT_EQ(selection[0].curvePointBits[0], (std::vector<bool> { false, true }));

    // Parts selected after the capture are deselected; the shape's own flag is untouched.
    DeselectAll();
    f.shape.points[2]->Select();
    f.curved->Select();
    f.curveA.Select();
    f.shape.Select();
    selection[0].Restore();
    EXPECT_FALSE(f.shape.points[0]->IsSelected());
    EXPECT_TRUE(f.shape.points[1]->IsSelected());
    EXPECT_FALSE(f.shape.points[2]->IsSelected());
    EXPECT_TRUE(f.straight->IsSelected());
    EXPECT_FALSE(f.curved->IsSelected());
    EXPECT_FALSE(f.curveA.IsSelected());
    EXPECT_TRUE(f.curveB.IsSelected());
    EXPECT_TRUE(f.shape.IsSelected());

    // A point added since has no bit and counts as clear.
    f.shape.AddOutlinePoint(new Point(Vector2 { 3.0f, 0.0f }, true, 0));
    selection[0].Restore();
    EXPECT_FALSE(f.shape.points[3]->IsSelected());
}

TEST_F(SelectedElementTest, ShapeRecordsDifferingOnlyInACurvePointAreDifferentSelections)
{
    ShapeFixture f;
    f.straight->Select();
    f.curveA.Select();
    const Selection first = f.shapeRecord();
    f.curveA.Deselect();
    f.curveB.Select();
    const Selection second = f.shapeRecord();
    EXPECT_FALSE(IsSameSelection(first, second));
    EXPECT_TRUE(IsSameSelection(second, f.shapeRecord()));
}

TEST_F(SelectedElementTest, RestoringAButtonSetsItsAttachmentPointsInTheEditor)
{
    PatternEditor editor;
    library.root.AddChild(&editor);
    Pattern inEditor, elsewhere;
    editor.patterns.push_back(&inEditor);
    const auto entry = [](Pattern* pattern, bool highlighted) {
        ButtonPointEntry e;
        e.point.pattern = pattern;
        e.highlighted = highlighted;
        return e;
    };
    ButtonHead button;
    button.ButtonBase::points = { entry(&inEditor, true), entry(&inEditor, false), entry(&elsewhere, true) };
    Selection selection;
    button.AppendSelectedSnapshot(selection);
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection[0].itemBits, (std::vector<bool> { true, false, true }));

    for (auto& point : button.ButtonBase::points)
        point.highlighted = !point.highlighted;
    button.ButtonBase::points.push_back(entry(&inEditor, true));
    selection[0].Restore();
    EXPECT_TRUE(button.ButtonBase::points[0].highlighted);
    EXPECT_FALSE(button.ButtonBase::points[1].highlighted);
    // A point whose pattern is not in the editor cannot be highlighted; one beyond the bits is cleared.
    EXPECT_FALSE(button.ButtonBase::points[2].highlighted);
    EXPECT_FALSE(button.ButtonBase::points[3].highlighted);
    EXPECT_FALSE(button.IsSelected());
}

TEST_F(SelectedElementTest, RestoringAPinSelectsItsWholeGroup)
{
    auto* cloth = new ClothController;
    library.AddController(cloth);
    Pattern front, back;
    Pin a, b, c, onLine;
    a.groupId = b.groupId = onLine.groupId = 7;
    c.groupId = 8;
    front.pins.push_back(&a);
    back.pins.assign({ &c, &b });
    // Pins on a line belong to the group as well.
    Line line;
    line.pins.push_back(&onLine);
    back.lines.push_back(&line);
    cloth->patterns.assign({ &front, &back });

    SelectedElement(&a).Restore();
    EXPECT_TRUE(a.IsSelected());
    EXPECT_TRUE(b.IsSelected());
    EXPECT_TRUE(onLine.IsSelected());
    EXPECT_FALSE(c.IsSelected());
    static_cast<std::vector<Line*>&>(back.lines).pop_back();
    cloth->patterns.clear();
}

TEST_F(SelectedElementTest, RestoringAPinWithoutGarmentClothSelectsNothing)
{
    Tessaly::Test::MessageSpy spy;
    Pin pin;
    SelectedElement(&pin).Restore();
    EXPECT_FALSE(pin.IsSelected());
    EXPECT_FALSE(spy.messages().isEmpty());
}

TEST_F(SelectedElementTest, DeselectAllWithoutFrameClothOrEditorDeselectsEverything)
{
    Element a;
    SymmetricElement b;
    a.Select();
    b.Select();
    EXPECT_EQ(DeselectAll(), nullptr);
    EXPECT_FALSE(a.IsSelected());
    EXPECT_FALSE(b.IsSelected());
}

class CountingTool : public AvatarWindowAction
{
public:
    void ResetState() override { ++resets; }
    int resets = 0;
};

class FakeFrame : public MainFrameBase
{
public:
    View3DBase* Get3DView() override { return &view; }
    View3DBase view;
};

TEST_F(SelectedElementTest, DeselectAllResetsToolClothAndEditorState)
{
    CountingTool tool;
    FakeFrame frame;
    frame.view.currentTool = &tool;
    library.mainFrame = &frame;
    auto* cloth = new ClothController;
    cloth->pickedIndex = 4;
    library.AddController(cloth);
    PatternEditor editor;
    editor.panActive = true;
    editor.dragActive = true;
    library.root.AddChild(&editor);

    EXPECT_EQ(DeselectAll(), static_cast<Editor2D*>(&editor));
    EXPECT_EQ(tool.resets, 1);
    EXPECT_EQ(cloth->pickedIndex, -1);
    EXPECT_FALSE(editor.panActive);
    EXPECT_FALSE(editor.dragActive);
    library.mainFrame = nullptr;
}

TEST_F(SelectedElementTest, PatternRelatedSelectionNeedsAPatternSeamPipingOrTack)
{
    Tack tack;
    SymmetricElement point;
    Element line;
    Piping piping;
    EXPECT_TRUE(IsPatternRelatedSelection({ SelectedElement(&point), SelectedElement(&tack) }));
    EXPECT_TRUE(IsPatternRelatedSelection({ SelectedElement(&piping) }));
    EXPECT_FALSE(IsPatternRelatedSelection({ SelectedElement(&point), SelectedElement(&line) }));
    EXPECT_FALSE(IsPatternRelatedSelection({}));
}

} // namespace
