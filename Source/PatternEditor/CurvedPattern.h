#pragma once
// A pattern piece whose 3D mesh is given rather than made from its outline: the base of buttons.

#include "PatternEditor/Pattern.h"

namespace Tessaly {

class CurvedPattern : public Pattern
{
public:
    CurvedPattern() = default;
    // The form of the button constructors: no fabric is assigned.
    explicit CurvedPattern(int flag)
        : Pattern(flag)
    { }

    // The 3D mesh's counts, corners, flag byte and integer list, then the pattern record.
    bool Save(FILE* file) override;
    bool Load(FILE* file, int version, const QString& garmentPath, int32_t startIndex, bool passThrough,
              std::vector<Fabric*>& fabrics, int32_t fabricOffset, int32_t buttonStyleOffset,
              int32_t buttonholeStyleOffset, int32_t redundantFabricAnswer, bool merge) override;
};

} // namespace Tessaly
