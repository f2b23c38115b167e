#include "Common/ZipContainer.h"

#include "Common/FilePath.h"
#include "Common/KTMessage.h"
#include "Common/SaveFile.h"
#include "Common/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tessaly {

namespace {

constexpr int gzipChunk = 16384;
constexpr int unzipChunk = 1024;
constexpr int memberChunk = 4086;
constexpr int nameBufferSize = 260;

QByteArray firstTwoBytes(const QString& path, bool* opened = nullptr)
{
    QByteArray bytes(2, '\0');
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (opened)
        *opened = file != nullptr;
    if (!file)
        return bytes;
    const size_t got = std::fread(bytes.data(), 1, 2, file);
    std::fclose(file);
    if (got < 2)
        return QByteArray(2, '\0');
    return bytes;
}

bool isGzipSignature(const QByteArray& bytes)
{
    return uchar(bytes[0]) == 0x1F && uchar(bytes[1]) == 0x8B;
}

// Inflates the gzip file at path into a new file at tempPath; the open output is handed back.
FILE* inflateInto(const QString& path, const QString& tempPath)
{
    gzFile in = gzopen(QFile::encodeName(path).constData(), "rb");
    if (!in)
        return nullptr;
    const QByteArray encodedTemp = QFile::encodeName(tempPath);
    FILE* out = std::fopen(encodedTemp.constData(), "w+b");
    if (!out) {
        gzclose(in);
        std::remove(encodedTemp.constData());
        return nullptr;
    }
    if (!InflateGzipToFile(in, out)) {
        gzclose(in);
        std::fclose(out);
        std::remove(encodedTemp.constData());
        return nullptr;
    }
    gzclose(in);
    return out;
}

// minizip writes through a QSaveFile, so the archive appears at its path only once complete.
// A failed write is remembered and the save cancelled, but minizip is told it succeeded: on a
// failing write of a member's header it would keep that member's central record allocated for
// good. The archive finishes its own bookkeeping and frees it; the commit then fails.
struct ArchiveOutput
{
    explicit ArchiveOutput(const QString& path)
        : file(path)
    {
    }
    QSaveFile file;
    bool failed = false;
};

voidpf ZCALLBACK saveOpen(voidpf opaque, const void*, int)
{
    return opaque;
}
uLong ZCALLBACK saveRead(voidpf, voidpf stream, void* buffer, uLong size)
{
    const qint64 got = static_cast<ArchiveOutput*>(stream)->file.read(static_cast<char*>(buffer), qint64(size));
    return got < 0 ? 0 : uLong(got);
}
uLong ZCALLBACK saveWrite(voidpf, voidpf stream, const void* buffer, uLong size)
{
    auto* output = static_cast<ArchiveOutput*>(stream);
    if (!output->failed && !WriteSaveFile(output->file, static_cast<const char*>(buffer), qint64(size)))
        output->failed = true;
    return size;
}
ZPOS64_T ZCALLBACK saveTell(voidpf, voidpf stream)
{
    return ZPOS64_T(static_cast<ArchiveOutput*>(stream)->file.pos());
}
long ZCALLBACK saveSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    QSaveFile& file = static_cast<ArchiveOutput*>(stream)->file;
    qint64 target = qint64(offset);
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        target += file.pos();
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        target += file.size();
    return file.seek(target) ? 0 : -1;
}
int ZCALLBACK saveClose(voidpf, voidpf)
{
    return 0;
}
int ZCALLBACK saveError(voidpf, voidpf stream)
{
    return static_cast<ArchiveOutput*>(stream)->failed ? 1 : 0;
}

class ArchiveWriter
{
public:
    explicit ArchiveWriter(const QString& path)
        : m_output(path)
    {
        if (!OpenSaveFile(m_output.file))
            return;
        zlib_filefunc64_def functions {
            saveOpen, saveRead, saveWrite, saveTell, saveSeek, saveClose, saveError, &m_output
        };
        m_zip = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &functions);
    }
    ~ArchiveWriter()
    {
        if (m_zip)
            zipClose(m_zip, nullptr);
        m_output.file.cancelWriting();
    }
    bool isOpen() const { return m_zip != nullptr; }

    // Adds one member; false when it could not be read or written.
    bool add(const QString& path)
    {
        if (m_output.failed)
            return false;
        QString name;
        FILE* member = OpenFileForZip(path, name);
        if (!member)
            return false;
        name = uniqueName(name);
        const QList<QDateTime> times { QFileInfo(path).lastModified() };
        const int result = WriteFileDataInZipFile(member, m_zip, name, times, 0);
        const int closed = zipCloseFileInZip(m_zip);
        std::fclose(member);
        return result == 0 && closed == ZIP_OK && !m_output.failed;
    }

    bool commit()
    {
        const int closed = zipClose(m_zip, nullptr);
        m_zip = nullptr;
        if (closed != ZIP_OK || m_output.failed)
            m_output.file.cancelWriting();
        return CommitSaveFile(m_output.file);
    }

private:
    QString uniqueName(const QString& name)
    {
        QString candidate = name;
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const QString stem = dot > 0 ? name.left(dot) : name;
        const QString suffix = dot > 0 ? name.mid(dot) : QString();
        for (int n = 1; m_names.contains(candidate); ++n)
            candidate = stem + QLatin1Char('_') + QString::number(n) + suffix;
        m_names.insert(candidate);
        return candidate;
    }

    ArchiveOutput m_output;
    zipFile m_zip = nullptr;
    QSet<QString> m_names;
};

bool isUnsafeEntryName(const QString& name)
{
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))
        || (name.size() > 1 && name[1] == QLatin1Char(':')))
        return true;
    const QStringList parts = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return parts.contains(QStringLiteral(".."));
}

// Creates the output for an entry only inside the target folder, never through a link and never
// over an existing file: a member may carry the archive's own name or that of a user's file.
FILE* createOutput(const QString& target, const QString& outputPath)
{
    const QString parent = QFileInfo(outputPath).absolutePath();
    const QString canonicalParent = QFileInfo(parent).canonicalFilePath();
    const QString canonicalTarget = QFileInfo(target).canonicalFilePath();
    if (canonicalParent.isEmpty() || canonicalTarget.isEmpty()
        || (canonicalParent != canonicalTarget && !canonicalParent.startsWith(canonicalTarget + QLatin1Char('/'))))
        return nullptr;
    const int fd
        = ::open(QFile::encodeName(outputPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    FILE* out = ::fdopen(fd, "wb");
    if (!out)
        ::close(fd);
    return out;
}

} // namespace

bool InflateGzipToFile(gzFile in, FILE* out)
{
    std::vector<char> buffer(gzipChunk);
    for (;;) {
        const int got = gzread(in, buffer.data(), unsigned(buffer.size()));
        if (got < 0)
            return false;
        if (got == 0) {
            // zlib reports a stream cut short as a plain end; it is a damaged file all the same.
            int error = Z_OK;
            gzerror(in, &error);
            return error == Z_OK || error == Z_STREAM_END;
        }
        if (std::fwrite(buffer.data(), 1, size_t(got), out) != size_t(got))
            return false;
    }
}

FILE* OpenMaybeGzipFile(const QString& path, const QString& tempPath, bool& wasGzip)
{
    wasGzip = false;
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return nullptr;
    unsigned char bytes[2] = {};
    const size_t got = std::fread(bytes, 1, 2, file);
    if (got < 2 || bytes[0] != 0x1F || bytes[1] != 0x8B) {
        std::rewind(file);
        return file;
    }
    wasGzip = true;
    std::fclose(file);
    FILE* out = inflateInto(path, tempPath);
    if (out)
        std::rewind(out);
    return out;
}

bool OpenGarmentFile(const QString& path, const QString& tempPath, int& kind, QStringList& extracted,
                     QString& outFolder, bool useTempFolder)
{
    bool opened = false;
    const QByteArray bytes = firstTwoBytes(path, &opened);
    if (!opened)
        return false;
    kind = 0;
    if (isGzipSignature(bytes)) {
        kind = 2;
        FILE* out = inflateInto(path, tempPath);
        if (!out)
            return false;
        std::fclose(out);
        return true;
    }
    if (bytes[0] == 'P' && bytes[1] == 'K') {
        kind = 3;
        QString log;
        if (!UnzipFiles(path, extracted, outFolder, log, useTempFolder)) {
            KT_REPORT_ERROR(QStringLiteral("Failed to read the pac file. Unzip error - %1, log=%2").arg(outFolder, log),
                            QStringLiteral("W14009"));
            return false;
        }
        return true;
    }
    if (bytes[0] == 's' && bytes[1] == 'a') {
        kind = 4;
        return false;
    }
    return true;
}

namespace {

// Extracts every member of an open archive into target (ending with "/"). With makeFolders the
// members' own subfolders are created inside target and folder entries are passed over.
bool ExtractMembers(unzFile archive, const QString& target, QStringList& extracted, QString& log, bool makeFolders)
{
    bool failed = false;
    for (;;) {
        char name[nameBufferSize] = {};
        unz_file_info64 info {};
        const int infoResult = unzGetCurrentFileInfo64(archive, &info, name, sizeof(name), nullptr, 0, nullptr, 0);
        if (infoResult != UNZ_OK) {
            log += QStringLiteral("[unzGetCurrentFileInfo ret=%1],").arg(infoResult);
            failed = true;
            break;
        }
        const QString entryName = QString::fromLocal8Bit(name);
        const QString outputPath = target + entryName;
        if (!extracted.contains(outputPath)) {
            // A name too long for the buffer, absolute or climbing out is never written.
            if (info.size_filename >= nameBufferSize || isUnsafeEntryName(entryName)) {
                log += QStringLiteral("[!fout],");
                failed = true;
                break;
            }
            if (makeFolders) {
                if (entryName.endsWith(QLatin1Char('/')) || entryName.endsWith(QLatin1Char('\\'))) {
                    if (!QDir().mkpath(target + entryName)) {
                        log += QStringLiteral("[!fout],");
                        failed = true;
                        break;
                    }
                    const int next = unzGoToNextFile(archive);
                    if (next == UNZ_END_OF_LIST_OF_FILE)
                        break;
                    if (next != UNZ_OK) {
                        failed = true;
                        break;
                    }
                    continue;
                }
                if (!QDir().mkpath(QFileInfo(outputPath).absolutePath())) {
                    log += QStringLiteral("[!fout],");
                    failed = true;
                    break;
                }
            }
            const int openResult = unzOpenCurrentFile(archive);
            if (openResult != UNZ_OK) {
                log += QStringLiteral("[unzOpenCurrentFile ret=%1],").arg(openResult);
                failed = true;
                break;
            }
            FILE* out = createOutput(target, outputPath);
            if (!out) {
                log += QStringLiteral("[!fout],");
                unzCloseCurrentFile(archive);
                failed = true;
                break;
            }
            char buffer[unzipChunk];
            bool entryFailed = false;
            for (;;) {
                const int got = unzReadCurrentFile(archive, buffer, sizeof(buffer));
                if (got == 0)
                    break;
                if (got < 0) {
                    log += QStringLiteral("[len=%1],").arg(got);
                    entryFailed = true;
                    break;
                }
                if (std::fwrite(buffer, 1, size_t(got), out) != size_t(got)) {
                    log += QStringLiteral("[fwrite len=%1],").arg(got);
                    entryFailed = true;
                    break;
                }
            }
            extracted.append(outputPath);
            if (std::fclose(out) != 0 && !entryFailed) {
                log += QStringLiteral("[fwrite len=%1],").arg(0);
                entryFailed = true;
            }
            // The checksum is only compared here: a mismatch is a damaged member.
            const int closeResult = unzCloseCurrentFile(archive);
            if (closeResult != UNZ_OK && !entryFailed) {
                log += QStringLiteral("[unzCloseCurrentFile ret=%1],").arg(closeResult);
                entryFailed = true;
            }
            failed = failed || entryFailed;
        }
        const int next = unzGoToNextFile(archive);
        if (next == UNZ_END_OF_LIST_OF_FILE)
            break;
        if (next != UNZ_OK) {
            log += QStringLiteral("[unzGoToNextFile ret=%1],").arg(next);
            failed = true;
            break;
        }
    }
    return !failed;
}

} // namespace

bool UnzipFiles(const QString& archivePath, QStringList& extracted, QString& outFolder, QString& log,
                bool useTempFolder)
{
    unzFile archive = unzOpen64(QFile::encodeName(archivePath).constData());
    if (!archive) {
        log += QStringLiteral("[uf==0],");
        return false;
    }
    if (unzGoToFirstFile(archive) != UNZ_OK) {
        unzClose(archive);
        return false;
    }
    QString target = GetFolderOfFile(archivePath);
    if (useTempFolder && !GetWritableTempFolder(target))
        log += QStringLiteral("[Create temp folder fail=%1],").arg(target);

    if (target.isEmpty()) {
        log += QStringLiteral("[Failed to create temporary folder.=%1],").arg(target);
        unzClose(archive);
        return false;
    }
    outFolder = target;
    const bool ok = ExtractMembers(archive, target, extracted, log, false);
    unzClose(archive);
    return ok;
}

bool UnzipFilesInto(const QString& archivePath, const QString& folder, QStringList& extracted, QString& log)
{
    unzFile archive = unzOpen64(QFile::encodeName(archivePath).constData());
    if (!archive) {
        log += QStringLiteral("[uf==0],");
        return false;
    }
    QString target = folder;
    if (!target.endsWith(QLatin1Char('/')))
        target += QLatin1Char('/');
    const bool ok = unzGoToFirstFile(archive) == UNZ_OK && ExtractMembers(archive, target, extracted, log, true);
    unzClose(archive);
    return ok;
}

FILE* OpenFileForZip(const QString& memberPath, QString& memberName)
{
    memberName = GetFileName(memberPath);
    return std::fopen(QFile::encodeName(memberPath).constData(), "rb");
}

int WriteFileDataInZipFile(FILE* member, zipFile archive, const QString& memberName, const QList<QDateTime>& times,
                           int index)
{
    zip_fileinfo info {};
    const QDateTime time = times.value(index).toLocalTime();
    info.tmz_date.tm_year = uInt(time.date().year());
    info.tmz_date.tm_mon = uInt(time.date().month() - 1);
    info.tmz_date.tm_mday = uInt(time.date().day());
    info.tmz_date.tm_hour = uInt(time.time().hour());
    info.tmz_date.tm_min = uInt(time.time().minute());
    info.tmz_date.tm_sec = uInt(time.time().second());

    const QByteArray name = memberName.toLocal8Bit();
    // Zip64 records only where a member needs them.
    struct stat st
    {
    };
    const int zip64 = ::fstat(::fileno(member), &st) == 0 && st.st_size >= 0xFFFFFFFFLL ? 1 : 0;
    const int opened
        = zipOpenNewFileInZip3_64(archive, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, zip64);
    if (opened != ZIP_OK) {
        ShowMessageBox(
            QCoreApplication::translate("ZipContainer", "Failed to save function. WriteFileDataInZipFile()."));
        return opened == 0 ? -1 : opened;
    }
    std::vector<char> buffer(memberChunk);
    for (;;) {
        const size_t got = std::fread(buffer.data(), 1, buffer.size(), member);
        if (got < buffer.size() && std::ferror(member)) {
            KT_REPORT_ERROR(QStringLiteral("Failed to save function. WriteFileDataInZipFile(). %1").arg(got),
                            QStringLiteral("E12016"));
            return -1;
        }
        if (got == 0)
            return 0;
        const int written = zipWriteInFileInZip(archive, buffer.data(), unsigned(got));
        if (written < 0) {
            KT_REPORT_ERROR(QStringLiteral("Failed to save function. WriteFileDataInZipFile(). %1").arg(got),
                            QStringLiteral("E12016"));
            return written;
        }
    }
}

bool MakeZipFile(const QString& archivePath, const std::set<QString>& members)
{
    ArchiveWriter writer(archivePath);
    if (!writer.isOpen())
        return false;
    for (const QString& member : members) {
        if (!writer.add(member))
            return false;
    }
    return writer.commit();
}

bool MakeZipFileFromList(const QString& mainPath, const QStringList& companions, const std::set<QString>& members)
{
    ArchiveWriter writer(ChangeFileExtension(mainPath, QStringLiteral("zip")));
    if (!writer.isOpen())
        return false;
    for (const QString& member : members) {
        if (!writer.add(member))
            return false;
    }
    if (!writer.add(mainPath))
        return false;
    for (const QString& companion : companions) {
        if (!writer.add(companion))
            return false;
    }
    if (!writer.commit())
        return false;
    // The packed files go only once the archive stands complete in place.
    QFile::remove(mainPath);
    for (const QString& companion : companions)
        QFile::remove(companion);
    return true;
}

} // namespace Tessaly
