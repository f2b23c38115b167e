#include "PatternEditor/Shape2DList.h"

#include "Support/PatternFixture.h"
#include "ShapeBuilder.h"

#include <QByteArray>

#include <cstdio>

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

namespace {

constexpr unsigned kCurrentVersion = 272;

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

File FileWith(const QByteArray& bytes)
{
    File file(std::tmpfile(), &std::fclose);
    EXPECT_NE(file.get(), nullptr);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file.get());
    std::rewind(file.get());
    return file;
}

template<typename List> QByteArray Written(const List& list)
{
    File file(std::tmpfile(), &std::fclose);
    EXPECT_TRUE(list.Write(file.get()));
    const long size = std::ftell(file.get());
    std::rewind(file.get());
    QByteArray bytes(size, '\0');
    EXPECT_EQ(std::fread(bytes.data(), 1, size_t(size), file.get()), size_t(size));
    return bytes;
}

class Shape2DListRecordTest : public PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        hole = std::make_unique<Shape2D>(std::vector<Vector2> { { 1, 1 }, { 4, 1 }, { 4, 4 } }, nullptr, true, true,
                                         false);
        internal = std::make_unique<Shape2D>(std::vector<Vector2> { { 0, 0 }, { 5, 3 }, { 10, 0 }, { 10, 10 } },
                                             std::vector<int32_t> { 0, 2, 0, 0 }, nullptr, false, false, false);
        internal->localMatrix.m[6] = 7.5f;
        written.push_back(hole.get());
        written.push_back(internal.get());
    }

    std::unique_ptr<Shape2D> hole;
    std::unique_ptr<Shape2D> internal;
    Shape2DList written;
};

TEST_F(Shape2DListRecordTest, RecordRoundTripsByteForByteAndHangsTheShapesUnderTheOwner)
{
    const QByteArray bytes = Written(written);
    Pattern owner;
    Shape2DList read(true);
    auto file = FileWith(bytes);
    ASSERT_TRUE(read.Read(file.get(), kCurrentVersion, &owner));
    EXPECT_EQ(std::ftell(file.get()), long(bytes.size()));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_TRUE(read[0]->isHole);
    EXPECT_EQ(read[1]->localMatrix.m[6], 7.5f);
    EXPECT_EQ(read[0]->parent, &owner);
    EXPECT_EQ(Written(read), bytes);
    for (Shape2D* shape : read)
        owner.RemoveChild(shape);
}

TEST_F(Shape2DListRecordTest, EmptyRecordReadsNoShapeAndANullOwnerLinksNothing)
{
    Shape2DList none;
    const QByteArray empty = Written(none);
    EXPECT_EQ(empty, QByteArray(4, '\0'));
    Shape2DList read(true);
    auto emptyFile = FileWith(empty);
    ASSERT_TRUE(read.Read(emptyFile.get(), kCurrentVersion, nullptr));
    EXPECT_TRUE(read.empty());

    auto file = FileWith(Written(written));
    ASSERT_TRUE(read.Read(file.get(), kCurrentVersion, nullptr));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->parent, nullptr);
}

TEST_F(Shape2DListRecordTest, DamagedRecordFailsWithoutChangingTheList)
{
    const QByteArray bytes = Written(written);
    QByteArray hugeCount = bytes;
    hugeCount[3] = char(0x7f);
    for (const QByteArray& damaged :
         { bytes.left(bytes.size() - 3), bytes.left(bytes.size() / 2), hugeCount, bytes.left(2), QByteArray() }) {
        Pattern owner;
        Shape2DList read(true);
        auto file = FileWith(damaged);
        EXPECT_FALSE(read.Read(file.get(), kCurrentVersion, &owner)) << damaged.size();
        EXPECT_TRUE(read.empty());
        EXPECT_TRUE(owner.children.empty());
    }
}

TEST(Shape2DListTextTest, CountLinesOfOldTextRecordsAreReadExactly)
{
    const struct
    {
        const char* text;
        const char* label;
        bool ok;
        int32_t value;
    } cases[] = { { "ShapeCount: 3\n", "ShapeCount:", true, 3 },
                  { "ShapeCount:12\r\n", "ShapeCount:", true, 12 },
                  { "Shape[4]\n", "Shape[", true, 4 },
                  { "ShapeCount: x\n", "ShapeCount:", false, -1 },
                  { "ShapeCount: 3 4\n", "ShapeCount:", false, -1 },
                  { "Shapes: 3\n", "ShapeCount:", false, -1 },
                  { "", "ShapeCount:", false, -1 } };
    for (const auto& c : cases) {
        auto file = FileWith(QByteArray(c.text));
        int32_t value = -1;
        EXPECT_EQ(ReadCountLine(file.get(), c.label, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

} // namespace
