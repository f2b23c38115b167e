#include "PatternEditor/DummyShape2D.h"

#include "Common/ColorAndStyle.h"
#include "Common/VectorMath.h"
#include "PatternEditor/ParametricChalkPoint.h"
#include "Support/MarkDrawing.h"
#include "Support/PatternFixture.h"
#include "ShapeBuilder.h"
#include "Support/MessageSpy.h"
#include "Support/TestData.h"
#include "Support/TestFiles.h"

#include <QByteArray>

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

void ExpectRgb(const float (&colour)[3], const float (&expected)[4])
{
    EXPECT_FLOAT_EQ(colour[0], expected[0]);
    EXPECT_FLOAT_EQ(colour[1], expected[1]);
    EXPECT_FLOAT_EQ(colour[2], expected[2]);
}

TEST(DummyShape2DTest, NewDummyShapeIsAnUnownedBaseLineNamedByItsId)
{
    const DummyShape2D shape;
    EXPECT_EQ(shape.type, 31);
    EXPECT_EQ(shape.name, QString::number(shape.id));
    EXPECT_EQ(shape.dummyKind, DummyShape2D::BaseLine);
    EXPECT_TRUE(shape.isDummy);
    EXPECT_EQ(shape.reserved, 0);
    EXPECT_EQ(shape.parent, nullptr);
    EXPECT_EQ(shape.ownerPattern, nullptr);
    ExpectRgb(shape.colour, ColorAndStyle::BaseLineColor);
}

TEST(DummyShape2DTest, EveryKindTakesItsColour)
{
    struct Case
    {
        int32_t kind;
        bool hole;
        const float (&colour)[4];
    };
    const Case cases[] = {
        { 0, false, ColorAndStyle::BaseLineColor },
        { DummyShape2D::BaseLine, false, ColorAndStyle::BaseLineColor },
        { DummyShape2D::BaseLine, true, ColorAndStyle::DartColor },
        { 2, false, ColorAndStyle::BaseLineColor },
        { DummyShape2D::Marker, false, ColorAndStyle::BaseLineColor },
        { DummyShape2D::ChalkDrawing, true, ColorAndStyle::CHALK_DRAWING_COLOR },
        { DummyShape2D::PatternReference, false, ColorAndStyle::REFERENCELINE_COLOR },
        { DummyShape2D::ShapeReference, true, ColorAndStyle::REFERENCELINE_COLOR },
    };
    for (const Case& c : cases) {
        DummyShape2D shape;
        shape.isHole = c.hole;
        shape.dummyKind = c.kind;
        shape.ApplyKindColour();
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " hole " << c.hole);
        ExpectRgb(shape.colour, c.colour);
    }
}

TEST(DummyShape2DTest, DefaultColoursAreTheBuiltInAppearanceValues)
{
    ColorAndStyle::SetDefaultStyle();
    EXPECT_FLOAT_EQ(ColorAndStyle::BaseLineColor[0], 127.0f / 255.0f);
    EXPECT_FLOAT_EQ(ColorAndStyle::BaseLineColor[2], 188.0f / 255.0f);
    EXPECT_FLOAT_EQ(ColorAndStyle::REFERENCELINE_COLOR[1], 130.0f / 255.0f);
    EXPECT_FLOAT_EQ(ColorAndStyle::CHALK_DRAWING_COLOR[0], 1.0f);
    EXPECT_FLOAT_EQ(ColorAndStyle::DartColor[2], 0.55f);
}

TEST(DummyShape2DTest, InitUnderAPatternMakesItTheOwner)
{
    Pattern pattern;
    Shape2D plain;
    DummyShape2D onPattern;
    onPattern.Init(&pattern, DummyShape2D::ChalkDrawing);
    EXPECT_EQ(onPattern.parent, &pattern);
    EXPECT_EQ(onPattern.ownerPattern, &pattern);
    ExpectRgb(onPattern.colour, ColorAndStyle::CHALK_DRAWING_COLOR);

    DummyShape2D onShape;
    onShape.Init(&plain, DummyShape2D::BaseLine);
    EXPECT_EQ(onShape.parent, &plain);
    EXPECT_EQ(onShape.ownerPattern, nullptr);
    onPattern.parent = nullptr;
    onShape.parent = nullptr;
}

TEST(DummyShape2DTest, ReferenceLinesTakeTheirKindFromTheSource)
{
    Pattern pattern;
    Shape2D internal;
    DummyShape2D patternReference;
    patternReference.dummyKind = DummyShape2D::PatternReference;
    DummyShape2D shapeReference;
    shapeReference.dummyKind = DummyShape2D::ShapeReference;
    DummyShape2D marker;
    marker.dummyKind = DummyShape2D::Marker;

    EXPECT_EQ(DummyShape2D::ReferenceKindOf(&pattern), DummyShape2D::PatternReference);
    EXPECT_EQ(DummyShape2D::ReferenceKindOf(&internal), DummyShape2D::ShapeReference);
    EXPECT_EQ(DummyShape2D::ReferenceKindOf(&patternReference), DummyShape2D::PatternReference);
    EXPECT_EQ(DummyShape2D::ReferenceKindOf(&shapeReference), DummyShape2D::ShapeReference);
    EXPECT_EQ(DummyShape2D::ReferenceKindOf(&marker), 0);
    EXPECT_EQ(DummyShape2D::ReferenceKindOf(nullptr), 0);
}

TEST(DummyShape2DListTest, DeletedShapesLeaveTheListWithoutBeingDeleted)
{
    const std::vector<Vector2> square { { 0.0f, 0.0f }, { 4.0f, 0.0f }, { 4.0f, 4.0f }, { 0.0f, 4.0f } };
    DummyShape2D allLines;
    DummyShape2D untouched;
    DummyShape2D keepsThree;
    DummyShape2D twoLines;
    for (DummyShape2D* shape : { &allLines, &untouched, &keepsThree })
        Tessaly::Test::BuildOutline(*shape, square);
    Tessaly::Test::BuildOutline(twoLines, { { 0.0f, 0.0f }, { 4.0f, 0.0f } });
    for (Line* line : allLines.lines)
        line->selected = true;
    keepsThree.points[2]->selected = true;
    twoLines.points[1]->selected = true;
    DummyShape2DList list;
    for (DummyShape2D* shape : { &allLines, &untouched, &keepsThree, &twoLines })
        list.push_back(shape);

    list.RemoveDeleted();
    EXPECT_EQ(list, (std::vector<DummyShape2D*> { &untouched, &keepsThree }));

    list.RemoveDeleted();
    EXPECT_EQ(list.size(), 2u) << "nothing further selected, nothing further removed";
}

std::unique_ptr<FILE, int (*)(FILE*)> FileWith(const QByteArray& bytes)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::tmpfile(), &std::fclose);
    EXPECT_NE(file.get(), nullptr);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file.get());
    std::rewind(file.get());
    return file;
}

TEST(DummyShape2DRecordTest, OldTextRecordsReadTheirFieldsAsTheirVersionGatesSay)
{
    const struct
    {
        const char* fixture;
        unsigned version;
        int32_t kind;
        float colour[3];
        bool hole;
        bool folded;
    } cases[] = {
        { "garment/dummy-shape-v42.txt", 42, DummyShape2D::BaseLine, { 0.5f, 0.25f, 1.0f }, true, false },
        { "garment/dummy-shape-v48.txt", 48, DummyShape2D::BaseLine, { 0.1f, 0.2f, 0.3f }, false, true },
        { "garment/dummy-shape-v49.txt",
          49,
          DummyShape2D::ChalkDrawing,
          { ColorAndStyle::CHALK_DRAWING_COLOR[0], ColorAndStyle::CHALK_DRAWING_COLOR[1],
            ColorAndStyle::CHALK_DRAWING_COLOR[2] },
          true,
          false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const QByteArray bytes = Tessaly::Test::readAll(Tessaly::Test::testDataPath(QString::fromLatin1(c.fixture)));
        ASSERT_FALSE(bytes.isEmpty());
        DummyShape2D shape;
        auto file = FileWith(bytes);
        ASSERT_TRUE(shape.ReadTextHeader(file.get(), c.version));
        EXPECT_EQ(shape.dummyKind, c.kind);
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(shape.colour[i], c.colour[i]);
        EXPECT_EQ(shape.isHole, c.hole);
        EXPECT_EQ(shape.renderFold, c.folded);
        ASSERT_TRUE(shape.ReadTransform(file.get(), int(c.version)));
        EXPECT_EQ(shape.localMatrix.m[6], 5.0f);
        EXPECT_EQ(shape.localMatrix.m[7], 7.0f);
    }
}

TEST(DummyShape2DRecordTest, DamagedTextHeaderFailsWithoutChangingTheShape)
{
    for (const char* text : { "DummyType: four\nIsHole: 1\nFolded: 0\n", "DummyType: 4\nIsHole: 1\n",
                              "DummyType: 4\nIsHole 1\nFolded: 0\n", "" }) {
        DummyShape2D shape;
        shape.isHole = false;
        shape.renderFold = true;
        auto file = FileWith(QByteArray(text));
        EXPECT_FALSE(shape.ReadTextHeader(file.get(), 49)) << text;
        EXPECT_EQ(shape.dummyKind, DummyShape2D::BaseLine);
        EXPECT_FALSE(shape.isHole);
        EXPECT_TRUE(shape.renderFold);
        ExpectRgb(shape.colour, ColorAndStyle::BaseLineColor);
    }
}

TEST(DummyShape2DRecordTest, ReservedValueFollowsTheKindFromVersionSixtyFive)
{
    const int32_t fields[3] = { 3, 9, 77 };
    const QByteArray bytes(reinterpret_cast<const char*>(fields), sizeof(fields));
    DummyShape2D old;
    auto oldFile = FileWith(bytes);
    ASSERT_TRUE(old.ReadKindFields(oldFile.get(), 64));
    EXPECT_EQ(old.dummyKind, 3);
    EXPECT_EQ(old.reserved, 0);
    EXPECT_EQ(std::ftell(oldFile.get()), 4);

    DummyShape2D current;
    auto currentFile = FileWith(bytes);
    ASSERT_TRUE(current.ReadKindFields(currentFile.get(), 65));
    EXPECT_EQ(current.reserved, 9);
    EXPECT_EQ(std::ftell(currentFile.get()), 8);

    DummyShape2D truncated;
    auto shortFile = FileWith(bytes.left(6));
    EXPECT_FALSE(truncated.ReadKindFields(shortFile.get(), 65));
    EXPECT_EQ(truncated.dummyKind, DummyShape2D::BaseLine);
}

TEST(DummyShape2DRecordTest, KindFieldsWriteTheKindAndAZeroReservedValue)
{
    DummyShape2D shape;
    shape.dummyKind = DummyShape2D::ShapeReference;
    shape.reserved = 12;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::tmpfile(), &std::fclose);
    ASSERT_TRUE(shape.WriteKindFields(file.get()));
    std::rewind(file.get());
    int32_t fields[2] = { -1, -1 };
    ASSERT_EQ(std::fread(fields, sizeof(int32_t), 2, file.get()), 2u);
    EXPECT_EQ(fields[0], DummyShape2D::ShapeReference);
    EXPECT_EQ(fields[1], 0);
}

QByteArray WrittenList(const DummyShape2DList& list)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::tmpfile(), &std::fclose);
    EXPECT_TRUE(list.WriteBinary(file.get()));
    const long size = std::ftell(file.get());
    std::rewind(file.get());
    QByteArray bytes(size, '\0');
    EXPECT_EQ(std::fread(bytes.data(), 1, size_t(size), file.get()), size_t(size));
    return bytes;
}

class DummyShape2DListRecordTest : public Tessaly::Test::PatternFixture
{
};

TEST_F(DummyShape2DListRecordTest, ListRecordRoundTripsWithKindsAndKindColours)
{
    Pattern pattern;
    DummyShape2D marker({ { 0, 0 }, { 5, 0 }, { 5, 5 }, { 0, 5 } }, { 0, 0, 0, 0 }, &pattern, DummyShape2D::Marker,
                        true);
    DummyShape2D chalk({ { 1, 1 }, { 3, 2 } }, { 0, 0 }, &pattern, DummyShape2D::ChalkDrawing, false);
    EXPECT_EQ(chalk.ownerPattern, &pattern);
    ASSERT_EQ(chalk.lines.size(), 1u);
    EXPECT_FALSE(chalk.lines[0]->chalkPoints.empty()) << "straight lines of an owned shape carry chalk points";
    DummyShape2DList written;
    written.push_back(&marker);
    written.push_back(&chalk);
    const QByteArray bytes = WrittenList(written);

    DummyShape2DList read(true);
    auto file = FileWith(bytes);
    ASSERT_TRUE(read.Read(file.get(), 272, &pattern));
    EXPECT_EQ(std::ftell(file.get()), long(bytes.size()));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->dummyKind, DummyShape2D::Marker);
    EXPECT_EQ(read[1]->dummyKind, DummyShape2D::ChalkDrawing);
    EXPECT_TRUE(read[1]->isDummy);
    ExpectRgb(read[1]->colour, ColorAndStyle::CHALK_DRAWING_COLOR);
    EXPECT_EQ(WrittenList(read), bytes);

    for (const QByteArray& damaged : { bytes.left(bytes.size() - 2), bytes.left(bytes.size() / 2), bytes.left(3) }) {
        DummyShape2DList kept(true);
        kept.push_back(new DummyShape2D());
        auto damagedFile = FileWith(damaged);
        EXPECT_FALSE(kept.Read(damagedFile.get(), 272, &pattern)) << damaged.size();
        EXPECT_EQ(kept.size(), 1u);
    }
    for (DummyShape2D* shape : { &marker, &chalk })
        shape->parent = nullptr;
}

TEST_F(DummyShape2DListRecordTest, ReferenceLinesCloneTheirSourceWithItsFrame)
{
    Pattern pattern;
    Shape2D internal({ { 0, 0 }, { 4, 0 }, { 4, 4 } }, nullptr, true, false, false);
    internal.localMatrix = Tessaly::Test::Rotation(30.0f, { 2.0f, 1.0f });
    internal.tag = ElementTag(QStringLiteral("inner"), 9, 1);

    DummyShape2D fromShape(&pattern, &internal);
    EXPECT_EQ(fromShape.dummyKind, DummyShape2D::ShapeReference);
    EXPECT_EQ(fromShape.name, QStringLiteral("Reference Line"));
    EXPECT_EQ(fromShape.tag.gid, 9);
    EXPECT_EQ(fromShape.localMatrix, internal.localMatrix);
    EXPECT_EQ(fromShape.points.size(), 3u);
    ExpectRgb(fromShape.colour, ColorAndStyle::REFERENCELINE_COLOR);

    DummyShape2D fromClone(&pattern, &fromShape);
    EXPECT_EQ(fromClone.dummyKind, DummyShape2D::ShapeReference);

    DummyShape2D bare(&pattern, nullptr);
    EXPECT_EQ(bare.dummyKind, 0);
    for (DummyShape2D* shape : { &fromShape, &fromClone })
        shape->parent = nullptr;
}

using Pixel3 = std::array<int, 3>;

class MarkerDrawingTest : public Tessaly::Test::MarkDrawingTest
{
};

TEST_F(MarkerDrawingTest, MarkerCrossSitsAtTheCentreOfItsPlacedBoxInABluerColour)
{
    DummyShape2D marker;
    Tessaly::Test::BuildOutline(marker, { { 10.5f, 10.5f }, { 22.5f, 10.5f }, { 22.5f, 22.5f }, { 10.5f, 22.5f } });
    marker.localMatrix = Tessaly::Translation({ 3.0f, 0.0f });

    marker.DrawMarkerCross();
    EXPECT_EQ(Pixel(19, 17), (Pixel3 { 0, 0, 0 })) << "a base line has no cross";

    marker.dummyKind = DummyShape2D::Marker;
    marker.drawEnabled = false;
    marker.DrawMarkerCross();
    EXPECT_EQ(Pixel(19, 17), (Pixel3 { 0, 0, 0 })) << "a hidden marker has no cross";

    marker.drawEnabled = true;
    marker.DrawMarkerCross();
    ExpectStateRestored();
    EXPECT_EQ(Pixel(19, 17), (Pixel3 { 127, 117, 255 }));
    EXPECT_EQ(Pixel(21, 16), (Pixel3 { 127, 117, 255 }));
    EXPECT_EQ(Pixel(16, 17), (Pixel3 { 0, 0, 0 }));
    EXPECT_EQ(Pixel(19, 20), (Pixel3 { 0, 0, 0 }));
}

} // namespace

namespace {

class ChalkDrawingTest : public Tessaly::Test::PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        GiveSquareMesh(pattern, 0.0f, 0.0f, 100.0f);
        pattern.RebuildTriangleSearchGrid();
        ColorAndStyle::MIN_DISTANCE_CHALK_DRAW_CURVE_POINT = 20.0f;
    }

    // The mesh points under the positions, as the chalk tool hands them over.
    std::vector<ParametricPoint> Run(const std::vector<Vector2>& positions)
    {
        std::vector<ParametricPoint> run;
        for (const Vector2& p : positions) {
            ParametricPoint point;
            point.pattern = &pattern;
            point.localPosition = p;
            pattern.LocatePoint(p, point.triangleIndex, point.barycentric);
            run.push_back(point);
        }
        return run;
    }

    Pattern pattern;
};

TEST_F(ChalkDrawingTest, ARunBecomesAnOpenCurveThroughPointsTheMinimumDistanceApart)
{
    // An arc of radius 80 in steps of 5 degrees: neighbours lie 6.98 apart, every third 20.88.
    std::vector<Vector2> arc;
    for (int degrees = 10; degrees <= 80; degrees += 5) {
        const float a = float(degrees) * kPi / 180.0f;
        arc.push_back({ 80.0f * std::cos(a), 80.0f * std::sin(a) });
    }
    const std::vector<ParametricPoint> run = Run(arc);
    DummyShape2D chalk(&pattern, run);

    EXPECT_EQ(chalk.dummyKind, DummyShape2D::ChalkDrawing);
    EXPECT_EQ(chalk.ownerPattern, &pattern);
    ExpectRgb(chalk.colour, ColorAndStyle::CHALK_DRAWING_COLOR);
    ASSERT_EQ(chalk.points.size(), 2u);
    ASSERT_EQ(chalk.lines.size(), 1u);
    EXPECT_EQ(chalk.pointPool.size(), 2u);
    EXPECT_EQ(chalk.linePool.size(), 1u);
    for (const auto& [point, from] : { std::pair { chalk.points[0], run.front() }, { chalk.points[1], run.back() } }) {
        auto* onMesh = dynamic_cast<ParametricChalkPoint*>(point);
        ASSERT_NE(onMesh, nullptr);
        EXPECT_EQ(onMesh->position, from.localPosition);
        EXPECT_EQ(onMesh->owner, &pattern);
        EXPECT_EQ(onMesh->triangle, from.triangleIndex);
        EXPECT_TRUE(onMesh->IsOnMesh());
    }
    const Line* curve = chalk.lines[0];
    EXPECT_EQ(curve->startPoint, chalk.points[0]);
    EXPECT_EQ(curve->endPoint, chalk.points[1]);
    EXPECT_EQ(curve->curveType, Line::CubicCurve);
    // The last one that is far enough from the one before lies too near the end.
    const std::vector<Vector2> expected { arc[3], arc[6], arc[9] };
    ASSERT_EQ(curve->curvePoints.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(curve->curvePoints[i]->position, expected[i]) << i;
    EXPECT_FALSE(curve->samples.empty());
    EXPECT_GT(chalk.boundingRectangle.maxY, 78.0f);
    chalk.parent = nullptr;
}

TEST_F(ChalkDrawingTest, AShortRunBecomesAStraightLineOfChalkPoints)
{
    DummyShape2D chalk(&pattern, Run({ { 10, 10 }, { 15, 11 }, { 20, 10 } }));
    ASSERT_EQ(chalk.lines.size(), 1u);
    EXPECT_EQ(chalk.lines[0]->curveType, Line::Straight);
    EXPECT_TRUE(chalk.lines[0]->curvePoints.empty());
    EXPECT_FALSE(chalk.lines[0]->chalkPoints.empty());
    chalk.parent = nullptr;
}

TEST_F(ChalkDrawingTest, AStraightLineGetsAChalkPointEveryThreeUnitsUpToTheCap)
{
    const struct
    {
        float length;
        size_t points;
    } cases[] = { { 30.0f, 10u }, { 3.0003e4f, Line::kMaxChalkPoints }, { 1.0e6f, Line::kMaxChalkPoints } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        DummyShape2D chalk({ { 0, 0 }, { c.length, 0 } }, { 0, 0 }, &pattern, DummyShape2D::ChalkDrawing, false);
        ASSERT_EQ(chalk.lines.size(), 1u);
        const auto& points = chalk.lines[0]->chalkPoints;
        ASSERT_EQ(points.size(), c.points);
        // The points span the whole line however many there are.
        EXPECT_GT(points.back().position.x - points.front().position.x, 0.99f * (c.length - 3.0f));
        chalk.parent = nullptr;
    }
}

TEST_F(ChalkDrawingTest, ARunOfOnePointIsReportedAndMakesNoOutline)
{
    Tessaly::Test::MessageSpy spy;
    DummyShape2D chalk(&pattern, Run({ { 10, 10 } }));
    EXPECT_TRUE(chalk.points.empty());
    EXPECT_TRUE(chalk.lines.empty());
    EXPECT_FALSE(spy.messages().isEmpty());
    chalk.parent = nullptr;
}

} // namespace
