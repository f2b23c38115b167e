#include "Common/FileInfoRecord.h"

#include "Common/FilePath.h"

#include <QFileInfo>

namespace Tessaly {

void FileInfoRecord::SetFilePath(const QString& filePath)
{
    path = filePath;
    const QFileInfo info(filePath);
    exists = info.exists();
    fileName = info.fileName();
    folder = info.path();
    suffix = info.suffix();
    bundleName = info.bundleName();
    lastModified = info.lastModified();
    size = info.size();
}

bool FileInfoRecord::IsSameFile(const QFileInfo& info) const
{
    return info.exists() && info.fileName() == fileName && info.size() == size && info.lastModified() == lastModified;
}

int FileInfoRecord::IndexOfFileName(const QStringList& paths) const
{
    for (int i = 0; i < paths.size(); ++i) {
        if (GetFileName(paths[i]) == fileName)
            return i;
    }
    return int(paths.size());
}

} // namespace Tessaly
