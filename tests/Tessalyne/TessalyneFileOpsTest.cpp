// The main window's file operations where the user and other programs reach them: the File menu's
// save actions, the save question, the command line and the command packets.

#include "Common/AppInfo.h"
#include <QSettings>
#include "Avatar/Avatar.h"
#include "Avatar/AvatarRoot.h"
#include "Common/AssetFolder.h"
#include "Common/FileDialog.h"
#include "Common/TempFolder.h"
#include "Common/TypedFile.h"
#include "Common/ZipContainer.h"
#include "GuiBase/Kizket.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Library.h"
#include "Ingredient/Light.h"
#include "Support/GLTestContext.h"
#include "Support/MessageSpy.h"
#include "Tessalyne/CommandLineGate.h"
#include "TessalyneFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <QTemporaryDir>
#include <QtTest/QTest>

using namespace Tessaly;
using Tessaly::Test::MainWindowTest;
using Tessaly::Test::MessageSpy;

namespace {

const QString kToken = QStringLiteral("00112233445566778899aabbccddeeff");

// Answers the file dialogs in turn with the given paths (the last one again when they run out)
// and records the folder each dialog started in.
class ScriptedDialogs
{
public:
    explicit ScriptedDialogs(QStringList answers)
        : previous(GetFileDialogSink())
        , answers(std::move(answers))
    {
        SetFileDialogSink([this](const FileDialogRequest& request) {
            folders << request.folder;
            FileDialogAnswer answer;
            if (!this->answers.isEmpty())
                answer.paths << (this->answers.size() > 1 ? this->answers.takeFirst() : this->answers.first());
            return answer;
        });
    }
    ~ScriptedDialogs() { SetFileDialogSink(previous); }
    QStringList folders;

private:
    FileDialogSink previous;
    QStringList answers;
};

struct FakeReader
{
    QStringList bodies;
    FakeReader()
    {
        SetProjectReader([this](const QString& body, bool) {
            bodies << body;
            return true;
        });
    }
    ~FakeReader() { SetProjectReader({}); }
};

QStringList ArchiveNames(const QString& path, const QString& folder)
{
    TypedFile typed(path, TypedFile::QFileBackEnd, 1, QStringLiteral("r"));
    QByteArray body;
    if (!typed.headerValid || !typed.ReadBody(body))
        return {};
    const QString archive = QDir(folder).filePath(QStringLiteral("body.zip"));
    QFile file(archive);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(body);
    file.close();
    QStringList extracted;
    QString out = folder;
    QString log;
    if (!UnzipFiles(archive, extracted, out, log, false))
        return {};
    QStringList names;
    for (const QString& entry : extracted)
        names << QFileInfo(entry).fileName();
    names.sort();
    return names;
}

} // namespace

class FileOpsTest : public MainWindowTest
{
protected:
    void TearDown() override
    {
        QSettings(AppInfo::Instance().GetProductName(), QStringLiteral("preference"))
            .remove(QStringLiteral("CommandLineAccessTokens"));
        MainWindowTest::TearDown();
    }
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
    void AllowToken()
    {
        QSettings(AppInfo::Instance().GetProductName(), QStringLiteral("preference"))
            .setValue(QStringLiteral("CommandLineAccessTokens"), QStringList { kToken });
    }
    static QString Command(const QStringList& arguments)
    {
        return BuildCommandString(QStringList { QStringLiteral("/usr/bin/tessalyne") } + arguments);
    }
};

TEST_F(FileOpsTest, WithNoChangesTheSaveQuestionAnswersOverwriteWithoutABox)
{
    MessageSpy spy(2);
    w()->m_UnsavedChanges = false;
    EXPECT_EQ(w()->AskSaveChanges(), 3);
    EXPECT_TRUE(spy.messages().isEmpty());
}

TEST_F(FileOpsTest, SaveProjectFromTheFileMenuWritesTheSceneAsAProject)
{
    auto* light = new Light({ 0.0f, 0.0f, 1.0f, 0.0f }, { 1.0f, 1.0f, 1.0f, 1.0f }, { 0.5f, 0.5f, 0.5f, 1.0f },
                            { 0.0f, 0.0f, 0.0f, 1.0f }, false, true);
    View3DBase* view = w()->Get3DView();
    ASSERT_NE(view, nullptr);
    view->AddNode(light);
    const QString target = Path(QStringLiteral("a.b.ZPrj"));
    ScriptedDialogs dialogs({ target });
    MessageSpy spy;
    w()->actionSave_Project->trigger();
    EXPECT_TRUE(view->RemoveNode(light));

    ASSERT_TRUE(QFileInfo(target).isFile());
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(16), QByteArray(" ZPRJ       KIZ "));
    QTemporaryDir unpack;
    const QStringList names = ArchiveNames(target, unpack.path());
    EXPECT_EQ(names, (QStringList { "a.b.osw", "a.b.smp", "a.b.xml" }));
    QFile xml(QDir(unpack.path()).filePath(QStringLiteral("a.b.xml")));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QByteArray environment = xml.readAll();
    EXPECT_TRUE(environment.contains("    <IsLightShadow Value=\"true\" />\n")) << environment.constData();
    QFile manifest(QDir(unpack.path()).filePath(QStringLiteral("a.b.osw")));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    EXPECT_TRUE(manifest.readAll().startsWith("OSW File Version: 9|^^|Avatar link: 1|^^|Avatar Count: 1|^^|"
                                              "AvatarModel: NULL|^^|"));
    EXPECT_EQ(w()->m_CurrentProjectFile, target);
    EXPECT_EQ(QSettings(AppInfo::Instance().GetProductName(), QStringLiteral("Path"))
                  .value(QStringLiteral("CurrentProjectFilePath"))
                  .toString(),
              dir.path() + QLatin1Char('/'));
    for (const auto& message : spy.messages())
        EXPECT_EQ(message.text, QStringLiteral("Failed to save thumbnail image file.")) << message.text.toStdString();
}

TEST_F(FileOpsTest, AnUnwritableFolderAsksToMoveToTheUserFolderUntilAWritablePathIsChosen)
{
    const QString unwritable = Path(QStringLiteral("missing/folder/look.ZPrj"));
    const QString writable = Path(QStringLiteral("look.ZPrj"));
    ScriptedDialogs dialogs({ unwritable, unwritable, writable });
    MessageSpy spy(1); // "No": the dialog comes back in the same folder
    w()->actionSave_Project->trigger();
    ASSERT_GE(spy.messages().size(), 2);
    const QString question
        = QStringLiteral("No write permission. Are you going to move on User Folder - %1 ?").arg(QDir::homePath());
    EXPECT_EQ(spy.messages().at(0).text, question);
    EXPECT_EQ(spy.messages().at(1).text, question);
    ASSERT_EQ(dialogs.folders.size(), 3);
    EXPECT_EQ(dialogs.folders.at(1), dialogs.folders.at(0));
    EXPECT_TRUE(QFileInfo(writable).isFile());
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("missing"))));

    // "Yes" moves the next dialog to the home folder.
    ScriptedDialogs again({ unwritable, QString() });
    MessageSpy yes(0);
    w()->actionSave_Project->trigger();
    ASSERT_EQ(again.folders.size(), 2);
    EXPECT_TRUE(again.folders.at(1).startsWith(QDir::homePath() + QLatin1Char('/')));
}

TEST_F(FileOpsTest, ALoneProjectArgumentOpensItAndNothingElse)
{
    FakeReader reader;
    ScriptedDialogs dialogs({});
    const QString project = Path(QStringLiteral("Look.ZPRJ"));
    {
        QFile file(project);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PK\x03\x04 an old project, read as it is");
    }
    w()->AppMessage(Command({ project }));
    EXPECT_EQ(reader.bodies.size(), 1);
    EXPECT_EQ(quit.quits, 0);
    EXPECT_TRUE(dialogs.folders.isEmpty());

    // Neither a file nor a token: the program ends.
    w()->AppMessage(Command({ Path(QStringLiteral("nothing.ZPrj")), QStringLiteral("-Save_Image"), Path("x.png") }));
    EXPECT_EQ(quit.quits, 1);
    EXPECT_FALSE(QFileInfo::exists(Path("x.png")));
}

TEST_F(FileOpsTest, DisplaySwitchesAreNoAccessToken)
{
    AllowToken();
    EXPECT_TRUE(IsAccessTokenArgument(kToken, { kToken }));
    EXPECT_FALSE(IsAccessTokenArgument(QStringLiteral("-View_Shadow"), { kToken }));
    EXPECT_FALSE(IsAccessTokenArgument(kToken.toUpper(), { kToken }));
    w()->AppMessage(Command({ QStringLiteral("-View_Shadow"), QStringLiteral("-Save_Image"), Path("x.png") }));
    EXPECT_EQ(quit.quits, 1);
    EXPECT_FALSE(QFileInfo::exists(Path("x.png")));
}

TEST_F(FileOpsTest, ATokenWithAvatarAndImageSwitchesSavesOneImageAndSaysCompleted)
{
    if (Tessaly::Test::GLTestContext::noDisplay())
        GTEST_SKIP() << "no display: run through scripts/test for the OpenGL tests";
    AllowToken();
    w()->LoadStartAvatar();
    frame->resize(700, 600);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    const QString avatar = QDir(GetAssetFolder()).filePath(QStringLiteral("Avatar/Body/Default_Avatar.dae"));
    const QString image = Path(QStringLiteral("front.png"));
    w()->AppMessage(Command({ kToken, QStringLiteral("-Load_Avatar"), avatar, QStringLiteral("-Save_Image"), image }));
    EXPECT_EQ(quit.quits, 0);
    const QImage saved(image);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(600, 800));
    QFile status(Path(QStringLiteral("workingstatus.txt")));
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    EXPECT_EQ(status.readAll(), QByteArray("completed"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);

    // A size outside 1 to 16384 saves nothing and says so.
    const QString huge = Path(QStringLiteral("huge.png"));
    w()->AppMessage(Command({ kToken, QStringLiteral("-Save_Image_Size"), QStringLiteral("20000 10"),
                              QStringLiteral("-Save_Image"), huge }));
    EXPECT_FALSE(QFileInfo::exists(huge));
    QFile failed(Path(QStringLiteral("workingstatus.txt")));
    ASSERT_TRUE(failed.open(QIODevice::ReadOnly));
    EXPECT_EQ(failed.readAll(), QByteArray("Failed"));
}

TEST_F(FileOpsTest, AvatarSizeDigitsBecomeMillimetres)
{
    const BatchSettings batch = ParseBatchSwitches(SplitCommandString(
        Command({ kToken, QStringLiteral("-Load_Avatar_Size"), QStringLiteral("17051650") })));
    EXPECT_EQ(batch.sizeGroups, (QStringList { "1705", "1650" }));
    const std::vector<float> values = batch.SizeValues();
    ASSERT_EQ(values.size(), 2u);
    EXPECT_FLOAT_EQ(values[0], 170.5f);
    EXPECT_FLOAT_EQ(values[1], 165.0f);

    AllowToken();
    w()->LoadStartAvatar();
    Avatar* avatar = TheLibrary().currentAvatar;
    if (!avatar || !avatar->GetCurrentAvatarRoot())
        GTEST_SKIP() << "the shipped avatar is not in the asset folder";
    w()->AppMessage(Command({ kToken, QStringLiteral("-Load_Avatar_Size"), QStringLiteral("17051650") }));
    EXPECT_EQ(avatar->GetCurrentAvatarRoot()->targetSizeValues, (std::vector<float> { 1705.0f, 1650.0f }));
}

TEST_F(FileOpsTest, ABatchSwitchAtTheEndTakesTheEmptyValue)
{
    const BatchSettings batch
        = ParseBatchSwitches(SplitCommandString(Command({ kToken, QStringLiteral("-Save_Image_Size"),
                                                          QStringLiteral("640"), QStringLiteral("-Load_Avatar") })));
    EXPECT_TRUE(batch.avatarPath.isEmpty());
    // One number is not two: the size stays.
    EXPECT_EQ(batch.imageWidth, 600);
    EXPECT_EQ(batch.imageHeight, 800);
}

TEST_F(FileOpsTest, QuitAndNewGarmentPacketsStopWhenTheSaveIsCancelled)
{
    MessageSpy spy(2); // the save question answers "cancel"
    w()->m_UnsavedChanges = true;
    w()->m_CurrentProjectFile = QStringLiteral("/projects/shirt.ZPrj");
    Kizket newGarment(668);
    w()->ExecuteKizket(&newGarment);
    EXPECT_EQ(w()->m_CurrentProjectFile, QStringLiteral("/projects/shirt.ZPrj"));
    Kizket quitPacket(667);
    w()->ExecuteKizket(&quitPacket);
    EXPECT_EQ(quit.quits, 0);
    ASSERT_EQ(spy.messages().size(), 2);
    EXPECT_EQ(spy.messages().at(0).text, QStringLiteral("File not saved. Do you want to save?"));

    // "No": the new garment replaces the scene, the quit packet ends the program.
    spy.setAnswer(1);
    w()->ExecuteKizket(&newGarment);
    EXPECT_TRUE(w()->m_CurrentProjectFile.isEmpty());
    w()->ExecuteKizket(&quitPacket);
    EXPECT_EQ(quit.quits, 1);
}

TEST_F(FileOpsTest, ProjectPacketsSaveAndOpenAndEmptyPathsDoNothing)
{
    FakeReader reader;
    MessageSpy spy;
    const QString target = Path(QStringLiteral("socket.ZPrj"));
    auto save = CreateKizket(334, 8);
    static_cast<FilePathKizket*>(save.get())->path = target;
    w()->ExecuteKizket(save.get());
    ASSERT_TRUE(QFileInfo(target).isFile());
    auto open = CreateKizket(0, 8);
    w()->ExecuteKizket(open.get());
    EXPECT_TRUE(reader.bodies.isEmpty());
    static_cast<FilePathKizket*>(open.get())->path = target;
    w()->ExecuteKizket(open.get());
    EXPECT_EQ(reader.bodies.size(), 1);
    for (int32_t id : { 1003, 1336, 1667, 3500, 3502 }) {
        auto packet = CreateKizket(id, 8);
        w()->ExecuteKizket(packet.get());
    }
    EXPECT_EQ(reader.bodies.size(), 1);
}

namespace {

// An autosave of a run that ended without closing, in the autosave folder.
QString PlantAutosave(const QString& processId)
{
    const QString root = QDir::cleanPath(GetProcessAutosaveFolder() + QStringLiteral("/.."));
    QDir(root).mkpath(processId);
    const QString path = root + QLatin1Char('/') + processId + QStringLiteral("/autosave.zpac");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("garment");
    return path;
}

} // namespace

// A start-up project never set starts the plain scene quietly; one the user cleared is asked for.
TEST_F(FileOpsTest, TheSceneStartAsksForAClearedDefaultProjectUnlessAFileIsGiven)
{
    const QString text = QStringLiteral(
        "No Project file (ZPRJ) specified. Please specify the correct Project file path in the User Settings menu.");
    QSettings paths(AppInfo::Instance().GetProductName(), QStringLiteral("Path"));
    for (const bool cleared : { false, true }) {
        SCOPED_TRACE(cleared ? "cleared" : "never set");
        if (cleared)
            paths.setValue(QStringLiteral("projectFilePath"), QString());
        else
            paths.remove(QStringLiteral("projectFilePath"));
        paths.sync();
        MessageSpy spy(1);
        w()->InitializeScene();
        int shown = 0;
        for (const auto& message : spy.messages())
            shown += message.text == text;
        EXPECT_EQ(shown, cleared ? 1 : 0);
    }
    paths.remove(QStringLiteral("projectFilePath"));
    {
        FakeReader reader;
        const QString project = Path(QStringLiteral("Given.ZPrj"));
        QFile file(project);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PK\x03\x04 project");
        file.close();
        MessageSpy spy(1);
        w()->m_CommandLine = Command({ project });
        w()->InitializeScene();
        for (const auto& message : spy.messages())
            EXPECT_NE(message.text, text);
        EXPECT_EQ(reader.bodies.size(), 1);
    }
}

TEST_F(FileOpsTest, AnAutosaveOfAnEndedRunIsOfferedAndNoThrowsItAway)
{
    const QString autosave = PlantAutosave(QStringLiteral("999999"));
    MessageSpy spy(1);
    w()->OfferAutosaveRecovery();
    ASSERT_FALSE(spy.messages().isEmpty());
    EXPECT_EQ(spy.messages().first().text, QStringLiteral("Autosave file exists. Do you want to recover the Autosave file?"));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(autosave).absolutePath()));

    // "Yes" with a garment that cannot be read keeps the autosave for the next start.
    const QString kept = PlantAutosave(QStringLiteral("999998"));
    spy.setAnswer(0);
    w()->OfferAutosaveRecovery();
    EXPECT_TRUE(w()->m_UnsavedChanges);
    if (!w()->m_LastLoadSucceeded)
        EXPECT_TRUE(QFileInfo::exists(kept));
    QDir(QFileInfo(kept).absolutePath()).removeRecursively();
}

TEST_F(FileOpsTest, AProjectDroppedOnTheWindowOpens)
{
    FakeReader reader;
    const QString project = Path(QStringLiteral("Dropped.ZPrj"));
    {
        QFile file(project);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PK\x03\x04 project");
    }
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(project) });
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w(), &drop);
    EXPECT_EQ(reader.bodies.size(), 1);
    EXPECT_EQ(w()->m_CurrentProjectFile, project);
}
