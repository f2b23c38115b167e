#pragma once
// A 2D shape of the pattern window.

#include "Ingredient/SelectedElement.h"
#include "Ingredient/Transformer.h"
#include "PatternEditor/LineList.h"
#include "PatternEditor/PointList.h"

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
    void AppendSelectedSnapshot(std::vector<SelectedElement>& out) override;

    // The shape owns its outline points and lines.
    PointList pointList { true };
    LineList lineList { true };

protected:
    bool AnyPartSelected() const;
    // A record of this shape's selected points, lines and curve points, in list order.
    SelectedElement MakeSnapshot();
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
