// Garment files open into the pattern editor and the scene from every container form; damaged,
// newer and refused files are reported and change nothing; archives never write outside their
// private folder.

#include "Ingredient/GarmentLoading.h"

#include "Common/BinaryFile.h"
#include "Common/FileInfoRecord.h"
#include "Common/PrivateTemporaryFolder.h"
#include "Common/TypedFile.h"
#include "GuiBase/ClothFileInfo.h"
#include "GuiBase/GarmentWriter.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View2DBase.h"
#include "Ingredient/Transformer.h"
#include "PatternEditor/Editor2D.h"
#include "Support/MessageSpy.h"
#include "Support/PatternFixture.h"
#include "Support/ZipFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <cstring>

#include <gtest/gtest.h>

namespace Tessaly {
namespace {

class Frame : public MainFrameBase
{
public:
    View2DBase* Get2DView() override { return &view; }
    View2DBase view;
};

// The only member of a zip archive's bytes.
QByteArray firstMember(const QByteArray& archiveBytes, const QString& scratch)
{
    Tessaly::Test::WriteFileBytes(scratch, archiveBytes);
    QByteArray data;
    unzFile archive = unzOpen64(QFile::encodeName(scratch).constData());
    if (!archive)
        return data;
    unz_file_info64 info {};
    if (unzGoToFirstFile(archive) == UNZ_OK
        && unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK
        && unzOpenCurrentFile(archive) == UNZ_OK) {
        data.resize(qsizetype(info.uncompressed_size));
        unzReadCurrentFile(archive, data.data(), unsigned(data.size()));
        unzCloseCurrentFile(archive);
    }
    unzClose(archive);
    return data;
}

void writeGzip(const QString& path, const QByteArray& bytes)
{
    gzFile out = gzopen(QFile::encodeName(path).constData(), "wb");
    ASSERT_NE(out, nullptr);
    gzwrite(out, bytes.constData(), unsigned(bytes.size()));
    gzclose(out);
}

QStringList temporaryFiles()
{
    QStringList files;
    QDirIterator it(PrivateTemporaryFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

class GarmentLoadingTest : public Tessaly::Test::PatternFixture
{
protected:
    void SetUp() override
    {
        PatternFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        frame.view.editor = &source;
        for (float x0 : { 0.0f, 300.0f }) {
            auto* piece = new Pattern(std::vector<Vector2> { { x0, 0 }, { x0 + 200, 0 }, { x0 + 200, 300 }, { x0, 300 } });
            piece->PlusRefer();
            GiveSquareMesh(*piece, x0, 0.0f, 200.0f);
            source.patterns.push_back(piece);
        }
        clothNode.name = QStringLiteral("Cloth");
        scene.simulationRoot = &simulationRoot;
        scene.clothNode = &clothNode;
    }
    void TearDown() override
    {
        for (Pattern* piece : source.patterns)
            piece->MinusRefer();
        source.patterns.clear();
        PatternFixture::TearDown();
    }
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

    // The ".zpac" our writer makes, and the cloth file inside it.
    QString savedGarment()
    {
        const QString target = path("saved.zpac");
        if (!QFile::exists(target)) {
            EXPECT_TRUE(SaveGarment(frame, target));
        }
        return target;
    }
    QByteArray clothFileBytes()
    {
        auto typed = TypedFile::OpenAnyKind(savedGarment());
        QByteArray body;
        if (!typed || !typed->ReadBody(body))
            return QByteArray();
        return firstMember(body, path("scratch.zip"));
    }
    bool load(const QString& file)
    {
        GarmentLoadRequest request;
        request.path = file;
        request.editor = &target;
        request.history = &history;
        request.garmentText = &garmentText;
        return LoadGarmentFile(request, scene);
    }
    QString lastMessage() const { return spy.messages().isEmpty() ? QString() : spy.messages().back().text; }

    QTemporaryDir dir;
    Tessaly::Test::MessageSpy spy;
    PatternEditor source;
    PatternEditor target;
    Frame frame;
    Transformer3D simulationRoot;
    Transformer3D clothNode;
    GarmentScene scene;
    std::vector<ClothFileInfo> history;
    QString garmentText = QStringLiteral("Default");
};

TEST_F(GarmentLoadingTest, EveryContainerFormOpensIntoTheEditorWithAClothInTheScene)
{
    const QByteArray pac = clothFileBytes();
    ASSERT_GT(pac.size(), 8);
    int32_t version = 0;
    std::memcpy(&version, pac.constData(), 4);
    ASSERT_EQ(version, 274);

    Tessaly::Test::WriteFileBytes(path("raw.pac"), pac);
    writeGzip(path("packed.pac"), QByteArray("Tessaly Pattern and Cloth File Format 274\n") + pac.mid(4));
    Tessaly::Test::WriteZip(path("archive.zpac"), { { "archive.pac", pac } });
    const QString files[] = { savedGarment(), path("raw.pac"), path("packed.pac"), path("archive.zpac") };
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        spy.clear();
        const QStringList before = temporaryFiles();
        ASSERT_TRUE(load(file)) << lastMessage().toStdString();
        EXPECT_EQ(target.patterns.size(), 2u);
        ASSERT_NE(library.currentClothController, nullptr);
        EXPECT_EQ(library.currentClothController->patterns.size(), 2u);
        EXPECT_EQ(clothNode.sceneObjects.size(), 2u) << "the pieces' shapes hang under \"Cloth\"";
        EXPECT_EQ(library.currentFiles[CurrentGarmentFile].path, file);
        ASSERT_EQ(history.size(), 1u);
        EXPECT_EQ(history[0].patternCount, 2);
        EXPECT_EQ(garmentText, QStringLiteral("Default"));
        EXPECT_EQ(temporaryFiles(), before) << "every temporary file of the load is gone";
    }
    // The cloth hangs in the simulation root's controllers; opening again replaces it.
    EXPECT_EQ(std::count_if(library.controllerList.begin(), library.controllerList.end(),
                            [](Controller* c) { return dynamic_cast<ClothController*>(c) != nullptr; }),
              1);
}

TEST_F(GarmentLoadingTest, RefusedNewerAndDamagedFilesKeepTheOpenGarment)
{
    const QByteArray pac = clothFileBytes();
    ASSERT_TRUE(load(savedGarment()));
    ClothController* openCloth = library.currentClothController;
    const std::vector<Pattern*> openPatterns(target.patterns.begin(), target.patterns.end());

    QByteArray newer = pac;
    const int32_t next = 275;
    std::memcpy(newer.data(), &next, 4);
    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    const Case cases[] = {
        { "sa", QByteArray("sa whatever follows"), "This feature is not available in the current version." },
        { "newer", newer, "Failed to load. The file was created in a higher version." },
        { "cut in the patterns", pac.left(pac.size() / 2), "Failed to load. Corrupted file." },
        { "cut in the history", pac.left(30), "Corrupted file." },
        { "damaged gzip", QByteArray("\x1f\x8b\x08\x00garbage", 12), "Failed to load PAC file." },
        { "empty", QByteArray(), "Failed to load. Corrupted file." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spy.clear();
        const QString file = path("case.pac");
        Tessaly::Test::WriteFileBytes(file, c.bytes);
        const QStringList before = temporaryFiles();
        EXPECT_FALSE(load(file));
        EXPECT_EQ(lastMessage(), QLatin1String(c.message));
        EXPECT_EQ(temporaryFiles(), before);
        EXPECT_EQ(std::vector<Pattern*>(target.patterns.begin(), target.patterns.end()), openPatterns);
        EXPECT_EQ(library.currentClothController, openCloth);
    }
    // A gzip stream whose first line is not the format line is damaged.
    spy.clear();
    writeGzip(path("wrongline.pac"), QByteArray("Some Other Format 274\n") + pac.mid(4));
    EXPECT_FALSE(load(path("wrongline.pac")));
    EXPECT_EQ(lastMessage(), QStringLiteral("Failed to load. Corrupted file."));
    EXPECT_EQ(target.patterns.size(), 2u);
}

TEST_F(GarmentLoadingTest, AVersion40FileHasOneMadeUpHistoryRecord)
{
    QByteArray bytes(4, '\0');
    const int32_t version = 40;
    std::memcpy(bytes.data(), &version, 4);
    bytes += "PatternCount: 0\nSeamLinePairCount 0\nDeforTessal\n";
    Tessaly::Test::WriteFileBytes(path("old.pac"), bytes);
    ASSERT_TRUE(load(path("old.pac"))) << lastMessage().toStdString();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].author, QStringLiteral("KIZ"));
    EXPECT_EQ(history[0].patternCount, 1);
    EXPECT_EQ(history[0].programVersion, QStringLiteral("0.0.0.0"));
    ASSERT_FALSE(spy.messages().isEmpty());
    EXPECT_TRUE(spy.messages().front().text.startsWith(QLatin1String("This file was created in very initial version.")));
    EXPECT_EQ(library.currentClothController, nullptr) << "no patterns, no cloth";
}

TEST_F(GarmentLoadingTest, ArchiveEntriesNeverWriteOutsideTheirPrivateFolder)
{
    const QByteArray pac = clothFileBytes();
    const QString outside = dir.filePath(QStringLiteral("escape"));
    const QByteArray absolute = QFile::encodeName(dir.filePath(QStringLiteral("absolute")));
    Tessaly::Test::WriteZip(path("evil.zpac"), { { "../escape", "x" }, { absolute.mid(1), "y" }, { absolute, "z" }, { "ok.pac", pac } });
    load(path("evil.zpac"));
    EXPECT_FALSE(QFile::exists(outside));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("absolute"))));
    QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    QStringList names;
    while (it.hasNext())
        names.append(it.next().section(QLatin1Char('/'), -1));
    names.sort();
    EXPECT_EQ(names, QStringList({ "evil.zpac", "saved.zpac", "scratch.zip" }));
}

TEST_F(GarmentLoadingTest, TheLastPacEntryOfAnArchiveIsReadWhateverItsCase)
{
    const QByteArray pac = clothFileBytes();
    Tessaly::Test::WriteZip(path("two.zpac"), { { "first.pac", QByteArray("damaged") }, { "SECOND.PAC", pac } });
    ASSERT_TRUE(load(path("two.zpac"))) << lastMessage().toStdString();
    EXPECT_EQ(target.patterns.size(), 2u);
}

} // namespace
} // namespace Tessaly
