#include "Common/FilePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace Tessaly {

namespace {

// What the entry itself is, without following a symbolic link.
enum class EntryType { Missing, Folder, Link, Other };

EntryType entryType(const QString& path, struct stat* out = nullptr)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return EntryType::Missing;
    if (out)
        *out = st;
    if (S_ISLNK(st.st_mode))
        return EntryType::Link;
    if (S_ISDIR(st.st_mode))
        return EntryType::Folder;
    return EntryType::Other;
}

QString withoutTrailingSlash(const QString& path)
{
    QString result = path;
    while (result.size() > 1 && result.endsWith(QLatin1Char('/')))
        result.chop(1);
    return result;
}

} // namespace

QString GetPublicFolder()
{
    QString folder = qEnvironmentVariable("PUBLIC");
    if (folder.isEmpty())
        folder = qEnvironmentVariable("ALLUSERSPROFILE");
    return withoutTrailingSlash(ToForwardSlashes(folder));
}

bool DirExists(const QString& path)
{
    return !path.isEmpty() && QDir(path).exists();
}

bool DirectoryExists(const QString& path)
{
    return QDir(path).exists();
}

QString GetFileExtension(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? path : path.mid(dot + 1);
}

QString ChangeFileExtension(const QString& path, const QString& extension)
{
    if (path.isEmpty())
        return QString();
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? extension : path.left(dot + 1) + extension;
}

QString InsertBeforeExtension(const QString& path, const QString& text)
{
    const QFileInfo info(path);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + text + QLatin1Char('.') + info.suffix();
}

QString GetLastPathSection(const QString& path)
{
    if (path.isEmpty())
        return QString();
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString GetFolderPart(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString GetParentFolderPath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    QString trimmed = path;
    if (trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : trimmed.left(slash);
}

QString ToForwardSlashes(const QString& path)
{
    if (path.isEmpty())
        return QString();
    QString result = path;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return result;
}

QString GetFileName(const QString& path)
{
    // Paths stored by files written on Windows may use either separator.
    const qsizetype separator = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(separator + 1);
}

QString ResolveFileInsideFolder(const QString& path, const QString& folder)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty() || path.isEmpty())
        return QString();
    const auto inside = [&root](const QString& candidate) {
        const QFileInfo info(candidate);
        const QString real = info.canonicalFilePath();
        return info.isFile() && !real.isEmpty() && real.startsWith(root + QLatin1Char('/')) ? real : QString();
    };
    if (const QString direct = inside(QFileInfo(path).isAbsolute() ? path : root + QLatin1Char('/') + path);
        !direct.isEmpty())
        return direct;
    const QString name = GetFileName(ToForwardSlashes(path));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return inside(root + QLatin1Char('/') + name);
}

QString GetFolderOfFile(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("./");
    return QFileInfo(path).path() + QLatin1Char('/');
}

bool ListContainsString(const QString& text, const QStringList& list)
{
    return list.contains(text);
}

void CollectMissingFolders(const QString& path, QStringList& list)
{
    QString current = withoutTrailingSlash(path);
    while (!current.isEmpty() && current != QLatin1String("/") && !QFileInfo::exists(current)) {
        list.append(current);
        const QString parent = GetParentFolderPath(current);
        if (parent == current)
            break;
        current = parent;
    }
}

bool CreateFolder(const QString& path)
{
    QStringList missing;
    CollectMissingFolders(path, missing);
    for (qsizetype i = missing.size() - 1; i >= 0; --i)
        QDir().mkdir(missing[i]);
    return DirExists(path);
}

bool ListFolderEntries(const QString& folder, QStringList& list)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        const QString path = withoutTrailingSlash(folder) + QLatin1Char('/') + name;
        // A link to a folder is an entry of its own; what it points to is never walked.
        if (entryType(path) == EntryType::Folder)
            ListFolderEntries(path, list);
        list.append(path);
    }
    return true;
}

bool RemoveFolderTree(const QString& path)
{
    if (path.isEmpty() || entryType(withoutTrailingSlash(path)) != EntryType::Folder)
        return false;
    QStringList entries;
    ListFolderEntries(path, entries);
    entries.append(withoutTrailingSlash(path));
    int failures = 0;
    for (const QString& entry : std::as_const(entries)) {
        const bool removed = entryType(entry) == EntryType::Folder ? ::rmdir(QFile::encodeName(entry).constData()) == 0
                                                                   : ForceRemoveFile(entry);
        if (!removed)
            ++failures;
    }
    return failures == 0;
}

bool ForceRemoveFile(const QString& path)
{
    struct stat st
    {
    };
    const EntryType type = entryType(path, &st);
    if (type == EntryType::Missing || type == EntryType::Folder)
        return false;
    // Only a regular file of our own gets its permissions changed; a link is removed itself.
    if (type == EntryType::Other && S_ISREG(st.st_mode) && st.st_uid == ::getuid())
        ::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR);
    return ::unlink(QFile::encodeName(path).constData()) == 0;
}

bool RecreateFolder(const QString& path)
{
    if (DirExists(path))
        RemoveFolderTree(path);
    return QDir().mkdir(path);
}

} // namespace Tessaly
