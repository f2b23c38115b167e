#pragma once
// A point bound to a triangle of a pattern piece's 2D mesh by barycentric weights, with its place
// in the piece's own frame; and a point bound to a solid mesh or an avatar tape.

#include "Common/Vector.h"

#include <cstdint>
#include <cstdio>

namespace Tessaly {

class Pattern;
class PatternList;

class ParametricPoint
{
public:
    // Bytes of the record.
    static constexpr int kRecordSize = 28;

    virtual ~ParametricPoint() = default;

    // Binds the point and works out its place in the piece's frame from the mesh.
    void SetOnTriangle(Pattern* onPattern, int32_t triangle, const float weights[3]);
    // Finds the point's place again in the piece's current mesh; -1 when no triangle holds it.
    void UpdateWorldPosition();
    // The unit normal of the bound triangle on the 3D mesh, (0, 1, 0) for an unbound point.
    Vector3 GetNormal() const;
    // The point on the 3D mesh; the origin, after a report, for an unbound point.
    Vector3 GetPosition3D() const;

    // Pattern list index, local position, triangle, weights.
    bool WriteBinary(FILE* file) const;
    // The stored index plus the offset names the pattern in the list; an index outside the list
    // leaves the point unbound (the record is still read whole).
    bool ReadBinary(FILE* file, const PatternList& patterns, int32_t patternOffset);
    // The deferred form: the index is kept in patternIndex until ResolvePattern.
    bool ReadBinaryDeferred(FILE* file, int32_t patternOffset);
    // Binds the point to entry patternIndex of the pattern editor's patterns.
    void ResolvePattern();

    // Shared, never owned.
    Pattern* pattern = nullptr;
    Vector2 localPosition;
    // -1 for none.
    int32_t triangleIndex = -1;
    float barycentric[3] = { 0.0f, 0.0f, 0.0f };
    int32_t patternIndex = -1;

private:
    bool ReadFields(FILE* file, int32_t& storedIndex);
};

class SolidParametricPoint
{
public:
    // Bytes of the record; the tape fields are read from kTapeVersion on.
    static constexpr int kRecordSize = 45;
    static constexpr int kTapeVersion = 242;

    virtual ~SolidParametricPoint() = default;

    // The binding still fits: the solid's counts, or the tape's significant segment count.
    bool IsValid(const int32_t* solidVertexCounts, const int32_t* solidTriangleCounts, uint32_t solidCount,
                 const int32_t* tapeSegmentCounts, uint32_t tapeCount) const;

    bool WriteBinary(FILE* file) const;
    // False, with the point unchanged, for a record cut short.
    bool ReadBinary(FILE* file, int version);

    int32_t triangleIndex = 0;
    float barycentric[3] = { 0.0f, 0.0f, 0.0f };
    bool onTape = false;
    uint32_t solidIndex = 0;
    int32_t solidTriangleCount = 0;
    int32_t solidVertexCount = 0;
    uint32_t tapeIndex = 0;
    int32_t tapeSegmentCount = 0;
    int32_t segmentIndex = 0;
    float segmentParameter = 0.0f;
};

} // namespace Tessaly
