#pragma once
// A fabric: per-colourway face materials and the physical property.

#include "Ingredient/ElementVector.h"

#include <vector>

namespace Tessaly {

class ColorwayInfoList
{
public:
    virtual ~ColorwayInfoList() = default;
};

class Fabric : public ColorwayInfoList, public Element
{
public:
    Fabric() { type = 34; }
};

class FabricLibrary : public ElementVector<Fabric*>
{
public:
    using ElementVector<Fabric*>::ElementVector;

    // The fabric's index in the list; -1 after an assertion report when it is absent.
    int IndexOfFabric(Fabric* fabric) const;
};

} // namespace Tessaly
