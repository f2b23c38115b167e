// The scrambler of history records: reversible, hex digits only, four (or two) per character.

#include "Common/StringScrambler.h"

#include <gtest/gtest.h>

namespace Tessaly {
namespace {

TEST(StringScramblerTest, TextsComeBackUnchangedAndOnlyHexDigitsAreStored)
{
    const QString texts[] = { QString(), QStringLiteral("A"), QStringLiteral("3 test 274 0.0.0.0 "),
                              QString::fromUtf8("Gr\u00fc\u00dfe \u0394\u1234\uffff end"),
                              QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz0123456789abcdef") };
    for (const QString& text : texts) {
        QString scrambled = QStringLiteral("junk");
        EncodeScrambledText(text, scrambled);
        EXPECT_EQ(scrambled.size(), text.size() * 4);
        for (QChar c : scrambled)
            EXPECT_TRUE((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')));
        QString back = QStringLiteral("junk");
        DecodeScrambledText(scrambled, back);
        EXPECT_EQ(back, text);
    }
}

TEST(StringScramblerTest, TheTextCannotBeReadDirectly)
{
    QString scrambled;
    EncodeScrambledText(QStringLiteral("AAAAAAAA"), scrambled);
    EXPECT_NE(scrambled, QStringLiteral("0041").repeated(8));
}

TEST(StringScramblerTest, AnIncompleteTrailingGroupIsIgnored)
{
    QString scrambled;
    EncodeScrambledText(QStringLiteral("xy"), scrambled);
    QString text;
    DecodeScrambledText(scrambled.left(7), text);
    EXPECT_EQ(text.size(), 1);
    DecodeScrambledBytes(QStringLiteral("a"), text);
    EXPECT_TRUE(text.isEmpty());
}

TEST(StringScramblerTest, Md5IsOfTheLatin1Bytes)
{
    EXPECT_EQ(Md5HexOfText(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(Md5HexOfText(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(Md5HexOfText(QString::fromUtf8("\u0394")), Md5HexOfText(QStringLiteral("?")));
}

} // namespace
} // namespace Tessaly
