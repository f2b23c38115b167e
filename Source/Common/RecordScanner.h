#pragma once
// Reading the small text records of meta and map files ("Label: value|^^|") the way the C scanf
// patterns they were written for read them, but with numbers independent of the user's locale and
// every read bounded by the text.

#include <QByteArray>
#include <QString>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace Tessaly {

class RecordScanner
{
public:
    explicit RecordScanner(QByteArray bytes)
        : text(std::move(bytes))
    {
    }

    // A blank in the literal matches any run of white space, also none; the rest must match.
    bool Literal(const char* literal)
    {
        for (const char* c = literal; *c; ++c) {
            if (*c == ' ') {
                SkipSpace();
                continue;
            }
            if (pos >= text.size() || text[pos] != *c)
                return false;
            ++pos;
        }
        return true;
    }
    bool Int(int32_t& value) { return Number(value); }
    bool Real(float& value) { return Number(value); }
    // The text up to the next "|" or "^" (it may be empty), at most limit bytes.
    bool Field(QString& value, qsizetype limit = 2047)
    {
        const qsizetype start = pos;
        while (pos < text.size() && text[pos] != '|' && text[pos] != '^')
            ++pos;
        if (pos - start > limit)
            return false;
        value = QString::fromLocal8Bit(text.mid(start, pos - start));
        return true;
    }
    // A run of characters other than white space, after white space.
    bool Word(QString& value, qsizetype limit = 2047)
    {
        SkipSpace();
        const qsizetype start = pos;
        while (pos < text.size() && !std::isspace(static_cast<unsigned char>(text[pos])))
            ++pos;
        if (pos == start || pos - start > limit)
            return false;
        value = QString::fromLocal8Bit(text.mid(start, pos - start));
        return true;
    }
    void SkipSpace()
    {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
            ++pos;
    }
    bool AtEnd()
    {
        SkipSpace();
        return pos >= text.size();
    }

    QByteArray text;
    qsizetype pos = 0;

private:
    template<typename T> bool Number(T& value)
    {
        SkipSpace();
        const char* begin = text.constData() + pos;
        const char* end = text.constData() + text.size();
        if (begin < end && *begin == '+')
            ++begin;
        T read {};
        const auto result = std::from_chars(begin, end, read);
        if (result.ec != std::errc())
            return false;
        value = read;
        pos = result.ptr - text.constData();
        return true;
    }
};

} // namespace Tessaly
