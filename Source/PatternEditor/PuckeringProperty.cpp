#include "PatternEditor/PuckeringProperty.h"

#include "Common/BinaryFile.h"
#include "Common/KTMessage.h"
#include "Common/LengthPrefixedString.h"
#include "Common/TempFolder.h"
#include "Ingredient/Material.h"
#include "Ingredient/Texture.h"
#include "PatternEditor/Material2D.h"
#include "PatternEditor/StitchPresetArchive.h"

#include <QFileInfo>

#include <array>

namespace Tessaly {

namespace {

constexpr unsigned kFirstPresetIndexVersion = 234;
constexpr unsigned kFirstSideVersion = 236;

constexpr std::array<const char*, 11> kStitchEntryImages = {
    "",
    "Preset/Sewing/Puckering_Image/inner_puckering/cotton_inner_puckering.jpg",
    "Preset/Sewing/Puckering_Image/inner_puckering/jean_inner_puckering.jpg",
    "Preset/Sewing/Puckering_Image/inner_puckering/leather_inner_puckering.jpg",
    "Preset/Sewing/Puckering_Image/inner_puckering/wind_inner_puckering.jpg",
    "Preset/Sewing/Puckering_Image/inner_puckering/polypdding_inner_puckering.jpg",
    "Preset/Sewing/Puckering_Image/seam_puckering/cotton_seam_puckering.jpg",
    "Preset/Sewing/Puckering_Image/seam_puckering/jean_seam_puckering.jpg",
    "Preset/Sewing/Puckering_Image/seam_puckering/leather_seam_puckering.jpg",
    "Preset/Sewing/Puckering_Image/seam_puckering/wind_seam_puckering.jpg",
    "Preset/Sewing/Puckering_Image/seam_puckering/polypdding_seam_puckering.jpg",
};

constexpr std::array<const char*, 7> kSeamAllowanceImages = {
    "",
    "Preset/Sewing/Puckering_Image/seam_allowance/sijub01.jpg",
    "Preset/Sewing/Puckering_Image/seam_puckering/cotton_seam_puckering.jpg",
    "Preset/Sewing/Puckering_Image/seam_puckering/jean_seam_puckering.jpg",
    "Preset/Sewing/Puckering_Image/seam_puckering/leather_seam_puckering.jpg",
    "Preset/Sewing/Puckering_Image/seam_puckering/wind_seam_puckering.jpg",
    "Preset/Sewing/Puckering_Image/seam_puckering/polypadding_seam_puckering.jpg",
};

// A record path as the file of that name in the record's folder or the stitch pictures, else as stored.
QString ResolveRecordPath(const QString& stored, const QString& folder)
{
    const QString found = ResolveStitchImageName(stored, folder);
    return found.isEmpty() ? stored : found;
}

// Paths read from preset archives name the unpacked copies, each archive in its own working folder:
// two such paths stand for one picture when their file names agree.
bool SameRecordedPath(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    const QString temp = GetProcessTempFolder();
    const QString absA = QFileInfo(a).absoluteFilePath();
    const QString absB = QFileInfo(b).absoluteFilePath();
    return !a.isEmpty() && !b.isEmpty() && !temp.isEmpty()
        && (absA.startsWith(temp, Qt::CaseInsensitive) || absB.startsWith(temp, Qt::CaseInsensitive))
        && QFileInfo(a).fileName() == QFileInfo(b).fileName();
}

bool SameTextureFile(const Texture* a, const Texture* b)
{
    if (!a || !b)
        return a == b;
    if (a->image && a->image == b->image)
        return true;
    const QString p = a->GetFilePath();
    const QString q = b->GetFilePath();
    bool match = false;
    if (p.isEmpty()) {
        match = q.isEmpty();
    } else {
        // Pictures unpacked from two archives lie in two working folders under one name.
        const QString temp = GetProcessTempFolder();
        const QString absP = QFileInfo(p).absoluteFilePath();
        const QString absQ = QFileInfo(q).absoluteFilePath();
        if (!temp.isEmpty() && absP.startsWith(temp, Qt::CaseInsensitive) && absQ.startsWith(temp, Qt::CaseInsensitive))
            match = QFileInfo(p).fileName() == QFileInfo(q).fileName();
        else
            match = p == q;
    }
    return match && a->kind == b->kind;
}

} // namespace

PuckeringProperty::PuckeringProperty()
{
    Reset();
    SetImage(QString());
}

PuckeringProperty::PuckeringProperty(const PuckeringProperty& other)
    : Element()
{
    Reset();
    SetImage(QString());
    CopyFrom(other);
}

PuckeringProperty::PuckeringProperty(const QString& path)
{
    Reset();
    SetImage(path);
}

PuckeringProperty::~PuckeringProperty()
{
    Release();
}

void PuckeringProperty::Reset()
{
    imagePath.clear();
    lineCount = 0;
    distancePreset = 0.0f;
    sourceImagePath.clear();
    face = 1;
    side = 0;
    presetIndex = 1;
    reservedLevel = 5;
    lengthLevel = 5;
    widthLevel = 5;
    optionFlag = false;
    material = nullptr;
    texture = nullptr;
    offset = 0.0f;
}

void PuckeringProperty::Release()
{
    imagePath.clear();
    sourceImagePath.clear();
    lineCount = 0;
    distancePreset = 0.0f;
    face = 1;
    side = 0;
    presetIndex = 1;
    reservedLevel = lengthLevel = widthLevel = 0;
    optionFlag = false;
    offset = 0.0f;
    if (material) {
        material->MinusRefer();
        material = nullptr;
    }
    texture = nullptr;
}

void PuckeringProperty::SetImage(const QString& path)
{
    imagePath = path;
    // An earlier material is dropped rather than leaked.
    if (material)
        material->MinusRefer();
    material = new FaceMaterial();
    material->PlusRefer();
    texture = nullptr;
    if (!path.isEmpty()) {
        if (Texture* loaded = AddLibraryTexture(path)) {
            material->SetTexture(loaded);
            texture = loaded;
        }
    }
    sourceImagePath = path;
}

void PuckeringProperty::ReloadImage()
{
    if (!material)
        return;
    if (imagePath.isEmpty()) {
        material->RemoveAllTextures();
        texture = nullptr;
        return;
    }
    if (Texture* loaded = AddLibraryTexture(imagePath)) {
        material->SetTexture(loaded);
        texture = loaded;
    }
}

QString PuckeringProperty::GetPresetImagePath() const
{
    if (presetIndex <= 0)
        return QString();
    const char* relative = nullptr;
    if (type == kSeamAllowanceKind) {
        if (size_t(presetIndex) < kSeamAllowanceImages.size())
            relative = kSeamAllowanceImages[size_t(presetIndex)];
    } else if (size_t(presetIndex) < kStitchEntryImages.size()) {
        relative = kStitchEntryImages[size_t(presetIndex)];
    }
    return relative ? StitchAssetPath(QLatin1String(relative)) : QString();
}

void PuckeringProperty::SetPresetIndex(int32_t index)
{
    presetIndex = index;
    imagePath = GetPresetImagePath();
    ReloadImage();
    CheckKind();
}

void PuckeringProperty::SetLineCount(int32_t count)
{
    lineCount = count;
    if (presetIndex > 2)
        side = 0;
    CheckKind();
}

void PuckeringProperty::SetDistancePreset(float value)
{
    distancePreset = value;
    CheckKind();
}

void PuckeringProperty::CheckKind() const
{
    ktAssert(type == kStitchEntryKind || type == kSeamAllowanceKind, "..\\Source\\PatternEditor\\PuckeringProperty", 344);
}

void PuckeringProperty::CopyFrom(const PuckeringProperty& source)
{
    if (&source != this) {
        imagePath = source.imagePath;
        lineCount = source.lineCount;
        distancePreset = source.distancePreset;
        sourceImagePath = source.sourceImagePath;
        face = source.face;
        side = source.side;
        presetIndex = source.presetIndex;
        reservedLevel = source.reservedLevel;
        lengthLevel = source.lengthLevel;
        widthLevel = source.widthLevel;
        optionFlag = source.optionFlag;
        if (!material) {
            material = new FaceMaterial();
            material->PlusRefer();
        }
        if (source.material) {
            material->Assign(*source.material);
            material->lockAspectRatio = source.material->lockAspectRatio;
        }
    }
    texture = ColorTextureOf(material);
}

bool PuckeringProperty::IsEqual(const PuckeringProperty& other) const
{
    if (!SameRecordedPath(imagePath, other.imagePath) || lineCount != other.lineCount || !(distancePreset == other.distancePreset)
        || !SameRecordedPath(sourceImagePath, other.sourceImagePath) || face != other.face || side != other.side
        || presetIndex != other.presetIndex || reservedLevel != other.reservedLevel || lengthLevel != other.lengthLevel
        || widthLevel != other.widthLevel || optionFlag != other.optionFlag)
        return false;
    if (!material || !other.material) {
        if (material != other.material)
            return false;
    } else if (!material->IsEqual(*other.material)) {
        return false;
    }
    return SameTextureFile(ColorTextureOf(material), ColorTextureOf(other.material));
}

bool PuckeringProperty::WriteRecord(FILE* file) const
{
    if (!WriteLengthPrefixedString(file, imagePath) || !WriteI32(file, lineCount) || !WriteF32(file, distancePreset)
        || !WriteLengthPrefixedString(file, sourceImagePath) || !WriteI32(file, presetIndex) || !WriteI32(file, side)
        || !WriteI32(file, face) || !WriteI32(file, reservedLevel) || !WriteI32(file, lengthLevel)
        || !WriteI32(file, widthLevel) || !WriteF32(file, optionFlag ? 1.0f : 0.0f))
        return false;
    if (!material)
        return true;
    return WriteFlag(file, material->lockAspectRatio) && material->WriteToStream(file);
}

bool PuckeringProperty::ReadRecord(FILE* file, const QString& folder, unsigned version)
{
    QString path;
    QString source;
    if (!ReadLengthPrefixedString(file, path) || !ReadI32(file, lineCount) || !ReadF32(file, distancePreset)
        || !ReadLengthPrefixedString(file, source))
        return false;
    imagePath = ResolveRecordPath(path, folder);
    sourceImagePath = ResolveRecordPath(source, folder);
    if (version >= kFirstPresetIndexVersion && !ReadI32(file, presetIndex))
        return false;
    if (version >= kFirstSideVersion && !ReadI32(file, side))
        return false;
    float flag = 0.0f;
    if (!ReadI32(file, face) || !ReadI32(file, reservedLevel) || !ReadI32(file, lengthLevel) || !ReadI32(file, widthLevel)
        || !ReadF32(file, flag))
        return false;
    optionFlag = flag == 1.0f;
    if (material) {
        material->ReleaseTextures();
        material->InitDefaults();
        material->type = 39;
        if (!material->ReadFromStream(file, folder, version))
            return false;
    }
    texture = ColorTextureOf(material);
    return true;
}

QString PuckeringProperty::GetTextureFilePath() const
{
    return LastTextureFilePath(material);
}

} // namespace Tessaly
