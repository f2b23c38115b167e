#include "PatternEditor/UBP.h"

#include "Common/KTMessage.h"
#include "Common/VectorMath.h"
#include "PatternEditor/Segment.h"
#include "PatternEditor/Shape2D.h"

#include <cfloat>

namespace Tessaly {

namespace {
const char* const kSource = "UBP.cpp";

bool isBoundaryShape(const Shape2D* shape)
{
    return shape && (shape->type == 15 || shape->isHole);
}

float distanceToSpan(const Vector2& q, const Vector2& a, const Vector2& b)
{
    Vector2 closest;
    float t = 0.0f;
    ClosestPointOnSegment2D(closest, a, b, q, t);
    return Length(q - closest);
}
} // namespace

UBP* UBP::GetRoot(UBP* point)
{
    // A class is never longer than the points of one pattern, so the walk ends.
    while (point && point->parent && point->parent != point)
        point = point->parent;
    return point;
}

void UBP::Init(const Vector2& at, Shape2D* owner)
{
    auxList.clear();
    auxValue = -1.0f;
    usedByMesher = false;
    prev = next = nullptr;
    isJunction = false;
    isMerged = false;
    segmentMark = 0;
    members = { this };
    position = at;
    shape = owner;
    onClothBoundary = isBoundaryShape(owner);
    parent = this;
}

bool UBP::IsOnClothBoundary() const
{
    return isBoundaryShape(shape);
}

bool UBP::IsNeighbourOf(UBP* other)
{
    ktAssert(other != nullptr, kSource, __LINE__);
    if (!other)
        return false;
    UBP* a = GetRoot(this);
    UBP* b = GetRoot(other);
    const auto touches = [](const UBP* root, const UBP* target) {
        for (const UBP* member : root->members) {
            if ((member->next && GetRoot(member->next) == target) || (member->prev && GetRoot(member->prev) == target))
                return true;
        }
        return false;
    };
    return touches(a, b) || touches(b, a);
}

void UBP::LinkTo(UBP* other)
{
    UBP* root = GetRoot(other);
    UBP* oldParent = parent;
    if (onClothBoundary || (oldParent && oldParent->onClothBoundary) || other->onClothBoundary
        || root->onClothBoundary) {
        onClothBoundary = true;
        if (oldParent)
            oldParent->onClothBoundary = true;
        other->onClothBoundary = true;
        root->onClothBoundary = true;
    }
    parent = root;
    isJunction = true;
    root->isJunction = true;
    root->members.insert(members.begin(), members.end());
}

bool UBP::Merge(UBP* other)
{
    if (other == this)
        return true;
    if (!other || IsNeighbourOf(other))
        return false;
    if (IsOnClothBoundary() && other->IsOnClothBoundary())
        return false;
    isMerged = true;
    other->isMerged = true;
    if (IsOnClothBoundary())
        other->LinkTo(this);
    else
        LinkTo(other);
    return true;
}

void UBP::SetNeighboursOnSegment(Segment* segment)
{
    if (!segment || segment->points.size() < 2)
        return;
    segment->points.Renumber();
    const uint64_t span = segment->points.FindNearestSpan(this, 0, segment->points.size() - 1);
    if (span + 1 >= segment->points.size())
        return;
    prev = segment->points[span]->ubp;
    next = segment->points[span + 1]->ubp;
}

UBP* UBPList::Add(const Vector2& at, Shape2D* owner)
{
    auto* point = new UBP;
    point->Init(at, owner);
    point->index = int32_t(size());
    push_back(point);
    return point;
}

UBP* UBPList::FindNearest(const UBPOnSegmentList& candidates, UBP*& raw, const Vector2& at, float maxDistance) const
{
    raw = nullptr;
    UBP* result = nullptr;
    float best = FLT_MAX;
    if (!candidates.empty()) {
        for (const UBPOnSegment* entry : candidates) {
            if (!entry || !entry->ubp)
                continue;
            UBP* root = entry->GetRootPoint();
            const float d = Length(root->position - at);
            if (maxDistance >= d && d < best) {
                best = d;
                result = root;
                raw = entry->ubp;
            }
        }
        if (result)
            return result;
    }
    for (UBP* point : *this) {
        if (!point || point->parent != point)
            continue;
        const float d = Length(point->position - at);
        if (maxDistance >= d && d < best) {
            best = d;
            result = point;
            raw = point;
        }
    }
    return result;
}

void UBPOnSegmentList::Append(UBP* point)
{
    auto* entry = new UBPOnSegment;
    entry->ubp = point;
    push_back(entry);
    if (point)
        point->isJunction = false;
}

void UBPOnSegmentList::Renumber()
{
    for (size_t i = 0; i < size(); ++i) {
        if ((*this)[i])
            (*this)[i]->index = int32_t(i);
    }
}

uint64_t UBPOnSegmentList::FindNearestSpan(UBP* point, uint64_t from, uint64_t to) const
{
    ktAssert(to <= size(), kSource, __LINE__);
    // Spans end at entry a + 1, so the range stops one before the count.
    const uint64_t last = std::min<uint64_t>(to, size() == 0 ? 0 : size() - 1);
    const Vector2 q = UBP::GetRoot(point)->position;
    uint64_t result = to;
    float best = FLT_MAX;
    for (uint64_t a = from; a < last; ++a) {
        const Vector2 pa = (*this)[a]->GetRootPoint()->position;
        const Vector2 pb = (*this)[a + 1]->GetRootPoint()->position;
        const float d = distanceToSpan(q, pa, pb);
        if (d < best) {
            best = d;
            result = a;
        }
    }
    return result;
}

uint64_t UBPOnSegmentList::InsertNearest(UBP* point, uint64_t from, uint64_t to)
{
    const uint64_t span = FindNearestSpan(point, from, to);
    const uint64_t at = std::min<uint64_t>(span + 1, size());
    auto* entry = new UBPOnSegment;
    entry->ubp = point;
    entry->isInserted = true;
    insert(begin() + std::ptrdiff_t(at), entry);
    if (point)
        point->isJunction = true;
    return at;
}

} // namespace Tessaly
