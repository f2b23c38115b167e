#pragma once
// A piece of a shape's outline between two outline parameters, with its boundary points.

#include "Ingredient/ElementVector.h"
#include "PatternEditor/UBP.h"

#include <cstdint>
#include <vector>

namespace Tessaly {

class Line;
class Pattern;
class SegmentSet;
class Shape2D;

class Segment
{
public:
    // With rangeFromPoints the extent comes from the point entries' parameters instead.
    Segment(float start, float end, bool forward, Pattern* owner, Shape2D* onShape, bool rangeFromPoints,
            uint8_t segmentMark, float density);
    Segment(float start, float end, Line* onLine, bool forward, Pattern* owner, Shape2D* onShape);
    Segment(const Segment& source);
    Segment& operator=(const Segment&) = delete;
    virtual ~Segment() = default;

    // The parameter span times the shape's outline length.
    float GetLength() const;
    float GetPointSpacing(bool fromPoints) const;
    // -1 after a report when the index is outside the mesh indices.
    int32_t GetMeshPointIndex(int32_t i) const;
    float GetFirstPointParam() const;
    float GetLastPointParam() const;
    Vector2 GetPositionAtParam(float t) const;
    bool HasSameRoots(const Segment& other) const;
    UBP* GetSharedEndPoint(const Segment* other) const;

    float startParam = 0.0f;
    float endParam = 1.0f;
    bool isForward = true;
    Line* line = nullptr;
    SegmentSet* set = nullptr;
    Pattern* pattern = nullptr;
    Shape2D* shape = nullptr;
    int32_t pointCount = 0;
    std::vector<int32_t> meshPointIndices;
    UBPOnSegmentList points { true };
    uint8_t mark = 0;
};

class SegmentList : public SuperVector<Segment*>
{
public:
    explicit SegmentList(bool ownsElements = false)
        : SuperVector<Segment*>(ownsElements)
    { }

    int32_t IndexOf(const Segment* segment) const;
    bool HasSegmentSharingPoint(const Segment* segment, const UBP* root) const;
    int32_t CountRunOnSameLine(int32_t index) const;
};

// Some segment of some list lies on the shape.
bool SegmentGroupsContainShape(const Shape2D* shape, const std::vector<SegmentList>& groups);

} // namespace Tessaly
