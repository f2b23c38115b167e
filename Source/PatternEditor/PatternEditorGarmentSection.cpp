// The pattern editor's section of a garment file.

#include "PatternEditor/Editor2D.h"

#include "Common/BinaryFile.h"
#include "PatternEditor/Pattern.h"
#include "PatternEditor/SeamLinePair.h"

namespace Tessaly {

bool PatternEditor::WriteGarmentSection(FILE* file)
{
    if (!file)
        return false;
    // Pipings, bastings and button links have no record writer yet: a garment holding any of them
    // is refused rather than written without them.
    if (!pipings.empty() || !bastings.empty() || !buttonLinks.empty())
        return false;
    if (!patterns.Save(file))
        return false;
    bool ok = WriteValue(file, int32_t(seamLinePairs.size()));
    for (SeamLinePair* pair : seamLinePairs)
        ok = ok && pair && pair->WriteBinary(file);
    ok = ok && WriteValue(file, int32_t(subLayers.size()));
    for (const SubLayer& layer : subLayers) {
        ok = ok && WriteValue(file, int32_t(layer.upperPattern)) && WriteValue(file, int32_t(layer.lowerPattern))
            && WriteValue(file, uint8_t(0));
    }
    // Pipings, bastings, button links: none.
    ok = ok && WriteValue(file, int32_t(0)) && WriteValue(file, int32_t(0)) && WriteValue(file, int32_t(0));
    // The UV guide frame (maximum corner, minimum corner) and its flag.
    const float frame[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    for (float value : frame)
        ok = ok && WriteValue(file, value);
    ok = ok && WriteValue(file, uint8_t(0));
    return ok;
}

} // namespace Tessaly
