#include "Tessalyne/InitializeApplication.h"
#include "Common/ColorAndStyleSheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QRegularExpression>

using namespace Tessaly;

namespace {

// The declarations of the first rule whose selector list is exactly the given one.
QString ruleBody(const QString& sheet, const QString& selector)
{
    const QRegularExpression rule(QStringLiteral("(?:^|\\})\\s*") + QRegularExpression::escape(selector)
                                  + QStringLiteral("\\s*\\{([^}]*)\\}"));
    const auto match = rule.match(sheet);
    return match.hasMatch() ? match.captured(1) : QString();
}

TEST(ApplicationStyleSheetTest, DefaultThemeGivesTheDocumentedRules)
{
    const ColorAndStyleSheet theme;
    const QString sheet = InitializeApplication::StyleSheetText(theme);
    EXPECT_TRUE(sheet.startsWith(QStringLiteral("QMainWindow {background: #454547;}")));
    EXPECT_TRUE(ruleBody(sheet, QStringLiteral("QMenu::separator"))
                    .contains(QStringLiteral("url(:Tessalyne/Resources/Common/img_line.png)")));
    EXPECT_TRUE(
        ruleBody(sheet, QStringLiteral("QFrame#frame_Outter QLabel")).contains(QStringLiteral("color: #FFFFFF")));
    EXPECT_TRUE(ruleBody(sheet, QStringLiteral("QFrame QLabel")).contains(QStringLiteral("color: #AFAFB2")));
    EXPECT_TRUE(ruleBody(sheet, QStringLiteral("QCheckBox::indicator:checked"))
                    .contains(QStringLiteral("url(:Tessalyne/Resources/Common/btn_checkbox_on.png)")));
    // No marker is left unfilled and blocks come in their order, list views last.
    EXPECT_FALSE(sheet.contains(QRegularExpression(QStringLiteral("%\\d"))));
    EXPECT_TRUE(sheet.endsWith(QStringLiteral("QListView::item:selected {background: #39393B; color: #FFFFFF;}")));
    EXPECT_LT(sheet.indexOf(QStringLiteral("QSizeGrip")), sheet.indexOf(QStringLiteral("QScrollBar:horizontal")));
}

TEST(ApplicationStyleSheetTest, EveryRuleTakesItsValuesFromTheTheme)
{
    ColorAndStyleSheet theme;
    theme.KT_BORDER_TAB_POPUP_BOTTOM_NORMAL_COLOR = QStringLiteral("#123456");
    theme.KT_FONT_BASE_NORMAL_SIZE = QStringLiteral("17px");
    theme.KT_BG_INPUTBOX_NORMAL_COLOR = QStringLiteral("#0A0B0C");
    theme.KT_LINE_BASE_IMG_PATH = QStringLiteral(":Tessalyne/Resources/Common/other_line.png");
    const QString sheet = InitializeApplication::StyleSheetText(theme);

    const QString popupTab = ruleBody(sheet,
                                      QStringLiteral("QTabWidget#tabWidgetSelection QTabBar::tab, "
                                                     "QTabWidget#tabWidget_2 QTabBar::tab, "
                                                     "QTabWidget#avatarEditor QTabBar::tab"));
    EXPECT_TRUE(popupTab.contains(QStringLiteral("border-bottom: 1px solid #123456")));
    EXPECT_TRUE(popupTab.contains(QStringLiteral("border-left: 1px solid #123456")));
    EXPECT_TRUE(ruleBody(sheet, QStringLiteral("QTabBar::tab")).contains(QStringLiteral("font: 17px")));
    EXPECT_TRUE(
        ruleBody(sheet, QStringLiteral("QSpinBox, QDoubleSpinBox")).contains(QStringLiteral("background: #0A0B0C")));
    EXPECT_TRUE(ruleBody(sheet, QStringLiteral("QMenu::separator"))
                    .contains(QStringLiteral("url(:Tessalyne/Resources/Common/other_line.png)")));
}

TEST(ApplicationStyleSheetTest, InstalledSheetDressesLabelsByTheirFrame)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    const QString previous = app->styleSheet();
    InitializeApplication::BuildStyleSheet();
    EXPECT_EQ(app->styleSheet(), InitializeApplication::StyleSheetText(g_colorAndStyleSheet));

    QFrame outer;
    outer.setObjectName(QStringLiteral("frame_Outter"));
    auto* dockLabel = new QLabel(QStringLiteral("a"), &outer);
    QFrame plain;
    auto* listLabel = new QLabel(QStringLiteral("b"), &plain);
    dockLabel->ensurePolished();
    listLabel->ensurePolished();
    EXPECT_EQ(dockLabel->palette().color(QPalette::WindowText), QColor(QStringLiteral("#FFFFFF")));
    EXPECT_EQ(listLabel->palette().color(QPalette::WindowText), QColor(QStringLiteral("#AFAFB2")));
    app->setStyleSheet(previous);
}

} // namespace
