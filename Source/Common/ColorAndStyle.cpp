#include "Common/ColorAndStyle.h"

#include "Common/SaveFile.h"

#include <QDomDocument>
#include <QFile>
#include <QLocale>
#include <QXmlStreamWriter>

#include <cmath>
#include <unordered_map>

namespace Tessaly {

float ColorAndStyle::SelectingColor[4];
float ColorAndStyle::SelectedColor[4];
float ColorAndStyle::SymmetricSelectedColor[4];
float ColorAndStyle::PatternEditorColor[4];
float ColorAndStyle::LayerColor[4];
float ColorAndStyle::SelectedLayerColor[4];
float ColorAndStyle::RubberBandColor[4];
float ColorAndStyle::PatternColor[4];
float ColorAndStyle::InternalShapeColor[4];
float ColorAndStyle::DartColor[4];
float ColorAndStyle::CurvePointColor[4];
float ColorAndStyle::CurveOutlineColor[4];
float ColorAndStyle::GhostPatternColor[4];
float ColorAndStyle::GuideColor[4];
float ColorAndStyle::AddPointColor[4];
float ColorAndStyle::BaseLineColor[4];
float ColorAndStyle::PrintTextureColor[4];
float ColorAndStyle::PatternWindowZoomThresholdForText;
float ColorAndStyle::PatternWindowZoomThresholdForPicking;
float ColorAndStyle::PatternSyncColor[4];
float ColorAndStyle::PatternNonSyncColor[4];
float ColorAndStyle::PatternLockColor[4];
float ColorAndStyle::OneToNColor[4];
float ColorAndStyle::WarningColor[4];
float ColorAndStyle::SelectedSketchLineColor[4];
float ColorAndStyle::SelectedSketchPointColor[4];
float ColorAndStyle::SelectingSketchLineColor[4];
float ColorAndStyle::SelectingSketchPointColor[4];
float ColorAndStyle::SketchCommentColor[4];
float ColorAndStyle::PinColor[4];
float ColorAndStyle::AttachedPinColor[4];
float ColorAndStyle::TackLineColor[4];
float ColorAndStyle::TackPointColor[4];
float ColorAndStyle::TackOnAvatarLineColor[4];
float ColorAndStyle::TackOnAvatarClothPointColor[4];
float ColorAndStyle::TackOnAvatarAvatarPointColor[4];
float ColorAndStyle::TackPointSize;
float ColorAndStyle::TackLineWidth;
float ColorAndStyle::TackLineWidthSelected;
float ColorAndStyle::TackLineStippleColor[4];
float ColorAndStyle::AttachToAvatarTapeDefaultLineColor[4];
float ColorAndStyle::AttachToAvatarTapeClothColor[4];
float ColorAndStyle::AttachToAvatarTapeAvatarColor[4];
float ColorAndStyle::AttachToAvatarTapeDefaultLineWidth;
float ColorAndStyle::AttachToAvatarTapeClothLineWidth;
float ColorAndStyle::AttachToAvatarTapeAvatarLineWidth;
float ColorAndStyle::InternalLineColor3D[4];
float ColorAndStyle::InternalLineWidth3D;
float ColorAndStyle::SeamLinePairWidth3D;
float ColorAndStyle::SelectedOverlayColor[4];
float ColorAndStyle::SelectingOverlayColor[4];
float ColorAndStyle::ButtonHeadTopmostCrossColor[4];
float ColorAndStyle::ButtonHeadTopmostCircleColor[4];
float ColorAndStyle::ButtonHeadSubsequentCrossColor[4];
float ColorAndStyle::ButtonHoleTopmostColor[4];
float ColorAndStyle::ButtonHoleSubsequentColor[4];
float ColorAndStyle::ButtonHoleBoundaryColor[4];
float ColorAndStyle::ButtonHoleLockPositionColor[4];
float ColorAndStyle::ButtonHeadCursorCrossColor[4];
float ColorAndStyle::ButtonHeadCrossLineLength;
float ColorAndStyle::ButtonHeadCrossLineWidth;
float ColorAndStyle::ButtonHeadCircleLineWidth;
float ColorAndStyle::ButtonHoleLineWidth;
float ColorAndStyle::ButtonHoleSubsequentLineLength;
float ColorAndStyle::ButtonHoleLockPositionPointSize;
float ColorAndStyle::ButtonHeadCursorLineLength;
float ColorAndStyle::ButtonHeadCursorLineWidth;
float ColorAndStyle::PrintLayoutBoundaryAreaColor[4];
float ColorAndStyle::PrintLayoutGridColor[4];
float ColorAndStyle::PrintLayoutInsideAlpha;
float ColorAndStyle::PrintLayoutOutsideAlpha;
float ColorAndStyle::UVGuideColor[4];
float ColorAndStyle::UVGuideLineWidth;
float ColorAndStyle::m_Ghost2DLineWidth;
float ColorAndStyle::GhostSeamLineColor[4];
float ColorAndStyle::GhostSeamLinePointColor[4];
float ColorAndStyle::GhostSeamLineWidth;
float ColorAndStyle::GhostSeamLinePointSize;
float ColorAndStyle::GhostSeamLineFreeSewingPointSize;
float ColorAndStyle::PleatSewingGuideLineColor[4];
float ColorAndStyle::SeamLineTopstitchSewingLineTransparent;
float ColorAndStyle::SEAMLINE_NORMAL_COLOR[4];
float ColorAndStyle::SEAMLINE_HIGHLIGHTED_COLOR[4];
float ColorAndStyle::SEAMLINE_SELECTED_COLOR[4];
float ColorAndStyle::DEACTIVATED_COLOR[4];
float ColorAndStyle::PixelSizeForSeamLineSnapping;
float ColorAndStyle::TraceThreshold;
int32_t ColorAndStyle::KT_SMART_PANNING_SPEED;
float ColorAndStyle::PipingUIBasicPointColor[4];
float ColorAndStyle::PipingUIBasicPointSize;
float ColorAndStyle::PipingUIBasicLineColor[4];
float ColorAndStyle::PipingUIBasicLineWidth;
float ColorAndStyle::PipingUISelectingPointColor[4];
float ColorAndStyle::PipingUISelectingPointSize;
float ColorAndStyle::PipingUISelectingLineColor[4];
float ColorAndStyle::PipingUISelectingLineWidth;
float ColorAndStyle::PipingUIMouseOverPointColor[4];
float ColorAndStyle::PipingUIMouseOverPointSize;
float ColorAndStyle::PipingUIMouseOverLineColor[4];
float ColorAndStyle::PipingUIMouseOverLineWidth;
float ColorAndStyle::PipingUICreatingPointColor[4];
float ColorAndStyle::PipingUICreatingPointSize;
float ColorAndStyle::PipingUICreatingLineColor[4];
float ColorAndStyle::PipingUICreatingLineWidth;
float ColorAndStyle::PipingUICreatingDisabledPointColor[4];
float ColorAndStyle::PipingUICreatingDisabledPointSize;
float ColorAndStyle::PipingUIModifyingPointColor[4];
float ColorAndStyle::PipingUIModifyingPointSize;
float ColorAndStyle::PipingUIModifyingLineColor[4];
float ColorAndStyle::PipingUIModifyingLineWidth;
bool ColorAndStyle::PipingUITransparent;
float ColorAndStyle::HiddenPipingAlphaOnPipingMode;
float ColorAndStyle::PipingAlphaOnPipingMode;
float ColorAndStyle::VelocityThresholdForStopSimulationWhenViewControl;
float ColorAndStyle::FPSThresholdForStopSimulationWhenViewControl;
float ColorAndStyle::FieldOfView;
float ColorAndStyle::AVATAR_SELECTED_AMBIENT[4];
float ColorAndStyle::AVATAR_SELECTED_DIFFUSE[4];
float ColorAndStyle::MIN_DISTANCE_CHALK_DRAW_CURVE_POINT;
float ColorAndStyle::ColorwaySnapShotSize[2];
float ColorAndStyle::KT_LIGHT_SHADOW_COLOR[4];
float ColorAndStyle::Grainline_Gizmo_Circle_Color[4];
float ColorAndStyle::Grainline_Gizmo_Circle_Thickness;
float ColorAndStyle::Grainline_Gizmo_Circle_Size;
float ColorAndStyle::Grainline_Gizmo_Stippleline_Color[4];
float ColorAndStyle::Grainline_Gizmo_Stippleline_Thickness;
float ColorAndStyle::Grainline_Gizmo_Outer_Grainline_Color[4];
float ColorAndStyle::Grainline_Gizmo_Outer_Grainline_Thickness;
float ColorAndStyle::Grainline_Gizmo_Inner_Grainline_Color[4];
float ColorAndStyle::Grainline_Gizmo_Inner_Grainline_Thickness;
float ColorAndStyle::Grainline_Gizmo_RotateCircle_Color[4];
float ColorAndStyle::Grainline_Gizmo_RotateCircle_Size;
float ColorAndStyle::Grainline_Gizmo_CenterCircle_Color[4];
float ColorAndStyle::Grainline_Gizmo_CenterCircle_Size;
float ColorAndStyle::Grainline_Gizmo_RotateGuideline_Color[4];
float ColorAndStyle::Grainline_Gizmo_RotateGuideline_Thickness;
float ColorAndStyle::Grainline_Gizmo_OuterPoint_Color[4];
float ColorAndStyle::Grainline_Gizmo_OuterPoint_Size;
float ColorAndStyle::Outer_Grainline_Color[4];
float ColorAndStyle::Outer_Grainline_Thickness;
float ColorAndStyle::Inner_Grainline_Color[4];
float ColorAndStyle::Inner_Grainline_Thickness;
float ColorAndStyle::Printlayout_Grainline_Color[4];
float ColorAndStyle::Printlayout_Grainline_Thickness;
float ColorAndStyle::Texture_Gizmo_Circle_Color[4];
float ColorAndStyle::Texture_Gizmo_Circle_Thickness;
float ColorAndStyle::Texture_Gizmo_Circle_Size;
float ColorAndStyle::Texture_Gizmo_StippleLine_Color[4];
float ColorAndStyle::Texture_Gizmo_StippleLine_Thickness;
float ColorAndStyle::Texture_Gizmo_CrossLine_Color[4];
float ColorAndStyle::Texture_Gizmo_CrossLine_Thickness;
float ColorAndStyle::Texture_Gizmo_RotateLine_Color[4];
float ColorAndStyle::Texture_Gizmo_RotateLine_Thickness;
float ColorAndStyle::Texture_Gizmo_OuterPoint_Color[4];
float ColorAndStyle::Texture_Gizmo_OuterPoint_Size;
float ColorAndStyle::Texture_Gizmo_InnerPoint_Color[4];
float ColorAndStyle::Texture_Gizmo_InnerPoint_Size;
float ColorAndStyle::Texture_Gizmo_OuterTriangle_Color[4];
float ColorAndStyle::Texture_Gizmo_OuterTriangle_Size;
float ColorAndStyle::Texture_Gizmo_InnerTriangle_Color[4];
float ColorAndStyle::Texture_Gizmo_InnerTriangle_Size;
float ColorAndStyle::Texture_Gizmo_RotateGuideline_Color[4];
float ColorAndStyle::Texture_Gizmo_RotateGuideline_Thickness;
float ColorAndStyle::Texture_Gizmo_CenterGuideline_Color[4];
float ColorAndStyle::Texture_Gizmo_CenterGuideline_Thickness;
float ColorAndStyle::TextureEdit_Pattern_Transparency;
float ColorAndStyle::Fabric_Highlight_Color[4];
float ColorAndStyle::Fabric_Highlight_Thickness;
float ColorAndStyle::PRINT_PAPER_GUIDE[4];
float ColorAndStyle::SEAMTAPE_LINE_COLOR[4];
float ColorAndStyle::SEAMTAPE_LINE_THICKNESS;
float ColorAndStyle::SEAMTAPE_SELECTED_COLOR[4];
float ColorAndStyle::SEAMTAPE_SELECTED_THICKNESS;
float ColorAndStyle::CHALK_DRAWING_COLOR[4];
float ColorAndStyle::CHALK_DRAWING_THICKNESS;
float ColorAndStyle::CHALK_MOUSEOVER_COLOR[4];
float ColorAndStyle::CHALK_MOUSEOVER_THICKNESS;
float ColorAndStyle::CHALK_SELECTED_COLOR[4];
float ColorAndStyle::CHALK_SELECTED_THICKNESS;
float ColorAndStyle::Topstitch_Normal_Line_Color[4];
float ColorAndStyle::Topstitch_Normal_Line_Thickness;
float ColorAndStyle::Topstitch_Normal_Point_Color[4];
float ColorAndStyle::Topstitch_Normal_Point_Value;
float ColorAndStyle::Topstitch_Select_Line_Color[4];
float ColorAndStyle::TopStitch_Highlight_Line_Color[4];
float ColorAndStyle::Topstitch_Highlight_Line_Thickness;
float ColorAndStyle::Topstitch_Highlight_Point_Color[4];
float ColorAndStyle::Topstitch_Highlight_Point_Value;
float ColorAndStyle::Seamline_Topstitch_Normal_Line_Color[4];
float ColorAndStyle::SeamLine_Topstitch_Normal_Line_Thickness;
float ColorAndStyle::SeamLine_Topstitch_Normal_Point_Color[4];
float ColorAndStyle::SeamLine_Topstitch_Normal_Point_Value;
float ColorAndStyle::SeamLine_Topstitch_Select_Line_Color[4];
float ColorAndStyle::SeamLine_Topstitch_Highlight_Line_Color[4];
float ColorAndStyle::SeamLine_Topstitch_Highlight_Line_Thickness;
float ColorAndStyle::Seamline_TopStitch_Highlight_Point_Color[4];
float ColorAndStyle::SeamLine_Topstitch_Highlight_Point_Value;
float ColorAndStyle::GHOST_TOPSTITCH_POINT_COLOR[4];
float ColorAndStyle::GHOST_TOPSTITCH_LINE_COLOR[4];
float ColorAndStyle::GHOST_TOPSTITCH_LINE_THICKNESS;
float ColorAndStyle::GHOST_TOPSTITCH_POINT_SIZE;
float ColorAndStyle::REFERENCELINE_COLOR[4];
float ColorAndStyle::FeatureLineWidth;
float ColorAndStyle::Topstitch_Select_Line_Thickness;
float ColorAndStyle::Topstitch_Select_Point_Color[4];
float ColorAndStyle::Topstitch_Select_Point_Value;
float ColorAndStyle::SeamLine_Topstitch_Select_Line_Thickness;
float ColorAndStyle::SeamLine_Topstitch_Select_Point_Color[4];
float ColorAndStyle::SeamLine_Topstitch_Select_Point_Value;

const std::vector<ColorAndStyle::Key>& ColorAndStyle::Keys()
{
    using K = Kind;
    static const std::vector<Key> keys = {
        { "SelectingColor", K::Colour, SelectingColor, { 69.0f / 255.0f, 187.0f / 255.0f, 1.0f, 1.0f } },
        { "SelectedColor", K::Colour, SelectedColor, { 1.0f, 1.0f, 0.0f, 1.0f } },
        { "SymmetricSelectedColor", K::Colour, SymmetricSelectedColor, { 88.0f / 255.0f, 234.0f / 255.0f, 247.0f / 255.0f, 1.0f } },
        { "PatternEditorColor", K::Colour, PatternEditorColor, { 199.0f / 255.0f, 199.0f / 255.0f, 199.0f / 255.0f, 1.0f } },
        { "LayerColor", K::Colour, LayerColor, { 88.0f / 255.0f, 88.0f / 255.0f, 1.0f, 1.0f } },
        { "SelectedLayerColor", K::Colour, SelectedLayerColor, { 0.5f, 1.0f, 88.0f / 255.0f, 1.0f } },
        { "RubberBandColor", K::Colour, RubberBandColor, { 53.0f / 255.0f, 190.0f / 255.0f, 78.0f / 255.0f, 1.0f } },
        { "PatternColor", K::Colour, PatternColor, { 51.0f / 255.0f, 51.0f / 255.0f, 51.0f / 255.0f, 1.0f } },
        { "InternalShapeColor", K::Colour, InternalShapeColor, { 0.55f, 51.0f / 255.0f, 51.0f / 255.0f, 1.0f } },
        { "DartColor", K::Colour, DartColor, { 51.0f / 255.0f, 51.0f / 255.0f, 0.55f, 1.0f } },
        { "CurvePointColor", K::Colour, CurvePointColor, { 1.0f, 147.0f / 255.0f, 92.0f / 255.0f, 1.0f } },
        { "CurveOutlineColor", K::Colour, CurveOutlineColor, { 202.0f / 255.0f, 69.0f / 255.0f, 3.0f / 255.0f, 1.0f } },
        { "GhostPatternColor", K::Colour, GhostPatternColor, { 0.5f, 0.5f, 0.5f, 1.0f } },
        { "GuideColor", K::Colour, GuideColor, { 149.0f / 255.0f, 97.0f / 255.0f, 177.0f / 255.0f, 1.0f } },
        { "AddPointColor", K::Colour, AddPointColor, { 94.0f / 255.0f, 17.0f / 255.0f, 189.0f / 255.0f, 1.0f } },
        { "BaseLineColor", K::Colour, BaseLineColor, { 127.0f / 255.0f, 117.0f / 255.0f, 188.0f / 255.0f, 1.0f } },
        { "PrintTextureColor", K::Colour, PrintTextureColor, { 0.31f, 0.59f, 0.44f, 1.0f } },
        { "PatternWindowZoomThresholdForText", K::Float, &PatternWindowZoomThresholdForText, { 1600.0f } },
        { "PatternWindowZoomThresholdForPicking", K::Float, &PatternWindowZoomThresholdForPicking, { 2000.0f } },
        { "PatternSyncColor", K::Colour, PatternSyncColor, { 0.0f, 0.0f, 0.3f, 51.0f / 255.0f } },
        { "PatternNonSyncColor", K::Colour, PatternNonSyncColor, { 0.3f, 0.0f, 0.0f, 51.0f / 255.0f } },
        { "PatternLockColor", K::Colour, PatternLockColor, { 153.0f / 255.0f, 153.0f / 255.0f, 153.0f / 255.0f, 0.58f } },
        { "OneToNColor", K::Colour, OneToNColor, { 185.0f / 255.0f, 1.0f, 0.0f, 1.0f } },
        { "WarningColor", K::Colour, WarningColor, { 1.0f, 0.0f, 0.0f, 1.0f } },
        { "SelectedSketchLineColor", K::Colour, SelectedSketchLineColor, { 0.0f, 1.0f, 0.0f, 1.0f } },
        { "SelectedSketchPointColor", K::Colour, SelectedSketchPointColor, { 0.0f, 240.0f / 255.0f, 1.0f, 1.0f } },
        { "SelectingSketchLineColor", K::Colour, SelectingSketchLineColor, { 0.0f, 1.0f, 0.0f, 1.0f } },
        { "SelectingSketchPointColor", K::Colour, SelectingSketchPointColor, { 0.0f, 240.0f / 255.0f, 1.0f, 1.0f } },
        { "SketchCommentColor", K::Colour, SketchCommentColor, { 165.0f / 255.0f, 165.0f / 255.0f, 165.0f / 255.0f, 1.0f } },
        { "PinColor", K::Colour, PinColor, { 218.0f / 255.0f, 88.0f / 255.0f, 90.0f / 255.0f, 1.0f } },
        { "AttachedPinColor", K::Colour, AttachedPinColor, { 0.5f, 0.0f, 0.0f, 1.0f } },
        { "TackLineColor", K::Colour, TackLineColor, { 104.0f / 255.0f, 79.0f / 255.0f, 1.0f, 1.0f } },
        { "TackPointColor", K::Colour, TackPointColor, { 104.0f / 255.0f, 79.0f / 255.0f, 1.0f, 1.0f } },
        { "TackOnAvatarLineColor", K::Colour, TackOnAvatarLineColor, { 0.0f, 32.0f / 255.0f, 96.0f / 255.0f, 1.0f } },
        { "TackOnAvatarClothPointColor", K::Colour, TackOnAvatarClothPointColor, { 0.0f, 32.0f / 255.0f, 96.0f / 255.0f, 1.0f } },
        { "TackOnAvatarAvatarPointColor", K::Colour, TackOnAvatarAvatarPointColor, { 0.0f, 32.0f / 255.0f, 96.0f / 255.0f, 1.0f } },
        { "TackPointSize", K::Float, &TackPointSize, { 2.0f } },
        { "TackLineWidth", K::Float, &TackLineWidth, { 1.0f } },
        { "TackLineWidthSelected", K::Float, &TackLineWidthSelected, { 2.0f } },
        { "TackLineStippleColor", K::Colour, TackLineStippleColor, { 1.0f, 1.0f, 1.0f, 1.0f } },
        { "AttachToAvatarTapeDefaultLineColor", K::Colour, AttachToAvatarTapeDefaultLineColor, { 155.0f / 255.0f, 155.0f / 255.0f, 155.0f / 255.0f, 1.0f } },
        { "AttachToAvatarTapeClothColor", K::Colour, AttachToAvatarTapeClothColor, { 45.0f / 255.0f, 155.0f / 255.0f, 1.0f, 1.0f } },
        { "AttachToAvatarTapeAvatarColor", K::Colour, AttachToAvatarTapeAvatarColor, { 45.0f / 255.0f, 155.0f / 255.0f, 5.0f / 255.0f, 1.0f } },
        { "AttachToAvatarTapeDefaultLineWidth", K::Float, &AttachToAvatarTapeDefaultLineWidth, { 2.0f } },
        { "AttachToAvatarTapeClothLineWidth", K::Float, &AttachToAvatarTapeClothLineWidth, { 4.0f } },
        { "AttachToAvatarTapeAvatarLineWidth", K::Float, &AttachToAvatarTapeAvatarLineWidth, { 4.0f } },
        { "InternalLineColor3D", K::Colour, InternalLineColor3D, { 155.0f / 255.0f, 155.0f / 255.0f, 155.0f / 255.0f, 1.0f } },
        { "InternalLineWidth3D", K::Float, &InternalLineWidth3D, { 4.0f } },
        { "SeamLinePairWidth3D", K::Float, &SeamLinePairWidth3D, { 2.0f } },
        { "SelectedOverlayColor", K::Colour, SelectedOverlayColor, { 1.0f, 1.0f, 0.0f, 51.0f / 255.0f } },
        { "SelectingOverlayColor", K::Colour, SelectingOverlayColor, { 46.0f / 255.0f, 170.0f / 255.0f, 241.0f / 255.0f, 51.0f / 255.0f } },
        { "ButtonHeadTopmostCrossColor", K::Colour, ButtonHeadTopmostCrossColor, { 135.0f / 255.0f, 135.0f / 255.0f, 135.0f / 255.0f, 1.0f } },
        { "ButtonHeadTopmostCircleColor", K::Colour, ButtonHeadTopmostCircleColor, { 135.0f / 255.0f, 135.0f / 255.0f, 135.0f / 255.0f, 1.0f } },
        { "ButtonHeadSubsequentCrossColor", K::Colour, ButtonHeadSubsequentCrossColor, { 195.0f / 255.0f, 195.0f / 255.0f, 195.0f / 255.0f, 1.0f } },
        { "ButtonHoleTopmostColor", K::Colour, ButtonHoleTopmostColor, { 135.0f / 255.0f, 135.0f / 255.0f, 135.0f / 255.0f, 1.0f } },
        { "ButtonHoleSubsequentColor", K::Colour, ButtonHoleSubsequentColor, { 195.0f / 255.0f, 195.0f / 255.0f, 195.0f / 255.0f, 1.0f } },
        { "ButtonHoleBoundaryColor", K::Colour, ButtonHoleBoundaryColor, { 135.0f / 255.0f, 135.0f / 255.0f, 135.0f / 255.0f, 1.0f } },
        { "ButtonHoleLockPositionColor", K::Colour, ButtonHoleLockPositionColor, { 0.0f, 1.0f, 0.0f, 1.0f } },
        { "ButtonHeadCursorCrossColor", K::Colour, ButtonHeadCursorCrossColor, { 35.0f / 255.0f, 215.0f / 255.0f, 220.0f / 255.0f, 1.0f } },
        { "ButtonHeadCrossLineLength", K::Float, &ButtonHeadCrossLineLength, { 5.0f } },
        { "ButtonHeadCrossLineWidth", K::Float, &ButtonHeadCrossLineWidth, { 2.0f } },
        { "ButtonHeadCircleLineWidth", K::Float, &ButtonHeadCircleLineWidth, { 2.0f } },
        { "ButtonHoleLineWidth", K::Float, &ButtonHoleLineWidth, { 2.0f } },
        { "ButtonHoleSubsequentLineLength", K::Float, &ButtonHoleSubsequentLineLength, { 5.0f } },
        { "ButtonHoleLockPositionPointSize", K::Float, &ButtonHoleLockPositionPointSize, { 5.0f } },
        { "ButtonHeadCursorLineLength", K::Float, &ButtonHeadCursorLineLength, { 10.0f } },
        { "ButtonHeadCursorLineWidth", K::Float, &ButtonHeadCursorLineWidth, { 2.0f } },
        { "PrintLayoutBoundaryAreaColor", K::Colour, PrintLayoutBoundaryAreaColor, { 0.0f, 1.0f, 246.0f / 255.0f, 1.0f } },
        { "PrintLayoutGridColor", K::Colour, PrintLayoutGridColor, { 1.0f, 1.0f, 1.0f, 1.0f } },
        { "PrintLayoutInsideAlpha", K::IntegerPercent, &PrintLayoutInsideAlpha, { 0.5f } },
        { "PrintLayoutOutsideAlpha", K::IntegerPercent, &PrintLayoutOutsideAlpha, { 0.25f } },
        { "UVGuideColor", K::Colour, UVGuideColor, { 100.0f / 255.0f, 1.0f, 1.0f, 1.0f } },
        { "UVGuideLineWidth", K::Float, &UVGuideLineWidth, { 2.0f } },
        { "m_Ghost2DLineWidth", K::Float, &m_Ghost2DLineWidth, { 1.0f } },
        { "GhostSeamLineColor", K::Colour, GhostSeamLineColor, { 81.0f / 255.0f, 1.0f, 1.0f, 1.0f } },
        { "GhostSeamLinePointColor", K::Colour, GhostSeamLinePointColor, { 81.0f / 255.0f, 1.0f, 1.0f, 1.0f } },
        { "GhostSeamLineWidth", K::Float, &GhostSeamLineWidth, { 3.0f } },
        { "GhostSeamLinePointSize", K::Float, &GhostSeamLinePointSize, { 6.0f } },
        { "GhostSeamLineFreeSewingPointSize", K::Float, &GhostSeamLineFreeSewingPointSize, { 8.0f } },
        { "PleatSewingGuideLineColor", K::Colour, PleatSewingGuideLineColor, { 73.0f / 255.0f, 1.0f, 109.0f / 255.0f, 1.0f } },
        { "SeamLineTopstitchSewingLineTransparent", K::Percent, &SeamLineTopstitchSewingLineTransparent, { 0.5f } },
        { "SEAMLINE_NORMAL_COLOR", K::Colour, SEAMLINE_NORMAL_COLOR, { 1.0f, 0.0f, 0.0f, 1.0f } },
        { "SEAMLINE_HIGHLIGHTED_COLOR", K::Colour, SEAMLINE_HIGHLIGHTED_COLOR, { 225.0f / 255.0f, 0.0f, 127.0f / 255.0f, 1.0f } },
        { "SEAMLINE_SELECTED_COLOR", K::Colour, SEAMLINE_SELECTED_COLOR, { 0.0f, 1.0f, 0.471f, 1.0f } },
        { "DEACTIVATED_COLOR", K::Colour, DEACTIVATED_COLOR, { 1.0f, 1.0f, 1.0f, 1.0f } },
        { "PixelSizeForSeamLineSnapping", K::Float, &PixelSizeForSeamLineSnapping, { 10.0f } },
        { "TraceThreshold", K::Float, &TraceThreshold, { 0.5f } },
        { "KT_SMART_PANNING_SPEED", K::Integer, &KT_SMART_PANNING_SPEED, { 100 } },
        { "PipingUIBasicPointColor", K::Colour, PipingUIBasicPointColor, { 0.18f, 0.667f, 0.945f, 1.0f } },
        { "PipingUIBasicPointSize", K::Float, &PipingUIBasicPointSize, { 4.0f } },
        { "PipingUIBasicLineColor", K::Colour, PipingUIBasicLineColor, { 0.18f, 0.667f, 0.945f, 1.0f } },
        { "PipingUIBasicLineWidth", K::Float, &PipingUIBasicLineWidth, { 1.0f } },
        { "PipingUISelectingPointColor", K::Colour, PipingUISelectingPointColor, { 0.224f, 0.804f, 0.416f, 1.0f } },
        { "PipingUISelectingPointSize", K::Float, &PipingUISelectingPointSize, { 4.0f } },
        { "PipingUISelectingLineColor", K::Colour, PipingUISelectingLineColor, { 0.224f, 0.804f, 0.416f, 1.0f } },
        { "PipingUISelectingLineWidth", K::Float, &PipingUISelectingLineWidth, { 2.0f } },
        { "PipingUIMouseOverPointColor", K::Colour, PipingUIMouseOverPointColor, { 0.18f, 0.667f, 0.945f, 1.0f } },
        { "PipingUIMouseOverPointSize", K::Float, &PipingUIMouseOverPointSize, { 8.0f } },
        { "PipingUIMouseOverLineColor", K::Colour, PipingUIMouseOverLineColor, { 0.18f, 0.667f, 0.945f, 1.0f } },
        { "PipingUIMouseOverLineWidth", K::Float, &PipingUIMouseOverLineWidth, { 2.0f } },
        { "PipingUICreatingPointColor", K::Colour, PipingUICreatingPointColor, { 0.18f, 0.667f, 0.945f, 1.0f } },
        { "PipingUICreatingPointSize", K::Float, &PipingUICreatingPointSize, { 10.0f } },
        { "PipingUICreatingLineColor", K::Colour, PipingUICreatingLineColor, { 0.18f, 0.667f, 0.945f, 1.0f } },
        { "PipingUICreatingLineWidth", K::Float, &PipingUICreatingLineWidth, { 3.0f } },
        { "PipingUICreatingDisabledPointColor", K::Colour, PipingUICreatingDisabledPointColor, { 204.0f / 255.0f, 0.0f, 0.0f, 1.0f } },
        { "PipingUICreatingDisabledPointSize", K::Float, &PipingUICreatingDisabledPointSize, { 10.0f } },
        { "PipingUIModifyingPointColor", K::Colour, PipingUIModifyingPointColor, { 0.224f, 0.804f, 0.416f, 1.0f } },
        { "PipingUIModifyingPointSize", K::Float, &PipingUIModifyingPointSize, { 10.0f } },
        { "PipingUIModifyingLineColor", K::Colour, PipingUIModifyingLineColor, { 0.18f, 0.667f, 0.945f, 1.0f } },
        { "PipingUIModifyingLineWidth", K::Float, &PipingUIModifyingLineWidth, { 3.0f } },
        { "PipingUITransparent", K::Boolean, &PipingUITransparent, { true } },
        { "HiddenPipingAlphaOnPipingMode", K::Float, &HiddenPipingAlphaOnPipingMode, { 0.5f } },
        { "PipingAlphaOnPipingMode", K::Float, &PipingAlphaOnPipingMode, { 1.0f } },
        { "VelocityThresholdForStopSimulationWhenViewControl", K::Float, &VelocityThresholdForStopSimulationWhenViewControl, { 150.0f } },
        { "FPSThresholdForStopSimulationWhenViewControl", K::Float, &FPSThresholdForStopSimulationWhenViewControl, { 3.0f } },
        { "FieldOfView", K::Float, &FieldOfView, { 40.0f } },
        { "AVATAR_SELECTED_AMBIENT", K::Colour, AVATAR_SELECTED_AMBIENT, { 1.0f, 1.0f, 0.0f, 50.0f / 255.0f } },
        { "AVATAR_SELECTED_DIFFUSE", K::Colour, AVATAR_SELECTED_DIFFUSE, { 1.0f, 1.0f, 1.0f, 1.0f } },
        { "MIN_DISTANCE_CHALK_DRAW_CURVE_POINT", K::Float, &MIN_DISTANCE_CHALK_DRAW_CURVE_POINT, { 20.0f } },
        { "ColorwaySnapShotSize", K::WidthHeight, ColorwaySnapShotSize, { 300.0f, 400.0f } },
        { "KT_LIGHT_SHADOW_COLOR", K::FractionColour, KT_LIGHT_SHADOW_COLOR, { 0.0f, 0.0f, 0.0f, 0.0f } },
        { "Grainline_Gizmo_Circle_Color", K::Colour, Grainline_Gizmo_Circle_Color, { 0.0f, 0.0f, 0.0f, 1.0f } },
        { "Grainline_Gizmo_Circle_Thickness", K::Float, &Grainline_Gizmo_Circle_Thickness, { 2.0f } },
        { "Grainline_Gizmo_Circle_Size", K::Float, &Grainline_Gizmo_Circle_Size, { 185.0f } },
        { "Grainline_Gizmo_Stippleline_Color", K::Colour, Grainline_Gizmo_Stippleline_Color, { 1.0f, 210.0f / 255.0f, 77.0f / 255.0f, 1.0f } },
        { "Grainline_Gizmo_Stippleline_Thickness", K::Float, &Grainline_Gizmo_Stippleline_Thickness, { 2.0f } },
        { "Grainline_Gizmo_Outer_Grainline_Color", K::Colour, Grainline_Gizmo_Outer_Grainline_Color, { 1.0f, 1.0f, 1.0f, 1.0f } },
        { "Grainline_Gizmo_Outer_Grainline_Thickness", K::Float, &Grainline_Gizmo_Outer_Grainline_Thickness, { 1.0f } },
        { "Grainline_Gizmo_Inner_Grainline_Color", K::Colour, Grainline_Gizmo_Inner_Grainline_Color, { 0.0f, 0.0f, 0.0f, 1.0f } },
        { "Grainline_Gizmo_Inner_Grainline_Thickness", K::Float, &Grainline_Gizmo_Inner_Grainline_Thickness, { 3.0f } },
        { "Grainline_Gizmo_RotateCircle_Color", K::Colour, Grainline_Gizmo_RotateCircle_Color, { 190.0f / 255.0f, 1.0f, 0.0f, 1.0f } },
        { "Grainline_Gizmo_RotateCircle_Size", K::Float, &Grainline_Gizmo_RotateCircle_Size, { 6.0f } },
        { "Grainline_Gizmo_CenterCircle_Color", K::Colour, Grainline_Gizmo_CenterCircle_Color, { 190.0f / 255.0f, 1.0f, 0.0f, 1.0f } },
        { "Grainline_Gizmo_CenterCircle_Size", K::Float, &Grainline_Gizmo_CenterCircle_Size, { 6.0f } },
        { "Grainline_Gizmo_RotateGuideline_Color", K::Colour, Grainline_Gizmo_RotateGuideline_Color, { 150.0f / 255.0f, 150.0f / 255.0f, 150.0f / 255.0f, 1.0f } },
        { "Grainline_Gizmo_RotateGuideline_Thickness", K::Float, &Grainline_Gizmo_RotateGuideline_Thickness, { 1.0f } },
        { "Grainline_Gizmo_OuterPoint_Color", K::Colour, Grainline_Gizmo_OuterPoint_Color, { 153.0f / 255.0f, 153.0f / 255.0f, 153.0f / 255.0f, 1.0f } },
        { "Grainline_Gizmo_OuterPoint_Size", K::Float, &Grainline_Gizmo_OuterPoint_Size, { 6.0f } },
        { "Outer_Grainline_Color", K::Colour, Outer_Grainline_Color, { 100.0f / 255.0f, 100.0f / 255.0f, 100.0f / 255.0f, 1.0f } },
        { "Outer_Grainline_Thickness", K::Float, &Outer_Grainline_Thickness, { 3.0f } },
        { "Inner_Grainline_Color", K::Colour, Inner_Grainline_Color, { 200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f } },
        { "Inner_Grainline_Thickness", K::Float, &Inner_Grainline_Thickness, { 1.0f } },
        { "Printlayout_Grainline_Color", K::Colour, Printlayout_Grainline_Color, { 190.0f / 255.0f, 1.0f, 0.0f, 1.0f } },
        { "Printlayout_Grainline_Thickness", K::Float, &Printlayout_Grainline_Thickness, { 1.0f } },
        { "Texture_Gizmo_Circle_Color", K::Colour, Texture_Gizmo_Circle_Color, { 0.0f, 90.0f / 255.0f, 1.0f, 1.0f } },
        { "Texture_Gizmo_Circle_Thickness", K::Float, &Texture_Gizmo_Circle_Thickness, { 2.0f } },
        { "Texture_Gizmo_Circle_Size", K::Float, &Texture_Gizmo_Circle_Size, { 185.0f } },
        { "Texture_Gizmo_StippleLine_Color", K::Colour, Texture_Gizmo_StippleLine_Color, { 170.0f / 255.0f, 230.0f / 255.0f, 1.0f, 1.0f } },
        { "Texture_Gizmo_StippleLine_Thickness", K::Float, &Texture_Gizmo_StippleLine_Thickness, { 2.0f } },
        { "Texture_Gizmo_CrossLine_Color", K::Colour, Texture_Gizmo_CrossLine_Color, { 130.0f / 255.0f, 100.0f / 255.0f, 180.0f / 255.0f, 1.0f } },
        { "Texture_Gizmo_CrossLine_Thickness", K::Float, &Texture_Gizmo_CrossLine_Thickness, { 2.0f } },
        { "Texture_Gizmo_RotateLine_Color", K::Colour, Texture_Gizmo_RotateLine_Color, { 250.0f / 255.0f, 100.0f / 255.0f, 130.0f / 255.0f, 1.0f } },
        { "Texture_Gizmo_RotateLine_Thickness", K::Float, &Texture_Gizmo_RotateLine_Thickness, { 2.0f } },
        { "Texture_Gizmo_OuterPoint_Color", K::Colour, Texture_Gizmo_OuterPoint_Color, { 170.0f / 255.0f, 230.0f / 255.0f, 1.0f, 1.0f } },
        { "Texture_Gizmo_OuterPoint_Size", K::Float, &Texture_Gizmo_OuterPoint_Size, { 8.0f } },
        { "Texture_Gizmo_InnerPoint_Color", K::Colour, Texture_Gizmo_InnerPoint_Color, { 1.0f, 30.0f / 255.0f, 100.0f / 255.0f, 1.0f } },
        { "Texture_Gizmo_InnerPoint_Size", K::Float, &Texture_Gizmo_InnerPoint_Size, { 6.0f } },
        { "Texture_Gizmo_OuterTriangle_Color", K::Colour, Texture_Gizmo_OuterTriangle_Color, { 170.0f / 255.0f, 230.0f / 255.0f, 1.0f, 1.0f } },
        { "Texture_Gizmo_OuterTriangle_Size", K::Float, &Texture_Gizmo_OuterTriangle_Size, { 11.0f } },
        { "Texture_Gizmo_InnerTriangle_Color", K::Colour, Texture_Gizmo_InnerTriangle_Color, { 1.0f, 30.0f / 255.0f, 100.0f / 255.0f, 1.0f } },
        { "Texture_Gizmo_InnerTriangle_Size", K::Float, &Texture_Gizmo_InnerTriangle_Size, { 9.0f } },
        { "Texture_Gizmo_RotateGuideline_Color", K::Colour, Texture_Gizmo_RotateGuideline_Color, { 150.0f / 255.0f, 150.0f / 255.0f, 150.0f / 255.0f, 1.0f } },
        { "Texture_Gizmo_RotateGuideline_Thickness", K::Float, &Texture_Gizmo_RotateGuideline_Thickness, { 1.0f } },
        { "Texture_Gizmo_CenterGuideline_Color", K::Colour, Texture_Gizmo_CenterGuideline_Color, { 150.0f / 255.0f, 150.0f / 255.0f, 150.0f / 255.0f, 1.0f } },
        { "Texture_Gizmo_CenterGuideline_Thickness", K::Float, &Texture_Gizmo_CenterGuideline_Thickness, { 1.0f } },
        { "TextureEdit_Pattern_Transparency", K::Float, &TextureEdit_Pattern_Transparency, { 166.0f } },
        { "Fabric_Highlight_Color", K::Colour, Fabric_Highlight_Color, { 1.0f, 0.0f, 150.0f / 255.0f, 1.0f } },
        { "Fabric_Highlight_Thickness", K::Float, &Fabric_Highlight_Thickness, { 2.0f } },
        { "PRINT_PAPER_GUIDE", K::Colour, PRINT_PAPER_GUIDE, { 104.0f / 255.0f, 104.0f / 255.0f, 104.0f / 255.0f, 1.0f } },
        { "SEAMTAPE_LINE_COLOR", K::Colour, SEAMTAPE_LINE_COLOR, { 1.0f, 89.0f / 255.0f, 1.0f, 1.0f } },
        { "SEAMTAPE_LINE_THICKNESS", K::Float, &SEAMTAPE_LINE_THICKNESS, { 3.0f } },
        { "SEAMTAPE_SELECTED_COLOR", K::Colour, SEAMTAPE_SELECTED_COLOR, { 1.0f, 150.0f / 255.0f, 0.0f, 1.0f } },
        { "SEAMTAPE_SELECTED_THICKNESS", K::Float, &SEAMTAPE_SELECTED_THICKNESS, { 3.0f } },
        { "CHALK_DRAWING_COLOR", K::Colour, CHALK_DRAWING_COLOR, { 1.0f, 1.0f, 1.0f, 1.0f } },
        { "CHALK_DRAWING_THICKNESS", K::Float, &CHALK_DRAWING_THICKNESS, { 3.0f } },
        { "CHALK_MOUSEOVER_COLOR", K::Colour, CHALK_MOUSEOVER_COLOR, { 1.0f, 1.0f, 1.0f, 1.0f } },
        { "CHALK_MOUSEOVER_THICKNESS", K::Float, &CHALK_MOUSEOVER_THICKNESS, { 3.0f } },
        { "CHALK_SELECTED_COLOR", K::Colour, CHALK_SELECTED_COLOR, { 1.0f, 1.0f, 1.0f, 1.0f } },
        { "CHALK_SELECTED_THICKNESS", K::Float, &CHALK_SELECTED_THICKNESS, { 3.0f } },
        { "Topstitch_Normal_Line_Color", K::Colour, Topstitch_Normal_Line_Color, { 1.0f, 0.0f, 160.0f / 255.0f, 1.0f } },
        { "Topstitch_Normal_Line_Thickness", K::Float, &Topstitch_Normal_Line_Thickness, { 2.0f } },
        { "Topstitch_Normal_Point_Color", K::Colour, Topstitch_Normal_Point_Color, { 1.0f, 50.0f / 255.0f, 150.0f / 255.0f, 1.0f } },
        { "Topstitch_Normal_Point_Value", K::Float, &Topstitch_Normal_Point_Value, { 6.0f } },
        { "Topstitch_Select_Line_Color", K::Colour, Topstitch_Select_Line_Color, { 1.0f, 0.0f, 160.0f / 255.0f, 1.0f } },
        { "TopStitch_Highlight_Line_Color", K::Colour, TopStitch_Highlight_Line_Color, { 1.0f, 0.0f, 160.0f / 255.0f, 1.0f } },
        { "Topstitch_Highlight_Line_Thickness", K::Float, &Topstitch_Highlight_Line_Thickness, { 4.0f } },
        { "Topstitch_Highlight_Point_Color", K::Colour, Topstitch_Highlight_Point_Color, { 1.0f, 50.0f / 255.0f, 150.0f / 255.0f, 1.0f } },
        { "Topstitch_Highlight_Point_Value", K::Float, &Topstitch_Highlight_Point_Value, { 8.0f } },
        { "Seamline_Topstitch_Normal_Line_Color", K::Colour, Seamline_Topstitch_Normal_Line_Color, { 1.0f, 0.0f, 0.0f, 1.0f } },
        { "SeamLine_Topstitch_Normal_Line_Thickness", K::Float, &SeamLine_Topstitch_Normal_Line_Thickness, { 2.0f } },
        { "SeamLine_Topstitch_Normal_Point_Color", K::Colour, SeamLine_Topstitch_Normal_Point_Color, { 1.0f, 50.0f / 255.0f, 0.0f, 1.0f } },
        { "SeamLine_Topstitch_Normal_Point_Value", K::Float, &SeamLine_Topstitch_Normal_Point_Value, { 6.0f } },
        { "SeamLine_Topstitch_Select_Line_Color", K::Colour, SeamLine_Topstitch_Select_Line_Color, { 1.0f, 0.0f, 0.0f, 1.0f } },
        { "SeamLine_Topstitch_Highlight_Line_Color", K::Colour, SeamLine_Topstitch_Highlight_Line_Color, { 1.0f, 0.0f, 0.0f, 1.0f } },
        { "SeamLine_Topstitch_Highlight_Line_Thickness", K::Float, &SeamLine_Topstitch_Highlight_Line_Thickness, { 4.0f } },
        { "Seamline_TopStitch_Highlight_Point_Color", K::Colour, Seamline_TopStitch_Highlight_Point_Color, { 1.0f, 50.0f / 255.0f, 0.0f, 1.0f } },
        { "SeamLine_Topstitch_Highlight_Point_Value", K::Float, &SeamLine_Topstitch_Highlight_Point_Value, { 8.0f } },
        { "GHOST_TOPSTITCH_POINT_COLOR", K::Colour, GHOST_TOPSTITCH_POINT_COLOR, { 1.0f, 190.0f / 255.0f, 0.0f, 1.0f } },
        { "GHOST_TOPSTITCH_LINE_COLOR", K::Colour, GHOST_TOPSTITCH_LINE_COLOR, { 1.0f, 190.0f / 255.0f, 0.0f, 1.0f } },
        { "GHOST_TOPSTITCH_LINE_THICKNESS", K::Float, &GHOST_TOPSTITCH_LINE_THICKNESS, { 3.0f } },
        { "GHOST_TOPSTITCH_POINT_SIZE", K::Float, &GHOST_TOPSTITCH_POINT_SIZE, { 8.0f } },
        { "REFERENCELINE_COLOR", K::Colour, REFERENCELINE_COLOR, { 130.0f / 255.0f, 130.0f / 255.0f, 130.0f / 255.0f, 1.0f } },
        { "FeatureLineWidth", K::Float, &FeatureLineWidth, { 3.0f } },
    };
    return keys;
}


int ColorAndStyle::ComponentCount(Kind kind)
{
    switch (kind) {
    case Kind::Colour:
    case Kind::FractionColour:
        return 4;
    case Kind::WidthHeight:
        return 2;
    default:
        return 1;
    }
}

namespace {

void StoreComponents(const ColorAndStyle::Key& key, const float* values)
{
    switch (key.kind) {
    case ColorAndStyle::Kind::Integer:
        *static_cast<int32_t*>(key.value) = int32_t(values[0]);
        break;
    case ColorAndStyle::Kind::Boolean:
        *static_cast<bool*>(key.value) = values[0] != 0.0f;
        break;
    default: {
        float* target = static_cast<float*>(key.value);
        for (int i = 0; i < ColorAndStyle::ComponentCount(key.kind); ++i)
            target[i] = values[i];
    }
    }
}

int ReadInteger(const QDomElement& element, const char* attribute)
{
    bool ok = false;
    const int value = element.attribute(QLatin1String(attribute)).toInt(&ok, 10);
    return ok ? value : 0;
}

// A number that does not parse, and one that reads as NaN or infinity, counts as 0.
float ReadFloat(const QDomElement& element, const char* attribute)
{
    bool ok = false;
    const float value = QLocale::c().toFloat(element.attribute(QLatin1String(attribute)).trimmed(), &ok);
    return ok && std::isfinite(value) ? value : 0.0f;
}

void ApplyElement(const ColorAndStyle::Key& key, const QDomElement& element)
{
    using Kind = ColorAndStyle::Kind;
    static const char* const rgba[] = { "R", "G", "B", "A" };
    float values[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    switch (key.kind) {
    case Kind::Colour:
        for (int i = 0; i < 4; ++i)
            values[i] = float(ReadInteger(element, rgba[i])) / 255.0f;
        break;
    case Kind::FractionColour:
        for (int i = 0; i < 4; ++i)
            values[i] = ReadFloat(element, rgba[i]);
        break;
    case Kind::Float:
        values[0] = ReadFloat(element, "Value");
        break;
    case Kind::IntegerPercent:
        values[0] = float(ReadInteger(element, "Value")) * 0.01f;
        break;
    case Kind::Percent:
        values[0] = ReadFloat(element, "Value") / 100.0f;
        break;
    case Kind::Integer:
    case Kind::Boolean:
        // Kept exact: an integer key is stored without a trip through float.
        if (key.kind == Kind::Integer) {
            *static_cast<int32_t*>(key.value) = ReadInteger(element, "Value");
            return;
        }
        values[0] = ReadInteger(element, "Value") != 0 ? 1.0f : 0.0f;
        break;
    case Kind::WidthHeight:
        values[0] = float(ReadInteger(element, "Width"));
        values[1] = float(ReadInteger(element, "Height"));
        break;
    }
    StoreComponents(key, values);
}

QString NumberText(float value)
{
    return QLocale::c().toString(double(value), 'g', 7);
}

} // namespace

ColorAndStyle::ColorAndStyle()
{
    SetDefaultStyle();
}

void ColorAndStyle::SetDefaultStyle()
{
    for (const Key& key : Keys())
        StoreComponents(key, key.defaults);
    Topstitch_Select_Line_Thickness = 4.0f;
    Topstitch_Select_Point_Color[0] = 1.0f;
    Topstitch_Select_Point_Color[1] = 50.0f / 255.0f;
    Topstitch_Select_Point_Color[2] = 150.0f / 255.0f;
    Topstitch_Select_Point_Color[3] = 1.0f;
    Topstitch_Select_Point_Value = 8.0f;
    SeamLine_Topstitch_Select_Line_Thickness = 4.0f;
    SeamLine_Topstitch_Select_Point_Color[0] = 1.0f;
    SeamLine_Topstitch_Select_Point_Color[1] = 50.0f / 255.0f;
    SeamLine_Topstitch_Select_Point_Color[2] = 0.0f;
    SeamLine_Topstitch_Select_Point_Color[3] = 1.0f;
    SeamLine_Topstitch_Select_Point_Value = 8.0f;
}

bool ColorAndStyle::ReadStyleFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QDomDocument document;
    // The whole document is parsed before any value changes, so a broken file changes nothing.
    if (!document.setContent(&file, true))
        return false;
    file.close();

    static const std::unordered_map<QString, const Key*> byName = [] {
        std::unordered_map<QString, const Key*> map;
        for (const Key& key : Keys())
            map.emplace(QString::fromLatin1(key.name), &key);
        return map;
    }();
    const QDomNodeList children = document.documentElement().childNodes();
    for (int i = 0; i < children.size(); ++i) {
        const QDomElement element = children.at(i).toElement();
        const auto found = byName.find(element.tagName());
        if (found != byName.end())
            ApplyElement(*found->second, element);
    }
    return true;
}

bool ColorAndStyle::WriteStyleFile(const QString& path)
{
    // The stream writer keeps the attributes in the order written, so the file is the same every run.
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Style"));
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("1.0"));
    static const char* const rgba[] = { "R", "G", "B", "A" };
    for (const Key& key : Keys()) {
        xml.writeEmptyElement(QString::fromLatin1(key.name));
        const float* floats = static_cast<const float*>(key.value);
        switch (key.kind) {
        case Kind::Colour:
            // The file holds whole numbers; a default such as 0.55 is written as its nearest.
            for (int i = 0; i < 4; ++i)
                xml.writeAttribute(QLatin1String(rgba[i]), QString::number(std::lround(floats[i] * 255.0f)));
            break;
        case Kind::FractionColour:
            for (int i = 0; i < 4; ++i)
                xml.writeAttribute(QLatin1String(rgba[i]), NumberText(floats[i]));
            break;
        case Kind::Float:
            xml.writeAttribute(QStringLiteral("Value"), NumberText(floats[0]));
            break;
        case Kind::IntegerPercent:
            xml.writeAttribute(QStringLiteral("Value"), QString::number(std::lround(floats[0] * 100.0f)));
            break;
        case Kind::Percent:
            xml.writeAttribute(QStringLiteral("Value"), NumberText(floats[0] * 100.0f));
            break;
        case Kind::Integer:
            xml.writeAttribute(QStringLiteral("Value"), QString::number(*static_cast<const int32_t*>(key.value)));
            break;
        case Kind::Boolean:
            xml.writeAttribute(QStringLiteral("Value"), *static_cast<const bool*>(key.value) ? QStringLiteral("1")
                                                                                           : QStringLiteral("0"));
            break;
        case Kind::WidthHeight:
            xml.writeAttribute(QStringLiteral("Width"), QString::number(std::lround(floats[0])));
            xml.writeAttribute(QStringLiteral("Height"), QString::number(std::lround(floats[1])));
            break;
        }
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return SaveFileContents(path, bytes);
}

// The one object whose construction gives every value its default before main runs.
static ColorAndStyle g_colorAndStyle;

} // namespace Tessaly
