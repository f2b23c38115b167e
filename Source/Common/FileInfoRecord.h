#pragma once
// What the program knew about a file when it read or wrote it. The path "NULL" means no file.

#include <QDateTime>
#include <QString>

namespace Tessaly {

class FileInfoRecord
{
public:
    void SetFilePath(const QString& filePath);

    QString path;
    QString fileName;
    QString bundleName;
    QDateTime lastModified;
    qint64 size = -1;
    QString suffix;
    QString folder;
    bool exists = false;
};

} // namespace Tessaly
