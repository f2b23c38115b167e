#pragma once
// Every writer of a user file goes through these: the new file replaces the old one only when every
// byte of it reached the disk.
//
// A QSaveFile is opened unbuffered, because with Qt's buffer a write that fits returns its full
// size and a failing final flush (disk full, a file-size limit) still lets commit() rename the
// truncated file into place.

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace Tessaly {

bool OpenSaveFile(QSaveFile& file);
// A short write cancels the save, so the commit that follows fails and leaves the old file alone.
bool WriteSaveFile(QSaveFile& file, const char* data, qint64 size);
// Renames the file into place; false, with nothing left beside the target, on any earlier failure.
bool CommitSaveFile(QSaveFile& file);
// The whole file in one step.
bool SaveFileContents(const QString& path, const QByteArray& bytes);

} // namespace Tessaly
