#pragma once
// The list of a shape's outline lines.

#include "Ingredient/ElementVector.h"
#include "PatternEditor/Line.h"

#include <cstdint>

namespace Tessaly {

class LineList : public SuperVector<Line*>
{
public:
    explicit LineList(bool ownsElements = false)
        : SuperVector<Line*>(ownsElements)
    { }
    ~LineList() override = default;

    // False for an empty list.
    bool AreAllSelected() const;
    // Not empty, and the first line starts where the last one ends.
    bool IsClosed() const;
    // The first position of the line, -1 when absent.
    int32_t IndexOf(const Line* line) const;
    Line* FindLineByEndPoint(const Point* point) const;
    Line* FindLineByStartPoint(const Point* point) const;
    // The line nearest to the local point (first of equals) with its nearest point and parameter.
    Line* FindNearestLine(const Vector2& at, Vector2& nearest, float& t) const;
    // Among curved lines, the one owning the curve point nearest to the local point.
    Line* FindNearestCurvedLine(const Vector2& at) const;
    // The line whose outline range holds the parameter (clamped to 0..1), with the parameter local to it.
    Line* FindLineAtParameter(float u, float& local) const;
    // The chain's length under the matrix, and each line's outline range.
    void UpdateParameters(const Matrix3& transform);

    // The first line whose ends lie less than 0.1 apart; a single closed curve is never short.
    bool FindShortLine(int32_t& index) const;

    // Every line rebuilds its samples.
    void UpdateSamples();
    // Line i gets line index i.
    void UpdateLineIndices();
    // Every line forgets its virtual seam parameters and the seam point pairs that refer to it.
    void ClearVirtualSeamData();

    // i32 count, then each line's record.
    bool WriteBinary(FILE* file) const;
    // Replaces the lines by those of the record; "LineCount:" text before version 50. A damaged or
    // truncated record fails and leaves the list unchanged.
    bool ReadBinary(FILE* file, unsigned version, const PointList& points, int32_t pinContext);

    // The total length of the lines at the last UpdateParameters.
    float outlineLength = 0.0f;
    // The length of the boundary-point chain along the outline's segments.
    float pointChainLength = 0.0f;
};

} // namespace Tessaly
