#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>

TEST(MinizipSmoke, WritesAndReadsBackAnArchive)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray path = dir.filePath("pack.zip").toLocal8Bit();
    const std::string body(10000, 'x');

    zipFile zf = zipOpen(path.constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    ASSERT_EQ(zipOpenNewFileInZip(zf, "folder/member.txt", nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zf, body.data(), unsigned(body.size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(zf), ZIP_OK);
    ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);

    unzFile uf = unzOpen(path.constData());
    ASSERT_NE(uf, nullptr);
    ASSERT_EQ(unzLocateFile(uf, "folder/member.txt", 1), UNZ_OK);
    unz_file_info info{};
    ASSERT_EQ(unzGetCurrentFileInfo(uf, &info, nullptr, 0, nullptr, 0, nullptr, 0), UNZ_OK);
    EXPECT_EQ(info.uncompressed_size, body.size());
    EXPECT_LT(info.compressed_size, body.size());
    ASSERT_EQ(unzOpenCurrentFile(uf), UNZ_OK);
    std::string read(body.size(), '\0');
    EXPECT_EQ(unzReadCurrentFile(uf, read.data(), unsigned(read.size())), int(body.size()));
    EXPECT_EQ(unzCloseCurrentFile(uf), UNZ_OK);
    unzClose(uf);
    EXPECT_EQ(read, body);
}
