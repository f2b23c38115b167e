#include "PatternEditor/Fabric.h"

#include "Common/TypedFile.h"
#include "Common/ZipContainer.h"
#include "Ingredient/Image.h"
#include "Ingredient/Library.h"
#include "Ingredient/Texture.h"
#include "Support/GarmentRecordTestFile.h"
#include "Support/LibraryFixture.h"
#include "Support/MessageSpy.h"
#include "Support/PictureFiles.h"
#include "Support/PictureFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <string>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

std::string LengthPrefixed(const std::string& text)
{
    std::string bytes;
    AppendU32(bytes, uint32_t(text.size()));
    return bytes + text;
}

// A material record without textures, as the writer makes it.
std::string MaterialRecord()
{
    RecordFile out("");
    Material material;
    EXPECT_TRUE(material.WriteToStream(out.file));
    return out.Written();
}

// The physical block of a ".fab" of that version: buckling values 0.6 (weft) and 0.7 (warp) where
// two are stored, thickness 1.5 where one is.
std::string PhysicalBlock(unsigned version, float stretch = 5000.0f)
{
    std::string bytes = LengthPrefixed("Stored");
    AppendU32(bytes, 3);
    for (float value : { 4e-4f, stretch, stretch + 1.0f, 900.0f, 30.0f, 31.0f, 2e-4f })
        AppendF32(bytes, value);
    AppendF32(bytes, 0.6f);
    if (version > 4)
        AppendF32(bytes, 0.7f);
    AppendF32(bytes, 0.2f);
    AppendF32(bytes, 0.6f);
    if (version > 4)
        AppendF32(bytes, 0.7f);
    if (version < 2)
        AppendU32(bytes, 9);
    if (version > 8)
        AppendF32(bytes, 1.5f);
    return bytes;
}

// A ".fab" of that version with one colourway and only front faces (unless the flags say more).
std::string FabFile(unsigned version, uint8_t flag = 0)
{
    std::string bytes;
    AppendU32(bytes, version);
    bytes += LengthPrefixed("Handmade");
    bytes.push_back(char(flag));
    if (version >= 4)
        bytes.push_back(char(flag));
    if (version >= 8) {
        AppendU32(bytes, version >= 10 ? 0 : 1);
        AppendU32(bytes, version >= 10 ? 1 : 0);
    }
    const bool back = version >= 3 && flag != 0;
    for (int face = 0; face < (back ? 3 : 1); ++face) {
        if (version >= 3 && version < 6)
            for (float value : { 0.0f, 1.0f, 1.0f })
                AppendF32(bytes, value);
        if (version >= 3)
            bytes.push_back(char(1));
        bytes += MaterialRecord();
    }
    bytes += PhysicalBlock(version);
    if (version <= 2)
        for (float value : { 0.0f, 0.0f, 0.0f })
            AppendF32(bytes, value);
    return bytes;
}

class FabricFilesTest : public LibraryFixture
{
protected:
    QString Write(const QString& name, const std::string& bytes)
    {
        const QString path = folder.path() + QLatin1Char('/') + name;
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.data(), qint64(bytes.size()));
        return path;
    }

    // A fabric named Denim with a textured front, a separate back and its own physical values.
    Fabric* MakeDenim(const QString& picturePath)
    {
        auto* fabric = new Fabric();
        library.fabricList.push_back(fabric);
        fabric->name = QStringLiteral("Denim");
        FaceMaterial* front = fabric->GetColorwayFace(0, 0);
        auto* texture = new Texture(picturePath, QString());
        library.textureList.push_back(texture);
        texture->scaleX = 120.0f;
        texture->scaleY = 60.0f;
        texture->SetRotation(15.0f);
        front->SetTexture(texture);
        const float indigo[3] = { 0.1f, 0.2f, 0.5f };
        front->SetBaseColor(indigo);
        FaceMaterial* back = fabric->SetSeparateFace(true, 1);
        const float pale[3] = { 0.8f, 0.8f, 0.9f };
        back->SetBaseColor(pale);
        fabric->physicalProperty.stretchWeft = 12345.0f;
        fabric->physicalProperty.bucklingRatioWarp = 0.55f;
        fabric->physicalProperty.thickness = 0.9f;
        fabric->UpdateMaterialNames();
        return fabric;
    }

    // The zip members of a ".zfab".
    QStringList Members(const QString& path)
    {
        TypedFile typed(path, TypedFile::QFileBackEnd, 8, QStringLiteral("r"));
        QByteArray body;
        if (!typed.headerValid || !typed.ReadBody(body))
            return {};
        QTemporaryDir unpack;
        const QString zip = unpack.path() + QStringLiteral("/body.zip");
        QFile out(zip);
        out.open(QIODevice::WriteOnly);
        out.write(body);
        out.close();
        QStringList extracted;
        QString outFolder;
        QString log;
        UnzipFiles(zip, extracted, outFolder, log, false);
        QStringList names;
        for (const QString& member : extracted)
            names << QFileInfo(member).fileName();
        names.sort();
        return names;
    }

    QTemporaryDir folder;
    PictureFolder pictures;
    MessageSpy messages;
};

TEST_F(FabricFilesTest, ASavedZfabReopensWhole)
{
    const QString picture = pictures.Folder() + QStringLiteral("denim_weave.png");
    ASSERT_TRUE(StripedPicture(32, 16).save(picture));
    Fabric* denim = MakeDenim(picture);
    const QString besideFab = folder.path() + QStringLiteral("/Denim.fab");
    QFile beside(besideFab);
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.write("the user's own file");
    beside.close();

    const QString path = folder.path() + QStringLiteral("/Denim.zfab");
    ASSERT_TRUE(denim->SaveToFile(path));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.read(16), QByteArray(" FAB        KIZ "));
    saved.close();
    EXPECT_EQ(Members(path), QStringList({ QStringLiteral("Denim.fab"), QStringLiteral("denim_weave.png") }));
    ASSERT_TRUE(beside.open(QIODevice::ReadOnly));
    EXPECT_EQ(beside.readAll(), QByteArray("the user's own file"));
    beside.close();

    // An empty Library, without the original picture.
    LibraryFixture::Reset();
    ASSERT_TRUE(QFile::remove(picture));
    Fabric reopened;
    ASSERT_TRUE(reopened.LoadFromFile(path)) << (messages.messages().isEmpty()
                                                     ? std::string()
                                                     : messages.messages().front().text.toStdString());
    EXPECT_EQ(reopened.name, QStringLiteral("Denim"));
    EXPECT_FALSE(reopened.separateSide);
    ASSERT_TRUE(reopened.separateBack);
    const FaceMaterial* front = reopened.GetColorwayFace(0, 0);
    const FaceMaterial* back = reopened.GetColorwayFace(0, 1);
    ASSERT_NE(front, nullptr);
    ASSERT_NE(back, front);
    EXPECT_FLOAT_EQ(front->baseColor[2], 0.5f);
    EXPECT_FLOAT_EQ(back->baseColor[0], 0.8f);
    const Texture* colour = front->FindTexture(Texture::ColorTexture);
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(colour->image, nullptr);
    EXPECT_EQ(colour->image->width, 32);
    EXPECT_EQ(colour->scaleX, 120.0f);
    EXPECT_EQ(colour->rotation, 15.0f);
    EXPECT_EQ(reopened.physicalProperty.stretchWeft, 12345.0f);
    EXPECT_EQ(reopened.physicalProperty.bucklingRatioWarp, 0.55f);
    EXPECT_EQ(reopened.physicalProperty.thickness, 0.9f);
    EXPECT_EQ(reopened.physicalProperty.name, QStringLiteral("Denim"));
    EXPECT_EQ(reopened.sourcePath, path);
}

TEST_F(FabricFilesTest, TwoPicturesOfOneNameAreStoredApartAndReadBackApart)
{
    QDir(pictures.Folder()).mkpath(QStringLiteral("a"));
    QDir(pictures.Folder()).mkpath(QStringLiteral("b"));
    const QString first = pictures.Folder() + QStringLiteral("a/weave.png");
    const QString second = pictures.Folder() + QStringLiteral("b/weave.png");
    ASSERT_TRUE(StripedPicture(16, 8).save(first));
    ASSERT_TRUE(StripedPicture(24, 8).save(second));
    Fabric* fabric = MakeDenim(first);
    auto* other = new Texture(second, QString());
    library.textureList.push_back(other);
    fabric->GetColorwayFace(0, 1)->SetTexture(other);
    const QString path = folder.path() + QStringLiteral("/Twin.zfab");
    ASSERT_TRUE(fabric->SaveToFile(path));
    EXPECT_EQ(Members(path).size(), 3);

    LibraryFixture::Reset();
    Fabric reopened;
    ASSERT_TRUE(reopened.LoadFromFile(path));
    const Texture* a = reopened.GetColorwayFace(0, 0)->FindTexture(Texture::ColorTexture);
    const Texture* b = reopened.GetColorwayFace(0, 1)->FindTexture(Texture::ColorTexture);
    ASSERT_TRUE(a && a->image && b && b->image);
    EXPECT_EQ(a->image->width, 16);
    EXPECT_EQ(b->image->width, 24);
}

TEST_F(FabricFilesTest, OldFabFilesFollowTheirVersionGates)
{
    struct Case
    {
        const char* name;
        unsigned version;
        uint8_t flag;
        float bucklingWarp;
        float thickness;
        bool back;
        bool side;
        bool frontLock;
    };
    const Case cases[] = {
        { "v11", 11, 0, 0.7f, 1.5f, false, false, true },
        { "v9 count first", 9, 0, 0.7f, 1.5f, false, false, true },
        { "v8 keeps the thickness", 8, 0, 0.7f, 0.25f, false, false, true },
        { "v4 copies one buckling value", 4, 1, 0.6f, 0.25f, true, true, true },
        { "v3 flag turns on both faces", 3, 1, 0.6f, 0.25f, true, true, true },
        { "v2 flag is the aspect lock", 2, 1, 0.6f, 0.25f, false, false, true },
        { "v1 has the retired value", 1, 0, 0.6f, 0.25f, false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(QStringLiteral("Old%1.fab").arg(c.version), FabFile(c.version, c.flag));
        Fabric fabric;
        fabric.physicalProperty.thickness = 0.25f;
        ASSERT_TRUE(fabric.LoadFromFile(path));
        EXPECT_EQ(fabric.name, QStringLiteral("Handmade"));
        EXPECT_EQ(fabric.physicalProperty.name, QStringLiteral("Old%1").arg(c.version));
        EXPECT_FLOAT_EQ(fabric.physicalProperty.bucklingRatioWeft, 0.6f);
        EXPECT_FLOAT_EQ(fabric.physicalProperty.bucklingRatioWarp, c.bucklingWarp);
        EXPECT_FLOAT_EQ(fabric.physicalProperty.bucklingStiffnessWarp, c.bucklingWarp);
        EXPECT_FLOAT_EQ(fabric.physicalProperty.thickness, c.thickness);
        EXPECT_FLOAT_EQ(fabric.physicalProperty.stretchWeft, 5000.0f);
        EXPECT_EQ(fabric.separateBack, c.back);
        EXPECT_EQ(fabric.separateSide, c.side);
        EXPECT_EQ(fabric.GetColorwayFace(0, 0)->lockAspectRatio, c.frontLock);
    }
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(FabricFilesTest, ANewerVersionIsRefusedAndChangesNothing)
{
    std::string bytes = FabFile(11);
    bytes[0] = 12;
    const QString path = Write(QStringLiteral("Future.fab"), bytes);
    Fabric fabric;
    const QString before = fabric.name;
    EXPECT_FALSE(fabric.LoadFromFile(path));
    EXPECT_EQ(fabric.name, before);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().front().text, QStringLiteral("Failed to load. The file was created in a higher version."));
}

TEST_F(FabricFilesTest, DamagedFilesFailCleanlyAndChangeNothing)
{
    const std::string whole = FabFile(11);
    std::string hugeCount = whole;
    // The entry count (after version, name and two flags) claims far more than the file holds.
    const size_t countAt = 4 + 4 + 8 + 2 + 4;
    hugeCount[countAt + 3] = char(0x7F);
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        { "empty", std::string() },
        { "version only", whole.substr(0, 4) },
        { "truncated in the materials", whole.substr(0, 120) },
        { "truncated in the physical block", whole.substr(0, whole.size() - 6) },
        { "count beyond the file", hugeCount },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const size_t materials = library.materialList.size();
        Fabric fabric;
        fabric.physicalProperty.stretchWeft = 42.0f;
        const QString name = fabric.name;
        const QString path = Write(QStringLiteral("Broken.fab"), c.bytes);
        EXPECT_FALSE(fabric.LoadFromFile(path));
        EXPECT_EQ(fabric.name, name);
        EXPECT_EQ(fabric.physicalProperty.stretchWeft, 42.0f);
        ASSERT_EQ(messages.messages().size(), 1);
        EXPECT_EQ(messages.messages().front().text, QStringLiteral("Failed to load. Corrupted file."));
        library.DeleteUnreferencedElements();
        EXPECT_LE(library.materialList.size(), materials + 1);
    }
}

TEST_F(FabricFilesTest, PhysicalOnlyLoadingKeepsNameFacesAndMaterials)
{
    const QString path = Write(QStringLiteral("Physical.fab"), FabFile(11, 1));
    Fabric fabric;
    const QString name = fabric.name;
    const FaceMaterial* front = fabric.GetColorwayFace(0, 0);
    ASSERT_TRUE(fabric.LoadFromFile(path, QString(), true));
    EXPECT_EQ(fabric.name, name);
    EXPECT_FALSE(fabric.separateBack);
    EXPECT_EQ(fabric.GetColorwayFace(0, 0), front);
    EXPECT_EQ(fabric.physicalProperty.name, QStringLiteral("Physical"));
    EXPECT_FLOAT_EQ(fabric.physicalProperty.stretchWeft, 5000.0f);
}

TEST_F(FabricFilesTest, TheFabMemberIsFoundByItsExtensionInAnyCase)
{
    const QString picture = pictures.Folder() + QStringLiteral("a.png");
    ASSERT_TRUE(StripedPicture(8, 8).save(picture));
    const QString fab = pictures.Folder() + QStringLiteral("b.FAB");
    QFile out(fab);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    const std::string bytes = FabFile(11);
    out.write(bytes.data(), qint64(bytes.size()));
    out.close();
    const QString zip = folder.path() + QStringLiteral("/plain.zfab");
    ASSERT_TRUE(MakeZipFile(zip, { picture, fab }));
    Fabric fabric;
    ASSERT_TRUE(fabric.LoadFromFile(zip));
    EXPECT_EQ(fabric.name, QStringLiteral("Handmade"));
    EXPECT_EQ(fabric.physicalProperty.name, QStringLiteral("b"));
}

TEST_F(FabricFilesTest, TheStreamRecordKeepsTheThickness)
{
    Fabric fabric;
    fabric.physicalProperty.thickness = 1.25f;
    fabric.physicalProperty.bucklingStiffnessWarp = 0.33f;
    RecordFile out("");
    ASSERT_TRUE(fabric.WriteToStream(out.file));
    std::rewind(out.file);
    Fabric read;
    ASSERT_TRUE(read.ReadFromStream(out.file, QString(), 274));
    EXPECT_EQ(read.physicalProperty.thickness, 1.25f);
    EXPECT_EQ(read.physicalProperty.bucklingStiffnessWarp, 0.33f);
}

TEST_F(FabricFilesTest, StreamPhysicalBlocksFollowTheStreamGates)
{
    // Stream 224: one buckling value each; 206: also the retired integer; 265: no thickness.
    const struct
    {
        unsigned stream;
        unsigned fabEquivalent;
    } cases[] = { { 266, 9 }, { 265, 8 }, { 224, 4 }, { 206, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stream);
        RecordFile in(PhysicalBlock(c.fabEquivalent));
        Fabric fabric;
        fabric.physicalProperty.thickness = 0.25f;
        ASSERT_TRUE(fabric.ReadStreamPhysicalBlock(in.file, c.stream));
        EXPECT_EQ(std::fgetc(in.file), EOF);
        EXPECT_EQ(fabric.physicalProperty.name, QStringLiteral("Stored"));
        EXPECT_FLOAT_EQ(fabric.physicalProperty.thickness, c.stream > 265 ? 1.5f : 0.25f);
    }
}

} // namespace
