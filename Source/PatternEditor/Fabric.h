#pragma once
// A fabric: per-colourway face materials and the physical property.

#include "Ingredient/ElementVector.h"
#include "PatternEditor/PatternPhysicalProperty.h"

#include <QString>

#include <cstdio>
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

    // Physical values and the rigid fusible preset, as bond and skive layers of shapes use them.
    // Without a loaded "Fusible_Rigid" preset the built-in rigid values apply.
    void SetFusibleRigid();

    // The fabric record of shape and line records. Face materials have no record yet: the writer
    // stores an empty colourway list and the reader refuses a non-empty one.
    bool WriteToStream(FILE* file) const;
    // False, with the fabric unchanged, on a short or damaged record.
    bool ReadFromStream(FILE* file, const QString& folder, unsigned version);
    bool separateBack = false;
    bool separateSide = false;

    // What the pattern model needs of a fabric: a named private fabric (prints, button styles) and
    // the physical values pushed into the simulation.
    Fabric(const QString& fabricName, int colorwayKind, bool printMark = false)
        : Fabric()
    {
        name = fabricName;
        colorwayListKind = colorwayKind;
        isPrint = printMark;
    }

    PatternPhysicalProperty physicalProperty;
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
