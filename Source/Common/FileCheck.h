#pragma once
// Small file services of the readers and writers: readable and writable tests that leave tags in a
// log, the body of a typed file as a plain temporary file, thumbnails beside saved projects and
// garments, and the recognition of Gerber pattern archives.

#include <QString>
#include <QStringList>

namespace Tessaly {

bool IsReadableFilePath(const QString& path, QString& log);
bool IsWritableFilePath(const QString& path);
QString GetFilePathForMakeContentToFile(const QString& path);
// bodyPath names the file to unzip: the extracted body when extracted is true, else the input.
bool ExtractTypedFileBody(const QString& path, int kind, QString& bodyPath, bool& extracted, QString& log);

bool SaveThumbnailBesideFile(const QString& path, int width, int height);
bool SaveThumbnailImage(const QString& pngPath, int width, int height);

// A ".zip" holding a ".tmp" member. Only the entry names are read; nothing is extracted.
bool IsGerberZipFile(const QString& path);

QString FormatSecondsAsClock(float seconds);
QStringList SplitSecondsToClock(float seconds);

// True when the file cannot be loaded and the user has been told why.
bool ReportUnloadableFile(const QString& path);

} // namespace Tessaly
