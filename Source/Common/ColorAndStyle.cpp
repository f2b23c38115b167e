#include "Common/ColorAndStyle.h"

namespace Tessaly {

namespace {
void setColour(float (&colour)[4], float r, float g, float b, float a)
{
    colour[0] = r / 255.0f;
    colour[1] = g / 255.0f;
    colour[2] = b / 255.0f;
    colour[3] = a / 255.0f;
}
} // namespace

float ColorAndStyle::PatternColor[4];
float ColorAndStyle::InternalShapeColor[4];
float ColorAndStyle::DartColor[4];
float ColorAndStyle::BaseLineColor[4];
float ColorAndStyle::CHALK_DRAWING_COLOR[4];
float ColorAndStyle::REFERENCELINE_COLOR[4];
float ColorAndStyle::MIN_DISTANCE_CHALK_DRAW_CURVE_POINT;
float ColorAndStyle::Outer_Grainline_Color[4];
float ColorAndStyle::Outer_Grainline_Thickness;
float ColorAndStyle::Inner_Grainline_Color[4];
float ColorAndStyle::Inner_Grainline_Thickness;
float ColorAndStyle::PatternLockColor[4];
float ColorAndStyle::PatternSyncColor[4];
float ColorAndStyle::PatternNonSyncColor[4];
float ColorAndStyle::PinColor[4];
float ColorAndStyle::Fabric_Highlight_Color[4];
int ColorAndStyle::TextureEdit_Pattern_Transparency;
float ColorAndStyle::SelectedColor[4];
float ColorAndStyle::SelectingColor[4];
float ColorAndStyle::SymmetricSelectedColor[4];
float ColorAndStyle::PatternEditorColor[4];
float ColorAndStyle::SelectedSketchLineColor[4];
float ColorAndStyle::SelectingSketchLineColor[4];
float ColorAndStyle::SelectedSketchPointColor[4];
float ColorAndStyle::SelectingSketchPointColor[4];
float ColorAndStyle::RubberBandColor[4];
float ColorAndStyle::CurveOutlineColor[4];
float ColorAndStyle::AVATAR_SELECTED_AMBIENT[4];
float ColorAndStyle::AVATAR_SELECTED_DIFFUSE[4];
float ColorAndStyle::PrintTextureColor[4];
float ColorAndStyle::ButtonHoleLineWidth;
float ColorAndStyle::ButtonHoleSubsequentLineLength;
float ColorAndStyle::ButtonHoleLockPositionPointSize;
float ColorAndStyle::ButtonHoleTopmostColor[4];
float ColorAndStyle::ButtonHoleSubsequentColor[4];
float ColorAndStyle::ButtonHoleLockPositionColor[4];

ColorAndStyle::ColorAndStyle()
{
    SetDefaultStyle();
}

void ColorAndStyle::SetDefaultStyle()
{
    setColour(PatternColor, 51.0f, 51.0f, 51.0f, 255.0f);
    setColour(InternalShapeColor, 140.25f, 51.0f, 51.0f, 255.0f);
    setColour(DartColor, 51.0f, 51.0f, 140.25f, 255.0f);
    setColour(BaseLineColor, 127.0f, 117.0f, 188.0f, 255.0f);
    setColour(CHALK_DRAWING_COLOR, 255.0f, 255.0f, 255.0f, 255.0f);
    setColour(REFERENCELINE_COLOR, 130.0f, 130.0f, 130.0f, 255.0f);
    MIN_DISTANCE_CHALK_DRAW_CURVE_POINT = 20.0f;
    setColour(Outer_Grainline_Color, 100.0f, 100.0f, 100.0f, 255.0f);
    Outer_Grainline_Thickness = 3.0f;
    setColour(Inner_Grainline_Color, 200.0f, 200.0f, 200.0f, 255.0f);
    Inner_Grainline_Thickness = 1.0f;
    setColour(PatternLockColor, 0.6f * 255.0f, 0.6f * 255.0f, 0.6f * 255.0f, 0.58f * 255.0f);
    setColour(PatternSyncColor, 0.0f, 0.0f, 0.3f * 255.0f, 0.2f * 255.0f);
    setColour(PatternNonSyncColor, 0.3f * 255.0f, 0.0f, 0.0f, 0.2f * 255.0f);
    setColour(PinColor, 218.0f, 88.0f, 90.0f, 255.0f);
    setColour(Fabric_Highlight_Color, 255.0f, 0.0f, 150.0f, 255.0f);
    TextureEdit_Pattern_Transparency = 166;
    setColour(SelectedColor, 255.0f, 255.0f, 0.0f, 255.0f);
    setColour(SelectingColor, 69.0f, 187.0f, 255.0f, 255.0f);
    setColour(SymmetricSelectedColor, 88.0f, 234.0f, 247.0f, 255.0f);
    setColour(PatternEditorColor, 199.0f, 199.0f, 199.0f, 255.0f);
    setColour(SelectedSketchLineColor, 0.0f, 255.0f, 0.0f, 255.0f);
    setColour(SelectingSketchLineColor, 0.0f, 255.0f, 0.0f, 255.0f);
    setColour(SelectedSketchPointColor, 0.0f, 240.0f, 255.0f, 255.0f);
    setColour(SelectingSketchPointColor, 0.0f, 240.0f, 255.0f, 255.0f);
    setColour(RubberBandColor, 53.0f, 190.0f, 78.0f, 255.0f);
    setColour(CurveOutlineColor, 202.0f, 69.0f, 3.0f, 255.0f);
    setColour(AVATAR_SELECTED_AMBIENT, 255.0f, 255.0f, 0.0f, 50.0f);
    setColour(AVATAR_SELECTED_DIFFUSE, 255.0f, 255.0f, 255.0f, 255.0f);
    PrintTextureColor[0] = 0.31f;
    PrintTextureColor[1] = 0.59f;
    PrintTextureColor[2] = 0.44f;
    PrintTextureColor[3] = 1.0f;
    ButtonHoleLineWidth = 2.0f;
    ButtonHoleSubsequentLineLength = 5.0f;
    ButtonHoleLockPositionPointSize = 5.0f;
    setColour(ButtonHoleTopmostColor, 135.0f, 135.0f, 135.0f, 255.0f);
    setColour(ButtonHoleSubsequentColor, 195.0f, 195.0f, 195.0f, 255.0f);
    setColour(ButtonHoleLockPositionColor, 0.0f, 255.0f, 0.0f, 255.0f);
}

// The one object whose construction gives every value its default before main runs.
static ColorAndStyle g_colorAndStyle;

} // namespace Tessaly
