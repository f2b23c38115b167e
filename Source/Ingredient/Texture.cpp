#include "Ingredient/Texture.h"

#include "Common/AssetFolder.h"
#include "Common/BinaryFile.h"
#include "Common/GarmentFileVersion.h"
#include "Common/KTMessage.h"
#include "Common/LengthPrefixedString.h"
#include "Geometry/GarmentRecordText.h"
#include "Ingredient/Image.h"
#include "Ingredient/Library.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

#include <cmath>

namespace Tessaly {

namespace {

// The part of a recorded path after its last separator; stored paths may come from Windows.
QString RecordedFileName(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut >= 0 ? path.mid(cut + 1) : path;
}

} // namespace

float NormalizeTextureAngle(float degrees)
{
    float x = degrees;
    if (x < 0.0f)
        x += 360.0f;
    return x - 360.0f * float(int(std::trunc(x)) / 360);
}

QString ResolveRecordedImagePath(const QString& recordedPath, const QString& folder)
{
    const QString name = RecordedFileName(recordedPath.trimmed());
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    QStringList folders;
    if (!folder.isEmpty())
        folders << (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    folders << GetAppFolder() + QStringLiteral("Preset/Sewing/Topstitch_Image/");
    for (const QString& place : folders) {
        const QFileInfo candidate(place + name);
        if (candidate.isFile())
            return candidate.absoluteFilePath();
    }
    return QString();
}

Texture::Texture()
{
    Init();
}

Texture::Texture(const QString& path, const QString& folder)
{
    Init();
    LoadImage(path, folder);
}

Texture::Texture(const Texture& other)
    : Element()
{
    Init();
    KT_ASSERT(other.image);
    if (other.image)
        AttachImage(other.image);
    CopySettings(other);
}

Texture::~Texture()
{
    if (image)
        image->MinusRefer();
    image = nullptr;
}

void Texture::Init()
{
    image = nullptr;
    scaleX = 1.0f;
    scaleY = 1.0f;
    targetKind = 0;
    kind = ColorTexture;
    wrapS = 0x2901;
    wrapT = 0x2901;
    minFilter = 0x2703;
    magFilter = 0x2601;
    for (float& c : borderColor)
        c = 0.0f;
    offsetX = 0.0f;
    offsetY = 0.0f;
    rotation = 0.0f;
}

bool Texture::LoadImage(const QString& path, const QString& folder)
{
    QString resolved = path;
    if (!QFileInfo(path).isFile())
        resolved = ResolveRecordedImagePath(path, folder);
    if (resolved.isEmpty())
        return false;
    ImageLibrary& images = TheLibrary().imageLibrary;
    const int index = images.FindOrLoad(resolved);
    if (index < 0)
        return false;
    AttachImage(images[size_t(index)]);
    return true;
}

void Texture::AttachImage(Image* newImage)
{
    KT_ASSERT(newImage);
    if (!newImage)
        return;
    newImage->PlusRefer();
    if (image)
        image->MinusRefer();
    image = newImage;
}

void Texture::CopySettings(const Texture& other)
{
    kind = other.kind;
    wrapS = other.wrapS;
    wrapT = other.wrapT;
    minFilter = other.minFilter;
    magFilter = other.magFilter;
    for (int i = 0; i < 4; ++i)
        borderColor[i] = other.borderColor[i];
    offsetX = other.offsetX;
    offsetY = other.offsetY;
    scaleX = other.scaleX;
    scaleY = other.scaleY;
    SetRotation(other.rotation);
}

void Texture::SetRotation(float degrees)
{
    rotation = NormalizeTextureAngle(degrees);
}

QString Texture::GetFilePath() const
{
    return image ? image->filePath : QString();
}

void Texture::GetImageSizeMM(float& widthMM, float& heightMM) const
{
    widthMM = image ? image->GetWidthMM() : 0.0f;
    heightMM = image ? image->GetHeightMM() : 0.0f;
}

bool Texture::WriteRecord(FILE* file) const
{
    return WriteLengthPrefixedString(file, GetFilePath()) && WriteI32(file, kind) && WriteI32(file, wrapS)
        && WriteI32(file, wrapT) && WriteI32(file, minFilter) && WriteI32(file, magFilter)
        && WriteF32(file, borderColor[0]) && WriteF32(file, borderColor[1]) && WriteF32(file, borderColor[2])
        && WriteF32(file, borderColor[3]) && WriteF32(file, offsetX) && WriteF32(file, offsetY)
        && WriteF32(file, scaleX) && WriteF32(file, scaleY) && WriteF32(file, rotation);
}

bool Texture::ReadRecordBinary(FILE* file, const QString& folder)
{
    QString path;
    int32_t values[5];
    float numbers[9];
    if (!ReadLengthPrefixedString(file, path) || !ReadValues(file, values) || !ReadValues(file, numbers))
        return false;
    FinishRecord(path, folder, values, numbers);
    return true;
}

bool Texture::ReadRecord(FILE* file, const QString& folder, unsigned version)
{
    if (version >= kFirstBinaryVersion)
        return ReadRecordBinary(file, folder);
    QString path;
    ReadQuotedString(file, path);
    int32_t values[5];
    float numbers[9];
    for (int32_t& value : values)
        if (!ReadTextInt(file, value))
            return false;
    for (float& number : numbers)
        if (!ReadTextFloat(file, number))
            return false;
    FinishRecord(path, folder, values, numbers);
    return true;
}

void Texture::FinishRecord(const QString& path, const QString& folder, const int32_t (&values)[5],
                           const float (&numbers)[9])
{
    kind = values[0];
    wrapS = values[1];
    wrapT = values[2];
    minFilter = values[3];
    magFilter = values[4];
    for (int i = 0; i < 4; ++i)
        borderColor[i] = numbers[i];
    offsetX = numbers[4];
    offsetY = numbers[5];
    scaleX = numbers[6];
    scaleY = numbers[7];
    rotation = numbers[8];
    SetRotation(rotation);
    if (path.isEmpty())
        return;
    const QString resolved = ResolveRecordedImagePath(path, folder);
    if (resolved.isEmpty() || !LoadImage(resolved, QString()))
        KT_REPORT_ERROR(QCoreApplication::translate("Texture", "The texture image could not be loaded: %1").arg(path),
                        QStringLiteral("E10000"));
}

} // namespace Tessaly
