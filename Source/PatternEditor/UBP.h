#pragma once
// Boundary points: samples of pattern and internal-shape outlines, joined into classes that become
// single cloth vertices.

#include "Common/Vector.h"
#include "Ingredient/ElementVector.h"

#include <cstdint>
#include <set>
#include <vector>

namespace Tessaly {

class Segment;
class Shape2D;

class UBP
{
public:
    UBP() = default;

    // The class root: parent links are followed until a point is its own parent (or has none).
    static UBP* GetRoot(UBP* point);
    void Init(const Vector2& at, Shape2D* owner);
    // The owner is a pattern or a hole, read from the owner now.
    bool IsOnClothBoundary() const;
    // The two classes are outline neighbours.
    bool IsNeighbourOf(UBP* other);
    // The union step, called on the point that stops being a root.
    void LinkTo(UBP* other);
    // Joins the classes unless they are neighbours or both on the cloth boundary; a boundary point stays root.
    bool Merge(UBP* other);
    void SetNeighboursOnSegment(Segment* segment);

    uint8_t segmentMark = 0;
    bool onClothBoundary = false;
    int32_t index = 0;
    Shape2D* shape = nullptr;
    Vector2 position;
    UBP* parent = nullptr;
    bool isJunction = false;
    bool isMerged = false;
    std::vector<int32_t> auxList;
    float auxValue = -1.0f;
    bool usedByMesher = false;
    UBP* prev = nullptr;
    UBP* next = nullptr;
    std::set<UBP*> members;
};

class UBPList : public SuperVector<UBP*>
{
public:
    UBPList()
        : SuperVector<UBP*>(true)
    { }

    UBP* Add(const Vector2& at, Shape2D* owner);
    // The nearest root within maxDistance, first among the candidates of a segment, else among all roots.
    UBP* FindNearest(const class UBPOnSegmentList& candidates, UBP*& raw, const Vector2& at, float maxDistance) const;
};

class UBPOnSegment
{
public:
    virtual ~UBPOnSegment() = default;
    UBP* GetRootPoint() const { return UBP::GetRoot(ubp); }

    UBP* ubp = nullptr;
    bool isInserted = false;
    int32_t index = 0;
    float seamValue = -1.0f;
    float param = 0.0f;
};

class UBPOnSegmentList : public SuperVector<UBPOnSegment*>
{
public:
    explicit UBPOnSegmentList(bool ownsElements = true)
        : SuperVector<UBPOnSegment*>(ownsElements)
    { }

    void Append(UBP* point);
    void Renumber();
    // The span [a, a + 1] in [from, to) nearest to the point's root; to for an empty range.
    uint64_t FindNearestSpan(UBP* point, uint64_t from, uint64_t to) const;
    uint64_t InsertNearest(UBP* point, uint64_t from, uint64_t to);
};

} // namespace Tessaly
