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

bool Fabric::WritePhysicalRecord(FILE* file, const PhysicalProperty& p, const QString& name)
{
    const int32_t version = 6;
    return WriteValue(file, version) && WriteLengthPrefixedString(file, name) && WriteValue(file, p.density)
        && WriteValue(file, p.stretchWeft) && WriteValue(file, p.stretchWarp) && WriteValue(file, p.shear)
        && WriteValue(file, p.bendingWeft) && WriteValue(file, p.internalDamping)
        && WriteValue(file, p.bucklingRatioWeft) && WriteValue(file, p.bucklingRatioWarp)
        && WriteValue(file, p.friction) && WriteValue(file, p.bucklingStiffnessWeft)
        && WriteValue(file, p.bucklingStiffnessWarp) && WriteValue(file, p.bendingWarp);
}

// Binary bodies only (version 4 and later); the text bodies of older records are refused.
bool Fabric::ReadPhysicalRecord(FILE* file, PhysicalProperty& physical, QString& name)
{
    int32_t version = 0;
    PhysicalProperty p = physical;
    QString readName;
    if (!ReadValue(file, version) || version < 4 || !ReadLengthPrefixedString(file, readName))
        return false;
    if (!ReadValue(file, p.density) || !ReadValue(file, p.stretchWeft) || !ReadValue(file, p.stretchWarp)
        || !ReadValue(file, p.shear) || !ReadValue(file, p.bendingWeft) || !ReadValue(file, p.internalDamping))
        return false;
    if (version >= 6) {
        if (!ReadValue(file, p.bucklingRatioWeft) || !ReadValue(file, p.bucklingRatioWarp))
            return false;
    } else {
        if (!ReadValue(file, p.bucklingRatioWeft))
            return false;
        p.bucklingRatioWarp = p.bucklingRatioWeft;
    }
    if (!ReadValue(file, p.friction))
        return false;
    if (version >= 6) {
        if (!ReadValue(file, p.bucklingStiffnessWeft) || !ReadValue(file, p.bucklingStiffnessWarp))
            return false;
    } else {
        if (!ReadValue(file, p.bucklingStiffnessWeft))
            return false;
        p.bucklingStiffnessWarp = p.bucklingStiffnessWeft;
    }
    if (!ReadValue(file, p.bendingWarp))
        return false;
    if (version == 4 && !ReadValue(file, p.retiredValue))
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
    return WriteLengthPrefixedString(file, name) && WriteValue(file, back) && WriteValue(file, side)
        && WriteValue(file, currentColorway) && WriteValue(file, colorwayCount)
        && WritePhysicalRecord(file, physicalProperty, physicalName);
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
        if (!ReadValue(file, first))
            return false;
        if (version >= 217 && version <= 219)
            back = side = first != 0;
        if (version >= 220) {
            if (!ReadValue(file, second))
                return false;
            back = first != 0;
            side = second != 0;
        }
    }
    int32_t currentColorway = 0;
    int32_t colorwayCount = 0;
    if (!ReadValue(file, currentColorway) || !ReadValue(file, colorwayCount) || colorwayCount != 0)
        return false;
    PhysicalProperty readPhysical = physicalProperty;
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
    physicalProperty = readPhysical;
    physicalName = readPhysicalName;
    return true;
}

void Fabric::SetFusibleRigid()
{
    physicalName = QStringLiteral("Fusible_Rigid");
    physicalProperty.density = 3e-4f;
    physicalProperty.stretchWeft = 1.7e6f;
    physicalProperty.stretchWarp = 1.7e6f;
    physicalProperty.shear = 1.7e6f;
    physicalProperty.bendingWeft = 2e4f;
    physicalProperty.bendingWarp = 2e4f;
    physicalProperty.bucklingRatioWeft = 0.8f;
    physicalProperty.bucklingRatioWarp = 0.8f;
    physicalProperty.bucklingStiffnessWeft = 0.8f;
    physicalProperty.bucklingStiffnessWarp = 0.8f;
    physicalProperty.friction = 0.03f;
}

} // namespace Tessaly
