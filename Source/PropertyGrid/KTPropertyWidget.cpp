#include "PropertyGrid/KTPropertyWidget.h"

#include "Common/ColorAndStyleSheet.h"

namespace Tessaly {

KTPropertyWidget::KTPropertyWidget(QWidget* parent)
    : QWidget(parent)
{
}

KTPropertyWidget::~KTPropertyWidget() = default;

QString KTPropertyWidget::FocusedBoxStyle(const QString& selector, const QString& colour)
{
    const QString body = QStringLiteral("background-color: %1;border-left-color: %2; border-top-color: %2; "
                                        "border-right-color: %3; border-bottom-color: %3;")
                             .arg(g_colorAndStyleSheet.KT_BG_INPUTBOX_NORMAL_COLOR,
                                  g_colorAndStyleSheet.KT_BORDER_TOP_1DEPTH_COLOR,
                                  g_colorAndStyleSheet.KT_BORDER_BOTTOM_1DEPTH_COLOR);
    const QString withColour = colour.isEmpty() ? body : body + QStringLiteral(" color: %1;").arg(colour);
    return selector.isEmpty() ? withColour : selector + QStringLiteral(" {") + withColour + QStringLiteral("}");
}

QString KTPropertyWidget::IdleBoxStyle(const QString& selector, const QString& colour)
{
    if (colour.isEmpty())
        return selector + QStringLiteral("{background-color: transparent; border-color: transparent;}");
    return selector + QStringLiteral("{background-color: transparent; border-color: transparent; color: %1;}").arg(colour);
}

QString KTPropertyWidget::FindTextColour(const QString& styleSheet)
{
    const QString key = QStringLiteral(" color:");
    const int at = styleSheet.indexOf(key);
    if (at < 0)
        return QString();
    const int start = at + key.size();
    const int end = styleSheet.indexOf(QLatin1Char(';'), start);
    return (end < 0 ? styleSheet.mid(start) : styleSheet.mid(start, end - start)).trimmed();
}

QString KTPropertyWidget::SliderStyle(bool active)
{
    const QString suffix = active ? QString() : QStringLiteral("_2");
    return QStringLiteral("QSlider::sub-page:horizontal {border-image: url(:/Tessalyne/Resources/Common/"
                          "img_control_horizontal_bar%1.png) 1; border-width: 1px;}QSlider::sub-page:vertical "
                          "{border-image: url(:/Tessalyne/Resources/Common/img_control_vertical_bar%1.png) 1; "
                          "border-width: 1px;}")
        .arg(suffix);
}

} // namespace Tessaly
