#include "Finder/FinderFileKinds.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <QPixmap>
#include <QTemporaryDir>

#include <memory>

using namespace Tessaly;

TEST(FinderFileKinds, MembershipIgnoresCaseButNotDotsOrBlanks)
{
    for (const char* yes : { "ZPRJ", "Zprj", "zprj", "zip", "aama", "zacs", "rdp" })
        EXPECT_TRUE(IsSupportedFileExtension(QLatin1String(yes))) << yes;
    for (const char* no : { "zprj ", ".zprj", "*.zprj", "stp", "sap", "mstp", "psp", "xtex", "png", "" })
        EXPECT_FALSE(IsSupportedFileExtension(QLatin1String(no))) << no;
    for (const char* typed : { "stp", "sap", "mstp", "ZPAC", "anm" })
        EXPECT_TRUE(IsTypedFileExtension(QLatin1String(typed))) << typed;
    EXPECT_FALSE(IsTypedFileExtension(QStringLiteral("obj")));
}

TEST(FinderFileKinds, ImageKindsFollowThePatternListAsWritten)
{
    for (const char* yes : { "JPG", "jpg", "tga", "xmb" })
        EXPECT_TRUE(IsImageFileExtension(QLatin1String(yes))) << yes;
    for (const char* no : { "j2k", "xbm", "*.jpg", "" })
        EXPECT_FALSE(IsImageFileExtension(QLatin1String(no))) << no;
    EXPECT_TRUE(IsThumbnailImageExtension(QStringLiteral("XTEX")));
}

TEST(FinderFileKinds, MenusAndConverterKinds)
{
    EXPECT_TRUE(HasFileContextMenu(QStringLiteral("zpac")));
    EXPECT_FALSE(HasFileContextMenu(QStringLiteral("fab")));
    EXPECT_TRUE(IsConvertibleCadExtension(QStringLiteral("MDL")));
    EXPECT_FALSE(IsConvertibleCadExtension(QStringLiteral("dxf")));
}

TEST(FinderFileKinds, IconNamesAreCaseSensitive)
{
    EXPECT_EQ(GetFileKindIconName(QStringLiteral("ZIP")), QStringLiteral("library_img_file_other.png"));
    EXPECT_EQ(GetFileKindIconName(QStringLiteral("btn")), QStringLiteral("library_img_file_other.png"));
    EXPECT_EQ(GetFileKindIconName(QStringLiteral("pc2")), QStringLiteral("library_img_file_pc2.png"));
    EXPECT_EQ(GetFileKindIconName(QStringLiteral("anm")), QStringLiteral("library_img_file_anm.png"));
}

TEST(FinderFileKinds, ImageThumbnailsHaveALongerSideOf70)
{
    QTemporaryDir dir;
    struct Case
    {
        int w, h, tw, th;
    };
    for (const Case& c : { Case{ 1000, 400, 70, 28 }, Case{ 400, 1000, 28, 70 }, Case{ 300, 300, 70, 70 } }) {
        const QString path = dir.filePath(QStringLiteral("i%1x%2.png").arg(c.w).arg(c.h));
        QImage image(c.w, c.h, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(path));
        std::unique_ptr<QPixmap> thumbnail(LoadImageThumbnail(path));
        ASSERT_TRUE(thumbnail);
        EXPECT_EQ(thumbnail->size(), QSize(c.tw, c.th));
    }
    EXPECT_EQ(LoadImageThumbnail(dir.filePath(QStringLiteral("missing.png"))), nullptr);
}

TEST(FinderFileKinds, DroppedPathsComeFromOurOwnDragsOrLocalFiles)
{
    QMimeData html;
    html.setHtml(QStringLiteral("/home/user/Garment/Shirt.zpac"));
    EXPECT_EQ(LibraryDropPath(&html, true), QStringLiteral("/home/user/Garment/Shirt.zpac"));
    // Text from another program is not a path.
    EXPECT_TRUE(LibraryDropPath(&html, false).isEmpty());
    QMimeData remote;
    remote.setUrls({ QUrl(QStringLiteral("https://example.com/Shirt.zpac")) });
    EXPECT_TRUE(LibraryDropPath(&remote, false).isEmpty());
    QMimeData local;
    local.setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/Coat.zprj")) });
    EXPECT_EQ(LibraryDropPath(&local, false), QStringLiteral("/tmp/Coat.zprj"));
    EXPECT_TRUE(LibraryDropPath(nullptr, true).isEmpty());
}
