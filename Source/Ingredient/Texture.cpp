#include "Ingredient/Texture.h"

#include "Common/AssetFolder.h"
#include "Common/BinaryFile.h"
#include "Common/GarmentFileVersion.h"
#include "Common/KTMessage.h"
#include "Common/LengthPrefixedString.h"
#include "Common/TempFolder.h"
#include "Geometry/GarmentRecordText.h"
#include "Ingredient/Image.h"
#include "Ingredient/Library.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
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
    return std::fmod(x, 360.0f);
}

QString ResolveRecordedImagePath(const QString& recordedPath, const QString& folder)
{
    const QString name = RecordedFileName(recordedPath.trimmed());
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    QStringList folders;
    if (!folder.isEmpty())
        folders << (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    folders << GetAssetFolder() + QLatin1String(kStitchPictureFolder);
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

Texture::Texture(const Texture& other, int normalMapIntensity)
    : Element()
{
    Init();
    CopySettings(other);
    const QString path = other.GetFilePath();
    if (path.isEmpty())
        return;
    ImageLibrary& images = TheLibrary().imageLibrary;
    const int parameters[2] = { normalMapIntensity, 0 };
    int index = images.Find(path, Image::NormalMapped, parameters);
    if (index < 0)
        index = images.AddImage(path, Image::NormalMapped, parameters);
    if (index < 0)
        return;
    AttachImage(images[size_t(index)]);
    kind = NormalMap;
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
    texCoordSetName = other.texCoordSetName;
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

QImage Texture::GetThumbnail() const
{
    return image ? image->thumbnail : QImage();
}

bool Texture::SetNormalMap(int intensity)
{
    if (intensity < -20 || intensity > 20) {
        std::fputs("Error. SetNormalMap in Texture. out of bouds of _intensity: [-20, 20]\n", stderr);
        return false;
    }
    const QString path = GetFilePath();
    ImageLibrary& images = TheLibrary().imageLibrary;
    const int parameters[2] = { intensity, 0 };
    int index = images.Find(path, Image::NormalMapped, parameters);
    if (index < 0)
        index = images.AddImage(path, Image::NormalMapped, parameters);
    if (index < 0) {
        KT_REPORT_ERROR(QStringLiteral("Failed to load image for Texture::SetNormalMap.")
                            + QStringLiteral(" - %1, log=%2").arg(path, QString()),
                        QStringLiteral("E10000"));
        return false;
    }
    AttachImage(images[size_t(index)]);
    kind = NormalMap;
    return true;
}

bool Texture::SetTextureColor(int intensity, int adjustGray)
{
    if (intensity < -50 || intensity > 50) {
        std::fprintf(stderr, "Texture::SetTextureColor: intensity(=%d) is out of range [-50, 50]\n", intensity);
        return false;
    }
    if (adjustGray < -50 || adjustGray > 50) {
        std::fprintf(stderr, "Texture::SetTextureColor: adj_gray_coeff(=%d) is out of range [-50, 50]\n", adjustGray);
        return false;
    }
    const QString path = GetFilePath();
    ImageLibrary& images = TheLibrary().imageLibrary;
    const int parameters[2] = { intensity, adjustGray };
    int index = images.Find(path, Image::ColorChanged, parameters);
    if (index < 0)
        index = images.AddImage(path, Image::ColorChanged, parameters);
    if (index < 0) {
        KT_REPORT_ERROR(
            QStringLiteral("Failed to load image for Texture::SetTextureColor. Image Color will not be changed.")
                + QStringLiteral(" - %1, log=%2").arg(path, QString()),
            QStringLiteral("E10000"));
        return false;
    }
    AttachImage(images[size_t(index)]);
    return true;
}

bool Texture::SetTextureDefault()
{
    const QString path = GetFilePath();
    const int index = TheLibrary().imageLibrary.FindOrLoad(path);
    if (index < 0) {
        KT_REPORT_ERROR(QStringLiteral("Failed to load image for Texture::SetTextureDefault. FilePath: %1").arg(path)
                            + QStringLiteral(" - %1, log=%2").arg(path, QString()),
                        QStringLiteral("E10000"));
        return false;
    }
    AttachImage(TheLibrary().imageLibrary[size_t(index)]);
    return true;
}

namespace {

void writeMapLine(FILE* file, const char* key, const QString& path)
{
    std::fprintf(file, "%s %s\n", key, path.toLocal8Bit().constData());
}

QString shownPath(const QString& fullPath, bool fileNamesOnly)
{
    return fileNamesOnly ? QFileInfo(fullPath).fileName() : fullPath;
}

} // namespace

void Texture::WriteMtlMaps(FILE* file, bool bumpLines, bool fileNamesOnly, bool bake, const float (&colour)[4],
                           std::set<QString>& files) const
{
    if (!file)
        return;
    const QString full = GetFilePath();
    const QString written = shownPath(full, fileNamesOnly);
    if (!full.isEmpty())
        files.insert(full);
    switch (kind) {
    case ColorTexture: {
        QString mapPath = written;
        if (image && (image->colorChanged || bake)) {
            QString name = QFileInfo(full).completeBaseName();
            if (bake)
                name += QStringLiteral("_R%1_G%2_B%3")
                            .arg(int(colour[0] * 255.0f))
                            .arg(int(colour[1] * 255.0f))
                            .arg(int(colour[2] * 255.0f));
            name += image->colorChanged ? QStringLiteral("_DESATURATION.png") : QStringLiteral(".png");
            const QString folder = GetTempFolder();
            const QString derived = folder + name;
            const bool made = !folder.isEmpty()
                && (image->colorChanged ? image->SaveDesaturationImage(derived, colour[0], colour[1], colour[2])
                                        : image->SaveDiffsueCombinedImage(derived, colour[0], colour[1], colour[2]));
            if (made) {
                files.insert(derived);
                mapPath = shownPath(derived, fileNamesOnly);
            }
        }
        writeMapLine(file, "map_Ka", mapPath);
        writeMapLine(file, "map_Kd", mapPath);
        break;
    }
    case DiffuseMap:
        writeMapLine(file, "map_Kd", written);
        if (bumpLines)
            writeMapLine(file, "map_Bump", written);
        break;
    case AmbientMap:
        writeMapLine(file, "map_Ka", written);
        break;
    case SpecularMap:
        writeMapLine(file, "map_Ks", written);
        break;
    case NormalMap:
        if (bumpLines)
            writeMapLine(file, "map_Bump", written);
        break;
    case OpacityMap:
        writeMapLine(file, "map_d", written);
        break;
    default:
        break;
    }
}

void Texture::WriteBumpMapLine(FILE* file, bool fileNamesOnly, std::set<QString>& files) const
{
    const QString full = GetFilePath();
    if (!file || full.isEmpty())
        return;
    files.insert(full);
    if (QFileInfo(full).isFile())
        writeMapLine(file, "map_Bump", shownPath(full, fileNamesOnly));
}

void Texture::GetImageSizeMM(float& widthMM, float& heightMM) const
{
    widthMM = image ? image->GetWidthMM() : 0.0f;
    heightMM = image ? image->GetHeightMM() : 0.0f;
}

bool Texture::WriteRecord(FILE* file, const std::map<QString, QString>* storedNames) const
{
    QString path = GetFilePath();
    if (storedNames) {
        const auto stored = storedNames->find(path);
        if (stored != storedNames->end())
            path = stored->second;
    }
    return WriteLengthPrefixedString(file, path) && WriteI32(file, kind) && WriteI32(file, wrapS)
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
    return FinishRecord(path, folder, values, numbers);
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
    return FinishRecord(path, folder, values, numbers);
}

bool Texture::FinishRecord(const QString& path, const QString& folder, const int32_t (&values)[5],
                           const float (&numbers)[9])
{
    if (!std::isfinite(numbers[8]))
        return false;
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
        return true;
    const QString resolved = ResolveRecordedImagePath(path, folder);
    if (resolved.isEmpty() || !LoadImage(resolved, QString()))
        KT_REPORT_ERROR(QCoreApplication::translate("Texture", "The texture image could not be loaded: %1").arg(path),
                        QStringLiteral("E10000"));
    return true;
}

} // namespace Tessaly
