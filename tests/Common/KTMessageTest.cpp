#include "Common/KTMessage.h"

#include "Common/AppInfo.h"
#include "Common/BugReport.h"
#include "Common/FrameHandler.h"
#include "Support/MessageSpy.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>

#include <utility>

using namespace Tessaly;

namespace {

class KTMessageTest : public ::testing::Test
{
protected:
    void SetUp() override { AppInfo::Instance().InitializeForCurrentProcess(); }

    static QStringList bugReportFiles()
    {
        QStringList files;
        const QDir temp(QDir::tempPath());
        for (const QString& folder : temp.entryList({ QStringLiteral("tessalyne-*") }, QDir::Dirs))
            for (const QString& name : QDir(temp.filePath(folder)).entryList({ QStringLiteral("BugReport_*.txt") }))
                files << temp.filePath(folder) + QLatin1Char('/') + name;
        return files;
    }
};

TEST_F(KTMessageTest, HoldingCheckDoesNothing)
{
    Tessaly::Test::MessageSpy spy;
    // Earlier tests of the same process may have left reports of their own.
    const QStringList before = bugReportFiles();
    KT_ASSERT(1 + 1 == 2);
    EXPECT_TRUE(spy.messages().isEmpty());
    EXPECT_EQ(bugReportFiles(), before);
}

TEST_F(KTMessageTest, FailedCheckWritesItsLineAndShowsTheFatalReportBox)
{
    Tessaly::Test::MessageSpy spy(0);
    const int line = __LINE__ + 1;
    KT_ASSERT(false);
    ASSERT_EQ(spy.messages().size(), 1);
    const MessageRecord& box = spy.messages()[0];
    EXPECT_EQ(box.type, 10); // "Report and Quit" or CANCEL
    EXPECT_EQ(box.code, QStringLiteral("E11000"));
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("The program has experienced an unexpected error")));
    EXPECT_TRUE(box.text.endsWith(QStringLiteral("\n") + box.reportPath));

    QFile report(box.reportPath);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_EQ(report.readAll(),
              QByteArray("ktAssert filePath = ") + __FILE__ + ", line = " + QByteArray::number(line) + "\n");
    EXPECT_TRUE(QFileInfo(box.reportPath).fileName().startsWith(QStringLiteral("BugReport_")));
}

TEST_F(KTMessageTest, ReportedErrorGoesToTheErrorBoxWithItsCodeAndPlace)
{
    Tessaly::Test::MessageSpy spy(2);
    KT_REPORT_ERROR(QStringLiteral("Failed to load. Corrupted file. - a.zprj, log="), QStringLiteral("E12013"));
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages()[0].type, 9);
    EXPECT_EQ(spy.messages()[0].code, QStringLiteral("E12013"));
    QFile report(spy.messages()[0].reportPath);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(report.readAll().startsWith(QByteArray("ktAssert filePath = ") + __FILE__));
}

TEST_F(KTMessageTest, MessageBoxClearsDrawingWhileOpenAndRestoresTheOldValue)
{
    for (const bool before : { true, false }) {
        g_drawEnabled = before;
        bool during = true;
        Tessaly::Test::MessageSpy spy;
        SetMessageSink([&](const MessageRecord&) {
            during = g_drawEnabled;
            return 0;
        });
        EXPECT_EQ(ShowMessageBox(QStringLiteral("hello")), 0);
        EXPECT_FALSE(during);
        EXPECT_EQ(g_drawEnabled, before);
    }
    g_drawEnabled = true;
}

TEST_F(KTMessageTest, TypedBoxGivesTheAnswerExceptForInformationAndWarning)
{
    Tessaly::Test::MessageSpy spy(1);
    EXPECT_EQ(ShowTypedMessageBox(QStringLiteral("q"), 3), 1);
    spy.setAnswer(0);
    EXPECT_EQ(ShowTypedMessageBox(QStringLiteral("q"), 3), 0);
    spy.setAnswer(7);
    EXPECT_EQ(ShowTypedMessageBox(QStringLiteral("w"), 2), 0);
    EXPECT_EQ(ShowTypedMessageBox(QStringLiteral("i"), 0), 0);
    EXPECT_EQ(spy.messages().size(), 4);
}

// Answers every box with 3 and keeps what it was asked to show.
class RecordingBoxHandler : public MessageBoxHandler
{
public:
    int ShowBox(const MessageRecord& record, bool once) override
    {
        shown.append({ record, once });
        return 3;
    }
    QList<std::pair<MessageRecord, bool>> shown;
};

TEST_F(KTMessageTest, BoxesGoToTheRegisteredHandlerAndWithoutOneToTheSink)
{
    RecordingBoxHandler handler;
    struct Registration
    {
        MessageBoxHandler* previous;
        ~Registration() { SetMessageBoxHandler(previous); }
    } registration { SetMessageBoxHandler(&handler) };

    EXPECT_EQ(ShowReportMessageBox(QStringLiteral("r"), 9, QStringLiteral("E12013"), QStringLiteral("/x.txt")), 3);
    EXPECT_EQ(ShowMessageBoxOnce(QStringLiteral("n"), 5, QStringLiteral("SimulationQuality")), 3);
    ASSERT_EQ(handler.shown.size(), 2);
    EXPECT_EQ(handler.shown[0].first.text, QStringLiteral("r"));
    EXPECT_EQ(handler.shown[0].first.code, QStringLiteral("E12013"));
    EXPECT_EQ(handler.shown[0].first.reportPath, QStringLiteral("/x.txt"));
    EXPECT_FALSE(handler.shown[0].second);
    EXPECT_EQ(handler.shown[1].first.key, QStringLiteral("SimulationQuality"));
    EXPECT_TRUE(handler.shown[1].second);

    SetMessageBoxHandler(nullptr);
    Tessaly::Test::MessageSpy spy(4);
    EXPECT_EQ(ShowReportMessageBox(QStringLiteral("r"), 9, QStringLiteral("E12013"), QStringLiteral("/x.txt")), 4);
    EXPECT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(handler.shown.size(), 2);
}

TEST_F(KTMessageTest, SilencedNoticeIsNotShownAndCountsAsYes)
{
    {
        QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("messagebox"));
        settings.setValue(QStringLiteral("AVTSaveInfo"), 2);
    }
    Tessaly::Test::MessageSpy spy(1);
    EXPECT_EQ(ShowMessageBoxOnce(QStringLiteral("n"), 1, QStringLiteral("AVTSaveInfo")), 0);
    EXPECT_EQ(ShowMessageBoxOnce(QStringLiteral("n"), 5, QStringLiteral("AVTSaveInfo")), 0);
    EXPECT_TRUE(spy.messages().isEmpty());

    EXPECT_EQ(ShowMessageBoxOnce(QStringLiteral("n"), 5, QStringLiteral("SimulationQuality")), 1);
    EXPECT_EQ(ShowMessageBoxOnce(QStringLiteral("n"), 1, QStringLiteral("SimulationQuality")), 0);
    ASSERT_EQ(spy.messages().size(), 2);
    EXPECT_EQ(spy.messages()[0].key, QStringLiteral("SimulationQuality"));

    EXPECT_EQ(ShowMessageBoxOnce(QStringLiteral("n"), 3, QStringLiteral("SimulationQuality")), 1);
    EXPECT_EQ(spy.messages().size(), 2);
}

} // namespace
