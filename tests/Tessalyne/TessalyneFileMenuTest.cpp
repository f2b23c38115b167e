#include "Common/FileDialog.h"
#include "Common/TempFolder.h"
#include "Common/TypedFile.h"
#include "KTWidget/KTMainDockWidget.h"
#include "Support/AnswerFileDialogs.h"
#include "Support/MessageSpy.h"
#include "TessalyneFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>

using namespace Tessaly;
using Tessaly::Test::AnswerFileDialogs;
using Tessaly::Test::MainWindowTest;
using Tessaly::Test::MessageSpy;

namespace {

// A project reader that records what it was handed.
struct FakeReader
{
    QStringList bodies;
    QList<QByteArray> contents;
    bool result = true;
    FakeReader()
    {
        SetProjectReader([this](const QString& body, bool) {
            bodies << body;
            QFile file(body);
            contents << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
            return result;
        });
    }
    ~FakeReader() { SetProjectReader({}); }
};

bool WriteProject(const QString& path, const QByteArray& body)
{
    TypedFile typed(path, TypedFile::QFileBackEnd, 1, QStringLiteral("w"));
    QFile file(path + QStringLiteral(".body"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(body);
    file.close();
    return typed.TakeBodyFromFile(path + QStringLiteral(".body")) && typed.WriteWithQFile();
}

QStringList TemporaryBodies()
{
    QString folder;
    if (!GetWritableTempFolder(folder))
        return {};
    return QDir(folder).entryList({ QStringLiteral("project*.zip") }, QDir::Files);
}

QString TitleOf(QDockWidget* dock)
{
    return qobject_cast<KTMainDockWidget*>(dock)->titleBar->titleLabel->text();
}

QStringList RecentPaths(Tessalyne* w)
{
    QStringList paths;
    for (QAction* a : w->menuRecent->actions())
        paths << a->objectName();
    return paths;
}

QStringList StoredRecent()
{
    QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("Path"));
    settings.beginGroup(QStringLiteral("Recent"));
    QStringList paths;
    for (int i = 0; settings.contains(QString::number(i)); ++i)
        paths << settings.value(QString::number(i)).toString();
    return paths;
}

} // namespace

class FileMenuTest : public MainWindowTest
{
protected:
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
    QString MakeProject(const QString& name, const QByteArray& body = QByteArrayLiteral("PK\x03\x04 archive"))
    {
        const QString path = Path(name);
        EXPECT_TRUE(WriteProject(path, body));
        return path;
    }
    QString MakeFile(const QString& name, const QByteArray& content = "x")
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }
    // A scene that a failed load must leave as it is.
    void MarkScene()
    {
        qobject_cast<KTMainDockWidget*>(w()->window3D)->SetTitle(QStringLiteral("shirt.ZPrj"));
        w()->m_CurrentProjectFile = QStringLiteral("/projects/shirt.ZPrj");
    }
    void ExpectSceneUntouched()
    {
        EXPECT_EQ(TitleOf(w()->window3D), QStringLiteral("shirt.ZPrj"));
        EXPECT_EQ(w()->m_CurrentProjectFile, QStringLiteral("/projects/shirt.ZPrj"));
    }
};

TEST_F(FileMenuTest, OpenProjectHandsTheArchiveToTheReaderAndLeavesNoTemporaryFile)
{
    FakeReader reader;
    const QString project = MakeProject(QStringLiteral("Dress.ZPrj"));
    MarkScene();
    AnswerFileDialogs answer(project);
    w()->actionOpen_Project->trigger();
    ASSERT_EQ(reader.bodies.size(), 1);
    EXPECT_EQ(reader.contents.first(), QByteArrayLiteral("PK\x03\x04 archive"));
    EXPECT_NE(reader.bodies.first(), project);
    EXPECT_FALSE(QFile::exists(reader.bodies.first()));
    EXPECT_TRUE(TemporaryBodies().isEmpty());
    EXPECT_EQ(w()->m_CurrentProjectFile, project);
    EXPECT_EQ(TitleOf(w()->window3D), QStringLiteral("Dress.ZPrj"));
    EXPECT_EQ(RecentPaths(w()), QStringList { project });
}

TEST_F(FileMenuTest, MissingProjectIsReportedAndTheSceneStays)
{
    FakeReader reader;
    MessageSpy spy;
    MarkScene();
    const QString missing = Path(QStringLiteral("gone.ZPrj"));
    EXPECT_FALSE(w()->LoadProjectFile(missing, false));
    EXPECT_FALSE(w()->LoadProjectFile(QString(), false));
    EXPECT_FALSE(w()->LoadProjectFile(dir.path(), false));
    ASSERT_EQ(spy.messages().size(), 3);
    EXPECT_EQ(spy.messages().first().text,
              QStringLiteral("Failed to read the ZPrj file, %1 file is not exist.").arg(missing));
    EXPECT_TRUE(reader.bodies.isEmpty());
    ExpectSceneUntouched();
}

TEST_F(FileMenuTest, DamagedBodyReportsE12013AndTouchesNothing)
{
    struct Case
    {
        const char* name;
        QByteArray body;
        int cut;
    };
    const Case cases[] = {
        { "not-a-zip.ZPrj", QByteArrayLiteral("garbage that is no archive"), 0 },
        { "cut-short.ZPrj", QByteArray(4000, 'P'), 1000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeReader reader;
        MessageSpy spy;
        MarkScene();
        QByteArray body = c.body;
        if (body.startsWith('P'))
            body[1] = 'K';
        const QString project = MakeProject(QLatin1String(c.name), body);
        if (c.cut) {
            QFile file(project);
            ASSERT_TRUE(file.resize(file.size() - c.cut));
        }
        EXPECT_FALSE(w()->LoadProjectFile(project, false));
        ASSERT_EQ(spy.messages().size(), 1);
        EXPECT_EQ(spy.messages().first().code, QStringLiteral("E12013"));
        EXPECT_TRUE(spy.messages().first().text.startsWith(QStringLiteral("Failed to read the ZPrj file - unzip error - ")));
        EXPECT_TRUE(reader.bodies.isEmpty());
        EXPECT_TRUE(TemporaryBodies().isEmpty());
        ExpectSceneUntouched();
    }
}

TEST_F(FileMenuTest, AFailedReadNeverBecomesTheCurrentProject)
{
    FakeReader reader;
    reader.result = false;
    MarkScene();
    const QString project = MakeProject(QStringLiteral("Broken.ZPrj"));
    EXPECT_FALSE(w()->LoadProjectFile(project, false));
    EXPECT_NE(w()->m_CurrentProjectFile, project);
    EXPECT_TRUE(TemporaryBodies().isEmpty());
}

TEST_F(FileMenuTest, WithoutARegisteredReaderTheSceneReadsTheProjectAndADamagedArchiveFailsWithAMessage)
{
    MessageSpy spy;
    MarkScene();
    const QString project = MakeProject(QStringLiteral("NoReader.ZPrj"));
    EXPECT_FALSE(w()->LoadProjectFile(project, true));
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_TRUE(spy.messages().first().text.startsWith(QStringLiteral("Failed to read the Project file")))
        << spy.messages().first().text.toStdString();
    ExpectSceneUntouched();
}

TEST_F(FileMenuTest, OldProjectWithoutHeaderIsReadInPlaceAndKept)
{
    FakeReader reader;
    const QString old = MakeFile(QStringLiteral("Old.ZPrj"), QByteArrayLiteral("PK\x03\x04 old archive"));
    EXPECT_TRUE(w()->LoadProjectFile(old, false));
    ASSERT_EQ(reader.bodies.size(), 1);
    EXPECT_EQ(reader.bodies.first(), old);
    EXPECT_TRUE(QFile::exists(old));
}

TEST_F(FileMenuTest, ANinthRecentFileDropsTheOldestAndReopeningMovesToTheEnd)
{
    QStringList files;
    for (int i = 0; i < 9; ++i)
        files << MakeFile(QStringLiteral("pattern%1.obj").arg(i));
    for (const QString& f : files)
        w()->LoadFileByKind(w()->GetFileTypeFromExtension(f), false, nullptr, QString(), QString(), f, false);
    const QStringList expected = files.mid(1);
    EXPECT_EQ(RecentPaths(w()), expected);
    EXPECT_EQ(StoredRecent(), expected);

    w()->menuRecent->actions().at(2)->trigger();
    QStringList moved = expected;
    moved.move(2, 7);
    EXPECT_EQ(RecentPaths(w()), moved);
    EXPECT_EQ(StoredRecent(), moved);

    // A new window reads the same list back.
    Rebuild();
    EXPECT_EQ(RecentPaths(w()), moved);
}

TEST_F(FileMenuTest, AVanishedRecentFileIsReportedAndChangesNothing)
{
    const QString kept = MakeFile(QStringLiteral("kept.obj"));
    const QString vanishing = MakeFile(QStringLiteral("vanishing.obj"));
    for (const QString& f : { vanishing, kept })
        w()->LoadFileByKind(12, false, nullptr, QString(), QString(), f, false);
    QFile::remove(vanishing);
    MessageSpy spy;
    w()->menuRecent->actions().first()->trigger();
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages().first().text, QStringLiteral("Failed to load. Invalid file path."));
    EXPECT_EQ(RecentPaths(w()), (QStringList { vanishing, kept }));
    EXPECT_EQ(StoredRecent(), (QStringList { vanishing, kept }));

    const QString empty = MakeFile(QStringLiteral("empty.obj"), QByteArray());
    w()->LoadFileByKind(12, false, nullptr, QString(), QString(), empty, false);
    EXPECT_EQ(spy.messages().last().text, QStringLiteral("Failed to load. Corrupted File."));
    EXPECT_EQ(RecentPaths(w()).size(), 2);
}

TEST_F(FileMenuTest, NewAndOpenProjectGoOnOnlyAfterASaveThatWasWritten)
{
    FakeReader reader;
    const QString project = MakeProject(QStringLiteral("Next.ZPrj"));
    AnswerFileDialogs answer(project);
    MarkScene();
    w()->m_UnsavedChanges = true;
    // "Save As": the save fails here (the editor holds no pattern), so it counts as cancel.
    MessageSpy spy(4);
    w()->actionOpen_Project->trigger();
    EXPECT_TRUE(reader.bodies.isEmpty());
    w()->action_NewFile->trigger();
    ExpectSceneUntouched();
    int questions = 0;
    for (const auto& message : spy.messages())
        questions += message.text == QStringLiteral("File not saved. Do you want to save?");
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(spy.messages().first().text, QStringLiteral("File not saved. Do you want to save?"));
    // "No" goes on without saving.
    spy.setAnswer(1);
    w()->actionOpen_Project->trigger();
    EXPECT_EQ(reader.bodies.size(), 1);
}
