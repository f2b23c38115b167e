// The fabric files: ".fab" (a version and the fabric record, with or without a typed header)
// and ".zfab" (a typed "FAB" file whose body is a zip of the ".fab" record and its pictures).

#include "Common/BinaryFile.h"
#include "Common/KTMessage.h"
#include "Common/LengthPrefixedString.h"
#include "Common/TempFolder.h"
#include "Common/TypedFile.h"
#include "Common/ZipContainer.h"
#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Image.h"
#include "Ingredient/Library.h"
#include "Ingredient/Texture.h"
#include "PatternEditor/Fabric.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <set>

namespace Tessaly {

namespace {

constexpr int kFabricFileKind = 8; // "FAB"
constexpr unsigned kLastLockByteVersion = 2;
constexpr unsigned kSharedFlagVersion = 3;
constexpr unsigned kLastTextureBlockVersion = 2;
constexpr float kTinySize = 1e-8f;

QString corruptedText()
{
    return QCoreApplication::translate("Fabric", "Failed to load. Corrupted file.");
}

// Pauses the 3D view's ticks for a load and resumes them on every way out.
class ViewTimerPause
{
public:
    ViewTimerPause()
    {
        if (g_mainFrame) {
            g_mainFrame->CancelCurrentActions();
            g_mainFrame->Pause3DViewTimer();
        }
    }
    ~ViewTimerPause()
    {
        if (g_mainFrame)
            g_mainFrame->Resume3DViewTimer();
    }
    ViewTimerPause(const ViewTimerPause&) = delete;
    ViewTimerPause& operator=(const ViewTimerPause&) = delete;
};

struct FileCloser
{
    void operator()(FILE* file) const
    {
        if (file)
            std::fclose(file);
    }
};
using FilePointer = std::unique_ptr<FILE, FileCloser>;

// A fresh private folder inside this process's temporary folder; kept after the call, since the
// pictures found there are read again when they are first drawn.
QString MakeFreshFolder(const QString& prefix)
{
    QString root;
    if (!GetWritableTempFolder(root) || root.isEmpty())
        return QString();
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    QTemporaryDir dir(root + prefix + QStringLiteral("-XXXXXX"));
    if (!dir.isValid())
        return QString();
    dir.setAutoRemove(false);
    return dir.path() + QLatin1Char('/');
}

} // namespace

void Fabric::TakeReadFabric(Fabric& read)
{
    name = read.name;
    separateBack = read.separateBack;
    separateSide = read.separateSide;
    ColorwayInfoList::Clear();
    entries.swap(read.entries);
    ownedEntries.swap(read.ownedEntries);
    physicalProperty = read.physicalProperty;
    UpdateMaterialNames();
}

bool Fabric::ReadFabBody(FILE* file, const QString& folder, const QString& fabName, unsigned version,
                         bool tinySizesMissing, int /*listArgument*/)
{
    return ReadFabRecord(file, folder, fabName, version, tinySizesMissing, false);
}

bool Fabric::ReadFabRecord(FILE* file, const QString& folder, const QString& fabName, unsigned version,
                           bool tinySizesMissing, bool physicalOnly)
{
    if (!file)
        return false;
    LibraryReadScope scope;
    Fabric read(QString(), colorwayFlag);
    read.physicalProperty = physicalProperty;
    if (!ReadLengthPrefixedString(file, read.name))
        return false;
    bool frontLock = false;
    uint8_t first = 0;
    if (!ReadValue(file, first))
        return false;
    if (version <= kLastLockByteVersion) {
        frontLock = first != 0;
    } else if (version == kSharedFlagVersion) {
        read.separateBack = read.separateSide = first != 0;
    } else {
        uint8_t second = 0;
        if (!ReadValue(file, second))
            return false;
        read.separateBack = first != 0;
        read.separateSide = second != 0;
    }
    if (!read.ReadFromFabricStream(file, folder, version, read.separateBack, read.separateSide, false))
        return false;
    if (!read.ReadPhysicalBlock(file, fabName, version))
        return false;
    if (physicalOnly) {
        physicalProperty = read.physicalProperty;
        return true;
    }
    if (version <= kLastTextureBlockVersion) {
        float block[3] = { 0.0f, 0.0f, 0.0f };
        if (!ReadValues(file, block) || !std::isfinite(block[0]) || !std::isfinite(block[1])
            || !std::isfinite(block[2]))
            return false;
        float width = block[0];
        float height = block[1];
        float angle = block[2];
        const bool missing
            = width == 0.0f || height == 0.0f || (tinySizesMissing && (width < kTinySize || height < kTinySize));
        const unsigned current = TheLibraryColorway();
        if (missing) {
            const FaceMaterial* front = read.GetColorwayFace(current, Material2D::Front);
            const Texture* colour = front ? front->FindTexture(Texture::ColorTexture) : nullptr;
            width = height = 1.0f;
            if (colour && colour->image)
                colour->GetImageSizeMM(width, height);
            angle = 0.0f;
        }
        for (ColorwayInfo* entry : read.entries) {
            FaceMaterial* front = entry && entry->material ? entry->material->faces[Material2D::Front] : nullptr;
            if (!front)
                continue;
            if (Texture* colour = front->FindTexture(Texture::ColorTexture)) {
                colour->scaleX = width;
                colour->scaleY = height;
            }
            front->SetTextureAngle(angle, Texture::ColorTexture);
        }
    }
    TakeReadFabric(read);
    if (version <= kLastLockByteVersion)
        if (FaceMaterial* front = GetColorwayFace(TheLibraryColorway(), Material2D::Front))
            front->lockAspectRatio = frontLock;
    scope.Keep();
    return true;
}

bool Fabric::LoadFromFile(const QString& path, const QString& /*unused*/, bool physicalOnly)
{
    ViewTimerPause pause;
    const QFileInfo info(path);
    const QString extension = info.suffix().toLower();
    if (extension != QLatin1String("fab") && extension != QLatin1String("zfab"))
        return false;

    std::unique_ptr<TypedFile> typed;
    FILE* file = nullptr;
    FilePointer plain;
    QString fabName;
    QString folder;
    bool tinySizesMissing = false;
    if (extension == QLatin1String("fab")) {
        typed = std::make_unique<TypedFile>(path, TypedFile::FileBackEnd, kFabricFileKind, QStringLiteral("r"));
        if (!typed->headerValid || !typed->GetBodyFile(file) || !file) {
            typed.reset();
            plain.reset(OpenFileByMode(path, QStringLiteral("rb")));
            file = plain.get();
        }
        fabName = info.fileName();
        folder = info.absolutePath() + QLatin1Char('/');
    } else {
        // The archive is always unpacked into a folder of its own, so its members never meet
        // files of another archive or replace anything.
        const QString unpackFolder = MakeFreshFolder(QStringLiteral("zfab"));
        const QString bodyPath = unpackFolder + QStringLiteral(".archive-body");
        bool bodyWritten = false;
        if (!unpackFolder.isEmpty()) {
            TypedFile archive(path, TypedFile::QFileBackEnd, kFabricFileKind, QStringLiteral("r"));
            QByteArray body;
            if (archive.headerValid) {
                bodyWritten = archive.ReadBody(body);
            } else {
                // An archive without typed header is the zip itself.
                QFile in(path);
                bodyWritten = in.open(QIODevice::ReadOnly);
                if (bodyWritten)
                    body = in.readAll();
            }
            if (bodyWritten) {
                QFile out(bodyPath);
                bodyWritten = out.open(QIODevice::WriteOnly) && out.write(body) == body.size();
            }
        }
        if (!bodyWritten) {
            KT_REPORT_ERROR(QStringLiteral("Failed to read the Fabric file - unzip error - %1, log=%2")
                                .arg(path, QStringLiteral("[body]")),
                            QStringLiteral("E12013"));
            return false;
        }
        QStringList extracted;
        QString outFolder;
        QString log;
        const bool unzipped = UnzipFiles(bodyPath, extracted, outFolder, log, false);
        QFile::remove(bodyPath);
        if (!unzipped) {
            KT_REPORT_ERROR(QCoreApplication::translate("Fabric", "Failed to read the Fabric file. Unzip error")
                                + QStringLiteral(" - %1, log=%2").arg(bodyPath, log),
                            QStringLiteral("W14009"));
            return false;
        }
        QString fabPath;
        for (const QString& member : extracted) {
            if (QFileInfo(member).suffix().compare(QLatin1String("fab"), Qt::CaseInsensitive) == 0) {
                fabPath = member;
                break;
            }
        }
        if (fabPath.isEmpty())
            return false;
        plain.reset(OpenFileByMode(fabPath, QStringLiteral("rb")));
        file = plain.get();
        fabName = QFileInfo(fabPath).fileName();
        folder = outFolder.endsWith(QLatin1Char('/')) ? outFolder : outFolder + QLatin1Char('/');
        tinySizesMissing = true;
    }
    if (!file)
        return false;

    int32_t stored = 0;
    if (!ReadValue(file, stored)) {
        ShowMessageBox(corruptedText());
        return false;
    }
    const unsigned version = unsigned(stored);
    if (version > unsigned(fabFileVersion)) {
        ShowMessageBox(QCoreApplication::translate("Fabric", "Failed to load. The file was created in a higher version."));
        return false;
    }
    if (!ReadFabRecord(file, folder, fabName, version, tinySizesMissing, physicalOnly)) {
        ShowMessageBox(corruptedText());
        return false;
    }
    if (!physicalOnly)
        sourcePath = path;
    plain.reset();
    typed.reset();
    Rebuild();
    return true;
}

bool Fabric::SaveToFile(const QString& path)
{
    const QFileInfo target(path);
    // Everything is staged in a private folder: a user's ".fab" beside the target is never touched.
    const QString staging = MakeFreshFolder(QStringLiteral("fabric-save"));
    if (staging.isEmpty())
        return false;
    const auto cleanUp = [&staging]() { QDir(staging).removeRecursively(); };

    // The pictures of every face material, each stored once under a bare name of its own.
    std::set<Image*> images;
    CollectImages(images);
    std::map<QString, QString> storedNames;
    std::set<QString> members;
    std::set<QString> usedNames;
    const QString fabPath = staging + target.completeBaseName() + QStringLiteral(".fab");
    usedNames.insert(QFileInfo(fabPath).fileName().toLower());
    for (const Image* image : images) {
        if (!image || image->filePath.isEmpty() || storedNames.count(image->filePath)
            || !QFileInfo(image->filePath).isFile())
            continue;
        const QFileInfo picture(image->filePath);
        QString memberName = picture.fileName();
        for (int n = 1; usedNames.count(memberName.toLower()); ++n)
            memberName = picture.completeBaseName() + QStringLiteral("_%1.").arg(n) + picture.suffix();
        usedNames.insert(memberName.toLower());
        const QString staged = staging + memberName;
        if (!QFile::copy(image->filePath, staged)) {
            cleanUp();
            return false;
        }
        storedNames[image->filePath] = memberName;
        members.insert(staged);
    }

    FILE* out = OpenFileByMode(fabPath, QStringLiteral("wb"));
    if (!out) {
        cleanUp();
        return false;
    }
    bool written = WriteI32(out, fabFileVersion) && WriteToStream(out, &storedNames);
    written = std::fflush(out) == 0 && written;
    written = std::fclose(out) == 0 && written;
    if (!written) {
        cleanUp();
        return false;
    }
    members.insert(fabPath);
    const QString zipPath = staging + QStringLiteral(".archive-body.zip");
    if (!MakeZipFile(zipPath, members)) {
        cleanUp();
        return false;
    }

    TypedFile typed(path, TypedFile::QFileBackEnd, kFabricFileKind, QStringLiteral("w"));
    const FaceMaterial* front = GetColorwayFace(TheLibraryColorway(), Material2D::Front);
    const Texture* colour = front ? front->FindTexture(Texture::ColorTexture) : nullptr;
    const float base[3] = { front ? front->baseColor[0] : 1.0f, front ? front->baseColor[1] : 1.0f,
                            front ? front->baseColor[2] : 1.0f };
    std::unique_ptr<QPixmap> thumbnail(
        TheLibrary().MakeFabricThumbnail(colour && colour->image ? colour->image->filePath : QString(), base,
                                         colour && colour->image && colour->image->colorChanged));
    typed.SetThumbnail(thumbnail ? *thumbnail : QPixmap());
    const bool saved = typed.TakeBodyFromFile(zipPath) && typed.WriteWithQFile();
    cleanUp();
    return saved;
}

} // namespace Tessaly
