#include "Geometry/GarmentRecordText.h"

#include <charconv>
#include <cstring>
#include <string>
#include <type_traits>

namespace Tessaly {

namespace {

bool IsSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

template<typename T> bool ParseWhole(const std::string& text, T& value)
{
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    if (begin == end)
        return false;
    T parsed {};
    const auto [stop, error] = std::from_chars(begin, end, parsed);
    if (error != std::errc() || stop != end)
        return false;
    value = parsed;
    return true;
}

} // namespace

bool ReadTextWord(FILE* file, std::string& word)
{
    word.clear();
    int c = std::fgetc(file);
    while (c != EOF && IsSpace(c))
        c = std::fgetc(file);
    while (c != EOF && !IsSpace(c)) {
        if (word.size() >= 64)
            return false;
        word.push_back(char(c));
        c = std::fgetc(file);
    }
    if (c != EOF)
        std::ungetc(c, file);
    return !word.empty();
}

bool ReadTextInt(FILE* file, int32_t& value)
{
    std::string word;
    return ReadTextWord(file, word) && ParseWhole(word, value);
}

bool ReadTextFloat(FILE* file, float& value)
{
    std::string word;
    return ReadTextWord(file, word) && ParseWhole(word, value);
}

namespace {

// "Label: value" or "Label:value".
template<typename T, typename ReadNext>
bool ReadLabelledValue(FILE* file, const char* label, T& value, ReadNext readNext)
{
    std::string word;
    if (!ReadTextWord(file, word))
        return false;
    const size_t length = std::strlen(label);
    if (word.compare(0, length, label) != 0)
        return false;
    if (word.size() == length)
        return readNext(file, value);
    return ParseWhole(word.substr(length), value);
}

} // namespace

bool ReadTextLabelledInt(FILE* file, const char* label, int32_t& value)
{
    return ReadLabelledValue(file, label, value, ReadTextInt);
}

bool ReadTextLabelledFloat(FILE* file, const char* label, float& value)
{
    return ReadLabelledValue(file, label, value, ReadTextFloat);
}

namespace {

// As scanf reads a number: blanks skipped, then the longest run of characters a number can hold;
// whatever follows (a separator such as "|^^|") stays in the file.
template<typename T> bool ReadScanned(FILE* file, T& value)
{
    int c = std::fgetc(file);
    while (c != EOF && IsSpace(c))
        c = std::fgetc(file);
    std::string text;
    while (c != EOF && text.size() < 64
           && ((c >= '0' && c <= '9') || c == '-' || c == '+'
               || (std::is_floating_point_v<T> && (c == '.' || c == 'e' || c == 'E')))) {
        text.push_back(char(c));
        c = std::fgetc(file);
    }
    if (c != EOF)
        std::ungetc(c, file);
    return ParseWhole(text, value);
}

} // namespace

bool ReadScannedInt(FILE* file, int32_t& value)
{
    return ReadScanned(file, value);
}

bool ReadScannedFloat(FILE* file, float& value)
{
    return ReadScanned(file, value);
}

bool ReadSeparator(FILE* file, const char* separator)
{
    int c = std::fgetc(file);
    while (c != EOF && IsSpace(c))
        c = std::fgetc(file);
    for (const char* p = separator; *p; ++p) {
        if (c != static_cast<unsigned char>(*p))
            return false;
        c = std::fgetc(file);
    }
    if (c != EOF)
        std::ungetc(c, file);
    return true;
}

} // namespace Tessaly
