#include "Geometry/DeforTessalSpring.h"

#include "Common/BinaryFile.h"
#include "Common/GarmentFileVersion.h"
#include "Geometry/GarmentRecordText.h"

namespace Tessaly {

namespace {

// Versions at which the spring record changed.
constexpr int kSpareByteVersion = 75;
constexpr int kSecondFlagVersion = 241;
constexpr int kTextLimitVersion = 35;
constexpr int kThreeIntTextVersion = 20;
constexpr int kMillimetreRestVersion = 14;

} // namespace

bool DeforTessalSpring::ReadFromFile(FILE* file, int version)
{
    if (!file)
        return false;
    if (version >= kFirstBinaryVersion) {
        const size_t size = version >= kSecondFlagVersion ? 35 : version >= kSpareByteVersion ? 34 : 33;
        unsigned char record[35];
        if (!ReadExactly(file, record, size))
            return false;
        type = LoadLittleEndian<int32_t>(record);
        vertexA = LoadLittleEndian<int32_t>(record + 4);
        vertexB = LoadLittleEndian<int32_t>(record + 8);
        stiffness = LoadLittleEndian<float>(record + 12);
        damping = LoadLittleEndian<float>(record + 16);
        restLength = LoadLittleEndian<float>(record + 20);
        useScaledRest = record[24] != 0;
        springLimit = LoadLittleEndian<float>(record + 25);
        restScale = LoadLittleEndian<float>(record + 29);
        // record[33] is a spare byte.
        if (version >= kSecondFlagVersion)
            useScaledRest2 = record[34] != 0;
        return true;
    }

    int32_t newType = 0, a = 0, b = 0;
    float newStiffness = 0.f, newDamping = 0.f, rest = 0.f;
    if (!ReadTextInt(file, newType) || !ReadTextInt(file, a) || !ReadTextInt(file, b)
        || !ReadTextFloat(file, newStiffness) || !ReadTextFloat(file, newDamping) || !ReadTextFloat(file, rest))
        return false;
    type = newType;
    vertexA = a;
    vertexB = b;
    stiffness = newStiffness;
    damping = newDamping;
    restLength = rest;
    if (version >= kThreeIntTextVersion) {
        if (version >= kTextLimitVersion) {
            int32_t flag = 0;
            float limit = 0.f, scale = 0.f;
            if (!ReadTextInt(file, flag) || !ReadTextFloat(file, limit) || !ReadTextFloat(file, scale))
                return false;
            useScaledRest = flag != 0;
            springLimit = limit;
            restScale = scale;
        }
        return true;
    }
    int32_t unused = 0;
    for (int i = 0; i < 3; ++i)
        if (!ReadTextInt(file, unused))
            return false;
    // The oldest files stored this kind's rest length a thousand times smaller.
    if (version <= kMillimetreRestVersion && type == 2)
        restLength *= 1000.f;
    return true;
}

} // namespace Tessaly
