#include "Common/FileCheck.h"

#include "Common/FilePath.h"
#include "Common/FrameHandler.h"
#include "Common/KTMessage.h"
#include "Common/LengthPrefixedString.h"
#include "Common/SaveFile.h"
#include "Common/TempFolder.h"
#include "Common/TypedFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>

#include <minizip/unzip.h>

#include <cstdio>

namespace Tessaly {

namespace {

// More entries than any pattern archive holds: a damaged or hostile directory stops here.
constexpr int maxArchiveEntries = 10000;

QString translate(const char* text)
{
    return QCoreApplication::translate("FileCheck", text);
}

} // namespace

bool IsReadableFilePath(const QString& path, QString& log)
{
    log += QStringLiteral("[IsReadableFilePath=%1],").arg(path);
    if (path.isEmpty()) {
        log += QStringLiteral("path is empty,");
        return false;
    }
    const QFileInfo info(path);
    if (!(info.exists() && info.isFile())) {
        log += QStringLiteral("file_info.exists() && file_info.isFile() is false,");
        return false;
    }
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file) {
        log += QStringLiteral("testfile is null,");
        return false;
    }
    std::fclose(file);
    return true;
}

bool IsWritableFilePath(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString folder = GetFolderPart(path);
    if (folder.isEmpty())
        return false;
    // Every save writes a fresh file beside the target and renames it into place, so the folder
    // must take a new file; the probe has a name of its own and removes itself. An existing
    // target must be a writable file as well.
    const QFileInfo target(path);
    if (target.exists() && (!target.isFile() || !target.isWritable()))
        return false;
    QString log;
    return TestReadWrite(folder, log);
}

QString GetFilePathForMakeContentToFile(const QString& path)
{
    QString folder;
    if (!GetWritableTempFolder(folder))
        return QString();
    return folder + QFileInfo(path).fileName();
}

bool ExtractTypedFileBody(const QString& path, int kind, QString& bodyPath, bool& extracted, QString& log)
{
    bodyPath = path;
    extracted = false;
    if (!IsExistingFile(path)) {
        log += QStringLiteral("[Not exist=%1],").arg(path);
        return false;
    }
    if (!IsReadableFilePath(path, log)) {
        log += QStringLiteral("[IsReadableFilePath fail=%1],").arg(path);
        return false;
    }
    TypedFile typed(path, TypedFile::QFileBackEnd, kind, QStringLiteral("r"));
    if (!typed.headerValid) {
        log += QStringLiteral("[old version file],");
        return true;
    }
    bodyPath = GetFilePathForMakeContentToFile(path);
    if (bodyPath.isEmpty()) {
        log += QStringLiteral("[GetFilePathForMakeContentToFile fail=%1],").arg(bodyPath);
        return false;
    }
    if (!QFileInfo::exists(bodyPath)) {
        QString probeLog;
        if (!TestReadWrite(GetFolderPart(bodyPath), probeLog)) {
            log += probeLog;
            return false;
        }
    } else if (!IsWritableFilePath(bodyPath)) {
        log += QStringLiteral("[IsWritableFilePath fail #1=%1],").arg(bodyPath);
        return false;
    }
    // A body cut short is a damaged file, not an empty one.
    QByteArray body;
    if (!typed.ReadBody(body)) {
        log += QStringLiteral("[ReadBody fail=%1],").arg(path);
        return false;
    }
    QFile out(bodyPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        log += QStringLiteral("[isOpen fail=%1],").arg(bodyPath);
        return false;
    }
    if (out.write(body) != body.size()) {
        log += QStringLiteral("[isOpen fail=%1],").arg(bodyPath);
        return false;
    }
    out.close();
    extracted = true;
    return true;
}

bool SaveThumbnailBesideFile(const QString& path, int width, int height)
{
    if (path.isEmpty())
        return false;
    const QString extension = GetFileExtension(path).toLower();
    if (extension != QLatin1String("zprj") && extension != QLatin1String("zpac"))
        return false;
    return SaveThumbnailImage(ChangeFileExtension(path, QStringLiteral("png")), width, height);
}

bool SaveThumbnailImage(const QString& pngPath, int width, int height)
{
    if (width < 1 || width > 4096 || height < 1 || height > 4096) {
        KT_REPORT_ERROR(QStringLiteral("Boundary Error for parameters while saving thumbnail image - file path:")
                            + pngPath + QStringLiteral(", width: ") + QString::number(width)
                            + QStringLiteral(", height: ") + QString::number(height),
                        QStringLiteral("E12019"));
        return false;
    }
    if (pngPath.isEmpty())
        return false;
    QString log;
    if (!TestReadWrite(pngPath, log))
        return false;
    if (!g_frameHandler)
        return false;
    const QPixmap picture = g_frameHandler->Render3DThumbnail(QSize(width, height));
    if (picture.isNull())
        return false;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        return false;
    return SaveFileContents(pngPath, png);
}

bool IsGerberZipFile(const QString& path)
{
    if (!path.right(4).endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
        return false;
    unzFile archive = unzOpen64(QFile::encodeName(path).constData());
    if (!archive) {
        KT_REPORT_ERROR(QStringLiteral("Failed to read the Gerber zip file. Unzip error - %1, log=%2")
                            .arg(path, QStringLiteral("[uf==0],")),
                        QStringLiteral("W14009"));
        return false;
    }
    bool found = false;
    int entries = 0;
    for (int result = unzGoToFirstFile(archive); result == UNZ_OK && entries < maxArchiveEntries;
         result = unzGoToNextFile(archive), ++entries) {
        char name[260] = {};
        if (unzGetCurrentFileInfo64(archive, nullptr, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        if (GetFileExtension(QString::fromLocal8Bit(name)).compare(QLatin1String("tmp"), Qt::CaseInsensitive) == 0) {
            found = true;
            break;
        }
    }
    unzClose(archive);
    return found;
}

QString FormatSecondsAsClock(float seconds)
{
    const QStringList parts = QString::number(double(seconds), 'f', 2).split(QLatin1Char('.'));
    const long long whole = parts.value(0).toLongLong();
    return QStringLiteral("%1 : %2 : %3.%4")
        .arg(whole / 3600)
        .arg(whole % 3600 / 60)
        .arg(whole % 60)
        .arg(parts.value(1));
}

QStringList SplitSecondsToClock(float seconds)
{
    const long long whole = QString::number(double(seconds), 'f', 2).split(QLatin1Char('.')).value(0).toLongLong();
    return { QString::number(whole / 3600), QString::number(whole % 3600 / 60), QString::number(whole % 60) };
}

bool ReportUnloadableFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        ShowMessageBox(translate("Failed to load. Invalid file path."));
        return true;
    }
    if (info.size() == 0) {
        ShowMessageBox(translate("Failed to load. Corrupted File."));
        return true;
    }
    return false;
}

} // namespace Tessaly
