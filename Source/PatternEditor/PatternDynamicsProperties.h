#pragma once
// A pattern piece's own simulation values, kept beside its fabric's physical values.

#include <cstdint>
#include <cstdio>

namespace Tessaly {

class Fabric;

class PatternDynamicsProperties
{
public:
    virtual ~PatternDynamicsProperties() = default;

    virtual bool IsActive() const { return active; }
    // Neither taking part in the simulation nor held still.
    virtual bool IsDeactivated() const { return !active && !frozen; }
    virtual bool IsFrozen() const { return frozen; }

    // 22 bytes: shrinkage weft, warp, layer, active, additional collision thickness, frozen, pressure.
    bool WriteBinary(FILE* file) const;
    // The dynamics section of a pattern record of the given file version. Records before version
    // 200 also carry the pattern's physical values, which go into the fabric's physical property:
    // the fabric must be set for them. False on a short or unreadable section, which changes
    // neither these values nor the fabric.
    bool Read(FILE* file, int version, Fabric* fabric);

    float shrinkageWeft = 1.0f;
    float shrinkageWarp = 1.0f;
    int32_t layer = 0;
    // Millimetres, added to the fabric thickness for collisions.
    float additionalCollisionThickness = 2.5f;
    float pressure = 0.0f;
    bool active = true;
    // Held still; freezing clears active.
    bool frozen = false;
};

} // namespace Tessaly
