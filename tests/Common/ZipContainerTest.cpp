#include "Common/ZipContainer.h"

#include "Common/AppInfo.h"
#include "Common/TempFolder.h"
#include "Support/MessageSpy.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>

#include <minizip/unzip.h>
#include <minizip/zip.h>

using namespace Tessaly;
using Tessaly::Test::readAll;
using Tessaly::Test::writeAll;

namespace {

QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

QByteArray gzipOf(const QByteArray& plain)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.path() + "/x.gz");
    gzFile out = gzopen(path.constData(), "wb");
    gzwrite(out, plain.constData(), unsigned(plain.size()));
    gzclose(out);
    return readAll(dir.path() + "/x.gz");
}

// An archive written with minizip directly, with whatever entry names a test needs.
void writeRawArchive(const QString& path, const QList<QPair<QByteArray, QByteArray>>& entries)
{
    zipFile zf = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    for (const auto& [name, data] : entries) {
        ASSERT_EQ(zipOpenNewFileInZip(zf, name.constData(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                      Z_DEFAULT_COMPRESSION),
                  ZIP_OK);
        zipWriteInFileInZip(zf, data.constData(), unsigned(data.size()));
        zipCloseFileInZip(zf);
    }
    zipClose(zf, nullptr);
}

struct Member
{
    QString name;
    QByteArray data;
    qint64 compressedStart = 0;
};

QList<Member> membersOf(const QString& archive)
{
    QList<Member> members;
    unzFile uf = unzOpen64(QFile::encodeName(archive).constData());
    if (!uf)
        return members;
    for (int r = unzGoToFirstFile(uf); r == UNZ_OK; r = unzGoToNextFile(uf)) {
        char name[512] = {};
        unz_file_info64 info {};
        unzGetCurrentFileInfo64(uf, &info, name, sizeof(name), nullptr, 0, nullptr, 0);
        Member member { QString::fromLocal8Bit(name), QByteArray(qsizetype(info.uncompressed_size), '\0') };
        unzOpenCurrentFile(uf);
        member.compressedStart = qint64(unzGetCurrentFileZStreamPos64(uf));
        unzReadCurrentFile(uf, member.data.data(), unsigned(member.data.size()));
        unzCloseCurrentFile(uf);
        members.append(member);
    }
    unzClose(uf);
    return members;
}

class ZipContainerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppInfo::Instance().InitializeForCurrentProcess();
        QSettings(AppInfo::Instance().GetProductName(), "Path").setValue("temporaryFolderPath", dir.path() + "/tmp/");
    }
    void TearDown() override { QSettings(AppInfo::Instance().GetProductName(), "Path").clear(); }
    QString path(const QString& name) const { return dir.path() + "/" + name; }

    QTemporaryDir dir;
};

} // namespace

TEST_F(ZipContainerTest, PlainFileComesBackRewoundAndGzipInflated)
{
    const QByteArray plain = randomBytes(50000, 1).toBase64();
    writeAll(path("plain.pan"), plain);
    writeAll(path("packed.pan"), gzipOf(plain));

    bool wasGzip = true;
    FILE* file = OpenMaybeGzipFile(path("plain.pan"), path("t1"), wasGzip);
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(wasGzip);
    EXPECT_EQ(std::ftell(file), 0);
    std::fclose(file);

    file = OpenMaybeGzipFile(path("packed.pan"), path("t2"), wasGzip);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(wasGzip);
    EXPECT_EQ(std::ftell(file), 0);
    std::fclose(file);
    EXPECT_EQ(readAll(path("t2")), plain);
}

TEST_F(ZipContainerTest, DamagedGzipGivesNullAndLeavesNoTemporaryFile)
{
    const QByteArray packed = gzipOf(randomBytes(50000, 2));
    writeAll(path("truncated.pan"), packed.left(packed.size() / 2));
    QByteArray corrupt = packed;
    corrupt[12] = char(0xFF);
    corrupt[13] = char(0xFF);
    writeAll(path("corrupt.pan"), corrupt);
    for (const char* name : { "truncated.pan", "corrupt.pan" }) {
        bool wasGzip = false;
        EXPECT_EQ(OpenMaybeGzipFile(path(name), path("t"), wasGzip), nullptr) << name;
        EXPECT_FALSE(QFile::exists(path("t"))) << name;
        int kind = -1;
        QStringList extracted;
        QString folder;
        EXPECT_FALSE(OpenGarmentFile(path(name), path("t"), kind, extracted, folder, false)) << name;
        EXPECT_EQ(kind, 2);
        EXPECT_FALSE(QFile::exists(path("t"))) << name;
    }
}

TEST_F(ZipContainerTest, GarmentFileKindFollowsItsFirstTwoBytes)
{
    const struct
    {
        const char* name;
        QByteArray bytes;
        int kind;
        bool ok;
    } cases[] = {
        { "empty", "", 0, true },       { "one byte", "\x1f", 0, true }, { "1F not gzip", "\x1f\x00zz", 0, true },
        { "P not zip", "Pz", 0, true }, { "sa", "sa....", 4, false },
    };
    for (const auto& c : cases) {
        writeAll(path("g.pac"), c.bytes);
        int kind = -1;
        QStringList extracted;
        QString folder;
        EXPECT_EQ(OpenGarmentFile(path("g.pac"), path("t"), kind, extracted, folder, false), c.ok) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
    }
}

TEST_F(ZipContainerTest, ArchiveRoundTripsByteExactInPathOrder)
{
    const std::set<QString> members { path("b/two.bin"), path("a/one.bin"), path("c/empty.bin"), path("c/exact.bin") };
    writeAll(path("a/one.bin"), randomBytes(100000, 3));
    writeAll(path("b/two.bin"), "text");
    writeAll(path("c/empty.bin"), "");
    writeAll(path("c/exact.bin"), randomBytes(4086, 4));
    ASSERT_TRUE(MakeZipFile(path("out.zip"), members));

    const QList<Member> read = membersOf(path("out.zip"));
    ASSERT_EQ(read.size(), 4);
    EXPECT_EQ(read[0].name, "one.bin");
    EXPECT_EQ(read[1].name, "two.bin");
    EXPECT_EQ(read[2].name, "empty.bin");
    EXPECT_EQ(read[3].name, "exact.bin");

    QStringList extracted;
    QString folder, log;
    ASSERT_TRUE(UnzipFiles(path("out.zip"), extracted, folder, log, true));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(folder.startsWith(dir.path() + "/tmp/"));
    ASSERT_EQ(extracted.size(), 4);
    EXPECT_EQ(readAll(folder + "one.bin"), readAll(path("a/one.bin")));
    EXPECT_EQ(readAll(folder + "exact.bin"), readAll(path("c/exact.bin")));
    EXPECT_EQ(readAll(folder + "empty.bin"), QByteArray());

    // A second extraction with the same list skips every member.
    EXPECT_TRUE(UnzipFiles(path("out.zip"), extracted, folder, log, false));
    EXPECT_EQ(extracted.size(), 8);
    EXPECT_TRUE(UnzipFiles(path("out.zip"), extracted, folder, log, false));
    EXPECT_EQ(extracted.size(), 8);
}

TEST_F(ZipContainerTest, MembersKeepTheirModificationTime)
{
    writeAll(path("m.txt"), "m");
    const QDateTime time(QDate(2019, 7, 3), QTime(14, 25, 36));
    {
        QFile file(path("m.txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(time, QFileDevice::FileModificationTime);
    }
    ASSERT_TRUE(MakeZipFile(path("t.zip"), { path("m.txt") }));
    unzFile uf = unzOpen64(QFile::encodeName(path("t.zip")).constData());
    ASSERT_EQ(unzGoToFirstFile(uf), UNZ_OK);
    unz_file_info64 info {};
    unzGetCurrentFileInfo64(uf, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    unzClose(uf);
    EXPECT_EQ(info.tmu_date.tm_year, 2019u);
    EXPECT_EQ(info.tmu_date.tm_mon, 6u);
    EXPECT_EQ(info.tmu_date.tm_mday, 3u);
    EXPECT_EQ(info.tmu_date.tm_hour, 14u);
    EXPECT_EQ(info.tmu_date.tm_min, 25u);
    EXPECT_EQ(info.tmu_date.tm_sec, 36u);
}

TEST_F(ZipContainerTest, SameFileNameTwiceIsRenamedNotLost)
{
    writeAll(path("x/tex.png"), "first");
    writeAll(path("y/tex.png"), "second");
    ASSERT_TRUE(MakeZipFile(path("dup.zip"), { path("x/tex.png"), path("y/tex.png") }));
    const QList<Member> read = membersOf(path("dup.zip"));
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].name, "tex.png");
    EXPECT_EQ(read[0].data, "first");
    EXPECT_EQ(read[1].name, "tex_1.png");
    EXPECT_EQ(read[1].data, "second");
}

TEST_F(ZipContainerTest, FailedWriteKeepsTheOldArchive)
{
    writeAll(path("old.zip"), "old contents");
    writeAll(path("ok.txt"), "ok");
    EXPECT_FALSE(MakeZipFile(path("old.zip"), { path("missing.txt"), path("ok.txt") }));
    EXPECT_EQ(readAll(path("old.zip")), "old contents");
    EXPECT_FALSE(MakeZipFile(path("no/such/folder/new.zip"), { path("ok.txt") }));
    EXPECT_EQ(QDir(dir.path()).entryList({ "*.zip" }, QDir::Files), QStringList({ "old.zip" }));
}

TEST_F(ZipContainerTest, ExportArchiveDeletesOnlyThePackedModelFilesOnceComplete)
{
    writeAll(path("model.obj"), "o");
    writeAll(path("model.mtl"), "m");
    writeAll(path("tex/t1.png"), "1");
    writeAll(path("tex/t2.png"), "2");
    ASSERT_TRUE(
        MakeZipFileFromList(path("model.obj"), { path("model.mtl") }, { path("tex/t1.png"), path("tex/t2.png") }));
    const QList<Member> read = membersOf(path("model.zip"));
    ASSERT_EQ(read.size(), 4);
    EXPECT_EQ(read[0].name, "t1.png");
    EXPECT_EQ(read[1].name, "t2.png");
    EXPECT_EQ(read[2].name, "model.obj");
    EXPECT_EQ(read[3].name, "model.mtl");
    EXPECT_FALSE(QFile::exists(path("model.obj")));
    EXPECT_FALSE(QFile::exists(path("model.mtl")));
    EXPECT_TRUE(QFile::exists(path("tex/t1.png")));

    // A companion that cannot be packed leaves every source in place.
    writeAll(path("second.obj"), "o");
    EXPECT_FALSE(MakeZipFileFromList(path("second.obj"), { path("second.mtl") }, {}));
    EXPECT_TRUE(QFile::exists(path("second.obj")));
    EXPECT_FALSE(QFile::exists(path("second.zip")));
}

TEST_F(ZipContainerTest, DamagedMemberFailsButLaterMembersAreStillExtracted)
{
    writeRawArchive(
        path("bad.zip"),
        { { "a.bin", randomBytes(3000, 5) }, { "b.bin", randomBytes(3000, 6) }, { "c.bin", randomBytes(3000, 7) } });
    const QList<Member> members = membersOf(path("bad.zip"));
    QByteArray bytes = readAll(path("bad.zip"));
    bytes[members[1].compressedStart] = char(0xFF); // an invalid deflate block type
    writeAll(path("bad.zip"), bytes);

    QStringList extracted;
    QString folder, log;
    EXPECT_FALSE(UnzipFiles(path("bad.zip"), extracted, folder, log, true));
    EXPECT_TRUE(log.startsWith("[len=-")) << log.toStdString();
    EXPECT_EQ(extracted.size(), 3);
    EXPECT_EQ(readAll(folder + "a.bin"), members[0].data);
    EXPECT_EQ(readAll(folder + "c.bin"), members[2].data);
}

TEST_F(ZipContainerTest, ChecksumMismatchIsAFailure)
{
    writeRawArchive(path("crc.zip"), { { "a.txt", "hello hello hello" } });
    QByteArray bytes = readAll(path("crc.zip"));
    const qsizetype central = bytes.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GT(central, 0);
    bytes[central + 16] = char(bytes[central + 16] ^ 0x55);
    bytes[14] = char(bytes[14] ^ 0x55); // the local header carries the same checksum
    writeAll(path("crc.zip"), bytes);
    QStringList extracted;
    QString folder, log;
    EXPECT_FALSE(UnzipFiles(path("crc.zip"), extracted, folder, log, true));
    EXPECT_TRUE(log.contains("[unzCloseCurrentFile ret=")) << log.toStdString();
}

TEST_F(ZipContainerTest, ExtractionNeverWritesOutsideItsFolder)
{
    const QString target = path("target/");
    QDir().mkpath(target);
    QDir().mkpath(path("outside"));
    ASSERT_TRUE(QFile::link(path("outside"), target + "linked"));
    ASSERT_TRUE(QFile::link(path("outside/victim.txt"), target + "victim.txt"));
    const struct
    {
        const char* name;
        QByteArray entry;
    } cases[] = {
        { "parent", "../escaped.txt" },
        { "windows parent", "..\\escaped.txt" },
        { "absolute", QFile::encodeName(path("outside/abs.txt")) },
        { "through a linked folder", "linked/escaped.txt" },
        { "through a linked file", "victim.txt" },
        { "folder entry", "sub/" },
        { "missing folder", "nosuch/x.txt" },
    };
    for (const auto& c : cases) {
        writeRawArchive(target + "a.zip", { { c.entry, "payload" } });
        QStringList extracted;
        QString folder, log;
        EXPECT_FALSE(UnzipFiles(target + "a.zip", extracted, folder, log, false)) << c.name;
        EXPECT_EQ(log, "[!fout],") << c.name;
    }
    EXPECT_TRUE(QDir(path("outside")).isEmpty());
    EXPECT_FALSE(QFile::exists(path("escaped.txt")));
}

TEST_F(ZipContainerTest, ExtractionBesideTheArchiveReplacesNoFile)
{
    const struct
    {
        const char* name;
        QByteArray entry;
    } cases[] = {
        { "the archive itself", "coat.pac" },
        { "a file beside it", "notes.txt" },
    };
    for (const auto& c : cases) {
        writeAll(path("notes.txt"), "keep me");
        writeRawArchive(path("coat.pac"), { { c.entry, "payload" } });
        const QByteArray archive = readAll(path("coat.pac"));
        QStringList extracted;
        QString folder, log;
        EXPECT_FALSE(UnzipFiles(path("coat.pac"), extracted, folder, log, false)) << c.name;
        EXPECT_EQ(log, "[!fout],") << c.name;
        EXPECT_EQ(readAll(path("coat.pac")), archive) << c.name;
        EXPECT_EQ(readAll(path("notes.txt")), "keep me") << c.name;
    }
}

TEST_F(ZipContainerTest, UnopenableAndEmptyArchivesFailWithTheirTags)
{
    writeAll(path("notzip.zip"), "PK but nothing else");
    QStringList extracted;
    QString folder, log;
    EXPECT_FALSE(UnzipFiles(path("notzip.zip"), extracted, folder, log, false));
    EXPECT_EQ(log, "[uf==0],");

    writeRawArchive(path("empty.zip"), {});
    log.clear();
    // This minizip refuses to open an archive without entries.
    EXPECT_FALSE(UnzipFiles(path("empty.zip"), extracted, folder, log, false));
    EXPECT_TRUE(extracted.isEmpty());

    writeAll(path("g.pac"), "PK\x03\x04 damaged");
    Tessaly::Test::MessageSpy spy;
    int kind = -1;
    EXPECT_FALSE(OpenGarmentFile(path("g.pac"), path("t"), kind, extracted, folder, false));
    EXPECT_EQ(kind, 3);
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages()[0].code, "W14009");
    EXPECT_TRUE(spy.messages()[0].text.startsWith("Failed to read the pac file. Unzip error - "));
    EXPECT_TRUE(spy.messages()[0].text.endsWith("log=[uf==0],"));
}
