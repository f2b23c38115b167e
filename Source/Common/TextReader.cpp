#include "Common/TextReader.h"

namespace Tessaly {

namespace {

bool isLineEnd(int c)
{
    return c == '\r' || c == '\n';
}

bool isBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// Consumes a run of line ends and leaves the next character to be read.
void skipLineEnds(FILE* file)
{
    int c;
    while ((c = std::fgetc(file)) != EOF && isLineEnd(c)) { }
    if (c != EOF)
        std::ungetc(c, file);
}

// Appends while there is room for the closing NUL.
struct Text
{
    char* buffer;
    size_t size;
    size_t length = 0;
    void append(int c)
    {
        if (length + 1 < size)
            buffer[length++] = char(c);
    }
    void end(size_t at) { buffer[std::min(at, length)] = '\0'; }
};

void splitTrailingNumber(const QString& name, QString& prefix, QString& digits)
{
    qsizetype start = name.size();
    while (start > 0 && name[start - 1] >= QLatin1Char('0') && name[start - 1] <= QLatin1Char('9'))
        --start;
    prefix = name.left(start);
    digits = name.mid(start);
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.isEmpty())
        digits = QStringLiteral("0");
}

} // namespace

void SkipLine(FILE* file)
{
    int c;
    while ((c = std::fgetc(file)) != EOF && !isLineEnd(c)) { }
    if (c != EOF)
        skipLineEnds(file);
}

void ReadTrimmedLine(FILE* file, char* buffer, size_t bufferSize)
{
    if (!buffer || bufferSize == 0)
        return;
    Text text { buffer, bufferSize };
    int c;
    while ((c = std::fgetc(file)) != EOF && isBlank(c)) { }
    size_t lastNonBlankEnd = 0;
    while (c != EOF && !isLineEnd(c)) {
        text.append(c);
        if (!isBlank(c))
            lastNonBlankEnd = text.length;
        c = std::fgetc(file);
    }
    text.end(lastNonBlankEnd);
    if (c != EOF)
        skipLineEnds(file);
}

bool ReadWord(FILE* file, char* buffer, size_t bufferSize)
{
    if (!buffer || bufferSize == 0)
        return true;
    Text text { buffer, bufferSize };
    int c = std::fgetc(file);
    if (c == EOF) {
        text.end(0);
        return true;
    }
    // The first character is the word's whatever it is.
    text.append(c);
    c = std::fgetc(file);
    while (c != EOF) {
        if (isBlank(c)) {
            text.append(c);
            text.end(text.length);
            return false;
        }
        if (isLineEnd(c)) {
            text.end(text.length);
            skipLineEnds(file);
            return true;
        }
        text.append(c);
        c = std::fgetc(file);
    }
    text.end(text.length);
    return true;
}

QString RemoveFileExtension(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? path : path.left(dot);
}

bool NaturalNameLess(const QString& a, const QString& b)
{
    QString prefixA, digitsA, prefixB, digitsB;
    splitTrailingNumber(a, prefixA, digitsA);
    splitTrailingNumber(b, prefixB, digitsB);
    // Collation may tie different texts (a composed and a decomposed accent); the exact order then
    // decides, or sorting would see neither as less and yet not equal.
    const int collated = QString::localeAwareCompare(prefixA, prefixB);
    if (collated != 0)
        return collated < 0;
    if (prefixA != prefixB)
        return prefixA < prefixB;
    // Compared as digit strings, so a run of any length counts as its number.
    if (digitsA.size() != digitsB.size())
        return digitsA.size() < digitsB.size();
    return digitsA < digitsB;
}

} // namespace Tessaly
