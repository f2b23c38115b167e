#pragma once
// The per-process temporary and autosave folders, the read/write permission probe and the
// start-up clean-up of what earlier runs left behind.
//
// The temporary root is private to the user (mode 0700, owned by the user, not a symbolic link);
// a root that is not is treated like an unwritable one.

#include <QString>
#include <QStringList>

namespace Tessaly {

class FileInfoRecord;

// Writes, reads back and removes a uniquely named "checkpermissions-*.txt" probe in the folder (a
// prefix ending in "/"); no file already there is touched.
// Appends the first failing step's tag to the log.
bool TestReadWrite(const QString& folder, QString& log);

QString GetDefaultTempFolder();
QString AskForTempFolder(const QString& startFolder);
QString GetProcessTempFolder();
// The working-folder counter; the libraries set it to 1000 at start-up.
void SetWorkingFolderCounter(int value);
QString NextNumberedSubfolder(const QString& folder);
bool GetWritableTempFolder(QString& folder);
QString GetTempFolder();
void GetTempFilePathFor(const QString& path, QString& tempPath);
void GetTempCopyPath(const QString& path, QString& tempPath);

// Process ids (decimal) of this user's other running processes of this program.
QStringList ListOtherInstanceIds();
void CleanTemporaryFolders();

QString GetProcessAutosaveFolder();
bool FindRecoverableAutosaves(QStringList& files);
void SortFilesByModificationTime(QStringList& files);
bool RemoveProcessAutosaveFolder();

// A ".zpac" or ".pac" file the user saved: not one in this process's temporary folder nor a bare name.
bool IsSavedGarmentFile(const FileInfoRecord& record);

} // namespace Tessaly
