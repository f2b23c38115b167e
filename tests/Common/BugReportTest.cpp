#include "Common/BugReport.h"

#include "Common/PrivateTemporaryFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Tessaly;

namespace {

class BugReportTest : public ::testing::Test
{
protected:
    void TearDown() override { SetBugReportClock({}); }

    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(BugReportTest, ReportsOfOneSecondShareAFileAndTheNextSecondStartsAnother)
{
    QDateTime now(QDate(2016, 3, 1), QTime(10, 20, 30));
    SetBugReportClock([&]() { return now; });
    const QString first = WriteBugReport("a/One.cpp", 10);
    const QString second = WriteBugReport("b\\Two.cpp", 20);
    EXPECT_EQ(first, second);
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("BugReport_2016_03_01_10_20_30.txt"));
    EXPECT_EQ(contents(first), "ktAssert filePath = a/One.cpp, line = 10\nktAssert filePath = b\\Two.cpp, line = 20\n");

    now = now.addSecs(1);
    const QString third = WriteBugReport("c.cpp", 30);
    EXPECT_NE(third, first);
    EXPECT_EQ(contents(third), "ktAssert filePath = c.cpp, line = 30\n");
}

TEST_F(BugReportTest, FileLivesInThePrivateFolderAndNeverFollowsALink)
{
    const QString folder = PrivateTemporaryFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(QFileInfo(folder).permissions() & 0x0FFF
                  & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser | QFileDevice::ReadOwner
                      | QFileDevice::WriteOwner | QFileDevice::ExeOwner),
              QFileDevice::Permissions());

    const QDateTime now(QDate(2020, 1, 2), QTime(3, 4, 5));
    SetBugReportClock([&]() { return now; });
    const QString victim = QDir::temp().filePath(QStringLiteral("victim.txt"));
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    const QString planted = folder + QStringLiteral("/BugReport_2020_01_02_03_04_05.txt");
    ASSERT_TRUE(QFile::link(victim, planted));
    EXPECT_EQ(WriteBugReport("x.cpp", 1), planted); // the path is given all the same
    EXPECT_EQ(contents(victim), "keep me");
}

TEST_F(BugReportTest, LinkInPlaceOfThePrivateFolderIsRefused)
{
    const QString folder = PrivateTemporaryFolder();
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_TRUE(QDir(folder).removeRecursively());
    const QString elsewhere = QDir::temp().filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, folder));
    EXPECT_TRUE(PrivateTemporaryFolder().isEmpty());
    WriteBugReport("x.cpp", 1);
    EXPECT_TRUE(QDir(elsewhere).entryList(QDir::Files).isEmpty());
}

} // namespace
