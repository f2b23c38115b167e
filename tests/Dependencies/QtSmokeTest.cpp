#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QSettings>
#include <QTest>

TEST(QtSmoke, EmbeddedResourcesAreReachable)
{
    EXPECT_TRUE(QFile::exists(":/Tessalyne/Resources/AppIcon.svg"));
}

TEST(QtSmoke, WidgetIsShownOnTheTestDisplay)
{
    QLabel label("35.24cm");
    label.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&label));
}

TEST(QtSmoke, SettingsStayInThePrivateTestHome)
{
    QSettings settings("KIZ Ormwell Webkeep", "smoke");
    settings.setValue("value", 3.5);
    settings.sync();
    EXPECT_TRUE(settings.fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
}

TEST(QtSmoke, NumbersUseTheCLocale)
{
    EXPECT_EQ(QString::asprintf("%.2f", 35.24), "35.24");
    EXPECT_EQ(QLocale::c().toString(35.24, 'f', 2), "35.24");
}
