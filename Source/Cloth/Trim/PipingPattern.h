#pragma once
// The pattern piece of a piping trim: a strip with two end lines meshed at their own distance.

#include "PatternEditor/Pattern.h"

namespace Tessaly {

class PipingPattern : public Pattern
{
public:
    PipingPattern() = default;

    bool IsPipingPattern() const override { return true; }

    // Width and height, then the pattern record.
    bool Save(FILE* file) override;
    bool Load(FILE* file, int version, const QString& garmentPath, int32_t startIndex, bool passThrough,
              std::vector<Fabric*>& fabrics, int32_t fabricOffset, int32_t buttonStyleOffset,
              int32_t buttonholeStyleOffset, int32_t redundantFabricAnswer, bool merge) override;

    float width = 0.0f;
    float height = 0.0f;
    // Kind 1 has its end lines at outline indices 2 and 5, the others at 1 and 3.
    int32_t pipingKind = 0;
    // Millimetres between particles along the two end lines.
    float endLineParticleDistance = 20.0f;
    int32_t firstEndLineIndex = 1;
    int32_t secondEndLineIndex = 3;
    float factor = 1.0f;
};

} // namespace Tessaly
