#pragma once
// A 2D shape of the pattern window.

#include "Ingredient/Transformer.h"

namespace Tessaly {

class Pattern;

class Shape2D : public Transformer2D
{
public:
    Shape2D() { SetTypeAndDefaultName(false, 17); }

    // Sets the type code and, unless told to keep the name, the default name of that code.
    void SetTypeAndDefaultName(bool keepName, int32_t code)
    {
        type = code;
        if (keepName)
            return;
        const QString pattern = code == 15 ? QStringLiteral("Pattern2D_%1")
            : code == 17                   ? QStringLiteral("Shape2D_%1")
                                           : QStringLiteral("%1");
        name = pattern.arg(id);
    }
    virtual Pattern* GetPattern() { return nullptr; }
};

class Fabric;

class FabricShape2D : public Shape2D
{
public:
    FabricShape2D() = default;
    virtual Fabric* GetFabric() const { return fabric; }

    Fabric* fabric = nullptr;
};

} // namespace Tessaly
