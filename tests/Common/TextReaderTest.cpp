#include "Common/TextReader.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>

using namespace Tessaly;

namespace {
FILE* streamOf(const std::string& text)
{
    FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    return file;
}
} // namespace

TEST(TextReader, TrimmedLinesDropOuterBlanksAndEmptyLines)
{
    FILE* file = streamOf("  v 1 2 3  \r\n\r\n\tusemtl a\t\nlast line   ");
    char buffer[1024];
    ReadTrimmedLine(file, buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "v 1 2 3");
    ReadTrimmedLine(file, buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "usemtl a");
    ReadTrimmedLine(file, buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "last line");
    EXPECT_EQ(std::fgetc(file), EOF);
    std::fclose(file);
}

TEST(TextReader, WordsKeepTheirBlankUntilTheLineEnds)
{
    FILE* file = streamOf("1/2/3 4/5/6 7/8/9\nf");
    char buffer[1024];
    EXPECT_FALSE(ReadWord(file, buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "1/2/3 ");
    EXPECT_FALSE(ReadWord(file, buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "4/5/6 ");
    EXPECT_TRUE(ReadWord(file, buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "7/8/9");
    EXPECT_EQ(std::fgetc(file), 'f');
    std::fclose(file);
}

TEST(TextReader, LongLinesAndWordsNeverOverrunTheBuffer)
{
    std::string text(5000, 'x');
    text.append("\nnext\n");
    text.append(3000, 'y');
    text.append(" z");
    FILE* file = streamOf(text);
    char buffer[17];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    ReadTrimmedLine(file, buffer, 16);
    EXPECT_EQ(std::string(buffer), std::string(15, 'x'));
    EXPECT_EQ(buffer[16], '#');
    ReadTrimmedLine(file, buffer, 16);
    EXPECT_STREQ(buffer, "next");
    EXPECT_FALSE(ReadWord(file, buffer, 16));
    EXPECT_EQ(std::string(buffer), std::string(15, 'y'));
    EXPECT_TRUE(ReadWord(file, buffer, 16));
    EXPECT_STREQ(buffer, "z");
    std::fclose(file);
}

TEST(TextReader, SkipLineStopsAtTheNextLineOrTheEnd)
{
    FILE* file = streamOf("first\r\n\nsecond\n");
    SkipLine(file);
    EXPECT_EQ(std::fgetc(file), 's');
    SkipLine(file);
    EXPECT_EQ(std::fgetc(file), EOF);
    EXPECT_TRUE(std::feof(file));
    std::fclose(file);
}

TEST(TextReader, NamesSortByPrefixThenTrailingNumber)
{
    EXPECT_TRUE(NaturalNameLess("Pattern2", "Pattern10"));
    EXPECT_FALSE(NaturalNameLess("Pattern10", "Pattern2"));
    EXPECT_FALSE(NaturalNameLess("Pattern2", "Pattern2"));
    EXPECT_TRUE(NaturalNameLess("Body", "Body1"));
    EXPECT_TRUE(NaturalNameLess("Body99999999999999999999", "Body100000000000000000000"));
    QStringList names { "Sleeve10", "Back", "Sleeve2", "Front1" };
    std::sort(names.begin(), names.end(), NaturalNameLess);
    EXPECT_EQ(names, QStringList({ "Back", "Front1", "Sleeve2", "Sleeve10" }));
}

// Collation ties composed and decomposed accents; sorting still needs a strict weak ordering.
TEST(TextReader, NaturalOrderStaysStrictWhenCollationTies)
{
    const QString composed = QString::fromUtf8("Caf\u00e9");
    const QString decomposed = QString::fromUtf8("Cafe\u0301");
    const QStringList names {
        composed + "2", decomposed + "2", composed + "10", decomposed, composed, "Cafe", "Cafes"
    };
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    bool tied = false;
    QStringList faults;
    // The collator is cached per thread, so a fresh thread sees the locale just set.
    std::thread([&] {
        tied = QString::localeAwareCompare(composed, decomposed) == 0;
        for (const QString& a : names) {
            if (NaturalNameLess(a, a))
                faults << "reflexive " + a;
            for (const QString& b : names) {
                if (NaturalNameLess(a, b) && NaturalNameLess(b, a))
                    faults << "symmetric " + a + " " + b;
                if (a != b && !NaturalNameLess(a, b) && !NaturalNameLess(b, a))
                    faults << "incomparable " + a + " " + b;
                for (const QString& c : names) {
                    if (NaturalNameLess(a, b) && NaturalNameLess(b, c) && !NaturalNameLess(a, c))
                        faults << "intransitive " + a + " " + b + " " + c;
                }
            }
        }
    }).join();
    QLocale::setDefault(previous);
    if (!tied)
        GTEST_SKIP() << "no locale here collates a composed and a decomposed accent equal";
    EXPECT_TRUE(faults.isEmpty()) << faults.join(", ").toStdString();
}

TEST(TextReader, RemoveFileExtensionCutsAtTheLastDot)
{
    EXPECT_EQ(RemoveFileExtension("a/b.sew"), "a/b");
    EXPECT_EQ(RemoveFileExtension("a.d/file"), "a");
    EXPECT_EQ(RemoveFileExtension(".hidden"), "");
    EXPECT_EQ(RemoveFileExtension("plain"), "plain");
}
