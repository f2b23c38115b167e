#pragma once
// Checked reads and writes of the binary records inside the program's files.

#include <cstddef>
#include <cstdio>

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

} // namespace Tessaly
