#include "PatternEditor/PatternDynamicsProperties.h"

#include "Common/BinaryFile.h"

#include <cstring>

namespace Tessaly {

namespace {

constexpr int kFirstCurrentFormVersion = 200;
constexpr int kFirstPressureVersion = 207;
constexpr int kFirstLayerVersion = 246;
constexpr int kLastThickerCollisionVersion = 265;

void PutU32(unsigned char* out, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        out[k] = static_cast<unsigned char>(v >> (8 * k));
}

void PutF32(unsigned char* out, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    PutU32(out, bits);
}

uint32_t GetU32(const unsigned char* in)
{
    return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

float GetF32(const unsigned char* in)
{
    const uint32_t bits = GetU32(in);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

} // namespace

bool PatternDynamicsProperties::Write(FILE* file) const
{
    unsigned char bytes[22];
    PutF32(bytes, shrinkageWeft);
    PutF32(bytes + 4, shrinkageWarp);
    PutU32(bytes + 8, static_cast<uint32_t>(layer));
    bytes[12] = active ? 1 : 0;
    PutF32(bytes + 13, additionalCollisionThickness);
    bytes[17] = frozen ? 1 : 0;
    PutF32(bytes + 18, pressure);
    return file && WriteExactly(file, bytes, sizeof bytes);
}

bool PatternDynamicsProperties::Read(FILE* file, int version, Fabric* /*fabric*/)
{
    if (!file || version < kFirstCurrentFormVersion)
        return false;
    unsigned char bytes[22] = {};
    const size_t size = version >= kFirstPressureVersion ? 22 : 18;
    if (!ReadExactly(file, bytes, size))
        return false;
    shrinkageWeft = GetF32(bytes);
    shrinkageWarp = GetF32(bytes + 4);
    layer = static_cast<int32_t>(GetU32(bytes + 8));
    active = bytes[12] != 0;
    additionalCollisionThickness = GetF32(bytes + 13);
    frozen = bytes[17] != 0;
    if (size == 22)
        pressure = GetF32(bytes + 18);
    if (version < kFirstLayerVersion)
        layer = 0;
    if (version <= kLastThickerCollisionVersion)
        additionalCollisionThickness -= 0.5f;
    return true;
}

} // namespace Tessaly
