#include "Common/FileKind.h"

#include "Common/ZipContainer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Tessaly;

TEST(FileKind, RequiredExtensionIsAppendedUnlessPresentInAnyCase)
{
    const struct
    {
        const char* path;
        int kind;
        const char* expected;
    } cases[] = {
        { "shirt", 27, "shirt.ZPrj" },
        { "shirt.zprj", 27, "shirt.zprj" },
        { "shirt.ZPRJ", 27, "shirt.ZPRJ" },
        { "shirt.png", 0, "shirt.png" },
        { "shirt.zpac", 0, "shirt.zpac.pac" },
        { "shirt.PNG", 29, "shirt.PNG" },
        { "/a.b/body", 4, "/a.b/body.avt" },
        { "x.OBJ", 51, "x.OBJ" },
        { "x", 44, "x.png" },
        { "x", 1, "x" },
        { "", 27, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(EnsureFileKindExtension(c.path, c.kind), c.expected) << c.path << " kind " << c.kind;
}

TEST(FileKind, PathsMapToKindsByTheirLastExtensionInAnyCase)
{
    const struct
    {
        const char* path;
        int kind;
    } cases[] = {
        { "a.OBJ", 12 },   { "x.y.zprj", 27 }, { "abc.", -1 },   { "abc", -1 },    { "/dir.d/abc", -1 },
        { "s.pac", 0 },    { "s.ZPAC", 0 },    { "p.aam", 15 },  { "p.aama", 15 }, { "p.dxf", 15 },
        { "m.mtn", 2 },    { "b.dae", 7 },     { "f.zfab", 46 }, { "r.rdp", 59 },  { "x.unknown", -1 },
        { "k.pacx", 31 },  { "Look.ZPRJ", 27 }, { "a.PAC", 0 },   { "a.Pac", 0 },   { "a.tar.gz", -1 },
        { "pac", 0 },      { "/w/pac", -1 },   { "/w.d/zprj", -1 }, { "", -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFileTypeFromExtension(QString::fromLatin1(c.path)), c.kind) << c.path;
}

TEST(FileKind, FilterStringsMapBackToKindsAndUnknownFiltersAreTheLastUsed)
{
    const struct
    {
        QString filter;
        int kind;
    } cases[] = {
        { QStringLiteral("Garment File (*.pac *.png)"), 41 },
        { QStringLiteral("Pac file (*.pac)"), 0 },
        { QStringLiteral("Garment File (*.pac *.zpac *.png)"), 0 },
        { QStringLiteral("Zpac file (*.zpac)"), 29 },
        { QStringLiteral("Avatar Style (*.avt)"), 4 },
        { QStringLiteral("Fbx File(*.fbx)"), 52 },
        { QStringLiteral("fbx file(*.fbx)"), 52 },
        { QStringLiteral("project file (*.zprj)"), 27 },
        { QStringLiteral("Project file (*.Zprj)"), 27 },
        { QStringLiteral("PACX File (*.Pacx)"), 31 },
        { QStringLiteral("garment file (*.pac *.zpac *.png)"), 0 },
        { QStringLiteral("Image File (%1)").arg(QLatin1String(g_imageFileFilter)), 19 },
        { QString(), 41 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFileTypeFromFilter(c.filter), c.kind) << c.filter.toStdString();
}

TEST(FileKind, AZipHoldingATmpEntryIsAGerberArchiveAndAnyOtherZipAnObjArchive)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : { "p.tmp", "q.obj" }) {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    ASSERT_TRUE(MakeZipFile(dir.filePath(QStringLiteral("gerber.zip")), { dir.filePath(QStringLiteral("p.tmp")) }));
    ASSERT_TRUE(MakeZipFile(dir.filePath(QStringLiteral("model.zip")), { dir.filePath(QStringLiteral("q.obj")) }));
    EXPECT_EQ(GetFileTypeFromExtension(dir.filePath(QStringLiteral("gerber.zip"))), 38);
    EXPECT_EQ(GetFileTypeFromExtension(dir.filePath(QStringLiteral("model.zip"))), 12);
}
