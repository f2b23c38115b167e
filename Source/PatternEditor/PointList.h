#pragma once
// The point lists of shapes, lines, selections and undo snapshots.

#include "Common/Vector.h"
#include "Ingredient/ElementVector.h"
#include "PatternEditor/Point.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace Tessaly {

// The largest coordinate magnitude a shape or piece record may hold: a kilometre in millimetres,
// far beyond any garment. A larger or non-finite coordinate marks the record as damaged.
inline constexpr float kMaxRecordCoordinate = 1.0e6f;

inline bool IsRecordCoordinate(float value)
{
    return std::fabs(value) <= kMaxRecordCoordinate;
}

// The point's position and its per-size positions are all record coordinates.
bool HasRecordCoordinates(const Point& point);

class LineList;
class Pattern;
class Shape2D;

class PointList : public SuperVector<Point*>
{
public:
    explicit PointList(bool ownsElements = false)
        : SuperVector<Point*>(ownsElements)
    { }
    ~PointList() override = default;

    // Point i gets outline index i.
    void RenumberPoints();
    void DeselectAll();
    // Makes the list non-owning: the end points of selected lines and the selected end points of the
    // others, each once.
    void CollectSelectedLinePoints(const LineList& lines);
    // Makes the list non-owning: curve points of the lines by mode (0 edit, 1 move, 2 first selected).
    void CollectLinePoints(const LineList& lines, int mode);
    // The first of the nearest points; null for an empty list.
    Point* FindNearestPoint(const Vector2& at) const;
    bool HasSizePosition(int sizeIndex) const;
    void SetSizeIndex(int sizeIndex);
    // Replaces the points by copies of the source's (an owning list deletes its old points).
    void CopyFrom(const PointList& source, Shape2D* owner);

    // Each point's XML element, in order.
    void WriteXml(QXmlStreamWriter& writer) const;

    // i32 count, then each point's record.
    bool WriteBinary(FILE* file) const;
    // Replaces the points by those of the record. A damaged or truncated record fails and leaves the
    // list unchanged.
    bool Read(FILE* file, unsigned version, Pattern* pattern);
};

} // namespace Tessaly
