#pragma once
// Process-wide appearance values of the 2D and 3D windows: colours (R, G, B, A in 0..1), widths,
// sizes and a few switches. Each value is named after its key in the appearance settings file
// "Preferences/style.xml" and holds its built-in default from before main runs; ReadStyleFile
// replaces the values of the keys the file holds. Drawing code reads them directly by name.

#include <QString>

#include <cstdint>
#include <vector>

namespace Tessaly {

class ColorAndStyle
{
public:
    // How a key's element carries its value in the file.
    enum class Kind
    {
        Colour,         // "R", "G", "B", "A" integers 0..255, held divided by 255
        FractionColour, // "R", "G", "B", "A" fractions, held as read
        Float,          // "Value", held as read
        IntegerPercent, // "Value" whole per cent, held times 0.01
        Percent,        // "Value" per cent, held divided by 100
        Integer,        // "Value" whole number
        Boolean,        // "Value" whole number, true when not 0
        WidthHeight,    // "Width", "Height" whole numbers
    };
    struct Key
    {
        const char* name;
        Kind kind;
        void* value;           // float[4], float, float[2], int32_t or bool by kind
        float defaults[4];     // the held built-in default, one entry per held component
    };

    ColorAndStyle();
    virtual ~ColorAndStyle() = default;

    // Puts every value back to its built-in default.
    static void SetDefaultStyle();
    // Applies the keys of the file at the path. False, with nothing changed, when the path is
    // empty, the file cannot be opened or is not well-formed XML.
    static bool ReadStyleFile(const QString& path);
    // Writes every key with its current value (the shipped file is made this way); false when the
    // file cannot be written, the old file then stays.
    static bool WriteStyleFile(const QString& path);
    // The keys of the file, in the order the file lists them.
    static const std::vector<Key>& Keys();
    // Number of held components of a key of the kind (4 for colours, 2 for width and height).
    static int ComponentCount(Kind kind);

    static float SelectingColor[4];
    static float SelectedColor[4];
    static float SymmetricSelectedColor[4];
    static float PatternEditorColor[4];
    static float LayerColor[4];
    static float SelectedLayerColor[4];
    static float RubberBandColor[4];
    static float PatternColor[4];
    static float InternalShapeColor[4];
    static float DartColor[4];
    static float CurvePointColor[4];
    static float CurveOutlineColor[4];
    static float GhostPatternColor[4];
    static float GuideColor[4];
    static float AddPointColor[4];
    static float BaseLineColor[4];
    static float PrintTextureColor[4];
    static float PatternWindowZoomThresholdForText;
    static float PatternWindowZoomThresholdForPicking;
    static float PatternSyncColor[4];
    static float PatternNonSyncColor[4];
    static float PatternLockColor[4];
    static float OneToNColor[4];
    static float WarningColor[4];
    static float SelectedSketchLineColor[4];
    static float SelectedSketchPointColor[4];
    static float SelectingSketchLineColor[4];
    static float SelectingSketchPointColor[4];
    static float SketchCommentColor[4];
    static float PinColor[4];
    static float AttachedPinColor[4];
    static float TackLineColor[4];
    static float TackPointColor[4];
    static float TackOnAvatarLineColor[4];
    static float TackOnAvatarClothPointColor[4];
    static float TackOnAvatarAvatarPointColor[4];
    static float TackPointSize;
    static float TackLineWidth;
    static float TackLineWidthSelected;
    static float TackLineStippleColor[4];
    static float AttachToAvatarTapeDefaultLineColor[4];
    static float AttachToAvatarTapeClothColor[4];
    static float AttachToAvatarTapeAvatarColor[4];
    static float AttachToAvatarTapeDefaultLineWidth;
    static float AttachToAvatarTapeClothLineWidth;
    static float AttachToAvatarTapeAvatarLineWidth;
    static float InternalLineColor3D[4];
    static float InternalLineWidth3D;
    static float SeamLinePairWidth3D;
    static float SelectedOverlayColor[4];
    static float SelectingOverlayColor[4];
    static float ButtonHeadTopmostCrossColor[4];
    static float ButtonHeadTopmostCircleColor[4];
    static float ButtonHeadSubsequentCrossColor[4];
    static float ButtonHoleTopmostColor[4];
    static float ButtonHoleSubsequentColor[4];
    static float ButtonHoleBoundaryColor[4];
    static float ButtonHoleLockPositionColor[4];
    static float ButtonHeadCursorCrossColor[4];
    static float ButtonHeadCrossLineLength;
    static float ButtonHeadCrossLineWidth;
    static float ButtonHeadCircleLineWidth;
    static float ButtonHoleLineWidth;
    static float ButtonHoleSubsequentLineLength;
    static float ButtonHoleLockPositionPointSize;
    static float ButtonHeadCursorLineLength;
    static float ButtonHeadCursorLineWidth;
    static float PrintLayoutBoundaryAreaColor[4];
    static float PrintLayoutGridColor[4];
    static float PrintLayoutInsideAlpha;
    static float PrintLayoutOutsideAlpha;
    static float UVGuideColor[4];
    static float UVGuideLineWidth;
    static float m_Ghost2DLineWidth;
    static float GhostSeamLineColor[4];
    static float GhostSeamLinePointColor[4];
    static float GhostSeamLineWidth;
    static float GhostSeamLinePointSize;
    static float GhostSeamLineFreeSewingPointSize;
    static float PleatSewingGuideLineColor[4];
    static float SeamLineTopstitchSewingLineTransparent;
    static float SEAMLINE_NORMAL_COLOR[4];
    static float SEAMLINE_HIGHLIGHTED_COLOR[4];
    static float SEAMLINE_SELECTED_COLOR[4];
    static float DEACTIVATED_COLOR[4];
    static float PixelSizeForSeamLineSnapping;
    static float TraceThreshold;
    static int32_t KT_SMART_PANNING_SPEED;
    static float PipingUIBasicPointColor[4];
    static float PipingUIBasicPointSize;
    static float PipingUIBasicLineColor[4];
    static float PipingUIBasicLineWidth;
    static float PipingUISelectingPointColor[4];
    static float PipingUISelectingPointSize;
    static float PipingUISelectingLineColor[4];
    static float PipingUISelectingLineWidth;
    static float PipingUIMouseOverPointColor[4];
    static float PipingUIMouseOverPointSize;
    static float PipingUIMouseOverLineColor[4];
    static float PipingUIMouseOverLineWidth;
    static float PipingUICreatingPointColor[4];
    static float PipingUICreatingPointSize;
    static float PipingUICreatingLineColor[4];
    static float PipingUICreatingLineWidth;
    static float PipingUICreatingDisabledPointColor[4];
    static float PipingUICreatingDisabledPointSize;
    static float PipingUIModifyingPointColor[4];
    static float PipingUIModifyingPointSize;
    static float PipingUIModifyingLineColor[4];
    static float PipingUIModifyingLineWidth;
    static bool PipingUITransparent;
    static float HiddenPipingAlphaOnPipingMode;
    static float PipingAlphaOnPipingMode;
    static float VelocityThresholdForStopSimulationWhenViewControl;
    static float FPSThresholdForStopSimulationWhenViewControl;
    static float FieldOfView;
    static float AVATAR_SELECTED_AMBIENT[4];
    static float AVATAR_SELECTED_DIFFUSE[4];
    static float MIN_DISTANCE_CHALK_DRAW_CURVE_POINT;
    static float ColorwaySnapShotSize[2];
    static float KT_LIGHT_SHADOW_COLOR[4];
    static float Grainline_Gizmo_Circle_Color[4];
    static float Grainline_Gizmo_Circle_Thickness;
    static float Grainline_Gizmo_Circle_Size;
    static float Grainline_Gizmo_Stippleline_Color[4];
    static float Grainline_Gizmo_Stippleline_Thickness;
    static float Grainline_Gizmo_Outer_Grainline_Color[4];
    static float Grainline_Gizmo_Outer_Grainline_Thickness;
    static float Grainline_Gizmo_Inner_Grainline_Color[4];
    static float Grainline_Gizmo_Inner_Grainline_Thickness;
    static float Grainline_Gizmo_RotateCircle_Color[4];
    static float Grainline_Gizmo_RotateCircle_Size;
    static float Grainline_Gizmo_CenterCircle_Color[4];
    static float Grainline_Gizmo_CenterCircle_Size;
    static float Grainline_Gizmo_RotateGuideline_Color[4];
    static float Grainline_Gizmo_RotateGuideline_Thickness;
    static float Grainline_Gizmo_OuterPoint_Color[4];
    static float Grainline_Gizmo_OuterPoint_Size;
    static float Outer_Grainline_Color[4];
    static float Outer_Grainline_Thickness;
    static float Inner_Grainline_Color[4];
    static float Inner_Grainline_Thickness;
    static float Printlayout_Grainline_Color[4];
    static float Printlayout_Grainline_Thickness;
    static float Texture_Gizmo_Circle_Color[4];
    static float Texture_Gizmo_Circle_Thickness;
    static float Texture_Gizmo_Circle_Size;
    static float Texture_Gizmo_StippleLine_Color[4];
    static float Texture_Gizmo_StippleLine_Thickness;
    static float Texture_Gizmo_CrossLine_Color[4];
    static float Texture_Gizmo_CrossLine_Thickness;
    static float Texture_Gizmo_RotateLine_Color[4];
    static float Texture_Gizmo_RotateLine_Thickness;
    static float Texture_Gizmo_OuterPoint_Color[4];
    static float Texture_Gizmo_OuterPoint_Size;
    static float Texture_Gizmo_InnerPoint_Color[4];
    static float Texture_Gizmo_InnerPoint_Size;
    static float Texture_Gizmo_OuterTriangle_Color[4];
    static float Texture_Gizmo_OuterTriangle_Size;
    static float Texture_Gizmo_InnerTriangle_Color[4];
    static float Texture_Gizmo_InnerTriangle_Size;
    static float Texture_Gizmo_RotateGuideline_Color[4];
    static float Texture_Gizmo_RotateGuideline_Thickness;
    static float Texture_Gizmo_CenterGuideline_Color[4];
    static float Texture_Gizmo_CenterGuideline_Thickness;
    static float TextureEdit_Pattern_Transparency;
    static float Fabric_Highlight_Color[4];
    static float Fabric_Highlight_Thickness;
    static float PRINT_PAPER_GUIDE[4];
    static float SEAMTAPE_LINE_COLOR[4];
    static float SEAMTAPE_LINE_THICKNESS;
    static float SEAMTAPE_SELECTED_COLOR[4];
    static float SEAMTAPE_SELECTED_THICKNESS;
    static float CHALK_DRAWING_COLOR[4];
    static float CHALK_DRAWING_THICKNESS;
    static float CHALK_MOUSEOVER_COLOR[4];
    static float CHALK_MOUSEOVER_THICKNESS;
    static float CHALK_SELECTED_COLOR[4];
    static float CHALK_SELECTED_THICKNESS;
    static float Topstitch_Normal_Line_Color[4];
    static float Topstitch_Normal_Line_Thickness;
    static float Topstitch_Normal_Point_Color[4];
    static float Topstitch_Normal_Point_Value;
    static float Topstitch_Select_Line_Color[4];
    static float TopStitch_Highlight_Line_Color[4];
    static float Topstitch_Highlight_Line_Thickness;
    static float Topstitch_Highlight_Point_Color[4];
    static float Topstitch_Highlight_Point_Value;
    static float Seamline_Topstitch_Normal_Line_Color[4];
    static float SeamLine_Topstitch_Normal_Line_Thickness;
    static float SeamLine_Topstitch_Normal_Point_Color[4];
    static float SeamLine_Topstitch_Normal_Point_Value;
    static float SeamLine_Topstitch_Select_Line_Color[4];
    static float SeamLine_Topstitch_Highlight_Line_Color[4];
    static float SeamLine_Topstitch_Highlight_Line_Thickness;
    static float Seamline_TopStitch_Highlight_Point_Color[4];
    static float SeamLine_Topstitch_Highlight_Point_Value;
    static float GHOST_TOPSTITCH_POINT_COLOR[4];
    static float GHOST_TOPSTITCH_LINE_COLOR[4];
    static float GHOST_TOPSTITCH_LINE_THICKNESS;
    static float GHOST_TOPSTITCH_POINT_SIZE;
    static float REFERENCELINE_COLOR[4];
    static float FeatureLineWidth;
    // Selected top stitches; no key of the file sets these.
    static float Topstitch_Select_Line_Thickness;
    static float Topstitch_Select_Point_Color[4];
    static float Topstitch_Select_Point_Value;
    static float SeamLine_Topstitch_Select_Line_Thickness;
    static float SeamLine_Topstitch_Select_Point_Color[4];
    static float SeamLine_Topstitch_Select_Point_Value;
};

} // namespace Tessaly
