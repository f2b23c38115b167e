#include "Common/LengthPrefixedString.h"

#include "Common/BinaryFile.h"
#include "Common/AssetFolder.h"
#include "Common/FilePath.h"

#include <QDir>
#include <QFileInfo>

namespace Tessaly {

namespace {

bool failStream(FILE* file, QString& text)
{
    text.clear();
    std::fseek(file, 0, SEEK_END);
    return false;
}

} // namespace

bool WriteLengthPrefixedString(FILE* file, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    return WriteU32(file, quint32(bytes.size())) && WriteExactly(file, bytes.constData(), size_t(bytes.size()));
}

bool ReadLengthPrefixedString(FILE* file, QString& text)
{
    qint32 count = 0;
    if (!ReadI32(file, count) || count < 0 || !CountFits(file, quint64(count), 1))
        return failStream(file, text);
    QByteArray bytes(count, '\0');
    if (!ReadExactly(file, bytes.data(), size_t(count)))
        return failStream(file, text);
    text = QString::fromLocal8Bit(bytes);
    return true;
}

void ReadQuotedString(FILE* file, QString& text)
{
    text.clear();
    QByteArray bytes;
    bool inside = false;
    for (int examined = 0; examined < 2048; ++examined) {
        const int c = std::fgetc(file);
        if (c == EOF)
            break;
        if (c == '"') {
            if (inside)
                break;
            inside = true;
        } else if (inside) {
            bytes.append(char(c));
        }
    }
    text = QString::fromLocal8Bit(bytes);
}

QString StripQuotes(const QString& text)
{
    const qsizetype first = text.indexOf(QLatin1Char('"'));
    if (first < 0)
        return text;
    const qsizetype last = text.lastIndexOf(QLatin1Char('"'));
    if (first != last)
        return text.mid(first + 1, last - first - 1);
    return text.mid(first + 1);
}

void FindFileInFolders(QString& path, const QStringList& folders)
{
    const QString candidate = StripQuotes(path);
    if (QFileInfo::exists(candidate)) {
        path = candidate;
        return;
    }
    const QString fileName = GetFileName(candidate);
    // Stored paths may come from Windows: either separator ends the folder.
    const qsizetype nameStart
        = std::max(candidate.lastIndexOf(QLatin1Char('/')), candidate.lastIndexOf(QLatin1Char('\\')));
    const QString givenFolder = nameStart >= 0 ? candidate.left(nameStart) : QFileInfo(candidate).absolutePath();
    qsizetype separator = givenFolder.lastIndexOf(QLatin1Char('/'));
    if (separator < 0)
        separator = givenFolder.lastIndexOf(QLatin1Char('\\'));
    for (const QString& quotedFolder : folders) {
        const QString folder = StripQuotes(quotedFolder);
        const QString direct = folder + fileName;
        if (QFileInfo::exists(direct)) {
            path = direct;
            return;
        }
        if (separator >= 0) {
            const QString tail = QLatin1Char('/') + givenFolder.mid(separator + 1);
            const QString withTail = folder + tail + QLatin1Char('/') + fileName;
            if (QFileInfo::exists(withTail)) {
                path = withTail;
                return;
            }
        }
    }
}

void ResolveFilePath(QString& path)
{
    FindFileInFolders(path, QStringList());
}

void ResolveTopstitchImagePath(QString& path, const QString& folder)
{
    FindFileInFolders(path, { folder, GetAppFolder() + QStringLiteral("Preset/Sewing/Topstitch_Image/") });
}

bool IsExistingFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

} // namespace Tessaly
