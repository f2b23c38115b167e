#include "PatternEditor/Fabric.h"

#include "Common/KTMessage.h"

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

} // namespace Tessaly
