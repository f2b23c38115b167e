#include "Tessalyne/KTStyle.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QStyleOptionMenuItem>

using namespace Tessaly;

TEST(KTStyleTest, PolishedPaletteHoldsTheDarkColoursWithALighterInactiveWindow)
{
    KTStyle style;
    QPalette palette;
    style.polish(palette);
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Window), QColor(36, 36, 36));
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Window), QColor(136, 136, 136));
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::WindowText), QColor(50, 50, 50));
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Text), QColor(130, 130, 130));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Highlight), QColor(108, 172, 224));
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::BrightText), QColor(0, 230, 0));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Mid).alpha(), 255);
}

TEST(KTStyleTest, OwnMetricsAndHintOverrideTheBase)
{
    KTStyle style;
    EXPECT_EQ(style.pixelMetric(QStyle::PM_ButtonDefaultIndicator), 0);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_MenuBarItemSpacing), 1);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_ToolBarIconSize), 32);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_ButtonIconSize), 16);
    EXPECT_EQ(style.styleHint(QStyle::SH_ToolButton_PopupDelay), 500);
    // Other metrics come from the classic table, not the drawing base's.
    for (auto metric : { QStyle::PM_ScrollBarExtent, QStyle::PM_DefaultFrameWidth, QStyle::PM_SliderThickness })
        EXPECT_EQ(style.pixelMetric(metric), ClassicPixelMetric(style.baseStyle(), metric, nullptr, nullptr));
}

TEST(KTStyleTest, MenuStyleHasNoMarginsAndWidePictures)
{
    KTMenuStyle style;
    EXPECT_EQ(style.pixelMetric(QStyle::PM_MenuHMargin), 0);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_MenuVMargin), 0);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_MenuPanelWidth), 0);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_SmallIconSize), 140);
}

TEST(KTStyleTest, CheckedMenuItemTickIsWhiteWhetherSelectedOrNot)
{
    KTStyle style;
    for (bool selected : { false, true }) {
        QImage image(120, 24, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QStyleOptionMenuItem option;
        option.rect = image.rect();
        option.menuItemType = QStyleOptionMenuItem::Normal;
        option.checkType = QStyleOptionMenuItem::NonExclusive;
        option.checked = true;
        option.text = QStringLiteral("Item");
        option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
        option.palette.setColor(QPalette::Highlight, Qt::black);
        option.palette.setColor(QPalette::Window, Qt::black);
        option.palette.setColor(QPalette::Base, Qt::black);
        {
            QPainter painter(&image);
            style.drawControl(QStyle::CE_MenuItem, &option, &painter);
        }
        // The opaque pixel of the tick sits in the 13 x 13 area 7 px from the left.
        int brightest = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 7; x < 20; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() == c.green() && c.green() == c.blue())
                    brightest = std::max(brightest, c.red());
            }
        EXPECT_EQ(brightest, 255) << "selected=" << selected;
    }
}
