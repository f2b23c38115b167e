#include "Geometry/HashTable.h"

#include "Common/KTMessage.h"

#include <algorithm>
#include <utility>

namespace Tessaly {

namespace {

std::pair<uint32_t, uint32_t> Ordered(uint32_t a, uint32_t b)
{
    return a <= b ? std::pair(a, b) : std::pair(b, a);
}

} // namespace

void HashTable::SetBucketCount(uint32_t count)
{
    buckets.resize(count);
}

bool HashTable::Find(uint32_t a, uint32_t b, ElementInfo& out) const
{
    if (buckets.empty())
        return false;
    const auto [smaller, larger] = Ordered(a, b);
    for (const ElementInfo& entry : buckets[BucketOf(smaller, larger, GetBucketCount())])
        if (entry.smaller == smaller && entry.larger == larger) {
            out.smaller = entry.smaller;
            out.larger = entry.larger;
            out.value = entry.value;
            return true;
        }
    return false;
}

void HashTable::Insert(uint32_t a, uint32_t b, int32_t value)
{
    KT_ASSERT(!buckets.empty());
    if (buckets.empty())
        return;
    const auto [smaller, larger] = Ordered(a, b);
    buckets[BucketOf(smaller, larger, GetBucketCount())].emplace_back(smaller, larger, value);
}

bool HashTable::Remove(uint32_t a, uint32_t b)
{
    if (buckets.empty())
        return false;
    const auto [smaller, larger] = Ordered(a, b);
    auto& bucket = buckets[BucketOf(smaller, larger, GetBucketCount())];
    // Structured bindings are captured by copy: Clang 14 cannot capture them by reference.
    const auto it
        = std::find_if(bucket.begin(), bucket.end(), [smaller = smaller, larger = larger](const ElementInfo& entry) {
              return entry.smaller == smaller && entry.larger == larger;
          });
    if (it == bucket.end())
        return false;
    bucket.erase(it);
    return true;
}

uint32_t HashTable::GetEntryCount() const
{
    size_t count = 0;
    for (const auto& bucket : buckets)
        count += bucket.size();
    return static_cast<uint32_t>(count);
}

void HashTable::BuildFromTriangles(uint32_t triangleCount, const uint32_t* indices)
{
    SetBucketCount(3 * triangleCount);
    int32_t counter = 0;
    ElementInfo found;
    for (uint32_t k = 0; k < triangleCount; ++k) {
        const uint32_t* corner = indices + 3 * size_t(k);
        const std::pair<uint32_t, uint32_t> pairs[3]
            = { { corner[1], corner[0] }, { corner[1], corner[2] }, { corner[2], corner[0] } };
        for (const auto& [a, b] : pairs)
            if (!Find(a, b, found))
                Insert(a, b, counter++);
    }
}

} // namespace Tessaly
