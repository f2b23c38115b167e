#include "Common/StringScrambler.h"

#include <QCryptographicHash>

#include <array>
#include <utility>

namespace Tessaly {

namespace {

// Stored records can be read only with the tables that wrote them: never change them.
constexpr std::array<int, 20> kKeys = { 7, 13, 3, 29, 11, 5, 23, 17, 2, 31, 19, 37, 41, 43, 9, 47, 53, 15, 59, 61 };
// Eight pairs of digits that replace each other.
constexpr char kDigitPairs[8][2] = { { '0', 'b' }, { '1', '7' }, { '2', 'e' }, { '3', 'a' },
                                     { '4', 'd' }, { '5', 'f' }, { '6', 'c' }, { '8', '9' } };

QChar substitute(QChar c)
{
    for (const auto& pair : kDigitPairs) {
        if (c == QLatin1Char(pair[0]))
            return QLatin1Char(pair[1]);
        if (c == QLatin1Char(pair[1]))
            return QLatin1Char(pair[0]);
    }
    return c;
}

void substituteAll(QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = substitute(text[i]);
}

void permute(QString& text)
{
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i)
        std::swap(text[i], text[(i + kKeys[size_t(i % 20)]) % length]);
}

void unpermute(QString& text)
{
    const qsizetype length = text.size();
    for (qsizetype i = length - 1; i >= 0; --i)
        std::swap(text[i], text[(i + kKeys[size_t(i % 20)]) % length]);
}

// Characters are not validated: what lies outside the digits gives whatever value it gives.
int digitValue(QChar c)
{
    const int code = c.unicode();
    return code < 'a' ? code - '0' : code - 'a' + 10;
}

// The digits back in their stored order and substitution undone.
QString unscramble(const QString& scrambled)
{
    QString text = scrambled;
    unpermute(text);
    substituteAll(text);
    return text;
}

} // namespace

void EncodeScrambledText(const QString& text, QString& scrambled)
{
    scrambled.clear();
    scrambled.reserve(text.size() * 4);
    for (QChar unit : text)
        scrambled += QStringLiteral("%1").arg(unit.unicode(), 4, 16, QLatin1Char('0'));
    substituteAll(scrambled);
    permute(scrambled);
}

void DecodeScrambledText(const QString& scrambled, QString& text)
{
    const QString digits = unscramble(scrambled);
    text.clear();
    for (qsizetype i = 0; i + 4 <= digits.size(); i += 4) {
        const int value = digitValue(digits[i]) * 4096 + digitValue(digits[i + 1]) * 256
            + digitValue(digits[i + 2]) * 16 + digitValue(digits[i + 3]);
        text += QChar(char16_t(value));
    }
}

void DecodeScrambledBytes(const QString& scrambled, QString& text)
{
    const QString digits = unscramble(scrambled);
    text.clear();
    for (qsizetype i = 0; i + 2 <= digits.size(); i += 2) {
        const int value = (digitValue(digits[i]) * 16 + digitValue(digits[i + 1])) & 0xFF;
        text += QChar(char16_t(value));
    }
}

QString Md5HexOfText(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Md5).toHex());
}

} // namespace Tessaly
