#include "KTWidget/KTColorSwatchPalette/KTColorSwatchFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstring>

using namespace Tessaly;

namespace {

struct Bytes
{
    QByteArray data;
    Bytes& u16(int v)
    {
        data.append(char((v >> 8) & 0xFF)).append(char(v & 0xFF));
        return *this;
    }
    Bytes& u32(std::uint32_t v) { return u16(int(v >> 16)).u16(int(v & 0xFFFF)); }
    Bytes& f32(float f)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return u32(bits);
    }
    Bytes& name(const QString& text)
    {
        for (QChar c : text)
            u16(c.unicode());
        return u16(0);
    }
    Bytes& raw(const char* text, int n)
    {
        data.append(text, n);
        return *this;
    }
};

struct OwnedList
{
    ColorSwatchList list;
    ~OwnedList() { DeleteSwatchEntries(list); }
};

QByteArray RedPalette()
{
    OwnedList red;
    red.list.append(new ColorSwatchEntry(0, 255, 0, 0, 0, QStringLiteral("Red")));
    return MakeAcoBytes(red.list);
}

} // namespace

TEST(KTColorSwatchFile, ARedSwatchIsWrittenAsTheFortyAcoBytes)
{
    const QByteArray bytes = RedPalette();
    const unsigned char expected[] = { 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                       0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                       0x00, 0x00, 0x00, 0x04, 0x00, 0x52, 0x00, 0x65, 0x00, 0x64, 0x00, 0x00 };
    ASSERT_EQ(bytes.size(), 40);
    EXPECT_EQ(bytes, QByteArray(reinterpret_cast<const char*>(expected), 40));
}

TEST(KTColorSwatchFile, SavedPaletteReadsBackWithNamesAndColours)
{
    QTemporaryDir dir;
    OwnedList palette;
    palette.list.append(new ColorSwatchEntry(0, 255, 0, 0, 0, QStringLiteral("Red")));
    palette.list.append(new ColorSwatchEntry(0, 12, 200, 77, 0, QStringLiteral("Leaf green")));
    const QString path = dir.filePath(QStringLiteral("Saved.aco"));
    KTColorSwatchFileSave save(palette.list, path);
    ASSERT_EQ(save.status, KTColorSwatchFileSave::Written);

    KTColorSwatchFileReader reader;
    ReadSwatchFile(reader, path);
    OwnedList read;
    read.list = reader.swatches;
    ASSERT_TRUE(reader.loaded);
    ASSERT_EQ(read.list.size(), 2);
    EXPECT_EQ(read.list.at(0)->name, QStringLiteral("Red"));
    EXPECT_EQ(read.list.at(0)->color, QColor(255, 0, 0));
    EXPECT_EQ(read.list.at(1)->name, QStringLiteral("Leaf green"));
    EXPECT_EQ(read.list.at(1)->color, QColor(12, 200, 77));
    EXPECT_EQ(reader.fileName, QStringLiteral("Saved.aco"));
}

TEST(KTColorSwatchFile, EveryTruncationOfAPaletteFailsCleanly)
{
    const QByteArray whole = RedPalette();
    // Cut inside the first section, right after it, and inside the names: never a partial palette.
    for (int size = 0; size < whole.size(); ++size) {
        ColorSwatchList out;
        bool lab = false;
        const bool ok = ParseAcoBytes(whole.left(size), out, lab);
        if (ok) {
            // A file cut exactly after the version 1 section is a complete version 1 file.
            EXPECT_EQ(size, 14) << "size " << size;
            ASSERT_EQ(out.size(), 1);
            EXPECT_TRUE(out.first()->name.isEmpty());
        } else {
            EXPECT_TRUE(out.isEmpty()) << "size " << size;
        }
        DeleteSwatchEntries(out);
    }
}

TEST(KTColorSwatchFile, DamagedFileOnDiskLoadsNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.aco"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Version 2 claims 60000 records but holds one byte.
    file.write(Bytes().u16(2).u16(60000).raw("x", 1).data);
    file.close();
    KTColorSwatchFileReader reader;
    ReadSwatchFile(reader, path);
    EXPECT_FALSE(reader.loaded);
    EXPECT_TRUE(reader.swatches.isEmpty());
}

TEST(KTColorSwatchFile, VersionOneFileAloneYieldsUnnamedColours)
{
    ColorSwatchList out;
    bool lab = false;
    Bytes b;
    b.u16(1).u16(2);
    b.u16(0).u16(65535).u16(257).u16(256).u16(0);
    b.u16(8).u16(0).u16(0).u16(0).u16(0);
    ASSERT_TRUE(ParseAcoBytes(b.data, out, lab));
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out.at(0)->color, QColor(255, 1, 0));
    EXPECT_TRUE(out.at(0)->name.isEmpty());
    EXPECT_EQ(out.at(1)->color, QColor(255, 255, 255));
    DeleteSwatchEntries(out);
}

TEST(KTColorSwatchFile, ColourSpacesConvertAsSwatchProgramsWriteThem)
{
    struct Case
    {
        int code, w, x, y, z;
        QColor expected;
    };
    const Case cases[] = {
        { 1, 65535, 65535, 65535, 0, QColor::fromHsv(358, 255, 255) },
        { 2, 65535, 65535, 65535, 65535, QColor::fromCmyk(0, 0, 0, 0) },
        { 2, 0, 0, 0, 0, QColor::fromCmyk(255, 255, 255, 255) },
        { 8, 10000, 0, 0, 0, QColor(0, 0, 0) },
        { 8, 5000, 0, 0, 0, QColor(127, 127, 127) },
    };
    for (const Case& c : cases) {
        ColorSwatchList out;
        bool lab = false;
        Bytes b;
        b.u16(2).u16(1).u16(c.code).u16(c.w).u16(c.x).u16(c.y).u16(c.z).u32(1).u16(0);
        ASSERT_TRUE(ParseAcoBytes(b.data, out, lab)) << c.code;
        ASSERT_EQ(out.size(), 1);
        EXPECT_EQ(out.first()->color.rgb(), c.expected.rgb()) << "code " << c.code << " w " << c.w;
        DeleteSwatchEntries(out);
    }
}

TEST(KTColorSwatchFile, LabColoursAreSkippedAndReported)
{
    ColorSwatchList out;
    bool lab = false;
    Bytes b;
    b.u16(2).u16(2);
    b.u16(7).u16(1).u16(2).u16(3).u16(0).u32(4).name(QStringLiteral("Lab"));
    b.u16(0).u16(0).u16(0).u16(65535).u16(0).u32(5).name(QStringLiteral("Blue"));
    ASSERT_TRUE(ParseAcoBytes(b.data, out, lab));
    EXPECT_TRUE(lab);
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out.first()->name, QStringLiteral("Blue"));
    DeleteSwatchEntries(out);
}

TEST(KTColorSwatchFile, AseGroupOfTwoRgbEntriesYieldsTwoSwatches)
{
    Bytes b;
    b.raw("ASEF", 4).u16(1).u16(0).u32(4);
    b.u16(0xC001).u32(6).u16(2).name(QStringLiteral("G"));
    auto rgb = [&b](const QString& name, float r, float g, float bl) {
        b.u16(0x0001).u32(0).u16(int(name.size() + 1)).name(name).raw("RGB ", 4).f32(r).f32(g).f32(bl).u16(2);
    };
    rgb(QStringLiteral("Full"), 1.0f, 0.5f, 0.0f);
    rgb(QStringLiteral("Dark"), 0.0f, 0.0f, 0.25f);
    b.u16(0xC002).u32(0);
    ColorSwatchList out;
    bool lab = false;
    ASSERT_TRUE(ParseAseBytes(b.data, out, lab));
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out.at(0)->name, QStringLiteral("Full"));
    EXPECT_EQ(out.at(0)->color, QColor(255, 127, 0));
    EXPECT_EQ(out.at(1)->color, QColor(0, 0, 63));
    DeleteSwatchEntries(out);

    for (int size = 12; size < b.data.size(); size += 3) {
        ColorSwatchList cut;
        EXPECT_FALSE(ParseAseBytes(b.data.left(size), cut, lab)) << size;
        EXPECT_TRUE(cut.isEmpty());
    }
}

TEST(KTColorSwatchFile, OtherExtensionsAreOpenedButYieldNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("colours.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("red");
    file.close();
    KTColorSwatchFileReader reader;
    ReadSwatchFile(reader, path);
    EXPECT_TRUE(reader.loaded);
    EXPECT_TRUE(reader.swatches.isEmpty());
    KTColorSwatchFileReader missing;
    ReadSwatchFile(missing, dir.filePath(QStringLiteral("none.aco")));
    EXPECT_FALSE(missing.loaded);
}

TEST(KTColorSwatchFile, SaveIntoAMissingFolderFailsAndACancelledDialogCancels)
{
    QTemporaryDir dir;
    OwnedList palette;
    palette.list.append(new ColorSwatchEntry(0, 1, 2, 3, 0, QStringLiteral("x")));
    KTColorSwatchFileSave missing(palette.list, dir.filePath(QStringLiteral("no/such/Saved.aco")));
    EXPECT_EQ(missing.status, KTColorSwatchFileSave::Failed);
    KTColorSwatchFileSave asked(palette.list, QString());
    EXPECT_EQ(asked.status, KTColorSwatchFileSave::Cancelled);
}

TEST(KTColorSwatchFile, TheShippedDefaultPaletteReadsWithNames)
{
    KTColorSwatchFileReader reader;
    ReadSwatchFile(reader, QStringLiteral(TESSALYNE_ASSET_SOURCE_DIR "/Palette/Default_Palette.aco"));
    OwnedList read;
    read.list = reader.swatches;
    ASSERT_TRUE(reader.loaded);
    ASSERT_GE(read.list.size(), 20);
    EXPECT_EQ(read.list.first()->name, QStringLiteral("White"));
    EXPECT_EQ(read.list.first()->color, QColor(255, 255, 255));
}
