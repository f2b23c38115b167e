#pragma once
// Files and zip archives written the way other programs leave them, for the readers' tests.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <utility>
#include <vector>

namespace Tessaly::Test {

inline void WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Each member (name, bytes) deflated, in order; names are taken as given, "../x" included.
inline void WriteZip(const QString& path, const std::vector<std::pair<QByteArray, QByteArray>>& members)
{
    zipFile archive = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, data] : members) {
        zip_fileinfo info {};
        ASSERT_EQ(zipOpenNewFileInZip64(archive, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        zipWriteInFileInZip(archive, data.constData(), unsigned(data.size()));
        zipCloseFileInZip(archive);
    }
    zipClose(archive, nullptr);
}

} // namespace Tessaly::Test
