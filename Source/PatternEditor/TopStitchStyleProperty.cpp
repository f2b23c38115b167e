#include "PatternEditor/TopStitchStyleProperty.h"

#include "Common/BinaryFile.h"
#include "Common/FilePath.h"
#include "Common/KTMessage.h"
#include "Common/LengthPrefixedString.h"
#include "Common/TypedFile.h"
#include "Ingredient/Image.h"
#include "PatternEditor/MultiStitchProperty.h"
#include "PatternEditor/SeamAllowanceProperty.h"
#include "PatternEditor/StitchPresetArchive.h"
#include "PatternEditor/StitchProperty.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace Tessaly {

namespace {

// Style records up to this version carry a seam-allowance record after the stitch set.
constexpr unsigned kLastSeamAllowanceRecordVersion = 261;

} // namespace

TopStitchStyleProperty::TopStitchStyleProperty()
{
    InitPreviewPixmap();
    Reset(QString());
}

TopStitchStyleProperty::~TopStitchStyleProperty() = default;

void TopStitchStyleProperty::InitPreviewPixmap()
{
    type = kKind;
    previewPixmap = std::make_unique<QPixmap>(GetStyleBaseImagePath());
    multiStitchProperty.reset();
    filePixmap.reset();
}

void TopStitchStyleProperty::Reset(const QString& newName)
{
    name = newName.isEmpty() ? QStringLiteral("Topstitch") : newName;
    defaultName = QStringLiteral("Default_Topstitch");
    namePrefix = QStringLiteral("Topstitch");
    auxText.clear();
    type = kKind;
    inUse = false;
    multiStitchProperty = std::make_unique<MultiStitchProperty>();
}

void TopStitchStyleProperty::CopyFrom(const TopStitchStyleProperty& other)
{
    if (&other == this)
        return;
    name = other.name;
    if (multiStitchProperty && other.multiStitchProperty
        && !MultiStitchProperty::IsEqual(*multiStitchProperty, *other.multiStitchProperty))
        multiStitchProperty->CopyFrom(*other.multiStitchProperty);
    previewPixmap.reset(other.previewPixmap ? new QPixmap(*other.previewPixmap) : nullptr);
}

bool TopStitchStyleProperty::IsEquivalentTo(const TopStitchStyleProperty& other) const
{
    if (name != other.name)
        return false;
    if (!multiStitchProperty || !other.multiStitchProperty)
        return !multiStitchProperty == !other.multiStitchProperty;
    return MultiStitchProperty::IsEqual(*multiStitchProperty, *other.multiStitchProperty);
}

void TopStitchStyleProperty::UpdatePreviewPixmap(bool refresh)
{
    previewPixmap = std::make_unique<QPixmap>(GetStyleBaseImagePath());
    if (!multiStitchProperty)
        return;
    if (refresh)
        multiStitchProperty->Rebuild();
    if (multiStitchProperty->preview && !previewPixmap->isNull()) {
        QPainter painter(previewPixmap.get());
        painter.drawPixmap(0, 0, multiStitchProperty->preview->scaled(36, 36, Qt::KeepAspectRatio, Qt::FastTransformation));
    }
}

QPixmap* TopStitchStyleProperty::UpdateFilePixmap()
{
    filePixmap = std::make_unique<QPixmap>(GetStyleFileBaseImagePath());
    if (multiStitchProperty) {
        multiStitchProperty->UpdatePreview(72);
        if (multiStitchProperty->preview && !filePixmap->isNull()) {
            QPainter painter(filePixmap.get());
            painter.drawPixmap(2, 0,
                               multiStitchProperty->preview->scaled(68, 36, Qt::KeepAspectRatio, Qt::FastTransformation));
        }
    }
    return filePixmap.get();
}

bool TopStitchStyleProperty::WriteStyleRecord(FILE* file) const
{
    if (!WriteLengthPrefixedString(file, name))
        return false;
    return !multiStitchProperty || multiStitchProperty->WriteRecord(file);
}

bool TopStitchStyleProperty::ReadStyleRecord(FILE* file, const QString& folder, unsigned version)
{
    QString readName;
    if (!ReadLengthPrefixedString(file, readName))
        return false;
    if (multiStitchProperty && !multiStitchProperty->ReadRecord(file, folder, version))
        return false;
    if (version <= kLastSeamAllowanceRecordVersion) {
        // Old styles carried a seam allowance of their own; it is read past and dropped.
        SeamAllowanceProperty dropped;
        if (!dropped.ReadRecord(file, folder, version))
            return false;
    }
    name = readName;
    Rebuild();
    return true;
}

bool TopStitchStyleProperty::SavePreset(const QString& path)
{
    const QString recordName = ChangeFileExtension(QFileInfo(path).fileName(), QStringLiteral("sst.tmp"));
    std::set<QString> members;
    if (multiStitchProperty)
        multiStitchProperty->CollectFiles(members);
    QPixmap thumbnail;
    if (QPixmap* picture = UpdateFilePixmap())
        thumbnail = *picture;
    if (multiStitchProperty)
        multiStitchProperty->Rebuild();
    const PresetSaveResult result = SavePresetArchive(
        path, kSewingStylePresetKind, recordName,
        [this](FILE* file) { return WriteI32(file, kStitchPresetVersion) && WriteStyleRecord(file); }, members,
        thumbnail);
    switch (result) {
    case PresetSaveResult::Saved:
        return true;
    case PresetSaveResult::RecordFailed:
        ShowMessageBox(QCoreApplication::translate("TopStitchStyleProperty", "Failed to save Stitch Style Property Preset."));
        break;
    case PresetSaveResult::ZipFailed:
        ShowMessageBox(QCoreApplication::translate("TopStitchStyleProperty",
                                                   "Failed to save Stitch Style Property Preset during compression."));
        break;
    case PresetSaveResult::WriteFailed:
        ShowMessageBoxOnce(QCoreApplication::translate("TopStitchStyleProperty", "Failed to save Stitch Style preset (SST)."),
                           2, QString());
        break;
    }
    return false;
}

bool TopStitchStyleProperty::LoadFromFile(const QString& path)
{
    PresetArchive archive;
    if (!OpenPresetArchive(path, kSewingStylePresetKind,
                           QCoreApplication::translate("TopStitchStyleProperty",
                                                       "Failed to read the Sewing Style preset. Unzip error."),
                           archive))
        return false;
    TopStitchStyleProperty read;
    if (!ReadPresetRecords(
            archive, QStringList { QStringLiteral(".sew.tmp"), QStringLiteral(".sst.tmp") },
            QCoreApplication::translate("TopStitchStyleProperty", "The SEW file was made on the higher version of the software"),
            [&](FILE* file, unsigned version) {
                return read.ReadStyleRecord(file, archive.folder, version);
            }))
        return false;
    // The file's set replaces ours whatever its entry count.
    multiStitchProperty = std::move(read.multiStitchProperty);
    const QString fileName = QFileInfo(path).fileName();
    name = fileName.chopped(std::min<qsizetype>(4, fileName.size()));
    Rebuild();
    return true;
}

int TopStitchStyleProperty::CountUsedStitches() const
{
    if (!multiStitchProperty)
        return 0;
    int used = 0;
    for (int i = 0; i < MultiStitchProperty::kEntryCount; ++i)
        if (const SewingStyleStitchProperty* entry = multiStitchProperty->GetStitchProperty(i))
            used += entry->isUsed ? 1 : 0;
    return used;
}

bool TopStitchStyleProperty::HasZeroOffsetEdgeStitch() const
{
    if (!multiStitchProperty)
        return false;
    for (int i = 0; i < MultiStitchProperty::kEntryCount; ++i) {
        const SewingStyleStitchProperty* entry = multiStitchProperty->GetStitchProperty(i);
        if (entry && IsEdgeStitchKind(entry->stitchKind) && entry->GetOffset() == 0.0f)
            return true;
    }
    return false;
}

bool TopStitchStyleProperty::HasNoVisibleStitch() const
{
    if (!multiStitchProperty)
        return true;
    const QString none = QLatin1String(kNoStitchPicture);
    for (int i = 0; i < MultiStitchProperty::kEntryCount; ++i) {
        const SewingStyleStitchProperty* entry = multiStitchProperty->GetStitchProperty(i);
        if (entry && GetLastPathSection(entry->imagePath) != none)
            return false;
    }
    return true;
}

QString TopStitchStyleProperty::GetStyleBaseImagePath()
{
    return StitchAssetPath(QStringLiteral("Preset/DefaultImage/SST_base.png"));
}

QString TopStitchStyleProperty::GetStyleFileBaseImagePath()
{
    return StitchAssetPath(QStringLiteral("Preset/DefaultImage/SST_File_base.png"));
}

void TopStitchStylePropertyLibrary::MarkStylesInEditor()
{
    if (linkedLibrary)
        for (TopStitchStyleProperty* style : *linkedLibrary)
            if (style)
                style->checked = false;
}

void TopStitchStylePropertyLibrary::UpdateUsedFlags()
{
    for (TopStitchStyleProperty* style : *this)
        if (style)
            style->inUse = false;
}

} // namespace Tessaly
