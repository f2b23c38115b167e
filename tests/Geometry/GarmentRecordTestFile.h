#pragma once
// Scratch FILE* streams holding given bytes, closed on destruction.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace Tessaly::Test {

class RecordFile
{
public:
    explicit RecordFile(const std::string& bytes)
        : file(std::tmpfile())
    {
        if (file) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::rewind(file);
        }
    }
    ~RecordFile()
    {
        if (file)
            std::fclose(file);
    }
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    long Position() const { return std::ftell(file); }
    // Everything from the start up to the current position, e.g. what a writer put there.
    std::string Written() const
    {
        const long size = std::ftell(file);
        if (size < 0)
            return {};
        std::string bytes(size_t(size), '\0');
        std::rewind(file);
        if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
            return {};
        return bytes;
    }

    FILE* file;
};

// The bytes behind a pipe: a stream that cannot tell how much is left. Small records only (one pipe buffer).
class UnsizedRecordFile
{
public:
    explicit UnsizedRecordFile(const std::string& bytes)
    {
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        const bool written = ::write(ends[1], bytes.data(), bytes.size()) == ssize_t(bytes.size());
        ::close(ends[1]);
        file = written ? ::fdopen(ends[0], "rb") : nullptr;
        if (!file)
            ::close(ends[0]);
    }
    ~UnsizedRecordFile()
    {
        if (file)
            std::fclose(file);
    }
    UnsizedRecordFile(const UnsizedRecordFile&) = delete;
    UnsizedRecordFile& operator=(const UnsizedRecordFile&) = delete;

    FILE* file = nullptr;
};

inline void AppendU32(std::string& bytes, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        bytes.push_back(char((v >> (8 * k)) & 0xFF));
}

inline void AppendF32(std::string& bytes, float f)
{
    uint32_t v;
    static_assert(sizeof v == sizeof f);
    std::memcpy(&v, &f, sizeof v);
    AppendU32(bytes, v);
}

} // namespace Tessaly::Test
