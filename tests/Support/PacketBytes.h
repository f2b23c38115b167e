#pragma once
// Command packets as a peer sends them: little-endian words, texts as count and bytes, and a
// packet as its id, its whole length and its payload.

#include <QByteArray>

#include <cstdint>
#include <cstring>

namespace Tessaly::Test {

inline QByteArray Int(int32_t value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((uint32_t(value) >> (8 * i)) & 0xff);
    return bytes;
}

inline QByteArray Float(float value)
{
    int32_t word = 0;
    std::memcpy(&word, &value, 4);
    return Int(word);
}

inline QByteArray Text(const QByteArray& text)
{
    return Int(int32_t(text.size())) + text;
}

inline QByteArray Packet(int32_t id, const QByteArray& payload = QByteArray())
{
    return Int(id) + Int(int32_t(8 + payload.size())) + payload;
}

} // namespace Tessaly::Test
