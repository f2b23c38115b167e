#pragma once
// A scratch FILE* holding given bytes, rewound, closed on destruction.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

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
