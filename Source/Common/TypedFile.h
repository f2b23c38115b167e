#pragma once
// The common frame of most of the program's own file kinds: a 16-byte magic naming the kind, a
// header with layout, times, user ids, five texts and the writer's version, an optional PNG
// thumbnail, then the kind's body. Files of older versions have no header.
//
// Back end 0 (QFile) holds the body in memory and writes the whole file at once; back end 1
// (FILE) streams the body through a FILE* left behind the header. Both write to a temporary file
// beside the target and rename it into place, so a failed write keeps the old file.

#include <QByteArray>
#include <QPixmap>
#include <QString>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace Tessaly {

struct TypedFileKind
{
    int32_t index = 0;
    char magic[17] = {};
    bool hasThumbnail = false;
};

class TypedFile
{
public:
    enum BackEnd { QFileBackEnd = 0, FileBackEnd = 1 };
    static constexpr int kindCount = 25;
    static constexpr int unknownKind = 999;

    TypedFile(const QString& path, int backEnd, int kind, const QString& mode);
    // A file of unknown kind, read through the QFile back end; the kind comes from its magic.
    static std::unique_ptr<TypedFile> OpenAnyKind(const QString& path);
    ~TypedFile();
    TypedFile(const TypedFile&) = delete;
    TypedFile& operator=(const TypedFile&) = delete;

    bool HasThumbnail() const;
    // Replaces the thumbnail; a null pixmap means none.
    void SetThumbnail(const QPixmap& pixmap);
    bool ReadThumbnail(QPixmap& out);
    // Takes a whole file as the body to write; the file is deleted once the typed file stands.
    bool TakeBodyFromFile(const QString& bodyPath);
    bool WriteWithQFile();
    bool ReadBody(QByteArray& out);
    bool GetBodyFile(FILE*& out);
    bool WriteHeader();
    bool FinishBody(FILE* f);

    std::array<TypedFileKind, kindCount> kinds;
    QString path;
    int32_t backEnd = 0;
    int32_t kind = 0;
    QString mode;
    bool headerValid = false;
    int32_t fixedPartSize = 24;
    bool keepCreation = false;
    char magic[17] = {};
    int32_t headerVersion = 0;
    int32_t headerBlockSize = 0;
    uint32_t thumbnailOffset = 0;
    uint32_t thumbnailSize = 0;
    uint32_t bodyOffset = 0;
    uint32_t bodySize = 0;
    int64_t createdTime = 0;
    int32_t creatorId = 0;
    int64_t modifiedTime = 0;
    int32_t modifierId = 0;
    QString authorName;
    QString infoText1;
    QString infoText2;
    QString infoText3;
    QString productName;
    int32_t versionMajor = 0;
    int32_t versionMinor = 0;
    int32_t versionRevision = 0;
    int32_t buildNumber = 0;
    std::unique_ptr<QPixmap> thumbnail;
    std::unique_ptr<QByteArray> body;
    FILE* file = nullptr;

private:
    struct AnyKind
    {
    };
    TypedFile(const QString& path, AnyKind);

    void Init();
    bool IsKnownMagic(const char* bytes);
    void FillInfo();
    bool ComputeLayout(QByteArray* png);
    bool ReadHeaderWithQFile();
    bool ReadHeader();
    QByteArray SerializeHeaderBlock() const;

    QString m_writePath; // the temporary file of a FILE back-end write
    QString m_bodySourcePath;
};

// Opens the path with "w", "wb", "r" or "rb"; any other mode opens nothing.
FILE* OpenFileByMode(const QString& path, const QString& mode);

} // namespace Tessaly
