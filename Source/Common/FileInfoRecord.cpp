#include "Common/FileInfoRecord.h"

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

} // namespace Tessaly
