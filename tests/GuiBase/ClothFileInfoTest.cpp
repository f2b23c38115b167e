// History records read back in every stored form; a wrong check text or a short record is refused.

#include "GuiBase/ClothFileInfo.h"

#include "Common/LengthPrefixedString.h"
#include "Common/StringScrambler.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

#include <gtest/gtest.h>

namespace Tessaly {
namespace {

// The older two-digit form of a Latin-1 text: two bytes packed into each code unit give the
// wide encoder's digits in the same order the byte decoder reads them.
QString scrambleBytes(const QString& text)
{
    QString packed;
    QString padded = text;
    if (padded.size() % 2)
        padded += QLatin1Char(' ');
    for (qsizetype i = 0; i < padded.size(); i += 2)
        packed += QChar(char16_t((padded[i].unicode() << 8) | padded[i + 1].unicode()));
    QString scrambled;
    EncodeScrambledText(packed, scrambled);
    return scrambled;
}

class ClothFileInfoReadTest : public ::testing::Test
{
protected:
    FILE* open(const std::function<void(FILE*)>& write)
    {
        const QString path = dir.filePath(QStringLiteral("record"));
        FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
        write(out);
        std::fclose(out);
        FILE* in = std::fopen(QFile::encodeName(path).constData(), "rb");
        files.push_back(in);
        return in;
    }
    FILE* openWide(const QString& plain)
    {
        return open([&](FILE* f) {
            QString scrambled;
            EncodeScrambledText(plain, scrambled);
            WriteLengthPrefixedString(f, scrambled);
        });
    }
    void TearDown() override
    {
        for (FILE* f : files)
            std::fclose(f);
    }
    QTemporaryDir dir;
    std::vector<FILE*> files;
};

TEST_F(ClothFileInfoReadTest, AWrittenRecordReadsBackWithItsValues)
{
    ClothFileInfo record;
    record.patternCount = 7;
    record.fileVersion = 274;
    record.programVersion = QStringLiteral("1.2.3.4");
    FILE* in = open([&](FILE* f) { record.Write(f); });
    ClothFileInfo back;
    ASSERT_TRUE(back.Read(in, 274));
    EXPECT_EQ(back.author, QStringLiteral("test"));
    EXPECT_EQ(back.patternCount, 7);
    EXPECT_EQ(back.fileVersion, 274);
    EXPECT_EQ(back.programVersion, QStringLiteral("1.2.3.4"));
}

TEST_F(ClothFileInfoReadTest, EachOlderFormIsAcceptedOnlyWithItsCheckText)
{
    struct Case
    {
        unsigned version;
        QString plain;
        int count;
        QString author;
        QString program;
    };
    const QString five = QStringLiteral("4 ann 120 33 ");
    const QString four = QStringLiteral("4  120 33 ");
    const QString three = QStringLiteral("9 bob ");
    const Case cases[] = {
        { 120, five + Md5HexOfText(five), 4, QStringLiteral("ann"), QStringLiteral("33") },
        { 120, QStringLiteral("4 120 33 ") + Md5HexOfText(four), 4, QStringLiteral("test"), QStringLiteral("33") },
        { 57, three + Md5HexOfText(three), 9, QStringLiteral("bob"), QStringLiteral("0.0.0.0") },
    };
    for (const Case& c : cases) {
        ClothFileInfo record;
        EXPECT_TRUE(record.Read(openWide(c.plain), c.version)) << c.version;
        EXPECT_EQ(record.patternCount, c.count);
        EXPECT_EQ(record.author, c.author);
        EXPECT_EQ(record.programVersion, c.program);
        ClothFileInfo bad;
        QString tampered = c.plain;
        tampered[0] = QLatin1Char('8');
        EXPECT_FALSE(bad.Read(openWide(tampered), c.version)) << c.version;
    }
}

TEST_F(ClothFileInfoReadTest, TheOldestFormsReadByteScrambledTexts)
{
    const QString eight = QStringLiteral("1 2 5 w x y z ");
    const QString stored = scrambleBytes(eight + Md5HexOfText(eight));
    ClothFileInfo record;
    ASSERT_TRUE(record.Read(open([&](FILE* f) { WriteLengthPrefixedString(f, stored); }), 54));
    EXPECT_EQ(record.legacyValueA, 1);
    EXPECT_EQ(record.legacyValueB, 2);
    EXPECT_EQ(record.patternCount, 5);
    // Text-era files keep the record as one word.
    ClothFileInfo word;
    ASSERT_TRUE(word.Read(open([&](FILE* f) { std::fprintf(f, " %s\n", stored.toLatin1().constData()); }), 45));
    EXPECT_EQ(word.patternCount, 5);
}

TEST_F(ClothFileInfoReadTest, Version55ReadsTheRecordAndKeepsDefaults)
{
    FILE* in = open([&](FILE* f) {
        WriteLengthPrefixedString(f, QStringLiteral("whatever"));
        std::fputc('Z', f);
    });
    ClothFileInfo record;
    ASSERT_TRUE(record.Read(in, 55));
    EXPECT_EQ(record.author, QStringLiteral("test"));
    EXPECT_EQ(std::fgetc(in), 'Z') << "the stream continues after the record";
}

TEST_F(ClothFileInfoReadTest, ShortOrOverlongRecordsFail)
{
    ClothFileInfo record;
    EXPECT_FALSE(record.Read(open([](FILE* f) { std::fputc(9, f); }), 274));
    EXPECT_FALSE(record.Read(openWide(QStringLiteral("1 a 2")), 274));
    EXPECT_FALSE(record.Read(open([](FILE* f) { std::fputs(std::string(5000, 'a').c_str(), f); }), 45));
}

} // namespace
} // namespace Tessaly
