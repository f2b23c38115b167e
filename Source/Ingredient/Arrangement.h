#pragma once
// An arrangement point: where and how a pattern piece is laid around the avatar before it is
// simulated. Each pattern holds one by value.

#include "Ingredient/Element.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>

class QXmlStreamWriter;

namespace Tessaly {

class Arrangement : public Element
{
public:
    enum ArrangementType : int32_t { Flat = 0, Curved = 1 };

    // The default point: "Arrangement Point" on no volume, of the Library's default type.
    Arrangement();
    // The same with the given type, for callers that must not read the Library.
    explicit Arrangement(int32_t defaultType);
    Arrangement(const Arrangement& other) = default;
    Arrangement& operator=(const Arrangement& other) = default;

    void SetDefaults(int32_t defaultType);
    QString GetPanName() const { return panName; }

    // Draws a disk one millimetre above the offset surface of its volume; nothing without one.
    void Draw(float diskRadius) const;

    // The arrangement record of .arr files and pattern records: binary from file version 50 (the wrap
    // direction from 88), text before. A short, damaged or non-finite record fails and changes nothing.
    bool Write(FILE* file) const;
    bool Read(FILE* file, unsigned version);
    // The "Arrangement" element of the pattern exchange file.
    void WritePacxXml(QXmlStreamWriter& xml) const;

    // ---- Property page ----
    int GetPanIndex() const;
    void SetPanIndex(int index);
    static QStringList ListPanNames();
    int GetPositionXSlider() const;
    void SetPositionXSlider(int value);
    int GetPositionYSlider() const;
    void SetPositionYSlider(int value);
    int GetOffsetSlider() const;
    void SetOffsetSlider(int value);
    int GetWrapDirectionIndex() const { return wrapDirection > 1 ? 1 : 0; }
    void SetWrapDirectionIndex(int index) { wrapDirection = index != 0 ? 2 : 1; }
    static QStringList ListWrapDirections();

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
