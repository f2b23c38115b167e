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
