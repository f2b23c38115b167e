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
    const quint32 count = quint32(bytes.size());
    const unsigned char countBytes[4]
        = { static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8),
            static_cast<unsigned char>(count >> 16), static_cast<unsigned char>(count >> 24) };
    if (std::fwrite(countBytes, 1, 4, file) != 4)
        return false;
    return bytes.isEmpty() || std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file) == size_t(bytes.size());
}

bool ReadLengthPrefixedString(FILE* file, QString& text)
{
    unsigned char countBytes[4] = {};
    if (std::fread(countBytes, 1, 4, file) != 4)
        return failStream(file, text);
    const qint32 count = qint32(quint32(countBytes[0]) | quint32(countBytes[1]) << 8 | quint32(countBytes[2]) << 16
                                | quint32(countBytes[3]) << 24);
    const long long left = BytesLeft(file);
    if (count < 0 || (left >= 0 && count > left))
        return failStream(file, text);
    // A stream that cannot tell its size is read in bounded steps, so a wild count cannot
    // allocate more than the stream really holds.
    QByteArray bytes;
    constexpr qint32 step = 1 << 16;
    while (bytes.size() < count) {
        const qint32 chunk = std::min(step, qint32(count - bytes.size()));
        const qsizetype old = bytes.size();
        bytes.resize(old + chunk);
        if (std::fread(bytes.data() + old, 1, size_t(chunk), file) != size_t(chunk))
            return failStream(file, text);
    }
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
