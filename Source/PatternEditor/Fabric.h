#pragma once
// A fabric: per-colourway face materials and the physical property.

#include "Ingredient/ElementVector.h"
#include "PatternEditor/PhysicalProperty.h"

#include <QString>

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

    // What the pattern model needs of a fabric: a named private fabric (prints, button styles) and
    // the physical values pushed into the simulation.
    Fabric(const QString& fabricName, int colorwayKind, bool printMark = false)
        : Fabric()
    {
        name = fabricName;
        colorwayListKind = colorwayKind;
        isPrint = printMark;
    }

    PhysicalProperty physicalProperty;
    int colorwayListKind = 0;
    bool isPrint = false;
};

class FabricLibrary : public ElementVector<Fabric*>
{
public:
    using ElementVector<Fabric*>::ElementVector;

    // The fabric's index in the list; -1 after an assertion report when it is absent.
    int IndexOfFabric(Fabric* fabric) const;
};

} // namespace Tessaly
