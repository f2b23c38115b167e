#include "Common/ColorAndStyleSheet.h"
#include "Tessalyne/InitializeApplication.h"

#include <QApplication>

// Resource image inside a style-sheet url().
#define KT_RES "url(:Tessalyne/Resources/"

namespace Tessaly {

namespace {

QString mainWindowBlock(const ColorAndStyleSheet& t)
{
    return QStringLiteral("QMainWindow {background: %1;}"
                          "QMainWindow#dummyWin1, QMainWindow#dummyWin2 {border-left: 1px; border-top: 1px; "
                          "border-right: 1px; border-bottom: 0px; border-style: solid; border-color: %2;}"
                          "QMainWindow::separator {background: transparent;}"
                          "QMainWindow::separator:horizontal {background: transparent;}"
                          "QMainWindow::separator:vertical {background: transparent;}"
                          "QSplitter::handle {background: %1;}")
        .arg(t.KT_BG_BASE_1DEPTH_COLOR, t.KT_BORDER_BASE_NORMAL_COLOR);
}

QString outerGroupBoxBlock(const ColorAndStyleSheet& t)
{
    return QStringLiteral(
               "QFrame#frame_Outter QGroupBox#groupBox {background: %1; border: 1px solid; border-color: %2; "
               "border-bottom-color: %3; border-right-color: %3;}")
        .arg(t.KT_BG_POPUP_3DEPTH_COLOR, t.KT_BORDER_TOP_POPUP_COLOR, t.KT_BORDER_BOTTOM_POPUP_COLOR);
}

QString tabBlock(const ColorAndStyleSheet& t)
{
    return QStringLiteral(
               "QTabBar::tab {font: %1; color: %2; height: 20px; background: transparent; padding: 1px 10px 1px 10px; "
               "border-top: 1px solid transparent; border-bottom: 1px solid transparent; "
               "border-left: 1px solid transparent; border-right: 1px solid transparent;}"
               "QTabBar::tab:selected, QTabBar::tab:hover {color: %3; background: %6; border-top: 1px solid %7; "
               "border-bottom: 1px solid transparent; border-left: 1px solid %9; border-right: 1px solid %8;}"
               "QTabBar QToolButton::right-arrow {border-image: " KT_RES "Property/obj_tab_arrow_left_none.png) 1; "
               "border-width: 1px;}"
               "QTabBar QToolButton::left-arrow {border-image: " KT_RES "Property/obj_tab_arrow_right_none.png) 1; "
               "border-width: 1px;}"
               "QTabBar QToolButton::right-arrow:hover {border-image: " KT_RES
               "Property/obj_tab_arrow_left_over.png) 1;}"
               "QTabBar QToolButton::left-arrow:hover {border-image: " KT_RES
               "Property/obj_tab_arrow_right_over.png) 1;}"
               "QTabBar::tear {image: url(null);}"
               "QTabWidget#tabWidgetSelection QTabBar::tab, QTabWidget#tabWidget_2 QTabBar::tab, "
               "QTabWidget#avatarEditor QTabBar::tab {height: 15px; background: %10; border-top: 1px solid %11; "
               "border-bottom: 1px solid %12; border-left: 1px solid %13; border-right: 0px;}"
               "QTabWidget#tabWidgetSelection QTabBar::tab:selected, QTabWidget#tabWidgetSelection QTabBar::tab:hover, "
               "QTabWidget#tabWidget_2 QTabBar::tab:selected, QTabWidget#tabWidget_2 QTabBar::tab:hover, "
               "QTabWidget#avatarEditor QTabBar::tab:selected, QTabWidget#avatarEditor QTabBar::tab:hover "
               "{background: %14; border-top: 1px solid %15; border-bottom: 1px solid %16; border-left: 1px solid %17; "
               "border-right: 0px;}"
               "QTabWidget#tabWidget {background: %4; border: none;}"
               "QTabWidget#tabWidget_2 {background: %5; border: none;}"
               "QWidget#tab_3, QWidget#tab_4 {background: %4; border-top: 0px; border-left: 1px solid %18; "
               "border-bottom: 1px solid %19; border-right: 0px;}"
               "QWidget#tab, QWidget#tab_2 {background: %5; border: none;}"
               "QFrame#ObjectFrame {background: %5; border-top: 0px; border-left: 1px; border-right: 1px; "
               "border-bottom: 1px; border-style: solid; border-color: %20;}"
               "QTabWidget#tabWidgetSelection {background: transparent; border: none;}"
               "QWidget#tabScene, QWidget#tabFabric, QWidget#tabButtonHeadStyle, QWidget#tabButtonHoleStyle, "
               "QWidget#tabArrangementPoint, QWidget#tabArrangementBV, QWidget#tabMeasure "
               "{background: transparent; border: none;}"
               "QWidget#avatarStyle, QWidget#avatarSize {background: %5; border: none;}")
        .arg(t.KT_FONT_BASE_NORMAL_SIZE, t.KT_FONT_TAB_NORMAL_COLOR, t.KT_FONT_DOCK_OVER_COLOR,
             t.KT_BG_POPUP_3DEPTH_COLOR, t.KT_BG_BASE_1DEPTH_COLOR, t.KT_BG_TAB_SELECTED_COLOR,
             t.KT_BORDER_TAB_TOP_COLOR, t.KT_BORDER_TAB_BOTTOM_COLOR, t.KT_BORDER_TAB_LEFT_COLOR,
             t.KT_BG_TAB_POPUP_NORMAL_COLOR, t.KT_BORDER_TAB_POPUP_TOP_NORMAL_COLOR,
             t.KT_BORDER_TAB_POPUP_BOTTOM_NORMAL_COLOR, t.KT_BORDER_TAB_POPUP_BOTTOM_NORMAL_COLOR,
             t.KT_BG_TAB_POPUP_SELECTED_COLOR, t.KT_BORDER_TAB_POPUP_TOP_SELECTED_COLOR,
             t.KT_BORDER_TAB_POPUP_BOTTOM_SELECTED_COLOR, t.KT_BORDER_TAB_POPUP_LEFT_SELECTED_COLOR,
             t.KT_BORDER_TOP_POPUP_COLOR, t.KT_BORDER_BOTTOM_POPUP_COLOR, t.KT_BORDER_BASE_NORMAL_COLOR);
}

QString dialogBlock(const ColorAndStyleSheet& t)
{
    return QStringLiteral("QDialog {background-color: %1; border: 1px solid %2;}"
                          "QDialogButtonBox {dialogbuttonbox-buttons-have-icons: 0;}"
                          "QDialogButtonBox QWidget {icon-size: 16px;}")
        .arg(t.KT_BG_BASE_2DEPTH_COLOR, t.KT_BORDER_BASE_NORMAL_COLOR);
}

QString menuBlock(const ColorAndStyleSheet& t)
{
    return QStringLiteral("QMenuBar {background: transparent; spacing: 0px; font: %1; color: %2;}"
                          "QMenuBar::item {background: transparent; padding-left: 20px; padding-right: 0px; "
                          "padding-top: 0px;}"
                          "QMenuBar::item:selected {background: transparent; color: %3;}"
                          "QMenu {background: %4; font: %1; color: %2;}"
                          "QMenu::item {padding: 2px 25px 2px 20px; height: 25px;}"
                          "QMenu::item:selected {background: black; color: %3;}"
                          "QMenu::item:disabled {background: %4; color: %5;}"
                          "QMenu::separator {height: 2px; background-image: url(%6); background-repeat: repeat-x; "
                          "border: none; margin-left: 10px; margin-right: 5px;}"
                          "QMenu::indicator {width: 20px; height: 20px;}")
        .arg(t.KT_FONT_MENU_NORMAL_SIZE, t.KT_FONT_TITLE_NORMAL_COLOR, t.KT_FONT_MENU_SELECTED_COLOR,
             t.KT_BG_POPUP_3DEPTH_COLOR, t.KT_FONT_LIST_DISABLED_COLOR, t.KT_LINE_BASE_IMG_PATH);
}

QString pushButtonBlock(const ColorAndStyleSheet& t)
{
    return QStringLiteral(
               "QPushButton {border-image: " KT_RES "Popup/pop_txtbtn1_bg_none.png) 5; border-width: 5px; "
               "font: %1; color: %2;}"
               "QPushButton:hover {border-image: " KT_RES "Popup/pop_txtbtn1_bg_over.png) 5;}"
               "QPushButton:pressed {border-image: " KT_RES "Popup/pop_txtbtn1_bg_press.png) 5;}"
               "QPushButton#InitBtn {width: 200px;}"
               "QFrame#frame_Outter QPushButton {border-image: " KT_RES "Popup/pop_txtbtn2_bg_none.png) 5;}"
               "QFrame#frame_Outter QPushButton:hover {border-image: " KT_RES "Popup/pop_txtbtn2_bg_over.png) 5;}"
               "QFrame#frame_Outter QPushButton:pressed {border-image: " KT_RES "Popup/pop_txtbtn2_bg_press.png) 5;}")
        .arg(t.KT_FONT_BASE_STRENGTH_SIZE, t.KT_FONT_BUTTON_NORMAL_COLOR);
}

QString toolButtonBlock()
{
    return QStringLiteral("QToolButton {border: 0px;}"
                          "QToolButton[popupMode=\"0\"]::menu-indicator {image: url(null);}"
                          "QToolButton[popupMode=\"2\"]::menu-indicator {image: url(null);}");
}

QString labelBlock(const ColorAndStyleSheet& t)
{
    return QStringLiteral("QLabel {font: %1; color: %2;}"
                          "QLabel:disabled {color: %3;}"
                          "QFrame QLabel {background: transparent; color: %2; border: 0px;}"
                          "QFrame#frame_Outter QLabel {background: transparent; color: %4; border: 0px;}")
        .arg(t.KT_FONT_BASE_NORMAL_SIZE, t.KT_FONT_LIST_NORMAL_COLOR, t.KT_FONT_LIST_READONLY_COLOR,
             t.KT_FONT_DOCK_OVER_COLOR);
}

QString lineEditBlock(const ColorAndStyleSheet& t)
{
    return QStringLiteral("QLineEdit {background: %1; font: %2; color: %3; border: 1px solid; border-left-color: %4; "
                          "border-top-color: %4; border-right-color: %5; border-bottom-color: %5;}"
                          "QLineEdit[readOnly=\"true\"] {background: %6; border: none; border-color: none; color: %7;}")
        .arg(t.KT_BG_INPUTBOX_NORMAL_COLOR, t.KT_FONT_BASE_NORMAL_SIZE, t.KT_FONT_LIST_NORMAL_COLOR,
             t.KT_BORDER_TOP_1DEPTH_COLOR, t.KT_BORDER_BOTTOM_1DEPTH_COLOR, t.KT_BG_INPUTBOX_FABRICNAME_COLOR,
             t.KT_FONT_LIST_READONLY_COLOR);
}

QString comboBoxBlock(const ColorAndStyleSheet& t)
{
    return QStringLiteral("QComboBox {background: %1; font: %2; color: %3; min-height: 17px; border: 1px solid; "
                          "border-left-color: %4; border-top-color: %4; border-right-color: %5; "
                          "border-bottom-color: %5;}"
                          "QComboBox::down-arrow {image: " KT_RES "Common/btn_dropbox_none.png);}"
                          "QComboBox::down-arrow:hover {image: " KT_RES "Common/btn_dropbox_over.png);}"
                          "QComboBox::drop-down {subcontrol-origin: padding; subcontrol-position: top right; "
                          "width: 15px; border-left: 1px solid darkgray; padding-top: 1px;}")
        .arg(t.KT_BG_INPUTBOX_NORMAL_COLOR, t.KT_FONT_BASE_NORMAL_SIZE, t.KT_FONT_LIST_NORMAL_COLOR,
             t.KT_BORDER_TOP_1DEPTH_COLOR, t.KT_BORDER_BOTTOM_1DEPTH_COLOR);
}

QString radioButtonBlock(const ColorAndStyleSheet& t)
{
    return QStringLiteral(
               "QRadioButton {spacing: 5px;}"
               "QRadioButton::indicator {}"
               "QRadioButton::indicator::unchecked {image: " KT_RES "Common/btn_radio_off.png);}"
               "QRadioButton::indicator::checked {image: " KT_RES "Common/btn_radio_on.png);}"
               "QRadioButton:disabled {color: %1;}"
               "QRadioButton::indicator::unchecked:disabled {image: " KT_RES "Common/btn_radio_deact_off.png);}"
               "QRadioButton::indicator::checked:disabled {image: " KT_RES "Common/btn_radio_deact_on.png);}")
        .arg(t.KT_FONT_LIST_READONLY_COLOR);
}

QString spinBoxBlock(const ColorAndStyleSheet& t)
{
    struct Rule
    {
        const char* part;
        const char* declarations;
    };
    static const Rule rules[] = {
        { "",
          "background: %1; font: %2; color: %3; border: 1px solid; border-left-color: %4; border-top-color: %4; "
          "border-right-color: %5; border-bottom-color: %5; min-height: 20px;" },
        { ":disabled", "background: %1; color: %6;" },
        { "::up-button",
          "subcontrol-origin: border; subcontrol-position: top right; width: 11px; "
          "border-image: " KT_RES "Common/btn_spin_plus_bg_none.png) 1; border-width: 1px;" },
        { "::up-button:pressed", "border-image: " KT_RES "Common/btn_spin_plus_bg_on.png) 1;" },
        { "::up-button:disabled", "border-image: " KT_RES "Common/btn_spin_plus_bg_disable.png) 1;" },
        { "::up-arrow", "width: 7px; height: 7px; image: " KT_RES "Common/btn_spin_plus_none.png);" },
        { "::up-arrow:hover", "image: " KT_RES "Common/btn_spin_plus_over.png);" },
        { "::up-arrow:disabled", "image: " KT_RES "Common/btn_spin_plus_none.png);" },
        { "::down-button",
          "subcontrol-origin: border; subcontrol-position: bottom right; width: 11px; "
          "border-image: " KT_RES "Common/btn_spin_minus_bg_none.png) 1; border-width: 1px;" },
        { "::down-button:pressed", "border-image: " KT_RES "Common/btn_spin_minus_bg_on.png) 1;" },
        { "::down-button:disabled", "border-image: " KT_RES "Common/btn_spin_minus_bg_disable.png) 1;" },
        { "::down-arrow", "width: 7px; height: 7px; image: " KT_RES "Common/btn_spin_minus_none.png);" },
        { "::down-arrow:hover", "image: " KT_RES "Common/btn_spin_minus_over.png);" },
        { "::down-arrow:disabled", "image: " KT_RES "Common/btn_spin_minus_none.png);" },
    };
    QString text;
    for (const Rule& rule : rules)
        text += QStringLiteral("QSpinBox%1, QDoubleSpinBox%1 {%2}")
                    .arg(QLatin1String(rule.part), QLatin1String(rule.declarations));
    return text.arg(t.KT_BG_INPUTBOX_NORMAL_COLOR, t.KT_FONT_BASE_NORMAL_SIZE, t.KT_FONT_LIST_NORMAL_COLOR,
                    t.KT_BORDER_TOP_1DEPTH_COLOR, t.KT_BORDER_BOTTOM_1DEPTH_COLOR, t.KT_FONT_LIST_READONLY_COLOR);
}

QString scrollBarBlock()
{
    QString text = QStringLiteral(
        "QScrollBar:horizontal {border-image: " KT_RES "Common/scroll_img_bg_horizontal_back.png) 1; "
        "border: 1px transparent; height: 12px; margin: -3px 12px -3px 12px;}"
        "QScrollBar:vertical {border-image: " KT_RES "Common/scroll_img_bg_vertical_back.png) 1; "
        "border: 1px transparent; width: 12px; margin: 12px -3px 12px -3px;}"
        "QScrollBar::handle:horizontal {border-image: " KT_RES "Common/scroll_img_bg_horizontal_none.png) 2; "
        "border: 2px inset transparent; min-width: 10px; image: " KT_RES
        "Common/scroll_img_handle_horizontal_none.png);}"
        "QScrollBar::handle:vertical {border-image: " KT_RES "Common/scroll_img_bg_vertical_none.png) 2; "
        "border: 2px inset transparent; min-height: 10px; image: " KT_RES "Common/scroll_img_handle_none.png);}"
        "QScrollBar::handle:horizontal:hover {border-image: " KT_RES "Common/scroll_img_bg_horizontal_over.png) 2; "
        "image: " KT_RES "Common/scroll_img_handle_horizontal_over.png);}"
        "QScrollBar::handle:vertical:hover {border-image: " KT_RES "Common/scroll_img_bg_vertical_over.png) 2; "
        "image: " KT_RES "Common/scroll_img_handle_over.png);}");
    struct Line
    {
        const char* selector;
        const char* position;
    };
    static const Line lines[] = { { "QScrollBar::add-line:horizontal", "right" },
                                  { "QScrollBar::add-line:vertical", "bottom" },
                                  { "QScrollBar::sub-line:horizontal", "left" },
                                  { "QScrollBar::sub-line:vertical", "top" } };
    for (const Line& line : lines)
        text += QStringLiteral("%1 {border-image: " KT_RES "Common/scroll_img_bg_o_none.png) 2; "
                               "border: 2px inset transparent; width: 10px; height: 10px; subcontrol-position: %2; "
                               "subcontrol-origin: margin;}")
                    .arg(QLatin1String(line.selector), QLatin1String(line.position));
    for (const Line& line : lines)
        text += QStringLiteral("%1:hover {border-image: " KT_RES "Common/scroll_img_bg_o_over.png) 2; "
                               "subcontrol-position: %2; subcontrol-origin: margin;}")
                    .arg(QLatin1String(line.selector), QLatin1String(line.position));
    struct Arrow
    {
        const char* selector;
        const char* direction;
    };
    static const Arrow arrows[] = { { "QScrollBar::left-arrow:horizontal", "left" },
                                    { "QScrollBar::up-arrow:vertical", "up" },
                                    { "QScrollBar::right-arrow:horizontal", "right" },
                                    { "QScrollBar::down-arrow:vertical", "down" } };
    for (const Arrow& arrow : arrows)
        text += QStringLiteral("%1 {image: " KT_RES "Common/scroll_img_%2_none.png);}"
                               "%1:hover {image: " KT_RES "Common/scroll_img_%2_over.png);}")
                    .arg(QLatin1String(arrow.selector), QLatin1String(arrow.direction));
    text += QStringLiteral("QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal {background: none;}"
                           "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {background: none;}");
    return text;
}

QString sliderBlock()
{
    return QStringLiteral(
        "QSlider::groove:horizontal {height: 4px; background: transparent;}"
        "QSlider::handle:horizontal {margin: -5px 0; image: " KT_RES "Common/img_control_horizontal_point.png);}"
        "QSlider::add-page:horizontal {border-image: " KT_RES "Common/img_control_horizontal_bar_bg.png) 1; "
        "border-width: 1px;}"
        "QSlider::sub-page:horizontal {border-image: " KT_RES "Common/img_control_horizontal_bar.png) 1; "
        "border-width: 1px;}"
        "QSlider::groove:vertical {width: 4px; background: transparent;}"
        "QSlider::handle:vertical {margin: 0px -5px; image: " KT_RES "Common/img_control_vertical_point.png);}"
        "QSlider::add-page:vertical {border-image: " KT_RES "Common/img_control_vertical_bar_bg.png) 1; "
        "border-width: 1px;}"
        "QSlider::sub-page:vertical {border-image: " KT_RES "Common/img_control_vertical_bar.png) 1; "
        "border-width: 1px;}");
}

QString checkBoxBlock(const ColorAndStyleSheet& t)
{
    return QStringLiteral(
               "QCheckBox::indicator:checked {image: " KT_RES "Common/btn_checkbox_on.png);}"
               "QCheckBox::indicator:unchecked {image: " KT_RES "Common/btn_checkbox_off.png);}"
               "QCheckBox::indicator:checked:disabled {image: " KT_RES "Common/btn_checkbox_on_deactivate.png);}"
               "QCheckBox::indicator:disabled:unchecked {image: " KT_RES "Common/btn_checkbox_off_deactivate.png);}"
               "QCheckBox:disabled {color: %1;}")
        .arg(t.KT_FONT_LIST_READONLY_COLOR);
}

QString treeViewBlock(const ColorAndStyleSheet& t)
{
    return QStringLiteral(
               "QTreeView {background: %1; border: none; font: %2; color: %3;}"
               "QTreeView::branch {background-color: transparent;}"
               "QTreeView::branch:has-siblings:!adjoins-item {image: " KT_RES "Property/obj_img_tree_line.png); "
               "padding-right: 1px;}"
               "QTreeView::branch:has-siblings:adjoins-item {image: " KT_RES "Property/obj_img_tree_more.png); "
               "padding-left: 5px;}"
               "QTreeView::branch:!has-children:!has-siblings:adjoins-item {image: " KT_RES
               "Property/obj_img_tree_end.png); padding-left: 5px;}"
               "QTreeView::branch:closed:has-children:has-siblings {image: " KT_RES
               "Property/obj_img_tree_close2.png); padding-left: 0px;}"
               "QTreeView::branch:has-children:!has-siblings:closed {image: " KT_RES
               "Property/obj_img_tree_close.png);}"
               "QTreeView::branch:open:has-children:has-siblings {image: " KT_RES "Property/obj_img_tree_open.png); "
               "padding-left: 0px;}"
               "QTreeView::branch:open:has-children:!has-siblings {image: " KT_RES "Property/obj_img_tree_open.png);}"
               "QTreeView::item:hover, QTreeView::item:selected, QTreeView::branch:hover, QTreeView::branch:selected "
               "{background-color: %4; color: %5;}")
        .arg(t.KT_BG_BASE_1DEPTH_COLOR, t.KT_FONT_BASE_NORMAL_SIZE, t.KT_FONT_LIST_NORMAL_COLOR,
             t.KT_HIGHLIGHT_TREE_LIST_COLOR, t.KT_FONT_LIST_SELECTED_COLOR);
}

// One selector naming every button of the list, each with the same state suffix.
QString buttonSelector(const QStringList& names, const QString& prefix, const QString& state)
{
    QStringList parts;
    for (const QString& name : names)
        parts << prefix + name + state;
    return parts.join(QStringLiteral(", "));
}

QString fileButtonBlock(const ColorAndStyleSheet& t)
{
    const QStringList names
        = { QStringLiteral("btnOpen"), QStringLiteral("btnSave"), QStringLiteral("step2_A_openFile") };
    const QString prefix = QStringLiteral("QPushButton#");
    return buttonSelector(names, prefix, {})
        + QStringLiteral(" {border-image: " KT_RES "Property/property_txtbtn_bg_none.png) 2; border-width: 2px; "
                         "font: %1; color: %2;}")
              .arg(t.KT_FONT_BASE_NORMAL_SIZE, t.KT_FONT_SMALLBUTTON_NORMAL_COLOR)
        + buttonSelector(names, prefix, QStringLiteral(":hover"))
        + QStringLiteral(" {border-image: " KT_RES "Property/property_txtbtn_bg_over.png) 2;}")
        + buttonSelector(names, prefix, QStringLiteral(":pressed"))
        + QStringLiteral(" {border-image: " KT_RES "Property/property_txtbtn_bg_press.png) 2;}");
}

QString listButtonBlock(const ColorAndStyleSheet& t)
{
    const QStringList names
        = { QStringLiteral("addButton"),   QStringLiteral("delButton"), QStringLiteral("openButton2"),
            QStringLiteral("saveButton2"), QStringLiteral("fitButton"), QStringLiteral("copyButton"),
            QStringLiteral("assignButton") };
    const QString prefix = QStringLiteral("QPushButton#");
    QString text = buttonSelector(names, prefix, {})
        + QStringLiteral(" {border-image: " KT_RES "Property/obj_txtbtn_bg_none.png) 2; border-width: 2px; "
                         "font: %1; color: %2;}")
              .arg(t.KT_FONT_BASE_NORMAL_SIZE, t.KT_FONT_SMALLBUTTON_NORMAL_COLOR)
        + buttonSelector(names, prefix, QStringLiteral(":hover"))
        + QStringLiteral(" {border-image: " KT_RES "Property/obj_txtbtn_bg_over.png) 2;}")
        + buttonSelector(names, prefix, QStringLiteral(":pressed"))
        + QStringLiteral(" {border-image: " KT_RES "Property/obj_txtbtn_bg_press.png) 2;}");
    for (const char* name : { "addButton", "copyButton", "assignButton" })
        text += QStringLiteral("QPushButton#%1:disabled {border-image: " KT_RES "Property/obj_txtbtn_bg_deact.png) 2; "
                               "color: %2;}")
                    .arg(QLatin1String(name), t.KT_FONT_LIST_DISABLED_COLOR);
    return text;
}

QString libraryButtonBlock()
{
    struct Button
    {
        const char* name;
        const char* normal;
        const char* hover;
        const char* pressed;
    };
    static const Button buttons[] = {
        { "FinderButtonRefresh", "Library/library_btn_refresh_none.png", "Library/library_btn_refresh_over.png",
          "Library/library_btn_refresh_on.png" },
        { "FinderButtonViewList", "Library/library_btn_viewlist_none.png", "Library/library_btn_viewlist_over.png",
          "Library/library_btn_viewlist_on.png" },
        { "FinderButtonViewIcon", "Library/library_btn_viewthumb_none.png", "Library/library_btn_viewthumb_over.png",
          "Library/library_btn_viewthumb_on.png" },
        { "LibraryMarketPlaceButton", "Library/library_btn_market_none.png", "Library/library_btn_market_over.png",
          "Library/library_btn_market_press.png" },
        { "LibraryMyItemsButton", "Library/library_btn_myitems_none.png", "Library/library_btn_myitems_over.png",
          "Library/library_btn_myitems_press.png" },
        { "FinderButtonAdd", "Property/property_btn_add_none.png", "Property/property_btn_add_over.png",
          "Property/property_btn_add_on.png" },
        { "FinderButtonRename", "Property/property_btn_rename_none.png", "Property/property_btn_rename_over.png",
          "Property/property_btn_rename_on.png" },
        { "FinderButtonDelete", "Property/property_btn_del_none.png", "Property/property_btn_del_over.png",
          "Property/property_btn_del_on.png" },
        { "FinderButtonReset", "Property/property_btn_reset_none.png", "Property/property_btn_reset_over.png",
          "Property/property_btn_reset_on.png" },
        { "FinderButtonRelocate", "Property/property_btn_relocate_none.png", "Property/property_btn_relocate_over.png",
          "Property/property_btn_relocate_on.png" },
    };
    const QStringList allNames = { QStringLiteral("FinderButtonRefresh"),      QStringLiteral("FinderButtonAdd"),
                                   QStringLiteral("FinderButtonRename"),       QStringLiteral("FinderButtonDelete"),
                                   QStringLiteral("FinderButtonReset"),        QStringLiteral("FinderButtonRelocate"),
                                   QStringLiteral("FinderButtonViewList"),     QStringLiteral("FinderButtonViewIcon"),
                                   QStringLiteral("LibraryMarketPlaceButton"), QStringLiteral("LibraryMyItemsButton") };
    QString text = buttonSelector(allNames, QStringLiteral("QPushButton#"), {})
        + QStringLiteral(" {border: none; border-image: none; background-repeat: none; "
                         "background-position: top left;}");
    for (const Button& button : buttons)
        text += QStringLiteral("QPushButton#%1 {background-image: " KT_RES "%2);}"
                               "QPushButton#%1:hover {background-image: " KT_RES "%3);}"
                               "QPushButton#%1:pressed {background-image: " KT_RES "%4);}")
                    .arg(QLatin1String(button.name), QLatin1String(button.normal), QLatin1String(button.hover),
                         QLatin1String(button.pressed));
    return text;
}

QString animationToolBarBlock(const ColorAndStyleSheet& t)
{
    return QStringLiteral(
               "QToolBar#m_pRightTool {border-image: " KT_RES
               "Animation/ani_img_titlebar_bg.png) 2; border-width: 2px;}"
               "QToolBar#m_pLeftTool {border-image: " KT_RES "Animation/ani_img_titlebar_bg.png) 2; border-width: 2px;}"
               "QToolBar#m_pRightTool::separator {image: " KT_RES "Animation/ani_img_separate.png); "
               "margin-left: 20px; margin-right: 20px;}"
               "QToolBar#m_pRightTool QWidget {background: transparent;}"
               "QToolBar#m_pRightTool QToolButton {border-image: none; background-color: transparent; "
               "margin-top: 2px; margin-bottom: 2px;}"
               "QToolBar#m_pRightTool QToolButton[popupMode=\"2\"]::menu-indicator {image: url(null);}"
               "QToolBar#m_pRightTool QComboBox {background: %1; color: %2; min-width: 65px; "
               "padding: 1px 0px 0px 5px; margin-left: 10px; margin-right: 18px;}"
               "QToolBar#m_pRightTool QDoubleSpinBox {background: %1; color: %2; min-width: 60px; min-height: 18px;}"
               "QToolBar#m_pRightTool QLabel {color: %2; border: 0px;}"
               "QToolBar#m_pRightTool QLabel#zoomIn, QToolBar#m_pRightTool QLabel#zoomOut "
               "{margin-left: 10px; margin-right: 10px;}"
               "QToolBar#m_pLeftTool QLabel {font: %3; color: %4; padding-top: 15px; padding-left: 22px;}")
        .arg(t.KT_BG_INPUTBOX_NORMAL_COLOR, t.KT_FONT_LIST_NORMAL_COLOR, t.KT_FONT_TITLE_STRENGTH_SIZE,
             t.KT_FONT_TITLE_NORMAL_COLOR);
}

QString titleBarBlock(const ColorAndStyleSheet& t)
{
    QString text = QStringLiteral(
                       "QFrame#TitleBarFrame {border-image: " KT_RES "TitleBar/titlebar_img_bg.png) 5; "
                       "border-width: 5px;}"
                       "QFrame#TitleBarFrame QWidget {icon-size: 20px;}"
                       "QFrame#TitleBarFrame QLabel {background-clip: margin; background-origin: content; "
                       "margin: 0px 0px 0px 0px;}"
                       "QFrame#TitleBarFrame QLabel#VersionLabel {margin: 0px 13px 0px 0px; font: %1; color: %2;}"
                       "QFrame#TitleBarFrame QLabel#VersionTitleLabel {margin: 0px 0px 0px 13px; font: %3; color: %4;}"
                       "QFrame#TitleBarFrame QToolButton {background-clip: margin; background-origin: margin; "
                       "margin-top: 7px; padding: 0px; border: none;}")
                       .arg(t.KT_FONT_BASE_NORMAL_SIZE, t.KT_FONT_LIST_NORMAL_COLOR, t.KT_FONT_BASE_STRENGTH_SIZE,
                            t.KT_FONT_LIST_DISABLED_COLOR);
    struct Button
    {
        const char* name;
        const char* image;
        const char* extra;
    };
    static const Button buttons[] = {
        { "SaveButton", "TitleBar/titlebar_btn_save", "padding-left: 10px;" },
        { "OpenButton", "TitleBar/titlebar_btn_open", "" },
        { "UndoButton", "TitleBar/titlebar_btn_undo", "" },
        { "RedoButton", "TitleBar/titlebar_btn_redo", "" },
        { "MinButton", "TitleBar/titlebar_btn_win_small", "background-position: bottom;" },
        { "CloseButton", "TitleBar/titlebar_btn_win_close", "background-position: bottom;" },
        { "NoticeButton", "TitleBar/titlebar_btn_notice",
          "padding-left: 10px; padding-right: 10px; width: 17px; height: 17px; background-position: bottom;" },
        { "FeedBackButton", "TitleBar/titlebar_btn_support",
          "padding-right: 5px; width: 16px; height: 16px; background-position: bottom;" },
        { "MyPageButton", "TitleBar/titlebar_btn_mypage",
          "padding-left: -5px; padding-right: 10px; width: 15px; height: 16px; background-position: bottom;" },
        { "StoreButton", "TitleBar/titlebar_btn_store",
          "padding-left: 10px; padding-right: 10px; width: 20px; height: 16px; background-position: bottom;" },
    };
    for (const Button& button : buttons) {
        const QString selector = QStringLiteral("QFrame#TitleBarFrame QToolButton#") + QLatin1String(button.name);
        text += QStringLiteral("%1 {background-image: " KT_RES "%2_none.png); background-repeat: none; %3}"
                               "%1:hover {background-image: " KT_RES "%2_over.png);}")
                    .arg(selector, QLatin1String(button.image), QLatin1String(button.extra));
        if (qstrcmp(button.name, "StoreButton") == 0)
            text += selector
                + QStringLiteral(":pressed {background-image: " KT_RES "TitleBar/titlebar_btn_store_press.png);}");
    }
    return text;
}

QString viewLayoutButtonBlock()
{
    struct Button
    {
        const char* name;
        const char* width;
        const char* height;
        const char* normal;
        const char* hover;
    };
    static const Button buttons[] = {
        { "m_pAllViewButton", "20px", "16px", "TitleBar/titlebar_view_normal_off.png",
          "TitleBar/titlebar_view_normal_on.png" },
        { "m_p3DViewButton", "20px", "16px", "TitleBar/titlebar_view_3D_off.png", "TitleBar/titlebar_view_3D_on.png" },
        { "m_p2DViewButton", "20px", "16px", "TitleBar/titlebar_view_2D_off.png", "TitleBar/titlebar_view_2D_on.png" },
        { "m_pDefaultLayoutButton", "21px", "18px", "TitleBar/titlebar_view_reset_none.png",
          "TitleBar/titlebar_view_reset_over.png" },
    };
    QString text;
    for (const Button& button : buttons)
        text += QStringLiteral("QToolButton#%1 {padding-left: 0px; padding-right: 0px; background-repeat: none; "
                               "width: %2; height: %3; background-image: " KT_RES "%4); background-position: bottom;}"
                               "QToolButton#%1:hover {background-image: " KT_RES "%5);}")
                    .arg(QLatin1String(button.name), QLatin1String(button.width), QLatin1String(button.height),
                         QLatin1String(button.normal), QLatin1String(button.hover));
    text += QStringLiteral("QToolButton#m_pDefaultLayoutButton:pressed {background-image: " KT_RES
                           "TitleBar/titlebar_view_reset_press.png);}");
    return text;
}

QString listViewBlock(const ColorAndStyleSheet& t)
{
    return QStringLiteral("QListView {background: transparent; border: none; font: %1; color: %2;}"
                          "QListView::item {background: %3; color: %2;}"
                          "QListView::item:hover {background: %3; color: %4;}"
                          "QListView::item:selected {background: %3; color: %4;}")
        .arg(t.KT_FONT_BASE_NORMAL_SIZE, t.KT_FONT_LIST_NORMAL_COLOR, t.KT_BG_POPUP_3DEPTH_COLOR,
             t.KT_FONT_LIST_SELECTED_COLOR);
}

} // namespace

QString InitializeApplication::StyleSheetText(const ColorAndStyleSheet& t)
{
    return mainWindowBlock(t) + outerGroupBoxBlock(t) + tabBlock(t) + dialogBlock(t) + menuBlock(t) + pushButtonBlock(t)
        + toolButtonBlock() + labelBlock(t) + lineEditBlock(t) + comboBoxBlock(t) + radioButtonBlock(t)
        + spinBoxBlock(t) + QStringLiteral("QSizeGrip {background: transparent;}") + scrollBarBlock() + sliderBlock()
        + checkBoxBlock(t) + treeViewBlock(t) + fileButtonBlock(t) + listButtonBlock(t) + libraryButtonBlock()
        + animationToolBarBlock(t) + titleBarBlock(t) + viewLayoutButtonBlock() + listViewBlock(t);
}

void InitializeApplication::BuildStyleSheet()
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        app->setStyleSheet(StyleSheetText(g_colorAndStyleSheet));
}

} // namespace Tessaly
