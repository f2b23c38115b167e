#include "PatternEditor/StitchProperty.h"

#include "Common/BinaryFile.h"
#include "Common/CommonHelpers.h"
#include "Common/FilePath.h"
#include "Common/KTMessage.h"
#include "Common/LengthPrefixedString.h"
#include "Common/PixmapLoader.h"
#include "Common/TypedFile.h"
#include "Ingredient/Image.h"
#include "Ingredient/Library.h"
#include "Ingredient/Texture.h"
#include "PatternEditor/StitchNormalMapProperty.h"
#include "PatternEditor/StitchPresetArchive.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <cmath>

namespace Tessaly {

namespace {

constexpr unsigned kFirstKindVersion = 212;
constexpr unsigned kFirstThicknessVersion = 215;
constexpr unsigned kFirstFaceVersion = 216;
constexpr unsigned kFirstOptionByteBVersion = 218;
constexpr unsigned kFirstCurrentRecordVersion = 219;
constexpr unsigned kFirstDistanceVersion = 228;
constexpr unsigned kFirstBaseNameRuleVersion = 248;
constexpr unsigned kLastSingleMaterialVersion = 253;
constexpr unsigned kFirstNormalMapVersion = 268;


constexpr std::array<float, 11> kInchPresets = { 0.0f,  1.5875f, 3.175f, 4.7625f, 6.35f, 7.9375f,
                                                 9.525f, 12.7f,   15.875f, 19.05f, 25.4f };

unsigned DisplayUnit()
{
    return TheLibrary().lengthUnit;
}

float ToUnit(float millimetres)
{
    return MillimetresToUnit(millimetres, DisplayUnit());
}

float FromUnit(float value)
{
    return UnitToMillimetres(value, DisplayUnit());
}

QString ImageFolder()
{
    return StitchAssetPath(QLatin1String(kStitchPictureFolder));
}

// The plain base name: the file name up to its first dot.
QString PlainBaseName(const QString& path)
{
    return QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0);
}

} // namespace

bool IsPlainStitchKind(const QString& kind)
{
    return kind == QLatin1String("Basic(Straight Stitch)") || kind == QLatin1String("Basic")
        || kind == QLatin1String("Basic_Offset_0") || kind == QLatin1String("Pick Stitch");
}

bool IsEdgeStitchKind(const QString& kind)
{
    return kind == QLatin1String("Zigzag") || kind == QLatin1String("Overlock") || kind == QLatin1String("ButtonHole");
}

StitchProperty::StitchProperty()
{
    InitDefaults();
}

StitchProperty::~StitchProperty() = default;

Material* StitchProperty::GetCurrentMaterial() const
{
    const Material2D* entry = GetMaterial2D(TheLibrary().currentColorwayIndex);
    return entry ? entry->faces[Material2D::Front] : nullptr;
}

void StitchProperty::InitDefaults()
{
    selectionReserved = 1;
    offsetPreset = 0;
    threadType = 1;
    cottonCountYarn = cottonCountPly = tex = spiPreset = pickIntervalPreset = 0;
    lineCount = kNoLineCount;
    threadThicknessPreset = 0;
    std::fill(std::begin(selectionTail), std::end(selectionTail), 0);
    imagePath = StitchAssetPath(QLatin1String(kStitchPictureFolder) + QLatin1String(kNoStitchPicture));
    presetName = QStringLiteral("None");
    stitchKind.clear();
    offset = 5.0f;
    stitchWidth = 0.3f;
    stitchPeriod = 3.0f;
    stitchLength = 3.0f;
    stitchSpace = 0.0f;
    threadThickness = 0.3f;
    optionByteA = 0;
    face = 1;
    optionByteB = 0;
    SetDistancePreset(5);
    if (Texture* texture = AddLibraryTexture(imagePath)) {
        if (Material* material = GetCurrentMaterial()) {
            material->SetTexture(texture);
        }
    }
    isUsed = false;
    normalMapProperty.reset();
}

void StitchProperty::CopyFrom(const StitchProperty& source)
{
    if (&source == this)
        return;
    selectionReserved = source.selectionReserved;
    offsetPreset = source.offsetPreset;
    threadType = source.threadType;
    cottonCountYarn = source.cottonCountYarn;
    cottonCountPly = source.cottonCountPly;
    tex = source.tex;
    spiPreset = source.spiPreset;
    pickIntervalPreset = source.pickIntervalPreset;
    lineCount = source.lineCount;
    distancePreset = source.distancePreset;
    threadThicknessPreset = source.threadThicknessPreset;
    std::copy(std::begin(source.selectionTail), std::end(source.selectionTail), std::begin(selectionTail));
    imagePath = source.imagePath;
    presetName = source.presetName;
    stitchKind = source.stitchKind;
    offset = source.offset;
    stitchWidth = source.stitchWidth;
    stitchPeriod = source.stitchPeriod;
    stitchLength = source.stitchLength;
    stitchSpace = source.stitchSpace;
    threadThickness = source.threadThickness;
    optionByteA = source.optionByteA;
    face = source.face;
    optionByteB = source.optionByteB;
    distance = source.distance;
    isUsed = source.isUsed;
    if (source.normalMapProperty) {
        if (normalMapProperty)
            normalMapProperty->CopyFrom(*source.normalMapProperty);
        else
            normalMapProperty = std::make_unique<StitchNormalMapProperty>(*source.normalMapProperty);
        normalMapProperty->owner = this;
    } else {
        normalMapProperty.reset();
    }
}

void StitchProperty::Assign(const StitchProperty& source)
{
    if (&source == this)
        return;
    CopyColorwaysFrom(source);
    CopyFrom(source);
}

void StitchProperty::ApplyPreset(const StitchProperty& source)
{
    Assign(source);
    UpdateStitchImage();
}

bool StitchProperty::IsEqual(const StitchProperty& other) const
{
    if (entries.size() != other.entries.size() || !Material2DList::IsEqual(*this, other))
        return false;
    if (optionByteA != other.optionByteA || !(offset == other.offset) || !(stitchWidth == other.stitchWidth)
        || !(stitchPeriod == other.stitchPeriod))
        return false;
    const auto basicOrDefault = [](const QString& name) {
        return name == QLatin1String("Basic") || name == QLatin1String("Default");
    };
    if (presetName != other.presetName && !(basicOrDefault(presetName) && basicOrDefault(other.presetName)))
        return false;
    if (!(stitchLength == other.stitchLength) || !(stitchSpace == other.stitchSpace)
        || !(threadThickness == other.threadThickness) || face != other.face || optionByteB != other.optionByteB
        || !(distance == other.distance))
        return false;
    if (imagePath != other.imagePath && GetLastPathSection(imagePath) != GetLastPathSection(other.imagePath))
        return false;
    const int32_t mine[11] = { selectionReserved, offsetPreset,       threadType, cottonCountYarn,
                               cottonCountPly,    tex,                spiPreset,  pickIntervalPreset,
                               lineCount,         distancePreset,     threadThicknessPreset };
    const int32_t theirs[11] = { other.selectionReserved, other.offsetPreset, other.threadType,
                                 other.cottonCountYarn,   other.cottonCountPly, other.tex,
                                 other.spiPreset,         other.pickIntervalPreset, other.lineCount,
                                 other.distancePreset,    other.threadThicknessPreset };
    if (!std::equal(std::begin(mine), std::end(mine), std::begin(theirs)))
        return false;
    return isUsed == other.isUsed;
}

// ---- page accessors ----

float StitchProperty::GetStitchWidth() const
{
    return ToUnit(stitchWidth);
}

void StitchProperty::SetStitchWidth(float value)
{
    stitchWidth = FromUnit(value);
    UpdateStitchImage();
}

float StitchProperty::GetThreadThickness() const
{
    return ToUnit(threadThickness);
}

void StitchProperty::SetThreadThickness(float value)
{
    // The plain kinds draw as wide as their thread.
    if (!IsEdgeStitchKind(stitchKind))
        stitchWidth = FromUnit(value);
    threadThickness = FromUnit(value);
    UpdateStitchImage();
}

float StitchProperty::GetStitchLength() const
{
    return ToUnit(stitchLength);
}

void StitchProperty::SetStitchLength(float value)
{
    stitchLength = FromUnit(value);
    stitchPeriod = stitchLength + stitchSpace;
    UpdateStitchImage();
}

float StitchProperty::GetStitchSpace() const
{
    return ToUnit(stitchSpace);
}

void StitchProperty::SetStitchSpace(float value)
{
    stitchSpace = FromUnit(value);
    stitchPeriod = stitchSpace + stitchLength;
    UpdateStitchImage();
}

float StitchProperty::GetOffset() const
{
    return ToUnit(std::max(offset, 0.0f));
}

float StitchProperty::GetSignedOffset() const
{
    return ToUnit(offset);
}

void StitchProperty::SetOffset(float value)
{
    offset = FromUnit(value);
}

float StitchProperty::GetDistance() const
{
    return ToUnit(distance);
}

void StitchProperty::SetDistance(float value)
{
    distance = FromUnit(value);
}

int32_t StitchProperty::GetLineCount() const
{
    return lineCount == kNoLineCount ? 0 : std::max(lineCount, 1);
}

int32_t StitchProperty::GetDistancePreset() const
{
    return distancePreset == 0 ? 0 : distancePreset - 1;
}

void StitchProperty::SetDistancePreset(int32_t index)
{
    distancePreset = index + 1;
    const float millimetres = index >= 0 && size_t(index) < kInchPresets.size() ? kInchPresets[size_t(index)] : 0.0f;
    SetDistance(ToUnit(millimetres));
}

void StitchProperty::SetOffsetPreset(int32_t index)
{
    const int32_t row = index - 1;
    const float millimetres = row >= 0 && size_t(row) < kInchPresets.size() ? kInchPresets[size_t(row)] : 0.0f;
    SetOffset(ToUnit(millimetres));
}

QStringList StitchProperty::GetFaceNames()
{
    return { QCoreApplication::translate("StitchProperty", "Both"), QCoreApplication::translate("StitchProperty", "Front"),
             QCoreApplication::translate("StitchProperty", "Back") };
}

// ---- normal map ----

void StitchProperty::SetNormalMapEnabled(bool enabled)
{
    if (enabled)
        CreateNormalMap();
    else
        normalMapProperty.reset();
}

void StitchProperty::CreateNormalMap()
{
    if (normalMapProperty)
        return;
    normalMapProperty = std::make_unique<StitchNormalMapProperty>(
        this, QStringLiteral("Preset/Sewing/Stitch_NormalMap/Default_normal.png"));
    normalMapProperty->owner = this;
}

// ---- pictures ----

QString StitchProperty::ChooseStitchImage() const
{
    if (IsPlainStitchKind(stitchKind))
        return imagePath;
    if (!IsEdgeStitchKind(stitchKind))
        return QString();
    const double t = threadThickness;
    const char* suffix = nullptr;
    if (t <= 0.2)
        suffix = "verythin";
    else if (t <= 0.4)
        suffix = "thin";
    else if (t <= 0.6)
        return imagePath;
    else if (t <= 1.0)
        suffix = "thick";
    else
        suffix = "verythick";
    const QString absolute = QFileInfo(imagePath).absoluteFilePath();
    for (const char* separator : { "_", "." }) {
        const QString variant = InsertBeforeExtension(absolute, QLatin1String(separator) + QLatin1String(suffix));
        if (QFileInfo(variant).isFile())
            return variant;
    }
    return imagePath;
}

void StitchProperty::UpdateStitchImage()
{
    const QString image = ChooseStitchImage();
    if (image.isEmpty())
        return;
    if (IsPlainStitchKind(stitchKind))
        ApplyStitchImageToColorways(image, stitchSpace, stitchLength, stitchWidth);
    else
        ApplyStitchImageToColorways(image, 0.0f, stitchLength, stitchWidth);
}

void StitchProperty::ApplyStitchImageToColorways(const QString& image, float /*space*/, float /*length*/,
                                                 float /*width*/)
{
    // The thread's colour texture becomes the stitch picture; one texture serves every colourway.
    if (entries.empty() || !QFileInfo(image).isFile())
        return;
    Texture* current = ColorTextureOf(GetCurrentMaterial());
    if (current && QFileInfo(current->GetFilePath()) == QFileInfo(image))
        return;
    Texture* texture = AddLibraryTexture(image);
    if (!texture)
        return;
    const unsigned count = TheLibrary().GetColorwayCount();
    for (unsigned i = 0; i < count && i < entries.size(); ++i)
        if (entries[i] && entries[i]->faces[Material2D::Front])
            entries[i]->faces[Material2D::Front]->SetTexture(texture);
}

QImage StitchProperty::DrawPreviewImage(const Material* material, bool* unknownType) const
{
    if (unknownType)
        *unknownType = false;
    QImage preview(200, 50, QImage::Format_ARGB32);
    preview.fill(Qt::transparent);
    int f = int(std::min(offset, 26.0f) / 26.0f * 50.0f);
    int g = int(std::min(distance, 26.0f) / 26.0f * 50.0f);
    const int n = GetLineCount();
    while (f + n * g > 50) {
        f = std::max(int(float(f) / 1.2f), 1);
        g = int(float(g) / 1.2f);
    }
    const Texture* texture = ColorTextureOf(material);
    const QString path = texture ? texture->GetFilePath() : QString();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return preview;
    QImage picture;
    if (!LoadImageArgb(path, picture, unknownType))
        return preview;
    const int W = picture.width();
    const int H = picture.height();
    const float s = offset > 0.0f ? float(f) / offset : distance > 0.0f ? float(g) / distance : 1.0f;
    int h = int(s * stitchWidth);
    int w = h * W / (H + 1);
    if (IsPlainStitchKind(stitchKind)) {
        h = std::max(h, 1);
        w = std::max(w, 3);
    } else {
        h = std::max(h, 10);
        w = std::max(w, 6);
    }
    QImage tile = picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .mirrored(false, true)
                      .convertToFormat(QImage::Format_ARGB32);
    int tint[3] = { 255, 255, 255 };
    for (int k = 0; k < 3; ++k)
        tint[k] = int(material->baseColor[k] * 255.0f);
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(tile.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = qRgba(qRed(row[x]) * tint[0] / 255, qGreen(row[x]) * tint[1] / 255,
                           qBlue(row[x]) * tint[2] / 255, qAlpha(row[x]));
    }
    for (int k = 0; k < n; ++k) {
        const int top = 49 - h - f - k * (h + g);
        for (int x = 0; x < 200; x += w)
            for (int y = 0; y < h; ++y) {
                const int py = top + y;
                if (py < 0 || py >= 50)
                    continue;
                const QRgb* in = reinterpret_cast<const QRgb*>(tile.constScanLine(y));
                QRgb* out = reinterpret_cast<QRgb*>(preview.scanLine(py));
                for (int dx = 0; dx < w && x + dx < 200; ++dx)
                    out[x + dx] = in[dx];
            }
    }
    return preview;
}

void StitchProperty::UpdatePreviewImages()
{
    const unsigned count = TheLibrary().GetColorwayCount();
    for (unsigned i = 0; i < count && i < entries.size(); ++i) {
        Material* material = entries[i] ? entries[i]->faces[Material2D::Front] : nullptr;
        if (!material)
            continue;
        bool unknownType = false;
        const QImage preview = DrawPreviewImage(material, &unknownType);
        if (unknownType)
            return;
        delete material->previewPixmap;
        material->previewPixmap = new QPixmap(QPixmap::fromImage(preview));
    }
}

void StitchProperty::SpreadFirstColorway()
{
    const Material2D* first = GetMaterial2D(0);
    const Material* source = first ? first->faces[Material2D::Front] : nullptr;
    if (!source)
        return;
    const Material* current = GetCurrentMaterial();
    for (size_t i = 1; i < entries.size(); ++i) {
        Material* target = entries[i] ? entries[i]->faces[Material2D::Front] : nullptr;
        if (target && target != current && target != source)
            target->CopyProperties(*source);
    }
}

void StitchProperty::FillUntexturedColorways()
{
    const Material2D* first = GetMaterial2D(0);
    const Material* source = first ? first->faces[Material2D::Front] : nullptr;
    if (!source)
        return;
    const Material* current = GetCurrentMaterial();
    for (size_t i = 1; i < entries.size(); ++i) {
        Material* target = entries[i] ? entries[i]->faces[Material2D::Front] : nullptr;
        if (target && target != current && target != source && !ColorTextureOf(target))
            target->CopyProperties(*source);
    }
}

// ---- records ----

bool StitchProperty::WriteRecord(FILE* file) const
{
    if (!WriteLengthPrefixedString(file, stitchKind) || !WriteToStream(file)
        || !WriteLengthPrefixedString(file, presetName) || !WriteF32(file, offset) || !WriteF32(file, stitchWidth)
        || !WriteF32(file, stitchLength) || !WriteF32(file, threadThickness) || !WriteValue(file, optionByteA)
        || !WriteF32(file, stitchSpace) || !WriteI32(file, face) || !WriteValue(file, optionByteB))
        return false;
    const int32_t block[11] = { selectionReserved, offsetPreset, threadType, cottonCountYarn, cottonCountPly, tex,
                                spiPreset,         pickIntervalPreset, lineCount, distancePreset, threadThicknessPreset };
    if (!WriteValues(file, block) || !WriteValues(file, selectionTail))
        return false;
    if (!WriteF32(file, distance) || !WriteFlag(file, isUsed) || !WriteI32(file, normalMapProperty ? 1 : 0))
        return false;
    return !normalMapProperty || normalMapProperty->WriteRecord(file);
}

bool StitchProperty::ReadCurrentMaterial(FILE* file, const QString& folder, unsigned version)
{
    Material* material = GetCurrentMaterial();
    if (!material)
        return false;
    material->ReleaseTextures();
    material->InitDefaults();
    material->type = 39;
    return material->ReadFromStream(file, folder, version);
}

static bool ReadSelectionBlock(FILE* file, StitchProperty& stitch)
{
    int32_t block[18];
    if (!ReadValues(file, block))
        return false;
    int32_t* fields[11] = { &stitch.selectionReserved, &stitch.offsetPreset,   &stitch.threadType,
                            &stitch.cottonCountYarn,   &stitch.cottonCountPly, &stitch.tex,
                            &stitch.spiPreset,         &stitch.pickIntervalPreset, &stitch.lineCount,
                            &stitch.distancePreset,    &stitch.threadThicknessPreset };
    for (int i = 0; i < 11; ++i)
        *fields[i] = block[i];
    std::copy(block + 11, block + 18, stitch.selectionTail);
    return true;
}

bool StitchProperty::ReadRecord(FILE* file, const QString& folder, unsigned v)
{
    stitchKind.clear();
    if (v >= kFirstKindVersion && !ReadLengthPrefixedString(file, stitchKind))
        return false;
    stitchKind = BareFileName(stitchKind);
    if (v > kLastSingleMaterialVersion) {
        if (!ReadFromStream(file, folder, v) || !ReadLengthPrefixedString(file, presetName))
            return false;
        FillUntexturedColorways();
    } else {
        if (!ReadCurrentMaterial(file, folder, v) || !ReadLengthPrefixedString(file, presetName))
            return false;
        SpreadFirstColorway();
    }
    if (!ReadF32(file, offset) || !ReadF32(file, stitchWidth) || !ReadF32(file, stitchLength))
        return false;
    stitchPeriod = stitchLength;
    if (v >= kFirstThicknessVersion && !ReadF32(file, threadThickness))
        return false;
    if (!ReadValue(file, optionByteA))
        return false;
    if (v >= kFirstKindVersion) {
        if (!ReadF32(file, stitchSpace))
            return false;
        face = 1;
        if (v >= kFirstFaceVersion && !ReadI32(file, face))
            return false;
        optionByteB = 0;
        if (v >= kFirstOptionByteBVersion && !ReadValue(file, optionByteB))
            return false;
        if (!ReadSelectionBlock(file, *this))
            return false;
        stitchPeriod += stitchSpace;
        DeriveImagePath(folder, v);
    }
    if (v < kFirstDistanceVersion) {
        isUsed = true;
    } else if (!ReadF32(file, distance) || !ReadFlag(file, isUsed)) {
        return false;
    }
    if (v >= kFirstNormalMapVersion) {
        int32_t hasNormalMap = 0;
        if (!ReadI32(file, hasNormalMap))
            return false;
        if (hasNormalMap != 0) {
            if (!normalMapProperty)
                normalMapProperty = std::make_unique<StitchNormalMapProperty>();
            if (!normalMapProperty->ReadRecord(file, folder, v))
                return false;
            normalMapProperty->owner = this;
        }
    }
    if (stitchKind.isEmpty())
        stitchKind = BareFileName(presetName);
    return true;
}

void StitchProperty::DeriveImagePath(const QString& folder, unsigned v)
{
    const Texture* texture = ColorTextureOf(GetCurrentMaterial());
    if (!texture)
        return;
    const QString p = texture->GetFilePath();
    if (p.isEmpty()) {
        imagePath = ImageFolder() + QStringLiteral("Basic.png");
        return;
    }
    const QString name = v >= kFirstBaseNameRuleVersion ? BaseImageName(p) : PlainBaseName(p);
    const QString candidate = BareFileName(name + QLatin1Char('.') + QFileInfo(p).suffix());
    if (!candidate.isEmpty() && QFileInfo(folder + candidate).isFile()) {
        imagePath = folder + candidate;
        return;
    }
    for (const QString& fallback : { presetName, stitchKind }) {
        const QString bare = BareFileName(fallback + QStringLiteral(".png"));
        if (!bare.isEmpty() && QFileInfo(ImageFolder() + bare).isFile()) {
            imagePath = ImageFolder() + bare;
            return;
        }
    }
    imagePath = folder + candidate;
}

bool StitchProperty::ReadOldPresetRecord(FILE* file, const QString& folder, unsigned v)
{
    stitchKind.clear();
    if (v >= kFirstKindVersion && !ReadLengthPrefixedString(file, stitchKind))
        return false;
    stitchKind = BareFileName(stitchKind);
    if (!ReadCurrentMaterial(file, folder, v))
        return false;
    if (!ReadF32(file, offset) || !ReadF32(file, stitchWidth) || !ReadF32(file, stitchLength))
        return false;
    stitchPeriod = stitchLength;
    if (v >= kFirstThicknessVersion && !ReadF32(file, threadThickness))
        return false;
    if (!ReadValue(file, optionByteA))
        return false;
    if (v >= kFirstKindVersion) {
        if (!ReadF32(file, stitchSpace))
            return false;
        face = 1;
        if (v >= kFirstFaceVersion && !ReadI32(file, face))
            return false;
        if (!ReadSelectionBlock(file, *this))
            return false;
        stitchPeriod += stitchSpace;
    }
    return true;
}

void StitchProperty::CollectImageVariants(std::set<QString>& files) const
{
    if (imagePath.isEmpty())
        return;
    files.insert(imagePath);
    for (const char* suffix :
         { ".verythin", ".thin", ".thick", ".verythick", "_verythin", "_thin", "_thick", "_verythick" }) {
        const QString variant = InsertBeforeExtension(imagePath, QLatin1String(suffix));
        if (variant != imagePath)
            files.insert(variant);
    }
}

void StitchProperty::CollectFiles(std::set<QString>& files) const
{
    const QString texture = LastTextureFilePath(GetCurrentMaterial());
    if (!texture.isEmpty())
        files.insert(texture);
    CollectImageVariants(files);
    if (normalMapProperty && ColorTextureOf(normalMapProperty->material)) {
        files.insert(normalMapProperty->imagePath);
        const QString normalTexture = LastTextureFilePath(normalMapProperty->material);
        if (!normalTexture.isEmpty())
            files.insert(normalTexture);
    }
}

QString StitchProperty::BaseImageName(const QString& path)
{
    QString name = PlainBaseName(path);
    if (name.contains(QLatin1String("_L")) && name.contains(QLatin1String("_S")) && name.contains(QLatin1String("_T")))
        name = name.left(name.indexOf(QLatin1String("_L")));
    for (const char* variant : { "_thin", "_thick", "_verythin", "_verythick" }) {
        const qsizetype at = name.indexOf(QLatin1String(variant));
        if (at >= 0)
            name = name.left(at);
    }
    return name;
}

// ---- preset files ----

bool StitchProperty::SavePreset(const QString& path)
{
    const QString recordName = ChangeFileExtension(QFileInfo(path).fileName(), QStringLiteral("ss"));
    std::set<QString> members;
    const QString texture = LastTextureFilePath(GetCurrentMaterial());
    if (!texture.isEmpty())
        members.insert(texture);
    CollectImageVariants(members);
    const Material* material = GetCurrentMaterial();
    const float white[3] = { 1.0f, 1.0f, 1.0f };
    const Texture* colour = ColorTextureOf(material);
    std::unique_ptr<QPixmap> thumbnail(Library::MakeStitchThumbnail(colour ? colour->GetFilePath() : QString(),
                                                                    material ? material->baseColor : white, false));
    const PresetSaveResult result = SavePresetArchive(
        path, kStitchPresetKind, recordName,
        [this](FILE* file) { return WriteI32(file, kStitchPresetVersion) && WriteRecord(file); }, members,
        thumbnail ? *thumbnail : QPixmap());
    switch (result) {
    case PresetSaveResult::Saved:
        return true;
    case PresetSaveResult::RecordFailed:
        ShowMessageBox(QCoreApplication::translate("StitchProperty", "Failed to save Stitch Preset.(.ss)"));
        break;
    case PresetSaveResult::ZipFailed:
        ShowMessageBox(QCoreApplication::translate("StitchProperty", "Failed to save stitch preset while compressing."));
        break;
    case PresetSaveResult::WriteFailed:
        ShowMessageBoxOnce(QCoreApplication::translate("StitchProperty", "Failed to save stitch preset(.STP)"), 2,
                           QString());
        break;
    }
    return false;
}

bool StitchProperty::LoadPreset(const QString& path)
{
    PresetArchive archive;
    if (!OpenPresetArchive(path, kStitchPresetKind,
                           QCoreApplication::translate("StitchProperty", "Failed to read the stitch preset - unzip error"),
                           archive))
        return false;
    StitchProperty read;
    read.CopyColorwaysFrom(*this);
    read.CopyFrom(*this);
    if (!ReadPresetRecords(
            archive, QStringList { QStringLiteral(".ss") },
            QCoreApplication::translate("StitchProperty", "The STP file was made on the higher version of the software"),
            [&](FILE* file, unsigned version) {
                read.isUsed = true;
                return version >= kFirstCurrentRecordVersion ? read.ReadRecord(file, archive.folder, version)
                                                             : read.ReadOldPresetRecord(file, archive.folder, version);
            }, kHeaderlessStitchRecordVersion))
        return false;
    Assign(read);
    presetName = BareFileName(QFileInfo(path).fileName().chopped(std::min<qsizetype>(4, QFileInfo(path).fileName().size())));
    if (stitchKind.isEmpty())
        stitchKind = presetName;
    UpdateStitchImage();
    return true;
}

// ---- multi-stitch entry ----

void SewingStyleStitchProperty::InitElement()
{
    Element::type = 28;
    Element::name = QStringLiteral("Stitch_%1").arg(Element::id);
}

} // namespace Tessaly
