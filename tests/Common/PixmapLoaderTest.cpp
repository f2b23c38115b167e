#include "Common/PixmapLoader.h"

#include "Support/MessageSpy.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace Tessaly;

TEST(PixmapLoader, LargeImagesAreLimitedTo4096PixelsKeepingTheirShape)
{
    QTemporaryDir dir;
    const struct
    {
        QSize file;
        QSize shown;
    } cases[] = { { { 5000, 2500 }, { 4096, 2048 } },
                  { { 2500, 5000 }, { 2048, 4096 } },
                  { { 4096, 4096 }, { 4096, 4096 } } };
    for (const auto& c : cases) {
        QImage image(c.file, QImage::Format_RGB32);
        image.fill(Qt::green);
        const QString path = dir.path() + "/big.png";
        ASSERT_TRUE(image.save(path));
        QPixmap pixmap;
        ASSERT_TRUE(LoadImageAsPixmap(pixmap, path));
        EXPECT_EQ(pixmap.size(), c.shown);
    }
}

TEST(PixmapLoader, TopRowStaysOnTop)
{
    QTemporaryDir dir;
    QImage image(4, 2, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    for (int x = 0; x < 4; ++x)
        image.setPixelColor(x, 0, QColor(255, 0, 0, 128));
    const QString path = dir.path() + "/rows.png";
    ASSERT_TRUE(image.save(path));
    QPixmap pixmap;
    ASSERT_TRUE(LoadImageAsPixmap(pixmap, path));
    const QImage shown = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown.pixelColor(1, 0), QColor(255, 0, 0, 128));
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(Qt::blue));
}

TEST(PixmapLoader, UnknownDamagedAndXtexFilesFailWithTheirMessages)
{
    QTemporaryDir dir;
    Tessaly::Test::MessageSpy spy;
    QPixmap pixmap;
    EXPECT_FALSE(LoadImageAsPixmap(pixmap, dir.path() + "/material.xtex"));
    EXPECT_TRUE(spy.messages().isEmpty());

    QFile text(dir.path() + "/notes.png");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("this is no picture at all");
    text.close();
    EXPECT_FALSE(LoadImageAsPixmap(pixmap, text.fileName()));
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages()[0].text, "Unsupported Image file type : " + text.fileName());

    // A PNG cut short after its header is recognised but cannot be loaded.
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString cut = dir.path() + "/cut.png";
    ASSERT_TRUE(image.save(cut));
    QFile::resize(cut, 40);
    spy.clear();
    EXPECT_FALSE(LoadImageAsPixmap(pixmap, cut));
    ASSERT_EQ(spy.messages().size(), 1);
    EXPECT_EQ(spy.messages()[0].code, "E12004");
    EXPECT_EQ(spy.messages()[0].text, "Image Loading Error");
}
