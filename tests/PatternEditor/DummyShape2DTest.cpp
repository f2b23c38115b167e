#include "PatternEditor/DummyShape2D.h"

#include "Dialog/ColorAndStyle.h"
#include "MarkDrawing.h"
#include "PatternEditor/Pattern.h"
#include "ShapeBuilder.h"
#include "Support/TestData.h"
#include "Support/TestFiles.h"

#include <QByteArray>

#include <cstdio>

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

using Pixel3 = std::array<int, 3>;

class MarkerDrawingTest : public Tessaly::Test::MarkDrawingTest
{
};

TEST_F(MarkerDrawingTest, MarkerCrossSitsAtTheCentreOfItsPlacedBoxInABluerColour)
{
    DummyShape2D marker;
    Tessaly::Test::BuildOutline(marker, { { 10.5f, 10.5f }, { 22.5f, 10.5f }, { 22.5f, 22.5f }, { 10.5f, 22.5f } });
    marker.localMatrix = Tessaly::Test::Translation({ 3.0f, 0.0f });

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
