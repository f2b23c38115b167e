#pragma once
// What the program knew about a file when it read or wrote it. The path "NULL" means no file.

#include <QDateTime>
#include <QString>
#include <QStringList>

class QFileInfo;

namespace Tessaly {

class FileInfoRecord
{
public:
    void SetFilePath(const QString& filePath);
    // Whether the file on disk is still the one recorded: same name, size and modification time.
    bool IsSameFile(const QFileInfo& info) const;
    // Index of the first path with the recorded file name; the list's size when there is none.
    int IndexOfFileName(const QStringList& paths) const;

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
