#include <FreeImage.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

TEST(FreeImageSmoke, LoadsAPngWrittenByQt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("swatch.png");
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    ASSERT_TRUE(image.save(path));

    const QByteArray file = path.toLocal8Bit();
    ASSERT_EQ(FreeImage_GetFileType(file.constData(), 0), FIF_PNG);
    FIBITMAP* bitmap = FreeImage_Load(FIF_PNG, file.constData(), 0);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(bitmap), 7u);
    EXPECT_EQ(FreeImage_GetHeight(bitmap), 5u);
    RGBQUAD pixel{};
    ASSERT_TRUE(FreeImage_GetPixelColor(bitmap, 3, 2, &pixel));
    EXPECT_EQ(pixel.rgbGreen, 200);
    EXPECT_EQ(pixel.rgbRed, 10);
    FreeImage_Unload(bitmap);
}
