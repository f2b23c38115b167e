#include "Common/AppInfo.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QCoreApplication>

using Tessaly::AppInfo;

TEST(AppInfo, EmptyRecordBeforeStartUpReadsAsZeroes)
{
    AppInfo info;
    EXPECT_TRUE(info.GetProductName().isEmpty());
    EXPECT_EQ(info.GetVersionNumberText(), "0.0.0.0");
}

TEST(AppInfo, StartUpFillsThisProductAndProcess)
{
    AppInfo& info = AppInfo::Instance();
    EXPECT_EQ(&info, &AppInfo::Instance());
    info.InitializeForCurrentProcess();
    EXPECT_EQ(info.GetVersionText(), "2.3.153     (r16257)");
    EXPECT_EQ(info.GetVersionNumberText(), "2.3.153.16257");
    EXPECT_EQ(info.GetProductName(), "KIZ Ormwell Webkeep");
    EXPECT_EQ(info.productId, 24);
    EXPECT_EQ(info.processId, int(QCoreApplication::applicationPid()));
}

namespace {
struct LanguageCase
{
    const char* name;
    std::vector<std::pair<const char*, int>> stored;
    int code;
    const char* type;
};

class LanguageCode : public ::testing::TestWithParam<LanguageCase>
{
};
} // namespace

TEST_P(LanguageCode, FirstCheckedLanguageWinsAndIsRemembered)
{
    const LanguageCase& c = GetParam();
    const QString organisation = QString("LanguageTest_%1").arg(c.name);
    {
        QSettings settings(organisation, "preference");
        settings.clear();
        for (const auto& [key, value] : c.stored)
            settings.setValue(QString("menu_Setting/menuLanguage/check/%1").arg(key), value);
    }
    EXPECT_EQ(Tessaly::GetLanguageCode(organisation), c.code);
    QSettings settings(organisation, "preference");
    EXPECT_EQ(settings.value("menu_Setting/menuLanguage/check/type").toString(), c.type);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LanguageCode,
    ::testing::Values(LanguageCase{"Empty", {}, 5007, "English"},
                      LanguageCase{"FrenchBeforeSpanish", {{"actionFrench", 2}, {"actionSpanish", 2}}, 5004, "French"},
                      LanguageCase{"PartlyCheckedIsNotChosen", {{"actionItalian", 1}}, 5007, "English"},
                      LanguageCase{"Italian", {{"actionItalian", 2}}, 5010, "Italian"},
                      LanguageCase{"Brazil", {{"actionPortuguese_Brazil", 2}}, 5008, "Portuguese(Brazil)"},
                      LanguageCase{"Taiwan", {{"actionTaiwan", 2}}, 5011, "Taiwan"}),
    [](const auto& info) { return std::string(info.param.name); });
