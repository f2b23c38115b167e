#pragma once
// Process-wide appearance values of the 2D and 3D windows: colours (R, G, B, A in 0..1) and widths.
// Each value is named after its key in the appearance settings file and holds its built-in default
// from start-up.

namespace Tessaly {

class ColorAndStyle
{
public:
    ColorAndStyle();
    virtual ~ColorAndStyle() = default;

    // Puts every value back to its built-in default.
    static void SetDefaultStyle();

    static float PatternColor[4];
    static float InternalShapeColor[4];
    static float DartColor[4];
    static float BaseLineColor[4];
    static float CHALK_DRAWING_COLOR[4];
    static float REFERENCELINE_COLOR[4];
    static float MIN_DISTANCE_CHALK_DRAW_CURVE_POINT;
    static float Outer_Grainline_Color[4];
    static float Outer_Grainline_Thickness;
    static float Inner_Grainline_Color[4];
    static float Inner_Grainline_Thickness;
    static float PatternLockColor[4];
    static float PatternSyncColor[4];
    static float PatternNonSyncColor[4];
    static float PinColor[4];
    static float Fabric_Highlight_Color[4];
    // 0 to 255, used as alpha / 255.
    static int TextureEdit_Pattern_Transparency;
    // ---- selection and highlight colours of the 2D views ----
    static float SelectedColor[4];
    static float SelectingColor[4];
    static float SymmetricSelectedColor[4];
    static float PatternEditorColor[4];
    static float SelectedSketchLineColor[4];
    static float SelectingSketchLineColor[4];
    static float SelectedSketchPointColor[4];
    static float SelectingSketchPointColor[4];
    static float RubberBandColor[4];
    static float CurveOutlineColor[4];
    // ---- materials and prints ----
    static float AVATAR_SELECTED_AMBIENT[4];
    static float AVATAR_SELECTED_DIFFUSE[4];
    static float PrintTextureColor[4];
    // ---- buttonholes in the pattern window ----
    static float ButtonHoleLineWidth;
    static float ButtonHoleSubsequentLineLength;
    static float ButtonHoleLockPositionPointSize;
    static float ButtonHoleTopmostColor[4];
    static float ButtonHoleSubsequentColor[4];
    static float ButtonHoleLockPositionColor[4];
};

} // namespace Tessaly
