#pragma once
// The process-wide theme values every own widget reads when it builds its style sheet, sizes and
// colours. Holds the built-in defaults until the theme file has been read at start-up; read-only
// after that.

#include <QString>

#include <cstdint>

namespace Tessaly {

class ColorAndStyleSheet
{
public:
    ColorAndStyleSheet();
    virtual ~ColorAndStyleSheet() = default;

    void SetDefaults();
    // Reads "Preferences/styleSheet.xml"; values found there replace the current ones. False when
    // the path is empty, the file cannot be opened or does not parse (then nothing changes).
    bool LoadFromFile(const QString& path);

    float ToolButtonIconWidth;
    float ToolButtonIconHeight;
    float BaseIconWidth;
    float BaseIconHeight;
    QString ToolButtonSpacingValue;
    float BaseIconSpacingValue;

    QString KT_LINE_BASE_IMG_PATH;
    QString KT_FONT_BASE_NORMAL_SIZE;
    QString KT_FONT_BASE_STRENGTH_SIZE;
    QString KT_FONT_MENU_NORMAL_SIZE;
    QString KT_FONT_TITLE_STRENGTH_SIZE;
    QString KT_MARGIN_SUBITEM_LEFT_SIZE;
    QString KT_MARGIN_SUBITEM_RIGHT_SIZE;
    QString KT_FONT_TITLE_NORMAL_COLOR;
    QString KT_FONT_TAB_NORMAL_COLOR;
    QString KT_FONT_LIST_NORMAL_COLOR;
    QString KT_FONT_LIST_DISABLED_COLOR;
    QString KT_FONT_LIST_SELECTED_COLOR;
    QString KT_FONT_LIST_READONLY_COLOR;
    QString KT_FONT_BUTTON_NORMAL_COLOR;
    QString KT_FONT_SMALLBUTTON_NORMAL_COLOR;
    QString KT_FONT_MENU_SELECTED_COLOR;
    QString KT_FONT_INPUTBOX_ERROR_COLOR;
    QString KT_FONT_DOCK_OVER_COLOR;
    QString KT_BG_BASE_1DEPTH_COLOR;
    QString KT_BG_BASE_2DEPTH_COLOR;
    QString KT_BG_BASE_3DEPTH_COLOR;
    QString KT_BG_BASE_4DEPTH_COLOR;
    QString KT_BG_POPUP_3DEPTH_COLOR;
    QString KT_BG_TOOLBAR_NORMAL_COLOR;
    QString KT_BG_INPUTBOX_NORMAL_COLOR;
    QString KT_BG_INPUTBOX_FABRICNAME_COLOR;
    QString KT_BORDER_TOOLBAR_TOP_1DEPTH_COLOR;
    QString KT_BORDER_TOOLBAR_BOTTOM_1DEPTH_COLOR;
    QString KT_BORDER_BASE_NORMAL_COLOR;
    QString KT_BORDER_TOP_1DEPTH_COLOR;
    QString KT_BORDER_BOTTOM_1DEPTH_COLOR;
    QString KT_BORDER_TOP_POPUP_COLOR;
    QString KT_BORDER_BOTTOM_POPUP_COLOR;
    QString KT_BG_TAB_SELECTED_COLOR;
    QString KT_BORDER_TAB_TOP_COLOR;
    QString KT_BORDER_TAB_BOTTOM_COLOR;
    QString KT_BORDER_TAB_LEFT_COLOR;
    QString KT_BG_TAB_POPUP_NORMAL_COLOR;
    QString KT_BORDER_TAB_POPUP_TOP_NORMAL_COLOR;
    QString KT_BORDER_TAB_POPUP_BOTTOM_NORMAL_COLOR;
    QString KT_BG_TAB_POPUP_SELECTED_COLOR;
    QString KT_BORDER_TAB_POPUP_TOP_SELECTED_COLOR;
    QString KT_BORDER_TAB_POPUP_BOTTOM_SELECTED_COLOR;
    QString KT_BORDER_TAB_POPUP_LEFT_SELECTED_COLOR;
    QString KT_HIGHLIGHT_LIST_COLOR;
    QString KT_HIGHLIGHT_TREE_LIST_COLOR;
    QString KT_HIGHLIGHT_PROPERTY_COLOR;
    QString KT_HIGHLIGHT_THUMBNAIL_LIST_COLOR;
    QString KT_HIGHLIGHT_GROUP_COLOR;
    QString KT_HIGHLIGHT_GROUP_2DEPTH_COLOR;
    QString KT_VIDEO_CAPTURE_HIGHLIGHT_COLOR;

    std::uint8_t KT_GRID_SLIDER_VALUE;
    std::uint8_t KT_CENTER_GRID_SLIDER_VALUE;
};

extern ColorAndStyleSheet g_colorAndStyleSheet;

} // namespace Tessaly
