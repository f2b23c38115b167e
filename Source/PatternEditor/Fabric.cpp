#include "PatternEditor/Fabric.h"

#include "Common/BinaryFile.h"
#include "Common/KTMessage.h"
#include "Common/LengthPrefixedString.h"

namespace Tessaly {

int FabricLibrary::IndexOfFabric(Fabric* fabric) const
{
    const uint32_t index = IndexOf(fabric);
    if (index == npos) {
        ktAssert(false, "..\\Source\\PatternEditor\\FabricLibrary", 45);
        return -1;
    }
    return int(index);
}

namespace {

template<typename T> bool Put(FILE* file, const T& value)
{
    return WriteExactly(file, &value, sizeof value);
}

template<typename T> bool Get(FILE* file, T& value)
{
    return ReadExactly(file, &value, sizeof value);
}

} // namespace

bool Fabric::WritePhysicalRecord(FILE* file, const PhysicalProperty& p, const QString& name)
{
    const int32_t version = 6;
    return Put(file, version) && WriteLengthPrefixedString(file, name) && Put(file, p.density)
        && Put(file, p.stretchWeft) && Put(file, p.stretchWarp) && Put(file, p.shear) && Put(file, p.bendingWeft)
        && Put(file, p.internalDamping) && Put(file, p.bucklingRatioWeft) && Put(file, p.bucklingRatioWarp)
        && Put(file, p.friction) && Put(file, p.bucklingStiffnessWeft) && Put(file, p.bucklingStiffnessWarp)
        && Put(file, p.bendingWarp);
}

// Binary bodies only (version 4 and later); the text bodies of older records are refused.
bool Fabric::ReadPhysicalRecord(FILE* file, PhysicalProperty& physical, QString& name)
{
    int32_t version = 0;
    PhysicalProperty p = physical;
    QString readName;
    if (!Get(file, version) || version < 4 || !ReadLengthPrefixedString(file, readName))
        return false;
    if (!Get(file, p.density) || !Get(file, p.stretchWeft) || !Get(file, p.stretchWarp) || !Get(file, p.shear)
        || !Get(file, p.bendingWeft) || !Get(file, p.internalDamping))
        return false;
    if (version >= 6) {
        if (!Get(file, p.bucklingRatioWeft) || !Get(file, p.bucklingRatioWarp))
            return false;
    } else {
        if (!Get(file, p.bucklingRatioWeft))
            return false;
        p.bucklingRatioWarp = p.bucklingRatioWeft;
    }
    if (!Get(file, p.friction))
        return false;
    if (version >= 6) {
        if (!Get(file, p.bucklingStiffnessWeft) || !Get(file, p.bucklingStiffnessWarp))
            return false;
    } else {
        if (!Get(file, p.bucklingStiffnessWeft))
            return false;
        p.bucklingStiffnessWarp = p.bucklingStiffnessWeft;
    }
    if (!Get(file, p.bendingWarp))
        return false;
    if (version == 4 && !Get(file, p.retiredValue))
        return false;
    physical = p;
    name = readName;
    return true;
}

bool Fabric::WriteToStream(FILE* file) const
{
    const uint8_t back = separateBack ? 1 : 0;
    const uint8_t side = separateSide ? 1 : 0;
    const int32_t currentColorway = 0;
    const int32_t colorwayCount = 0;
    return WriteLengthPrefixedString(file, name) && Put(file, back) && Put(file, side) && Put(file, currentColorway)
        && Put(file, colorwayCount) && WritePhysicalRecord(file, physical, physicalName);
}

bool Fabric::ReadFromStream(FILE* file, const QString& /*folder*/, unsigned version)
{
    QString readName = name;
    bool back = false;
    bool side = false;
    if (version >= 202) {
        if (!ReadLengthPrefixedString(file, readName))
            return false;
        uint8_t first = 0;
        uint8_t second = 0;
        if (!Get(file, first))
            return false;
        if (version >= 217 && version <= 219)
            back = side = first != 0;
        if (version >= 220) {
            if (!Get(file, second))
                return false;
            back = first != 0;
            side = second != 0;
        }
    }
    int32_t currentColorway = 0;
    int32_t colorwayCount = 0;
    if (!Get(file, currentColorway) || !Get(file, colorwayCount) || colorwayCount != 0)
        return false;
    PhysicalProperty readPhysical = physical;
    QString readPhysicalName = physicalName;
    if (!ReadPhysicalRecord(file, readPhysical, readPhysicalName))
        return false;
    if (version >= 206 && version <= 216) {
        float legacyTexture[3];
        if (!ReadExactly(file, legacyTexture, sizeof legacyTexture))
            return false;
    }
    name = readName;
    separateBack = back;
    separateSide = side;
    physical = readPhysical;
    physicalName = readPhysicalName;
    return true;
}

void Fabric::SetFusibleRigid()
{
    physicalName = QStringLiteral("Fusible_Rigid");
    physical.density = 3e-4f;
    physical.stretchWeft = 1.7e6f;
    physical.stretchWarp = 1.7e6f;
    physical.shear = 1.7e6f;
    physical.bendingWeft = 2e4f;
    physical.bendingWarp = 2e4f;
    physical.bucklingRatioWeft = 0.8f;
    physical.bucklingRatioWarp = 0.8f;
    physical.bucklingStiffnessWeft = 0.8f;
    physical.bucklingStiffnessWarp = 0.8f;
    physical.friction = 0.03f;
}

} // namespace Tessaly
