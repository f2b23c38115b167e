#include "Exchange/FbxRecords.h"

#include <QtEndian>

#include <cstring>

namespace Tessaly {

namespace {

constexpr uint32_t fbxVersion = 7400;
constexpr int nullRecordLength = 13;

template<typename T>
void putLittle(QByteArray& out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

void putDouble(QByteArray& out, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    putLittle<uint64_t>(out, bits);
}

void putPatched(QByteArray& out, qsizetype at, uint32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    std::memcpy(out.data() + at, bytes, 4);
}

void writeRecord(QByteArray& out, const FbxRecord& record)
{
    const qsizetype start = out.size();
    putLittle<uint32_t>(out, 0); // end offset, patched below
    putLittle<uint32_t>(out, uint32_t(record.properties.size()));
    qsizetype propertyBytes = 0;
    for (const QByteArray& property : record.properties)
        propertyBytes += property.size();
    putLittle<uint32_t>(out, uint32_t(propertyBytes));
    out.append(char(uint8_t(record.name.size())));
    out += record.name;
    for (const QByteArray& property : record.properties)
        out += property;
    if (!record.children.empty()) {
        for (const FbxRecord& child : record.children)
            writeRecord(out, child);
        out.append(QByteArray(nullRecordLength, '\0'));
    }
    putPatched(out, start, uint32_t(out.size()));
}

} // namespace

FbxRecord& FbxRecord::Int(int32_t value)
{
    QByteArray p("I");
    putLittle<int32_t>(p, value);
    properties.push_back(p);
    return *this;
}

FbxRecord& FbxRecord::Long(int64_t value)
{
    QByteArray p("L");
    putLittle<int64_t>(p, value);
    properties.push_back(p);
    return *this;
}

FbxRecord& FbxRecord::Double(double value)
{
    QByteArray p("D");
    putDouble(p, value);
    properties.push_back(p);
    return *this;
}

FbxRecord& FbxRecord::Bool(bool value)
{
    QByteArray p("C");
    p.append(value ? char(1) : char(0));
    properties.push_back(p);
    return *this;
}

FbxRecord& FbxRecord::String(const QByteArray& value)
{
    QByteArray p("S");
    putLittle<uint32_t>(p, uint32_t(value.size()));
    p += value;
    properties.push_back(p);
    return *this;
}

FbxRecord& FbxRecord::Doubles(const std::vector<double>& values)
{
    QByteArray p("d");
    putLittle<uint32_t>(p, uint32_t(values.size()));
    putLittle<uint32_t>(p, 0); // not compressed
    putLittle<uint32_t>(p, uint32_t(values.size() * 8));
    for (const double value : values)
        putDouble(p, value);
    properties.push_back(p);
    return *this;
}

FbxRecord& FbxRecord::Ints(const std::vector<int32_t>& values)
{
    QByteArray p("i");
    putLittle<uint32_t>(p, uint32_t(values.size()));
    putLittle<uint32_t>(p, 0);
    putLittle<uint32_t>(p, uint32_t(values.size() * 4));
    for (const int32_t value : values)
        putLittle<int32_t>(p, value);
    properties.push_back(p);
    return *this;
}

FbxRecord& FbxRecord::Property(const QByteArray& key, const QByteArray& type, const QByteArray& label,
                               const QByteArray& flags)
{
    return Child("P").String(key).String(type).String(label).String(flags);
}

QByteArray FbxBinaryFile(const std::vector<FbxRecord>& top)
{
    QByteArray out("Kaydara FBX Binary  ", 20);
    out.append('\0');
    out.append(char(0x1a));
    out.append('\0');
    putLittle<uint32_t>(out, fbxVersion);
    for (const FbxRecord& record : top)
        writeRecord(out, record);
    out.append(QByteArray(nullRecordLength, '\0'));
    // The footer: a 16-byte id, padding to 16 bytes, the version and a fixed closing block.
    static const char footerId[16] = { char(0xfa), char(0xbc), char(0xab), char(0x09), char(0xd0), char(0xc8),
                                       char(0xd4), char(0x66), char(0xb1), char(0x76), char(0xfb), char(0x83),
                                       char(0x1c), char(0xf7), char(0x26), char(0x7e) };
    out.append(footerId, 16);
    out.append(QByteArray(4, '\0'));
    const qsizetype pad = (16 - (out.size() % 16)) % 16;
    out.append(QByteArray(pad, '\0'));
    putLittle<uint32_t>(out, fbxVersion);
    out.append(QByteArray(120, '\0'));
    static const char closing[16] = { char(0xf8), char(0x5a), char(0x8c), char(0x6a), char(0xde), char(0xf5),
                                      char(0xd9), char(0x7e), char(0xec), char(0xe9), char(0x0c), char(0xe3),
                                      char(0x75), char(0x8f), char(0x29), char(0x0b) };
    out.append(closing, 16);
    return out;
}

QByteArray FbxObjectName(const QByteArray& name, const QByteArray& objectClass)
{
    QByteArray out = name;
    out.append('\0');
    out.append(char(1));
    out += objectClass;
    return out;
}

} // namespace Tessaly
