#include "Common/TypedFile.h"

#include "Common/AppInfo.h"
#include "Common/BinaryFile.h"
#include "Common/LengthPrefixedString.h"
#include "GuiBase/MainFrameBase.h"

#include <QBuffer>
#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tessaly {

namespace {

struct KindRow
{
    const char* code;
    bool hasThumbnail;
};

const KindRow kindRows[TypedFile::kindCount] = {
    { "ZPAC", true }, { "ZPRJ", true }, { "AVT", true },  { "POS", true },  { "AVS", false },
    { "MEA", false }, { "ANM", true },  { "MTN", false }, { "FAB", true },  { "ZFAB", false },
    { "ARR", false }, { "PAN", false }, { "TCO", false }, { "CMP", false }, { "CMT", false },
    { "STP", true },  { "PSP", false }, { "SEW", true },  { "SAP", true },  { "MSTP", true },
    { "BTN", true },  { "BTH", true },  { "TAP", false }, { "ZACS", true }, { "SST", true },
};

// Kinds whose writers set their own picture instead of the 3D snapshot.
bool usesOwnImage(int kind)
{
    return kind == 8 || kind == 15 || kind == 20 || kind == 21 || kind == 23;
}

// Fixed fields of the header block: four layout integers, two times with their ids, four version integers.
constexpr int32_t fixedBlockBytes = 16 + 24 + 16;

QString currentUserName()
{
    struct passwd entry
    {
    };
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof(buffer), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return qEnvironmentVariable("USER");
}

// One header string: a count bounded by what the block has left, the text up to a zero byte.
bool readHeaderString(QDataStream& stream, QString& text)
{
    quint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok)
        return false;
    if (!CountFitsIn(count, 1, stream.device()->size() - stream.device()->pos()))
        return false;
    QByteArray bytes(qsizetype(count), '\0');
    if (count > 0 && stream.readRawData(bytes.data(), int(count)) != int(count))
        return false;
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    text = QString::fromLocal8Bit(bytes);
    return true;
}

qint64 fileSizeOf(FILE* file)
{
    struct stat st
    {
    };
    return ::fstat(::fileno(file), &st) == 0 ? qint64(st.st_size) : -1;
}

// The header itself must lie within the file; a body or thumbnail cut short is found when read.
bool headerFitsFile(const TypedFile& typed, qint64 size)
{
    const qint64 headerEnd = qint64(typed.fixedPartSize) + typed.headerBlockSize;
    return typed.headerBlockSize >= fixedBlockBytes + 20 && headerEnd <= size;
}

} // namespace

TypedFile::TypedFile(const QString& path, int backEnd, int kind, const QString& mode)
    : path(path)
    , backEnd(backEnd)
    , kind(kind)
    , mode(mode)
{
    Init();
}

TypedFile::TypedFile(const QString& path, AnyKind)
    : path(path)
    , backEnd(QFileBackEnd)
    , kind(unknownKind)
    , mode(QStringLiteral("r"))
{
    Init();
}

std::unique_ptr<TypedFile> TypedFile::OpenAnyKind(const QString& path)
{
    return std::unique_ptr<TypedFile>(new TypedFile(path, AnyKind {}));
}

TypedFile::~TypedFile()
{
    if (file) {
        std::fclose(file);
        // A write that never finished leaves the old file as it was.
        if (!m_writePath.isEmpty())
            ::unlink(QFile::encodeName(m_writePath).constData());
    }
}

void TypedFile::Init()
{
    for (int i = 0; i < kindCount; ++i) {
        TypedFileKind& entry = kinds[size_t(i)];
        entry.index = i;
        std::snprintf(entry.magic, sizeof(entry.magic), " %-11sKIZ ", kindRows[i].code);
        entry.hasThumbnail = kindRows[i].hasThumbnail;
    }
    headerValid = false;
    keepCreation = false;
    fixedPartSize = 24;

    if (mode == QLatin1String("r")) {
        if (backEnd == QFileBackEnd)
            ReadHeaderWithQFile();
        else
            ReadHeader();
        return;
    }
    if (mode == QLatin1String("w")) {
        const int requested = kind;
        if (QFileInfo::exists(path) && ReadHeaderWithQFile())
            keepCreation = true;
        // The magic written follows the kind the writer asked for.
        kind = requested;
        if (HasThumbnail() && !usesOwnImage(kind) && g_mainFrame) {
            const QPixmap snapshot = g_mainFrame->Render3DThumbnail(QSize(70, 70));
            if (!snapshot.isNull())
                thumbnail = std::make_unique<QPixmap>(snapshot);
        }
    }
}

bool TypedFile::HasThumbnail() const
{
    return kind >= 0 && kind < kindCount && kinds[size_t(kind)].hasThumbnail;
}

void TypedFile::SetThumbnail(const QPixmap& pixmap)
{
    thumbnail = pixmap.isNull() ? nullptr : std::make_unique<QPixmap>(pixmap);
}

bool TypedFile::IsKnownMagic(const char* bytes)
{
    for (const TypedFileKind& entry : kinds) {
        if (std::memcmp(bytes, entry.magic, 16) == 0) {
            kind = entry.index;
            return true;
        }
    }
    return false;
}

bool TypedFile::ReadHeaderWithQFile()
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    headerValid = false;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    char bytes[16];
    if (in.read(bytes, 16) != 16 || !IsKnownMagic(bytes))
        return false;
    std::memcpy(magic, bytes, 16);
    magic[16] = '\0';

    QDataStream head(&in);
    head.setByteOrder(QDataStream::LittleEndian);
    head >> headerVersion >> headerBlockSize;
    if (head.status() != QDataStream::Ok || headerBlockSize < fixedBlockBytes + 20
        || qint64(headerBlockSize) > in.size() - fixedPartSize)
        return false;
    QByteArray block = in.read(headerBlockSize);
    if (block.size() != headerBlockSize)
        return false;

    QBuffer buffer(&block);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    stream.setByteOrder(QDataStream::LittleEndian);
    qint64 created = 0, modified = 0;
    stream >> thumbnailOffset >> thumbnailSize >> bodyOffset >> bodySize >> created >> creatorId >> modified
        >> modifierId;
    createdTime = created;
    modifiedTime = modified;
    for (QString* text : { &authorName, &infoText1, &infoText2, &infoText3, &productName }) {
        if (!readHeaderString(stream, *text))
            return false;
    }
    stream >> versionMajor >> versionMinor >> versionRevision >> buildNumber;
    if (stream.status() != QDataStream::Ok || !headerFitsFile(*this, in.size()))
        return false;
    headerValid = true;
    return true;
}

bool TypedFile::ReadHeader()
{
    headerValid = false;
    file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return false;
    char bytes[16];
    if (!ReadExactly(file, bytes, 16) || !IsKnownMagic(bytes))
        return false;
    std::memcpy(magic, bytes, 16);
    magic[16] = '\0';
    bool ok = ReadValue(file, headerVersion) && ReadValue(file, headerBlockSize) && ReadValue(file, thumbnailOffset)
        && ReadValue(file, thumbnailSize) && ReadValue(file, bodyOffset) && ReadValue(file, bodySize)
        && ReadValue(file, createdTime) && ReadValue(file, creatorId) && ReadValue(file, modifiedTime)
        && ReadValue(file, modifierId);
    for (QString* text : { &authorName, &infoText1, &infoText2, &infoText3, &productName })
        ok = ok && ReadLengthPrefixedString(file, *text);
    ok = ok && ReadValue(file, versionMajor) && ReadValue(file, versionMinor) && ReadValue(file, versionRevision)
        && ReadValue(file, buildNumber);
    if (!ok || !headerFitsFile(*this, fileSizeOf(file)))
        return false;
    headerValid = true;
    return true;
}

void TypedFile::FillInfo()
{
    std::memcpy(magic, kinds[size_t(std::clamp(kind, 0, kindCount - 1))].magic, sizeof(magic));
    headerVersion = 1;
    const int64_t now = QDateTime::currentMSecsSinceEpoch();
    const int32_t userId = int32_t(::getuid());
    if (!keepCreation) {
        createdTime = now;
        creatorId = userId;
        authorName = currentUserName();
        infoText1.clear();
        infoText2.clear();
        infoText3.clear();
    }
    modifiedTime = now;
    modifierId = userId;
    const AppInfo& info = AppInfo::Instance();
    productName = info.GetProductName();
    versionMajor = info.majorVersion;
    versionMinor = info.minorVersion;
    versionRevision = info.patchVersion;
    buildNumber = info.buildNumber;
}

bool TypedFile::ComputeLayout(QByteArray* png)
{
    bodySize = body ? uint32_t(body->size()) : 0;
    headerBlockSize = fixedBlockBytes;
    for (const QString* text : { &authorName, &infoText1, &infoText2, &infoText3, &productName })
        headerBlockSize += 4 + int32_t(text->toLocal8Bit().size());
    png->clear();
    if (HasThumbnail() && thumbnail) {
        QBuffer buffer(png);
        buffer.open(QIODevice::WriteOnly);
        if (!thumbnail->save(&buffer, "PNG"))
            return false;
        thumbnailOffset = uint32_t(fixedPartSize + headerBlockSize);
        thumbnailSize = uint32_t(png->size());
        bodyOffset = thumbnailOffset + thumbnailSize;
    } else {
        thumbnailOffset = 0;
        thumbnailSize = 0;
        bodyOffset = uint32_t(fixedPartSize + headerBlockSize);
    }
    return true;
}

QByteArray TypedFile::SerializeHeaderBlock() const
{
    QByteArray block;
    QDataStream stream(&block, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    stream << thumbnailOffset << thumbnailSize << bodyOffset << bodySize << qint64(createdTime) << creatorId
           << qint64(modifiedTime) << modifierId;
    for (const QString* text : { &authorName, &infoText1, &infoText2, &infoText3, &productName }) {
        const QByteArray bytes = text->toLocal8Bit();
        stream << quint32(bytes.size());
        stream.writeRawData(bytes.constData(), int(bytes.size()));
    }
    stream << versionMajor << versionMinor << versionRevision << buildNumber;
    return block;
}

bool TypedFile::TakeBodyFromFile(const QString& bodyPath)
{
    QFile in(bodyPath);
    if (!in.exists() || in.size() == 0 || !in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    in.close();
    if (bytes.isEmpty())
        return false;
    if (mode == QLatin1String("w") && backEnd == QFileBackEnd) {
        body = std::make_unique<QByteArray>(bytes);
        m_bodySourcePath = bodyPath;
    }
    return true;
}

bool TypedFile::WriteWithQFile()
{
    if (backEnd != QFileBackEnd || mode != QLatin1String("w") || path.isEmpty())
        return false;
    FillInfo();
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray png;
    if (!ComputeLayout(&png))
        return false;
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setByteOrder(QDataStream::LittleEndian);
        stream.writeRawData(magic, 16);
        stream << headerVersion << headerBlockSize;
    }
    bytes += SerializeHeaderBlock();
    bytes += png;
    if (body)
        bytes += *body;
    if (out.write(bytes) != bytes.size() || !out.commit())
        return false;
    headerValid = true;
    // The body's own file goes only now that the typed file stands; it may have been the target itself.
    if (!m_bodySourcePath.isEmpty()
        && QFileInfo(m_bodySourcePath).absoluteFilePath() != QFileInfo(path).absoluteFilePath())
        QFile::remove(m_bodySourcePath);
    m_bodySourcePath.clear();
    return true;
}

bool TypedFile::WriteHeader()
{
    if (backEnd != FileBackEnd || file || mode != QLatin1String("w") || path.isEmpty())
        return false;
    FillInfo();
    QByteArray png;
    if (!ComputeLayout(&png))
        return false;

    // Written beside the target and renamed into place by FinishBody.
    int fd = -1;
    QString tempPath;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempPath
            = path + QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        fd = ::open(QFile::encodeName(tempPath).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    file = ::fdopen(fd, "w+b");
    if (!file) {
        ::close(fd);
        ::unlink(QFile::encodeName(tempPath).constData());
        return false;
    }
    m_writePath = tempPath;

    bool ok = WriteExactly(file, magic, 16) && WriteValue(file, headerVersion) && WriteValue(file, headerBlockSize)
        && WriteValue(file, thumbnailOffset) && WriteValue(file, thumbnailSize) && WriteValue(file, bodyOffset)
        && WriteValue(file, bodySize) && WriteValue(file, createdTime) && WriteValue(file, creatorId)
        && WriteValue(file, modifiedTime) && WriteValue(file, modifierId);
    for (const QString* text : { &authorName, &infoText1, &infoText2, &infoText3, &productName })
        ok = ok && WriteLengthPrefixedString(file, *text);
    ok = ok && WriteValue(file, versionMajor) && WriteValue(file, versionMinor) && WriteValue(file, versionRevision)
        && WriteValue(file, buildNumber);
    ok = ok && WriteExactly(file, png.constData(), size_t(png.size()));
    if (!ok) {
        std::fclose(file);
        file = nullptr;
        ::unlink(QFile::encodeName(m_writePath).constData());
        m_writePath.clear();
        return false;
    }
    headerValid = true;
    return true;
}

bool TypedFile::GetBodyFile(FILE*& out)
{
    if (mode == QLatin1String("w")) {
        if (!WriteHeader())
            return false;
        out = file;
        return true;
    }
    if (backEnd != FileBackEnd || !file || !headerValid || qint64(bodyOffset) > fileSizeOf(file))
        return false;
    if (std::fseek(file, long(bodyOffset), SEEK_SET) != 0)
        return false;
    out = file;
    return true;
}

bool TypedFile::FinishBody(FILE* f)
{
    Q_UNUSED(f);
    if (!file || mode != QLatin1String("w") || m_writePath.isEmpty())
        return false;
    const QByteArray tempPath = QFile::encodeName(m_writePath);
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long length = ok ? std::ftell(file) : -1;
    ok = ok && length >= long(bodyOffset);
    if (ok) {
        bodySize = uint32_t(length - long(bodyOffset));
        ok = std::fseek(file, 36, SEEK_SET) == 0 && WriteValue(file, bodySize);
    }
    ok = (std::fflush(file) == 0) && ok;
    ok = (::fsync(::fileno(file)) == 0) && ok;
    ok = (std::fclose(file) == 0) && ok;
    file = nullptr;
    m_writePath.clear();
    if (!ok || ::rename(tempPath.constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(tempPath.constData());
        return false;
    }
    return true;
}

bool TypedFile::ReadThumbnail(QPixmap& out)
{
    if (mode != QLatin1String("r") || path.isEmpty() || !headerValid || !HasThumbnail() || thumbnailOffset == 0
        || thumbnailSize == 0)
        return false;
    if (thumbnail) {
        out = *thumbnail;
        return true;
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly) || qint64(thumbnailOffset) + thumbnailSize > in.size()
        || !in.seek(thumbnailOffset))
        return false;
    const QByteArray bytes = in.read(thumbnailSize);
    QPixmap pixmap;
    if (bytes.size() != qsizetype(thumbnailSize) || !pixmap.loadFromData(bytes))
        return false;
    thumbnail = std::make_unique<QPixmap>(pixmap);
    out = pixmap;
    return true;
}

bool TypedFile::ReadBody(QByteArray& out)
{
    if (mode != QLatin1String("r") || !headerValid || (bodyOffset == 0 && bodySize == 0))
        return false;
    if (!body) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly) || qint64(bodyOffset) + bodySize > in.size() || !in.seek(bodyOffset))
            return false;
        QByteArray bytes = in.read(bodySize);
        if (bytes.size() != qsizetype(bodySize))
            return false;
        body = std::make_unique<QByteArray>(std::move(bytes));
    }
    out = *body;
    return true;
}

FILE* OpenFileByMode(const QString& path, const QString& mode)
{
    for (const char* allowed : { "w", "wb", "r", "rb" }) {
        if (mode == QLatin1String(allowed))
            return std::fopen(QFile::encodeName(path).constData(), allowed);
    }
    return nullptr;
}

} // namespace Tessaly
