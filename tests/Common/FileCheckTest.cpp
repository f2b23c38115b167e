#include "Common/FileCheck.h"

#include "Common/AppInfo.h"
#include "Common/TypedFile.h"
#include "Common/ZipContainer.h"
#include "GuiBase/MainFrameBase.h"
#include "Support/MessageSpy.h"
#include "Support/TestData.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <minizip/zip.h>

using namespace Tessaly;
using Tessaly::Test::readAll;
using Tessaly::Test::writeAll;

namespace {

class FakeFrame : public MainFrameBase
{
public:
    QPixmap Render3DThumbnail(const QSize& size) override
    {
        QPixmap pixmap(size.width(), size.height() / 2);
        pixmap.fill(Qt::blue);
        return pixmap;
    }
};

class FileCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppInfo::Instance().InitializeForCurrentProcess();
        settings().setValue("temporaryFolderPath", path("tmp/"));
    }
    void TearDown() override
    {
        settings().clear();
        g_frameHandler = nullptr;
    }
    static QSettings settings() { return QSettings(AppInfo::Instance().GetProductName(), "Path"); }
    QString path(const QString& name) const { return dir.path() + "/" + name; }
    QTemporaryDir dir;
};

} // namespace

TEST_F(FileCheckTest, ReadableTestLogsEachStep)
{
    QString log;
    EXPECT_FALSE(IsReadableFilePath(dir.path(), log));
    EXPECT_EQ(log, "[IsReadableFilePath=" + dir.path() + "],file_info.exists() && file_info.isFile() is false,");
    log.clear();
    EXPECT_FALSE(IsReadableFilePath("", log));
    EXPECT_EQ(log, "[IsReadableFilePath=],path is empty,");
    writeAll(path("f"), "x");
    log.clear();
    EXPECT_TRUE(IsReadableFilePath(path("f"), log));
}

TEST_F(FileCheckTest, WritableTestNeedsAFolderPart)
{
    EXPECT_FALSE(IsWritableFilePath(""));
    EXPECT_FALSE(IsWritableFilePath("bare.zprj"));
    EXPECT_TRUE(IsWritableFilePath(path("new.zprj")));
    writeAll(path("old.zprj"), "keep");
    EXPECT_TRUE(IsWritableFilePath(path("old.zprj")));
    EXPECT_EQ(readAll(path("old.zprj")), "keep");
}

TEST_F(FileCheckTest, WritableProbeLeavesNothingBehindAndRefusesLockedFilesAndFolders)
{
    writeAll(path("old.zprj"), "keep");
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(IsWritableFilePath(path("old.zprj")));
    EXPECT_TRUE(IsWritableFilePath(path("other.zprj")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);

    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::ExeOwner);
    if (QFileInfo(path("locked")).isWritable()) // running as root: permissions do not hold
        GTEST_SKIP() << "file permissions are not enforced for this user";
    QFile::setPermissions(path("old.zprj"), QFile::ReadOwner);
    EXPECT_FALSE(IsWritableFilePath(path("old.zprj")));
    QFile::setPermissions(path("old.zprj"), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_FALSE(IsWritableFilePath(path("locked/new.zprj")));
    EXPECT_TRUE(QDir(path("locked")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(FileCheckTest, TypedBodyIsExtractedToTheTemporaryFolder)
{
    writeAll(path("inner.txt"), "garment");
    ASSERT_TRUE(MakeZipFile(path("body.zip"), { path("inner.txt") }));
    {
        TypedFile typed(path("shirt.zpac"), 0, 0, "w");
        ASSERT_TRUE(typed.TakeBodyFromFile(path("body.zip")));
        ASSERT_TRUE(typed.WriteWithQFile());
    }
    QString bodyPath, log;
    bool extracted = false;
    ASSERT_TRUE(ExtractTypedFileBody(path("shirt.zpac"), 0, bodyPath, extracted, log));
    EXPECT_TRUE(extracted);
    EXPECT_TRUE(bodyPath.startsWith(path("tmp/")));
    EXPECT_TRUE(bodyPath.endsWith("/shirt.zpac"));

    QStringList members;
    QString folder, unzipLog;
    ASSERT_TRUE(UnzipFiles(bodyPath, members, folder, unzipLog, false));
    EXPECT_EQ(readAll(folder + "inner.txt"), "garment");
}

TEST_F(FileCheckTest, OldMissingAndTruncatedFilesAreToldApart)
{
    writeAll(path("old.zpac"), "PK old zip");
    QString bodyPath, log;
    bool extracted = true;
    EXPECT_TRUE(ExtractTypedFileBody(path("old.zpac"), 0, bodyPath, extracted, log));
    EXPECT_FALSE(extracted);
    EXPECT_EQ(bodyPath, path("old.zpac"));
    EXPECT_TRUE(log.endsWith("[old version file],"));

    log.clear();
    EXPECT_FALSE(ExtractTypedFileBody(path("missing.zpac"), 0, bodyPath, extracted, log));
    EXPECT_EQ(log, "[Not exist=" + path("missing.zpac") + "],");
    EXPECT_FALSE(QFileInfo::exists(path("tmp")));

    // A typed file whose body was cut short fails rather than giving an empty body.
    writeAll(path("inner.txt"), QByteArray(5000, 'g'));
    ASSERT_TRUE(MakeZipFile(path("body.zip"), { path("inner.txt") }));
    {
        TypedFile typed(path("cut.zprj"), 0, 1, "w");
        ASSERT_TRUE(typed.TakeBodyFromFile(path("body.zip")));
        ASSERT_TRUE(typed.WriteWithQFile());
    }
    QFile::resize(path("cut.zprj"), QFileInfo(path("cut.zprj")).size() - 10);
    log.clear();
    EXPECT_FALSE(ExtractTypedFileBody(path("cut.zprj"), 1, bodyPath, extracted, log));
    EXPECT_FALSE(extracted);
    EXPECT_TRUE(log.endsWith("[ReadBody fail=" + path("cut.zprj") + "],"));
}

TEST_F(FileCheckTest, ThumbnailIsWrittenBesideProjectsAndGarmentsWithinTheSizeLimits)
{
    FakeFrame frame;
    g_frameHandler = &frame;
    writeAll(path("x.ZPRJ"), "p");
    ASSERT_TRUE(SaveThumbnailBesideFile(path("x.ZPRJ"), 4096, 200));
    QPixmap written;
    ASSERT_TRUE(written.load(path("x.png")));
    EXPECT_EQ(written.size(), QSize(4096, 100));
    EXPECT_FALSE(QFile::exists(path("x.pngcheckpermissions.txt")));
    EXPECT_FALSE(SaveThumbnailBesideFile(path("x.avt"), 100, 100));
    EXPECT_FALSE(QFile::exists(path("x.png.avt")));

    Tessaly::Test::MessageSpy spy;
    for (auto [width, height] : { std::pair { 4097, 10 }, std::pair { 0, 10 }, std::pair { 10, 5000 } }) {
        EXPECT_FALSE(SaveThumbnailImage(path("y.png"), width, height));
    }
    ASSERT_EQ(spy.messages().size(), 3);
    EXPECT_EQ(spy.messages()[0].code, "E12019");
    EXPECT_EQ(spy.messages()[0].text,
              "Boundary Error for parameters while saving thumbnail image - file path:" + path("y.png")
                  + ", width: 4097, height: 10");
    EXPECT_FALSE(QFile::exists(path("y.png")));

    g_frameHandler = nullptr;
    EXPECT_FALSE(SaveThumbnailImage(path("z.png"), 10, 10));
}

TEST_F(FileCheckTest, GerberArchiveIsRecognisedByItsEntryNamesWithoutExtracting)
{
    writeAll(path("p.TMP"), "pattern");
    writeAll(path("q.txt"), "notes");
    ASSERT_TRUE(MakeZipFile(path("gerber.ZIP"), { path("p.TMP"), path("q.txt") }));
    ASSERT_TRUE(MakeZipFile(path("other.zip"), { path("q.txt") }));
    QFile::copy(path("gerber.ZIP"), path("gerber.zipx"));
    EXPECT_TRUE(IsGerberZipFile(path("gerber.ZIP")));
    EXPECT_FALSE(IsGerberZipFile(path("other.zip")));
    EXPECT_FALSE(IsGerberZipFile(path("gerber.zipx")));
    EXPECT_FALSE(QFileInfo::exists(path("tmp")));

    writeAll(path("broken.zip"), "not an archive");
    Tessaly::Test::MessageSpy spy;
    EXPECT_FALSE(IsGerberZipFile(path("broken.zip")));
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages()[0].code, "W14009");
}

TEST_F(FileCheckTest, SecondsAreShownAsAClock)
{
    EXPECT_EQ(FormatSecondsAsClock(3725.5f), "1 : 2 : 5.50");
    EXPECT_EQ(FormatSecondsAsClock(59.999f), "0 : 1 : 0.00");
    EXPECT_EQ(SplitSecondsToClock(7322.9f), QStringList({ "2", "2", "2" }));
}

TEST_F(FileCheckTest, UnloadableFilesAreExplained)
{
    Tessaly::Test::MessageSpy spy;
    EXPECT_TRUE(ReportUnloadableFile(path("missing")));
    writeAll(path("empty"), "");
    EXPECT_TRUE(ReportUnloadableFile(path("empty")));
    writeAll(path("full"), "x");
    EXPECT_FALSE(ReportUnloadableFile(path("full")));
    ASSERT_EQ(spy.messages().size(), 2);
    EXPECT_EQ(spy.messages()[0].text, "Failed to load. Invalid file path.");
    EXPECT_EQ(spy.messages()[1].text, "Failed to load. Corrupted File.");
}
