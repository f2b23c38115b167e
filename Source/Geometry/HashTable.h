#pragma once
// The system's dictionary of unordered vertex pairs: (a, b) and (b, a) are one key. Meshes number
// their edges with it; cloth, pattern, rendering and trim code look up edges, springs and seams.

#include <cstdint>
#include <vector>

namespace Tessaly {

class ElementInfo
{
public:
    ElementInfo() = default;
    ElementInfo(uint32_t smaller, uint32_t larger, int32_t value)
        : smaller(smaller)
        , larger(larger)
        , value(value)
    { }
    ElementInfo(const ElementInfo&) = default;
    ElementInfo& operator=(const ElementInfo&) = default;
    virtual ~ElementInfo() = default;

    uint32_t smaller = 0;
    uint32_t larger = 0;
    int32_t value = 0;
};

// Separate chaining with a bucket count set by the owner before inserting; the table never rehashes.
class HashTable
{
public:
    HashTable() = default;
    virtual ~HashTable() = default;

    // New buckets are empty; entries already stored are not moved, so set the count on an empty table.
    void SetBucketCount(uint32_t count);
    uint32_t GetBucketCount() const { return static_cast<uint32_t>(buckets.size()); }
    void Clear() { buckets.clear(); }

    // The first entry of the pair; false when absent or when the table has no buckets.
    bool Find(uint32_t a, uint32_t b, ElementInfo& out) const;
    // Appends without looking for an existing entry: a pair inserted twice is stored twice.
    void Insert(uint32_t a, uint32_t b, int32_t value);
    // Erases the first entry of the pair.
    bool Remove(uint32_t a, uint32_t b);
    uint32_t GetEntryCount() const;

    // On an empty table: 3 buckets per triangle, then the triangles' edges numbered in order of
    // first appearance (edge 0, 1, 2 of each triangle). Pairs of equal indices are numbered too.
    void BuildFromTriangles(uint32_t triangleCount, const uint32_t* indices);

    // The bucket of the ordered pair; the count must not be 0.
    static uint32_t BucketOf(uint32_t smaller, uint32_t larger, uint32_t bucketCount)
    {
        return (smaller * 33u + larger + 5859909u) % bucketCount;
    }

    std::vector<std::vector<ElementInfo>> buckets;
};

} // namespace Tessaly
