#include "Common/TempFolder.h"

#include "Common/AppInfo.h"
#include "Common/FileDialog.h"
#include "Common/FileInfoRecord.h"
#include "Common/FilePath.h"
#include "Support/MessageSpy.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace Tessaly;

namespace {

class TempFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppInfo::Instance().InitializeForCurrentProcess();
        pid = QString::number(AppInfo::Instance().processId);
        ASSERT_TRUE(dir.isValid());
        root = dir.path() + "/root/";
        setPath("temporaryFolderPath", root);
        setPath("autosaveFilePath", dir.path() + "/autosave/");
        SetWorkingFolderCounter(1000);
    }
    void TearDown() override
    {
        QSettings(AppInfo::Instance().GetProductName(), "Path").clear();
        SetFileDialogSink({});
    }
    static void setPath(const QString& key, const QString& value)
    {
        QSettings(AppInfo::Instance().GetProductName(), "Path").setValue(key, value);
    }
    static void touch(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir dir;
    QString root;
    QString pid;
};

// A process of this user whose executable has this program's file name.
class FakeInstance
{
public:
    explicit FakeInstance(const QString& folder)
    {
        const QString exe = folder + "/" + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QFile::copy("/bin/sleep", exe);
        QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        process.start(exe, { "60" });
        process.waitForStarted();
    }
    ~FakeInstance()
    {
        process.kill();
        process.waitForFinished();
    }
    QString id() const { return QString::number(process.processId()); }
    QProcess process;
};

} // namespace

TEST_F(TempFolderTest, ProcessFolderLiesUnderAPrivateRootEvenWithoutTrailingSlash)
{
    setPath("temporaryFolderPath", dir.path() + "/plain");
    EXPECT_EQ(GetProcessTempFolder(), dir.path() + "/plain/" + pid + "/");
    struct stat st
    {
    };
    ASSERT_EQ(::lstat(QFile::encodeName(dir.path() + "/plain").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(QFile::exists(dir.path() + "/plain/" + pid + "/checkpermissions.txt"));
}

TEST_F(TempFolderTest, DefaultRootIsPerUser)
{
    EXPECT_EQ(GetDefaultTempFolder(), QDir::tempPath() + "/tessalyne-" + QString::number(::geteuid()) + "/");
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(GetDefaultTempFolder()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(TempFolderTest, WorkingFoldersAreNumberedAndSkipLeftovers)
{
    ASSERT_TRUE(CreateFolder(root + pid + "/1000"));
    QString first, second;
    ASSERT_TRUE(GetWritableTempFolder(first));
    ASSERT_TRUE(GetWritableTempFolder(second));
    EXPECT_EQ(first, root + pid + "/1001/");
    EXPECT_EQ(second, root + pid + "/1002/");
    QString tempPath;
    GetTempFilePathFor("/x/y/model.obj", tempPath);
    EXPECT_EQ(tempPath, root + pid + "/1003/model.obj.tmp");
    GetTempCopyPath("/x/y/model.obj", tempPath);
    EXPECT_EQ(tempPath, root + pid + "/1004/model.obj");
}

TEST_F(TempFolderTest, ARootThatIsALinkOrAnotherUsersIsReplacedByAnAskedFolder)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), dir.path() + "/linkRoot"));
    setPath("temporaryFolderPath", dir.path() + "/linkRoot/");

    Tessaly::Test::MessageSpy spy(0);
    QStringList asked;
    SetFileDialogSink([&](const FileDialogRequest& request) {
        asked.append(request.caption);
        return FileDialogAnswer { { dir.path() + "/chosen" }, {} };
    });
    EXPECT_EQ(GetProcessTempFolder(), dir.path() + "/chosen/temp/" + pid + "/");
    EXPECT_EQ(asked, QStringList({ "Temp Folder" }));
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages()[0].type, 14);
    EXPECT_EQ(QSettings(AppInfo::Instance().GetProductName(), "Path").value("temporaryFolderPath").toString(),
              dir.path() + "/chosen/temp/");
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());

    if (::getuid() == 0) {
        // Only root can give a folder away; another user's root is refused the same way.
        const QString foreign = dir.path() + "/foreign/";
        ASSERT_TRUE(CreateFolder(foreign));
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 12345, 12345), 0);
        setPath("temporaryFolderPath", foreign);
        asked.clear();
        EXPECT_EQ(GetProcessTempFolder(), dir.path() + "/chosen/temp/" + pid + "/");
        EXPECT_EQ(asked.size(), 1);
    }
}

TEST_F(TempFolderTest, ReadWriteProbeNamesTheFailingStep)
{
    QString log;
    EXPECT_TRUE(TestReadWrite(dir.path() + "/", log));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.path() + "/checkpermissions.txt"));
    EXPECT_FALSE(TestReadWrite(dir.path() + "/missing/", log));
    EXPECT_EQ(log, "write file open fail,");
}

TEST_F(TempFolderTest, ReadWriteProbeKeepsAUsersFileOfTheProbeName)
{
    const QString users = dir.path() + "/checkpermissions.txt";
    const QByteArray bytes("the user's own notes\n");
    {
        QFile file(users);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QString log;
    EXPECT_TRUE(TestReadWrite(dir.path() + "/", log));
    EXPECT_TRUE(log.isEmpty());
    QFile file(users);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    // The probe is gone again.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { "checkpermissions.txt" });
}

TEST_F(TempFolderTest, StartUpCleanupRemovesOnlyLeftoversOfStoppedProcesses)
{
    QTemporaryDir exeDir;
    FakeInstance other(exeDir.path());
    ASSERT_TRUE(ListOtherInstanceIds().contains(other.id()));
    EXPECT_FALSE(ListOtherInstanceIds().contains(pid));

    QTemporaryDir outside;
    touch(outside.path() + "/precious.txt");
    ASSERT_TRUE(CreateFolder(root + "999/sub"));
    touch(root + "999/sub/file.txt");
    ASSERT_TRUE(QFile::link(outside.path(), root + "999/link"));
    ASSERT_TRUE(QFile::link(outside.path(), root + "998"));
    ASSERT_TRUE(CreateFolder(root + other.id()));
    ASSERT_TRUE(CreateFolder(root + "notes"));
    ASSERT_TRUE(CreateFolder(root + pid + "/1000"));

    CleanTemporaryFolders();
    EXPECT_FALSE(QFileInfo::exists(root + "999"));
    EXPECT_FALSE(QFileInfo::exists(root + pid));
    EXPECT_TRUE(QFileInfo::exists(root + other.id()));
    EXPECT_TRUE(QFileInfo::exists(root + "notes"));
    EXPECT_TRUE(QFileInfo(root + "998").isSymLink());
    EXPECT_TRUE(QFile::exists(outside.path() + "/precious.txt"));
}

TEST_F(TempFolderTest, RecoverableAutosavesAreListedOldestFirstAndEmptyLeftoversGo)
{
    const QString autosave = dir.path() + "/autosave/";
    ASSERT_TRUE(CreateFolder(autosave + "999"));
    ASSERT_TRUE(CreateFolder(autosave + "997"));
    ASSERT_TRUE(CreateFolder(autosave + "998"));
    ASSERT_TRUE(CreateFolder(autosave + pid));
    touch(autosave + "999/autosave.zpac");
    touch(autosave + "997/autosave.zpac");
    touch(autosave + pid + "/autosave.zpac");
    const QDateTime base = QDateTime::currentDateTime().addSecs(-100);
    auto setTime = [](const QString& path, const QDateTime& time) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    };
    setTime(autosave + "999/autosave.zpac", base);
    setTime(autosave + "997/autosave.zpac", base); // same millisecond: both stay
    setTime(autosave + pid + "/autosave.zpac", base.addSecs(-10));

    QStringList files;
    ASSERT_TRUE(FindRecoverableAutosaves(files));
    ASSERT_EQ(files.size(), 3);
    // The earlier process with this id is offered first (oldest), under a name that is no process id.
    EXPECT_EQ(files[0], autosave + pid + "_earlier1/autosave.zpac");
    EXPECT_TRUE(files.contains(autosave + "999/autosave.zpac"));
    EXPECT_TRUE(files.contains(autosave + "997/autosave.zpac"));
    EXPECT_FALSE(QFileInfo::exists(autosave + "998"));
    EXPECT_FALSE(QFileInfo::exists(autosave + pid));

    EXPECT_EQ(GetProcessAutosaveFolder(), autosave + pid + "/");
    EXPECT_TRUE(RemoveProcessAutosaveFolder());
}

TEST_F(TempFolderTest, NoAutosavesGivesFalse)
{
    QStringList files;
    EXPECT_FALSE(FindRecoverableAutosaves(files));
    EXPECT_TRUE(files.isEmpty());
}

TEST_F(TempFolderTest, SavedGarmentFilesAreThoseOutsideTheTemporaryFolder)
{
    const QString temp = GetProcessTempFolder();
    const struct
    {
        QString path;
        bool saved;
    } cases[] = {
        {temp + "x.ZPAC", false},
        {"x.pac", false},
        {"/work/x.pac", true},
        {"/work/x.Zpac", true},
        {"/work/x.zfab", false},
    };
    for (const auto& c : cases) {
        FileInfoRecord record;
        record.SetFilePath(c.path);
        EXPECT_EQ(IsSavedGarmentFile(record), c.saved) << c.path.toStdString();
    }
}
