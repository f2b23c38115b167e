#pragma once
// Checked reads and writes of the binary records inside the program's files.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Tessaly {

// All size bytes or false; nothing to read is a success.
inline bool ReadExactly(FILE* file, void* data, size_t size)
{
    return size == 0 || std::fread(data, 1, size, file) == size;
}

inline bool WriteExactly(FILE* file, const void* data, size_t size)
{
    return size == 0 || std::fwrite(data, 1, size, file) == size;
}

// Bytes between the read position and the end of the file, or -1 when the file cannot tell.
// Every count read from a file is bounded by this before anything is allocated.
inline long long BytesLeft(FILE* file)
{
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long end = std::ftell(file);
    if (std::fseek(file, here, SEEK_SET) != 0 || end < here)
        return -1;
    return static_cast<long long>(end - here);
}

// One value in its in-memory (little-endian) form.
template<typename T> bool WriteValue(FILE* file, const T& value)
{
    return WriteExactly(file, &value, sizeof value);
}

template<typename T> bool ReadValue(FILE* file, T& value)
{
    return ReadExactly(file, &value, sizeof value);
}

// A flag is one byte, 1 or 0; any non-zero byte reads as set.
inline bool WriteFlag(FILE* file, bool value)
{
    const std::uint8_t byte = value ? 1 : 0;
    return WriteValue(file, byte);
}

inline bool ReadFlag(FILE* file, bool& value)
{
    std::uint8_t byte = 0;
    if (!ReadValue(file, byte))
        return false;
    value = byte != 0;
    return true;
}

// A count of records of at least minimum bytes each must fit in what is left of the file.
inline bool CountFits(FILE* file, std::uint64_t count, std::uint64_t minimum)
{
    const long long left = BytesLeft(file);
    return left < 0 || count * minimum <= std::uint64_t(left);
}

// Explicit little-endian 32-bit fields, whatever the machine's byte order.
inline bool ReadU32(FILE* file, std::uint32_t& value)
{
    unsigned char b[4];
    if (!ReadExactly(file, b, sizeof b))
        return false;
    value = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    return true;
}

inline bool ReadI32(FILE* file, std::int32_t& value)
{
    std::uint32_t bits = 0;
    if (!ReadU32(file, bits))
        return false;
    value = static_cast<std::int32_t>(bits);
    return true;
}

inline bool ReadF32(FILE* file, float& value)
{
    std::uint32_t bits = 0;
    if (!ReadU32(file, bits))
        return false;
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

inline bool WriteU32(FILE* file, std::uint32_t value)
{
    const unsigned char b[4] = { static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                 static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24) };
    return WriteExactly(file, b, sizeof b);
}

inline bool WriteI32(FILE* file, std::int32_t value)
{
    return WriteU32(file, static_cast<std::uint32_t>(value));
}

inline bool WriteF32(FILE* file, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return WriteU32(file, bits);
}

} // namespace Tessaly
