#pragma once

#include "Common/Vector.h"
#include "Ingredient/ElementVector.h"

#include <cstdint>
#include <cstdio>

namespace Tessaly {

// Holds one vertex of a pattern piece's simulation mesh in place: on the piece's surface or on one of
// its lines, and optionally tied to a point of the avatar surface.
class Pin : public Element
{
public:
    Pin() { type = 35; }
    Pin(float parameter, const Vector2& position, int32_t vertex, uint32_t group, uint32_t pattern)
        : Pin()
    {
        lineParameter = parameter;
        localPosition = position;
        vertexIndex = vertex;
        groupId = group;
        patternId = pattern;
    }
    // On a line.
    Pin(float parameter, int32_t vertex, uint32_t group, uint32_t pattern)
        : Pin(parameter, Vector2 {}, vertex, group, pattern)
    { }
    // On the surface.
    Pin(const Vector2& position, int32_t vertex, uint32_t group, uint32_t pattern)
        : Pin(0.0f, position, vertex, group, pattern)
    { }
    // Reads the pin record; a short record leaves the defaults, which ReadBinary reports.
    Pin(FILE* file, unsigned version, uint32_t& groupCounter, uint32_t pattern);

    // The 49-byte pin record; the pattern id is not stored.
    bool WriteBinary(FILE* file) const;
    // Files up to version 208 store no group: each old pin takes the counter's value and raises it by
    // one; newer files raise the counter past the group read. False on a short record, which changes
    // neither the pin nor the counter.
    bool ReadBinary(FILE* file, unsigned version, uint32_t& groupCounter);

    // Selects every pin of the garment cloth's patterns, on surfaces and on lines, of this pin's group.
    void SelectGroup();

    float lineParameter = 0.0f;
    Vector2 localPosition;
    int32_t vertexIndex = 0;
    bool attachedToAvatar = false;
    int32_t solidIndex = 0;
    int32_t triangleIndex = 0;
    Vector3 barycentric;
    int32_t solidTriangleCount = 0;
    int32_t solidVertexCount = 0;
    uint32_t groupId = 0;
    uint32_t patternId = 0;

    // Carried but not saved: the 3D position of the held vertex noted before a remesh that keeps the
    // piece's shape.
    bool hasRecordedPosition = false;
    Vector3 recordedPosition;

    // The group the next pinning gesture takes; process-wide.
    static inline uint32_t nextPinGroupId = 0;
};

using PinList = SuperVector<Pin*>;

} // namespace Tessaly
