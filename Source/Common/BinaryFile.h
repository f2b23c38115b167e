#pragma once
// Checked reads and writes of the binary records inside the program's files.
// Every field is stored little-endian, whatever the machine's byte order.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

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

// A count of records of at least minimum bytes each must fit in the bytes left; an unknown
// amount left (negative) fits nothing, so a wild count never reaches an allocation.
inline bool CountFitsIn(std::uint64_t count, std::uint64_t minimum, long long left)
{
    return left >= 0 && count <= std::uint64_t(left) / std::max<std::uint64_t>(minimum, 1);
}

// Every count read from a file is bounded by this before anything is allocated.
inline bool CountFits(FILE* file, std::uint64_t count, std::uint64_t minimum)
{
    return CountFitsIn(count, minimum, BytesLeft(file));
}

// The unsigned integer with the bytes of a stored field.
template<size_t Size> struct StoredBits;
template<> struct StoredBits<1>
{
    using Type = std::uint8_t;
};
template<> struct StoredBits<2>
{
    using Type = std::uint16_t;
};
template<> struct StoredBits<4>
{
    using Type = std::uint32_t;
};
template<> struct StoredBits<8>
{
    using Type = std::uint64_t;
};

// Fields stored as their bytes are numbers and enumerations; a flag has its own helpers.
template<typename T>
inline constexpr bool kIsStoredField = !std::is_same_v<T, bool> && (std::is_arithmetic_v<T> || std::is_enum_v<T>);

// One field from its little-endian bytes in a buffer, and back.
template<typename T> T LoadLittleEndian(const unsigned char* bytes)
{
    static_assert(kIsStoredField<T>, "only numbers are stored as bytes");
    using Bits = typename StoredBits<sizeof(T)>::Type;
    Bits bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        bits = Bits(bits | Bits(Bits(bytes[i]) << (8 * i)));
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

template<typename T> void StoreLittleEndian(unsigned char* bytes, T value)
{
    static_assert(kIsStoredField<T>, "only numbers are stored as bytes");
    using Bits = typename StoredBits<sizeof(T)>::Type;
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
}

// One field read from or written to the file in its little-endian form.
template<typename T> bool ReadValue(FILE* file, T& value)
{
    unsigned char bytes[sizeof(T)];
    if (!ReadExactly(file, bytes, sizeof bytes))
        return false;
    value = LoadLittleEndian<T>(bytes);
    return true;
}

template<typename T> bool WriteValue(FILE* file, const T& value)
{
    unsigned char bytes[sizeof(T)];
    StoreLittleEndian(bytes, value);
    return WriteExactly(file, bytes, sizeof bytes);
}

// A run of fields of one type, such as a colour or a matrix; nothing is stored on a failed read.
template<typename T, size_t N> bool ReadValues(FILE* file, T (&values)[N])
{
    T read[N];
    for (T& value : read)
        if (!ReadValue(file, value))
            return false;
    std::copy(read, read + N, values);
    return true;
}

template<typename T, size_t N> bool WriteValues(FILE* file, const T (&values)[N])
{
    for (const T& value : values)
        if (!WriteValue(file, value))
            return false;
    return true;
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

// Named forms of the 32-bit fields.
inline bool ReadU32(FILE* file, std::uint32_t& value)
{
    return ReadValue(file, value);
}

inline bool ReadI32(FILE* file, std::int32_t& value)
{
    return ReadValue(file, value);
}

inline bool ReadF32(FILE* file, float& value)
{
    return ReadValue(file, value);
}

inline bool WriteU32(FILE* file, std::uint32_t value)
{
    return WriteValue(file, value);
}

inline bool WriteI32(FILE* file, std::int32_t value)
{
    return WriteValue(file, value);
}

inline bool WriteF32(FILE* file, float value)
{
    return WriteValue(file, value);
}

} // namespace Tessaly
