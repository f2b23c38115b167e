#include "Common/TempFolder.h"

#include "Common/AppInfo.h"
#include "Common/AssetFolder.h"
#include "Common/BinaryFile.h"
#include "Common/FileDialog.h"
#include "Common/FileInfoRecord.h"
#include "Common/FilePath.h"
#include "Common/KTMessage.h"
#include "Common/PrivateTemporaryFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace Tessaly {

namespace {

int workingFolderCounter = 0;

const char probeText[] = "read/write";

QString processIdText()
{
    int pid = AppInfo::Instance().processId;
    if (pid == 0)
        pid = int(QCoreApplication::applicationPid());
    return QString::number(pid);
}

QString asFolder(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString temporaryRoot()
{
    return asFolder(GetFileDialogFolder(PathKindTemporary));
}

QString autosaveRoot()
{
    return asFolder(GetFileDialogFolder(PathKindAutosave));
}

bool isProcessId(const QString& name)
{
    if (name.isEmpty() || name.size() > 10)
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The temporary root must be a real folder of this user that nobody else can enter.
bool preparePrivateRoot(const QString& root)
{
    QString folder = root;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (folder.isEmpty())
        return false;
    const QByteArray encoded = QFile::encodeName(folder);
    struct stat st
    {
    };
    if (::lstat(encoded.constData(), &st) != 0) {
        if (!CreateFolder(folder))
            return false;
        ::chmod(encoded.constData(), S_IRWXU);
        if (::lstat(encoded.constData(), &st) != 0)
            return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(encoded.constData(), S_IRWXU) != 0)
        return false;
    return true;
}

// The per-process folder under the root, created and tested; empty when that fails.
QString processFolderUnder(const QString& root)
{
    if (!preparePrivateRoot(root))
        return QString();
    const QString folder = root + processIdText() + QLatin1Char('/');
    if (!DirExists(folder) && !CreateFolder(folder))
        return QString();
    QString log;
    return TestReadWrite(folder, log) ? folder : QString();
}

QFileInfoList listRootEntries(const QString& root, QDir::Filters extra = {})
{
    const QDir dir(root);
    return dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::Drives | QDir::NoSymLinks | QDir::Readable
                                 | QDir::NoDotAndDotDot | extra,
                             QDir::Unsorted);
}

// A folder named like this process that an earlier process left: moved aside under a name that
// is not a process id, so its autosave can be offered and this process starts afresh.
QString moveAsideEarlierAutosave(const QString& root, const QString& name)
{
    const QString folder = root + name;
    if (!QFileInfo::exists(folder + QStringLiteral("/autosave.zpac")))
        return QString();
    for (int n = 1; n < 1000; ++n) {
        const QString target = root + name + QStringLiteral("_earlier") + QString::number(n);
        if (QFileInfo::exists(target))
            continue;
        if (QDir().rename(folder, target))
            return target + QStringLiteral("/autosave.zpac");
        break;
    }
    return QString();
}

} // namespace

bool TestReadWrite(const QString& folder, QString& log)
{
    // A fresh name, created exclusively: a user's file that happens to carry the probe's name
    // is never overwritten or removed. The probe removes itself however the test ends.
    QTemporaryFile probe(folder + QStringLiteral("checkpermissions-XXXXXX.txt"));
    if (!probe.open()) {
        log += QStringLiteral("write file open fail,");
        return false;
    }
    const qint32 count = qint32(sizeof(probeText) - 1);
    unsigned char countBytes[4];
    StoreLittleEndian(countBytes, count);
    if (probe.write(reinterpret_cast<const char*>(countBytes), 4) != 4 || !probe.flush()) {
        log += QStringLiteral("Error Writing unsigned int,");
        return false;
    }
    if (probe.write(probeText, count) != count || !probe.flush()) {
        log += QStringLiteral("Error Writing,");
        return false;
    }
    probe.close();

    FILE* in = std::fopen(QFile::encodeName(probe.fileName()).constData(), "r");
    if (!in) {
        log += QStringLiteral("read file open fail,");
        return false;
    }
    qint32 length = 0;
    if (!ReadI32(in, length)) {
        log += QStringLiteral("unsigned int reading error,");
        std::fclose(in);
        return false;
    }
    // The probe is ours and ten bytes long; any other count is a damaged probe.
    QByteArray text(std::clamp(length, 0, 64), '\0');
    if (length < 0 || length > 64 || std::fread(text.data(), 1, size_t(length), in) != size_t(length)) {
        log += QStringLiteral("reading error,");
        std::fclose(in);
        return false;
    }
    std::fclose(in);
    if (text != QByteArray(probeText)) {
        log += QStringLiteral("write/read data not equal,");
        return false;
    }
    return true;
}

QString GetDefaultTempFolder()
{
    // The user's private folder: the system temporary folder is shared by everybody on the machine.
    const QString folder = PrivateTemporaryFolder();
    if (!folder.isEmpty())
        return folder + QLatin1Char('/');
    return QDir::tempPath() + QStringLiteral("/tessalyne-") + QString::number(::geteuid()) + QLatin1Char('/');
}

QString AskForTempFolder(const QString& startFolder)
{
    for (;;) {
        const int answer = ShowTypedMessageBox(
            QCoreApplication::translate("TempFolder",
                                        "Permission access denied to the temporary folder path. Please select another "
                                        "folder to save the temporary files.  A temporary folder is required for the "
                                        "program to run properly."),
            14);
        if (answer != 0)
            continue;
        const QString chosen = SelectFolderDialog(nullptr, QCoreApplication::translate("TempFolder", "Temp Folder"),
                                                  startFolder, QFileDialog::ShowDirsOnly);
        if (chosen.isEmpty())
            continue;
        const QString folder = chosen + QStringLiteral("/temp/");
        QString log;
        if (!preparePrivateRoot(folder) || !TestReadWrite(folder, log))
            continue;
        QSettings settings(AppInfo::Instance().GetProductName(), QStringLiteral("Path"));
        if (settings.value(QStringLiteral("temporaryFolderPath")).toString() != folder)
            settings.setValue(QStringLiteral("temporaryFolderPath"), folder);
        return folder;
    }
}

QString GetProcessTempFolder()
{
    QString folder = processFolderUnder(temporaryRoot());
    // After a question the folder is made under the chosen root, so that this process's working
    // folders are never mistaken for another process's leftovers.
    while (folder.isEmpty()) {
        AskForTempFolder(QString());
        folder = processFolderUnder(temporaryRoot());
    }
    return folder;
}

void SetWorkingFolderCounter(int value)
{
    workingFolderCounter = value;
}

QString NextNumberedSubfolder(const QString& folder)
{
    for (;;) {
        const QString candidate = folder + QString::number(workingFolderCounter++) + QLatin1Char('/');
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

bool GetWritableTempFolder(QString& folder)
{
    folder.clear();
    const QString processFolder = GetProcessTempFolder();
    if (processFolder.isEmpty())
        return false;
    const QString candidate = NextNumberedSubfolder(processFolder);
    if (!CreateFolder(candidate))
        return false;
    QString log;
    if (!TestReadWrite(candidate, log)) {
        KT_REPORT_ERROR(QStringLiteral("There is no read/write permission in - %1, log=%2").arg(candidate, log),
                        QStringLiteral("E12014"));
        return false;
    }
    folder = candidate;
    return true;
}

QString GetTempFolder()
{
    QString folder;
    GetWritableTempFolder(folder);
    return folder;
}

void GetTempFilePathFor(const QString& path, QString& tempPath)
{
    const QString folder = GetTempFolder();
    tempPath = folder.isEmpty() ? path + QStringLiteral(".tmp")
                                : folder + QFileInfo(path).fileName() + QStringLiteral(".tmp");
}

void GetTempCopyPath(const QString& path, QString& tempPath)
{
    tempPath = GetTempFolder() + QFileInfo(path).fileName();
}

QStringList ListOtherInstanceIds()
{
    QStringList ids;
    const QString ownName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const qint64 ownPid = QCoreApplication::applicationPid();
    const uid_t uid = ::getuid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        if (!isProcessId(name) || name.toLongLong() == ownPid)
            continue;
        const QString procFolder = QStringLiteral("/proc/") + name;
        struct stat st
        {
        };
        if (::stat(QFile::encodeName(procFolder).constData(), &st) != 0 || st.st_uid != uid)
            continue;
        QString target = QFile::symLinkTarget(procFolder + QStringLiteral("/exe"));
        if (target.endsWith(QStringLiteral(" (deleted)")))
            target.chop(10);
        if (!target.isEmpty() && QFileInfo(target).fileName() == ownName)
            ids.append(name);
    }
    return ids;
}

void CleanTemporaryFolders()
{
    const QStringList others = ListOtherInstanceIds();
    GetProcessTempFolder();
    const QString root = temporaryRoot();
    for (const QFileInfo& entry : listRootEntries(root)) {
        const QString name = entry.fileName();
        if (isProcessId(name) && !others.contains(name))
            RemoveFolderTree(root + name);
    }
}

QString GetProcessAutosaveFolder()
{
    const QString folder = autosaveRoot() + processIdText() + QLatin1Char('/');
    if (DirExists(folder))
        return folder;
    return CreateFolder(folder) ? folder : QString();
}

bool FindRecoverableAutosaves(QStringList& files)
{
    const QStringList others = ListOtherInstanceIds();
    const QString root = autosaveRoot();
    const QString ownId = processIdText();
    for (const QFileInfo& entry : listRootEntries(root, QDir::Modified)) {
        const QString name = entry.fileName();
        if (name == ownId) {
            // An earlier process had this id: its autosave is offered before the folder goes.
            const QString earlier = moveAsideEarlierAutosave(root, name);
            if (!earlier.isEmpty())
                files.append(earlier);
            else
                RemoveFolderTree(root + name);
            continue;
        }
        if (others.contains(name))
            continue;
        const QString autosave = root + name + QStringLiteral("/autosave.zpac");
        if (QFileInfo::exists(autosave))
            files.append(autosave);
        else if (isProcessId(name))
            RemoveFolderTree(root + name);
    }
    if (files.isEmpty())
        return false;
    SortFilesByModificationTime(files);
    return true;
}

void SortFilesByModificationTime(QStringList& files)
{
    // Every path stays, even two saved within the same millisecond; equal times keep their order.
    std::vector<std::pair<qint64, QString>> keyed;
    keyed.reserve(size_t(files.size()));
    for (const QString& file : std::as_const(files))
        keyed.emplace_back(QFileInfo(file).lastModified().toMSecsSinceEpoch(), file);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    files.clear();
    for (const auto& entry : keyed)
        files.append(entry.second);
}

bool IsSavedGarmentFile(const FileInfoRecord& record)
{
    if (record.suffix.compare(QStringLiteral("zpac"), Qt::CaseInsensitive) != 0
        && record.suffix.compare(QStringLiteral("pac"), Qt::CaseInsensitive) != 0)
        return false;
    const QString folder = record.folder + QLatin1Char('/');
    return folder.compare(GetProcessTempFolder(), Qt::CaseInsensitive) != 0
        && folder.compare(QStringLiteral("./"), Qt::CaseInsensitive) != 0;
}

bool RemoveProcessAutosaveFolder()
{
    return RemoveFolderTree(GetProcessAutosaveFolder());
}

} // namespace Tessaly
