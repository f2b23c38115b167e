#pragma once
// Text helpers for paths and file names, and folder creation and removal. Paths use "/"; a folder
// meant to be joined with a name ends with "/".

#include <QString>
#include <QStringList>

namespace Tessaly {

class FileInfoRecord;

QString GetPublicFolder();
bool DirExists(const QString& path);
bool DirectoryExists(const QString& path);

QString GetFileExtension(const QString& path);
QString ChangeFileExtension(const QString& path, const QString& extension);
QString InsertBeforeExtension(const QString& path, const QString& text);
QString GetLastPathSection(const QString& path);
QString GetFolderPart(const QString& path);
QString GetParentFolderPath(const QString& path);
QString ToForwardSlashes(const QString& path);
QString GetFileName(const QString& path);
QString GetFolderOfFile(const QString& path);
bool ListContainsString(const QString& text, const QStringList& list);
// A file a document names, found inside the document's folder only: the path itself when it lies
// in the folder (links resolved), else the file of that name in the folder; empty when neither is
// a regular file.
QString ResolveFileInsideFolder(const QString& path, const QString& folder);

// Appends the path and each missing parent, deepest first, up to the first folder that exists.
void CollectMissingFolders(const QString& path, QStringList& list);
// Creates every missing level; true when the folder exists afterwards.
bool CreateFolder(const QString& path);

// Removal never follows a symbolic link: a link is removed itself, its target is left alone.
bool ListFolderEntries(const QString& folder, QStringList& list);
bool RemoveFolderTree(const QString& path);
bool ForceRemoveFile(const QString& path);
bool RecreateFolder(const QString& path);

} // namespace Tessaly
