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

bool Fabric::WriteToStream(FILE* file) const
{
    const uint8_t back = separateBack ? 1 : 0;
    const uint8_t side = separateSide ? 1 : 0;
    const int32_t currentColorway = 0;
    const int32_t colorwayCount = 0;
    return WriteLengthPrefixedString(file, name) && WriteValue(file, back) && WriteValue(file, side)
        && WriteValue(file, currentColorway) && WriteValue(file, colorwayCount) && physicalProperty.WriteBinary(file);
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
    PatternPhysicalProperty readPhysical = physicalProperty;
    if (!readPhysical.Read(file, QString(), true))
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
    return true;
}

void Fabric::SetFusibleRigid()
{
    physicalProperty.name = QStringLiteral("Fusible_Rigid");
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
