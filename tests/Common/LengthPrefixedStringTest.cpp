#include "Common/LengthPrefixedString.h"

#include "../Geometry/GarmentRecordTestFile.h"
#include "Common/AssetFolder.h"
#include "Common/FileInfoRecord.h"
#include "Support/AllocationProbe.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace Tessaly;

namespace {

// A stream over the given bytes, positioned at the start.
FILE* streamOf(const QByteArray& bytes)
{
    FILE* file = std::tmpfile();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file);
    std::rewind(file);
    return file;
}

QByteArray contents(FILE* file)
{
    std::fflush(file);
    const long end = std::ftell(file);
    std::rewind(file);
    QByteArray bytes(end, '\0');
    std::fread(bytes.data(), 1, size_t(end), file);
    return bytes;
}

void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

TEST(LengthPrefixedString, StringsAreStoredAsCountAndLocalBytes)
{
    FILE* file = std::tmpfile();
    ASSERT_TRUE(WriteLengthPrefixedString(file, QString()));
    ASSERT_TRUE(WriteLengthPrefixedString(file, "abc"));
    ASSERT_TRUE(WriteLengthPrefixedString(file, QString::fromUtf8("Müller")));
    const QByteArray local = QString::fromUtf8("Müller").toLocal8Bit();
    EXPECT_EQ(contents(file),
              QByteArray("\0\0\0\0\x03\0\0\0abc", 11) + QByteArray(1, char(local.size())) + QByteArray(3, '\0')
                  + local);

    std::rewind(file);
    QString a = "x", b, c;
    EXPECT_TRUE(ReadLengthPrefixedString(file, a));
    EXPECT_EQ(std::ftell(file), 4);
    EXPECT_TRUE(ReadLengthPrefixedString(file, b));
    EXPECT_TRUE(ReadLengthPrefixedString(file, c));
    EXPECT_EQ(a, "");
    EXPECT_EQ(b, "abc");
    EXPECT_EQ(c, QString::fromUtf8("Müller"));
    std::fclose(file);
}

TEST(LengthPrefixedString, BadCountsFailTheStreamWithoutAllocating)
{
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        { "negative",
          QByteArray("\xff\xff\xff\xff"
                     "abc",
                     7) },
        { "huge",
          QByteArray("\xff\xff\xff\x7f"
                     "abc",
                     7) },
        { "one too many", QByteArray("\x04\0\0\0abc", 7) },
        { "short count", QByteArray("\x03\0", 2) },
    };
    for (const auto& c : cases) {
        FILE* file = streamOf(c.bytes);
        QString text = "old";
        EXPECT_FALSE(ReadLengthPrefixedString(file, text)) << c.name;
        EXPECT_TRUE(text.isEmpty()) << c.name;
        char byte;
        EXPECT_EQ(std::fread(&byte, 1, 1, file), 0u) << c.name << ": the stream stays failed";
        std::fclose(file);
    }
}

TEST(LengthPrefixedString, AStreamThatCannotTellWhatIsLeftTakesNoCount)
{
    Tessaly::Test::UnsizedRecordFile unknown(std::string("\xff\xff\xff\x0f"
                                                         "abc",
                                                         7));
    ASSERT_NE(unknown.file, nullptr);
    QString text = "old";
    Tessaly::Test::AllocationProbe probe;
    EXPECT_FALSE(ReadLengthPrefixedString(unknown.file, text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_LT(probe.Largest(), size_t(1) << 20);
}

TEST(LengthPrefixedString, QuotedStringIsReadBetweenTheQuotes)
{
    FILE* file = streamOf("name \"Cotton 40\" 12");
    QString text;
    ReadQuotedString(file, text);
    EXPECT_EQ(text, "Cotton 40");
    EXPECT_EQ(std::fgetc(file), ' ');
    std::fclose(file);

    file = streamOf(QByteArray(3000, 'x'));
    ReadQuotedString(file, text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(std::ftell(file), 2048);
    std::fclose(file);

    file = streamOf("a \"open to the end");
    ReadQuotedString(file, text);
    EXPECT_EQ(text, "open to the end");
    std::fclose(file);
}

TEST(LengthPrefixedString, StripQuotesKeepsWhatLiesBetweenTheOuterQuotes)
{
    EXPECT_EQ(StripQuotes("\"C:/a b/c.png\""), "C:/a b/c.png");
    EXPECT_EQ(StripQuotes("plain"), "plain");
    EXPECT_EQ(StripQuotes("ab\"cd"), "cd");
    EXPECT_EQ(StripQuotes("\"\""), "");
    EXPECT_EQ(StripQuotes("x\"a\"b\"y"), "a\"b");
}

TEST(LengthPrefixedString, MovedFilesAreFoundInTheSearchFoldersInOrder)
{
    QTemporaryDir dir;
    const QString present = dir.path() + "/here.png";
    touch(present);
    QString path = "\"" + present + "\"";
    ResolveFilePath(path);
    EXPECT_EQ(path, present);

    path = "\"/nowhere/at/all.png\"";
    ResolveFilePath(path);
    EXPECT_EQ(path, "\"/nowhere/at/all.png\"");

    const QString newFolder = dir.path() + "/new/";
    touch(newFolder + "/Topstitch/s1.png");
    path = "D:/old/Topstitch/s1.png";
    ResolveTopstitchImagePath(path, newFolder);
    EXPECT_EQ(path, newFolder + "/Topstitch/s1.png");

    touch(newFolder + "s1.png");
    path = "D:\\old\\Topstitch\\s1.png";
    ResolveTopstitchImagePath(path, newFolder);
    EXPECT_EQ(path, newFolder + "s1.png");
}

TEST(LengthPrefixedString, ExistingFileMeansARegularFile)
{
    QTemporaryDir dir;
    EXPECT_FALSE(IsExistingFile(""));
    EXPECT_FALSE(IsExistingFile(dir.path()));
    touch(dir.path() + "/f");
    EXPECT_TRUE(IsExistingFile(dir.path() + "/f"));
}

TEST(LengthPrefixedString, RecordMatchesOnlyTheSameNameSizeAndTime)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/avatar.avt";
    touch(path);
    FileInfoRecord record;
    record.SetFilePath(path);
    EXPECT_TRUE(record.IsSameFile(QFileInfo(path)));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(record.lastModified.addSecs(1), QFileDevice::FileModificationTime);
    }
    EXPECT_FALSE(record.IsSameFile(QFileInfo(path)));
    EXPECT_FALSE(record.IsSameFile(QFileInfo(dir.path() + "/missing.avt")));

    EXPECT_EQ(record.IndexOfFileName({}), 0);
    EXPECT_EQ(record.IndexOfFileName({"a/b.avt", "c/d.avt"}), 2);
    EXPECT_EQ(record.IndexOfFileName({"a/b.avt", "D:\\x\\avatar.avt", "avatar.avt"}), 1);
}
