#pragma once
// A top-stitch (sewing) style and the library that lists the garment's styles.

#include "Ingredient/ElementVector.h"

namespace Tessaly {

class TopStitchStyleProperty : public Element
{
public:
    TopStitchStyleProperty() { Reset(QString()); }

    void Reset(const QString& newName)
    {
        type = 42;
        name = newName.isEmpty() ? QStringLiteral("Topstitch") : newName;
        defaultName = QStringLiteral("Default_Topstitch");
        namePrefix = QStringLiteral("Topstitch");
        auxText.clear();
    }
    void CopyFrom(const TopStitchStyleProperty& other) { name = other.name; }
    bool IsEquivalentTo(const TopStitchStyleProperty& other) const { return name == other.name; }
};

class TopStitchStylePropertyLibrary : public ElementPointerLibrary<TopStitchStyleProperty>
{
public:
    TopStitchStylePropertyLibrary()
        : ElementPointerLibrary<TopStitchStyleProperty>(false)
    { }
};

} // namespace Tessaly
