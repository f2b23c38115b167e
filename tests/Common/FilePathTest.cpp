#include "Common/FilePath.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Tessaly;

namespace {
struct PathCase
{
    const char* function;
    QString (*call)(const QString&);
    const char* input;
    const char* expected;
};

QString changeToZip(const QString& path)
{
    return ChangeFileExtension(path, "zip");
}
QString insertSuffix(const QString& path)
{
    return InsertBeforeExtension(path, "_1");
}

void writeFile(const QString& path, const QByteArray& bytes = "x")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

TEST(FilePath, PathTextFunctionsFollowTheirRules)
{
    const PathCase cases[] = {
        { "GetFileExtension", GetFileExtension, "a/b.obj", "obj" },
        { "GetFileExtension", GetFileExtension, "a/b.tar.gz", "gz" },
        { "GetFileExtension", GetFileExtension, "abc", "abc" },
        { "GetFileExtension", GetFileExtension, "d.x/file", "x/file" },
        { "GetFileExtension", GetFileExtension, "", "" },
        { "ChangeFileExtension", changeToZip, "a/b.obj", "a/b.zip" },
        { "ChangeFileExtension", changeToZip, "abc", "zip" },
        { "InsertBeforeExtension", insertSuffix, "/a/b.tar.gz", "/a/b.tar_1.gz" },
        { "InsertBeforeExtension", insertSuffix, "/a/b", "/a/b_1." },
        { "GetParentFolderPath", GetParentFolderPath, "a/b/c", "a/b" },
        { "GetParentFolderPath", GetParentFolderPath, "a/b/c/", "a/b" },
        { "GetParentFolderPath", GetParentFolderPath, "c", "c" },
        { "GetFolderPart", GetFolderPart, "a/b/c.txt", "a/b/" },
        { "GetFolderPart", GetFolderPart, "c.txt", "" },
        { "GetLastPathSection", GetLastPathSection, "a/b/c.txt", "c.txt" },
        { "GetLastPathSection", GetLastPathSection, "c.txt", "c.txt" },
        { "ToForwardSlashes", ToForwardSlashes, "C:\\a\\b.png", "C:/a/b.png" },
        { "GetFileName", GetFileName, "C:\\old\\b.png", "b.png" },
        { "GetFileName", GetFileName, "a/b.png", "b.png" },
        { "GetFolderOfFile", GetFolderOfFile, "b.png", "./" },
        { "GetFolderOfFile", GetFolderOfFile, "x/y/b.png", "x/y/" },
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(c.call(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected))
            << c.function << "(" << c.input << ")";
}

TEST(FilePath, CreateFolderMakesEveryMissingLevel)
{
    QTemporaryDir dir;
    const QString deep = dir.path() + "/a/b/c/";
    QStringList missing;
    CollectMissingFolders(deep, missing);
    EXPECT_EQ(missing, QStringList({ dir.path() + "/a/b/c", dir.path() + "/a/b", dir.path() + "/a" }));
    EXPECT_TRUE(CreateFolder(deep));
    EXPECT_TRUE(DirExists(deep));
    EXPECT_FALSE(DirExists(""));
}

TEST(FilePath, RemoveFolderTreeRefusesAPlainFileAndRemovesReadOnlyFiles)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/plain.txt";
    writeFile(file);
    EXPECT_FALSE(RemoveFolderTree(file));
    EXPECT_TRUE(QFile::exists(file));

    const QString tree = dir.path() + "/tree";
    ASSERT_TRUE(CreateFolder(tree + "/sub"));
    writeFile(tree + "/sub/locked.txt");
    QFile::setPermissions(tree + "/sub/locked.txt", QFileDevice::ReadOwner);
    EXPECT_TRUE(RemoveFolderTree(tree));
    EXPECT_FALSE(QFileInfo::exists(tree));
}

TEST(FilePath, RemovingATreeRemovesLinksButNeverWhatTheyPointTo)
{
    QTemporaryDir dir;
    const QString outside = dir.path() + "/outside";
    ASSERT_TRUE(CreateFolder(outside));
    writeFile(outside + "/keep.txt");
    QFile::setPermissions(outside + "/keep.txt", QFileDevice::ReadOwner);

    const QString tree = dir.path() + "/tree";
    ASSERT_TRUE(CreateFolder(tree));
    ASSERT_TRUE(QFile::link(outside, tree + "/folderLink"));
    ASSERT_TRUE(QFile::link(outside + "/keep.txt", tree + "/fileLink"));

    EXPECT_TRUE(RemoveFolderTree(tree));
    EXPECT_FALSE(QFileInfo::exists(tree));
    EXPECT_TRUE(QFile::exists(outside + "/keep.txt"));
    EXPECT_FALSE(QFile::permissions(outside + "/keep.txt") & QFileDevice::WriteOwner);

    // A link given as the tree itself is not a folder of ours to empty.
    ASSERT_TRUE(QFile::link(outside, dir.path() + "/rootLink"));
    EXPECT_FALSE(RemoveFolderTree(dir.path() + "/rootLink"));
    EXPECT_TRUE(QFile::exists(outside + "/keep.txt"));
}

TEST(FilePath, HiddenEntriesKeepTheirFolder)
{
    QTemporaryDir dir;
    const QString tree = dir.path() + "/tree";
    ASSERT_TRUE(CreateFolder(tree));
    writeFile(tree + "/.hidden");
    writeFile(tree + "/shown");
    EXPECT_FALSE(RemoveFolderTree(tree));
    EXPECT_TRUE(QFile::exists(tree + "/.hidden"));
    EXPECT_FALSE(QFile::exists(tree + "/shown"));
}
