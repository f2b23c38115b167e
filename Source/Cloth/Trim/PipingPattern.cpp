#include "Cloth/Trim/PipingPattern.h"

#include "Common/BinaryFile.h"

namespace Tessaly {

bool PipingPattern::Save(FILE* file)
{
    return file && WriteF32(file, width) && WriteF32(file, height) && Pattern::Save(file);
}

bool PipingPattern::Load(FILE* file, int version, const QString& garmentPath, int32_t startIndex, bool passThrough,
                         std::vector<Fabric*>& fabrics, int32_t fabricOffset, int32_t buttonStyleOffset,
                         int32_t buttonholeStyleOffset, int32_t redundantFabricAnswer, bool merge)
{
    return file && ReadF32(file, width) && ReadF32(file, height)
        && Pattern::Load(file, version, garmentPath, startIndex, passThrough, fabrics, fabricOffset, buttonStyleOffset,
                         buttonholeStyleOffset, redundantFabricAnswer, merge);
}

} // namespace Tessaly
