#include "Common/TypedFile.h"

#include "Common/AppInfo.h"
#include "GuiBase/MainFrameBase.h"
#include "Support/TestData.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace Tessaly;
using Tessaly::Test::readAll;
using Tessaly::Test::writeAll;

namespace {

QByteArray bodyFor(int kind)
{
    QRandomGenerator random(quint32(kind) + 11);
    QByteArray bytes(3000 + kind * 17, '\0');
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// A main frame whose 3D view is a plain red picture.
class FakeFrame : public MainFrameBase
{
public:
    QPixmap Render3DThumbnail(const QSize& size) override
    {
        requested = size;
        QPixmap pixmap(size);
        pixmap.fill(Qt::red);
        return pixmap;
    }
    QSize requested;
};

class FrameScope
{
public:
    explicit FrameScope(MainFrameBase* frame) { g_frameHandler = frame; }
    ~FrameScope() { g_frameHandler = nullptr; }
};

bool writeWithQFile(const QString& path, int kind, const QByteArray& body)
{
    TypedFile typed(path, TypedFile::QFileBackEnd, kind, "w");
    const QString bodyPath = path + ".body";
    QFile file(bodyPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(body);
    file.close();
    return typed.TakeBodyFromFile(bodyPath) && typed.WriteWithQFile();
}

bool writeWithFile(const QString& path, int kind, const QByteArray& body)
{
    TypedFile typed(path, TypedFile::FileBackEnd, kind, "w");
    FILE* out = nullptr;
    if (!typed.GetBodyFile(out))
        return false;
    std::fwrite(body.constData(), 1, size_t(body.size()), out);
    return typed.FinishBody(out);
}

class TypedFileTest : public ::testing::Test
{
protected:
    void SetUp() override { AppInfo::Instance().InitializeForCurrentProcess(); }
    QString path(const QString& name) const { return dir.path() + "/" + name; }
    QTemporaryDir dir;
};

} // namespace

TEST_F(TypedFileTest, EveryKindRoundTripsByteExactThroughBothBackEnds)
{
    for (int kind = 0; kind < TypedFile::kindCount; ++kind) {
        const QByteArray body = bodyFor(kind);
        const QString viaQFile = path(QString("q%1").arg(kind));
        const QString viaFile = path(QString("f%1").arg(kind));
        ASSERT_TRUE(writeWithQFile(viaQFile, kind, body)) << kind;
        ASSERT_TRUE(writeWithFile(viaFile, kind, body)) << kind;
        // Both back ends lay out the same bytes; only the times (offsets 40 to 63) differ.
        const QByteArray a = readAll(viaQFile), b = readAll(viaFile);
        EXPECT_EQ(a.left(40), b.left(40)) << kind;
        EXPECT_EQ(a.mid(64), b.mid(64)) << kind;
        EXPECT_FALSE(QFile::exists(viaQFile + ".body")) << kind;

        for (const QString& written : { viaQFile, viaFile }) {
            TypedFile reader(written, TypedFile::QFileBackEnd, (kind + 1) % TypedFile::kindCount, "r");
            ASSERT_TRUE(reader.headerValid) << kind;
            EXPECT_EQ(reader.kind, kind);
            EXPECT_EQ(QByteArray(reader.magic, 16), QByteArray(reader.kinds[size_t(kind)].magic, 16));
            QByteArray read;
            ASSERT_TRUE(reader.ReadBody(read)) << kind;
            EXPECT_EQ(read, body) << kind;
            EXPECT_EQ(reader.productName, "KIZ Ormwell Webkeep");
            EXPECT_EQ(reader.versionMajor, 2);
            EXPECT_EQ(reader.buildNumber, 16257);
            EXPECT_EQ(reader.createdTime, reader.modifiedTime);

            TypedFile streamed(written, TypedFile::FileBackEnd, kind, "r");
            ASSERT_TRUE(streamed.headerValid) << kind;
            FILE* in = nullptr;
            ASSERT_TRUE(streamed.GetBodyFile(in));
            QByteArray viaStream(body.size() + 10, '\0');
            EXPECT_EQ(std::fread(viaStream.data(), 1, size_t(viaStream.size()), in), size_t(body.size()));
            EXPECT_EQ(viaStream.left(body.size()), body);
        }
    }
    EXPECT_EQ(QByteArray(TypedFile("", 0, 0, "r").kinds[0].magic), " ZPAC       KIZ ");
    EXPECT_EQ(QDir(dir.path()).entryList({ "*.tmp" }, QDir::Files), QStringList());
}

TEST_F(TypedFileTest, HandMadeHeaderWithEmptyStringsHasTheDocumentedLayout)
{
    TypedFile typed(Tessaly::Test::testDataPath("typedfile/empty-strings.avs"), TypedFile::FileBackEnd, 4, "r");
    ASSERT_TRUE(typed.headerValid);
    EXPECT_EQ(typed.headerBlockSize, 76);
    EXPECT_EQ(typed.bodyOffset, 100u);
    EXPECT_EQ(typed.bodySize, 4u);
    EXPECT_EQ(typed.createdTime, 1500000000000);
    EXPECT_EQ(typed.modifierId, 8);
    FILE* in = nullptr;
    ASSERT_TRUE(typed.GetBodyFile(in));
    char body[5] = {};
    EXPECT_EQ(std::fread(body, 1, 4, in), 4u);
    EXPECT_STREQ(body, "BODY");
}

TEST_F(TypedFileTest, HeaderlessAndDamagedFilesAreNotTakenForTypedFiles)
{
    for (const char* name :
         { "legacy.pan", "short.zpac", "negative-block.zpac", "truncated-header.mea", "huge-string-count.mea" }) {
        const QString fixture = Tessaly::Test::testDataPath(QString("typedfile/") + name);
        ASSERT_TRUE(QFile::exists(fixture)) << name;
        for (int backEnd : { 0, 1 }) {
            TypedFile typed(fixture, backEnd, 11, "r");
            EXPECT_FALSE(typed.headerValid) << name << " back end " << backEnd;
            QByteArray body;
            EXPECT_FALSE(typed.ReadBody(body)) << name;
            FILE* in = nullptr;
            EXPECT_FALSE(typed.GetBodyFile(in)) << name;
        }
    }
    // A whole header with its body cut short is a typed file whose body cannot be read.
    TypedFile cut(Tessaly::Test::testDataPath("typedfile/truncated-body.zprj"), 0, 1, "r");
    EXPECT_TRUE(cut.headerValid);
    QByteArray body;
    EXPECT_FALSE(cut.ReadBody(body));
    EXPECT_TRUE(body.isEmpty());

    TypedFile legacy(Tessaly::Test::testDataPath("typedfile/legacy.pan"), 1, 11, "r");
    ASSERT_NE(legacy.file, nullptr);
    EXPECT_EQ(std::ftell(legacy.file), 16) << "a legacy file is read no further than its first 16 bytes";
}

TEST_F(TypedFileTest, RewritingKeepsCreationAndAuthorAndRenewsTheRest)
{
    for (int backEnd : { 0, 1 }) {
        const QString file = path(QString("keep%1.zpac").arg(backEnd));
        ASSERT_TRUE(backEnd == 0 ? writeWithQFile(file, 0, "one") : writeWithFile(file, 0, "one"));
        {
            TypedFile rewrite(file, backEnd, 0, "w");
            ASSERT_TRUE(rewrite.keepCreation);
            // Pretend the first writer was someone else, with a name beyond ASCII.
            rewrite.createdTime = 1234;
            rewrite.creatorId = 99;
            rewrite.authorName = QString::fromUtf8("Zoë Müller-Łukasz");
            rewrite.infoText2 = QString::fromUtf8("ünïcode");
            if (backEnd == 0) {
                writeAll(file + ".body", "two");
                ASSERT_TRUE(rewrite.TakeBodyFromFile(file + ".body"));
                ASSERT_TRUE(rewrite.WriteWithQFile());
            } else {
                FILE* out = nullptr;
                ASSERT_TRUE(rewrite.GetBodyFile(out));
                std::fputs("two", out);
                ASSERT_TRUE(rewrite.FinishBody(out));
            }
        }
        TypedFile read(file, backEnd, 0, "r");
        ASSERT_TRUE(read.headerValid);
        EXPECT_EQ(read.createdTime, 1234);
        EXPECT_EQ(read.creatorId, 99);
        EXPECT_GT(read.modifiedTime, 1234);
        EXPECT_EQ(read.authorName, QString::fromUtf8("Zoë Müller-Łukasz"));
        EXPECT_EQ(read.infoText2, QString::fromUtf8("ünïcode"));
        EXPECT_EQ(readAll(file).right(3), "two");
    }
}

TEST_F(TypedFileTest, RewriteOverAnotherKindWritesTheRequestedKind)
{
    ASSERT_TRUE(writeWithQFile(path("x"), 8, "fabric"));
    ASSERT_TRUE(writeWithQFile(path("x"), 20, "button"));
    TypedFile read(path("x"), 0, 8, "r");
    EXPECT_EQ(read.kind, 20);
}

TEST_F(TypedFileTest, SnapshotKindsTakeA70PixelThumbnailAndOwnImageKindsWaitForTheirWriter)
{
    FakeFrame frame;
    FrameScope scope(&frame);
    TypedFile project(path("p.zprj"), 0, 1, "w");
    ASSERT_NE(project.thumbnail, nullptr);
    EXPECT_EQ(frame.requested, QSize(70, 70));
    writeAll(path("body"), "PK");
    ASSERT_TRUE(project.TakeBodyFromFile(path("body")));
    ASSERT_TRUE(project.WriteWithQFile());

    auto browsed = TypedFile::OpenAnyKind(path("p.zprj"));
    ASSERT_TRUE(browsed->headerValid);
    EXPECT_EQ(browsed->kind, 1);
    ASSERT_TRUE(browsed->HasThumbnail());
    QPixmap thumbnail;
    ASSERT_TRUE(browsed->ReadThumbnail(thumbnail));
    EXPECT_EQ(thumbnail.size(), QSize(70, 70));
    EXPECT_EQ(thumbnail.toImage().pixelColor(35, 35), QColor(Qt::red));
    EXPECT_EQ(browsed->thumbnailOffset, uint32_t(24 + browsed->headerBlockSize));
    EXPECT_EQ(browsed->bodyOffset, browsed->thumbnailOffset + browsed->thumbnailSize);

    for (int ownImage : { 8, 15, 20, 21, 23 }) {
        TypedFile typed(path("own"), 0, ownImage, "w");
        EXPECT_EQ(typed.thumbnail, nullptr) << ownImage;
    }
    TypedFile noThumbnailKind(path("m.mea"), 0, 5, "w");
    noThumbnailKind.SetThumbnail(frame.Render3DThumbnail(QSize(8, 8)));
    writeAll(path("body"), "x");
    ASSERT_TRUE(noThumbnailKind.TakeBodyFromFile(path("body")));
    ASSERT_TRUE(noThumbnailKind.WriteWithQFile());
    TypedFile read(path("m.mea"), 0, 5, "r");
    EXPECT_EQ(read.thumbnailOffset, 0u);
    EXPECT_EQ(read.thumbnailSize, 0u);
    QPixmap none;
    EXPECT_FALSE(read.ReadThumbnail(none));
}

TEST_F(TypedFileTest, UnfinishedOrFailedWritesKeepTheOldFile)
{
    ASSERT_TRUE(writeWithFile(path("a.pan"), 11, "old body"));
    const QByteArray old = readAll(path("a.pan"));
    {
        TypedFile typed(path("a.pan"), 1, 11, "w");
        FILE* out = nullptr;
        ASSERT_TRUE(typed.GetBodyFile(out));
        std::fputs("half of a new", out);
    }
    EXPECT_EQ(readAll(path("a.pan")), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({ "a.pan" }));

    EXPECT_FALSE(writeWithQFile(path("missing/folder/b.zprj"), 1, "x"));
    EXPECT_FALSE(writeWithFile(path("missing/folder/b.pan"), 11, "x"));

    // The body's own file stays when the typed file could not be written.
    TypedFile typed(path("missing/c.zpac"), 0, 0, "w");
    writeAll(path("c.body"), "zip");
    ASSERT_TRUE(typed.TakeBodyFromFile(path("c.body")));
    EXPECT_FALSE(typed.WriteWithQFile());
    EXPECT_TRUE(QFile::exists(path("c.body")));
}

TEST_F(TypedFileTest, CallsOutOfOrderAnswerFalse)
{
    TypedFile notOpen(path("n.pan"), 1, 11, "w");
    EXPECT_FALSE(notOpen.FinishBody(nullptr));
    EXPECT_FALSE(QFile::exists(path("n.pan")));

    writeAll(path("empty"), "");
    TypedFile typed(path("t.zpac"), 0, 0, "w");
    EXPECT_FALSE(typed.TakeBodyFromFile(path("empty")));
    EXPECT_FALSE(typed.TakeBodyFromFile(path("nothing")));
    EXPECT_FALSE(TypedFile(path("t.zpac"), 1, 0, "w").WriteWithQFile());

    QFile::copy(Tessaly::Test::testDataPath("typedfile/empty-strings.avs"), path("zero.avs"));
    QByteArray bytes = readAll(path("zero.avs"));
    std::fill(bytes.begin() + 32, bytes.begin() + 40, '\0');
    writeAll(path("zero.avs"), bytes);
    TypedFile zero(path("zero.avs"), 0, 4, "r");
    ASSERT_TRUE(zero.headerValid);
    QByteArray body;
    EXPECT_FALSE(zero.ReadBody(body));

    EXPECT_EQ(OpenFileByMode(path("x"), "a"), nullptr);
    FILE* opened = OpenFileByMode(path("x"), "wb");
    ASSERT_NE(opened, nullptr);
    std::fclose(opened);
}
