#include "Tessalyne/CrashHandleService.h"

#include "Common/AppInfo.h"
#include "Common/ServerAddressFile.h"
#include "FakeReportServer.h"
#include "Support/MessageSpy.h"
#include "Tessalyne/CrashDumpHandler.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QCoreApplication>

#include <algorithm>

using namespace Tessaly;

namespace {

class CrashHandlingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppInfo::Instance().InitializeForCurrentProcess();
        SetErrorLogUrlForTesting(server.url());
        previousFolder = QDir::currentPath();
        QDir::setCurrent(work.path()); // "crash.checkpoint" lives in the working folder
    }
    void TearDown() override
    {
        delete g_crashDumpHandler; // one handler per process: leave none behind for the next test
        g_crashDumpHandler = nullptr;
        g_sendCrashReport = true;
        QDir::setCurrent(previousFolder);
        SetErrorLogUrlForTesting(QString());
    }

    // Runs the helper, which installs the crash layer and crashes.
    void crashChild(const char* how)
    {
        QProcess child;
        child.start(QStringLiteral(TESSALYNE_CRASH_HELPER), { dumps.path(), QLatin1String(how) });
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << how;
    }

    QString checkpointPath() const { return QDir(work.path()).filePath(QStringLiteral("crash.checkpoint")); }

    Tessaly::Test::FakeReportServer server;
    QTemporaryDir work;
    QTemporaryDir dumps;
    QString previousFolder;
};

TEST_F(CrashHandlingTest, CrashedChildLeavesADumpThatTheNextStartOffersAndSends)
{
    crashChild("segv");
    const QStringList pending = CrashDumpHandler::PendingDumps(dumps.path());
    ASSERT_EQ(pending.size(), 1);
    QFile dump(pending[0]);
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QByteArray text = dump.readAll();
    EXPECT_TRUE(text.startsWith("Tessalyne crash dump\n"));
    EXPECT_TRUE(text.contains("signal: 11\n"));
    EXPECT_TRUE(text.contains("address: 0x0\n"));
    EXPECT_TRUE(text.contains("backtrace:\n"));
    EXPECT_FALSE(text.contains("build id: unknown"));
    EXPECT_EQ(QFileInfo(pending[0]).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());

    Tessaly::Test::MessageSpy spy(0); // "YES"
    bool sent = false;
    int endings = 0;
    QEventLoop uploadEnded;
    QTimer::singleShot(20000, &uploadEnded, &QEventLoop::quit); // guard
    EXPECT_EQ(OfferPendingCrashReports(dumps.path(),
                                       [&](bool ok) {
                                           sent = ok;
                                           ++endings;
                                           uploadEnded.quit();
                                       }),
              1);
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages()[0].type, 3);
    uploadEnded.exec();
    EXPECT_TRUE(sent);
    EXPECT_EQ(endings, 1);
    ASSERT_EQ(server.requests.size(), 1);

    const Tessaly::Test::FormRequest& request = server.requests[0];
    QList<QByteArray> names = request.fieldNames();
    EXPECT_EQ(names.size(), 25);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(request.field("ErrorCode"), "E11000");
    EXPECT_EQ(request.field("ErrorMessage"), "Empty Error Message");
    EXPECT_EQ(request.field("Section"), "KIZ3D-CRASH");
    EXPECT_EQ(request.field("IsOk"), "0");
    EXPECT_EQ(request.field("Contents"), "");
    EXPECT_EQ(request.field("ProductFullName"), "KIZ Ormwell Webkeep");
    ASSERT_EQ(request.files().size(), 1);
    EXPECT_EQ(request.files()[0].name, "upload_file_minidump");
    EXPECT_EQ(request.files()[0].body, text);

    const QDate today = QDateTime::currentDateTimeUtc().date();
    const int date = today.year() * 10000 + today.month() * 100 + today.day();
    const CrashCheckpoint checkpoint = ReadCrashCheckpoint(checkpointPath());
    EXPECT_EQ(checkpoint.lastDate, date);
    EXPECT_EQ(checkpoint.count, 1);

    // Offered once only.
    EXPECT_TRUE(CrashDumpHandler::PendingDumps(dumps.path()).isEmpty());
    EXPECT_EQ(OfferPendingCrashReports(dumps.path()), 0);
}

TEST_F(CrashHandlingTest, UncaughtExceptionLeavesADumpAndDecliningSendsNothing)
{
    crashChild("terminate");
    const QStringList pending = CrashDumpHandler::PendingDumps(dumps.path());
    ASSERT_EQ(pending.size(), 1);
    QFile dump(pending[0]);
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    EXPECT_TRUE(dump.readAll().contains("reason: terminate\n"));

    Tessaly::Test::MessageSpy spy(1); // "NO"
    EXPECT_EQ(OfferPendingCrashReports(dumps.path()), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(server.connections, 0);
    EXPECT_TRUE(CrashDumpHandler::PendingDumps(dumps.path()).isEmpty());
}

TEST_F(CrashHandlingTest, CheckpointCountsReportsPerDay)
{
    ASSERT_TRUE(RecordCrashReportSent(checkpointPath(), 20260101));
    ASSERT_TRUE(RecordCrashReportSent(checkpointPath(), 20260101));
    CrashCheckpoint checkpoint = ReadCrashCheckpoint(checkpointPath());
    EXPECT_EQ(checkpoint.lastDate, 20260101);
    EXPECT_EQ(checkpoint.count, 2);
    ASSERT_TRUE(RecordCrashReportSent(checkpointPath(), 20260102));
    checkpoint = ReadCrashCheckpoint(checkpointPath());
    EXPECT_EQ(checkpoint.lastDate, 20260102);
    EXPECT_EQ(checkpoint.count, 1);

    QFile file(checkpointPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "GBP1\n20260102\n1\n");
    file.close();

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("XYZ\n20260102\n7\n");
    file.close();
    checkpoint = ReadCrashCheckpoint(checkpointPath());
    EXPECT_EQ(checkpoint.lastDate, -1);
    EXPECT_EQ(checkpoint.count, 0);
    ASSERT_TRUE(RecordCrashReportSent(checkpointPath(), 20260102));
    EXPECT_EQ(ReadCrashCheckpoint(checkpointPath()).count, 1);
}

TEST_F(CrashHandlingTest, DumpOnRequestIsRememberedAndSentOnlyWhileReportingIsOn)
{
    ASSERT_TRUE(InstallCrashHandler(dumps.path()));
    EXPECT_FALSE(InstallCrashHandler(dumps.path()));
    CrashHandleService service;

    QSignalSpy received(&server, &Tessaly::Test::FakeReportServer::requestReceived);
    QString first;
    ASSERT_TRUE(service.WriteMinidump(first));
    EXPECT_TRUE(first.startsWith(dumps.path() + QLatin1Char('/')));
    EXPECT_TRUE(first.endsWith(QStringLiteral(".dmp")));
    EXPECT_TRUE(QFile::exists(first));
    ASSERT_TRUE(received.wait(20000)); // reporting on: the crash path sends it

    service.SetReportEnabled(false);
    QString second;
    ASSERT_TRUE(service.WriteMinidump(second));
    EXPECT_NE(second, first);
    EXPECT_EQ(GetLastDumpPath(), second);
    QCoreApplication::processEvents();
    EXPECT_EQ(server.connections, 1);
    // A dump on request is attached to its report, never offered again at the next start.
    EXPECT_TRUE(CrashDumpHandler::PendingDumps(dumps.path()).isEmpty());
}

} // namespace
