#include "Tessalyne/SendDefaultDataToServer.h"

#include "Common/AppInfo.h"
#include "Common/BugReport.h"
#include "Common/ServerAddressFile.h"
#include "FakeReportServer.h"
#include "Tessalyne/CrashDumpHandler.h"
#include "Tessalyne/CrashHandleService.h"
#include "Tessalyne/DialogMessageBox.h"
#include "Tessalyne/SystemInformation.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QCoreApplication>

using namespace Tessaly;

namespace {

const QList<QByteArray> kFieldOrder = { "UserID",
                                        "ProductID",
                                        "ProductFullName",
                                        "Edition",
                                        "OSType",
                                        "OSName",
                                        "Language",
                                        "LanguageName",
                                        "ProcessBitType",
                                        "ProcessBitName",
                                        "HardwareID",
                                        "Version",
                                        "GraphicCardModelName",
                                        "MemorySize",
                                        "Resolution",
                                        "MacModelName",
                                        "CPU",
                                        "MacSerialNumber",
                                        "ErrorCode",
                                        "ErrorMessage",
                                        "PrivateIP",
                                        "PublicIP",
                                        "Section",
                                        "Contents",
                                        "IsOk" };

class ReportUploadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppInfo::Instance().InitializeForCurrentProcess();
        SetErrorLogUrlForTesting(server.url());
    }
    void TearDown() override
    {
        SetErrorLogUrlForTesting(QString());
        delete g_reportUploader;
        g_reportUploader = nullptr;
        delete g_crashDumpHandler;
        g_crashDumpHandler = nullptr;
        g_crashHandleService = nullptr;
        g_sendCrashReport = true;
    }

    QString writeFile(const QString& name, const QByteArray& data)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return path;
    }

    Tessaly::Test::FakeReportServer server;
    QTemporaryDir dir;
};

TEST_F(ReportUploadTest, ReportReachesTheServiceAsAFormWithItsFieldsInOrderAndItsFiles)
{
    SendDefaultDataToServer uploader;
    const QString bugReport = writeFile(QStringLiteral("BugReport_2016_03_01_10_20_30.txt"),
                                        "ktAssert filePath = ..\\Source\\Common\\Utility.cpp, line = 1234\nmore\n");
    const QString dump = writeFile(QStringLiteral("my dump.dmp"), QByteArray("\x00\x01\x02", 3));
    uploader.attachedFiles = { bugReport, dir.filePath(QStringLiteral("missing.txt")), dump };
    uploader.errorCode = QStringLiteral("E12013");
    uploader.errorMessage = QStringLiteral("Failed to load. Corrupted file.");
    uploader.contents = QStringLiteral("what I did");
    uploader.isOk = true;

    QSignalSpy received(&server, &Tessaly::Test::FakeReportServer::requestReceived);
    QSignalSpy finished(&uploader, &SendDefaultDataToServer::SendDataFinished);
    ASSERT_TRUE(uploader.SendReport());
    ASSERT_TRUE(finished.wait(20000));

    ASSERT_EQ(server.requests.size(), 1);
    const Tessaly::Test::FormRequest& request = server.requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/errorlog");
    EXPECT_TRUE(request.contentType.startsWith("multipart/form-data"));
    EXPECT_EQ(request.fieldNames(), kFieldOrder);
    EXPECT_EQ(request.field("ErrorCode"), "E12013");
    EXPECT_EQ(request.field("ErrorMessage"), "Failed to load. Corrupted file.");
    EXPECT_EQ(request.field("Section"), "KIZ3D-CRASH");
    EXPECT_EQ(request.field("IsOk"), "1");
    EXPECT_EQ(request.field("Version"), "2.3.153.16257");
    EXPECT_EQ(request.field("ProductFullName"), "KIZ Ormwell Webkeep");
    EXPECT_EQ(request.field("OSName"), "OS_LINUX");
    EXPECT_EQ(request.field("Contents"), "Utility.cpp 1234\n, \nwhat I did");
    EXPECT_EQ(request.field("MacModelName"), request.field("CPU"));

    const QList<Tessaly::Test::FormPart> files = request.files();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0].name, "file");
    EXPECT_EQ(files[0].fileName, "BugReport_2016_03_01_10_20_30.txt");
    EXPECT_EQ(files[0].contentType, "application/octet-stream");
    EXPECT_TRUE(files[0].body.startsWith("ktAssert filePath"));
    EXPECT_EQ(files[1].fileName, "mydump.dmp");
    EXPECT_EQ(files[1].body, QByteArray("\x00\x01\x02", 3));

    EXPECT_EQ(uploader.replyText, QStringLiteral("ok"));
    EXPECT_TRUE(uploader.attachedFiles.isEmpty());
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(ReportUploadTest, FailedUploadEndsOnce)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close(); // nobody listens there now
    SetErrorLogUrlForTesting(QStringLiteral("http://127.0.0.1:%1/errorlog").arg(port));

    SendDefaultDataToServer uploader;
    QSignalSpy finished(&uploader, &SendDefaultDataToServer::SendDataFinished);
    ASSERT_TRUE(uploader.SendReport());
    ASSERT_TRUE(finished.wait(20000));
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(ReportUploadTest, AttachmentThatCannotBeReadSendsNothing)
{
    // A folder exists but cannot be read as a file.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("BugReport_folder.txt")));
    SendDefaultDataToServer uploader;
    QSignalSpy finished(&uploader, &SendDefaultDataToServer::SendDataFinished);
    uploader.attachedFiles = { dir.filePath(QStringLiteral("BugReport_folder.txt")) };
    EXPECT_FALSE(uploader.SendReport());
    QCoreApplication::processEvents();
    EXPECT_EQ(server.connections, 0);
    EXPECT_EQ(finished.count(), 0);
}

TEST(ReportFieldsTest, SectionFollowsTheCodesCapitalE)
{
    const std::pair<const char*, const char*> cases[]
        = { { "E11000", "KIZ3D-CRASH" }, { "E12013", "KIZ3D-CRASH" }, { "W14009", "KIZ3D-WARNING" },
            { "None", "KIZ3D-WARNING" }, { "", "KIZ3D-WARNING" },     { "e11000", "KIZ3D-WARNING" } };
    for (const auto& [code, section] : cases) {
        const auto fields
            = SendDefaultDataToServer::ReportFields(SystemInformation(), QLatin1String(code), {}, {}, false);
        EXPECT_EQ(fields.value(22).second, QLatin1String(section)) << code;
        EXPECT_EQ(fields.value(24).second, QStringLiteral("0"));
    }
}

TEST(ReportFieldsTest, AttachmentNamesAreCleanedOrReplaced)
{
    const std::pair<const char*, const char*> cases[] = {
        { "/tmp/BugReport_2016_03_01_10_20_30.txt", "BugReport_2016_03_01_10_20_30.txt" },
        { "C:\\dumps\\my file.dmp", "myfile.dmp" },
        { "/tmp/dump", "Crash_Report.dump" },
        { "/tmp/.dmp", "Crash_Report.dmp" },
        { "/tmp/a\"b;.txt", "ab.txt" },
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(SendDefaultDataToServer::AttachmentName(QLatin1String(path)), QLatin1String(name)) << path;
}

TEST(ReportFieldsTest, SourcePlaceIsTakenOnlyFromAWellFormedFirstLine)
{
    EXPECT_EQ(SendDefaultDataToServer::ContentsWithSourceLocation(
                  "ktAssert filePath = /src/Source/Common/KTMessage.cpp, line = 77\n", QStringLiteral("c")),
              QStringLiteral("KTMessage.cpp 77\n, \nc"));
    EXPECT_EQ(SendDefaultDataToServer::ContentsWithSourceLocation("", QStringLiteral("c")), QStringLiteral("c"));
    EXPECT_EQ(SendDefaultDataToServer::ContentsWithSourceLocation("something else\n", QStringLiteral("c")),
              QStringLiteral("c"));
}

TEST(SystemInformationTest, CodeNamesAndTheHashedMachineId)
{
    EXPECT_EQ(SystemInformation::GetOSName(2100), QStringLiteral("OS_LINUX"));
    EXPECT_EQ(SystemInformation::GetOSName(1999), QString());
    EXPECT_EQ(SystemInformation::GetLanguageName(5007), QStringLiteral("LANGUAGE_ENGLISH"));
    EXPECT_EQ(SystemInformation::GetLanguageName(5011), QString());
    EXPECT_EQ(SystemInformation::GetProcessBitName(3001), QStringLiteral("64 Bit"));

    const QByteArray id = "0123456789abcdef0123456789abcdef\n";
    const QString hashed = HashedMachineId(id);
    EXPECT_EQ(hashed.size(), 64);
    EXPECT_FALSE(hashed.contains(QStringLiteral("0123456789abcdef")));
    EXPECT_EQ(hashed, HashedMachineId(id.trimmed()));
    EXPECT_EQ(HashedMachineId(""), QString());
}

// The report box: "OK" sends the report with the bug-report file and a dump of the running
// program, then the box closes; CANCEL closes it and sends nothing.
TEST_F(ReportUploadTest, ReportBoxSendsOnlyWhenTheUserChoosesToReport)
{
    ASSERT_TRUE(InstallCrashHandler(dir.path()));
    CrashHandleService service;
    g_crashHandleService = &service;
    const QString bugReport = WriteBugReport("/src/Source/Cloth/Cloth.cpp", 321);

    {
        DialogMessageBox box(QStringLiteral("It went wrong"), 9, nullptr, QString(), QStringLiteral("E12013"),
                             bugReport);
        box.show();
        box.buttonBox->button(QDialogButtonBox::Cancel)->click();
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(box.resultCode, 2);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(server.connections, 0);
    EXPECT_TRUE(g_sendCrashReport);

    DialogMessageBox box(QStringLiteral("It went wrong"), 10, nullptr, QString(), QStringLiteral("E11000"), bugReport);
    QSignalSpy closed(&box, &QDialog::finished);
    box.show();
    box.descriptionEdit->setPlainText(QStringLiteral("cutting a sleeve"));
    box.buttonBox->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(box.resultCode, 0);
    EXPECT_FALSE(g_sendCrashReport);
    ASSERT_TRUE(closed.wait(20000));
    EXPECT_EQ(closed.count(), 1);

    ASSERT_EQ(server.requests.size(), 1);
    const Tessaly::Test::FormRequest& request = server.requests[0];
    EXPECT_EQ(request.field("IsOk"), "1");
    EXPECT_EQ(request.field("ErrorMessage"), "It went wrong");
    EXPECT_EQ(request.field("Contents"), "Cloth.cpp 321\n, \ncutting a sleeve");
    const QList<Tessaly::Test::FormPart> files = request.files();
    ASSERT_EQ(files.size(), 2);
    EXPECT_TRUE(files[0].fileName.startsWith("BugReport_"));
    EXPECT_TRUE(files[1].fileName.endsWith(".dmp"));
    EXPECT_TRUE(files[1].body.startsWith("Tessalyne crash dump"));
}

// A report that cannot be posted must not leave an invisible modal box behind.
TEST_F(ReportUploadTest, ReportBoxClosesWhenItsReportCannotBePosted)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("BugReport_folder.txt")));
    const QString unreadable = dir.filePath(QStringLiteral("BugReport_folder.txt"));
    DialogMessageBox box(QStringLiteral("m"), 9, nullptr, QString(), QStringLiteral("E12013"), unreadable);
    box.show();
    box.buttonBox->button(QDialogButtonBox::Ok)->click();
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.resultCode, 0);
}

} // namespace
