#pragma once

#include "Common/Vector.h"
#include "Ingredient/ElementVector.h"

#include <cstdint>

namespace Tessaly {

// A pin holding a pattern point in place.
class Pin : public Element
{
public:
    Pin() { type = 35; }

    // Selects every pin of the garment cloth's patterns that carries this pin's group number.
    void SelectPinGroup();

    int groupNumber = 0;

    // What the pattern model reads and copies of a pin: where it sits (a parameter on its line, or a
    // position in the owning shape's frame), the mesh vertex it holds, its id and its owner's id.
    Pin(float curveParameter, const Vector2& localPosition, int32_t vertex, uint32_t id, uint32_t owner)
        : Pin()
    {
        parameter = curveParameter;
        position = localPosition;
        meshVertex = vertex;
        pinId = id;
        ownerId = owner;
    }
    float parameter = 0.0f;
    Vector2 position;
    int32_t meshVertex = -1;
    uint32_t pinId = 0;
    uint32_t ownerId = 0;
    // What the pin tool made it for; the pattern model only carries it.
    int32_t kind = 0;
    // The 3D position of its vertex kept across a remesh that keeps the shape.
    bool hasRecordedPosition = false;
    Vector3 recordedPosition;
    // The id the next new pin takes; process-wide.
    static inline uint32_t nextPinId = 0;
};

using PinList = SuperVector<Pin*>;

} // namespace Tessaly
