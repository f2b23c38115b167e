#pragma once
// Outline segments sewn along one seam: they carry equal point counts and are split together.

#include "Ingredient/ElementVector.h"

#include <set>
#include <vector>

namespace Tessaly {

class Pattern;
class Segment;
class Shape2D;
class UBP;

class SegmentSet
{
public:
    SegmentSet() = default;
    SegmentSet(const SegmentSet&) = default;
    SegmentSet& operator=(const SegmentSet&) = default;
    virtual ~SegmentSet() = default;

    bool Contains(const Segment* segment) const;
    bool HasSegmentOfShape(const Shape2D* shape) const;
    // Some segment of the pattern lies on the outline of a pattern or a hole.
    bool HasClothBoundarySegmentOf(const Pattern* pattern) const;
    // Every segment takes the largest point count of the non-piping segments, or fewer when the
    // shortest of them could not hold that many at a spacing of 1.
    void EqualizePointCounts();
    // Splits every segment at the fraction of its range. With rangeFromPoints the point lists are
    // split at the place of the seam value in seamValues (a new point there with insertPoint); the
    // new halves come back in a new set the caller merges and deletes. Null, with nothing changed,
    // when a new point would join a cloth-boundary point shared with a pattern or hole outline.
    SegmentSet* Split(float fraction, float seamValue, bool keepSense, bool rangeFromPoints, bool insertPoint,
                      bool listSense, const std::vector<float>& seamValues, UBP* sharedPoint);

    // Not owned: the segments belong to their shapes.
    std::set<Segment*> segments;
};

// Moves the source's segments into the destination's group (flipping them unless sameSense); the
// source then equals the destination.
void MergeSegmentSets(SegmentSet& destination, SegmentSet& source, bool sameSense);

class SegmentSetList : public SuperVector<SegmentSet*>
{
public:
    SegmentSetList()
        : SuperVector<SegmentSet*>(true)
    { }
    SegmentSetList(const SegmentSetList&) = delete;
    SegmentSetList& operator=(const SegmentSetList&) = delete;

    SegmentSet* FindSetContaining(const Segment* segment) const;
    bool SharesSetWith(const SegmentSetList& other) const;
};

} // namespace Tessaly
