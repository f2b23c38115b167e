#include "PatternEditor/StitchPresetArchive.h"

#include "Common/AssetFolder.h"
#include "Common/BinaryFile.h"
#include "Common/FileCheck.h"
#include "Common/FilePath.h"
#include "Common/KTMessage.h"
#include "Common/TempFolder.h"
#include "Common/TypedFile.h"
#include "Common/ZipContainer.h"
#include "Ingredient/Image.h"
#include "Ingredient/Library.h"
#include "Ingredient/Material.h"
#include "Ingredient/Texture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace Tessaly {

QString CorruptedPresetMessage()
{
    return QCoreApplication::translate("StitchPreset", "Failed to load. Corrupted file.");
}

bool OpenPresetArchive(const QString& path, int kind, const QString& unzipFailureText, PresetArchive& out)
{
    out = PresetArchive();
    const QString cannotOpen = QCoreApplication::translate("StitchPreset", "Failed to open the file. - %1").arg(path);
    if (!QFileInfo(path).isFile()) {
        ShowMessageBox(cannotOpen);
        return false;
    }
    QString bodyPath;
    bool extracted = false;
    QString log;
    if (!ExtractTypedFileBody(path, kind, bodyPath, extracted, log)) {
        ShowMessageBox(cannotOpen);
        return false;
    }
    out.headerRecognised = extracted;

    QString inflated;
    GetTempFilePathFor(bodyPath, inflated);
    bool wasGzip = false;
    FILE* plain = OpenMaybeGzipFile(bodyPath, inflated, wasGzip);
    if (!plain) {
        if (extracted)
            QFile::remove(bodyPath);
        ShowMessageBox(cannotOpen);
        return false;
    }
    std::fclose(plain);
    const QString archive = wasGzip ? inflated : bodyPath;

    QString unzipLog;
    QString folder;
    const bool unzipped = UnzipFiles(archive, out.extracted, folder, unzipLog, true);
    if (wasGzip)
        QFile::remove(inflated);
    if (extracted)
        QFile::remove(bodyPath);
    out.folder = folder;
    if (!unzipped) {
        KT_REPORT_ERROR(unzipFailureText + QStringLiteral(" - %1, log=%2").arg(folder, unzipLog), QStringLiteral("W14009"));
        return false;
    }
    return true;
}

bool ReadPresetRecords(const PresetArchive& archive, const QStringList& endings, const QString& newerText,
                       const std::function<bool(FILE*, unsigned)>& readRecord, int32_t headerlessVersion)
{
    bool anyRecord = false;
    for (const QString& member : archive.extracted) {
        const bool wanted = std::any_of(endings.begin(), endings.end(), [&](const QString& ending) {
            return member.endsWith(ending, Qt::CaseInsensitive);
        });
        if (!wanted)
            continue;
        FILE* file = OpenFileByMode(member, QStringLiteral("rb"));
        if (!file)
            continue;
        int32_t version = headerlessVersion;
        if ((archive.headerRecognised || headerlessVersion < 0) && !ReadI32(file, version)) {
            std::fclose(file);
            ShowMessageBox(CorruptedPresetMessage());
            return false;
        }
        if (version > kStitchPresetVersion) {
            std::fclose(file);
            ShowMessageBox(newerText);
            return false;
        }
        const bool ok = readRecord(file, unsigned(std::max(version, 0)));
        std::fclose(file);
        if (!ok) {
            ShowMessageBox(CorruptedPresetMessage());
            return false;
        }
        anyRecord = true;
    }
    if (!anyRecord)
        ShowMessageBox(CorruptedPresetMessage());
    return anyRecord;
}

QString FindExtractedFile(const QStringList& extracted, const QStringList& endings)
{
    for (const QString& file : extracted)
        for (const QString& ending : endings)
            if (file.endsWith(ending, Qt::CaseInsensitive))
                return file;
    return QString();
}

PresetSaveResult SavePresetArchive(const QString& path, int kind, const QString& recordName,
                                   const std::function<bool(FILE*)>& writeRecord, const std::set<QString>& members,
                                   const QPixmap& thumbnail)
{
    const QString work = GetTempFolder();
    if (work.isEmpty())
        return PresetSaveResult::RecordFailed;
    const QString recordPath = work + recordName;
    const auto cleanUp = [&] { RemoveFolderTree(work); };

    FILE* record = OpenFileByMode(recordPath, QStringLiteral("wb"));
    if (!record) {
        cleanUp();
        return PresetSaveResult::RecordFailed;
    }
    const bool written = writeRecord(record);
    if (std::fclose(record) != 0 || !written) {
        cleanUp();
        return PresetSaveResult::RecordFailed;
    }

    std::set<QString> packed { recordPath };
    for (const QString& member : members)
        if (QFileInfo(member).isFile())
            packed.insert(member);
    // The archive is made beside the record, never over the user's file.
    const QString zipPath = work + QStringLiteral("body.zip");
    if (!MakeZipFile(zipPath, packed)) {
        cleanUp();
        return PresetSaveResult::ZipFailed;
    }
    TypedFile typed(path, TypedFile::QFileBackEnd, kind, QStringLiteral("w"));
    typed.SetThumbnail(thumbnail);
    const bool saved = typed.TakeBodyFromFile(zipPath) && typed.WriteWithQFile();
    cleanUp();
    return saved ? PresetSaveResult::Saved : PresetSaveResult::WriteFailed;
}

QString BareFileName(const QString& recorded)
{
    QString name = recorded.trimmed();
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        name = name.mid(cut + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}

QString ResolveStitchImageName(const QString& recorded, const QString& folder)
{
    const QString name = BareFileName(recorded);
    if (name.isEmpty())
        return QString();
    QStringList places;
    if (!folder.isEmpty())
        places << (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    places << StitchAssetPath(QLatin1String(kStitchPictureFolder));
    for (const QString& place : places) {
        const QFileInfo candidate(place + name);
        if (candidate.isFile())
            return candidate.absoluteFilePath();
    }
    return QString();
}

QString StitchAssetPath(const QString& relative)
{
    return GetAssetFolder() + relative;
}


Texture* AddLibraryTexture(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    auto* texture = new Texture();
    if (!texture->LoadImage(path, QString())) {
        delete texture;
        return nullptr;
    }
    texture->kind = Texture::ColorTexture;
    TheLibrary().textureList.push_back(texture);
    return texture;
}

Texture* ColorTextureOf(const Material* material)
{
    return material ? material->FindTexture(Texture::ColorTexture) : nullptr;
}

QString LastTextureFilePath(const Material* material)
{
    if (!material || material->textures.empty() || !material->textures.back())
        return QString();
    return material->textures.back()->GetFilePath();
}

} // namespace Tessaly
