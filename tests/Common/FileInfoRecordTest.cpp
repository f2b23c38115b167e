#include "Common/FileInfoRecord.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QFile>

using namespace Tessaly;

namespace {

TEST(FileInfoRecordTest, FreshRecordKnowsNoFile)
{
    const FileInfoRecord record;
    EXPECT_EQ(record.size, -1);
    EXPECT_FALSE(record.exists);
    EXPECT_TRUE(record.path.isEmpty());
    EXPECT_TRUE(record.fileName.isEmpty());
    EXPECT_FALSE(record.lastModified.isValid());
}

TEST(FileInfoRecordTest, SetFilePathDescribesAnEmptyFileAndAMissingOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("shirt.ZPrj"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    FileInfoRecord record;
    record.SetFilePath(path);
    EXPECT_TRUE(record.exists);
    EXPECT_EQ(record.size, 0);
    EXPECT_EQ(record.fileName, QStringLiteral("shirt.ZPrj"));
    EXPECT_EQ(record.suffix, QStringLiteral("ZPrj"));
    EXPECT_EQ(record.folder, dir.path());

    record.SetFilePath(QStringLiteral("NULL"));
    EXPECT_EQ(record.path, QStringLiteral("NULL"));
    EXPECT_FALSE(record.exists);
}

} // namespace
