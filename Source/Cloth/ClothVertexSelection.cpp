// The cloth-window selections of the garment cloth's patterns as (pattern index, vertex) pairs.

#include "Cloth/ClothController.h"
#include "PatternEditor/Pattern.h"

namespace Tessaly {

void ClothController::CollectSelectedVertices(std::set<VertexPair>& out) const
{
    out.clear();
    std::set<std::pair<int32_t, uint32_t>> collected;
    for (const Pattern* pattern : patterns)
        if (pattern)
            pattern->CollectClothWindowVertices(collected);
    for (const auto& [patternIndex, vertex] : collected)
        out.insert({ patternIndex, int(vertex) });
}

} // namespace Tessaly
