#pragma once

namespace Tessaly {

// Which pattern lies over which in the garment's layering.
class SubLayer
{
public:
    SubLayer() = default;
    SubLayer(int upper, int lower)
        : upperPattern(upper)
        , lowerPattern(lower)
    { }
    virtual ~SubLayer() = default;
    bool operator==(const SubLayer& other) const
    {
        return upperPattern == other.upperPattern && lowerPattern == other.lowerPattern;
    }

    int upperPattern = -1;
    int lowerPattern = -1;
};

} // namespace Tessaly
