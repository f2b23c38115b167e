#include "PatternEditor/Shape2DList.h"

#include "ShapeBuilder.h"

#include <cfloat>
#include <memory>

#include <gtest/gtest.h>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

TEST(Shape2DListTest, FindByGidIgnoresTheTextAndTakesTheFirstMatch)
{
    Shape2D first;
    Shape2D second;
    Shape2D other;
    first.tag = ElementTag(QStringLiteral("front"), 4, 2);
    second.tag = ElementTag(QStringLiteral("back"), 4, 2);
    other.tag = ElementTag(QStringLiteral("front"), 4, 2);
    other.tag.flagA = true;
    Shape2DList list;
    list.push_back(&other);
    list.push_back(&first);
    list.push_back(&second);

    EXPECT_EQ(list.FindByGid(ElementTag(QStringLiteral("anything"), 4, 2)), &first);
    ElementTag mirrored(QString(), 4, 2);
    mirrored.flagA = true;
    EXPECT_EQ(list.FindByGid(mirrored), &other);
    EXPECT_EQ(list.FindByGid(ElementTag(QString(), 4, 3)), nullptr);
}

TEST(Shape2DListTest, HandleAnchorsAreCornersOfTheWorldBox)
{
    Shape2D a;
    Shape2D b;
    BuildOutline(a, { { 0.0f, 0.0f }, { 4.0f, 0.0f }, { 4.0f, 2.0f } });
    BuildOutline(b, { { 0.0f, 0.0f }, { 1.0f, 0.0f }, { 1.0f, 1.0f } });
    b.localMatrix = Translation({ 10.0f, 5.0f });
    Shape2DList list;
    list.push_back(&a);
    list.push_back(&b);

    const struct
    {
        int handle;
        Vector2 anchor;
    } cases[] = { { 1, { 5.5f, 3.0f } }, { 10, { 5.5f, 3.0f } }, { 2, { 11.0f, 6.0f } }, { 6, { 11.0f, 6.0f } },
                  { 3, { 0.0f, 6.0f } }, { 7, { 0.0f, 6.0f } },  { 8, { 0.0f, 6.0f } },  { 4, { 11.0f, 0.0f } },
                  { 5, { 0.0f, 0.0f } }, { 9, { 0.0f, 0.0f } },  { 0, { 0.0f, 0.0f } },  { 11, { 0.0f, 0.0f } } };
    for (const auto& c : cases) {
        Vector2 out { -1.0f, -1.0f };
        const Vector2 returned = list.GetHandleAnchor(c.handle, out);
        EXPECT_EQ(out, c.anchor) << c.handle;
        EXPECT_EQ(returned, out) << c.handle;
    }
}

TEST(Shape2DListTest, EmptyListAnchorsTheCentreAtTheOriginAndCornersAtTheExtremes)
{
    const Shape2DList list;
    Vector2 out;
    EXPECT_EQ(list.GetHandleAnchor(1, out), (Vector2 { 0.0f, 0.0f }));
    EXPECT_EQ(list.GetHandleAnchor(2, out), (Vector2 { -FLT_MAX, -FLT_MAX }));
    EXPECT_EQ(list.GetHandleAnchor(5, out), (Vector2 { FLT_MAX, FLT_MAX }));
}

} // namespace

namespace {

const std::vector<Vector2> kTriangle { { 0.0f, 0.0f }, { 4.0f, 0.0f }, { 4.0f, 2.0f } };
const std::vector<Vector2> kSquare { { 0.0f, 0.0f }, { 4.0f, 0.0f }, { 4.0f, 4.0f }, { 0.0f, 4.0f } };

void SelectOutline(Shape2D& shape)
{
    for (Point* point : shape.points)
        point->selected = true;
    for (Line* line : shape.lines)
        line->selected = true;
}

TEST(Shape2DListRemovalTest, DeletedShapesLeaveTheListAndTheirParentButLockedOnesStay)
{
    Shape2D parent;
    Shape2D locked;
    Shape2D whole;
    Shape2D untouched;
    Shape2D collapsing;
    Shape2D keepsThree;
    for (Shape2D* shape : { &locked, &whole, &untouched, &collapsing })
        BuildOutline(*shape, kTriangle);
    BuildOutline(keepsThree, kSquare);
    SelectOutline(locked);
    locked.deactivated = true;
    SelectOutline(whole);
    collapsing.points[1]->selected = true;
    keepsThree.points[1]->selected = true;
    Shape2DList list;
    for (Shape2D* shape : { &locked, &whole, &untouched, &collapsing, &keepsThree }) {
        parent.AddChild(shape);
        list.push_back(shape);
    }

    list.RemoveSelectedShapes();

    EXPECT_EQ(list, (std::vector<Shape2D*> { &locked, &untouched, &keepsThree }));
    EXPECT_EQ(whole.parent, nullptr);
    EXPECT_EQ(collapsing.parent, nullptr);
    EXPECT_EQ(locked.parent, &parent);
    EXPECT_EQ(parent.children.size(), 3u);
}

TEST(Shape2DListRemovalTest, SelectedLineTakesBothEndPointsAndTwoLineDummiesCountAsOpen)
{
    Shape2D square;
    BuildOutline(square, kSquare);
    square.lines[0]->selected = true;
    Shape2D twoLines;
    BuildOutline(twoLines, { { 0.0f, 0.0f }, { 4.0f, 0.0f } });
    twoLines.isDummy = true;
    twoLines.points[0]->selected = true;
    Shape2DList list;
    list.push_back(&square);
    list.push_back(&twoLines);

    list.RemoveSelectedShapes();

    EXPECT_TRUE(list.empty());
}

TEST(Shape2DListRemovalTest, ShapesGoWithTheirDeletedTwinUnlessLocked)
{
    Shape2D left;
    Shape2D right;
    Shape2D lockedLeft;
    Shape2D lockedRight;
    Shape2D alone;
    for (Shape2D* shape : { &left, &right, &lockedLeft, &lockedRight, &alone })
        BuildOutline(*shape, kTriangle);
    left.twin = &right;
    right.twin = &left;
    lockedLeft.twin = &lockedRight;
    lockedRight.twin = &lockedLeft;
    SelectOutline(left);
    SelectOutline(lockedLeft);
    lockedRight.deactivated = true;
    Shape2DList list;
    for (Shape2D* shape : { &lockedRight, &right, &alone })
        list.push_back(shape);

    list.RemoveShapesWithSelectedTwin();

    EXPECT_EQ(list, (std::vector<Shape2D*> { &lockedRight, &alone }));
    for (Shape2D* shape : { &left, &right, &lockedLeft, &lockedRight })
        shape->twin = nullptr;
}

} // namespace
