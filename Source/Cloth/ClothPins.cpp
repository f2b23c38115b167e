// Pins on the garment cloth's vertices: creating, toggling and removing them for the tools.

#include "Cloth/ClothController.h"
#include "Cloth/Trim/ButtonBase.h"
#include "Common/KTMessage.h"
#include "PatternEditor/Pattern.h"

namespace Tessaly {

namespace {

bool IsPinned(const Pattern& pattern, int vertex)
{
    return vertex >= 0 && size_t(vertex) < pattern.pinVertexMarks.size() && pattern.pinVertexMarks[size_t(vertex)];
}

} // namespace

bool ClothController::IsValidClothVertex(const VertexPair& pair) const
{
    if (pair.first < 0 || pair.second < 0 || size_t(pair.first) >= patterns.size())
        return false;
    const Pattern* pattern = patterns[size_t(pair.first)];
    return pattern && uint32_t(pair.second) < pattern->GetVertexCount();
}

void ClothController::CreatePins(const std::set<VertexPair>& pairs)
{
    for (const VertexPair& pair : pairs) {
        if (!IsValidClothVertex(pair))
            continue;
        Pattern* pattern = patterns[size_t(pair.first)];
        if (!pattern->IsActive() || dynamic_cast<ButtonHead*>(pattern) || IsPinned(*pattern, pair.second))
            continue;
        Line* line = nullptr;
        PinList patternPinsBefore;
        PinList linePinsBefore;
        Pin* pin = pattern->AddPinAtMeshVertex(pair.second, line, patternPinsBefore, linePinsBefore, 0);
        KT_ASSERT(pin);
    }
}

void ClothController::TogglePins(const std::set<VertexPair>& pairs)
{
    for (const VertexPair& pair : pairs) {
        if (!IsValidClothVertex(pair))
            continue;
        Pattern* pattern = patterns[size_t(pair.first)];
        if (!pattern->IsActive())
            continue;
        Line* line = nullptr;
        PinList patternPinsBefore;
        PinList linePinsBefore;
        if (IsPinned(*pattern, pair.second)) {
            pattern->RemovePinAtMeshVertex(pair.second, line, patternPinsBefore, linePinsBefore);
        } else {
            Pin* pin = pattern->AddPinAtMeshVertex(pair.second, line, patternPinsBefore, linePinsBefore, 0);
            KT_ASSERT(pin);
        }
    }
}

void ClothController::RemovePins(const std::set<VertexPair>& pairs)
{
    for (const VertexPair& pair : pairs) {
        if (!IsValidClothVertex(pair))
            continue;
        Pattern* pattern = patterns[size_t(pair.first)];
        // A vertex may carry more than one pin: take them all.
        while (pattern->FindPinAtMeshVertex(pair.second)) {
            Line* line = nullptr;
            PinList patternPinsBefore;
            PinList linePinsBefore;
            const size_t before = pattern->pins.size();
            pattern->RemovePinAtMeshVertex(pair.second, line, patternPinsBefore, linePinsBefore);
            if (!line && pattern->pins.size() == before)
                break;
        }
    }
    ResetPickState();
}

} // namespace Tessaly
