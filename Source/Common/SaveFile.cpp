#include "Common/SaveFile.h"

namespace Tessaly {

bool OpenSaveFile(QSaveFile& file)
{
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool WriteSaveFile(QSaveFile& file, const char* data, qint64 size)
{
    if (file.write(data, size) == size)
        return true;
    file.cancelWriting();
    return false;
}

bool CommitSaveFile(QSaveFile& file)
{
    if (!file.isOpen())
        return false;
    if (!file.flush() || file.error() != QFileDevice::NoError)
        file.cancelWriting();
    // A cancelled save fails here and takes its temporary file with it.
    return file.commit();
}

bool SaveFileContents(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!OpenSaveFile(file))
        return false;
    WriteSaveFile(file, bytes.constData(), bytes.size());
    return CommitSaveFile(file);
}

} // namespace Tessaly
