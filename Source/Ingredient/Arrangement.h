#pragma once
// An arrangement point: where and how a pattern piece is laid around the avatar before it is
// simulated. Each pattern holds one by value.

#include <QString>

#include <cstdint>
#include <cstdio>

namespace Tessaly {

class Arrangement
{
public:
    enum ArrangementType : int32_t { Flat = 0, Curved = 1 };

    // The default point: "Arrangement Point" on no volume, of the given type, not reversed.
    void SetDefaults(int32_t currentType)
    {
        elementKind = 41;
        name = QStringLiteral("Arrangement Point");
        panName.clear();
        type = static_cast<ArrangementType>(currentType);
        positionX = positionY = offset = orientation = 0.0f;
        shown = true;
        upDownReverse = leftRightReverse = false;
        wrapDirection = 1;
    }

    // The arrangement record of .arr files and pattern records: binary from file version 50 (the wrap
    // direction from 88), text before. A short or damaged record fails and changes nothing.
    bool Write(FILE* file) const;
    bool Read(FILE* file, unsigned version);

    int32_t elementKind = 41;
    QString name = QStringLiteral("Arrangement Point");
    // The arrangement volume the point lies on; empty for none.
    QString panName;
    ArrangementType type = Curved;
    // Fractions of the volume's perimeter and height.
    float positionX = 0.0f;
    float positionY = 0.0f;
    // Millimetres from the volume's surface.
    float offset = 0.0f;
    // Degrees in the placement plane.
    float orientation = 0.0f;
    bool upDownReverse = false;
    bool leftRightReverse = false;
    // Drawn in the 3D window; not stored.
    bool shown = true;
    // 1: the smallest perimeter coordinate of the piece lies on the surface; above 1 the largest.
    int32_t wrapDirection = 1;
};

} // namespace Tessaly
