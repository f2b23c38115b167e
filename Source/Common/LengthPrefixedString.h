#pragma once
// Strings inside binary files (a little-endian int32 byte count, then the bytes in the local 8-bit
// encoding) and the small helpers that repair file paths stored inside files.

#include <QString>
#include <QStringList>

#include <cstdio>

namespace Tessaly {

// False when a write failed.
bool WriteLengthPrefixedString(FILE* file, const QString& text);
// A count that is negative or larger than the bytes left, or a short read, fails: the text is
// left empty, the stream is put at its end and the answer is false.
bool ReadLengthPrefixedString(FILE* file, QString& text);
// The next text between double quotes, looking at no more than 2048 bytes.
void ReadQuotedString(FILE* file, QString& text);

QString StripQuotes(const QString& text);
void FindFileInFolders(QString& path, const QStringList& folders);
void ResolveFilePath(QString& path);
void ResolveTopstitchImagePath(QString& path, const QString& folder);
bool IsExistingFile(const QString& path);

} // namespace Tessaly
