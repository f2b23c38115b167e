#include "Common/AssetFolder.h"

#include "Common/AppInfo.h"
#include "Common/FileDialog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

using namespace Tessaly;

namespace {
class AssetFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppInfo::Instance().InitializeForCurrentProcess();
        settings().clear();
    }
    void TearDown() override
    {
        settings().clear();
        SetFileDialogSink({});
    }
    static QSettings settings() { return QSettings(AppInfo::Instance().GetProductName(), "Path"); }
    static void set(const QString& key, const QString& value) { settings().setValue(key, value); }
};
} // namespace

TEST_F(AssetFolderTest, AssetFolderIsBesideTheProgramUnlessASettingPointsElsewhere)
{
    EXPECT_EQ(GetAppFolder(), QCoreApplication::applicationDirPath() + "/");
    EXPECT_EQ(GetAssetFolder(), GetAppFolder() + "Assets/");
    set("assetFolderPath", "/opt/assets");
    EXPECT_EQ(GetAssetFolder(), "/opt/assets/");
    const QList<QStringList> pairs = GetAssetSubFolders();
    ASSERT_EQ(pairs.size(), 6);
    EXPECT_EQ(pairs[4], QStringList({ "Shoulder Pad", "Materials/Shoulder_Pad" }));
}

TEST_F(AssetFolderTest, LastUsedFolderWinsWithoutAnExistenceTest)
{
    set("CurrentPacFilePath", "/deleted/garments/");
    EXPECT_EQ(GetFileDialogFolder(5), "/deleted/garments/");
}

TEST_F(AssetFolderTest, DeletedConfiguredFolderFallsBackOnlyWhereTheKindTestsIt)
{
    set("avatarFilePath", "/deleted/avatars/");
    EXPECT_EQ(GetFileDialogFolder(6), GetAssetFolder() + "Avatar/Body/");
    EXPECT_EQ(GetStoredFileDialogFolder(6), "/deleted/avatars/");
    set("rdpFilePath", "/deleted/rdp/");
    EXPECT_EQ(GetStoredFileDialogFolder(13), GetAppFolder() + "Preset/Render_Property/");

    QTemporaryDir existing;
    set("avatarFilePath", existing.path());
    EXPECT_EQ(GetFileDialogFolder(6), existing.path());
}

TEST_F(AssetFolderTest, ProjectKindUsesTheFolderOfTheStoredFile)
{
    EXPECT_EQ(GetFileDialogFolder(0), "./");
    EXPECT_EQ(GetStoredFileDialogFolder(0), "./");
    QTemporaryDir existing;
    set("projectFilePath", existing.path() + "/shirt.ZPrj");
    EXPECT_EQ(GetFileDialogFolder(0), existing.path() + "/");
}

TEST_F(AssetFolderTest, KindsReadOnlyTheirOwnKeys)
{
    set("CurrentSAPFilePath", "/wrong/key/");
    EXPECT_EQ(GetFileDialogFolder(3), GetAppFolder() + "Preset/Sewing/Seam_Allowance_Puckering/");
    set("CurrenSAPFilePath", "/right/key/");
    EXPECT_EQ(GetFileDialogFolder(3), "/right/key/");
    EXPECT_EQ(GetFileDialogFolder(10), "");
    EXPECT_EQ(GetPresetFolder(5), "");
    EXPECT_EQ(GetPresetFolder(19), "");
    EXPECT_EQ(GetPresetFolder(18), GetAppFolder() + "Preset/Render_Property/");
    set("autosaveFilePath", "/not/tested/");
    EXPECT_EQ(GetFileDialogFolder(14), "/not/tested/");
    EXPECT_EQ(GetFileDialogFolder(16), GetAppDataFolder() + "Palette/");
}

TEST_F(AssetFolderTest, SaveDialogAnswerGetsAnAllowedExtension)
{
    QString answer;
    QList<FileDialogRequest> requests;
    SetFileDialogSink([&](const FileDialogRequest& request) {
        requests.append(request);
        return FileDialogAnswer { answer.isEmpty() ? QStringList() : QStringList { answer }, {} };
    });
    const struct
    {
        const char* chosen;
        QStringList allowed;
        const char* expected;
    } cases[] = {
        { "a.ZPRJ", { "zprj" }, "a.ZPRJ" }, { "a", { "zprj" }, "a.zprj" }, { "a.txt", { "zprj" }, "a.txt.zprj" },
        { "a.txt", {}, "a.txt" },           { "", { "zprj" }, "" },
    };
    for (const auto& c : cases) {
        answer = c.chosen;
        EXPECT_EQ(GetSaveFileNameWithExtension(nullptr, "Save", "/start/", "*.zprj", c.allowed), c.expected)
            << c.chosen;
    }
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests[0].kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(requests[0].folder, "/start/");
}
