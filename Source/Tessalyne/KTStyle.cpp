#include "Tessalyne/KTStyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include <memory>

namespace Tessaly {

namespace {

// Metrics outside our own tables follow the classic Windows style; it is created once and
// never drawn with.
QStyle* classicStyle()
{
    static std::unique_ptr<QStyle> style(QStyleFactory::create(QStringLiteral("Windows")));
    return style.get();
}

// The 8 x 7 menu tick, one character per pixel: a to e are the five shades of white.
QImage whiteTick()
{
    static const char* const rows[]
        = { "......aa", ".....ab.", "....ab..", "e..ac...", "cdbba...", "..cd....", "...a...." };
    static const int alphas[] = { 0x55, 0xAA, 0xBB, 0xFF, 0x33 };
    QImage image(8, 7, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 8; ++x) {
            const char c = rows[y][x];
            if (c >= 'a' && c <= 'e')
                image.setPixelColor(x, y, QColor(255, 255, 255, alphas[c - 'a']));
        }
    return image;
}

} // namespace

int ClassicPixelMetric(const QStyle* fallback, QStyle::PixelMetric metric, const QStyleOption* option,
                       const QWidget* widget)
{
    if (QStyle* classic = classicStyle())
        return classic->pixelMetric(metric, option, widget);
    return fallback->pixelMetric(metric, option, widget);
}

KTStyle::KTStyle()
    : QProxyStyle(QStringLiteral("Fusion"))
{ }

KTStyle::~KTStyle() = default;

void KTStyle::polish(QPalette& palette)
{
    palette = QPalette();
    struct Row
    {
        QPalette::ColorRole role;
        QRgb active, inactive, disabled;
    };
    static const Row rows[] = {
        { QPalette::Window, qRgb(36, 36, 36), qRgb(136, 136, 136), qRgb(36, 36, 36) },
        { QPalette::WindowText, qRgb(230, 230, 230), qRgb(230, 230, 230), qRgb(50, 50, 50) },
        { QPalette::Base, qRgb(45, 45, 45), qRgb(45, 45, 45), qRgb(45, 45, 45) },
        { QPalette::Text, qRgb(230, 230, 230), qRgb(230, 230, 230), qRgb(130, 130, 130) },
        { QPalette::AlternateBase, qRgb(65, 65, 65), qRgb(65, 65, 65), qRgb(65, 65, 65) },
        { QPalette::Highlight, qRgb(108, 172, 224), qRgb(108, 172, 224), qRgb(108, 172, 224) },
        { QPalette::Button, qRgb(55, 55, 55), qRgb(55, 55, 55), qRgb(55, 55, 55) },
        { QPalette::ButtonText, qRgb(153, 153, 153), qRgb(153, 153, 153), qRgb(153, 153, 153) },
        { QPalette::BrightText, qRgb(0, 230, 0), qRgb(0, 230, 0), qRgb(0, 230, 0) },
        { QPalette::Light, qRgb(180, 180, 180), qRgb(180, 180, 180), qRgb(180, 180, 180) },
        { QPalette::Midlight, qRgb(60, 60, 60), qRgb(60, 60, 60), qRgb(60, 60, 60) },
        { QPalette::Dark, qRgb(120, 120, 120), qRgb(120, 120, 120), qRgb(120, 120, 120) },
        { QPalette::Mid, qRgb(30, 30, 30), qRgb(30, 30, 30), qRgb(30, 30, 30) },
    };
    for (const Row& row : rows) {
        palette.setColor(QPalette::Active, row.role, QColor(row.active));
        palette.setColor(QPalette::Inactive, row.role, QColor(row.inactive));
        palette.setColor(QPalette::Disabled, row.role, QColor(row.disabled));
    }
}

void KTStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    const bool whiteMark = element == CE_MenuItem && item && item->checkType != QStyleOptionMenuItem::NotCheckable
        && item->icon.isNull() && (item->checked || (item->state & State_Sunken));
    if (!whiteMark) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The base draws the item without its mark; the mark is always white, selected or not.
    QStyleOptionMenuItem plain(*item);
    plain.checked = false;
    plain.state &= ~State_Sunken;
    QProxyStyle::drawControl(element, &plain, painter, widget);
    static const QImage tick = whiteTick();
    QRect checkArea(item->rect.left() + 7, item->rect.center().y() - 6, 13, 13);
    checkArea = visualRect(item->direction, item->rect, checkArea);
    painter->drawImage(checkArea.center() - QPoint(tick.width() / 2 - 1, tick.height() / 2 - 1), tick);
}

int KTStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ButtonDefaultIndicator:
        return 0;
    case PM_MenuBarItemSpacing:
        return 1;
    case PM_ToolBarIconSize:
        return 32;
    case PM_ButtonIconSize:
        return 16;
    default:
        return ClassicPixelMetric(baseStyle(), metric, option, widget);
    }
}

int KTStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                       QStyleHintReturn* returnData) const
{
    if (hint == SH_ToolButton_PopupDelay)
        return 500;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

KTMenuStyle::KTMenuStyle()
    : QProxyStyle(QStringLiteral("Fusion"))
{ }

KTMenuStyle::~KTMenuStyle() = default;

int KTMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_MenuPanelWidth:
        return 0;
    case PM_SmallIconSize:
        return 140;
    default:
        return ClassicPixelMetric(baseStyle(), metric, option, widget);
    }
}

} // namespace Tessaly
