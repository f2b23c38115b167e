#include "Ingredient/Image.h"

#include "Ingredient/Library.h"
#include "Ingredient/Texture.h"
#include "Support/LibraryFixture.h"
#include "Support/MessageSpy.h"
#include "Support/PictureFiles.h"
#include "Support/PictureFolder.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>

using namespace Tessaly;
using namespace Tessaly::Test;

namespace {

class ImageTest : public LibraryFixture
{
protected:
    QString Save(const QImage& picture, const QString& name, const char* format = "PNG")
    {
        const QString path = pictures.Folder() + name;
        EXPECT_TRUE(picture.save(path, format));
        return path;
    }

    // Moves the file's modification time, as a save by another program would.
    static void Touch(const QString& path, int seconds)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime));
    }

    PictureFolder pictures;
    MessageSpy messages;
};

TEST_F(ImageTest, OversizedPicturesAreShrunkToFitTheLimitKeepingTheirShape)
{
    const struct
    {
        int width, height, loadedWidth, loadedHeight;
        float scale;
    } cases[] = {
        { 6000, 3000, 4096, 2048, 4096.0f / 6000.0f },
        { 3000, 6000, 2048, 4096, 4096.0f / 6000.0f },
        { 4096, 100, 4096, 100, 1.0f },
    };
    for (const auto& c : cases) {
        QImage picture(c.width, c.height, QImage::Format_RGB888);
        picture.fill(Qt::darkRed);
        const QString path = Save(picture, QStringLiteral("big_%1x%2.png").arg(c.width).arg(c.height));
        Image image(path);
        ASSERT_TRUE(image.isLoaded) << c.width;
        EXPECT_EQ(image.width, c.loadedWidth);
        EXPECT_EQ(image.height, c.loadedHeight);
        EXPECT_FLOAT_EQ(image.loadScale, c.scale);
        EXPECT_EQ(image.bitsPerPixel, 24);
    }
}

TEST_F(ImageTest, ResolutionComesFromExifTagsElseFromThePicture)
{
    const QImage picture = StripedPicture(16, 8);
    const QString inch = pictures.Folder() + QStringLiteral("inch.jpg");
    const QString centimetre = pictures.Folder() + QStringLiteral("cm.jpg");
    ASSERT_TRUE(SaveJpegWithExifResolution(picture, inch, 300, 1, 2));
    ASSERT_TRUE(SaveJpegWithExifResolution(picture, centimetre, 118, 1, 3));
    QImage plain = picture;
    plain.setDotsPerMeterX(2000);
    plain.setDotsPerMeterY(2000);
    const struct
    {
        QString path;
        uint32_t dotsPerMetre;
    } cases[] = {
        { inch, 11810 },
        { centimetre, 11800 },
        { Save(plain, QStringLiteral("plain.png")), 2000 },
    };
    for (const auto& c : cases) {
        Image image(c.path);
        ASSERT_TRUE(image.isLoaded) << c.path.toStdString();
        EXPECT_EQ(image.resolution, c.dotsPerMetre) << c.path.toStdString();
        EXPECT_EQ(image.verticalResolution, c.dotsPerMetre) << c.path.toStdString();
    }
}

TEST_F(ImageTest, DeepColourPicturesAreRefusedWithTheMessage)
{
    QImage deep(8, 8, QImage::Format_RGBX64);
    deep.fill(Qt::gray);
    const QString path = Save(deep, QStringLiteral("deep.png"));
    Image image(path);
    EXPECT_FALSE(image.isLoaded);
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().front().text,
              QStringLiteral("Failed to load the image file. Unsupported image bits (48-bit or 64-bit color)."));
}

TEST_F(ImageTest, TransparentPalettePngIsShownWithAlphaAndAPlainOneWithout)
{
    QImage palette(8, 8, QImage::Format_Indexed8);
    palette.setColorTable({ qRgba(0, 0, 0, 0), qRgba(200, 10, 10, 255) });
    palette.fill(1);
    palette.setPixel(0, 0, 0);
    QImage opaque = palette;
    opaque.setColorTable({ qRgb(0, 0, 0), qRgb(200, 10, 10) });
    Image withAlpha(Save(palette, QStringLiteral("palette_alpha.png")));
    Image without(Save(opaque, QStringLiteral("palette.png")));
    EXPECT_EQ(withAlpha.bitsPerPixel, 32);
    EXPECT_EQ(without.bitsPerPixel, 24);
    EXPECT_EQ(withAlpha.thumbnail.size(), QSize(75, 37));
}

TEST_F(ImageTest, OnlyTheLowerCaseAiExtensionIsRefusedUnread)
{
    const QImage picture = StripedPicture(8, 8);
    Image lower(Save(picture, QStringLiteral("drawing.ai"), "PNG"));
    Image upper(Save(picture, QStringLiteral("drawing.AI"), "PNG"));
    EXPECT_FALSE(lower.isLoaded);
    EXPECT_TRUE(upper.isLoaded);
}

TEST_F(ImageTest, ModifiedIsTrueForANewTimeAndFalseForADeletedFile)
{
    const QString path = Save(StripedPicture(8, 8), QStringLiteral("changing.png"));
    Image image(path);
    EXPECT_FALSE(image.IsModified());
    Touch(path, 60);
    EXPECT_TRUE(image.IsModified());
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(image.IsModified());
}

TEST_F(ImageTest, ABlankImageIsNamedAfterItsIdInTheProgramFolder)
{
    Image blank;
    EXPECT_TRUE(blank.filePath.endsWith(QStringLiteral("/Texture%1.png").arg(blank.id)));
    EXPECT_FALSE(blank.isLoaded);
}

TEST_F(ImageTest, NormalMapsDependOnlyOnWhetherTheIntensityIsZero)
{
    const QString path = Save(StripedPicture(16, 16), QStringLiteral("bumps.png"));
    Image a(path, Image::NormalMapped, 5, 0);
    Image b(path, Image::NormalMapped, -3, 0);
    ASSERT_TRUE(a.isLoaded);
    ASSERT_TRUE(b.isLoaded);
    EXPECT_TRUE(a.normalMap);
    EXPECT_EQ(a.thumbnail, b.thumbnail);
}

// ---- the image library ----

TEST_F(ImageTest, PicturesAreSharedByExactPathAndModificationTime)
{
    const QString path = Save(StripedPicture(8, 8), QStringLiteral("Silk.png"));
    Save(StripedPicture(8, 8), QStringLiteral("silk.png"));
    ImageLibrary& images = library.imageLibrary;
    const int first = images.FindOrLoad(path);
    ASSERT_GE(first, 0);
    EXPECT_EQ(images.FindOrLoad(path), first);
    // Another case names another file here.
    const int other = images.FindOrLoad(pictures.Folder() + QStringLiteral("silk.png"));
    EXPECT_NE(other, first);
    Touch(path, 60);
    const int reloaded = images.FindOrLoad(path);
    EXPECT_NE(reloaded, first);
    EXPECT_EQ(images.FindOrLoad(pictures.Folder() + QStringLiteral("missing.png")), -1);
}

TEST_F(ImageTest, ColourChangesWithEqualValuesShareOneImage)
{
    const QString path = Save(StripedPicture(16, 8), QStringLiteral("cotton.png"));
    Texture a(path, QString());
    Texture b(path, QString());
    Texture c(path, QString());
    ASSERT_TRUE(a.SetTextureColor(10, 0));
    ASSERT_TRUE(b.SetTextureColor(10, 0));
    ASSERT_TRUE(c.SetTextureColor(10, 5));
    EXPECT_EQ(a.image, b.image);
    EXPECT_EQ(a.image->referCount, 2u);
    EXPECT_NE(c.image, a.image);
    EXPECT_TRUE(a.image->colorChanged);
    // Out of range values change nothing.
    Image* before = c.image;
    EXPECT_FALSE(c.SetTextureColor(51, 0));
    EXPECT_EQ(c.image, before);
    ASSERT_TRUE(c.SetTextureDefault());
    EXPECT_FALSE(c.image->colorChanged);
}

TEST_F(ImageTest, NormalMapVariantsAreFoundByWhetherTheirIntensityIsZero)
{
    const QString path = Save(StripedPicture(16, 8), QStringLiteral("rib.png"));
    ImageLibrary& images = library.imageLibrary;
    const int made[2] = { 3, 0 };
    ASSERT_GE(images.AddImage(path, Image::NormalMapped, made), 0);
    const int seven[2] = { 7, 0 };
    const int zero[2] = { 0, 0 };
    EXPECT_GE(images.Find(path, Image::NormalMapped, seven), 0);
    EXPECT_EQ(images.Find(path, Image::NormalMapped, zero), -1);
    EXPECT_EQ(images.Find(QString(), Image::NormalMapped, seven), -1);
    Texture texture(path, QString());
    EXPECT_FALSE(texture.SetNormalMap(21));
    EXPECT_TRUE(texture.SetNormalMap(-20));
    EXPECT_EQ(texture.kind, int(Texture::NormalMap));
}

TEST_F(ImageTest, RefreshReloadsChangedFilesAsPlainImages)
{
    const QString path = Save(StripedPicture(16, 8), QStringLiteral("denim.png"));
    ImageLibrary& images = library.imageLibrary;
    const int params[2] = { 10, 0 };
    const int changed = images.AddImage(path, Image::ColorChanged, params);
    ASSERT_GE(changed, 0);
    Save(StripedPicture(32, 8), QStringLiteral("denim.png"));
    Touch(path, 120);
    std::vector<Image*> refreshed;
    images.RefreshModifiedImages(refreshed);
    ASSERT_EQ(refreshed.size(), 1u);
    EXPECT_EQ(refreshed.front()->width, 32);
    EXPECT_FALSE(refreshed.front()->colorChanged);
}

TEST_F(ImageTest, StitchPicturesAreNamedAfterTheirSizesInTheUserCache)
{
    const QString source = Save(StripedPicture(40, 10), QStringLiteral("zigzag.png"));
    const QString name = ImageLibrary::GenerateNewFileName(source, 3.5f, 1.25f, 0.8f);
    EXPECT_EQ(QFileInfo(name).fileName(), QStringLiteral("zigzag_L3500_S1250_T800.png"));
    // Never beside the picture a record names.
    EXPECT_NE(QFileInfo(name).absolutePath(), QFileInfo(source).absolutePath());
    EXPECT_TRUE(name.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    const QString preset = QStringLiteral("/x/None_0956821e_kiz.png");
    EXPECT_EQ(ImageLibrary::GenerateNewFileName(preset, 1.0f, 1.0f, 1.0f), preset);
    EXPECT_TRUE(ImageLibrary::GenerateNewFileName(QString(), 1.0f, 1.0f, 1.0f).isEmpty());
}

TEST_F(ImageTest, AStitchPictureIsScaledToItsSizesAfterAnEmptyGap)
{
    QImage stitch = StripedPicture(40, 10);
    stitch.setDotsPerMeterX(23621);
    stitch.setDotsPerMeterY(23621);
    const QString source = Save(stitch, QStringLiteral("zigzag.png"));
    const QString target = ImageLibrary::GenerateNewFileName(source, 3.5f, 1.25f, 0.8f);
    ASSERT_TRUE(ImageLibrary::GenerateStitchImage(source, target, 3.5f, 1.25f, 0.8f));
    const QImage made(target);
    ASSERT_EQ(made.size(), QSize(112, 19));
    for (int y = 0; y < made.height(); ++y) {
        for (int x = 0; x < 29; ++x)
            ASSERT_EQ(qRed(made.pixel(x, y)) + qGreen(made.pixel(x, y)) + qBlue(made.pixel(x, y)), 0) << x;
    }
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(ImageTest, ANegativeStitchSpaceIsRefusedWithTheArguments)
{
    const QString source = Save(StripedPicture(40, 10), QStringLiteral("zigzag.png"));
    EXPECT_FALSE(ImageLibrary::GenerateStitchImage(source, pictures.Folder() + QStringLiteral("out.png"), 3.5f, -0.1f,
                                                   0.8f));
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_TRUE(messages.messages().front().text.startsWith(
        QStringLiteral("ImageLibrary::GenerateStitchImage: Invalid Arguments. [StitchLength:3500][StitchSpace:-100]")));
    EXPECT_FALSE(QFileInfo::exists(pictures.Folder() + QStringLiteral("out.png")));
    // No gap at space 0.
    const QString target = pictures.Folder() + QStringLiteral("nogap.png");
    ASSERT_TRUE(ImageLibrary::GenerateStitchImage(source, target, 3.5f, 0.0f, 0.8f));
}

} // namespace
