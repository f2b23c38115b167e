#include "Common/ColorAndStyleSheet.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace Tessaly;

namespace {

class ThemeFileTest : public ::testing::Test
{
protected:
    QString writeTheme(const QByteArray& body)
    {
        const QString path = dir.filePath(QStringLiteral("styleSheet.xml"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(body);
        return path;
    }

    static void expectDefaults(const ColorAndStyleSheet& theme)
    {
        const ColorAndStyleSheet defaults;
        EXPECT_EQ(theme.ToolButtonIconWidth, 28);
        EXPECT_EQ(theme.ToolButtonIconHeight, 24);
        EXPECT_EQ(theme.BaseIconSpacingValue, 1);
        EXPECT_EQ(theme.KT_FONT_BASE_NORMAL_SIZE, "11px");
        EXPECT_EQ(theme.KT_BG_BASE_1DEPTH_COLOR, "#454547");
        EXPECT_EQ(theme.KT_VIDEO_CAPTURE_HIGHLIGHT_COLOR, "#FFFFFF");
        EXPECT_EQ(theme.KT_GRID_SLIDER_VALUE, 160);
        EXPECT_EQ(theme.KT_CENTER_GRID_SLIDER_VALUE, 80);
    }

    QTemporaryDir dir;
    ColorAndStyleSheet theme;
};

TEST_F(ThemeFileTest, BuiltInDefaultsHoldBeforeAnyFileIsRead)
{
    expectDefaults(theme);
    EXPECT_EQ(theme.ToolButtonSpacingValue, "4px");
    EXPECT_EQ(theme.KT_LINE_BASE_IMG_PATH, ":Tessalyne/Resources/Common/img_line.png");
    EXPECT_EQ(theme.KT_BORDER_TAB_LEFT_COLOR,
              "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #7C7C80, stop: 1 #454547)");
    EXPECT_EQ(g_colorAndStyleSheet.KT_BG_POPUP_3DEPTH_COLOR, "#39393B");
}

TEST_F(ThemeFileTest, FileValuesOverrideTheDefaultsAndTheLastOccurrenceWins)
{
    const QString path = writeTheme(R"(<?xml version="1.0"?>
<Theme Version="2">
  <!-- a comment is skipped -->
  <ToolButtonIconSize Width="32"/>
  <BaseIconSize Width="20" Height="18.5"/>
  <BaseIconSpacingValue Value="2.5"/>
  <ToolButtonSpacingValue Value="6px"/>
  <KT_LINE_BASE_IMG_PATH Path=":Tessalyne/Resources/Common/other.png" Value="ignored"/>
  <KT_BG_BASE_1DEPTH_COLOR Value="#101010"/>
  <KT_BG_BASE_1DEPTH_COLOR Value="#202020"/>
  <KT_FONT_BASE_NORMAL_SIZE/>
  <kt_font_menu_normal_size Value="99px"/>
  <Group><KT_FONT_TITLE_NORMAL_COLOR Value="#ABCDEF"/></Group>
  <KT_GRID_SLIDER_VALUE Value="200.9"/>
  <KT_CENTER_GRID_SLIDER_VALUE Value="300"/>
</Theme>)");
    ASSERT_TRUE(theme.LoadFromFile(path));
    EXPECT_EQ(theme.ToolButtonIconWidth, 32);
    EXPECT_EQ(theme.ToolButtonIconHeight, 0); // missing attribute
    EXPECT_EQ(theme.BaseIconWidth, 20);
    EXPECT_EQ(theme.BaseIconHeight, 0); // not an integer
    EXPECT_FLOAT_EQ(theme.BaseIconSpacingValue, 2.5f);
    EXPECT_EQ(theme.ToolButtonSpacingValue, "6px");
    EXPECT_EQ(theme.KT_LINE_BASE_IMG_PATH, ":Tessalyne/Resources/Common/other.png");
    EXPECT_EQ(theme.KT_BG_BASE_1DEPTH_COLOR, "#202020");
    EXPECT_EQ(theme.KT_FONT_BASE_NORMAL_SIZE, ""); // present without its attribute
    EXPECT_EQ(theme.KT_FONT_MENU_NORMAL_SIZE, "13px"); // names compare case-sensitively
    EXPECT_EQ(theme.KT_FONT_TITLE_NORMAL_COLOR, "#FFFFFF"); // only direct children count
    EXPECT_EQ(theme.KT_GRID_SLIDER_VALUE, 200);
    EXPECT_EQ(theme.KT_CENTER_GRID_SLIDER_VALUE, 44); // low eight bits of 300
    EXPECT_EQ(theme.KT_BG_BASE_2DEPTH_COLOR, "#454547"); // not in the file
}

TEST_F(ThemeFileTest, MissingOrMalformedFileLeavesEveryDefault)
{
    EXPECT_FALSE(theme.LoadFromFile(QString()));
    EXPECT_FALSE(theme.LoadFromFile(dir.filePath(QStringLiteral("absent.xml"))));
    expectDefaults(theme);

    const QString broken = writeTheme("<Theme><KT_BG_BASE_1DEPTH_COLOR Value=\"#000000\"/><KT_GRID_SLIDER_VALUE");
    EXPECT_FALSE(theme.LoadFromFile(broken));
    expectDefaults(theme);
}

TEST_F(ThemeFileTest, EmptyRootElementReadsAndChangesNothing)
{
    EXPECT_TRUE(theme.LoadFromFile(writeTheme("<AnyName/>")));
    expectDefaults(theme);
}

} // namespace
