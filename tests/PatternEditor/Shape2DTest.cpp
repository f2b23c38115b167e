#include "PatternEditor/Shape2D.h"

#include "PatternEditor/Fabric.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/PrintTexture.h"
#include "ShapeBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

const std::vector<Vector2> kSquare { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } };

TEST(Shape2DTest, NamesFollowTheKindAndElementId)
{
    Shape2D shape;
    Pattern pattern;
    PrintTexture print;
    EXPECT_EQ(shape.name, QStringLiteral("Shape2D_%1").arg(shape.id));
    EXPECT_EQ(shape.type, 17);
    EXPECT_EQ(pattern.name, QStringLiteral("Pattern2D_%1").arg(pattern.id));
    EXPECT_EQ(pattern.type, 15);
    EXPECT_EQ(print.name, QStringLiteral("Graphic_%1").arg(print.id));
}

TEST(Shape2DTest, ResetKeepingTheNameKeepsKindAndFoldButNothingElse)
{
    Shape2D shape;
    shape.Init(false, 31);
    shape.name = QStringLiteral("kept");
    shape.innerBKScale = 3.0f;
    shape.foldAngle = 0.5f;
    shape.isHole = true;
    shape.updateLevel = 4;
    shape.skivePercent = 20;
    shape.deactivated = true;
    shape.segmentParams.insert(0.5f);
    shape.Init(true, 17);
    EXPECT_EQ(shape.type, 31);
    EXPECT_EQ(shape.name, QStringLiteral("kept"));
    EXPECT_EQ(shape.innerBKScale, 3.0f);
    EXPECT_EQ(shape.foldAngle, 0.5f);
    EXPECT_FALSE(shape.isHole);
    EXPECT_EQ(shape.updateLevel, 0);
    EXPECT_EQ(shape.skivePercent, 100);
    EXPECT_FALSE(shape.deactivated);
    EXPECT_TRUE(shape.segmentParams.empty());
    shape.Init(false, 17);
    EXPECT_EQ(shape.innerBKScale, 1.0f);
    EXPECT_EQ(shape.name, QStringLiteral("Shape2D_%1").arg(shape.id));
}

TEST(Shape2DTest, UpdateLevelsOnlyGrowAndReachPatternAndTwin)
{
    Pattern pattern;
    Pattern twinPattern;
    Shape2D inner;
    Shape2D twinInner;
    inner.ownerPattern = &pattern;
    twinInner.ownerPattern = &twinPattern;
    inner.SetSymmetricPair(&twinInner);

    inner.RaiseUpdateLevel(5);
    EXPECT_EQ(inner.updateLevel, 5);
    EXPECT_EQ(pattern.updateLevel, 5);
    EXPECT_EQ(twinInner.updateLevel, 5);
    EXPECT_EQ(twinPattern.updateLevel, 5);

    inner.RaiseUpdateLevel(3);
    EXPECT_EQ(inner.updateLevel, 5);
    EXPECT_EQ(pattern.updateLevel, 5);

    Shape2D free;
    free.RaiseUpdateLevel(2);
    EXPECT_EQ(free.updateLevel, 2);
}

TEST(Shape2DTest, OwnFabricOnlyOnAClosedOutlineThatIsNotAHole)
{
    Shape2D closed;
    BuildOutline(closed, kSquare);
    closed.fabric = new Fabric;
    EXPECT_EQ(closed.GetOwnFabric(), closed.fabric);
    closed.isHole = true;
    EXPECT_EQ(closed.GetOwnFabric(), nullptr);

    Shape2D open;
    BuildOutline(open, kSquare, false);
    open.fabric = new Fabric;
    EXPECT_EQ(open.GetOwnFabric(), nullptr);
}

class CountedPoint : public Point
{
public:
    using Point::Point;
    ~CountedPoint() override { ++deleted; }
    static inline int deleted = 0;
};

TEST(Shape2DTest, PointsRemovedFromTheOutlineAreDeletedOnceWithTheShape)
{
    CountedPoint::deleted = 0;
    {
        Shape2D shape;
        for (int i = 0; i < 3; ++i)
            shape.AddOutlinePoint(new CountedPoint(Vector2 { float(i), 0.0f }, false, 0));
        shape.points.erase(shape.points.begin() + 1);
    }
    EXPECT_EQ(CountedPoint::deleted, 3);
}

TEST(Shape2DTest, TranslateInWorldMovesAlongWorldAxesUnderARotatedParent)
{
    Shape2D parent;
    parent.localMatrix = Rotation(90.0f, { 5.0f, 5.0f });
    Shape2D shape;
    parent.AddChild(&shape);
    const Vector2 before = TransformPoint2D(shape.GetWorldMatrix(), { 1.0f, 2.0f });
    shape.TranslateInWorld({ 10.0f, 0.0f });
    expectNear(TransformPoint2D(shape.GetWorldMatrix(), { 1.0f, 2.0f }), before + Vector2 { 10.0f, 0.0f });
}

TEST(Shape2DTest, RotateAboutPointTurnsCounterClockwiseAboutTheWorldPivot)
{
    Shape2D parent;
    parent.localMatrix = Rotation(30.0f, { -3.0f, 1.0f });
    Shape2D shape;
    parent.AddChild(&shape);
    const Vector2 pivot { 4.0f, 7.0f };
    // The local point that currently lies at pivot + (1, 0) in the world.
    const Vector2 local = TransformPoint2D(shape.GetInverseWorldMatrix(), pivot + Vector2 { 1.0f, 0.0f });
    shape.RotateAboutPoint(90.0f, pivot);
    expectNear(TransformPoint2D(shape.GetWorldMatrix(), local), pivot + Vector2 { 0.0f, 1.0f });
}

TEST(Shape2DTest, FreeShapeHasTheIdentityGrainFrame)
{
    Shape2D shape;
    shape.localMatrix = Rotation(45.0f, { 3.0f, 4.0f });
    EXPECT_EQ(shape.GetGrainFrameMatrix(), Matrix3::Identity());
}

TEST(Shape2DTest, PickStateFromTheTwinMapsByIndexAndMirrorsThePosition)
{
    Shape2D shape;
    Shape2D twin;
    BuildOutline(shape, kSquare);
    BuildOutline(twin, kSquare);
    twin.localMatrix.m[0] = -1.0f; // mirrored about the vertical axis
    shape.SetSymmetricPair(&twin);
    twin.pickedPoint = twin.points[2];
    twin.pickedLine = twin.lines[3];
    twin.pickedPosition = { 2.0f, 3.0f };
    shape.CopyPickFromTwin();
    EXPECT_EQ(shape.pickedPoint, shape.points[2]);
    EXPECT_EQ(shape.pickedLine, shape.lines[3]);
    expectNear(shape.pickedPosition, { -2.0f, 3.0f });
}

} // namespace
