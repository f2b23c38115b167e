#include "Common/ColorAndStyleSheet.h"

#include <QDomDocument>
#include <QFile>

#include <cmath>

namespace Tessaly {

ColorAndStyleSheet g_colorAndStyleSheet;

namespace {

const char* const kGradientSelected
    = "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #636366, stop: 0.49 #4A4A4C, "
      "stop: 0.50 #4A4A4C, stop: 1 #454547)";
const char* const kGradientLeftBorder = "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #7C7C80, stop: 1 #454547)";
const char* const kGradientPopupTab = "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #2D2D2E, stop: 1 #323233)";

struct TextKey
{
    const char* name;
    QString ColorAndStyleSheet::*field;
    const char* defaultValue;
};

// The text keys of the theme file in the order of the record.
#define KT_TEXT_KEY(key, value)                                                                                        \
    {                                                                                                                  \
#key, &ColorAndStyleSheet::key, value                                                                          \
    }
const TextKey kTextKeys[] = {
    KT_TEXT_KEY(KT_LINE_BASE_IMG_PATH, ":Tessalyne/Resources/Common/img_line.png"),
    KT_TEXT_KEY(KT_FONT_BASE_NORMAL_SIZE, "11px"),
    KT_TEXT_KEY(KT_FONT_BASE_STRENGTH_SIZE, "11px"),
    KT_TEXT_KEY(KT_FONT_MENU_NORMAL_SIZE, "13px"),
    KT_TEXT_KEY(KT_FONT_TITLE_STRENGTH_SIZE, "14px"),
    KT_TEXT_KEY(KT_MARGIN_SUBITEM_LEFT_SIZE, "5"),
    KT_TEXT_KEY(KT_MARGIN_SUBITEM_RIGHT_SIZE, "5"),
    KT_TEXT_KEY(KT_FONT_TITLE_NORMAL_COLOR, "#FFFFFF"),
    KT_TEXT_KEY(KT_FONT_TAB_NORMAL_COLOR, "#727275"),
    KT_TEXT_KEY(KT_FONT_LIST_NORMAL_COLOR, "#AFAFB2"),
    KT_TEXT_KEY(KT_FONT_LIST_DISABLED_COLOR, "#6F6F73"),
    KT_TEXT_KEY(KT_FONT_LIST_SELECTED_COLOR, "#FFFFFF"),
    KT_TEXT_KEY(KT_FONT_LIST_READONLY_COLOR, "#6F6F73"),
    KT_TEXT_KEY(KT_FONT_BUTTON_NORMAL_COLOR, "#D4D4D9"),
    KT_TEXT_KEY(KT_FONT_SMALLBUTTON_NORMAL_COLOR, "#D4D4D9"),
    KT_TEXT_KEY(KT_FONT_MENU_SELECTED_COLOR, "#40BFFF"),
    KT_TEXT_KEY(KT_FONT_INPUTBOX_ERROR_COLOR, "#FB4747"),
    KT_TEXT_KEY(KT_FONT_DOCK_OVER_COLOR, "#FFFFFF"),
    KT_TEXT_KEY(KT_BG_BASE_1DEPTH_COLOR, "#454547"),
    KT_TEXT_KEY(KT_BG_BASE_2DEPTH_COLOR, "#454547"),
    KT_TEXT_KEY(KT_BG_BASE_3DEPTH_COLOR, "#59595C"),
    KT_TEXT_KEY(KT_BG_BASE_4DEPTH_COLOR, "#313133"),
    KT_TEXT_KEY(KT_BG_POPUP_3DEPTH_COLOR, "#39393B"),
    KT_TEXT_KEY(KT_BG_TOOLBAR_NORMAL_COLOR, "#454547"),
    KT_TEXT_KEY(KT_BG_INPUTBOX_NORMAL_COLOR, "#313133"),
    KT_TEXT_KEY(KT_BG_INPUTBOX_FABRICNAME_COLOR, "#313133"),
    KT_TEXT_KEY(KT_BORDER_TOOLBAR_TOP_1DEPTH_COLOR, "#525254"),
    KT_TEXT_KEY(KT_BORDER_TOOLBAR_BOTTOM_1DEPTH_COLOR, "#313133"),
    KT_TEXT_KEY(KT_BORDER_BASE_NORMAL_COLOR, "#252526"),
    KT_TEXT_KEY(KT_BORDER_TOP_1DEPTH_COLOR, "#2D2D2E"),
    KT_TEXT_KEY(KT_BORDER_BOTTOM_1DEPTH_COLOR, "#575759"),
    KT_TEXT_KEY(KT_BORDER_TOP_POPUP_COLOR, "#2D2D2E"),
    KT_TEXT_KEY(KT_BORDER_BOTTOM_POPUP_COLOR, "#575759"),
    KT_TEXT_KEY(KT_BG_TAB_SELECTED_COLOR, kGradientSelected),
    KT_TEXT_KEY(KT_BORDER_TAB_TOP_COLOR, "#7C7C80"),
    KT_TEXT_KEY(KT_BORDER_TAB_BOTTOM_COLOR, "#454547"),
    KT_TEXT_KEY(KT_BORDER_TAB_LEFT_COLOR, kGradientLeftBorder),
    KT_TEXT_KEY(KT_BG_TAB_POPUP_NORMAL_COLOR, kGradientPopupTab),
    KT_TEXT_KEY(KT_BORDER_TAB_POPUP_TOP_NORMAL_COLOR, "#19191A"),
    KT_TEXT_KEY(KT_BORDER_TAB_POPUP_BOTTOM_NORMAL_COLOR, "#19191A"),
    KT_TEXT_KEY(KT_BG_TAB_POPUP_SELECTED_COLOR, kGradientSelected),
    KT_TEXT_KEY(KT_BORDER_TAB_POPUP_TOP_SELECTED_COLOR, "#7C7C80"),
    KT_TEXT_KEY(KT_BORDER_TAB_POPUP_BOTTOM_SELECTED_COLOR, "#454547"),
    KT_TEXT_KEY(KT_BORDER_TAB_POPUP_LEFT_SELECTED_COLOR, kGradientLeftBorder),
    KT_TEXT_KEY(KT_HIGHLIGHT_LIST_COLOR, "#2F2F30"),
    KT_TEXT_KEY(KT_HIGHLIGHT_TREE_LIST_COLOR, "#2F2F30"),
    KT_TEXT_KEY(KT_HIGHLIGHT_PROPERTY_COLOR, "#FFFFFF"),
    KT_TEXT_KEY(KT_HIGHLIGHT_THUMBNAIL_LIST_COLOR, "#2F2F30"),
    KT_TEXT_KEY(KT_HIGHLIGHT_GROUP_COLOR, "#40BFFF"),
    KT_TEXT_KEY(KT_HIGHLIGHT_GROUP_2DEPTH_COLOR, "#FFFFFF"),
    KT_TEXT_KEY(KT_VIDEO_CAPTURE_HIGHLIGHT_COLOR, "#FFFFFF"),
};
#undef KT_TEXT_KEY
static_assert(std::size(kTextKeys) == 51);

// A decimal integer; empty or anything else (a decimal point included) gives 0.
float integerValue(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? float(value) : 0.0f;
}

double numberValue(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

// Integer part of the number, low eight bits.
std::uint8_t byteValue(const QString& text)
{
    const double truncated = std::trunc(numberValue(text));
    if (std::fabs(truncated) >= 9.0e18)
        return 0;
    return std::uint8_t(static_cast<long long>(truncated) & 0xFF);
}

} // namespace

ColorAndStyleSheet::ColorAndStyleSheet()
{
    SetDefaults();
}

void ColorAndStyleSheet::SetDefaults()
{
    ToolButtonIconWidth = 28;
    ToolButtonIconHeight = 24;
    BaseIconWidth = 28;
    BaseIconHeight = 28;
    ToolButtonSpacingValue = QStringLiteral("4px");
    BaseIconSpacingValue = 1;
    for (const TextKey& key : kTextKeys)
        this->*key.field = QString::fromLatin1(key.defaultValue);
    KT_GRID_SLIDER_VALUE = 160;
    KT_CENTER_GRID_SLIDER_VALUE = 80;
}

bool ColorAndStyleSheet::LoadFromFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QDomDocument document;
    if (!document.setContent(&file, true))
        return false;
    file.close();

    const QDomElement root = document.documentElement();
    (void)root.attribute(QStringLiteral("Version")).toDouble(); // read and of no effect

    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        const QString name = element.tagName();
        if (name.isEmpty())
            continue;
        if (name == QLatin1String("ToolButtonIconSize")) {
            ToolButtonIconWidth = integerValue(element.attribute(QStringLiteral("Width")));
            ToolButtonIconHeight = integerValue(element.attribute(QStringLiteral("Height")));
        } else if (name == QLatin1String("BaseIconSize")) {
            BaseIconWidth = integerValue(element.attribute(QStringLiteral("Width")));
            BaseIconHeight = integerValue(element.attribute(QStringLiteral("Height")));
        } else if (name == QLatin1String("ToolButtonSpacingValue")) {
            ToolButtonSpacingValue = element.attribute(QStringLiteral("Value"));
        } else if (name == QLatin1String("BaseIconSpacingValue")) {
            BaseIconSpacingValue = float(numberValue(element.attribute(QStringLiteral("Value"))));
        } else if (name == QLatin1String("KT_GRID_SLIDER_VALUE")) {
            KT_GRID_SLIDER_VALUE = byteValue(element.attribute(QStringLiteral("Value")));
        } else if (name == QLatin1String("KT_CENTER_GRID_SLIDER_VALUE")) {
            KT_CENTER_GRID_SLIDER_VALUE = byteValue(element.attribute(QStringLiteral("Value")));
        } else if (name == QLatin1String("KT_LINE_BASE_IMG_PATH")) {
            KT_LINE_BASE_IMG_PATH = element.attribute(QStringLiteral("Path"));
        } else {
            for (const TextKey& key : kTextKeys) {
                if (name == QLatin1String(key.name)) {
                    this->*key.field = element.attribute(QStringLiteral("Value"));
                    break;
                }
            }
        }
    }
    return true;
}

} // namespace Tessaly
