#include "PatternEditor/DummyShape2D.h"

#include "Dialog/ColorAndStyle.h"
#include "MarkDrawing.h"
#include "PatternEditor/Pattern.h"
#include "ShapeBuilder.h"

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
