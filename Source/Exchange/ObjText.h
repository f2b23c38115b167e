#pragma once
// The character scanner shared by the OBJ and MTL readers: a whole file held in memory, read
// statement by statement. Numbers are read in the C locale, whatever the user's locale.

#include <QString>

#include <charconv>
#include <cmath>
#include <cstddef>

namespace Tessaly::ObjText {

// Longest name or path taken from a file; longer texts are cut short.
constexpr std::size_t maxTextLength = 1023;

inline bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

inline bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

struct Cursor
{
    const char* at = nullptr;
    const char* end = nullptr;

    bool AtEnd() const { return at >= end; }
    char Peek() const { return at < end ? *at : '\0'; }
    std::size_t Offset(const char* begin) const { return std::size_t(at - begin); }

    void SkipSpace()
    {
        while (at < end && IsSpace(*at))
            ++at;
    }

    // Consumes the next character when it is c.
    bool Take(char c)
    {
        if (at < end && *at == c) {
            ++at;
            return true;
        }
        return false;
    }

    bool TakeWord(const char* word)
    {
        const char* p = at;
        for (; *word; ++word, ++p)
            if (p >= end || *p != *word) {
                at = p;
                return false;
            }
        at = p;
        return true;
    }

    // To the end of the line and past the run of line ends after it.
    void SkipLine()
    {
        while (at < end && !IsLineEnd(*at))
            ++at;
        while (at < end && IsLineEnd(*at))
            ++at;
    }

    // A "%f" read: white space (line ends included) first; false leaves the number unread.
    bool ReadFloat(float& value)
    {
        SkipSpace();
        const char* p = at;
        if (p < end && *p == '+')
            ++p;
        if (p < end && *p == '+')
            return false;
        const auto result = std::from_chars(p, end, value, std::chars_format::general);
        if (result.ec == std::errc::result_out_of_range) {
            // It converted, but no coordinate of ours is that large or that small.
            value = 0.0f;
            at = result.ptr;
            return true;
        }
        if (result.ec != std::errc())
            return false;
        // "inf" and "nan" convert too; they would spoil every box and normal computed later.
        if (!std::isfinite(value))
            value = 0.0f;
        at = result.ptr;
        return true;
    }

    // The rest of the line without blanks around it, then past the line ends.
    QString ReadLineText()
    {
        while (at < end && IsBlank(*at))
            ++at;
        const char* first = at;
        const char* lastNonBlank = at;
        while (at < end && !IsLineEnd(*at)) {
            if (!IsBlank(*at))
                lastNonBlank = at + 1;
            ++at;
        }
        std::size_t length = std::size_t(lastNonBlank - first);
        if (length > maxTextLength)
            length = maxTextLength;
        while (at < end && IsLineEnd(*at))
            ++at;
        return QString::fromLocal8Bit(first, qsizetype(length));
    }
};

} // namespace Tessaly::ObjText
