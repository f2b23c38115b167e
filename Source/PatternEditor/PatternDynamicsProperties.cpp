#include "PatternEditor/PatternDynamicsProperties.h"

#include "Common/BinaryFile.h"
#include "Common/GarmentFileVersion.h"
#include "Common/KTMessage.h"
#include "Common/LengthPrefixedString.h"
#include "Geometry/GarmentRecordText.h"
#include "PatternEditor/Fabric.h"

#include <string>

namespace Tessaly {

namespace {

constexpr int kFirstCurrentFormVersion = 200;
constexpr int kFirstPressureVersion = 207;
constexpr int kFirstLayerVersion = 246;
constexpr int kLastThickerCollisionVersion = 265;

// The physical-property names that the oldest records chose by number.
void NameFromPresetKind(PatternPhysicalProperty& physical)
{
    static const char* const names[] = { "Default", "Silk", "Cotton", "Wool", "Denim" };
    if (physical.presetKind >= 0 && physical.presetKind < 5)
        physical.name = QString::fromLatin1(names[physical.presetKind]);
}

// The "DynamicsProperties:" line of records before version 50.
bool ReadTextForm(FILE* file, int version, PatternDynamicsProperties& d, PatternPhysicalProperty& f)
{
    std::string label;
    if (!ReadTextWord(file, label) || label != "DynamicsProperties:")
        return false;
    if (version >= 44)
        ReadQuotedString(file, f.name);
    if (version >= 36 && !ReadTextInt(file, f.presetKind))
        return false;
    float ratio = 0.0f;
    int32_t a = 0;
    int32_t b = 0;
    if (!ReadTextFloat(file, f.density) || !ReadTextFloat(file, f.stretchWeft) || !ReadTextFloat(file, f.stretchWarp)
        || !ReadTextFloat(file, f.shear) || !ReadTextFloat(file, f.bendingWeft)
        || !ReadTextFloat(file, f.internalDamping) || !ReadTextFloat(file, d.shrinkageWeft)
        || !ReadTextFloat(file, d.shrinkageWarp) || !ReadTextFloat(file, ratio) || !ReadTextInt(file, a)
        || !ReadTextInt(file, b) || !ReadTextFloat(file, d.additionalCollisionThickness))
        return false;
    f.bucklingRatioWeft = f.bucklingRatioWarp = ratio;
    d.layer = a != 0 ? 1 : 0;
    d.active = b != 0;
    if (version <= 35)
        f.presetKind = 0;
    if (version <= 43)
        NameFromPresetKind(f);
    if (version <= 36) {
        f.bendingWeft *= 100.0f;
        if (f.bendingWeft >= 100000.0f)
            f.bendingWeft = 100000.0f;
    }
    return true;
}

// The binary form of versions 50 to 199.
bool ReadOldBinaryForm(FILE* file, int version, PatternDynamicsProperties& d, PatternPhysicalProperty& f)
{
    if (!ReadLengthPrefixedString(file, f.name) || !ReadI32(file, f.presetKind) || !ReadF32(file, f.density)
        || !ReadF32(file, f.stretchWeft) || !ReadF32(file, f.stretchWarp) || !ReadF32(file, f.shear)
        || !ReadF32(file, f.bendingWeft))
        return false;
    if (version >= 68 && !ReadF32(file, f.bendingWarp))
        return false;
    float ratio = 0.0f;
    if (!ReadF32(file, f.internalDamping) || !ReadF32(file, d.shrinkageWeft) || !ReadF32(file, d.shrinkageWarp)
        || !ReadF32(file, ratio) || !ReadI32(file, d.layer) || !ReadFlag(file, d.active)
        || !ReadF32(file, d.additionalCollisionThickness))
        return false;
    f.bucklingRatioWeft = f.bucklingRatioWarp = ratio;
    if (version >= 66 && !ReadF32(file, f.friction))
        return false;
    if (version >= 67) {
        float stiffness = 0.0f;
        if (!ReadF32(file, stiffness))
            return false;
        f.bucklingStiffnessWeft = f.bucklingStiffnessWarp = stiffness;
    }
    if (version >= 71 && !ReadFlag(file, d.frozen))
        return false;
    if (version >= 73 && !ReadF32(file, d.pressure))
        return false;
    return true;
}

bool ReadCurrentForm(FILE* file, int version, PatternDynamicsProperties& d)
{
    unsigned char bytes[22] = {};
    const size_t size = version >= kFirstPressureVersion ? 22 : 18;
    if (!ReadExactly(file, bytes, size))
        return false;
    d.shrinkageWeft = LoadLittleEndian<float>(bytes);
    d.shrinkageWarp = LoadLittleEndian<float>(bytes + 4);
    d.layer = LoadLittleEndian<int32_t>(bytes + 8);
    d.active = bytes[12] != 0;
    d.additionalCollisionThickness = LoadLittleEndian<float>(bytes + 13);
    d.frozen = bytes[17] != 0;
    if (size == 22)
        d.pressure = LoadLittleEndian<float>(bytes + 18);
    return true;
}

} // namespace

bool PatternDynamicsProperties::WriteBinary(FILE* file) const
{
    unsigned char bytes[22];
    StoreLittleEndian(bytes, shrinkageWeft);
    StoreLittleEndian(bytes + 4, shrinkageWarp);
    StoreLittleEndian(bytes + 8, layer);
    bytes[12] = active ? 1 : 0;
    StoreLittleEndian(bytes + 13, additionalCollisionThickness);
    bytes[17] = frozen ? 1 : 0;
    StoreLittleEndian(bytes + 18, pressure);
    return file && WriteExactly(file, bytes, sizeof bytes);
}

bool PatternDynamicsProperties::Read(FILE* file, int version, Fabric* fabric)
{
    if (!file)
        return false;
    PatternDynamicsProperties d(*this);
    if (version >= kFirstCurrentFormVersion) {
        if (!ReadCurrentForm(file, version, d))
            return false;
    } else {
        // Older records hold the pattern's physical values too; they belong to its fabric.
        KT_ASSERT(fabric != nullptr);
        if (!fabric)
            return false;
        PatternPhysicalProperty f(fabric->physicalProperty);
        const bool ok = version >= kFirstBinaryVersion ? ReadOldBinaryForm(file, version, d, f)
                                                       : ReadTextForm(file, version, d, f);
        if (!ok)
            return false;
        if (version < 68)
            f.bendingWarp = f.bendingWeft;
        fabric->physicalProperty = f;
    }
    if (version < kFirstLayerVersion)
        d.layer = 0;
    if (version <= kLastThickerCollisionVersion)
        d.additionalCollisionThickness -= 0.5f;
    *this = d;
    return true;
}

} // namespace Tessaly
