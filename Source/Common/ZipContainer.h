#pragma once
// Gzip streams and zip archives, the containers of most of the program's own file kinds.
//
// Archives are written to a temporary file beside the target and renamed into place; extraction
// never writes outside its target folder.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <set>

#include <zlib.h>

typedef void* zipFile;

namespace Tessaly {

// The plain contents of a file that may be gzip-compressed, rewound; null on failure.
FILE* OpenMaybeGzipFile(const QString& path, const QString& tempPath, bool& wasGzip);
bool InflateGzipToFile(gzFile in, FILE* out);

// Garment container kinds: 0 plain, 2 gzip (inflated to tempPath), 3 zip (extracted), 4 unreadable.
bool OpenGarmentFile(const QString& path, const QString& tempPath, int& kind, QStringList& extracted,
                     QString& outFolder, bool useTempFolder);
// Extracts every member beside the archive or into a new temporary working folder. Members whose
// output path is already listed are skipped; one that would replace an existing file is refused.
// Appends a tag per problem to the log.
bool UnzipFiles(const QString& archivePath, QStringList& extracted, QString& outFolder, QString& log,
                bool useTempFolder);
// Extracts every member, keeping its subfolders, into an existing folder that the caller made for
// it; a member whose name is absolute or climbs out with ".." fails the whole extraction.
bool UnzipFilesInto(const QString& archivePath, const QString& folder, QStringList& extracted, QString& log);

// Archive members are the file names only; a name used twice is made unique ("a_1.png").
bool MakeZipFile(const QString& archivePath, const std::set<QString>& members);
// Packs the main file, its companions and further members into the main file's ".zip" and
// deletes the main file and its companions once the archive stands.
bool MakeZipFileFromList(const QString& mainPath, const QStringList& companions, const std::set<QString>& members);

FILE* OpenFileForZip(const QString& memberPath, QString& memberName);
// 0 on success, non-zero on failure (already reported to the user).
int WriteFileDataInZipFile(FILE* member, zipFile archive, const QString& memberName, const QList<QDateTime>& times,
                           int index);

} // namespace Tessaly
