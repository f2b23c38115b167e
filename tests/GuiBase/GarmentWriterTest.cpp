// The garment file: a typed ZPAC file around a zip of the cloth file, written only as a whole.

#include "GuiBase/GarmentWriter.h"

#include "Common/GarmentFileVersion.h"
#include "Common/KTProgressManager.h"
#include "Common/LengthPrefixedString.h"
#include "Common/PrivateTemporaryFolder.h"
#include "Common/TypedFile.h"
#include "GuiBase/ClothFileInfo.h"
#include "Common/StringScrambler.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View2DBase.h"
#include "PatternEditor/Editor2D.h"
#include "Support/GridMesh.h"
#include "Support/MessageSpy.h"
#include "Support/PatternFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <minizip/unzip.h>

#include <cstring>

#include <gtest/gtest.h>

using namespace Tessaly;

namespace {

class Frame : public MainFrameBase
{
public:
    View2DBase* Get2DView() override { return &view; }
    View2DBase view;
};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names and contents of the archive's members.
std::map<QString, QByteArray> archiveMembers(const QByteArray& archiveBytes, const QString& scratch)
{
    std::map<QString, QByteArray> members;
    {
        QFile file(scratch);
        if (!file.open(QIODevice::WriteOnly))
            return members;
        file.write(archiveBytes);
    }
    unzFile archive = unzOpen64(QFile::encodeName(scratch).constData());
    if (!archive)
        return members;
    for (int result = unzGoToFirstFile(archive); result == UNZ_OK; result = unzGoToNextFile(archive)) {
        char name[260] = {};
        unz_file_info64 info {};
        if (unzGetCurrentFileInfo64(archive, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        QByteArray data(int(info.uncompressed_size), '\0');
        if (unzOpenCurrentFile(archive) == UNZ_OK) {
            unzReadCurrentFile(archive, data.data(), unsigned(data.size()));
            unzCloseCurrentFile(archive);
        }
        members[QString::fromLocal8Bit(name)] = data;
    }
    unzClose(archive);
    return members;
}

class GarmentWriterTest : public Test::PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        frame.view.editor = &editor;
        for (float x0 : { 0.0f, 300.0f }) {
            auto* piece = new Pattern(std::vector<Vector2> { { x0, 0 }, { x0 + 200, 0 }, { x0 + 200, 300 }, { x0, 300 } });
            piece->PlusRefer();
            editor.patterns.push_back(piece);
        }
    }
    void TearDown() override
    {
        for (Pattern* piece : editor.patterns)
            piece->MinusRefer();
        editor.patterns.clear();
        editor.pipings.clear();
        PatternFixture::TearDown();
    }
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    // Saves inside a progress report, as the main window does; true when it reported "Complete".
    bool SaveReportingProgress(const QString& target, bool& complete)
    {
        QWidget window;
        KTProgressManager manager(&window);
        g_progressManager = &manager;
        g_frameHandler = &frame;
        manager.Begin(false);
        const bool saved = SaveGarment(frame, target);
        complete = manager.m_pProgressBar && manager.m_pProgressBar->label
            && manager.m_pProgressBar->label->text().contains(QLatin1String(kSaveCompleteText));
        manager.End();
        g_progressManager = nullptr;
        g_frameHandler = nullptr;
        return saved;
    }

    QTemporaryDir dir;
    Tessaly::Test::MessageSpy spy;
    PatternEditor editor;
    Frame frame;
};

TEST_F(GarmentWriterTest, TheGarmentFileIsATypedZpacAroundTheClothFile)
{
    const QString target = path("a.zpac");
    bool complete = false;
    ASSERT_TRUE(SaveReportingProgress(target, complete))
        << (spy.messages().isEmpty() ? "" : spy.messages().front().text.toStdString());
    EXPECT_TRUE(complete);
    const QByteArray bytes = readAll(target);
    ASSERT_GE(bytes.size(), 16);
    EXPECT_EQ(bytes.left(16), QByteArray(" ZPAC       KIZ "));

    auto typed = TypedFile::OpenAnyKind(target);
    ASSERT_NE(typed, nullptr);
    QByteArray body;
    ASSERT_TRUE(typed->ReadBody(body));
    const auto members = archiveMembers(body, path("scratch.zip"));
    ASSERT_EQ(members.size(), 1u) << "without an avatar there is no pose file";
    const auto pac = members.find(QStringLiteral("a.pac"));
    ASSERT_NE(pac, members.end());
    int32_t version = 0;
    ASSERT_GE(pac->second.size(), 4);
    std::memcpy(&version, pac->second.constData(), 4);
    EXPECT_EQ(version, 274);
    // The avatar part without an avatar is one 0 byte, before the sketch count and current index.
    const QByteArray tail = pac->second.right(9);
    EXPECT_EQ(tail.at(0), '\0');
    EXPECT_EQ(tail.mid(1), QByteArray("\0\0\0\0\xff\xff\xff\xff", 8));

    // The history gained one record of this save.
    ASSERT_EQ(frame.fileHistory.size(), 1u);
    EXPECT_EQ(frame.fileHistory.back().patternCount, 2);
    EXPECT_EQ(frame.fileHistory.back().fileVersion, kGarmentFileVersion);

    // No member is left in the temporary folder.
    QDirIterator it(PrivateTemporaryFolder(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        EXPECT_FALSE(it.next().endsWith(QLatin1String("/a.pac")));
}

TEST_F(GarmentWriterTest, AFailedSaveKeepsTheOldFileAndNeverReportsComplete)
{
    struct Case
    {
        const char* name;
        bool readOnly;
        bool unstorable;
        const char* message;
    };
    const Case cases[] = {
        { "read-only target", true, false, "Failed to save ZPAC file on Header Creation : " },
        { "garment the section cannot store", false, true, "Failed to save PAC file." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spy.clear();
        const QString target = path("old.zpac");
        QFile::remove(target);
        {
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old bytes");
        }
        if (c.readOnly)
            QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadUser);
        if (c.unstorable)
            editor.pipings.push_back(nullptr);
        bool complete = true;
        EXPECT_FALSE(SaveReportingProgress(target, complete));
        EXPECT_FALSE(complete);
        editor.pipings.clear();
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(readAll(target), QByteArray("old bytes"));
        ASSERT_FALSE(spy.messages().isEmpty());
        EXPECT_TRUE(spy.messages().back().text.startsWith(QLatin1String(c.message))) << spy.messages().back().text.toStdString();
        EXPECT_FALSE(QFile::exists(path("old.png"))) << "no thumbnail after a failure";
    }
}

TEST_F(GarmentWriterTest, WithoutAPatternEditorNothingIsWritten)
{
    frame.view.editor = nullptr;
    EXPECT_FALSE(SaveGarment(frame, path("b.zpac")));
    EXPECT_FALSE(QFile::exists(path("b.zpac")));
}

TEST(ClothFileInfoTest, TheWrittenAuthorIsTestAndTheRecordInMemoryKeepsItsOwn)
{
    QTemporaryDir dir;
    ClothFileInfo record;
    record.author = QStringLiteral("someone");
    record.patternCount = 3;
    record.fileVersion = 274;
    record.programVersion.clear();
    const QString file = dir.filePath(QStringLiteral("history"));
    FILE* out = std::fopen(QFile::encodeName(file).constData(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(record.Write(out));
    std::fclose(out);
    EXPECT_EQ(record.author, QStringLiteral("someone"));

    FILE* in = std::fopen(QFile::encodeName(file).constData(), "rb");
    ASSERT_NE(in, nullptr);
    QString text;
    ASSERT_TRUE(ReadLengthPrefixedString(in, text));
    std::fclose(in);
    QString plain;
    DecodeScrambledText(text, plain);
    const QString stored = QStringLiteral("3 test 274 0.0.0.0 ");
    EXPECT_EQ(plain, stored + Md5HexOfText(stored));
}

TEST(ClothFileInfoTest, ASaveBySameUserGrowsTheLastRecordAndAnotherUserAppends)
{
    std::vector<ClothFileInfo> history;
    AddSaveToHistory(history, QString(), 2, QStringLiteral("1.2.3.4"));
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].author, QStringLiteral("test"));
    EXPECT_EQ(history[0].programVersion, QStringLiteral("1.2.3.4"));
    AddSaveToHistory(history, QStringLiteral("test"), 3, QStringLiteral("1.2.3.4"));
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].patternCount, 5);
    AddSaveToHistory(history, QStringLiteral("ann"), -1, QStringLiteral("1.2.3.4"));
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[1].patternCount, 1) << "one without a pattern editor";
}

} // namespace
