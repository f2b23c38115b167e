#include "Ingredient/Material.h"

#include "Common/TempFolder.h"
#include "Ingredient/Image.h"
#include "Ingredient/Library.h"
#include "Ingredient/Texture.h"
#include "Support/LibraryFixture.h"
#include "Support/MessageSpy.h"
#include "Support/PictureFiles.h"
#include "Support/PictureFolder.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>

#include <cstdio>
#include <string>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

class MaterialLookTest : public LibraryFixture
{
protected:
    // A texture of the kind on a new picture, kept by the Library like every texture.
    Texture* MakeTexture(const QString& name, int kind, const QImage& picture = StripedPicture(16, 8))
    {
        const QString path = pictures.Folder() + name;
        EXPECT_TRUE(picture.save(path));
        auto* texture = new Texture(path, QString());
        texture->kind = kind;
        library.textureList.push_back(texture);
        return texture;
    }

    static std::string Mtl(const Material& material, const MtlExportOptions& options, std::set<QString>& files)
    {
        FILE* file = std::tmpfile();
        material.WriteMtl(file, files, options);
        std::string text(size_t(std::ftell(file)), '\0');
        std::rewind(file);
        const size_t read = std::fread(text.data(), 1, text.size(), file);
        std::fclose(file);
        text.resize(read);
        return text;
    }

    PictureFolder pictures;
    MessageSpy messages;
};

TEST_F(MaterialLookTest, ADefaultMaterialWritesTheSevenLineMtlBlock)
{
    Material material;
    std::set<QString> files;
    const std::string expected = "newmtl Material" + std::to_string(material.id)
        + "\n"
          "Ka 0.257132 0.257132 0.257132\n"
          "Kd 0.819608 0.819608 0.819608\n"
          "Ks 0.000000 0.000000 0.000000\n"
          "Ns 5.000000\n"
          "illum 2\n"
          "d 1.000000\n";
    EXPECT_EQ(Mtl(material, MtlExportOptions(), files), expected);
    EXPECT_TRUE(files.empty());
    MtlExportOptions noAmbient;
    noAmbient.omitAmbient = true;
    material.transparencyMode = 1;
    const std::string text = Mtl(material, noAmbient, files);
    EXPECT_EQ(text.find("Ka "), std::string::npos);
    EXPECT_EQ(text.find("\nd "), std::string::npos);
}

TEST_F(MaterialLookTest, ABakedDesaturatedTextureNamesItsTintedCopyAtTheSourceSize)
{
    Material material;
    Texture* colour = MakeTexture(QStringLiteral("silk.jpg"), Texture::ColorTexture, StripedPicture(40, 20));
    material.SetTexture(colour);
    material.EnableDesaturation(0, 0);
    ASSERT_TRUE(colour->image->colorChanged);
    const float orange[3] = { 1.0f, 0.5f, 0.0f };
    material.SetBaseColor(orange);
    MtlExportOptions options;
    options.combinedDiffuse = true;
    options.fileNamesOnly = true;
    std::set<QString> files;
    const std::string text = Mtl(material, options, files);
    EXPECT_NE(text.find("Kd 1.000000 1.000000 1.000000\n"), std::string::npos);
    EXPECT_NE(text.find("map_Ka silk_R255_G127_B0_DESATURATION.png\n"), std::string::npos) << text;
    EXPECT_NE(text.find("map_Kd silk_R255_G127_B0_DESATURATION.png\n"), std::string::npos);
    QString written;
    for (const QString& file : files)
        if (QFileInfo(file).fileName() == QStringLiteral("silk_R255_G127_B0_DESATURATION.png"))
            written = file;
    ASSERT_FALSE(written.isEmpty());
    // Written among the program's temporary files, never beside the picture.
    EXPECT_NE(QFileInfo(written).absolutePath(), QFileInfo(colour->GetFilePath()).absolutePath());
    const QImage baked(written);
    EXPECT_EQ(baked.size(), QSize(40, 20));
    // Tinted without blue, grey kept in red.
    EXPECT_EQ(qBlue(baked.pixel(3, 3)), 0);
}

TEST_F(MaterialLookTest, AFailedCopyNamesTheOriginalPicture)
{
    Material material;
    Texture* colour = MakeTexture(QStringLiteral("wool.png"), Texture::ColorTexture);
    material.SetTexture(colour);
    const QString original = colour->GetFilePath();
    // The picture goes away before the export: no copy can be made.
    ASSERT_TRUE(QFile::remove(original));
    MtlExportOptions options;
    options.combinedDiffuse = true;
    std::set<QString> files;
    const std::string text = Mtl(material, options, files);
    EXPECT_NE(text.find("map_Kd " + original.toStdString() + "\n"), std::string::npos) << text;
}

TEST_F(MaterialLookTest, DiffuseCombinedCopiesHalveEveryByte)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(qRgb(201, 201, 201));
    const QString path = pictures.Folder() + QStringLiteral("plain.png");
    ASSERT_TRUE(picture.save(path));
    Image image(path);
    const QString out = pictures.Folder() + QStringLiteral("half.png");
    ASSERT_TRUE(image.SaveDiffsueCombinedImage(out, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(QImage(out).pixel(1, 1), qRgb(100, 100, 100));
}

TEST_F(MaterialLookTest, SpecularAndAlphaLinesComeFromTheTexturesNotAlreadyMaps)
{
    Material material;
    // Each texture is set as it is made: the Library purges unreferenced textures on the way.
    material.SetTexture(MakeTexture(QStringLiteral("a.png"), Texture::ColorTexture));
    material.SetTexture(MakeTexture(QStringLiteral("s.png"), Texture::SpecularMap));
    MtlExportOptions options;
    options.specularFromTextures = true;
    options.fileNamesOnly = true;
    std::set<QString> files;
    const std::string text = Mtl(material, options, files);
    EXPECT_NE(text.find("map_Ks s.png\nmap_Ks a.png\n"), std::string::npos) << text;
}

TEST_F(MaterialLookTest, TheGeneratedNormalMapFollowsTheIntensity)
{
    Material material;
    material.SetTexture(MakeTexture(QStringLiteral("twill.png"), Texture::ColorTexture));
    material.SetNormalMapIntensity(5);
    Texture* normal = material.FindTexture(Texture::NormalMap);
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(material.normalMapMode, 1);
    EXPECT_EQ(material.normalMapIntensity, 5);
    EXPECT_EQ(material.textures.size(), 2u);
    // A new strength regenerates in place.
    material.SetNormalMapIntensity(7);
    EXPECT_EQ(material.FindTexture(Texture::NormalMap), normal);
    EXPECT_EQ(material.textures.size(), 2u);
    material.SetNormalMapIntensity(0);
    EXPECT_EQ(material.FindTexture(Texture::NormalMap), nullptr);
    EXPECT_EQ(material.textures.size(), 1u);
}

TEST_F(MaterialLookTest, ANewColourTextureBringsItsOwnGeneratedNormalMap)
{
    Material material;
    material.SetTexture(MakeTexture(QStringLiteral("first.png"), Texture::ColorTexture));
    material.SetNormalMapIntensity(3);
    Texture* second = MakeTexture(QStringLiteral("second.png"), Texture::ColorTexture);
    material.SetTexture(second);
    const Texture* normal = material.FindTexture(Texture::NormalMap);
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->GetFilePath(), second->GetFilePath());
    EXPECT_EQ(material.normalMapIntensity, 3);
}

TEST_F(MaterialLookTest, SwitchingToTheGeneratedMapAndBackRestoresTheUsersMap)
{
    Material material;
    material.SetTexture(MakeTexture(QStringLiteral("base.png"), Texture::ColorTexture));
    Texture* user = MakeTexture(QStringLiteral("user_normal.png"), Texture::NormalMap);
    user->scaleX = 40.0f;
    user->scaleY = 20.0f;
    user->SetRotation(30.0f);
    material.SetTexture(user);
    ASSERT_EQ(material.normalMapMode, 2);
    material.UseGeneratedNormalMap();
    EXPECT_EQ(material.normalMapMode, 1);
    material.UseImageNormalMap();
    EXPECT_EQ(material.normalMapMode, 2);
    const Texture* back = material.FindTexture(Texture::NormalMap);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->GetFilePath().endsWith(QStringLiteral("user_normal.png")));
    EXPECT_EQ(back->scaleX, 40.0f);
    EXPECT_EQ(back->scaleY, 20.0f);
    EXPECT_EQ(back->rotation, 30.0f);
}

TEST_F(MaterialLookTest, DesaturationWaitsForAColourTexture)
{
    Material material;
    material.SetDesaturation(true);
    EXPECT_TRUE(material.desaturation);
    Texture* colour = MakeTexture(QStringLiteral("later.png"), Texture::ColorTexture);
    material.SetTexture(colour);
    EXPECT_TRUE(colour->image->colorChanged);
    material.SetDesaturation(false);
    EXPECT_FALSE(colour->image->colorChanged);
}

TEST_F(MaterialLookTest, OnlyOneAmbientMapIsDerived)
{
    Material material;
    material.SetTexture(MakeTexture(QStringLiteral("diffuse.png"), Texture::DiffuseMap));
    material.DeriveAmbientMap();
    material.DeriveAmbientMap();
    int ambient = 0;
    for (const Texture* texture : material.textures)
        ambient += texture->kind == Texture::AmbientMap ? 1 : 0;
    EXPECT_EQ(ambient, 1);
}

TEST_F(MaterialLookTest, AStitchPictureReplacesTheColourTexturesImage)
{
    Material material;
    Texture* colour = MakeTexture(QStringLiteral("thread.png"), Texture::ColorTexture);
    material.SetTexture(colour);
    const QString source = pictures.Folder() + QStringLiteral("stitch.png");
    ASSERT_TRUE(StripedPicture(30, 10).save(source));
    material.SetStitchImage(source, 1.0f, 3.0f, 0.5f);
    EXPECT_EQ(QFileInfo(colour->GetFilePath()).fileName(), QStringLiteral("stitch_L3000_S1000_T500.png"));
}

} // namespace
