#include "Geometry/GarmentRecordText.h"

#include <charconv>
#include <cstring>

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

} // namespace Tessaly
